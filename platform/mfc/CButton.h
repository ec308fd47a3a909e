#pragma once

// Button control ("Button"): push, default push, check box (two or three
// states, automatic or not), radio button (automatic groups by WS_GROUP) and
// group box. A user click sends BN_CLICKED to the parent; SetCheck does not.

#include "platform/mfc/CWnd.h"

class MFC_API CButton : public CWnd {
public:
    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Clicks the button as the user would (BN_CLICKED, automatic check change).
    void Click() { SendMessage(BM_CLICK); }
};
