#pragma once

// The small rules the adapter's operations share: result mapping, argument checks and the
// conversions some calls need. Private to bridgeplug.

#include <cmath>
#include <cstdint>

#include "platform/tessera/TesseraSdk.h"

namespace bridgeplug {

// Wait the adapter hands the library where a row fixes none.
constexpr int32_t kWaitMs = 10000;

inline int eq1(int32_t r) {
    return r == 1 ? 1 : -1;
}
inline int nonzero(int32_t r) {
    return r != 0 ? 1 : -1;
}

// A handle the library returned: -1 for 0, else stored in *out and 1.
inline int handleResult(int32_t handle, int* out) {
    if (handle == 0) {
        return -1;
    }
    *out = handle;
    return 1;
}

// True when any argument is 0 or null.
template <typename... T>
bool anyZero(const T&... v) {
    return ((!v) || ...);
}

// A playback position handed to the library as an unsigned integer, by truncation; values a
// cast cannot take (negative, too large, not a number) are clamped, never undefined.
inline uint32_t truncatedPosition(float position) {
    if (!(position > 0.0f)) {
        return 0;
    }
    if (position >= 4294967295.0f) {
        return UINT32_MAX;
    }
    return static_cast<uint32_t>(position);
}

// Reads the library's last error after a call (its value is dropped, as the operation's row
// says) and gives the call's result back.
inline int32_t withErrorRead(int32_t result) {
    SDK_GetLastError();
    return result;
}

}  // namespace bridgeplug
