#include "browserctl/panel/CPTZButton.h"

#include "browserctl/pages/engine/IPageControl.h"

BEGIN_MESSAGE_MAP(CPTZButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

void CPTZButton::OnLButtonDown(UINT flags, CPoint point) {
    CRect r;
    GetWindowRect(&r);
    ::ClipCursor(&r);
    if (m_control) {
        m_control->PTZControl(m_login, m_channel, m_pressCommand, kPressSpeed);
    }
    CButton::OnLButtonDown(flags, point);
}

void CPTZButton::OnLButtonUp(UINT flags, CPoint point) {
    Release();
    CButton::OnLButtonUp(flags, point);
}

void CPTZButton::OnDestroy() {
    Release();
    CButton::OnDestroy();
}

void CPTZButton::Release() {
    if (m_control) {
        m_control->PTZControl(m_login, m_channel, m_releaseCommand, kReleaseSpeed);
    }
    ::ClipCursor(nullptr);
}
