#include "browserctl/pages/frame/CDlgNote.h"

BEGIN_MESSAGE_MAP(CDlgNote, CDialog)
ON_WM_CTLCOLOR()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CDlgNote::OnInitDialog() {
    if (!m_background.GetSafeHandle()) {
        m_background.CreateSolidBrush(RGB(220, 220, 220));
    }
    return CDialog::OnInitDialog();
}

void CDlgNote::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kTextId, m_text);
}

BOOL CDlgNote::OnEraseBkgnd(CDC* dc) {
    CRect r;
    GetClientRect(&r);
    dc->FillRect(&r, &m_background);
    return TRUE;
}

HBRUSH CDlgNote::OnCtlColor(CDC* dc, CWnd* wnd, UINT) {
    if (wnd && wnd->GetDlgCtrlID() == kTextId) {
        dc->SetBkMode(TRANSPARENT);
        return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    }
    return static_cast<HBRUSH>(m_background.GetSafeHandle());
}
