#pragma once

// Moving a window by a press on its background, as a press on a caption
// would: Begin at the press, Follow on every mouse move while it runs, End at
// the release. The window follows the cursor's screen position (it moves
// under the message's client point) and keeps its place kind: a child in its
// parent's client pixels, a top-level window in screen pixels. UI thread.

#include "platform/mfc/Mfc.h"

class CWindowDrag {
public:
    // Starts the drag of wnd (captures the mouse).
    void Begin(CWnd& wnd);
    // Moves wnd by the cursor's way since Begin; false when no drag runs.
    bool Follow(CWnd& wnd);
    // Ends the drag (releases the mouse); false when none ran.
    bool End();
    bool Running() const { return m_running; }

private:
    bool m_running = false;
    CPoint m_grab;        // the press, in screen pixels
    CRect m_startWindow;  // the window then, in the pixels MoveWindow takes
};
