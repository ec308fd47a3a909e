#pragma once

// Static control ("Static"): text, an icon (SS_ICON) or bitmap (SS_BITMAP)
// at its own size (the template's text names the resource id; SetIcon and
// SetBitmap change it, the handles staying the caller's), and with SS_NOTIFY
// clicks (STN_CLICKED) and double-clicks (STN_DBLCLK) to the parent.

#include "platform/mfc/CWnd.h"

class MFC_API CStatic : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create("Static", text, style, rect, parent, id);
    }
    using CWnd::Create;

    HICON SetIcon(HICON icon) {
        return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
    }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(
            SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP));
    }
    // Draws an owner-drawn static (SS_OWNERDRAW); called for WM_DRAWITEM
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
