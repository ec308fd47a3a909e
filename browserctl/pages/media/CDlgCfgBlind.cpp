#include "browserctl/pages/media/CDlgCfgBlind.h"

BEGIN_MESSAGE_MAP(CDlgCfgBlind, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CDlgCfgBlind::CDlgCfgBlind() {
    NewBrush(kStartColour);
}

BOOL CDlgCfgBlind::OnInitDialog() {
    CDialog::OnInitDialog();
    return TRUE;
}

void CDlgCfgBlind::NewBrush(COLORREF colour) {
    m_colour = colour;
    m_brush.DeleteObject();
    m_brush.CreateSolidBrush(colour);
}

void CDlgCfgBlind::SetMaskColor(COLORREF colour) {
    NewBrush(colour);
    if (GetSafeHwnd()) {
        Invalidate();
    }
}

void CDlgCfgBlind::ResizeAboutCentre(int width, int height) {
    if (!GetSafeHwnd()) {
        return;
    }
    CRect r;
    GetWindowRect(&r);
    const CPoint centre = r.CenterPoint();
    MoveWindow(centre.x - width / 2, centre.y - height / 2, width, height);
}

void CDlgCfgBlind::SetMaskColorAndSize(COLORREF colour, int width, int height) {
    NewBrush(colour);
    ResizeAboutCentre(width, height);
    if (GetSafeHwnd()) {
        Invalidate();
    }
}

HBRUSH CDlgCfgBlind::OnCtlColor(CDC*, CWnd*, UINT) {
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

BOOL CDlgCfgBlind::OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillRect(&r, &m_brush);
    return TRUE;
}
