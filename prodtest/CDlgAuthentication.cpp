#include "prodtest/CDlgAuthentication.h"

#include "prodtest/CheckerPassword.h"
#include "prodtest/Resource.h"
#include "prodtest/SettingsLock.h"

namespace {
constexpr WPARAM kMaskCharacter = 9679;  // U+25CF "●"
}  // namespace

BEGIN_MESSAGE_MAP(CDlgAuthentication, CDialogEx)
ON_BN_CLICKED(IDC_AUTH_CONFIRM, &CDlgAuthentication::OnConfirm)
ON_BN_CLICKED(IDC_AUTH_SHOW_PASSWORD, &CDlgAuthentication::OnShowPassword)
END_MESSAGE_MAP()

CDlgAuthentication::CDlgAuthentication(CWnd* parent) : CDialogEx(IDD_AUTHENTICATION, parent) {}

void CDlgAuthentication::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_AUTH_PASSWORD, m_password);
}

BOOL CDlgAuthentication::OnInitDialog() {
    CDialogEx::OnInitDialog();
    SetDlgItemText(IDC_AUTH_ACCOUNT, "admin");
    return TRUE;
}

void CDlgAuthentication::OnConfirm() {
    CString account;
    CString password;
    GetDlgItemText(IDC_AUTH_ACCOUNT, account);
    GetDlgItemText(IDC_AUTH_PASSWORD, password);
    if (VerifyCheckerPassword(account.str(), password.str())) {
        GrantSettingsPass(1);
    }
    EndDialog(IDOK);
}

void CDlgAuthentication::OnShowPassword() {
    bool plain = IsDlgButtonChecked(IDC_AUTH_SHOW_PASSWORD) == BST_CHECKED;
    m_password.SendMessage(EM_SETPASSWORDCHAR, plain ? 0 : kMaskCharacter);
    m_password.Invalidate();
    m_password.UpdateWindow();
}
