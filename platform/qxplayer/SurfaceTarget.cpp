#include "platform/qxplayer/SurfaceTarget.h"

#include "platform/mfc/CVideoSurface.h"
#include "platform/mfc/WindowSystem.h"

namespace qxplayer {

namespace {

// Runs fn on the UI thread: now when called there, else queued (never blocking a decode or
// SDK thread on the UI thread).
void onUiThread(std::function<void()> fn) {
    if (mfc::IsUiThread()) {
        fn();
    } else {
        mfc::PostToUi(std::move(fn));
    }
}

}  // namespace

SurfaceTarget::SurfaceTarget(HWND window) : m_window(window) {
    onUiThread([window] { mfc::CVideoSurface::Attach(window); });
}

SurfaceTarget::~SurfaceTarget() {
    mfc::CVideoSurface::Clear(m_window);
    HWND window = m_window;
    onUiThread([window] { mfc::CVideoSurface::SetDrawHook(window, {}); });
}

bool SurfaceTarget::present(const playcore::Picture& picture) {
    mfc::VideoFrame frame;
    frame.format = mfc::VideoFrame::YUV420P;
    frame.width = picture.width;
    frame.height = picture.height;
    for (int i = 0; i < 3; ++i) {
        frame.planes[i] = picture.planes[i];
        frame.strides[i] = picture.strides[i];
    }
    return mfc::CVideoSurface::Present(m_window, frame);
}

void SurfaceTarget::size(int* width, int* height) const {
    // The surface scales each picture to its window while converting it.
    *width = 0;
    *height = 0;
}

void SurfaceTarget::setDrawHook(playcore::DrawHook hook) {
    HWND window = m_window;
    onUiThread([window, hook = std::move(hook)] {
        if (!hook) {
            mfc::CVideoSurface::SetDrawHook(window, {});
            return;
        }
        mfc::CVideoSurface::SetDrawHook(window,
                                        [hook](CDC& dc, const RECT&) { hook(dc.GetSafeHdc()); });
    });
}

}  // namespace qxplayer
