#pragma once

// The settings password prompt (dialog 146, "权限认证"): the operator types
// the station's settings password; a match grants one pass of the settings
// lock (SettingsLock.h). The account box always shows "admin" and is not
// compared: one password serves the station. Confirming ends with IDOK in
// every case (a wrong password shows nothing); Escape and the close box end
// with IDCANCEL. UI thread.

#include "platform/mfc/Mfc.h"

class CDlgAuthentication : public CDialogEx {
public:
    explicit CDlgAuthentication(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Button 1194: the check, then IDOK.
    void OnConfirm();
    // Check box 1195: the password in plain text while checked, else masked.
    void OnShowPassword();

    CEdit m_password;  // 1032

    DECLARE_MESSAGE_MAP()
};
