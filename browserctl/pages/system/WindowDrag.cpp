#include "browserctl/pages/system/WindowDrag.h"

void CWindowDrag::Begin(CWnd& wnd) {
    ::GetCursorPos(&m_grab);
    wnd.GetWindowRect(&m_startWindow);
    // MoveWindow places a window that has a parent (not only an owner) in the
    // parent's client pixels, whatever its style says.
    const HWND parent = ::GetParent(wnd.GetSafeHwnd());
    if (parent != nullptr && parent != ::GetWindow(wnd.GetSafeHwnd(), GW_OWNER)) {
        CWnd::FromHandle(parent)->ScreenToClient(&m_startWindow);
    }
    m_running = true;
    wnd.SetCapture();
}

bool CWindowDrag::Follow(CWnd& wnd) {
    if (!m_running) {
        return false;
    }
    CPoint now;
    ::GetCursorPos(&now);
    CRect moved = m_startWindow;
    moved.OffsetRect(now.x - m_grab.x, now.y - m_grab.y);
    wnd.MoveWindow(&moved);
    return true;
}

bool CWindowDrag::End() {
    if (!m_running) {
        return false;
    }
    m_running = false;
    ::ReleaseCapture();
    return true;
}
