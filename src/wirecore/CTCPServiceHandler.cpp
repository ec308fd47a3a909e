#include "wirecore/CTCPServiceHandler.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "wirecore/CIMessageAnalyzer.h"
#include "wirecore/CIOBufVec.h"
#include "wirecore/CMessageReader.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/EventLoopThread.h"

#include <ace/Message_Block.h>
#include <ace/Reactor.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace ORLEX {
namespace Net {

namespace {
const unsigned kPoolCapacity = 0x100000;
const unsigned kPoolBlockSize = 2048;
const unsigned kMaxSendQueue = 0x400000;
// Segments of one gathered write.
const int kMaxGather = 64;

// The receive buffer of a loop thread, lent to connections that hold none.
// A delivery ends before the thread reads for another connection, and what
// it leaves moves out (keepRest), so no connection sees another's bytes.
struct LoopReceiveBuffer {
    ACE_Message_Block* block = nullptr;
    ~LoopReceiveBuffer() {
        if (block != nullptr) {
            block->release();
        }
    }
};
thread_local LoopReceiveBuffer t_receiveBuffer;
}  // namespace

CTCPServiceHandler::CTCPServiceHandler() : m_pool(kPoolCapacity, kPoolBlockSize) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CTCPServiceHandler");
}

CTCPServiceHandler::~CTCPServiceHandler() {
    int fd = m_fd.exchange(-1);
    if (fd != -1) {
        ::close(fd);
    }
    releaseSendList();
    if (m_readBuf != nullptr) {
        m_readBuf->release();
    }
    delete m_reader;
    ORLEX::CClassInstanceStat::instance()->classDestruct("CTCPServiceHandler");
}

bool CTCPServiceHandler::isClosed() {
    return m_socket.load() == -1 && m_fd.load() == -1 && !m_inLoop.load();
}

unsigned CTCPServiceHandler::sendQueueSpace() {
    return m_pool.freeBytes();
}

int CTCPServiceHandler::setCacheBlockSize(int n) {
    if (n <= 0) {
        return -1;
    }
    m_pool.setBlockSize(static_cast<unsigned>(n));
    return 0;
}

unsigned CTCPServiceHandler::cacheBlockSize() {
    return m_pool.blockSize();
}

int CTCPServiceHandler::setSendQueueSize(unsigned n) {
    if (n > 0 && n <= kMaxSendQueue) {
        (void)m_pool.setCapacity(n);
    }
    return 0;
}

unsigned CTCPServiceHandler::sendQueueCapacity() {
    return m_pool.capacity();
}

std::string CTCPServiceHandler::info() {
    return std::string();
}

void CTCPServiceHandler::setAddresses(const CNetAddr& remote, const CNetAddr& local) {
    // A reconnect rewrites them while getSockAddr may copy them elsewhere.
    std::unique_lock<std::mutex> lock;
    if (m_connection != nullptr) {
        lock = std::unique_lock<std::mutex>(m_connection->stateMutex());
    }
    m_sockInfo.remoteAddr = remote;
    m_sockInfo.localAddr = local;
}

int CTCPServiceHandler::DealOpen(ACE_HANDLE socket) {
    unsigned sendBuf = 0x20000;
    unsigned recvBuf = 204800;
    if (m_connection != nullptr) {
        sendBuf = m_connection->option()->sockSendBuffer();
        recvBuf = m_connection->option()->sockRecvBuffer();
    }
    m_writeError.store(0);
    m_inLoop.store(true);
    m_fd.store(socket);
    m_socket.store(socket);
    ORLEX_LOG_DEBUG("CTCPServiceHandler DealOpen handle=" << socket << " send buf size=" << sendBuf
                                                          << " recv buf size=" << recvBuf);
    int v = static_cast<int>(recvBuf);
    if (::setsockopt(socket, SOL_SOCKET, SO_RCVBUF, &v, sizeof(v)) != 0) {
        ORLEX_LOG_ERROR("set socket opt SO_RCVBUF error:" << errno << " size=" << recvBuf);
    }
    v = static_cast<int>(sendBuf);
    if (::setsockopt(socket, SOL_SOCKET, SO_SNDBUF, &v, sizeof(v)) != 0) {
        ORLEX_LOG_ERROR("set socket opt SO_SNDBUF error:" << errno << " size=" << sendBuf);
    }
    // A buffer of its own comes only when a delivery leaves bytes behind
    // (keepRest): an idle connection holds none. What an earlier socket left
    // goes now.
    if (m_readBuf != nullptr) {
        m_readBuf->release();
        m_readBuf = nullptr;
    }
    return 0;
}

void CTCPServiceHandler::bindConnection(CTCPConnection* connection) {
    m_connection = connection;
    if (connection == nullptr) {
        return;
    }
    m_sockInfo.connection = connection;
    m_sockInfo.tcpHandle = connection->tcpHandle();
    m_callback.store(connection->callback());
    setAnalyzer(connection->analyzer());
}

void CTCPServiceHandler::setHandler(CITCPHandler* handler) {
    m_callback.store(handler);
}

void CTCPServiceHandler::setAnalyzer(CIMessageAnalyzer* analyzer) {
    if (analyzer == nullptr) {
        return;
    }
    if (m_reader == nullptr) {
        m_reader = new CMessageReader();
        m_reader->setMsgCallback(&CTCPServiceHandler::onMessage, this);
    }
    m_reader->setAnalyzer(analyzer);
}

void CTCPServiceHandler::onMessage(const char* data, int len, void* user) {
    CTCPServiceHandler* self = static_cast<CTCPServiceHandler*>(user);
    CITCPHandler* cb = self->m_callback.load();
    if (cb != nullptr) {
        cb->OnCmdCome(data, len, self->m_sockInfo);
    }
}

int CTCPServiceHandler::dispatch(ACE_Message_Block* buffer) {
    CITCPHandler* cb = m_callback.load();
    if (cb == nullptr || buffer == nullptr) {
        return -1;
    }
    if (m_reader != nullptr) {
        return m_reader->readMessages(*buffer) < 0 ? -2 : 0;
    }
    cb->OnCmdCome(buffer->rd_ptr(), static_cast<int>(buffer->length()), m_sockInfo);
    buffer->reset();
    return 0;
}

void CTCPServiceHandler::allocReadBuffer() {
    if (m_readBuf != nullptr) {
        m_readBuf->release();
    }
    m_readBuf = new ACE_Message_Block(m_readBufSize.load());
}

ACE_Message_Block* CTCPServiceHandler::receiveBuffer() {
    if (m_readBuf != nullptr) {
        return m_readBuf;
    }
    LoopReceiveBuffer& lent = t_receiveBuffer;
    const size_t size = m_readBufSize.load();
    if (lent.block == nullptr) {
        lent.block = new ACE_Message_Block(size);
    }
    lent.block->reset();
    // Never more room than the connection's own buffer would have: each
    // delivery is cut exactly as it would be there.
    if (lent.block->size() != size) {
        lent.block->size(size);
    }
    return lent.block;
}

void CTCPServiceHandler::keepRest(ACE_Message_Block* buffer) {
    if (buffer == m_readBuf) {
        return;
    }
    const size_t rest = buffer->length();
    if (rest > 0) {
        allocReadBuffer();
        std::memcpy(m_readBuf->wr_ptr(), buffer->rd_ptr(), rest);
        m_readBuf->wr_ptr(rest);
    }
    buffer->reset();
}

int CTCPServiceHandler::growReadBuffer() {
    if (m_readBuf == nullptr) {
        allocReadBuffer();
        return 0;
    }
    uint64_t step = 0x8000;
    uint64_t limit = 0x100000;
    if (m_connection != nullptr) {
        step = m_connection->option()->msgBufIncremental();
        limit = m_connection->option()->maxMsgSize();
    }
    uint64_t size = m_readBufSize.load();
    if (step == 0 || size + step > limit) {
        return -1;
    }
    size += step;
    ACE_Message_Block* grown = new ACE_Message_Block(static_cast<size_t>(size));
    size_t used = m_readBuf->wr_ptr() - m_readBuf->base();
    std::memcpy(grown->base(), m_readBuf->base(), used);
    grown->rd_ptr(m_readBuf->rd_ptr() - m_readBuf->base());
    grown->wr_ptr(used);
    m_readBuf->release();
    m_readBuf = grown;
    m_readBufSize.store(static_cast<unsigned>(size));
    return 0;
}

void CTCPServiceHandler::logOverflow() {
    if (ORLEX::rterrEnable()) {
        ORLEX_LOG_ERROR("msg size overflow,max msg size:"
                        << m_readBufSize.load() << ", T_SockInfo[ tcphandle="
                        << m_sockInfo.tcpHandle << ", remote=" << m_sockInfo.remoteAddr.ToString()
                        << ", local=" << m_sockInfo.localAddr.ToString() << " ]");
    }
}

void CTCPServiceHandler::DealError(const char* reason, int code) {
    ORLEX_LOG_DEBUG(reason << ",errno= " << code << " tcp handle=" << m_sockInfo.tcpHandle
                           << " local=" << m_sockInfo.localAddr.ToString()
                           << " remote=" << m_sockInfo.remoteAddr.ToString());
    CITCPHandler* cb = m_callback.load();
    if (cb != nullptr) {
        cb->OnError(code, m_sockInfo);
    }
}

const char* CTCPServiceHandler::closedBy() const {
    const bool local = m_connection != nullptr && m_connection->closedLocally();
    return local ? "local" : "remote";
}

void CTCPServiceHandler::DealClose(const char* reason, bool withError, int code) {
    ORLEX_LOG_DEBUG("tcp connection " << m_sockInfo.tcpHandle << " close by " << closedBy());
    if (withError) {
        DealError(reason, code);
    }
    closeSocket();
    CITCPHandler* cb = m_callback.exchange(nullptr);
    if (cb != nullptr) {
        cb->OnClose(m_sockInfo);
    }
}

void CTCPServiceHandler::doClear() {
    if (m_socket.load() != -1) {
        ORLEX_LOG_ERROR(
            "CTCPServiceHandler doClear socket is not close,socket=" << m_socket.load());
        if (ORLEX::rterrEnable()) {
            ORLEX_LOG_WARNING("tcp connection " << m_sockInfo.tcpHandle << " doclear, close by "
                                                << closedBy());
        }
    }
    CITCPHandler* cb = m_callback.exchange(nullptr);
    if (cb != nullptr) {
        cb->OnClose(m_sockInfo);
    }
}

void CTCPServiceHandler::addReceived(uint64_t n) {
    if (m_connection != nullptr) {
        m_connection->times().receivedBytes += n;
    }
}

void CTCPServiceHandler::addSent(uint64_t n) {
    if (m_connection != nullptr) {
        m_connection->times().sentBytes += n;
    }
}

int CTCPServiceHandler::writeLocked(ACE_Message_Block* block) {
    if (m_socket.load() == -1) {
        m_pool.release(block);
        return -1;
    }
    queueLocked(block);
    return flushLocked();
}

int CTCPServiceHandler::sendMessage(CIOBufVec& vec, int maxGather) {
    int result;
    bool waiting;
    {
        // One lock over the whole message: two senders never interleave.
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_socket.load() == -1) {
            return -1;
        }
        if (vec.total() == 0) {
            return 0;
        }
        result = sendLocked(vec, maxGather);
        waiting = m_sendHead != nullptr;
    }
    if (waiting) {
        syncWriteInterest();
    }
    return result;
}

int CTCPServiceHandler::sendLocked(CIOBufVec& vec, int maxGather) {
    const unsigned total = vec.total();
    // Room is checked before anything goes out, so a refused message never
    // leaves a part of itself on the wire.
    if (m_pool.freeBytes() < total) {
        return -2;
    }
    unsigned sent = 0;
    if (m_sendHead == nullptr) {
        // The usual case: the socket takes it all and no byte is copied.
        iovec iov[kMaxGather];
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = static_cast<size_t>(vec.gather(iov, std::min(maxGather, kMaxGather)));
        ssize_t r = ::sendmsg(m_fd.load(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            failWriteLocked(errno);
            return 0;
        }
        ++m_writeCount;
        if (r > 0) {
            sent = static_cast<unsigned>(r);
            addSent(sent);
        }
        if (sent == total) {
            return 0;
        }
        vec.skip(sent);
    }
    // Nothing of it is waiting yet, and the whole message had room: the
    // blocks for the rest are there.
    ACE_Message_Block* chain = m_pool.alloc(total - sent);
    if (chain == nullptr) {
        return -2;
    }
    while (chain != nullptr) {
        ACE_Message_Block* b = chain;
        chain = chain->cont();
        b->cont(nullptr);
        vec.fill(b);
        queueLocked(b);
    }
    // They leave behind what waited before them, once the socket is writable.
    return 0;
}

void CTCPServiceHandler::queueLocked(ACE_Message_Block* block) {
    ++m_writeCount;
    block->next(nullptr);
    if (m_sendTail == nullptr) {
        m_sendHead = block;
    } else {
        m_sendTail->next(block);
    }
    m_sendTail = block;
}

ACE_Message_Block* CTCPServiceHandler::popSendLocked() {
    ACE_Message_Block* b = m_sendHead;
    m_sendHead = b->next();
    if (m_sendHead == nullptr) {
        m_sendTail = nullptr;
    }
    b->next(nullptr);
    return b;
}

void CTCPServiceHandler::releaseSendList() {
    while (m_sendHead != nullptr) {
        m_pool.release(popSendLocked());
    }
}

int CTCPServiceHandler::flushLocked() {
    const size_t kMaxIov = kMaxGather;
    while (m_sendHead != nullptr) {
        if (m_socket.load() == -1) {
            releaseSendList();
            return -1;
        }
        // One gathered write per turn: a message cut into pool blocks still
        // leaves as one write (no small trailing segment held back by Nagle).
        iovec iov[kMaxIov];
        size_t count = 0;
        size_t want = 0;
        for (ACE_Message_Block* b = m_sendHead; b != nullptr && count < kMaxIov; b = b->next()) {
            iov[count].iov_base = b->rd_ptr();
            iov[count].iov_len = b->length();
            want += iov[count].iov_len;
            ++count;
        }
        msghdr msg{};
        msg.msg_iov = iov;
        msg.msg_iovlen = count;
        ssize_t n = ::sendmsg(m_fd.load(), &msg, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return 0;
            }
            failWriteLocked(errno);
            return -1;
        }
        addSent(static_cast<uint64_t>(n));
        size_t left = static_cast<size_t>(n);
        // What did not go out waits, in order, for writability: a partial
        // write never loses the rest of a block.
        while (m_sendHead != nullptr) {
            if (left < m_sendHead->length()) {
                m_sendHead->rd_ptr(left);
                break;
            }
            left -= m_sendHead->length();
            m_pool.release(popSendLocked());
        }
        if (static_cast<size_t>(n) < want) {
            return 0;
        }
    }
    return 0;
}

void CTCPServiceHandler::failWriteLocked(int err) {
    m_writeError.store(err);
    releaseSendList();
    shutdownLocked();
}

void CTCPServiceHandler::shutdownLocked() {
    m_socket.store(-1);
    // Nothing more is written after a close: the queued blocks go back now,
    // or the loop would keep reporting writability and never read the end.
    releaseSendList();
    int fd = m_fd.load();
    if (fd != -1) {
        // The descriptor stays open for the loop thread, which sees the end
        // of the stream and closes it there.
        ::shutdown(fd, SHUT_RDWR);
    }
}

void CTCPServiceHandler::syncWriteInterest() {
    std::lock_guard<std::mutex> interest(m_interestMutex);
    bool want;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        want = m_sendHead != nullptr && m_fd.load() != -1;
    }
    if (want == m_writeInterest) {
        return;
    }
    ACE_Reactor* r = reactor();
    if (r == nullptr) {
        return;
    }
    if (want) {
        r->schedule_wakeup(this, ACE_Event_Handler::WRITE_MASK);
    } else {
        r->cancel_wakeup(this, ACE_Event_Handler::WRITE_MASK);
    }
    m_writeInterest = want;
}

int CTCPServiceHandler::handle_output(ACE_HANDLE) {
    assertInLoopThread(reactor());
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        flushLocked();
    }
    syncWriteInterest();
    return 0;
}

void CTCPServiceHandler::releaseSocket(bool removeFromLoop) {
    std::lock_guard<std::mutex> interest(m_interestMutex);
    int fd = m_fd.load();
    if (fd == -1) {
        return;
    }
    ACE_Reactor* r = reactor();
    if (r != nullptr && removeFromLoop) {
        r->remove_handler(fd, ACE_Event_Handler::ALL_EVENTS_MASK | ACE_Event_Handler::DONT_CALL);
    }
    m_writeInterest = false;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        m_socket.store(-1);
        // Blocks still queued go back to the pool, so a reopened handler
        // starts with its whole queue.
        releaseSendList();
        m_fd.store(-1);
    }
    ::close(fd);
}

}  // namespace Net
}  // namespace ORLEX
