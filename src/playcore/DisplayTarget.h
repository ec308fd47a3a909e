#pragma once

// Where a channel shows its pictures. playcore knows no windows: a caller that has one (the
// device and player stand-ins) implements this interface over its own window layer; without
// one, FrameCounterTarget only counts.
//
// Threads: present and size run on the channel's decode thread; setDrawHook on the caller's
// thread. An implementation must stay safe when its window goes away while pictures come.

#include <cstdint>
#include <functional>

#include "playcore/PlaycoreExport.h"

namespace playcore {

// One decoded picture in planar YUV 4:2:0 (8 bits, BT.601 limited range), borrowed for the
// call: U and V have half the width and height (rounded up).
struct Picture {
    int width = 0;
    int height = 0;
    const uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};
    uint64_t timeStamp = 0;  // 90 kHz units, as the frame came in
};

// Draws over the picture after it is shown; `context` is the target's own drawing context
// (a device context of the window layer; null for the frame counter).
using DrawHook = std::function<void(void* context)>;

class PLAYCORE_API DisplayTarget {
public:
    virtual ~DisplayTarget() = default;
    // Shows one picture. False when the target cannot show it (its window is gone).
    virtual bool present(const Picture& picture) = 0;
    // The size pictures should be scaled to before present; 0 x 0 leaves them as decoded
    // (the target scales itself).
    virtual void size(int* width, int* height) const = 0;
    // Sets the hook run after each picture is shown; an empty hook removes it.
    virtual void setDrawHook(DrawHook hook) = 0;
};

}  // namespace playcore
