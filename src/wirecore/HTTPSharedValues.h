#pragma once

// Process-wide values shared by the HTTP server, its routing and its static
// file handler. Set at start-up, read by the request threads; each access
// takes a small lock so that a late change (the static handler's "." fallback)
// never races a reader.

#include <string>

#include "wirecore/WirecoreExport.h"

namespace ORLEX {
namespace Net {

class CIStaticFilePathTransform;

namespace HTTPShared {

WIRECORE_API std::string webRoot();
WIRECORE_API void setWebRoot(const std::string& root);
// Sets the web root to "." when it is still empty; returns the web root.
WIRECORE_API std::string webRootOrDot();
// "main.html".
WIRECORE_API const std::string& defaultPage();
// "web".
WIRECORE_API const std::string& realm();
WIRECORE_API CIStaticFilePathTransform* pathTransform();
WIRECORE_API void setPathTransform(CIStaticFilePathTransform* transform);
// Whether console commands may be reached without credentials from other
// hosts than this one ("web.console.remote", default off).
WIRECORE_API bool remoteConsole();
WIRECORE_API void setRemoteConsole(bool on);

}  // namespace HTTPShared
}  // namespace Net
}  // namespace ORLEX
