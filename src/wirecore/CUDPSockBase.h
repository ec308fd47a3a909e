#pragma once

// State shared by every kind of UDP socket of the factory (CUDPManager).
//
// Threads: reads run on the socket's event loop, sends and option calls on
// any thread, Close on the owner's thread, the sweep fields (close time,
// references) on the module timer thread. The I/O lock keeps Close from
// closing the handle under a send or a read; the owner lock keeps SetOwner
// from returning while a delivery to the old owner is still running.

#include "wirecore/CIUDPSocket.h"
#include "wirecore/WirecoreExport.h"

#include <ace/SOCK.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <shared_mutex>

namespace ORLEX {
namespace Net {

class WIRECORE_API CUDPSockBase : public CIUDPSocket {
public:
    static const int DEFAULT_MAX_PACKET = 1472;
    static const int MAX_PACKET_LIMIT = 8192;

    CUDPSockBase();
    virtual ~CUDPSockBase();
    CUDPSockBase(const CUDPSockBase&) = delete;
    CUDPSockBase& operator=(const CUDPSockBase&) = delete;

    // CIUDPSocket, the base behaviour (operations on a missing socket give -1).
    int Send(const char* data, int len) override;
    int SendTo(const char* data, int len, const ACE_INET_Addr& destination) override;
    int SetSendQueueSize(int bytes) override;
    int SetRecvBufSize(int bytes) override;
    int SetSendBufSize(int bytes) override;
    int DisableConnReset() override;
    int SetOption(int level, int name, void* value, int length) override;
    int GetOption(int level, int name, void* value, int* length) override;
    int GetLocalAddr(ACE_Addr& address) override;
    int GetRemoteAddr(ACE_Addr& address) override;
    ACE_HANDLE GetHandle() override;
    int GetPort() override;
    int Close() override;
    int SetOwner(CIUDPSocketOwner* owner) override;
    int SetMaxPacketSize(int size) override;

    // Deletes the object; only for sockets the factory never listed.
    virtual void Release();
    // Gives up the factory's hold on the object: deletes it, or, for a
    // socket an event loop dispatches to, drops the factory's reference, so
    // that a read the loop fetched before Close still completes on a live
    // object and the loop's own reference deletes it.
    virtual void destroy();
    // Creates the socket object of the kind and opens it on local: 0 or -1.
    virtual int Open(const ACE_INET_Addr& local, int reuse);
    // The opened socket object of the kind, or null (logged).
    virtual ACE_SOCK* CreateDgram(const ACE_INET_Addr& local, int reuse) = 0;

    // The port the system bound the socket to (the chosen one when opened on
    // port 0; GetPort keeps the port asked for); 0 when unknown.
    static int boundPort(CIUDPSocket* socket);

    // 0 < h < max packet size: headroom = h, 0; else -1 and nothing changes.
    int SetHeadroom(int h);
    bool resetReportsOff() const { return m_resetReportsOff.load(); }

    uint64_t receivedBytes() const { return m_receivedBytes.load(std::memory_order_relaxed); }
    uint64_t sentBytes() const { return m_sentBytes.load(std::memory_order_relaxed); }

    // Sweep data of the factory; module timer thread only.
    int64_t closeTime() const { return m_closeTime; }
    void setCloseTime(int64_t t) { m_closeTime = t; }

    // Holders that reach the socket outside the factory (deferred replies)
    // keep it from being deleted; the sweep deletes it once none is left.
    void addRef();
    // Drops a reference; the last one deletes a socket the factory orphaned.
    void releaseRef();
    bool referenced();
    // Factory shutdown: true (and the socket deletes itself on its last
    // releaseRef) when references remain; false when it may be deleted now.
    bool orphanIfReferenced();
    // Sweep of a closed socket: OnClose(0) to the owner, if one is left, and
    // the owner cleared. Module timer thread.
    void notifyClosed();

protected:
    // Hands a datagram to the owner (if any) under the owner lock.
    void deliver(const char* buffer, unsigned int length, const ACE_INET_Addr& from, int offset);
    // Whether an owner is set now.
    bool hasOwner();
    void countReceived(uint64_t n) { m_receivedBytes.fetch_add(n, std::memory_order_relaxed); }
    void countSent(uint64_t n) { m_sentBytes.fetch_add(n, std::memory_order_relaxed); }
    // Closes the socket object under the exclusive I/O lock; 0, -1 without one.
    int closeSocket();
    // Forgets the socket object (a derived destructor that owns it, before
    // the object goes away).
    void dropSocket();
    // Errno of the last failure (errno, or the socket's pending error).
    static int lastError();

    // Shared: any I/O on m_socket; exclusive: opening and closing it.
    std::shared_mutex m_ioLock;
    ACE_SOCK* m_socket = nullptr;
    std::atomic<int> m_maxPacketSize{DEFAULT_MAX_PACKET};
    int m_localPort = 0;
    int m_headroom = 0;
    std::atomic<bool> m_resetReportsOff{false};

private:
    std::recursive_mutex m_ownerLock;
    CIUDPSocketOwner* m_owner = nullptr;
    int64_t m_closeTime = 0;
    std::atomic<uint64_t> m_receivedBytes{0};
    std::atomic<uint64_t> m_sentBytes{0};
    std::mutex m_refMutex;
    int m_refs = 0;
    bool m_orphaned = false;
};

}  // namespace Net
}  // namespace ORLEX
