#include "browserctl/pages/frame/CDlgProcess.h"

void CDlgProcess::DoDataExchange(CDataExchange* pDX) {
    DDX_Control(pDX, kBarId, m_progress);
}

BOOL CDlgProcess::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_control) {
        m_control->TranslateDialog(*this);
    }
    m_progress.SetRange(0, 100);
    return TRUE;
}
