#pragma once

// JSON-RPC 2.0 over UDP: every datagram is one request, every reply one
// datagram back to the sender. Requests go through the shared dispatcher to
// the process-wide handler registry; a handler may defer its reply through a
// CUDPMsgContext that remembers the sender.
//
// Peers: bound to a loopback address every sender is answered. Bound to any
// other address only loopback senders and the addresses of the setting
// "jsonrpc.udp.allow" (comma-separated, default none) are answered; other
// datagrams are dropped unanswered, so the server cannot be used to reflect
// traffic at a forged sender. "execmd" (the console) is answered only for
// loopback senders, and with web authentication on only when
// "jsonrpc.udp.console.local" is true (ConsoleAccess.h); otherwise it gets
// "method not found" (-32601). The receive buffer is "jsonrpc.udp.rcvbuf"
// bytes (4 MiB; the system's limit may cut it, which is logged).
//
// Threads: OnReceive runs on the UDP factory's pool, one request at a time
// for the server's socket; start/stop on the owner's thread; a deferred
// context's sendResponse on any thread.

#include "bedrock/CAbstractJsonRPCAsynchContext.h"
#include "bedrock/CJsonRPCRequest.h"
#include "wirecore/CIUDPSocket.h"
#include "wirecore/WirecoreExport.h"

#include <ace/INET_Addr.h>

#include <memory>
#include <vector>

namespace ORLEX {
namespace Net {

class CUDPSockBase;

class WIRECORE_API CUDPJsonRPCServer : public CIUDPSocketOwner {
public:
    static constexpr int DEFAULT_RECEIVE_BUFFER = 4 * 1024 * 1024;

    CUDPJsonRPCServer();
    // Copies share the socket (and the peer rules).
    CUDPJsonRPCServer(const CUDPJsonRPCServer& other);
    CUDPJsonRPCServer& operator=(const CUDPJsonRPCServer& other);
    // Does not stop the server.
    virtual ~CUDPJsonRPCServer();

    // Opens the socket on ip:port (reuse 1): 0, or -1 (null ip, or no
    // socket: logged at level 3).
    int start(int port, const char* ip);
    // Detaches from the socket and closes it; the factory deletes it later.
    void stop();

    void OnReceive(const char* buffer, unsigned int length, const ACE_INET_Addr& from,
                   int offset) override;
    void OnClose(int code) override;

    CIUDPSocket* socket() const { return m_socket; }
    // Whether a request from `from` is answered (peer rules above).
    bool acceptsPeer(const ACE_INET_Addr& from) const;
    // Whether "execmd" from `from` runs the console (rules above).
    static bool consoleAllowed(const ACE_INET_Addr& from);

private:
    struct PeerRules {
        bool loopbackBound = true;
        std::vector<ACE_INET_Addr> allowed;  // hosts; ports are not compared
    };

    // Sets the socket's receive buffer; logs when the system gave less.
    static void setReceiveBuffer(CIUDPSocket* socket, int bytes);

    CIUDPSocket* m_socket;
    std::shared_ptr<PeerRules> m_rules;
};

// One received request; offers one deferred reply to its handler.
class WIRECORE_API CUDPJsonRPCRequest : public ORLEX::CJsonRPCRequest {
public:
    CUDPJsonRPCRequest(CIUDPSocket* socket, const ACE_INET_Addr& sender);
    ~CUDPJsonRPCRequest() override;

    bool isAsnych() override;
    // The context the first time (owned by the handler until release), null
    // afterwards.
    ORLEX::CIJsonRPCAsynchContext* startAsynch() override;

private:
    CIUDPSocket* m_socket;
    ACE_INET_Addr m_sender;
    bool m_deferred = false;
};

// A deferred reply. It holds a reference on the socket, so the socket is not
// deleted before the context is released; a reply after the server stopped
// finds the socket closed and gives -1.
class WIRECORE_API CUDPMsgContext : public ORLEX::CAbstractJsonRPCAsynchContext {
public:
    CUDPMsgContext(CIUDPSocket* socket, const ACE_INET_Addr& sender);
    ~CUDPMsgContext() override;

    // Sends the reply text to the sender: the socket's result, -1 without one.
    int sendResponse(ORLEX::CJsonRPCResponse& response) override;

private:
    CIUDPSocket* m_socket;
    CUDPSockBase* m_ref;
    ACE_INET_Addr m_sender;
};

}  // namespace Net
}  // namespace ORLEX
