#include "browserctl/dialogs/CDlgNetMode.h"

#include "bedrock/ByteOrder.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/CLangIni.h"

BOOL CDlgNetMode::OnInitDialog() {
    CDialog::OnInitDialog();
    CLangIni::Instance()->TranslateDialog(this);
    uint8_t ability[32] = {};
    int returned = 0;
    const bool offered =
        m_control != nullptr &&
        m_control->Engine().QueryDevAbility(m_login, 60, ability, sizeof ability, &returned) == 1 &&
        (ORLEX::Bytes::loadLE32(ability) & 0x4U) != 0;
    if (!offered) {
        if (CWnd* multicast = GetDlgItem(kMulticastId)) {
            multicast->EnableWindow(FALSE);
        }
        if (m_mode == kMulticast) {
            m_mode = kTcp;
        }
    }
    if (m_mode != kMulticast) {
        m_mode = kTcp;
    }
    CheckRadioButton(kTcpId, kMulticastId, m_mode == kMulticast ? kMulticastId : kTcpId);
    return TRUE;
}

void CDlgNetMode::OnOK() {
    m_mode = IsDlgButtonChecked(kMulticastId) == BST_CHECKED ? kMulticast : kTcp;
    EndDialog(IDOK);
}
