#include "browserctl/pages/media/CDlgExOsdSet.h"

#include <array>
#include <string>
#include <vector>

#include "browserctl/pages/media/DialogRecords.h"
#include "browserctl/pages/media/EncodingRecords.h"

namespace {

constexpr int kReadWaitMs = 5000;

}  // namespace

CDlgExOsdSet::CDlgExOsdSet(CWnd* parent) : CDialog(IDD, parent) {}

BOOL CDlgExOsdSet::OnInitDialog() {
    CDialog::OnInitDialog();
    if (m_control) {
        m_control->TranslateDialog(*this);
    }
    std::vector<uint8_t> record(media::kExOsdSize, 0);
    int returned = 0;
    if (!m_control || m_control->GetDevConfig(m_login, media::kCmdExOsd, m_channel, record.data(),
                                              static_cast<int>(record.size()), &returned, nullptr,
                                              0, kReadWaitMs) != 1) {
        record.assign(record.size(), 0);
    }
    const auto rows = media::SplitExOsdRows(record.data(), record.size());
    for (int r = 0; r < media::kExOsdRows; ++r) {
        if (CWnd* edit = GetDlgItem(kFirstRow + r)) {
            edit->SetWindowText(rows[static_cast<size_t>(r)].c_str());
        }
    }
    return TRUE;
}

void CDlgExOsdSet::OnRowChanged(int id) {
    CWnd* edit = GetDlgItem(id);
    if (!edit) {
        return;
    }
    CString text;
    edit->GetWindowText(text);
    const std::string cut = media::CutExOsdRow(text.str());
    if (cut != text.str()) {
        edit->SetWindowText(cut.c_str());
        edit->SendMessage(EM_SETSEL, cut.size(), cut.size());
    }
}

void CDlgExOsdSet::OnOK() {
    std::array<std::string, media::kExOsdRows> rows;
    for (int r = 0; r < media::kExOsdRows; ++r) {
        CString text;
        if (CWnd* edit = GetDlgItem(kFirstRow + r)) {
            edit->GetWindowText(text);
        }
        rows[static_cast<size_t>(r)] = text.str();
    }
    std::vector<uint8_t> record(media::kExOsdSize, 0);
    media::JoinExOsdRows(rows, m_channel, record.data(), record.size());
    const int result = m_control
                           ? m_control->SetDevConfig(m_login, media::kCmdExOsd, m_channel,
                                                     record.data(), static_cast<int>(record.size()))
                           : -1;
    if (result != 1) {
        const CString fail = m_control ? m_control->GetLangString("SaveFail") : CString("SaveFail");
        const CString caption = m_control ? m_control->GetLangString("Error") : CString("Error");
        MessageBox(fail, caption, MB_OK | MB_ICONERROR);
        return;
    }
    CDialog::OnOK();
}

BOOL CDlgExOsdSet::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (nCode == EN_CHANGE && id >= kFirstRow && id < kFirstRow + media::kExOsdRows) {
        OnRowChanged(id);
        return TRUE;
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
