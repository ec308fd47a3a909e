#include "browserctl/pages/system/CDlgUserUInfo.h"

#include <algorithm>

#include "browserctl/core/LoginStoreCipher.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/system/UserRightsList.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"

namespace {

using namespace userpage;

constexpr int kName = 307, kNote = 308, kPassword = 309, kConfirmation = 310;
constexpr int kReusable = 404, kGroupBox = 405, kAllRights = 399, kRights = 403;
constexpr size_t kTypedBytes = 64;

constexpr std::pair<int, int> kTexts[] = {{IDOK, 409}, {IDCANCEL, 101}, {396, 514}, {404, 515},
                                          {406, 516},  {407, 517},      {408, 518}, {397, 519},
                                          {398, 520},  {399, 521}};

CString FromAnsi(const std::string& ansi) {
    CString out;
    StdAnsiToCString(out, ansi);
    return out;
}

}  // namespace

BOOL CDlgUserUInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(513, kTexts);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kRights));
    auto* groups = static_cast<CComboBox*>(GetDlgItem(kGroupBox));
    if (!list || !groups) {
        return TRUE;
    }
    SetUpRightsList(*list);
    const UserTableView view = DecodeUserTable(m_table.data(), m_table.size());
    for (const Group& g : view.groups) {
        const int at = groups->AddString(FromAnsi(g.name));
        groups->SetItemData(at, g.id);
    }
    const User* user = nullptr;
    for (const User& u : view.users) {
        if (m_mode == kModeModify && u.id == m_userId) {
            user = &u;
            break;
        }
    }
    if (m_mode == kModeAdd) {
        for (const Right& r : view.rights) {
            AddRight(*list, m_control, TextFolder(), r.name, r.id, false);
        }
    } else {
        for (int i = 0; user && i < groups->GetCount(); ++i) {
            if (groups->GetItemData(i) == user->group) {
                groups->SetCurSel(i);
            }
        }
        OnGroupChange();
        for (int id : {kName, kGroupBox, kPassword, kConfirmation}) {
            Enable(id, false);
        }
    }
    const std::string name = user ? user->name : std::string();
    if (user) {
        SetDlgItemText(kName, FromAnsi(user->name));
        CheckDlgButton(kReusable, (user->flags & 1u) ? BST_CHECKED : BST_UNCHECKED);
        SetDlgItemText(kNote, FromAnsi(user->note));
        const bool system = SameName(name, "admin") || SameName(name, "guest");
        Enable(kReusable, !system);
        Enable(kNote, !system);
        Enable(kAllRights, !SameName(name, "admin"));
        Enable(kRights, !SameName(name, "admin"));
    }
    const bool system =
        m_mode == kModeModify && (SameName(name, "admin") || SameName(name, "guest"));
    Enable(IDOK, m_accountRight == 1 && !system);
    for (auto [id, limit] :
         {std::pair<int, int>{kName, 8}, {kPassword, 8}, {kConfirmation, 8}, {kNote, 31}}) {
        LimitEdit(id, limit);
    }
    m_ready = true;
    return TRUE;
}

void CDlgUserUInfo::OnGroupChange() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kRights));
    auto* groups = static_cast<CComboBox*>(GetDlgItem(kGroupBox));
    if (!list || !groups || groups->GetCurSel() < 0) {
        return;
    }
    const uint32_t groupId = static_cast<uint32_t>(groups->GetItemData(groups->GetCurSel()));
    const UserTableView view = DecodeUserTable(m_table.data(), m_table.size());
    const auto group = std::find_if(view.groups.begin(), view.groups.end(),
                                    [&](const Group& g) { return g.id == groupId; });
    if (group == view.groups.end()) {
        return;
    }
    // The user of the dialog's id (none in add mode, whose id is 0).
    const auto user = std::find_if(view.users.begin(), view.users.end(),
                                   [&](const User& u) { return u.id == m_userId; });
    auto holds = [](const std::vector<uint32_t>& ids, uint32_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    list->DeleteAllItems();
    for (const Right& r : view.rights) {
        if (holds(group->rights, r.id)) {
            const bool checked = user != view.users.end() && holds(user->rights, r.id);
            AddRight(*list, m_control, TextFolder(), r.name, r.id, checked);
        }
    }
    CheckDlgButton(kAllRights, AllChecked(*list) ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgUserUInfo::OnNameOrPasswordTyped(int id) {
    std::string ansi;
    CString text;
    GetDlgItemText(id, text);
    CStringToStdAnsi(text, ansi);
    if (!ansi.empty() && !LettersAndDigits(ansi)) {
        if (m_control) {
            MessageBox(m_control->GetLangString("OnlyNumberChar"),
                       m_control->GetLangString("Error"), MB_OK | MB_ICONERROR);
        }
        SetDlgItemText(id, "");
        return;
    }
    CutToBytes(id, kTypedBytes);
}

BOOL CDlgUserUInfo::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (nCode == EN_CHANGE) {
        if (!m_ready) {
            return TRUE;  // the texts the setup fills in
        }
        if (id == kName || id == kPassword) {
            OnNameOrPasswordTyped(id);
        } else if (id == kConfirmation) {
            CutToBytes(id, kTypedBytes);
        } else if (id == kNote) {
            CutToBytes(id, kNoteSize - 1);
        }
        return TRUE;
    }
    if (nCode == CBN_SELCHANGE && id == kGroupBox) {
        OnGroupChange();
        return TRUE;
    }
    if (nCode == BN_CLICKED && id == kAllRights) {
        if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kRights))) {
            CheckAll(*list, IsDlgButtonChecked(kAllRights) == BST_CHECKED);
        }
        return TRUE;
    }
    return CUserDialogBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgUserUInfo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kRights) && hdr->code == LVN_ITEMCHANGED) {
            if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kRights))) {
                CheckDlgButton(kAllRights, AllChecked(*list) ? BST_CHECKED : BST_UNCHECKED);
            }
            return 0;
        }
    }
    return CUserDialogBase::WindowProc(message, wParam, lParam);
}

void CDlgUserUInfo::OnOK() {
    UserForm form;
    form.mode = m_mode;
    form.userId = m_userId;
    form.name = EditText(kName);
    if (m_mode == kModeAdd) {
        form.password = EditText(kPassword);
        form.confirmation = EditText(kConfirmation);
    }
    form.note = EditText(kNote);
    form.reusable = IsDlgButtonChecked(kReusable) == BST_CHECKED;
    auto* groups = static_cast<CComboBox*>(GetDlgItem(kGroupBox));
    form.groupChosen = groups && groups->GetCurSel() >= 0;
    if (form.groupChosen) {
        form.group = static_cast<uint32_t>(groups->GetItemData(groups->GetCurSel()));
    }
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kRights))) {
        form.rights = CheckedRights(*list);
    }
    const int failed = AcceptUser(form, m_table.bytes(), m_record.bytes());
    WipeSecret(form.password);
    WipeSecret(form.confirmation);
    if (failed != 0) {
        ShowCheck(failed);
        return;
    }
    CDialog::OnOK();
}
