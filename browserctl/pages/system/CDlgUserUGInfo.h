#pragma once

// The group dialog (dialog 232) of the user page: adds a group (mode 1) or
// modifies one (mode 2, by id) on its own copy of the user table and hands the
// group record back on OK. The rights list shows every right of the table, the
// group's own checked. UI thread only.

#include <cstdint>

#include "browserctl/pages/system/UserDialogBase.h"

class KQ410_API CDlgUserUGInfo : public CUserDialogBase {
public:
    static constexpr UINT IDD = 232;

    explicit CDlgUserUGInfo(CWnd* parent = nullptr) : CUserDialogBase(IDD, parent) {}

    void SetMode(int mode) { m_mode = mode; }
    void SetGroupId(uint32_t id) { m_groupId = id; }
    void SetAccountRight(int flag) { m_accountRight = flag; }

    BOOL OnInitDialog() override;
    void OnOK() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    int m_mode = userpage::kModeAdd;
    uint32_t m_groupId = 0;
    int m_accountRight = 1;
    bool m_ready = false;  // set up: typing rules apply
};
