#include "wirecore/CAbstractHTTPRequestHandler.h"

#include <Poco/Exception.h>

#include <istream>

#include "bedrock/Logging.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/HTTPSharedValues.h"

namespace ORLEX {
namespace Net {

CAbstractHTTPRequestHandler::CAbstractHTTPRequestHandler()
    : m_auth(CHTTPAuthentication::instance()) {}

CAbstractHTTPRequestHandler::~CAbstractHTTPRequestHandler() = default;

void CAbstractHTTPRequestHandler::clearRequestBody(Poco::Net::HTTPServerRequest& request) {
    std::istream& in = request.stream();
    char buf[4096];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
    }
}

void CAbstractHTTPRequestHandler::sendHttpError(Poco::Net::HTTPServerResponse& response,
                                                Poco::Net::HTTPResponse::HTTPStatus status) {
    if (response.sent()) {
        return;
    }
    response.setStatusAndReason(status);
    response.setContentLength(0);
    response.send();
}

bool CAbstractHTTPRequestHandler::consoleAllowedFor(const Poco::Net::IPAddress& client,
                                                    bool authenticated) {
    if (authenticated || client.isLoopback() || HTTPShared::remoteConsole()) {
        return true;
    }
    // An IPv4 loopback client seen through an IPv6 socket (::ffff:127.x).
    return client.isIPv4Mapped() && client.toString().find("::ffff:127.") == 0;
}

bool CAbstractHTTPRequestHandler::consoleAllowed(
    const Poco::Net::HTTPServerRequest& request) const {
    return consoleAllowedFor(request.clientAddress().host(), m_authenticated);
}

void CAbstractHTTPRequestHandler::handleRequest(Poco::Net::HTTPServerRequest& request,
                                                Poco::Net::HTTPServerResponse& response) {
    if (m_auth != nullptr && m_auth->isEnabled()) {
        bool allowed = false;
        bool stale = false;
        try {
            if (request.hasCredentials()) {
                std::string scheme;
                std::string info;
                request.getCredentials(scheme, info);
                allowed =
                    m_auth->checkCredentials(request, scheme, info, CSimpleTimer::nowt(), &stale);
            }
        } catch (const Poco::SyntaxException&) {
            sendHttpError(response, Poco::Net::HTTPResponse::HTTP_BAD_REQUEST);
            return;
        } catch (const Poco::Exception& e) {
            ORLEX_LOG_DEBUG("http authenticate exception," << e.displayText());
            sendHttpError(response, Poco::Net::HTTPResponse::HTTP_INTERNAL_SERVER_ERROR);
            return;
        }
        if (!allowed) {
            m_auth->sendChallenge(response, HTTPShared::realm(), stale);
            clearRequestBody(request);
            response.setContentLength(0);
            response.send();
            return;
        }
        m_authenticated = true;
    }
    try {
        Poco::URI uri(request.getURI());
        processRequest(request, response, uri);
    } catch (const Poco::SyntaxException& e) {
        ORLEX_LOG_DEBUG("http request handle error," << e.displayText());
        sendHttpError(response, Poco::Net::HTTPResponse::HTTP_BAD_REQUEST);
    } catch (const Poco::Exception& e) {
        ORLEX_LOG_DEBUG("http request handle error," << e.displayText());
        sendHttpError(response, Poco::Net::HTTPResponse::HTTP_INTERNAL_SERVER_ERROR);
    }
}

}  // namespace Net
}  // namespace ORLEX
