#include "wirecore/CTCPServer.h"

#include "bedrock/Logging.h"
#include "wirecore/CIMessageAnalyzer.h"
#include "wirecore/CMTReactor.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/CTCPProactorHandler.h"
#include "wirecore/CTCPReactorHandler.h"
#include "wirecore/CTCPServerConnection.h"

#include "wirecore/EpollLoop.h"
#include "wirecore/EventLoopThread.h"
#include "wirecore/TCPLoops.h"

#include <ace/Reactor.h>

#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ORLEX {
namespace Net {

namespace {
// Accepts handled per readiness event, so one busy listener cannot starve
// the other handlers of its loop.
const int kAcceptBatch = 64;

int openSpare() {
    return ::open("/dev/null", O_RDONLY | O_CLOEXEC);
}

void closeFd(int& fd) {
    if (fd != -1) {
        ::close(fd);
        fd = -1;
    }
}
}  // namespace

CTCPServer::CTCPServer(ACE_Reactor* r) : ACE_Event_Handler(r) {}

CTCPServer::~CTCPServer() {
    if (m_fd != -1) {
        if (reactor() != nullptr) {
            reactor()->remove_handler(
                m_fd, ACE_Event_Handler::ALL_EVENTS_MASK | ACE_Event_Handler::DONT_CALL);
        }
        ::close(m_fd);
        m_fd = -1;
    }
    closeFd(m_spareFd);
}

int CTCPServer::listen(const CNetAddr& address) {
    if (m_listening.load()) {
        return 0;
    }
    m_listenAddr = address;
    ACE_INET_Addr addr;
    int rc = -1;
    if (addr.set(static_cast<u_short>(address.GetPort()), address.GetIP()) == 0) {
        rc = open(addr);
    }
    m_listening.store(rc == 0);
    if (rc == -1) {
        ORLEX_LOG_ERROR("TCPServer listen failed on port " << address.GetPort()
                                                           << " errorCode=" << errno);
        return -1;
    }
    return 0;
}

int CTCPServer::open(const ACE_INET_Addr& address) {
    if (reactor() == nullptr) {
        return -1;
    }
    int fd = ::socket(address.get_type(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    // A deep backlog: bursts of connects must not be dropped by the kernel.
    if (::bind(fd, static_cast<sockaddr*>(address.get_addr()), address.get_size()) != 0 ||
        ::listen(fd, SOMAXCONN) != 0) {
        int err = errno;
        ::close(fd);
        errno = err;
        return -1;
    }
    m_fd = fd;
    sockaddr_storage bound{};
    socklen_t boundLen = sizeof(bound);
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &boundLen) == 0) {
        ACE_INET_Addr local;
        local.set(reinterpret_cast<sockaddr_in*>(&bound), static_cast<int>(boundLen));
        m_boundPort.store(local.get_port_number());
    }
    if (m_spareFd == -1) {
        m_spareFd = openSpare();
    }
    m_shortageLogged = false;
    if (reactor()->register_handler(this, ACE_Event_Handler::READ_MASK) != 0) {
        int err = errno;
        ::close(fd);
        m_fd = -1;
        closeFd(m_spareFd);
        errno = err;
        return -1;
    }
    return 0;
}

void CTCPServer::setOption(const CTCPOption* option) {
    if (option == nullptr) {
        return;
    }
    if (!m_option) {
        m_option.reset(new CTCPOption());
    }
    *m_option = *option;
}

int CTCPServer::prepareConnection(CTCPServerConnection* connection) {
    if (connection == nullptr) {
        return -1;
    }
    connection->setHandler(m_callback);
    if (m_option) {
        connection->setOption(m_option.get());
    }
    if (m_analyzer != nullptr) {
        connection->setAnalyzer(m_analyzer->newInstance());
    }
    return 0;
}

int CTCPServer::handle_input(ACE_HANDLE) {
    assertInLoopThread(reactor());
    for (int i = 0; i < kAcceptBatch; ++i) {
        sockaddr_storage ss{};
        socklen_t len = sizeof(ss);
        int fd =
            ::accept4(m_fd, reinterpret_cast<sockaddr*>(&ss), &len, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            int err = errno;
            if (err == EINTR) {
                continue;
            }
            if (err == EMFILE || err == ENFILE || err == ENOBUFS || err == ENOMEM) {
                // A connection left waiting keeps the listener readable:
                // without shedding it the loop would spin until a descriptor
                // frees up.
                if (shedOnShortage(err)) {
                    continue;
                }
                break;
            }
            if (err != EAGAIN && err != EWOULDBLOCK) {
                onAcceptError(err);
            }
            break;
        }
        m_shortageLogged = false;
        ACE_INET_Addr remote(reinterpret_cast<sockaddr_in*>(&ss), static_cast<int>(len));
        onAccepted(fd, remote);
    }
    return 0;
}

int CTCPServer::handle_close(ACE_HANDLE, ACE_Reactor_Mask) {
    // Only the loop shutting down (wirecore_cleanup) drops the listener: a
    // later Listen on this address opens it again on the new loop.
    if (m_fd != -1) {
        ::close(m_fd);
        m_fd = -1;
    }
    closeFd(m_spareFd);
    m_listening.store(false);
    return 0;
}

void CTCPServer::onAcceptError(int) {}

bool CTCPServer::shedOnShortage(int err) {
    if (!m_shortageLogged) {
        m_shortageLogged = true;
        ORLEX_LOG_ERROR("TCPServer out of descriptors on port " << m_listenAddr.GetPort()
                                                                << " errorCode=" << err
                                                                << ", refusing new connections");
    }
    if (m_spareFd == -1) {
        m_spareFd = openSpare();
        if (m_spareFd == -1) {
            return false;
        }
    }
    closeFd(m_spareFd);
    int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
    bool shed = fd >= 0;
    closeFd(fd);
    m_spareFd = openSpare();
    return shed;
}

CAsynchTCPServer::CAsynchTCPServer(ACE_Reactor* r) : CTCPServer(r) {}

namespace {
// An accepted socket on its way to its loop; closed if it never arrives
// (the loop stopped first).
struct AcceptedSocket {
    AcceptedSocket(CAsynchTCPServer* s, ACE_Reactor* l, ACE_HANDLE f, const ACE_INET_Addr& r)
        : server(s), loop(l), fd(f), remote(r) {}
    AcceptedSocket(const AcceptedSocket&) = delete;
    AcceptedSocket& operator=(const AcceptedSocket&) = delete;
    ~AcceptedSocket() {
        if (fd != ACE_INVALID_HANDLE) {
            ::close(fd);
        }
    }

    CAsynchTCPServer* server;
    ACE_Reactor* loop;
    ACE_HANDLE fd;
    ACE_INET_Addr remote;
};
}  // namespace

void CAsynchTCPServer::onAccepted(ACE_HANDLE fd, const ACE_INET_Addr& remote) {
    ACE_Reactor* loop = nextTcpLoop();
    if (loop == nullptr) {
        openAccepted(reactor(), fd, remote);
        return;
    }
    auto socket = std::make_shared<AcceptedSocket>(this, loop, fd, remote);
    queueInLoop(loop, [socket] {
        ACE_HANDLE taken = socket->fd;
        socket->fd = ACE_INVALID_HANDLE;
        socket->server->openAccepted(socket->loop, taken, socket->remote);
    });
}

void CAsynchTCPServer::openAccepted(ACE_Reactor* loop, ACE_HANDLE fd, const ACE_INET_Addr& remote) {
    sockaddr_storage ls{};
    socklen_t llen = sizeof(ls);
    ACE_INET_Addr local;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ls), &llen) == 0) {
        local.set(reinterpret_cast<sockaddr_in*>(&ls), static_cast<int>(llen));
    }
    CTCPServerConnection* connection = new CTCPServerConnection();
    CTCPProactorHandler* h = connection->createProactorHandler();
    prepareConnection(connection);
    h->reactor(loop);
    h->addresses(remote, local);
    // From here the connection table owns the connection (onEstablish).
    h->open(fd);
}

CReactorTCPServer::CReactorTCPServer(ACE_Reactor* r) : CTCPServer(r) {}

void CReactorTCPServer::onAccepted(ACE_HANDLE fd, const ACE_INET_Addr&) {
    ORLEX_LOG_DEBUG("CReactorTCPServer make_svc_handler");
    CTCPServerConnection* connection = new CTCPServerConnection();
    CTCPReactorHandler* h = connection->createReactorHandler();
    ACE_Reactor* r = nextTcpLoop();
    h->reactor(r != nullptr ? r : reactor());
    prepareConnection(connection);
    h->open(fd);
}

void CReactorTCPServer::onAcceptError(int err) {
    ORLEX_LOG_ERROR("Unable to accept connection:" << err
                                                   << " listen addr:" << m_listenAddr.ToString());
}

}  // namespace Net
}  // namespace ORLEX
