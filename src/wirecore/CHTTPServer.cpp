#include "wirecore/CHTTPServer.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <Poco/ThreadPool.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <thread>

#include "bedrock/ExitOnFatal.h"
#include "bedrock/Logging.h"
#include "wirecore/HTTPRequestHandlerFactoryImp.h"
#include "wirecore/HTTPSharedValues.h"

namespace ORLEX {
namespace Net {

struct CHTTPServer::Imp {
    // Declared before the server: destroyed after it.
    std::unique_ptr<Poco::ThreadPool> pool;
    std::unique_ptr<Poco::Net::HTTPServer> server;
    Poco::Net::HTTPServerParams::Ptr params{new Poco::Net::HTTPServerParams};
    int threads = DEFAULT_THREADS;
    int stopGraceMs = DEFAULT_STOP_GRACE_MS;
    bool stopped = false;
};

CHTTPServer::CHTTPServer() : m_imp(new Imp) {
    m_imp->params->setMaxThreads(DEFAULT_THREADS);
    m_imp->params->setMaxQueued(DEFAULT_QUEUE);
}

CHTTPServer::~CHTTPServer() {
    Stop();
}

void CHTTPServer::setThreads(int threads) {
    if (threads >= 1) {
        m_imp->threads = threads;
        m_imp->params->setMaxThreads(threads);
    }
}

void CHTTPServer::setQueue(int queue) {
    if (queue >= 0) {
        m_imp->params->setMaxQueued(queue);
    }
}

void CHTTPServer::setStopGrace(int milliseconds) {
    m_imp->stopGraceMs = milliseconds < 0 ? 0 : milliseconds;
}

int CHTTPServer::Start(const std::string& address, int port) {
    // Made before the worker threads exist, so they never race to make it.
    ORLEX::CLog::Instance();
    try {
        if (!m_imp->server) {
            Poco::Net::ServerSocket socket;
            // Address reuse (a restart finds the port in TIME_WAIT), never port
            // reuse: a second process must not silently share the port.
            socket.bind(Poco::Net::SocketAddress(address, static_cast<Poco::UInt16>(port)), true,
                        false);
            socket.listen(64);
            m_imp->params->setSoftwareVersion("QDV Halyard 1.0");
            // A pool of its own, joined by Stop: Poco's process-wide default
            // pool would be destroyed at exit under running requests.
            m_imp->pool = std::make_unique<Poco::ThreadPool>(std::min(2, m_imp->threads),
                                                             m_imp->threads);
            m_imp->server.reset(new Poco::Net::HTTPServer(HTTPRequestHandlerFactoryImp::Instance(),
                                                          *m_imp->pool, socket, m_imp->params));
        }
        m_imp->server->start();
    } catch (const Poco::Exception& e) {
        ORLEX_LOG_ERROR("http server bind error:" << e.displayText());
        return -1;
    }
    ORLEX_LOG_INFO("HTTP Service start on port:" << this->port());
    return 0;
}

void CHTTPServer::Start(int port) {
    if (Start("0.0.0.0", port) != 0) {
        ORLEX::exit_on_fatal(2);
    }
}

void CHTTPServer::Stop() {
    if (!m_imp->server || m_imp->stopped) {
        return;
    }
    m_imp->stopped = true;
    Poco::Net::HTTPServer& server = *m_imp->server;
    server.stop();  // no new connections; queued ones are dropped
    // Running connections get the grace period. Poco's gentle stop
    // (stopAll(false)) cannot be bounded: it waits for each request under a
    // lock that the cutting stop needs too. So wait here, then cut whatever
    // is left (an idle keep-alive connection counts as running): shutting
    // the sockets down ends every worker's read or write at once.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(m_imp->stopGraceMs);
    while (server.currentConnections() > 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (server.currentConnections() > 0) {
        ORLEX_LOG_INFO("HTTP server stop: " << server.currentConnections()
                                            << " connection(s) still open after "
                                            << m_imp->stopGraceMs << " ms are cut");
        server.stopAll(true);
    }
    m_imp->pool->joinAll();
}

int CHTTPServer::port() const {
    return m_imp->server ? m_imp->server->port() : 0;
}

void CHTTPServer::setWebRoot(const std::string& root) {
    HTTPShared::setWebRoot(root);
}

void CHTTPServer::setAuthencateType(AUTHENTICATE_TYPE mode) {
    CHTTPAuthentication::instance()->setAuthenticateType(mode);
}

void CHTTPServer::setAuthenticateUser(const std::string& user, const std::string& password) {
    CHTTPAuthentication::instance()->setUser(user, password);
}

ORLEX::CIUserEventListener* CHTTPServer::getUserListener() {
    return CHTTPAuthentication::instance();
}

void CHTTPServer::setPathTransform(CIStaticFilePathTransform* transform) {
    HTTPShared::setPathTransform(transform);
}

void CHTTPServer::toStream(std::ostream& out) {
    if (!m_imp->server) {
        return;
    }
    Poco::Net::HTTPServer& s = *m_imp->server;
    Poco::Net::HTTPServerParams& p = *m_imp->params;
    out << "http server runtime information: \n"
        << "server port : " << s.port() << "\n"
        << "web root path : " << HTTPShared::webRoot() << "\n"
        << "current connections : " << s.currentConnections() << "\n"
        << "current threads : " << s.currentThreads() << "\n"
        << "max cocurrent connections : " << s.maxConcurrentConnections() << "\n"
        << "max threads : " << s.maxThreads() << "\n"
        << "queued connections : " << s.queuedConnections() << "\n"
        << "refused connectons : " << s.refusedConnections() << "\n"
        << "total connections : " << s.totalConnections() << "\n"
        << "\nhttp server parameters: \n"
        << "keepAlive timeout " << p.getKeepAliveTimeout().totalSeconds() << " seconds \n"
        << "keep alive :  " << (p.getKeepAlive() ? "true" : "false") << "\n"
        << "max keepAlive requests : " << p.getMaxKeepAliveRequests() << "\n"
        << "max queued : " << p.getMaxQueued() << "\n"
        << "software version : " << p.getSoftwareVersion() << "\n"
        << "thread idel time : " << p.getThreadIdleTime().totalSeconds() << " seconds \n"
        << "connection time out : " << p.getTimeout().totalSeconds() << " seconds \n"
        << "\n";
}

std::string CHTTPServer::toString() {
    std::ostringstream out;
    toStream(out);
    return out.str();
}

}  // namespace Net
}  // namespace ORLEX
