#pragma once

// Who may run console commands ("execmd") through the JSON-RPC transports
// that have no credentials of their own: UDP JSON-RPC and the message queue.
// HTTP asks for credentials when "web.authentication" is BASIC or DIGEST;
// these transports then refuse the console to local peers as well, unless
// their own setting allows it (or, for the message queue, the peer logged in
// with the login secret). Remote peers follow each transport's own rule.

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

// True unless "web.authentication" is NO (any case; default NO): the web
// asks for credentials.
WIRECORE_API bool webAuthenticationOn();

// Whether a peer that its transport's network rule already admits may run
// the console: authentication off, the boolean setting `localSetting` true
// (default false), or a peer that proved itself (`loggedIn`).
WIRECORE_API bool consoleAllowedWithoutCredentials(const char* localSetting, bool loggedIn);

}  // namespace Net
}  // namespace ORLEX
