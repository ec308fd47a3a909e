#pragma once

// The detection areas of one channel as the interference record stores them:
// a count and eight quadrilaterals of four corners (i32 x, then y). The
// device's corners lie on a 0..8191 grid; the area editor works in canvas
// pixels. At most three areas are used.

#include <cstdint>

#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "SDK_DETECT_AREA is a device byte image and needs a little-endian host"
#endif

namespace pages::analysis {

constexpr int kAreaSlots = 8;
constexpr int kAreaCorners = 4;
constexpr int kUsedAreas = 3;

struct SDK_DETECT_POINT {
    int32_t x;
    int32_t y;
};

struct SDK_DETECT_AREA {
    uint32_t count;
    SDK_DETECT_POINT areas[kAreaSlots][kAreaCorners];
};
static_assert(sizeof(SDK_DETECT_AREA) == 260, "SDK_DETECT_AREA is 260 bytes");

}  // namespace pages::analysis
