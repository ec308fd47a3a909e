#pragma once

// A segment from a start point to an end point with a square handle on each
// end. Hit codes: 0 start handle, 1 end handle, 8 on the line, -1 nothing.

#include "browserctl/panel/CObjectTracker.h"

class KQ410_API CLineTracker : public CObjectTracker {
public:
    enum Hit { hitStart = 0, hitEnd = 1, hitLine = 8, hitNothing = -1 };

    CLineTracker();

    void Draw(CDC* dc) override;
    // Only for HTCLIENT: the cursor of the part under the cursor.
    BOOL SetCursor(CWnd* canvas, UINT hitTest) override;
    // Drags a handle or the whole line in a message loop of its own. 0 when
    // nothing is hit, the mouse is captured, or Escape / the right button
    // cancels (the line stays where it was dragged to); 1 otherwise.
    BOOL Track(CWnd* canvas, int x, int y, CWnd* clip) override;
    int HitTest(int x, int y) override;
    void SetRect(int left, int top, int right, int bottom) override;
    RECT GetRect() override { return m_line; }
    void Invalidate(CWnd* canvas) override;

    // Draws a new line from (x, y) to where the left button is released
    // (1); Escape or the right button: 0, the line unchanged. 0 while the
    // mouse is captured.
    BOOL TrackRubberBand(CWnd* canvas, int x, int y);

    RECT m_line{0, 0, 0, 0};  // left/top the start point, right/bottom the end point
    HCURSOR m_cursors[9] = {};
    int m_handleSize = 7;
    COLORREF m_handleColour = RGB(0, 255, 0);
    RECT m_lastBounds{0, 0, 0, 0};

private:
    CRect Bounds() const;
    CRect HandleSquare(int x, int y) const;
    void DrawInverted(CDC* dc) const;
};
