#pragma once

// playcore's display target over platform/mfc's video surface of a window: the device SDK
// and the player SDK stand-ins show their channels' pictures in the window handle their
// caller gave. The window becomes a video surface on the UI thread (at once when the
// target is made there, else at its next turn); until then, and after the window is gone,
// pictures are refused. The draw hook runs on the UI thread at each paint with the paint's
// device context (an HDC of platform/mfc).

#include "platform/win32/WinTypes.h"
#include "playcore/DisplayTarget.h"

namespace qxplayer {

class SurfaceTarget : public playcore::DisplayTarget {
public:
    explicit SurfaceTarget(HWND window);
    // Clears the window to black and removes the draw hook.
    ~SurfaceTarget() override;

    bool present(const playcore::Picture& picture) override;
    void size(int* width, int* height) const override;
    void setDrawHook(playcore::DrawHook hook) override;

    HWND window() const { return m_window; }

private:
    HWND m_window;
};

}  // namespace qxplayer
