#pragma once

// The UDP transport's interfaces: a socket (CIUDPSocket), the owner that
// receives its datagrams (CIUDPSocketOwner) and the process-wide factory
// (CIUDPSocketFactory, from GetUDPSocketFactory).
//
// Threads: OnReceive runs on a thread of the factory's "UDPManager" pool
// ("udp.threacount" threads), one datagram at a time per socket; OnClose runs
// on the module timer thread. The factory owns every socket it returns; an
// owner ends its use with SetOwner(nullptr) and then Close, and does not touch
// the socket afterwards (the factory deletes it at a later module tick).

#include "wirecore/WirecoreExport.h"

#include <ace/INET_Addr.h>

namespace ORLEX {
namespace Net {

class WIRECORE_API CIUDPSocketOwner {
public:
    // One datagram of length bytes from `from`, at buffer + offset; the offset
    // bytes in front of it are headroom the owner may fill. Valid during the
    // call only.
    virtual void OnReceive(const char* buffer, unsigned int length, const ACE_INET_Addr& from,
                           int offset) = 0;
    // The factory found the socket closed; called with 0.
    virtual void OnClose(int code) = 0;

protected:
    ~CIUDPSocketOwner() = default;
};

class WIRECORE_API CIUDPSocket {
public:
    // Sends to the connected remote address: 0 handed to the system, -1
    // refused, -2 no free send buffer.
    virtual int Send(const char* data, int len) = 0;
    // Sends one datagram to destination: 0 handed to the system, -1 refused
    // (port 0, too large, no buffer, socket closed), -2/-3 (multicast: no
    // buffer / too large).
    virtual int SendTo(const char* data, int len, const ACE_INET_Addr& destination) = 0;
    // Limit of the send-buffer pool in bytes; 0, or -1 without a pool.
    virtual int SetSendQueueSize(int bytes) = 0;
    // SO_RCVBUF / SO_SNDBUF; the result of setsockopt, -1 without a socket.
    virtual int SetRecvBufSize(int bytes) = 0;
    virtual int SetSendBufSize(int bytes) = 0;
    // Reset reports off: ECONNREFUSED / ECONNRESET (an earlier datagram was
    // refused by the peer's host) no longer disturb the socket; 0.
    virtual int DisableConnReset() = 0;
    virtual int SetOption(int level, int name, void* value, int length) = 0;
    virtual int GetOption(int level, int name, void* value, int* length) = 0;
    virtual int GetLocalAddr(ACE_Addr& address) = 0;
    virtual int GetRemoteAddr(ACE_Addr& address) = 0;
    // The socket's handle; -1 when closed or not opened.
    virtual ACE_HANDLE GetHandle() = 0;
    // The local port the socket was opened on.
    virtual int GetPort() = 0;
    // Stops reading and closes the socket; 0.
    virtual int Close() = 0;
    // Sets the owner (null = none); waits for a delivery to the old owner that
    // runs on another thread, so the old owner may be destroyed afterwards. 0.
    virtual int SetOwner(CIUDPSocketOwner* owner) = 0;
    // 1 to 8192: largest datagram sent (buffers made afterwards); 0, else -1.
    virtual int SetMaxPacketSize(int size) = 0;

protected:
    ~CIUDPSocket() = default;
};

class WIRECORE_API CIUDPSocketFactory {
public:
    // A unicast socket bound to local; null when it cannot be opened. Any thread.
    virtual CIUDPSocket* CreateUDPSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& local,
                                         int reuse, int headroom) = 0;
    // A socket connected to remote and bound to local; null on failure.
    virtual CIUDPSocket* CreateCOSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& remote,
                                        const ACE_INET_Addr& local, int reuse, int headroom) = 0;
    // A member of the multicast group; local is adjusted in place (port 0
    // takes the group's port, an IPv4 group binds 0.0.0.0); null on failure.
    virtual CIUDPSocket* CreateMulticastSocket(CIUDPSocketOwner* owner, const ACE_INET_Addr& group,
                                               ACE_INET_Addr& local, int reuse, int headroom) = 0;

protected:
    ~CIUDPSocketFactory() = default;
};

// Starts the module manager when it is not running and returns the factory.
WIRECORE_API CIUDPSocketFactory* GetUDPSocketFactory();

}  // namespace Net
}  // namespace ORLEX
