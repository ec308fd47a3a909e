#pragma once

// The HTTP server of the framework: one Poco HTTPServer routed by the
// process-wide HTTPRequestHandlerFactoryImp. Start/Stop and the setters run
// on the host's service thread; requests run on Poco's worker threads.

#include <iosfwd>
#include <memory>
#include <string>

#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
class CIUserEventListener;
}

namespace ORLEX {
namespace Net {

class CIStaticFilePathTransform;

class WIRECORE_API CHTTPServer {
public:
    CHTTPServer();
    ~CHTTPServer();
    CHTTPServer(const CHTTPServer&) = delete;
    CHTTPServer& operator=(const CHTTPServer&) = delete;

    // Listens on port (all addresses, backlog 64) and starts serving. A port
    // that cannot be opened is logged and ends the process (exit_on_fatal 2).
    void Start(int port);
    // The same on one address (for example "127.0.0.1"); returns 0, or -1
    // when the socket cannot be opened (no exit; for tests and hosts that
    // choose their own handling).
    int Start(const std::string& address, int port);
    // Stops the server when it exists.
    void Stop();
    // The port listened on (0 before Start).
    int port() const;

    void setWebRoot(const std::string& root);
    void setAuthencateType(AUTHENTICATE_TYPE mode);
    // Adds or replaces a user (clear-text password, stored hashed).
    void setAuthenticateUser(const std::string& user, const std::string& password);
    ORLEX::CIUserEventListener* getUserListener();
    static void setPathTransform(CIStaticFilePathTransform* transform);

    // Runtime information of a started server.
    void toStream(std::ostream& out);
    std::string toString();

private:
    struct Imp;
    std::unique_ptr<Imp> m_imp;
};

}  // namespace Net
}  // namespace ORLEX
