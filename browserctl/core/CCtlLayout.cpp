// CCtl: the pane layout of the main panel, the split buttons and the frame
// around the selected pane. UI thread.

#include <algorithm>

#include "browserctl/core/CCtl.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CWnd.h"

namespace {

// The talk button (781) among the layout buttons.
constexpr int kTalkButtonIndex = 13;

// The window behind a handle, or null for a handle that names no window.
CWnd* LiveWindow(HWND window) {
    return window != nullptr && IsWindow(window) ? CWnd::FromHandle(window) : nullptr;
}

// A rectangle in the client co-ordinates of from, in those of to.
CRect MapRect(HWND from, HWND to, const CRect& rect) {
    CWnd* source = LiveWindow(from);
    CWnd* target = LiveWindow(to);
    if (source == nullptr || target == nullptr || from == to) {
        return rect;
    }
    CRect r = rect;
    source->ClientToScreen(&r);
    target->ScreenToClient(&r);
    return r;
}

void InvalidateWindow(HWND window) {
    if (CWnd* w = LiveWindow(window)) {
        w->Invalidate(TRUE);
    }
}

void Place(HWND window, const CRect& r, bool visible) {
    if (window == nullptr) {
        return;
    }
    MoveWindow(window, r.left, r.top, r.Width(), r.Height(), TRUE);
    ShowWindow(window, visible && !r.IsRectEmpty() ? SW_SHOW : SW_HIDE);
}

// Places of a pane's windows in the window table (picture, 801, 401, 501,
// 1001, 701, 661, 837).
enum PaneWindow { kPicture, kSnapshot, kRecord, kAlarm, kVideo, kListen, kTitle, kDeviceSnapshot };

}  // namespace

void CCtl::RepaintPanel() {
    InvalidateWindow(m_panelWnd);
}

int CCtl::GetSplitPaneCount() const {
    return SplitPaneCount(m_splitCount);
}

int CCtl::ComputePaneRects(PaneLayoutResult& out) const {
    PaneLayoutInput in;
    in.area = MapRect(m_paneAreaWnd, m_panelWnd, m_paneArea);
    in.split = m_splitCount;
    in.buttonBar = m_buttonBar;
    in.maximised = m_maximised;
    in.selected = m_selectedPane;
    return ComputeLayout(in, out);
}

PaneControlPlaces CCtl::PaneControlRects(const CRect& pane) const {
    return ComputePaneControls(pane, m_paneStrip);
}

void CCtl::PlacePane(int pane, const CRect& rect, bool visible) {
    const tagPaneState& p = m_panes[pane];
    const PaneControlPlaces places = PaneControlRects(rect);
    Place(p.windows[kPicture], places.picture, visible);
    const bool strip = visible && m_paneStrip;
    Place(p.windows[kTitle], places.title, strip);
    Place(p.windows[kSnapshot], places.boxes[0], strip);
    Place(p.windows[kRecord], places.boxes[1], strip);
    Place(p.windows[kListen], places.boxes[2], strip);
    Place(p.windows[kVideo], places.boxes[3], strip);
    Place(p.windows[kAlarm], places.extra[0], strip);
    Place(p.windows[kDeviceSnapshot], places.extra[1], strip);
}

int CCtl::LayoutPanes() {
    PaneLayoutResult layout;
    if (ComputePaneRects(layout) != 1) {
        return -1;
    }
    if (m_item306Wnd != nullptr && m_item306Wnd != m_panelWnd) {
        ShowWindow(m_item306Wnd, SW_HIDE);
    }
    // The split buttons a device with few channels has no use for are not offered.
    int channels = 0;
    if (m_deviceCount > 0) {
        const tagDeviceEntry& e = m_devices[0];
        channels = e.deviceInfo.channels;
        unsigned char ability41[32] = {0};
        int returned = 0;
        if (m_sdk != nullptr &&
            QueryDevAbility(e.login, 41, ability41, sizeof ability41, &returned) == 1) {
            channels += ability41[12] | (ability41[13] << 8);
        }
    }
    const auto& splits = LayoutButtonSplits();
    for (int b = 0; b < kLayoutButtons; ++b) {
        HWND button = m_layoutButtons[b];
        if (button == nullptr || button == m_panelWnd) {
            continue;
        }
        const bool offered = splits[b] == 0 || SplitOffered(splits[b], channels);
        const bool hidden = m_noTalkFormat && b == kTalkButtonIndex;
        Place(button, layout.buttons[b], m_buttonBar && offered && !hidden);
    }
    const int count = GetSplitPaneCount();
    for (int pane = 0; pane < kPaneCount; ++pane) {
        if (m_panes[pane].windows[kPicture] == m_panelWnd) {
            continue;  // a binding without pane windows
        }
        PlacePane(pane, layout.panes[pane], pane < count);
    }
    // The old selection frame goes with the old layout.
    InvalidateWindow(m_panelWnd);
    return 1;
}

int CCtl::SetPaneArea(HWND window, const RECT& area) {
    if (!m_initialised) {
        return -1;
    }
    const CRect r(area);
    if (r.Width() <= 9 || r.Height() <= 9) {
        return -1;
    }
    if (window == m_paneAreaWnd && r == m_paneArea) {
        return 1;
    }
    m_paneAreaWnd = window;
    m_paneArea = r;
    const int laid = LayoutPanes();
    if (laid != 1) {
        return laid;
    }
    return DrawSelectionFrame();
}

int CCtl::DrawSelectionFrame() {
    PaneLayoutResult layout;
    const int count = GetSplitPaneCount();
    if (ComputePaneRects(layout) != 1 || m_selectedPane < 0 || m_selectedPane >= count) {
        m_selectedPane = -1;
        return -1;
    }
    if (m_panelWnd == nullptr) {
        return -1;
    }
    const CRect& pane = layout.panes[m_selectedPane];
    CWnd* panel = LiveWindow(m_panelWnd);
    CDC* dc = panel != nullptr ? panel->GetDC() : nullptr;
    if (dc == nullptr) {
        return -1;
    }
    CPen pen(PS_SOLID, 1, kSelectionFrameColour);
    CPen* old = dc->SelectObject(&pen);
    const HGDIOBJ oldBrush = dc->SelectStockObject(NULL_BRUSH);
    // One pixel outside the pane's top and left edges, on its right and
    // bottom edges (the 1-pixel gaps of the layout).
    dc->Rectangle(pane.left - 1, pane.top - 1, pane.right + 1, pane.bottom + 1);
    dc->SelectObject(oldBrush);
    dc->SelectObject(old);
    panel->ReleaseDC(dc);
    return 1;
}

int CCtl::SetSplitMode(int code) {
    if (!m_initialised) {
        return -1;
    }
    const int split = NormaliseSplitCode(code);
    if (split < 0) {
        return -1;
    }
    m_splitCount = split;
    return LayoutPanes();
}

int CCtl::ChangeSplitMode(int code) {
    if (m_sdk == nullptr) {
        m_lastError = -2;
        return -1;
    }
    return SetSplitMode(code);
}

bool CCtl::GetPaneRect(int pane, RECT* rect) const {
    if (pane < 0 || pane >= kPaneCount || rect == nullptr) {
        return false;
    }
    HWND w = m_panes[pane].windows[kPicture];
    CRect r;
    if (w == nullptr || !GetWindowRect(w, &r)) {
        return false;
    }
    if (CWnd* panel = LiveWindow(m_panelWnd)) {
        panel->ScreenToClient(&r);
    }
    // The pane is its picture and its strip.
    if (m_paneStrip) {
        r.bottom += kPaneStripHeight;
    }
    *rect = r;
    return true;
}

int CCtl::PaneFromPoint(int* pane, int x, int y) const {
    PaneLayoutResult layout;
    if (ComputePaneRects(layout) != 1) {
        return -1;
    }
    int found = -1;
    const int count = GetSplitPaneCount();
    for (int p = 0; p < count; ++p) {
        if (layout.panes[p].PtInRect(CPoint(x, y))) {
            found = p;
            break;
        }
    }
    if (pane != nullptr) {
        *pane = found;
    }
    return 1;
}

int CCtl::SelectPaneAt(int x, int y) {
    int pane = -1;
    if (PaneFromPoint(&pane, x, y) != 1) {
        return -1;
    }
    m_selectedPane = pane;
    InvalidateWindow(m_panelWnd);
    NotifyPaneSelected(pane);
    return 1;
}

void CCtl::RepaintPane(int pane) {
    if (pane >= 0 && pane < kPaneCount) {
        InvalidateWindow(m_panes[pane].windows[kPicture]);
    }
}

void CCtl::RepaintPaneArea() {
    CWnd* panel = LiveWindow(m_panelWnd);
    if (panel == nullptr) {
        return;
    }
    const CRect r = MapRect(m_paneAreaWnd, m_panelWnd, m_paneArea);
    panel->InvalidateRect(&r, TRUE);
}
