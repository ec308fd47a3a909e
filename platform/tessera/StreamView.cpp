#include "platform/tessera/StreamView.h"

#include "platform/qxplayer/SurfaceTarget.h"
#include "playcore/FrameCounterTarget.h"

namespace tessera {

namespace {

std::shared_ptr<playcore::DisplayTarget> targetOf(void* window) {
    if (window) {
        return std::make_shared<qxplayer::SurfaceTarget>(static_cast<HWND>(window));
    }
    return std::make_shared<playcore::FrameCounterTarget>();
}

}  // namespace

StreamView::StreamView(void* window) : m_first(targetOf(window)) {}

bool StreamView::present(const playcore::Picture& picture) {
    std::shared_ptr<playcore::DisplayTarget> second;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        second = m_second;
    }
    if (second && second->present(picture)) {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_secondPresented;
    }
    return m_first->present(picture);
}

void StreamView::size(int* width, int* height) const {
    m_first->size(width, height);
}

void StreamView::setDrawHook(playcore::DrawHook hook) {
    m_first->setDrawHook(std::move(hook));
}

void StreamView::setSecond(void* window) {
    std::shared_ptr<playcore::DisplayTarget> next =
        window ? std::make_shared<qxplayer::SurfaceTarget>(static_cast<HWND>(window)) : nullptr;
    std::shared_ptr<playcore::DisplayTarget> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old.swap(m_second);
        m_second = std::move(next);
    }
    // The old surface is cleared by its destructor, outside the lock.
}

uint64_t StreamView::secondPresented() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_secondPresented;
}

}  // namespace tessera
