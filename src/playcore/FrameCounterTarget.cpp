#include "playcore/FrameCounterTarget.h"

namespace playcore {

bool FrameCounterTarget::present(const Picture& picture) {
    m_width = picture.width;
    m_height = picture.height;
    ++m_frames;
    DrawHook hook;
    {
        std::lock_guard<std::mutex> lock(m_hookMutex);
        hook = m_hook;
    }
    if (hook) {
        hook(nullptr);
    }
    return true;
}

void FrameCounterTarget::size(int* width, int* height) const {
    *width = 0;
    *height = 0;
}

void FrameCounterTarget::setDrawHook(DrawHook hook) {
    std::lock_guard<std::mutex> lock(m_hookMutex);
    m_hook = std::move(hook);
}

}  // namespace playcore
