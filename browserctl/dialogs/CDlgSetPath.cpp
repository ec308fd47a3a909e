#include "browserctl/dialogs/CDlgSetPath.h"

#include <string>

#include "browserctl/core/TextConvert.h"
#include "browserctl/dialogs/DialogTexts.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CommonDialogs.h"

namespace {

// The first count characters (code points) of UTF-8 text.
std::string FirstCharacters(const std::string& text, int count) {
    size_t at = 0;
    for (int n = 0; at < text.size() && n < count; ++n) {
        ++at;
        while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) {
            ++at;
        }
    }
    return text.substr(0, at);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSetPath, CDialog)
ON_BN_CLICKED(CDlgSetPath::kSelect, &CDlgSetPath::OnSelect)
ON_EN_CHANGE(CDlgSetPath::kEdit, &CDlgSetPath::OnEditChange)
END_MESSAGE_MAP()

CDlgSetPath::CDlgSetPath(CKQ410Ctrl* control, int mode, const CString& path, CWnd* parent)
    : CDialog(IDD, parent), m_control(control), m_mode(mode), m_path(path) {}

BOOL CDlgSetPath::OnInitDialog() {
    CDialog::OnInitDialog();
    const int title = m_mode == 0 ? 662 : (m_mode == 1 ? 663 : 0);
    SetWindowText(title == 0 ? CString() : ControlText(m_control, title));
    SetDlgItemText(kSelect, ControlText(m_control, 247));
    SetDlgItemText(IDOK, ControlText(m_control, 100));
    SetDlgItemText(IDCANCEL, ControlText(m_control, 101));
    SetDlgItemText(kEdit, m_path);
    return TRUE;
}

void CDlgSetPath::OnSelect() {
    const CString title = ControlText(m_control, 665);
    char name[MAX_PATH] = {0};
    BROWSEINFO info;
    info.hwndOwner = GetSafeHwnd();
    info.pszDisplayName = name;
    info.lpszTitle = title.GetString();
    info.ulFlags = BIF_RETURNONLYFSDIRS;
    PIDLIST_ABSOLUTE chosen = SHBrowseForFolder(&info);
    if (chosen == nullptr) {
        return;
    }
    char path[MAX_PATH] = {0};
    if (SHGetPathFromIDList(chosen, path)) {
        SetDlgItemText(kEdit, path);
    }
    CoTaskMemFree(chosen);
}

void CDlgSetPath::OnEditChange() {
    CString text;
    GetDlgItemText(kEdit, text);
    std::string ansi;
    CStringToStdAnsi(text, ansi);
    if (static_cast<int>(ansi.size()) <= kMaxPathBytes) {
        return;
    }
    const CString cut(FirstCharacters(text.str(), kMaxPathBytes).c_str());
    if (cut == text) {
        return;  // wide characters: 150 of them are all there is
    }
    SetDlgItemText(kEdit, cut);
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kEdit))) {
        edit->SetSel(cut.GetLength(), cut.GetLength());
    }
}

void CDlgSetPath::OnOK() {
    GetDlgItemText(kEdit, m_path);
    if (!m_path.IsEmpty() && m_path.Right(1) != "\\") {
        m_path += "\\";
    }
    EndDialog(IDOK);
}
