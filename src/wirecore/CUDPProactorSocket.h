#pragma once

// The completion-style UDP sockets of the factory: unicast (CUDPSock),
// connected (CUDPCOSock) and multicast member (CUDPMulticastSock).
//
// They run on the event loop the factory hands out (the "UDPManager"
// completion pool, or a reactor of its reactor pool in reactor mode). The
// loop never runs two callbacks of one socket at once, so a socket has one
// read outstanding and OnReceive calls for it never overlap. A send is
// written at once when the system takes it; when its buffer is full the
// block waits in the socket's write queue and goes out on the loop.

#include "wirecore/CUDPMessageQueue.h"
#include "wirecore/CRefCountedHandler.h"
#include "wirecore/CUDPSockBase.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>
#include <ace/Message_Block.h>
#include <ace/Reactor.h>
#include <ace/SOCK_CODgram.h>
#include <ace/SOCK_Dgram.h>
#include <ace/SOCK_Dgram_Mcast.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>

namespace ORLEX {
namespace Net {

class WIRECORE_API CUDPProactorSocket : public CRefCountedHandler,
                                        public CUDPMessageQueue,
                                        public CUDPSockBase {
public:
    static const int QUEUE_LIMIT = 131072;
    static const int RECV_BLOCK_SIZE = 8192;

    // Reference counted (ACE's handler count): the factory holds one
    // reference, the loop one while the socket is registered and one for
    // each upcall it dispatches.
    CUDPProactorSocket();
    ~CUDPProactorSocket() override;
    // Drops the factory's reference: the object goes with the last one, which
    // may be that of a loop thread still dispatching a read to it.
    void destroy() override;

    // Opens the socket (CreateDgram) and starts reading on the factory's loop:
    // 0, or -1 (logged).
    int Open(const ACE_INET_Addr& local, int reuse) override;
    // Stops reading, drops queued writes, closes the socket; 0.
    int Close() override;
    // Limit of the send-buffer pool, unchecked; 0.
    int SetSendQueueSize(int bytes) override;
    // 1 to 8192: block size of send buffers made afterwards; 0, else -1.
    int SetMaxPacketSize(int size) override;

    // Registers for reads: 0, -1 when the socket cannot read any more.
    int InitiateRead();
    // Sends the filled block to its destination (or queues it while the
    // system's buffer is full): 0, or -1 (the block is freed).
    int StartWrite(CUDPData* block);

    // Event-loop callbacks: reads (up to a batch per call), queued writes.
    ACE_HANDLE get_handle() const override;
    int handle_input(ACE_HANDLE fd) override;
    int handle_output(ACE_HANDLE fd) override;
    // The loop drops a socket that reports an error with nothing to read
    // (a refused datagram of a connected socket): the error is taken and,
    // when it may be ignored, the socket registers again; otherwise it is
    // closed (so the owner hears of it). Never leaves an open socket unread.
    int handle_close(ACE_HANDLE fd, ACE_Reactor_Mask mask) override;

protected:
    // One datagram out through the socket; bytes sent or -1 (errno set).
    virtual ssize_t sendBlock(ACE_HANDLE fd, const CUDPData& block);
    // Called under the exclusive I/O lock before the handle is closed.
    virtual void beforeClose() {}
    // A fatal read error: the socket is closed so that the factory's sweep
    // tells the owner (OnClose) instead of leaving a socket that looks open
    // but reads nothing.
    void failRead(int err);
    // Copies len bytes (0 <= len, data set) into a pool block bound for
    // destination and sends it: StartWrite's result, noBlock when the pool is
    // empty, tooLong when len exceeds a block.
    int queueCopy(const char* data, int len, const ACE_INET_Addr& destination, int noBlock,
                  int tooLong);

private:
    ACE_Reactor* m_loop = nullptr;
    ACE_HANDLE m_loopHandle = ACE_INVALID_HANDLE;
    std::unique_ptr<ACE_Message_Block> m_recvBlock;
    std::atomic<bool> m_readFailed{false};
    std::mutex m_writeMutex;
    std::deque<CUDPData*> m_pendingWrites;
    bool m_writeRegistered = false;
};

class WIRECORE_API CUDPSock : public CUDPProactorSocket {
public:
    CUDPSock();
    ~CUDPSock() override;
    // Refuses port 0 (logged) and data larger than a block: -1.
    int SendTo(const char* data, int len, const ACE_INET_Addr& destination) override;
    ACE_SOCK* CreateDgram(const ACE_INET_Addr& local, int reuse) override;

private:
    std::unique_ptr<ACE_SOCK_Dgram> m_dgram;
};

class WIRECORE_API CUDPCOSock : public CUDPProactorSocket {
public:
    explicit CUDPCOSock(const ACE_INET_Addr& remote);
    ~CUDPCOSock() override;
    // To the remote address: 0, -2 no free buffer, -1 too large or not sent.
    int Send(const char* data, int len) override;
    ACE_SOCK* CreateDgram(const ACE_INET_Addr& local, int reuse) override;
    const ACE_INET_Addr& remote() const { return m_remote; }

protected:
    ssize_t sendBlock(ACE_HANDLE fd, const CUDPData& block) override;

private:
    ACE_INET_Addr m_remote;
    std::unique_ptr<ACE_SOCK_CODgram> m_dgram;
};

class WIRECORE_API CUDPMulticastSock : public CUDPProactorSocket {
public:
    explicit CUDPMulticastSock(const ACE_INET_Addr& group);
    ~CUDPMulticastSock() override;
    // 0, -2 no free buffer, -3 too large, -1 not sent.
    int SendTo(const char* data, int len, const ACE_INET_Addr& destination) override;
    // Adjusts local as the factory describes (port, 0.0.0.0), opens and joins.
    ACE_SOCK* CreateDgram(const ACE_INET_Addr& local, int reuse) override;
    // The local address after the adjustment of CreateDgram.
    const ACE_INET_Addr& local() const { return m_local; }

protected:
    void beforeClose() override;

private:
    ACE_INET_Addr m_group;
    ACE_INET_Addr m_local;
    std::unique_ptr<ACE_SOCK_Dgram_Mcast> m_dgram;
};

}  // namespace Net
}  // namespace ORLEX
