#pragma once

// Slider ("msctls_trackbar32"): range, position, page and line sizes. A move
// by the user sends WM_HSCROLL (WM_VSCROLL with TBS_VERT) to the parent with
// TB_THUMBTRACK while dragging or TB_THUMBPOSITION and the position, then
// TB_ENDTRACK; lParam is the slider. SetPos sends nothing.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"

class MFC_API CSliderCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(TRACKBAR_CLASS, "", style, rect, parent, id);
    }
    using CWnd::Create;

    void SetRange(int minimum, int maximum, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMIN, FALSE, minimum);
        SendMessage(TBM_SETRANGEMAX, redraw, maximum);
    }
    void SetRangeMin(int minimum, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMIN, redraw, minimum);
    }
    void SetRangeMax(int maximum, BOOL redraw = FALSE) {
        SendMessage(TBM_SETRANGEMAX, redraw, maximum);
    }
    void GetRange(int& minimum, int& maximum) const {
        minimum = GetRangeMin();
        maximum = GetRangeMax();
    }
    int GetRangeMin() const { return static_cast<int>(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const { return static_cast<int>(SendMessage(TBM_GETRANGEMAX)); }
    void SetPos(int pos) { SendMessage(TBM_SETPOS, TRUE, pos); }
    int GetPos() const { return static_cast<int>(SendMessage(TBM_GETPOS)); }
    void SetTicFreq(int freq) { SendMessage(TBM_SETTICFREQ, static_cast<WPARAM>(freq)); }
    int SetPageSize(int size) { return static_cast<int>(SendMessage(TBM_SETPAGESIZE, 0, size)); }
    int SetLineSize(int size) { return static_cast<int>(SendMessage(TBM_SETLINESIZE, 0, size)); }
};
