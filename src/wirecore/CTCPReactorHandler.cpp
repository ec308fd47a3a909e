#include "wirecore/CTCPReactorHandler.h"

#include "bedrock/Logging.h"
#include "wirecore/CIOBufVec.h"
#include "wirecore/CTCPConnection.h"

#include <ace/INET_Addr.h>
#include <ace/Message_Block.h>
#include <ace/Reactor.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>

namespace ORLEX {
namespace Net {

namespace {
const int kMaxGather = 16;

CNetAddr addrOf(int fd, bool peer) {
    sockaddr_storage ss{};
    socklen_t len = sizeof(ss);
    int rc = peer ? ::getpeername(fd, reinterpret_cast<sockaddr*>(&ss), &len)
                  : ::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len);
    CNetAddr out;
    if (rc == 0) {
        ACE_INET_Addr a(reinterpret_cast<sockaddr_in*>(&ss), static_cast<int>(len));
        out.FromINetAddr(a);
    }
    return out;
}
}  // namespace

CTCPReactorHandler::CTCPReactorHandler() = default;

CTCPReactorHandler::~CTCPReactorHandler() = default;

int CTCPReactorHandler::open(ACE_HANDLE socket) {
    if (m_connection == nullptr) {
        ORLEX_LOG_ERROR("CTCPReactorHandler open failed,m_pConnection is NULL");
        return -1;
    }
    // A reconnect reuses this handler: the callback and analyzer that the
    // last close cleared come back from the connection.
    bindConnection(m_connection);
    ORLEX_LOG_DEBUG("CTCPReactorHandler open socket handle=" << socket << " tcphandle="
                                                             << m_sockInfo.tcpHandle);
    DealOpen(socket);
    setAddresses(addrOf(socket, true), addrOf(socket, false));
    int flags = ::fcntl(socket, F_GETFL, 0);
    ::fcntl(socket, F_SETFL, flags | O_NONBLOCK);
    setSendQueueSize(m_connection->option()->sendQueueSize());
    m_connection->onEstablish();
    ACE_Reactor* r = reactor();
    if (r == nullptr || r->register_handler(this, ACE_Event_Handler::READ_MASK) != 0) {
        closeFromLoop(false);
        return -1;
    }
    return 0;
}

int CTCPReactorHandler::handle_input(ACE_HANDLE) {
    int fd = m_fd.load();
    if (fd == -1) {
        return 0;
    }
    ++m_readCount;
    if (m_readBuf != nullptr && m_readBuf->space() == 0 && growReadBuffer() != 0) {
        logOverflow();
    }
    ACE_Message_Block* buffer = receiveBuffer();
    ssize_t n = 0;
    if (buffer->space() > 0) {
        n = ::recv(fd, buffer->wr_ptr(), buffer->space(), 0);
    }
    if (n > 0) {
        buffer->wr_ptr(static_cast<size_t>(n));
        addReceived(static_cast<uint64_t>(n));
        int delivered = dispatch(buffer);
        keepRest(buffer);
        if (delivered != 0) {
            closeFromLoop(true);
        }
        return 0;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) {
        return 0;
    }
    closeFromLoop(true);
    return 0;
}

int CTCPReactorHandler::handle_close(ACE_HANDLE, ACE_Reactor_Mask mask) {
    if (mask == ACE_Event_Handler::WRITE_MASK || m_fd.load() == -1) {
        return 0;
    }
    closeFromLoop(false);
    return 0;
}

void CTCPReactorHandler::closeFromLoop(bool removeFromLoop) {
    int fd = m_fd.load();
    if (fd == -1) {
        return;
    }
    ORLEX_LOG_DEBUG("handle_close ,errno=" << errno << " handle=" << fd << " "
                                           << m_sockInfo.remoteAddr.ToString());
    releaseSocket(removeFromLoop);
    CITCPHandler* cb = m_callback.exchange(nullptr);
    if (cb != nullptr) {
        cb->OnClose(m_sockInfo);
    }
    if (m_connection != nullptr) {
        m_connection->setState(m_connection->state() == TCP_STATE_CONNECTING
                                   ? TCP_STATE_CONNECT_FAIL
                                   : TCP_STATE_CLOSED);
    }
    // The last touch: from here the connection table may delete the handler.
    m_inLoop.store(false);
}

int CTCPReactorHandler::send(const char* data, int len, int flag) {
    T_IOBuf buf{data, len};
    return sendv(&buf, 1, flag);
}

int CTCPReactorHandler::sendv(T_IOBuf* bufs, int count, int) {
    CIOBufVec vec(bufs, count);
    return sendMessage(vec, kMaxGather);
}

int CTCPReactorHandler::closeSocket() {
    std::lock_guard<std::mutex> lock(m_sendMutex);
    if (m_socket.load() == -1) {
        return 0;
    }
    // The reactor thread sees the end of the stream and runs the close.
    shutdownLocked();
    return 0;
}

}  // namespace Net
}  // namespace ORLEX
