#pragma once

// The records of the control's login: one queued login or logout result
// (tagLoginRequest), and the login facts the control keeps for its alarm
// linkage dialog (tagAlarmLoginFields).

#include <cstddef>
#include <cstdint>

// One queued login (mode 3) or logout (mode 4) result. A login record is
// zero-filled when made; the queue owns it until the drain fired its events.
struct tagLoginRequest {
    int32_t mode;       // 3 login, 4 logout
    uint8_t named;      // 1 when the page gave a host name that was resolved
    char host[80];      // the host name the page gave (UTF-8) when named, else empty
    char address[20];   // the dotted IPv4 address used for the login
    int32_t port;       // iPort
    char user[96];      // strName in UTF-8
    char password[96];  // strPassword in UTF-8; wiped once the login was made
    uint8_t loggedIn;   // 1 after a successful login
    uint8_t refused;    // 1 when the engine's login returned -2
    int32_t login;      // login handle (the logout record: the handle logged out)
    int32_t channels;   // channel count, raised by the digital channels of hybrid devices
    int32_t result;     // 1 logged in, -2 refused, 0 other failure
};

// A user name or password takes at most this many UTF-8 bytes (a terminator follows).
constexpr size_t kLoginTextMax = sizeof(tagLoginRequest::user) - 1;
// Host texts of this many bytes or more fail a resolution try.
constexpr size_t kHostTextLimit = 1024;

// What every successful login hands the alarm linkage dialog: the login
// handle, the device type (ability 59) and the 24-byte ability 41 record,
// each with its known byte.
struct tagAlarmLoginFields {
    int32_t login = 0;
    uint8_t deviceTypeKnown = 0;
    int32_t deviceType = 0;
    uint8_t ability41Known = 0;
    uint8_t ability41[24] = {};
};
