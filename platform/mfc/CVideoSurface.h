#pragma once

// Video surfaces: a window (usually a static control) whose handle another
// library (the device SDK, the decoder) gets as its render target. That
// library presents decoded pictures from its own threads; each picture is
// converted and scaled to the window on the presenting thread and shown by
// the UI thread at its next paint, whole (a paint never mixes two pictures).
// The window's owner may paint over the picture with a CDC (draw hook).
// Full screen moves a panel out of its parent onto the whole screen, top
// most, and back.
//
// Threads: Present, Clear and Stats may be called from any thread; the other
// functions on the UI thread only. A present for a window that is gone
// returns false and does nothing.

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

namespace mfc {

// One picture as the presenting library holds it (borrowed for the call).
struct VideoFrame {
    enum Format { RGB32, RGB24, YUV420P } format = YUV420P;
    int width = 0;
    int height = 0;
    // RGB32: planes[0] of B, G, R, X bytes; RGB24: planes[0] of B, G, R
    // bytes; YUV420P: Y, U, V planes (U and V of half width and height).
    const std::uint8_t* planes[3] = {nullptr, nullptr, nullptr};
    int strides[3] = {0, 0, 0};
};

struct VideoSurfaceStats {
    std::uint64_t presented = 0;  // pictures accepted by Present
    std::uint64_t painted = 0;    // paints that showed a picture
    std::uint64_t dropped = 0;    // pictures replaced before a paint showed them
};

class MFC_API CVideoSurface {
public:
    // Makes hwnd a video surface (black until a picture comes). UI thread.
    // False when hwnd is no window.
    static bool Attach(HWND hwnd);
    // Ends the surface; later presents are refused. UI thread.
    static void Detach(HWND hwnd);
    static bool IsSurface(HWND hwnd);

    // Shows frame in hwnd, scaled to the window; any thread. False for a
    // window that is no surface, or a frame with bad sizes, strides or planes.
    static bool Present(HWND hwnd, const VideoFrame& frame);
    // Back to black; any thread.
    static void Clear(HWND hwnd);
    static VideoSurfaceStats Stats(HWND hwnd);
    // A copy of the picture the surface shows now as a new bitmap (the caller
    // deletes it with DeleteObject); null when none.
    static HBITMAP Snapshot(HWND hwnd);

    // hook(dc, client rectangle) paints over each picture on the UI thread;
    // an empty function removes it. UI thread.
    static void SetDrawHook(HWND hwnd, std::function<void(CDC& dc, const RECT& client)> hook);

    // Moves window panel (and its children) onto the whole screen, frameless
    // and top most; LeaveFullScreen puts it back where it was. UI thread.
    static bool EnterFullScreen(HWND panel);
    static bool LeaveFullScreen(HWND panel);
};

}  // namespace mfc
