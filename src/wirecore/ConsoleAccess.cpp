#include "wirecore/ConsoleAccess.h"

#include "bedrock/Config.h"
#include "wirecore/HTTP_Service.h"

namespace ORLEX {
namespace Net {

bool webAuthenticationOn() {
    AUTHENTICATE_TYPE mode = AUTH_NONE;
    // An unknown value stops the HTTP service; here it counts as on.
    if (!HTTP_Service::parseAuthenticationMode(ORLEX::Config::getString("web.authentication", "NO"),
                                               mode)) {
        return true;
    }
    return mode != AUTH_NONE;
}

bool consoleAllowedWithoutCredentials(const char* localSetting, bool loggedIn) {
    return loggedIn || !webAuthenticationOn() || ORLEX::Config::getBool(localSetting, false);
}

}  // namespace Net
}  // namespace ORLEX
