#pragma once

#include "wirecore/CBlockPool.h"
#include "wirecore/CITCPManager.h"
#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

class ACE_Message_Block;

namespace ORLEX {
namespace Net {

class CIMessageAnalyzer;
class CMessageReader;
class CTCPConnection;

// The part common to both socket handlers of a connection: socket buffers,
// the growing receive buffer with its reader, the bounded send queue and the
// close callbacks. The handler is registered with an epoll event loop; its
// callbacks (handle_input/handle_output) never overlap each other.
//
// Threads: send/sendv/closeSocket come from any thread; reading, dispatching
// and the close callbacks run on the loop thread; doClear on the module timer
// thread. The socket field, the send queue and the cache block are guarded by
// the send mutex; a close ends on the loop thread, which alone removes the
// handler from its loop and closes the descriptor.
class WIRECORE_API CTCPServiceHandler : public ACE_Event_Handler {
public:
    static const unsigned INITIAL_READ_BUFFER = 0x10000;

    CTCPServiceHandler();
    // Releases the receive buffer, the reader and the pool. The handler must
    // no longer be registered with a loop.
    ~CTCPServiceHandler() override;
    CTCPServiceHandler(const CTCPServiceHandler&) = delete;
    CTCPServiceHandler& operator=(const CTCPServiceHandler&) = delete;

    // 0 accepted, -1 socket closed, -2 the send queue lacks room, -3 cache
    // block smaller than the message.
    virtual int sendv(T_IOBuf* bufs, int count, int flag) = 0;
    virtual int send(const char* data, int len, int flag) = 0;
    // Writes a partly filled cache block (proactor); 0.
    virtual int flushCache() = 0;
    // True once the socket is closed and the loop has let go of it.
    virtual bool isClosed();
    // Free bytes of the send queue.
    virtual unsigned sendQueueSpace();
    // -1 for n <= 0, else the pool's block size; 0.
    virtual int setCacheBlockSize(int n);
    virtual unsigned cacheBlockSize();
    // 0 < n <= 0x400000 changes the pool's capacity (a refused shrink keeps
    // it); always 0.
    virtual int setSendQueueSize(unsigned n);
    // Local close; the close callbacks follow on the loop thread.
    virtual int closeSocket() = 0;
    // Counters for the console.
    virtual std::string info();
    // Takes the socket, sets its buffers and makes the receive buffer; 0.
    virtual int DealOpen(ACE_HANDLE socket);

    // Binds the connection: handle, callback and analyzer come from it.
    void bindConnection(CTCPConnection* connection);
    // Replaces the callback (null stops delivery and the close callbacks).
    void setHandler(CITCPHandler* handler);
    CITCPHandler* callback() const { return m_callback.load(); }
    // A null analyzer changes nothing; else the reader is made and given it.
    void setAnalyzer(CIMessageAnalyzer* analyzer);
    // Delivers the buffer's bytes: 0; -1 without callback (bytes kept); -2
    // when the reader refused the stream (the connection must close).
    int dispatch(ACE_Message_Block* buffer);
    void allocReadBuffer();
    // Where the next receive goes (loop thread): the connection's own
    // receive buffer, or, while it has none, the loop thread's, lent with
    // the same size. An idle connection, and one whose deliveries leave
    // nothing behind, never holds a buffer of its own.
    ACE_Message_Block* receiveBuffer();
    // After a delivery from the lent buffer (loop thread): what it left (a
    // partial message, bytes kept without callback) moves into a buffer of
    // the connection's own, made then; the lent buffer is free again.
    void keepRest(ACE_Message_Block* buffer);
    // The connection's own receive buffer (null while it has none).
    ACE_Message_Block* ownReadBuffer() const { return m_readBuf; }
    // Grows the receive buffer by msgBufIncremental; -1 past maxMsgSize.
    int growReadBuffer();
    // Error callback (reason logged with the errno), then OnError.
    void DealError(const char* reason, int code);
    // Optional error callback, closeSocket, then OnClose once.
    void DealClose(const char* reason, bool withError, int code);
    // The sweep's last word: an OnClose still owed is made (timer thread).
    void doClear();

    unsigned sendQueueCapacity();
    int sendMode() const { return m_sendMode.load(); }
    void setSendMode(int mode) { m_sendMode.store(mode); }
    unsigned readBufferSize() const { return m_readBufSize.load(); }
    CMessageReader* reader() const { return m_reader; }
    // Socket info (handle, addresses, connection); addresses are set at each
    // open under the connection's state mutex: other threads copy them only
    // through CTCPConnection::getSockAddr.
    const _SockInfo& sockInfo() const { return m_sockInfo; }
    void setAddresses(const CNetAddr& remote, const CNetAddr& local);
    int socket() const { return m_socket.load(); }
    ACE_HANDLE get_handle() const override { return m_fd.load(); }

    // Queued writes: handle_output drains the send list (loop thread).
    int handle_output(ACE_HANDLE fd) override;

protected:
    // Sends or queues the block (send mutex held). The block goes to the
    // pool once written. -1 when the socket is closed or broken (the block
    // is returned).
    int writeLocked(ACE_Message_Block* block);
    // Sends a whole message, from any thread: -1 when the socket is closed,
    // 0 for an empty message. Else, with nothing waiting, the socket gets it
    // at once straight from the caller's segments (at most maxGather of them
    // in that write) and what it does not take is copied into pool blocks
    // that wait for writability: 0; or -2, with nothing sent, when the queue
    // lacks room for the whole message.
    int sendMessage(class CIOBufVec& vec, int maxGather);
    // sendMessage's work with the send mutex held (socket open, message not
    // empty).
    int sendLocked(class CIOBufVec& vec, int maxGather);
    // Appends a block to the send list (send mutex held).
    void queueLocked(ACE_Message_Block* block);
    // Takes the first block off the send list (send mutex held, list not empty).
    ACE_Message_Block* popSendLocked();
    // Returns every block of the send list to the pool (send mutex held, or
    // the handler's last owner).
    void releaseSendList();
    // Writes queued blocks until the socket would block; -1 when the socket
    // is closed or broken (send mutex held).
    int flushLocked();
    // Makes the loop watch for writability exactly while blocks wait.
    void syncWriteInterest();
    // Send failure (send mutex held): queued blocks return to the pool and the
    // socket is shut down; the loop then closes the connection.
    void failWriteLocked(int err);
    // Loop side of every close: removes the handler from the loop, returns
    // the queued blocks, closes the descriptor. Idempotent.
    void releaseSocket(bool removeFromLoop = true);
    // Marks the socket closed and wakes the loop with a shutdown (send mutex held).
    void shutdownLocked();
    void addReceived(uint64_t n);
    void addSent(uint64_t n);
    // The errno recorded by a failed write (0 when none).
    int writeError() const { return m_writeError.load(); }
    void logOverflow();

    std::atomic<CITCPHandler*> m_callback{nullptr};
    ACE_Message_Block* m_readBuf = nullptr;
    std::atomic<unsigned> m_readBufSize{INITIAL_READ_BUFFER};
    _SockInfo m_sockInfo;
    CTCPConnection* m_connection = nullptr;
    CMessageReader* m_reader = nullptr;
    // Logical socket: -1 as soon as a close starts.
    std::atomic<int> m_socket{-1};
    // The descriptor registered with the loop, -1 once the loop let go of it.
    std::atomic<int> m_fd{-1};
    std::atomic<int> m_sendMode{0};
    // True from the open until the loop's last touch of a closing handler:
    // the table may delete the handler only afterwards.
    std::atomic<bool> m_inLoop{false};
    CBlockPool m_pool;
    std::mutex m_sendMutex;
    // The send list: blocks waiting for writability, linked through their
    // next() (the pool links its free blocks through cont()); an empty list
    // costs a connection nothing. @GuardedBy m_sendMutex
    ACE_Message_Block* m_sendHead = nullptr;
    ACE_Message_Block* m_sendTail = nullptr;
    std::mutex m_interestMutex;
    bool m_writeInterest = false;
    std::atomic<int> m_writeError{0};
    std::atomic<uint64_t> m_readCount{0};
    std::atomic<uint64_t> m_writeCount{0};

private:
    static void onMessage(const char* data, int len, void* user);
    // "local" when the connection's own close started it, else "remote".
    const char* closedBy() const;
};

}  // namespace Net
}  // namespace ORLEX
