#include "wirecore/CHTTPServer.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPServer.h>
#include <Poco/Net/HTTPServerParams.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/Net/SocketAddress.h>

#include <sstream>

#include "bedrock/ExitOnFatal.h"
#include "bedrock/Logging.h"
#include "wirecore/HTTPRequestHandlerFactoryImp.h"
#include "wirecore/HTTPSharedValues.h"

namespace ORLEX {
namespace Net {

struct CHTTPServer::Imp {
    std::unique_ptr<Poco::Net::HTTPServer> server;
    Poco::Net::HTTPServerParams::Ptr params{new Poco::Net::HTTPServerParams};
};

CHTTPServer::CHTTPServer() : m_imp(new Imp) {}

CHTTPServer::~CHTTPServer() {
    if (m_imp->server) {
        m_imp->server->stop();
    }
}

int CHTTPServer::Start(const std::string& address, int port) {
    // Made before the worker threads exist, so they never race to make it.
    ORLEX::CLog::Instance();
    try {
        if (!m_imp->server) {
            Poco::Net::ServerSocket socket;
            socket.bind(Poco::Net::SocketAddress(address, static_cast<Poco::UInt16>(port)), true);
            socket.listen(64);
            m_imp->params->setSoftwareVersion("QDV Halyard 1.0");
            m_imp->server.reset(new Poco::Net::HTTPServer(HTTPRequestHandlerFactoryImp::Instance(),
                                                          socket, m_imp->params));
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
    if (m_imp->server) {
        m_imp->server->stop();
    }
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
