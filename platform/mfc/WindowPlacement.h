#pragma once

// Window placement: the show state and the normal (restored) rectangle of a
// window, saved and put back as one record. For a child window the rectangle
// is in its parent's client pixels, for a top-level window in screen pixels.
// UI thread only.

#include "platform/mfc/WinUser.h"

struct WINDOWPLACEMENT {
    UINT length;   // sizeof(WINDOWPLACEMENT); SetWindowPlacement refuses any other
    UINT flags;    // WPF_ flags; none are used
    UINT showCmd;  // SW_SHOWNORMAL, SW_SHOWMINIMIZED or SW_SHOWMAXIMIZED
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};

// Fills placement (length included) for hwnd: showCmd SW_SHOWMINIMIZED,
// SW_SHOWMAXIMIZED or SW_SHOWNORMAL (also for a hidden window, as on
// Windows), the window's rectangle, -1/-1 for the two positions. FALSE when
// hwnd is no window or placement is null.
MFC_API BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);
// Moves hwnd to placement's rectangle and shows it with placement's show
// command (a hidden window is shown, as on Windows; SW_HIDE hides it). FALSE
// when hwnd is no window, placement is null or its length is wrong.
MFC_API BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* placement);
