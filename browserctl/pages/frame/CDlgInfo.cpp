#include "browserctl/pages/frame/CDlgInfo.h"

BOOL CDlgInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    SetDlgItemText(kTextId, m_text);
    SendDlgItemMessage(kTextId, EM_SETSEL, 0, 0);
    return TRUE;
}
