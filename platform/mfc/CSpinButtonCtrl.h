#pragma once

// Spin ("msctls_updown32") with an optional buddy window (UDS_AUTOBUDDY takes
// the control created before it; UDS_SETBUDDYINT shows the position in the
// buddy's text and reads it back; UDS_ALIGNRIGHT / UDS_ALIGNLEFT put the spin
// beside the buddy, which gives up that width). A click on an arrow sends
// UDN_DELTAPOS (a non-zero answer refuses the step), then WM_VSCROLL
// (WM_HSCROLL with UDS_HORZ) SB_THUMBPOSITION with the new position.
// As on Windows the default range is 100 (lower) to 0 (upper): the up arrow
// goes toward the upper end.

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"

class MFC_API CSpinButtonCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(UPDOWN_CLASS, "", style, rect, parent, id);
    }
    using CWnd::Create;

    void SetRange(short lower, short upper) {
        SendMessage(UDM_SETRANGE, 0,
                    MAKELPARAM(static_cast<WORD>(upper), static_cast<WORD>(lower)));
    }
    void SetRange32(int lower, int upper) {
        SendMessage(UDM_SETRANGE32, static_cast<WPARAM>(lower), upper);
    }
    void GetRange32(int& lower, int& upper) const {
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                    reinterpret_cast<LPARAM>(&upper));
    }
    // Returns the previous position (clamped to the range).
    int SetPos(int pos) { return static_cast<int>(SendMessage(UDM_SETPOS32, 0, pos)); }
    int SetPos32(int pos) { return SetPos(pos); }
    // The position (read from the buddy's text with UDS_SETBUDDYINT).
    int GetPos() const { return static_cast<int>(SendMessage(UDM_GETPOS32, 0, 0)); }
    int GetPos32(BOOL* error = nullptr) const {
        return static_cast<int>(SendMessage(UDM_GETPOS32, 0, reinterpret_cast<LPARAM>(error)));
    }
    CWnd* SetBuddy(CWnd* buddy) {
        return CWnd::FromHandle(reinterpret_cast<HWND>(
            SendMessage(UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy ? buddy->m_hWnd : nullptr))));
    }
    CWnd* GetBuddy() const {
        return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(UDM_GETBUDDY)));
    }
};
