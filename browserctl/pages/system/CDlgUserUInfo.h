#pragma once

// The user dialog (dialog 233) of the user page: adds a user (mode 1) or
// modifies one (mode 2, by id) on its own copy of the user table and hands the
// user record back on OK. The rights list shows the chosen group's rights, those
// the user holds checked. In modify mode the password edits stay empty and
// disabled and the record keeps the table's password. UI thread only.

#include <cstdint>

#include "browserctl/pages/system/UserDialogBase.h"

class KQ410_API CDlgUserUInfo : public CUserDialogBase {
public:
    static constexpr UINT IDD = 233;

    explicit CDlgUserUInfo(CWnd* parent = nullptr) : CUserDialogBase(IDD, parent) {}

    void SetMode(int mode) { m_mode = mode; }
    void SetUserId(uint32_t id) { m_userId = id; }
    void SetAccountRight(int flag) { m_accountRight = flag; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnGroupChange();
    // Name and password: letters and digits only, 64 bytes.
    void OnNameOrPasswordTyped(int id);

    int m_mode = userpage::kModeAdd;
    uint32_t m_userId = 0;
    int m_accountRight = 1;
    bool m_ready = false;  // set up: typing rules apply
};
