#pragma once

// The headless display target: counts the pictures it is given and runs the draw hook after
// each with a null context. Any thread.

#include <atomic>
#include <mutex>

#include "playcore/DisplayTarget.h"

namespace playcore {

class PLAYCORE_API FrameCounterTarget : public DisplayTarget {
public:
    bool present(const Picture& picture) override;
    void size(int* width, int* height) const override;
    void setDrawHook(DrawHook hook) override;

    // Pictures presented so far, and the size of the last one.
    uint64_t frames() const { return m_frames.load(); }
    int lastWidth() const { return m_width.load(); }
    int lastHeight() const { return m_height.load(); }

private:
    std::atomic<uint64_t> m_frames{0};
    std::atomic<int> m_width{0};
    std::atomic<int> m_height{0};
    std::mutex m_hookMutex;  // guards m_hook
    DrawHook m_hook;
};

}  // namespace playcore
