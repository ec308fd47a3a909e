#include "browserctl/pages/media/CDlgAudioCfg.h"

#include <string>

#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/media/DialogRecords.h"
#include "browserctl/pages/media/EncodingRecords.h"
#include "browserctl/pages/engine/PageItems.h"

namespace {

constexpr int kReadWaitMs = 5000;
constexpr uint32_t kCmdAudio = 104;

CString Key(IPageControl* control, const char* key) {
    return control ? control->GetLangString(key) : CString(key);
}

void SetText(CWnd& dlg, int id, const CString& text) {
    if (CWnd* w = dlg.GetDlgItem(id)) {
        w->SetWindowText(text);
    }
}


int Position(CWnd& dlg, int id) {
    CWnd* slider = dlg.GetDlgItem(id);
    return slider ? static_cast<int>(slider->SendMessage(TBM_GETPOS)) : 0;
}

}  // namespace

CDlgAudioCfg::CDlgAudioCfg(CWnd* parent)
    : CDialog(IDD, parent), m_record(media::kAudioRecordSize, 0) {}

INT_PTR CDlgAudioCfg::RunForLogin(CWnd* parent, IPageControl* control, int login) {
    CDlgAudioCfg dialog(parent);
    int returned = 0;
    if (!control || control->QueryDevAbility(login, media::kAbilityAudio, dialog.m_ability,
                                             sizeof(dialog.m_ability), &returned) != 1) {
        return -1;
    }
    dialog.m_control = control;
    dialog.m_login = login;
    return dialog.DoModal();
}

BOOL CDlgAudioCfg::OnInitDialog() {
    CDialog::OnInitDialog();
    const media::AudioAbility a =
        media::DecodeAudioAbility(media::ConstSpan(m_ability, sizeof(m_ability)));
    SetWindowText(Key(m_control, "strAudioCfg"));
    SetText(*this, kSourceLabel, Key(m_control, "strAudioInSrc"));
    SetText(*this, kMuteLabel, Key(m_control, "strMute"));
    SetText(*this, kVolume1Label,
            Key(m_control, a.twoVolumes ? "str_AUDIOVOLUMEL" : "str_AUDIOVOLUME"));
    SetText(*this, kVolume2Label, Key(m_control, "str_AUDIOVOLUMER"));
    SetText(*this, kSave, Key(m_control, "ctlSave"));
    SetText(*this, kRefresh, Key(m_control, "ctlRefresh"));
    SetText(*this, kFlagLabel, Key(m_control, "LongTimeBeen"));
    for (int id : {kMute, kVolume1, kVolume1Value, kVolume2, kVolume2Value, kMuteLabel,
                   kVolume1Label, kVolume2Label}) {
        pages::EnableItem(*this, id, a.volumeControls);
    }
    for (int id : {kVolume2Label, kVolume2, kVolume2Value}) {
        pages::EnableItem(*this, id, a.volumeControls && a.twoVolumes);
    }
    SliderSetRangePos(0, 100, 0, GetDlgItem(kVolume1));
    SliderSetRangePos(0, 100, 0, GetDlgItem(kVolume2));
    auto* source = static_cast<CComboBox*>(GetDlgItem(kSource));
    if (source) {
        if (a.mic) {
            source->SetItemData(source->AddString("MIC"), 1);
        }
        if (a.line) {
            source->SetItemData(source->AddString("LINE"), 0);
        }
        source->SetCurSel(0);
    }
    pages::EnableItem(*this, kSource, a.mic);
    pages::EnableItem(*this, kSourceLabel, a.mic);
    Read();
    return TRUE;
}

int CDlgAudioCfg::Read() {
    int returned = 0;
    std::vector<uint8_t> record(media::kAudioRecordSize, 0);
    if (!m_control || m_control->AdapterGetDevConfig(m_login, kCmdAudio, -1, record.data(),
                                                     static_cast<int>(record.size()), &returned,
                                                     kReadWaitMs) != 1) {
        pages::EnableItem(*this, kSave, false);
        return -1;
    }
    m_record = record;
    pages::EnableItem(*this, kSave, true);
    const media::AudioSettings s = media::DecodeAudioSettings(m_record.data(), m_record.size());
    ComboSelectByData(static_cast<int>(s.source), GetDlgItem(kSource));
    if (CWnd* mute = GetDlgItem(kMute)) {
        mute->SendMessage(BM_SETCHECK, s.mute != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    SliderSetRangePos(0, 100, s.volume1, GetDlgItem(kVolume1));
    SliderSetRangePos(0, 100, s.volume2, GetDlgItem(kVolume2));
    if (CWnd* flag = GetDlgItem(kFlag)) {
        flag->SendMessage(BM_SETCHECK, s.flag != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    ShowValues();
    return 1;
}

void CDlgAudioCfg::ShowValues() {
    SetText(*this, kVolume1Value, std::to_string(Position(*this, kVolume1)).c_str());
    SetText(*this, kVolume2Value, std::to_string(Position(*this, kVolume2)).c_str());
}

int CDlgAudioCfg::Save() {
    media::AudioSettings s = media::DecodeAudioSettings(m_record.data(), m_record.size());
    const int source = ComboGetSelData(GetDlgItem(kSource));
    s.source = source < 0 ? 0 : static_cast<uint32_t>(source);
    CWnd* mute = GetDlgItem(kMute);
    s.mute = mute && mute->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    s.volume1 = Position(*this, kVolume1);
    s.volume2 = Position(*this, kVolume2);
    CWnd* flag = GetDlgItem(kFlag);
    s.flag = flag && flag->SendMessage(BM_GETCHECK) == BST_CHECKED ? 1 : 0;
    media::EncodeAudioSettings(s, m_record.data(), m_record.size());
    const int result = m_control ? m_control->SetDevConfig(m_login, kCmdAudio, -1, m_record.data(),
                                                           static_cast<int>(m_record.size()))
                                 : -1;
    if (result == 1) {
        MessageBox(Key(m_control, "SaveSucess"), Key(m_control, "strTishi"),
                   MB_OK | MB_ICONINFORMATION);
    } else {
        MessageBox(Key(m_control, "SaveFail"), Key(m_control, "Error"), MB_OK | MB_ICONERROR);
    }
    Read();
    return result;
}

BOOL CDlgAudioCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (nCode == BN_CLICKED && static_cast<int>(nID) == kSave) {
        Save();
        return TRUE;
    }
    if (nCode == BN_CLICKED && static_cast<int>(nID) == kRefresh) {
        Read();
        return TRUE;
    }
    return CDialog::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgAudioCfg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    if (message == WM_HSCROLL) {
        ShowValues();
    }
    return r;
}
