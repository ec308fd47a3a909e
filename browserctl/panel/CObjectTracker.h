#pragma once

// A shape drawn over a canvas window that the user picks, moves and resizes:
// the base of the line and rectangle trackers. Co-ordinates are client
// pixels of the canvas. UI thread of the canvas.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

class KQ410_API CObjectTracker {
public:
    CObjectTracker() = default;
    virtual ~CObjectTracker() = default;
    CObjectTracker(const CObjectTracker&) = delete;
    CObjectTracker& operator=(const CObjectTracker&) = delete;

    virtual void Draw(CDC* /*dc*/) {}
    // Sets the cursor of the part under the cursor; TRUE when it set one.
    virtual BOOL SetCursor(CWnd* /*canvas*/, UINT /*hitTest*/) { return FALSE; }
    // Drags the part hit at (x, y) until the button is released; TRUE when it ran to the end.
    virtual BOOL Track(CWnd* /*canvas*/, int /*x*/, int /*y*/, CWnd* /*clip*/) { return FALSE; }
    // The hit code at (x, y); -1 nothing.
    virtual int HitTest(int /*x*/, int /*y*/) { return -1; }
    virtual void SetRect(int /*left*/, int /*top*/, int /*right*/, int /*bottom*/) {}
    virtual RECT GetRect() { return RECT{0, 0, 0, 0}; }
    virtual void SetIndex(int index) { m_index = index; }
    virtual void SetSelected(int selected) { m_selected = selected; }
    // Invalidates what the tracker covers (and covered at its last draw).
    virtual void Invalidate(CWnd* /*canvas*/) {}

    int m_selected = 1;  // handles drawn while non-zero
    int m_kind = 0;      // the owner's tag (1 rectangles, 3 lines)
    COLORREF m_colour = RGB(200, 0, 0);
    int m_index = 0;  // position in the list, set before each draw
};
