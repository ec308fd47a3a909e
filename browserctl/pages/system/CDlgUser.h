#pragma once

// The user and group page (dialog 231, page 31; also the control's user
// overlay): the device's groups with their users as a two-level tree, and the
// seven account operations (add, modify, delete user; change password; add,
// modify, delete group), each one user-table operation sent to the device and
// followed by a fresh read of the table. The user, group and password dialogs
// build the records. Needs the name of the logged-in user (SetUserName).
// UI thread only; the table read and each operation block it up to 1000 ms.

#include <cstdint>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/system/COverlayPage.h"
#include "browserctl/pages/system/UserEdits.h"

class CTreeCtrl;

class KQ410_API CDlgUser : public COverlayPage {
public:
    static constexpr UINT IDD = 231;
    static constexpr int kPageId = 31;

    CDlgUser();
    ~CDlgUser() override;
    static const pages::PageDescription& PageDescription();

    // ---- Handed in by the overlay launcher (also SetOverlay, SetStyleChanges) ----
    // The folder of the device-log text files the dialogs name rights from.
    void SetTextFolder(const std::string& folder) { m_textFolder = folder; }

    // Reads the table and rebuilds the tree: 1, or 0 when the table was unreadable.
    int Refresh() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // 1 when the current user held the "Account" right at the last good refresh.
    int AccountRight() const { return m_accountRight; }

    void OnAddUser();
    void OnModifyUser();
    void OnDeleteUser();
    void OnChangePassword();
    void OnAddGroup();
    void OnModifyGroup();
    void OnDeleteGroup();

protected:
    void OnOpening() override;
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind);
    void OnDestroy();

private:
    void OnSelection();
    CTreeCtrl* Tree();
    // The selected item's id when it is a user (parent != null) or a group item.
    bool SelectedUser(uint32_t& id);
    bool SelectedGroupItem(uint32_t& id);
    // Operation op; a failure shows the device error text; the page refreshes.
    void Operate(int op, uint8_t* record, uint8_t* second);
    bool IsCurrentUser(const std::string& ansiName) const;
    std::string CurrentUserAnsi() const;
    void EnableButton(int id, bool enabled);
    template <class Dialog>
    void PrepareDialog(Dialog& dialog);

    userpage::SecretBuffer m_table;
    int m_accountRight = 0;
    std::string m_textFolder;

    DECLARE_MESSAGE_MAP()
};
