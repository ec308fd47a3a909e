#include "browserctl/dialogs/CDlgDomainFail.h"

#include "browserctl/control/CKQ410Ctrl.h"

BOOL CDlgDomainFail::OnInitDialog() {
    CDialog::OnInitDialog();
    auto text = [this](int id) { return m_control ? m_control->GetLangTextById(id) : CString(); };
    SetWindowText(text(282));
    SetDlgItemText(kMessageId,
                   text(282) + "(" + m_host + "),\r\n" + text(283) + ",\r\n" + text(284) + "!");
    SetDlgItemText(IDOK, text(285));
    SetDlgItemText(IDCANCEL, text(286));
    return TRUE;
}
