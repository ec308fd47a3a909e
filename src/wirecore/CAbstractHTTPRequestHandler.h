#pragma once

// Base of every routed HTTP handler: checks the client's credentials with the
// process-wide authentication before the derived handler runs, and turns
// Poco exceptions of the handler into 400 (syntax) or 500. One object per
// request, on a Poco worker thread.

#include <Poco/Net/HTTPRequestHandler.h>
#include <Poco/Net/IPAddress.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPServerRequest.h>
#include <Poco/Net/HTTPServerResponse.h>
#include <Poco/URI.h>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class CHTTPAuthentication;

class WIRECORE_API CAbstractHTTPRequestHandler : public Poco::Net::HTTPRequestHandler {
public:
    // Attaches the process-wide authentication.
    CAbstractHTTPRequestHandler();
    ~CAbstractHTTPRequestHandler() override;

    void handleRequest(Poco::Net::HTTPServerRequest& request,
                       Poco::Net::HTTPServerResponse& response) override;
    // The handler's work, after the credential check.
    virtual void processRequest(Poco::Net::HTTPServerRequest& request,
                                Poco::Net::HTTPServerResponse& response, const Poco::URI& uri) = 0;

    // Null: no credential check for this request.
    void setHttpAuthentication(CHTTPAuthentication* auth) { m_auth = auth; }
    // Reads and drops the rest of the request body.
    static void clearRequestBody(Poco::Net::HTTPServerRequest& request);
    // Status with an empty body, unless the response was sent already.
    static void sendHttpError(Poco::Net::HTTPServerResponse& response,
                              Poco::Net::HTTPResponse::HTTPStatus status);
    // Console access rule: an authenticated request, a loopback client, or
    // remote console access switched on ("web.console.remote").
    static bool consoleAllowedFor(const Poco::Net::IPAddress& client, bool authenticated);

protected:
    // consoleAllowedFor this request.
    bool consoleAllowed(const Poco::Net::HTTPServerRequest& request) const;

private:
    CHTTPAuthentication* m_auth;
    bool m_authenticated = false;
};

}  // namespace Net
}  // namespace ORLEX
