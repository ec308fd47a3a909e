#pragma once

// The HTTP service object a host loads through _make_HTTP_Service. init
// reads the "web." settings, starts the server and loads the web users:
//   web.port (80), web.bind ("0.0.0.0"), web.root ("./webdoc"),
//   web.authentication ("NO", "BASIC" or "DIGEST", any case; anything else
//   ends the process), web.authentication.all (false),
//   web.authentication.nonce.timeout (300 s), web.admin.password (none),
//   web.console.remote (false), web.threads (16 worker threads), web.queue
//   (64 queued connections), web.stop.grace (2000 ms a stop lets running
//   requests finish before it cuts them).
// init, fini and info run on the host's service-configuration thread.

#include <ace/Service_Object.h>

#include <memory>
#include <string>

#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {
class CHTTPServer;
}
}  // namespace ORLEX

class WIRECORE_API HTTP_Service : public ACE_Service_Object {
public:
    HTTP_Service();
    ~HTTP_Service() override;

    // Starts the server; 0 (also when it runs already).
    int init(int argc, ACE_TCHAR* argv[]) override;
    // Stops the server (within the grace period, every worker joined) and
    // deletes it; 0.
    int fini() override;
    // Copies the version text into *info (the caller's buffer of length
    // bytes); 0, or -1 without a buffer.
    int info(ACE_TCHAR** info, size_t length) const override;

    ORLEX::Net::CHTTPServer* server() const { return m_server.get(); }

    // The mode of a "web.authentication" value (case-blind, outer blanks
    // ignored); false for an unknown value.
    static bool parseAuthenticationMode(const std::string& text,
                                        ORLEX::Net::AUTHENTICATE_TYPE& mode);

private:
    std::unique_ptr<ORLEX::Net::CHTTPServer> m_server;
};

// ACE service factory: stores the deleter of the service's own type in
// *deleter (when not null) and returns a new HTTP_Service.
extern "C" WIRECORE_API ACE_Service_Object* _make_HTTP_Service(void (**deleter)(void*));
