#include "browserctl/pages/system/OverlayLook.h"

namespace {

constexpr COLORREF kBand = RGB(0x47, 0x67, 0x81);
constexpr COLORREF kPanel = RGB(0xF6, 0xF3, 0xED);
constexpr COLORREF kButtonGrey = RGB(0xCC, 0xCC, 0xCC);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);

}  // namespace

OverlayLook::OverlayLook() : m_band(kBand), m_panel(kPanel) {}

bool OverlayLook::EraseBackground(CWnd& page, CDC* dc) {
    if (!m_on || !dc) {
        return false;
    }
    CRect client;
    page.GetClientRect(&client);
    dc->FillRect(&client, &m_band);
    return true;
}

bool OverlayLook::Paint(CWnd& page) {
    if (!m_on) {
        return false;
    }
    CPaintDC dc(&page);
    CRect client;
    page.GetClientRect(&client);
    client.top += kBandHeight;
    if (client.bottom > client.top) {
        dc.FillRect(&client, &m_panel);
    }
    return true;
}

// The cursor's screen position, not the message's client point: the window moves
// under the cursor while it is dragged.
bool OverlayLook::ButtonDown(CWnd& page, CPoint) {
    if (!m_on) {
        return false;
    }
    ::GetCursorPos(&m_grab);
    page.GetWindowRect(&m_startWindow);
    m_dragging = true;
    page.SetCapture();
    return true;
}

bool OverlayLook::MouseMove(CWnd& page, CPoint) {
    if (!m_dragging) {
        return false;
    }
    CPoint at;
    ::GetCursorPos(&at);
    CRect moved = m_startWindow;
    moved.OffsetRect(at.x - m_grab.x, at.y - m_grab.y);
    // A window with a parent is placed in its parent's client pixels (also the
    // overlay: its style loses WS_CHILD, its window stays inside the control).
    if (CWnd* parent = page.GetParent()) {
        parent->ScreenToClient(&moved);
    }
    page.MoveWindow(&moved);
    return true;
}

bool OverlayLook::ButtonUp(CWnd&) {
    if (!m_dragging) {
        return false;
    }
    m_dragging = false;
    ::ReleaseCapture();
    return true;
}

void OverlayLook::Focused(CButtonST& close) {
    if (m_on && m_firstFocus == 1 && close.GetSafeHwnd()) {
        close.DrawTransparent(TRUE);
        m_firstFocus = 0;
    }
}

void OverlayLook::StyleButton(CButtonST& button) const {
    button.SetFlat(FALSE);
    if (!m_on) {
        button.SetDefaultColors();
        return;
    }
    for (BYTE state : {CButtonST::BTNST_COLOR_BK_IN, CButtonST::BTNST_COLOR_BK_OUT,
                       CButtonST::BTNST_COLOR_BK_FOCUS}) {
        button.SetColor(state, kButtonGrey);
    }
}

void OverlayLook::StyleCloseButton(CButtonST& close) {
    close.SetFlat(TRUE);
    close.DrawBorder(FALSE);
    close.DrawTransparent(TRUE);
    close.SetColor(CButtonST::BTNST_COLOR_FG_OUT, kWhite);
    close.SetColor(CButtonST::BTNST_COLOR_FG_IN, kWhite);
}
