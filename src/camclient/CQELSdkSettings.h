#pragma once

// Time limits of camclient's own protocols. The defaults are the device
// protocol's; tests and hosts may shorten them before an operation starts.

#include <cstdlib>
#include <string>

namespace QELSDK {

// Environment value of name, or fallback when unset.
inline std::string settingText(const char* name, const char* fallback) {
    const char* v = std::getenv(name);
    return v ? v : fallback;
}

struct CQELSdkSettings {
    // Firmware upgrade (seconds unless said otherwise).
    int connectSec = 2;
    int loginSendSec = 2;
    int loginReplySec = 2;
    int fileInfoSendSec = 2;
    int fileInfoReplySec = 5;
    int pieceSendSec = 15;
    int pauseAfterTransferMs = 7000;  // the device checks the file meanwhile
    int progressReplySec = 2;
    // Overall limit of the progress phase: a device that stays silent between
    // 20 and 98 percent is given up after this long.
    int progressLimitSec = 600;
    // How long QELSDK_Destroy waits for running searches and upgrades to end.
    int destroyJoinMs = 5000;

    // Port-mapping relay of UID logins, shared with the relay client's own
    // settings (environment KVX_RELAY_HOST, KVX_RELAY_USER, KVX_RELAY_PASSWORD;
    // the defaults are the product's built-in account). Never logged.
    std::string relayHost = settingText("KVX_RELAY_HOST", "127.0.0.1");
    std::string relayUser = settingText("KVX_RELAY_USER", "pemrod");
    std::string relayPassword = settingText("KVX_RELAY_PASSWORD", "pemrod");
};

}  // namespace QELSDK
