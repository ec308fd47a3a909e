#include "browserctl/pages/media/CdlgAudioValue.h"

#include <algorithm>
#include <string>

#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/media/EncodingRecords.h"

CdlgAudioValue::CdlgAudioValue(CWnd* parent) : CDialog(IDD, parent) {}

namespace {

CString Key(IPageControl* control, const char* key) {
    return control ? control->GetLangString(key) : CString(key);
}

int Position(CWnd& dialog, int id) {
    CWnd* slider = dialog.GetDlgItem(id);
    return slider ? static_cast<int>(slider->SendMessage(TBM_GETPOS)) : 0;
}

}  // namespace

BOOL CdlgAudioValue::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(Key(m_control, "str_SETAUDIOVAL"));
    if (CWnd* ok = GetDlgItem(IDOK)) {
        ok->SetWindowText(Key(m_control, "strQueding"));
    }
    const bool two = m_mode == 2;
    if (CWnd* t = GetDlgItem(kLeftTitle)) {
        t->SetWindowText(Key(m_control, two ? "str_AUDIOLVALUE" : "str_AUDIOVOLUME"));
    }
    if (CWnd* t = GetDlgItem(kRightTitle)) {
        t->SetWindowText(Key(m_control, "str_AUDIOVALUE"));
    }
    for (int id : {kRightTitle, kRightSlider, kRightLabel}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(two ? SW_SHOW : SW_HIDE);
        }
    }
    SliderSetRangePos(0, 100, std::min<int>(m_extension[media::cr::kCaptureLeft], 100),
                      GetDlgItem(kLeftSlider));
    SliderSetRangePos(0, 100, std::min<int>(m_extension[media::cr::kCaptureRight], 100),
                      GetDlgItem(kRightSlider));
    ShowLabels();
    return TRUE;
}

void CdlgAudioValue::ShowLabels() {
    const std::pair<int, int> rows[] = {{kLeftSlider, kLeftLabel}, {kRightSlider, kRightLabel}};
    for (auto [slider, label] : rows) {
        if (CWnd* l = GetDlgItem(label)) {
            l->SetWindowText(std::to_string(Position(*this, slider)).c_str());
        }
    }
}

void CdlgAudioValue::OnOK() {
    m_extension[media::cr::kCaptureLeft] = static_cast<uint8_t>(Position(*this, kLeftSlider));
    if (m_mode == 2) {
        m_extension[media::cr::kCaptureRight] = static_cast<uint8_t>(Position(*this, kRightSlider));
    }
    CDialog::OnOK();
}

LRESULT CdlgAudioValue::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT r = CDialog::WindowProc(message, wParam, lParam);
    if (message == WM_HSCROLL) {
        ShowLabels();
    }
    return r;
}
