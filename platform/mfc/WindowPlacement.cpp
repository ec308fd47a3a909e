// Window placements over the layer's public window calls.

#include "platform/mfc/WindowPlacement.h"

#include "platform/mfc/CWnd.h"

namespace {

// The window's rectangle in the co-ordinates its placement uses.
RECT PlacementRect(CWnd& wnd) {
    RECT rect;
    wnd.GetWindowRect(&rect);
    if ((wnd.GetStyle() & WS_CHILD) != 0) {
        if (CWnd* parent = wnd.GetParent()) {
            parent->ScreenToClient(&rect);
        }
    }
    return rect;
}

}  // namespace

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement) {
    CWnd* wnd = ::IsWindow(hwnd) ? CWnd::FromHandle(hwnd) : nullptr;
    if (!wnd || !placement) {
        return FALSE;
    }
    placement->length = sizeof(WINDOWPLACEMENT);
    placement->flags = 0;
    placement->showCmd = wnd->IsIconic()   ? SW_SHOWMINIMIZED
                         : wnd->IsZoomed() ? SW_SHOWMAXIMIZED
                                           : SW_SHOWNORMAL;
    placement->ptMinPosition = POINT{-1, -1};
    placement->ptMaxPosition = POINT{-1, -1};
    placement->rcNormalPosition = PlacementRect(*wnd);
    return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement) {
    CWnd* wnd = ::IsWindow(hwnd) ? CWnd::FromHandle(hwnd) : nullptr;
    if (!wnd || !placement || placement->length != sizeof(WINDOWPLACEMENT)) {
        return FALSE;
    }
    // A minimised or maximised window is restored first, so the rectangle
    // becomes its normal one rather than being undone by the restore.
    if (wnd->IsIconic() || wnd->IsZoomed()) {
        wnd->ShowWindow(SW_RESTORE);
    }
    wnd->MoveWindow(&placement->rcNormalPosition);
    UINT show = placement->showCmd;
    wnd->ShowWindow(show == SW_SHOWNORMAL || show == SW_RESTORE ? SW_SHOW : static_cast<int>(show));
    return TRUE;
}
