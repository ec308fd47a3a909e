#pragma once

// A rectangle tracker over the framework's rectangle tracker, its handles
// outside the rectangle, numbered from 1 by its list position. Hit codes
// are the framework's (-1 nothing, 0..7 corners and sides, 8 inside).

#include "browserctl/panel/CObjectTracker.h"
#include "platform/mfc/CRectTracker.h"

class KQ410_API CXRectTacker : public CObjectTracker, public CRectTracker {
public:
    CXRectTacker();

    void Draw(CDC* dc) override;
    BOOL SetCursor(CWnd* canvas, UINT hitTest) override;
    BOOL Track(CWnd* canvas, int x, int y, CWnd* clip) override;
    int HitTest(int x, int y) override;
    void SetRect(int left, int top, int right, int bottom) override;
    RECT GetRect() override { return m_rect; }
    void Invalidate(CWnd* canvas) override;

    RECT m_lastBounds{0, 0, 0, 0};  // the full rectangle with handles at the last draw
};
