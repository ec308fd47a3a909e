#include "browserctl/pages/system/CDlgUserUGInfo.h"

#include <algorithm>

#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/system/UserRightsList.h"
#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListCtrl.h"

namespace {

using namespace userpage;

constexpr int kName = 307, kNote = 308, kAllRights = 399, kRights = 403;

constexpr std::pair<int, int> kTexts[] = {{IDOK, 409}, {IDCANCEL, 101}, {396, 529},
                                          {397, 530},  {398, 531},      {399, 532}};

}  // namespace

BOOL CDlgUserUGInfo::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(528, kTexts);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kRights));
    if (!list) {
        return TRUE;
    }
    SetUpRightsList(*list);
    const UserTableView view = DecodeUserTable(m_table.data(), m_table.size());
    const auto group = std::find_if(view.groups.begin(), view.groups.end(), [&](const Group& g) {
        return m_mode == kModeModify && g.id == m_groupId;
    });
    const bool found = group != view.groups.end();
    for (const Right& r : view.rights) {
        const bool checked = found && std::find(group->rights.begin(), group->rights.end(), r.id) !=
                                          group->rights.end();
        AddRight(*list, m_control, TextFolder(), r.name, r.id, checked);
    }
    bool admin = false;
    if (found) {
        CString name;
        StdAnsiToCString(name, group->name);
        SetDlgItemText(kName, name);
        Enable(kName, false);
        CString note;
        StdAnsiToCString(note, group->note);
        SetDlgItemText(kNote, note);
        admin = SameName(group->name, "admin");
        Enable(kAllRights, !admin);
        Enable(kNote, !admin);
        Enable(kRights, true);
    }
    CheckDlgButton(kAllRights, AllChecked(*list) ? BST_CHECKED : BST_UNCHECKED);
    Enable(IDOK, m_accountRight == 1 && !admin);
    LimitEdit(kName, 15);
    LimitEdit(kNote, 31);
    m_ready = true;
    return TRUE;
}

BOOL CDlgUserUGInfo::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (nCode == EN_CHANGE) {
        if (!m_ready) {
            return TRUE;
        }
        if (id == kName) {
            std::string ansi;
            CString text;
            GetDlgItemText(id, text);
            CStringToStdAnsi(text, ansi);
            if (!ansi.empty() && !LettersAndDigits(ansi)) {
                SetDlgItemText(id, "");  // no message here
                return TRUE;
            }
            CutToBytes(id, kGroupNameSize - 1);
        } else if (id == kNote) {
            CutToBytes(id, kNoteSize - 1);
        }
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

void CDlgUserUGInfo::OnOK() {
    GroupForm form;
    form.mode = m_mode;
    form.groupId = m_groupId;
    form.name = EditText(kName);
    form.note = EditText(kNote);
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kRights))) {
        form.rights = CheckedRights(*list);
    }
    const int failed = AcceptGroup(form, m_table.bytes(), m_record.bytes());
    if (failed != 0) {
        ShowCheck(failed);
        return;
    }
    CDialog::OnOK();
}
