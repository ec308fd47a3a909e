#pragma once

// Button control ("Button"): push, default push, check box (two or three
// states, automatic or not), radio button (automatic groups by WS_GROUP),
// group box, owner-drawn (BS_OWNERDRAW: DrawItem draws it) and with a bitmap
// or icon. A user click sends BN_CLICKED to the parent; SetCheck does not.

#include "platform/mfc/CWnd.h"

class MFC_API CButton : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("Button", text, style, rect, parent, id);
    }
    using CWnd::Create;

    // BST_UNCHECKED, BST_CHECKED or BST_INDETERMINATE.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    // Clicks the button as the user would (BN_CLICKED, automatic check change).
    void Click() { SendMessage(BM_CLICK); }
    // BST_PUSHED while held down, BST_FOCUS with the focus, and the check.
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL pushed) { SendMessage(BM_SETSTATE, pushed); }
    // The picture shown on the button (the handle stays the caller's);
    // returns the previous one.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP));
    }
    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(
            SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }

    // Draws an owner-drawn button (BS_OWNERDRAW); called for WM_DRAWITEM
    // that the parent reflects. The base draws nothing.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override {
        if (message == WM_DRAWITEM) {
            DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
            return Answered(pResult, TRUE);
        }
        return CWnd::OnChildNotify(message, wParam, lParam, pResult);
    }
};
