#pragma once

// The TCP transport as its users see it: one process-wide manager
// (GetTCPManager), connections named by 64-bit tcp handles, and callbacks
// through CITCPHandler.
//
// Threads: callbacks run on the "default" event-loop pool (or a connection's
// reactor in reactor mode); a connect that cannot start reports OnError on the
// thread calling Connect; an OnClose still owed when the table sweeps a
// connection runs on the module timer thread. Manager operations may come
// from any thread.
//
// Lock order of the TCP core: connection table (recursive) -> a connection's
// state mutex -> its socket handler's send mutex -> the send block pool. A
// socket handler's write-interest mutex comes before its send mutex and is
// the only one held while the handler's event loop is asked to change what
// it watches; no lock is held while a callback runs, except the table's
// during the module tick.

#include "wirecore/CNetAddr.h"
#include "wirecore/WirecoreExport.h"

#include <cstdint>

namespace ORLEX {
namespace Net {

class CIConnection;
class CIMessageAnalyzer;
class CTCPOption;

// "No connection".
const uint64_t INVALID_TCP_HANDLE = ~static_cast<uint64_t>(0);
// OnError code of a failed connect attempt.
const int TCP_CONNECT_FAIL_ERROR = 20201;

// One gather segment of SendV.
struct WIRECORE_API T_IOBuf {
    const char* data;
    int length;
};

// The record handed to every callback: handle (all ones until bound),
// remote and local address, and the connection (null until bound).
struct WIRECORE_API _SockInfo {
    _SockInfo() : tcpHandle(INVALID_TCP_HANDLE), connection(nullptr) {}
    uint64_t tcpHandle;
    CNetAddr remoteAddr;
    CNetAddr localAddr;
    CIConnection* connection;
};

// User callbacks of a connection. They run on event-loop threads; callbacks
// of one connection never overlap.
class WIRECORE_API CITCPHandler {
public:
    // One complete message (with an analyzer) or one chunk of raw bytes; the
    // data are valid only during the call.
    virtual int OnCmdCome(const char* data, int len, const _SockInfo& info) = 0;
    // The socket is closed; nothing more comes for it (a reconnecting client
    // starts again with OnConnect).
    virtual int OnClose(const _SockInfo& info) = 0;
    // A client connection is established.
    virtual int OnConnect(const _SockInfo& info) = 0;
    // An error before closing: 20201 for a failed connect, else the errno.
    virtual int OnError(int code, const _SockInfo& info) = 0;
    // Part of the interface; the transport never calls it.
    virtual int OnTimeOut(const _SockInfo& info) = 0;
    // A server connection was accepted: a non-null result becomes its handler.
    virtual CITCPHandler* OnAccept(const _SockInfo& info) = 0;
    // Part of the interface; the transport never calls it.
    virtual int Release() = 0;
    virtual ~CITCPHandler() = default;
};

// Defaults for every callback but OnCmdCome; copying copies nothing.
class WIRECORE_API CAbstractTCPHandler : public CITCPHandler {
public:
    CAbstractTCPHandler() = default;
    CAbstractTCPHandler(const CAbstractTCPHandler&) : CITCPHandler() {}
    CAbstractTCPHandler& operator=(const CAbstractTCPHandler&) { return *this; }
    ~CAbstractTCPHandler() override = default;

    int OnClose(const _SockInfo&) override { return 0; }
    int OnConnect(const _SockInfo&) override { return 0; }
    int OnError(int, const _SockInfo&) override { return 0; }
    int OnTimeOut(const _SockInfo&) override { return 0; }
    CITCPHandler* OnAccept(const _SockInfo&) override { return nullptr; }
    int Release() override { return 0; }
};

// The process-wide TCP manager. Send results: 0 accepted, -1 unknown handle
// or closed socket, -2 the send queue lacks room (nothing queued), -3 in
// cache mode a cache block smaller than the message.
class WIRECORE_API CITCPManager {
public:
    // Starts a client connection (analyzer null = raw bytes, option null =
    // defaults; both borrowed, the option is copied); returns its handle, also
    // when the attempt failed at once (OnError 20201 has then been called).
    virtual uint64_t Connect(const CNetAddr& server, CITCPHandler* handler,
                             CIMessageAnalyzer* analyzer, CTCPOption* option) = 0;
    // Connect without analyzer.
    virtual uint64_t Connect(const CNetAddr& server, CITCPHandler* handler, CTCPOption* option) = 0;
    // Listens on the local address; 0, or -1 on failure or when that address
    // already listens.
    virtual int Listen(const CNetAddr& local, CITCPHandler* handler, CIMessageAnalyzer* analyzer,
                       CTCPOption* option) = 0;
    // True when the connection exists and is established.
    virtual bool IsConnected(uint64_t handle) = 0;
    // Closes the connection; 0, or -1 for an unknown handle.
    virtual int Close(uint64_t handle) = 0;
    // Gathers count segments into one send; flag 1 = write now, 0 = may be
    // cached in cache mode.
    virtual int SendV(uint64_t handle, T_IOBuf* bufs, int count, int flag) = 0;
    // Sends len bytes (copied); flag as for SendV.
    virtual int Send(uint64_t handle, const char* data, int len, int flag) = 0;
    // Send queue limit in bytes (1 to 0x400000 applied); 0, or -1.
    virtual int SetSendQueueSize(uint64_t handle, unsigned size) = 0;
    // The connection's callback object, or null.
    virtual CITCPHandler* GetHandler(uint64_t handle) = 0;
    // Replaces the callback object (null stops all callbacks); 0, or -1.
    virtual int SetHandler(uint64_t handle, CITCPHandler* handler) = 0;
    // The connection's own option copy, or null.
    virtual CTCPOption* GetOption(uint64_t handle) = 0;
    // Remote (client) and local (server) address; 0, or -1.
    virtual int GetSockAddr(uint64_t handle, _SockAddr& addr) = 0;
    // The connection object, or null.
    virtual CIConnection* GetConnection(uint64_t handle) = 0;
    virtual ~CITCPManager() = default;
};

// The TCP manager; the first call of this or GetUDPSocketFactory makes and
// starts the module. Never null.
WIRECORE_API CITCPManager* GetTCPManager();

}  // namespace Net
}  // namespace ORLEX
