#pragma once

// The HTTP server of the framework: one Poco HTTPServer routed by the
// process-wide HTTPRequestHandlerFactoryImp. Start/Stop and the setters run
// on the host's service thread; requests run on the server's own worker
// pool, which Stop joins: no worker outlives the server.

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
    // Poco's defaults: 16 worker threads, 64 queued connections; a stop
    // lets running requests finish within 2000 ms.
    static constexpr int DEFAULT_THREADS = 16;
    static constexpr int DEFAULT_QUEUE = 64;
    static constexpr int DEFAULT_STOP_GRACE_MS = 2000;

    CHTTPServer();
    // Stops the server (as Stop).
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
    // Stops the server when it exists: no new connections; open connections
    // (requests in progress, idle keep-alive ones) get the grace period and
    // are cut after it; returns once every worker has returned.
    void Stop();
    // Worker threads (1 or more) and queued connections (0 or more) of a
    // later Start; the grace period of Stop in milliseconds (0 or more).
    void setThreads(int threads);
    void setQueue(int queue);
    void setStopGrace(int milliseconds);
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
