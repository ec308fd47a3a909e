#pragma once

// The password dialog (dialog 234) of the user page: the user's name and group
// shown, the old password and the new one twice typed. OK hands back the user's
// record with the new password at 104 and the old password as typed (system
// code page); a user no longer in the table ends the dialog with Cancel. UI
// thread only.

#include <cstdint>
#include <string>

#include "browserctl/pages/system/UserDialogBase.h"

class KQ410_API CDlgUserPwd : public CUserDialogBase {
public:
    static constexpr UINT IDD = 234;

    explicit CDlgUserPwd(CWnd* parent = nullptr) : CUserDialogBase(IDD, parent) {}
    ~CDlgUserPwd() override;

    void SetUserId(uint32_t id) { m_userId = id; }
    // The old password as typed, in the system code page (after OK).
    const std::string& OldPassword() const { return m_oldPassword; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    uint32_t m_userId = 0;
    std::string m_oldPassword;
    bool m_ready = false;  // set up: typing rules apply
};
