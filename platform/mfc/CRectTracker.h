#pragma once

// MFC's rectangle tracker: a rectangle on a window drawn with a border and
// eight resize handles, hit-tested at a point, with the cursor of the handle
// under it, and tracked with the mouse in a message loop of its own (Track:
// a handle or the whole rectangle; TrackRubberBand: a new rectangle from a
// point). Co-ordinates are client pixels of the window. UI thread; the loops
// run on it until the left button is released, Escape is pressed or the
// right button goes down (which cancels).

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

class MFC_API CRectTracker {
public:
    enum StyleFlags {
        solidLine = 1,
        dottedLine = 2,
        hatchedBorder = 4,
        resizeInside = 8,
        resizeOutside = 16,
        hatchInside = 32,
    };
    enum TrackerHit {
        hitNothing = -1,
        hitTopLeft = 0,
        hitTopRight = 1,
        hitBottomRight = 2,
        hitBottomLeft = 3,
        hitTop = 4,
        hitRight = 5,
        hitBottom = 6,
        hitLeft = 7,
        hitMiddle = 8,
    };

    CRectTracker();
    CRectTracker(LPCRECT rect, UINT style);
    virtual ~CRectTracker() = default;

    UINT m_nStyle = 0;
    CRect m_rect;
    CSize m_sizeMin;        // the smallest size tracking leaves (without inverting)
    int m_nHandleSize = 7;  // the side of a resize handle

    // Draws the border (solid, dotted or hatched) and, with a resize style,
    // the handles.
    void Draw(CDC* dc) const;
    // The rectangle with the border and handles (what Draw covers).
    void GetTrueRect(LPRECT rect) const;
    // Over the client area (HTCLIENT): the cursor of the handle under the
    // cursor; TRUE when it set one.
    BOOL SetCursor(CWnd* wnd, UINT hitTest) const;
    // Tracks a handle (or the whole rectangle) from point until the left
    // button is released (TRUE when the rectangle changed) or the drag is
    // cancelled (the rectangle restored, FALSE). FALSE at once when point
    // hits nothing or another window has the mouse captured. With
    // allowInvert the rectangle may turn inside out (see NormalizeHit).
    BOOL Track(CWnd* wnd, CPoint point, BOOL allowInvert = FALSE, CWnd* clipTo = nullptr);
    // Tracks a new rectangle from point (its bottom-right corner follows the
    // mouse); TRUE when it is not empty on release.
    BOOL TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert = TRUE);
    // The hit code at point (TrackerHit).
    int HitTest(CPoint point) const;
    // The hit code as the rectangle shows it when inverted (a corner or side
    // swapped with its opposite).
    int NormalizeHit(int handle) const;

    // Draws (and, drawn again, erases) the feedback of a drag: an inverted
    // dotted frame on the window.
    virtual void DrawTrackerRect(LPCRECT rect, CWnd* clipTo, CDC* dc, CWnd* wnd);
    // Called with each new rectangle of a drag; may change it.
    virtual void AdjustRect(int handle, LPRECT rect);
    // Called when the rectangle has changed during a drag.
    virtual void OnChangedRect(const CRect& oldRect);
    // The handles shown and hit: bit n for hit code n (all eight by default).
    virtual UINT GetHandleMask() const;

private:
    CRect HandleRect(int handle) const;
    BOOL TrackHandle(int handle, CWnd* wnd, CPoint point, CWnd* clipTo);
    BOOL m_allowInvert = FALSE;
};
