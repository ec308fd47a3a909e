#include "wirecore/CTCPProactorHandler.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "wirecore/CIOBufVec.h"
#include "wirecore/CTCPConnection.h"

#include <ace/Message_Block.h>
#include <ace/Reactor.h>

#include <cerrno>
#include <sstream>

#include <sys/socket.h>

namespace ORLEX {
namespace Net {

namespace {
// Segments a send hands to the socket in its first write.
const int kDirectGather = 64;
}  // namespace

CTCPProactorHandler::CTCPProactorHandler() {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CTCPProactorHandler");
}

CTCPProactorHandler::~CTCPProactorHandler() {
    if (m_cacheBlock != nullptr) {
        m_pool.release(m_cacheBlock);
        m_cacheBlock = nullptr;
    }
    ORLEX::CClassInstanceStat::instance()->classDestruct("CTCPProactorHandler");
}

void CTCPProactorHandler::addresses(const ACE_INET_Addr& remote, const ACE_INET_Addr& local) {
    CNetAddr r;
    CNetAddr l;
    r.FromINetAddr(remote);
    l.FromINetAddr(local);
    setAddresses(r, l);
}

int CTCPProactorHandler::open(ACE_HANDLE socket) {
    ORLEX_LOG_DEBUG("TCPProactor handler open ,socket handle:" << socket << ", tcp handle:"
                                                               << m_sockInfo.tcpHandle);
    DealOpen(socket);
    if (m_connection == nullptr) {
        return 0;
    }
    bool client = m_connection->isClient();
    if (client && openStreams() != 0) {
        return -1;
    }
    setSendQueueSize(m_connection->option()->sendQueueSize());
    m_connection->onEstablish();
    if (!client && openStreams() != 0) {
        return -1;
    }
    return 0;
}

int CTCPProactorHandler::openStreams() {
    ACE_Reactor* r = reactor();
    if (r == nullptr || r->register_handler(this, ACE_Event_Handler::READ_MASK) != 0) {
        int code = errno;
        DealClose("DealOpen read or write open failed", true, code);
        finish(false);
        return -1;
    }
    return 0;
}

int CTCPProactorHandler::handle_input(ACE_HANDLE) {
    int fd = m_fd.load();
    if (fd == -1) {
        return 0;
    }
    ++m_readCount;
    if (m_readBuf != nullptr && m_readBuf->space() == 0 && growReadBuffer() != 0) {
        logOverflow();
        DealClose("Pend read error", true, EMSGSIZE);
        finish(true);
        return 0;
    }
    ACE_Message_Block* buffer = receiveBuffer();
    errno = 0;
    ssize_t n = ::recv(fd, buffer->wr_ptr(), buffer->space(), 0);
    if (n > 0) {
        buffer->wr_ptr(static_cast<size_t>(n));
        addReceived(static_cast<uint64_t>(n));
        int delivered = dispatch(buffer);
        keepRest(buffer);
        if (delivered == -2) {
            DealClose("message refused", true, EBADMSG);
            finish(true);
            return 0;
        }
        if (m_readBuf != nullptr && m_readBuf->space() == 0 && growReadBuffer() != 0) {
            logOverflow();
        }
        if (m_socket.load() == -1) {
            DealClose("application close", false, 0);
            finish(true);
            return 0;
        }
        if (m_readBuf != nullptr && m_readBuf->space() == 0) {
            // The next read would have no room: the message exceeds maxMsgSize.
            DealClose("Pend read error", true, EMSGSIZE);
            finish(true);
        }
        return 0;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return 0;
    }
    int code = n < 0 ? errno : writeError();
    DealClose("handle_read_stream fail:", true, code);
    finish(true);
    return 0;
}

int CTCPProactorHandler::handle_close(ACE_HANDLE, ACE_Reactor_Mask) {
    // Reached only when the loop drops the handler by itself (a hang-up
    // without readable data, or the loop shutting down).
    if (m_fd.load() == -1) {
        return 0;
    }
    DealClose("handle_read_stream fail:", true, writeError());
    finish(false);
    return 0;
}

void CTCPProactorHandler::finish(bool removeFromLoop) {
    releaseSocket(removeFromLoop);
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_cacheBlock != nullptr) {
            m_pool.release(m_cacheBlock);
            m_cacheBlock = nullptr;
        }
    }
    // The last touch: from here the connection table may delete the handler.
    m_inLoop.store(false);
}

int CTCPProactorHandler::send(const char* data, int len, int flag) {
    T_IOBuf buf{data, len};
    return sendv(&buf, 1, flag);
}

int CTCPProactorHandler::sendv(T_IOBuf* bufs, int count, int flag) {
    if (m_socket.load() == -1) {
        return -1;
    }
    CIOBufVec vec(bufs, count);
    if (flag == 0 && m_sendMode.load() == 1) {
        return cachedSend(vec);
    }
    return directSend(vec);
}

int CTCPProactorHandler::directSend(CIOBufVec& vec) {
    return sendMessage(vec, kDirectGather);
}

int CTCPProactorHandler::cachedSend(CIOBufVec& vec) {
    unsigned n = vec.total();
    if (n > m_pool.blockSize()) {
        {
            std::lock_guard<std::mutex> lock(m_sendMutex);
            if (m_cacheBlock != nullptr) {
                ACE_Message_Block* b = m_cacheBlock;
                m_cacheBlock = nullptr;
                writeLocked(b);
            }
        }
        return directSend(vec);
    }
    int result = 0;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_socket.load() == -1) {
            return -1;
        }
        if (m_cacheBlock != nullptr) {
            if (m_cacheBlock->space() >= n) {
                vec.fill(m_cacheBlock);
                return 0;
            }
            ACE_Message_Block* b = m_cacheBlock;
            m_cacheBlock = nullptr;
            writeLocked(b);
        }
        ACE_Message_Block* b = m_pool.allocOne(n);
        if (b == nullptr) {
            result = -2;
        } else if (b->space() < n) {
            ORLEX_LOG_ERROR("------------------------- msg to large :" << n << " "
                                                                       << b->capacity());
            m_pool.release(b);
            result = -3;
        } else {
            vec.fill(b);
            m_cacheBlock = b;
        }
    }
    syncWriteInterest();
    return result;
}

int CTCPProactorHandler::flushCache() {
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (m_cacheBlock == nullptr) {
            return 0;
        }
        ACE_Message_Block* b = m_cacheBlock;
        m_cacheBlock = nullptr;
        writeLocked(b);
    }
    syncWriteInterest();
    return 0;
}

int CTCPProactorHandler::closeSocket() {
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        fd = m_socket.load();
        if (fd == -1) {
            return 0;
        }
        shutdownLocked();
    }
    ORLEX_LOG_DEBUG("close socket ..... " << fd << " for tcphandle=" << m_sockInfo.tcpHandle);
    return 0;
}

std::string CTCPProactorHandler::info() {
    std::ostringstream os;
    os << "\r\n read_count=" << m_readCount.load() << "\r\n write_count=" << m_writeCount.load();
    return os.str();
}

}  // namespace Net
}  // namespace ORLEX
