#include "browserctl/dialogs/CDlgSetRecordSize.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "browserctl/dialogs/DialogTexts.h"
#include "platform/mfc/CDataExchange.h"
#include "platform/mfc/CEdit.h"

namespace {

bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgSetRecordSize, CDialog)
ON_EN_CHANGE(CDlgSetRecordSize::kEdit, &CDlgSetRecordSize::OnEditChange)
ON_EN_KILLFOCUS(CDlgSetRecordSize::kEdit, &CDlgSetRecordSize::OnEditLeave)
END_MESSAGE_MAP()

CDlgSetRecordSize::CDlgSetRecordSize(CKQ410Ctrl* control, int sizeMB, CWnd* parent)
    : CDialog(IDD, parent), m_control(control), m_sizeMB(sizeMB) {}

void CDlgSetRecordSize::DoDataExchange(CDataExchange* pDX) {
    DDX_Text(pDX, kEdit, m_sizeMB);
    DDV_MinMaxInt(pDX, m_sizeMB, 1, 1024);
}

BOOL CDlgSetRecordSize::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(ControlText(m_control, 664));
    SetDlgItemText(IDOK, ControlText(m_control, 100));
    SetDlgItemText(IDCANCEL, ControlText(m_control, 101));
    return TRUE;
}

void CDlgSetRecordSize::OnEditChange() {
    CString text;
    GetDlgItemText(kEdit, text);
    if (text.GetLength() <= kMaxCharacters) {
        return;
    }
    std::string s = text.str();
    s.erase(kMaxCharacters, 1);
    SetDlgItemText(kEdit, s.c_str());
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kEdit))) {
        edit->SetSel(static_cast<int>(s.size()), static_cast<int>(s.size()));
    }
}

void CDlgSetRecordSize::OnEditLeave() {
    CString text;
    GetDlgItemText(kEdit, text);
    const std::string s = text.str();
    long number = 0;
    size_t at = 0;
    while (at < s.size() && IsDigit(s[at]) && number <= kLeaveMax) {
        number = number * 10 + (s[at] - '0');
        ++at;
    }
    const int clamped = static_cast<int>(std::clamp<long>(number, kLeaveMin, kLeaveMax));
    const bool rewrite = clamped != number || (s.size() > 1 && s[0] == '0') || s.empty() ||
                         !IsDigit(s.front()) || !IsDigit(s.back());
    if (!rewrite) {
        return;
    }
    const std::string shown = std::to_string(clamped);
    SetDlgItemText(kEdit, shown.c_str());
    if (auto* edit = static_cast<CEdit*>(GetDlgItem(kEdit))) {
        edit->SetSel(static_cast<int>(shown.size()), static_cast<int>(shown.size()));
    }
}
