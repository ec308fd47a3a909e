#include "wirecore/CConnector.h"

#include "bedrock/CClassInstanceStat.h"
#include "bedrock/Logging.h"
#include "wirecore/CTCPClientConnection.h"
#include "wirecore/CTCPProactorHandler.h"
#include "wirecore/CTCPReactorHandler.h"

#include "wirecore/EventLoopThread.h"
#include "wirecore/TCPLoops.h"

#include <ace/Reactor.h>

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace ORLEX {
namespace Net {

namespace {
ACE_INET_Addr localOf(int fd) {
    sockaddr_storage ss{};
    socklen_t len = sizeof(ss);
    ACE_INET_Addr a;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&ss), &len) == 0) {
        a.set(reinterpret_cast<sockaddr_in*>(&ss), static_cast<int>(len));
    }
    return a;
}
}  // namespace

CConnector::CConnector(CTCPClientConnection* connection, ACE_Reactor* r)
    : CRefCountedHandler(r), m_connection(connection) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CConnector");
}

void CConnector::release() {
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_detached = true;
        m_idle.wait(lock, [this] { return m_busy == 0; });
    }
    const int fd = takePending();
    if (fd != -1) {
        ::close(fd);
    }
    remove_reference();
}

CConnector::CallbackScope::CallbackScope(CConnector& connector) : m_connector(connector) {
    std::lock_guard<std::mutex> lock(connector.m_mutex);
    m_entered = !connector.m_detached;
    if (m_entered) {
        ++connector.m_busy;
    }
}

CConnector::CallbackScope::~CallbackScope() {
    if (!m_entered) {
        return;
    }
    std::lock_guard<std::mutex> lock(m_connector.m_mutex);
    if (--m_connector.m_busy == 0) {
        m_connector.m_idle.notify_all();
    }
}

CConnector::~CConnector() {
    int fd = takePending();
    if (fd != -1) {
        ::close(fd);
    }
    ORLEX::CClassInstanceStat::instance()->classDestruct("CConnector");
}

ACE_HANDLE CConnector::get_handle() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_fd;
}

int CConnector::connect(const CNetAddr& server) {
    if (m_remote.set(static_cast<u_short>(server.GetPort()), server.GetIP()) != 0) {
        return -1;
    }
    ORLEX_LOG_DEBUG("connecting to server " << server.GetIP() << ":" << server.GetPort()
                                            << " handle:" << m_connection->tcpHandle());
    return connect();
}

int CConnector::connect() {
    ACE_Reactor* r = reactor();
    if (r == nullptr) {
        return -1;
    }
    int family = m_remote.get_type();
    int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (reuseAddress()) {
        int on = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    }
    int pendingError = 0;
    int rc = ::connect(fd, static_cast<sockaddr*>(m_remote.get_addr()), m_remote.get_size());
    if (rc != 0 && errno != EINPROGRESS && errno != EAGAIN) {
        pendingError = errno;
        if (!reuseAddress()) {
            ORLEX_LOG_DEBUG("CreateConnect error ip:" << m_remote.get_host_addr()
                                                      << " port:" << m_remote.get_port_number()
                                                      << " error:" << pendingError);
            ::close(fd);
            return -1;
        }
        // Completion mode reports every outcome from the pool: the failed
        // socket is watched like a pending one and fails there.
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_fd != -1) {
            ::close(fd);
            return -1;  // an attempt is already running
        }
        m_fd = fd;
        m_pendingError = pendingError;
    }
    if (r->register_handler(fd, this, ACE_Event_Handler::WRITE_MASK) != 0) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_fd = -1;
        ::close(fd);
        return -1;
    }
    return 0;
}

int CConnector::takePending() {
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_fd;
        m_fd = -1;
    }
    if (fd != -1 && reactor() != nullptr) {
        reactor()->remove_handler(
            fd, ACE_Event_Handler::ALL_EVENTS_MASK | ACE_Event_Handler::DONT_CALL);
    }
    return fd;
}

int CConnector::cancel() {
    int fd = takePending();
    if (fd != -1) {
        ::close(fd);
        onConnectFailed(ECANCELED);
    }
    return 0;
}

int CConnector::handle_output(ACE_HANDLE) {
    assertInLoopThread(reactor());
    CallbackScope scope(*this);
    if (!scope.entered()) {
        return 0;  // the connection let go meanwhile
    }
    int pendingError;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        pendingError = m_pendingError;
    }
    int fd = takePending();
    if (fd == -1) {
        return 0;  // cancelled meanwhile
    }
    int err = pendingError;
    if (err == 0) {
        socklen_t len = sizeof(err);
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) {
            err = errno;
        }
    }
    if (err != 0) {
        ::close(fd);
        onConnectFailed(err);
        return 0;
    }
    onConnected(fd, localOf(fd));
    return 0;
}

int CConnector::handle_close(ACE_HANDLE, ACE_Reactor_Mask) {
    // The loop dropped the attempt (hang-up without writability, or
    // shutdown): it failed.
    CallbackScope scope(*this);
    if (!scope.entered()) {
        return 0;  // the connection let go meanwhile
    }
    int fd;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fd = m_fd;
        m_fd = -1;
    }
    if (fd != -1) {
        ::close(fd);
        onConnectFailed(ECONNABORTED);
    }
    return 0;
}

void CConnector::onConnectFailed(int error) {
    m_connection->setState(2);
    CNetAddr remote;
    remote.FromINetAddr(m_remote);
    m_connection->reportConnectFail(remote, CNetAddr());
    if (ORLEX::rterrEnable()) {
        ORLEX_LOG_ERROR("connect to server fail,info:handle="
                        << m_connection->tcpHandle() << ",server="
                        << CNetAddr::INetAddrToString(m_remote) << ",errorcode:" << error);
    }
}

CProactorConnector::CProactorConnector(CTCPClientConnection* connection, ACE_Reactor* r)
    : CConnector(connection, r) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CProactorConnector");
}

CProactorConnector::~CProactorConnector() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CProactorConnector");
}

void CProactorConnector::onConnected(ACE_HANDLE fd, const ACE_INET_Addr& local) {
    ORLEX_LOG_DEBUG("connect to server success,info:handle="
                    << m_connection->tcpHandle() << ",local=" << CNetAddr::INetAddrToString(local)
                    << ",remote=" << CNetAddr::INetAddrToString(m_remote));
    CTCPProactorHandler* h = m_connection->createProactorHandler();
    ACE_Reactor* loop = nextTcpLoop();
    h->reactor(loop != nullptr ? loop : reactor());
    h->addresses(m_remote, local);
    h->open(fd);
}

CReactorConnector::CReactorConnector(CTCPClientConnection* connection, ACE_Reactor* r)
    : CConnector(connection, r) {
    ORLEX::CClassInstanceStat::instance()->classConstruct("CReactorConnector");
}

CReactorConnector::~CReactorConnector() {
    ORLEX::CClassInstanceStat::instance()->classDestruct("CReactorConnector");
}

int CReactorConnector::connect(const CNetAddr& server) {
    if (m_connection->handler() != nullptr) {
        return -1;
    }
    if (m_remote.set(static_cast<u_short>(server.GetPort()), server.GetIP()) != 0) {
        return -1;
    }
    CTCPReactorHandler* h = m_connection->createReactorHandler();
    h->reactor(reactor());
    return CConnector::connect();
}

void CReactorConnector::onConnected(ACE_HANDLE fd, const ACE_INET_Addr&) {
    CTCPReactorHandler* h = dynamic_cast<CTCPReactorHandler*>(m_connection->handler());
    if (h == nullptr) {
        ::close(fd);
        onConnectFailed(EINVAL);
        return;
    }
    h->open(fd);
}

}  // namespace Net
}  // namespace ORLEX
