#include "browserctl/pages/system/CDlgUserPwd.h"

#include "browserctl/core/LoginStoreCipher.h"
#include "browserctl/core/TextConvert.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"

namespace {

using namespace userpage;

constexpr int kName = 307, kOld = 308, kNew = 309, kRepeat = 310, kGroupBox = 405;
constexpr size_t kTypedBytes = 64;

constexpr std::pair<int, int> kTexts[] = {{IDOK, 409}, {IDCANCEL, 101}, {396, 523}, {397, 524},
                                          {398, 525},  {399, 526},      {408, 527}};

}  // namespace

CDlgUserPwd::~CDlgUserPwd() {
    WipeSecret(m_oldPassword);
}

BOOL CDlgUserPwd::OnInitDialog() {
    CDialog::OnInitDialog();
    ApplyTexts(522, kTexts);
    const UserTableView view = DecodeUserTable(m_table.data(), m_table.size());
    for (const User& u : view.users) {
        if (u.id != m_userId) {
            continue;
        }
        CString name;
        StdAnsiToCString(name, u.name);
        SetDlgItemText(kName, name);
        auto* groups = static_cast<CComboBox*>(GetDlgItem(kGroupBox));
        for (const Group& g : view.groups) {
            if (groups && g.id == u.group) {
                CString group;
                StdAnsiToCString(group, g.name);
                groups->SetCurSel(groups->AddString(group));
                break;
            }
        }
        break;
    }
    for (int id : {kOld, kNew, kRepeat}) {
        LimitEdit(id, 8);
    }
    m_ready = true;
    return TRUE;
}

BOOL CDlgUserPwd::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (nCode == EN_CHANGE && (id == kOld || id == kNew || id == kRepeat)) {
        if (!m_ready) {
            return TRUE;
        }
        CString text;
        GetDlgItemText(id, text);
        CString trimmed = text;
        trimmed.TrimRight(' ');
        if (trimmed.GetLength() != text.GetLength()) {
            SetDlgItemText(id, trimmed);  // its own EN_CHANGE applies the byte rule
            if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) {
                edit->SetSel(trimmed.GetLength(), trimmed.GetLength());
            }
            return TRUE;
        }
        std::string ansi;
        CStringToStdAnsi(text, ansi);
        if (ansi.size() > kTypedBytes) {
            const CString cut = text.Left(static_cast<int>(kTypedBytes));
            SetDlgItemText(id, cut);
            if (auto* edit = static_cast<CEdit*>(GetDlgItem(id))) {
                edit->SetSel(cut.GetLength(), cut.GetLength());
            }
        }
        WipeSecret(ansi);
        return TRUE;
    }
    return CUserDialogBase::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CDlgUserPwd::OnOK() {
    std::string typed = EditText(kNew);
    std::string repeated = EditText(kRepeat);
    const int result = AcceptPassword(m_userId, typed, repeated, m_table.bytes(), m_record.bytes());
    WipeSecret(typed);
    WipeSecret(repeated);
    if (result == -1) {
        EndDialog(IDCANCEL);
        return;
    }
    if (result != 0) {
        ShowCheck(result);
        return;
    }
    CString old;
    GetDlgItemText(kOld, old);
    CStringToStdAnsi(old, m_oldPassword);
    CDialog::OnOK();
}
