#include "browserctl/pages/media/CDlgChanNameDigiCfg.h"

#include <algorithm>
#include <string>

#include "bedrock/ByteOrder.h"
#include "bedrock/CodePage.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/media/DialogRecords.h"

namespace {

constexpr uint32_t kCmdNames = 103;
constexpr int kReadWaitMs = 5000;
constexpr int kTitleDigital = 1086;      // str_ModiDigiChanName
constexpr int kTitleDecoder = 1087;      // str_ModiDecChanName
constexpr int kFirstChannelText = 1088;  // str_TongDao_1
constexpr int kSaveText = 409;
constexpr int kRefreshText = 410;
constexpr int kTypedRows = 16;

}  // namespace

CDlgChanNameDigiCfg::CDlgChanNameDigiCfg(CWnd* parent)
    : CDialog(IDD, parent), m_record(media::kChannelNamesSize, 0) {}

int CDlgChanNameDigiCfg::RowCount() const {
    const int kind = m_decoderAbility[8];
    const int count =
        kind == 0 || kind == 1 ? ORLEX::Bytes::loadLE16(m_decoderAbility) : m_deviceInfo[52];
    // At most 24 rows, and only entries 0..31.
    return std::clamp(std::min(count, media::kChannelNameEntries - FirstEntry()), 0, kRows);
}

int CDlgChanNameDigiCfg::FirstEntry() const {
    const int kind = m_decoderAbility[8];
    return kind == 0 || kind == 1 ? std::min<int>(m_deviceInfo[52], media::kChannelNameEntries) : 0;
}

BOOL CDlgChanNameDigiCfg::OnInitDialog() {
    CDialog::OnInitDialog();
    const int kind = m_decoderAbility[8];
    if (m_control) {
        SetWindowText(
            m_control->GetLangTextById(kind == 0 || kind == 1 ? kTitleDigital : kTitleDecoder));
        if (CWnd* save = GetDlgItem(kSave)) {
            save->SetWindowText(m_control->GetLangTextById(kSaveText));
        }
        if (CWnd* refresh = GetDlgItem(kRefresh)) {
            refresh->SetWindowText(m_control->GetLangTextById(kRefreshText));
        }
    }
    for (int id : {IDOK, IDCANCEL}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(SW_HIDE);
        }
    }
    const int rows = RowCount();
    for (int r = 0; r < kRows; ++r) {
        const bool shown = r < rows;
        CWnd* edit = GetDlgItem(kEdits[r]);
        CWnd* label = GetDlgItem(kLabels[r]);
        if (edit) {
            edit->ShowWindow(shown ? SW_SHOW : SW_HIDE);
        }
        if (label) {
            label->ShowWindow(shown ? SW_SHOW : SW_HIDE);
            if (shown && m_control) {
                label->SetWindowText(
                    m_control->GetLangTextById(kFirstChannelText + FirstEntry() + r));
            }
        }
    }
    Read();
    return TRUE;
}

int CDlgChanNameDigiCfg::Read() {
    std::vector<uint8_t> record(media::kChannelNamesSize, 0);
    int returned = 0;
    CWnd* save = GetDlgItem(kSave);
    if (!m_control || m_control->AdapterGetDevConfig(m_login, kCmdNames, -1, record.data(),
                                                     static_cast<int>(record.size()), &returned,
                                                     kReadWaitMs) != 1) {
        if (save) {
            save->EnableWindow(FALSE);
        }
        return -1;
    }
    m_record = record;
    if (save) {
        save->EnableWindow(TRUE);
    }
    for (int r = 0; r < RowCount(); ++r) {
        const std::string name =
            media::ChannelNameAt(m_record.data(), m_record.size(), FirstEntry() + r);
        if (CWnd* edit = GetDlgItem(kEdits[r])) {
            edit->SetWindowText(ORLEX::fromAnsi(name).c_str());
        }
    }
    return 1;
}

int CDlgChanNameDigiCfg::Save() {
    auto fail = [this] {
        const CString text = m_control ? m_control->GetLangString("SaveFail") : CString("SaveFail");
        const CString caption = m_control ? m_control->GetLangString("Error") : CString("Error");
        MessageBox(text, caption, MB_OK | MB_ICONERROR);
    };
    std::vector<uint8_t> record(media::kChannelNamesSize, 0);
    int returned = 0;
    if (!m_control || m_control->AdapterGetDevConfig(m_login, kCmdNames, -1, record.data(),
                                                     static_cast<int>(record.size()), &returned,
                                                     kReadWaitMs) != 1) {
        // A failed re-read writes nothing, and says so.
        fail();
        return -1;
    }
    for (int r = 0; r < RowCount(); ++r) {
        CString text;
        if (CWnd* edit = GetDlgItem(kEdits[r])) {
            edit->GetWindowText(text);
        }
        media::SetChannelNameAt(record.data(), record.size(), FirstEntry() + r,
                                pages::EncodeCut(text, true, media::kChannelNameBytes));
    }
    const int result = m_control->SetDevConfig(m_login, kCmdNames, -1, record.data(),
                                               static_cast<int>(record.size()));
    if (result != 1) {
        fail();
    }
    Read();
    return result == 1 ? 1 : -1;
}

BOOL CDlgChanNameDigiCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (nCode == BN_CLICKED && id == kSave) {
        Save();
        return TRUE;
    }
    if (nCode == BN_CLICKED && id == kRefresh) {
        Read();
        return TRUE;
    }
    if (nCode == EN_CHANGE) {
        for (int r = 0; r < kTypedRows; ++r) {
            if (kEdits[r] != id) {
                continue;
            }
            CWnd* edit = GetDlgItem(id);
            CString text;
            edit->GetWindowText(text);
            const std::string cut = pages::EncodeCut(text, false, kTypedBytes);
            if (cut != text.str()) {
                edit->SetWindowText(cut.c_str());
                edit->SendMessage(EM_SETSEL, cut.size(), cut.size());
            }
            return TRUE;
        }
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
