#include "prodtest/CDlgAutoCheckCfg.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "prodtest/AutoCheckResult.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CQelPTZButton.h"
#include "prodtest/CheckStateBrushes.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"

namespace {

constexpr const char* kSection = "autoCheck";
const int kSampleRates[] = {8000, 16000};

// The six PTZ time edits in their order, with their fields and keys.
struct PtzEdit {
    int id;
    int PtzCheckSettings::*field;
    const char* key;
};
const PtzEdit kPtzEdits[] = {
    {IDC_ACFG_PTZ_UP, &PtzCheckSettings::upTime, "ptzUpTime"},
    {IDC_ACFG_PTZ_DOWN, &PtzCheckSettings::downTime, "ptzDownTime"},
    {IDC_ACFG_PTZ_UP_TURN, &PtzCheckSettings::upTurnTime, "ptzUpTurnTime"},
    {IDC_ACFG_PTZ_LEFT, &PtzCheckSettings::leftTime, "ptzLeftTime"},
    {IDC_ACFG_PTZ_RIGHT, &PtzCheckSettings::rightTime, "ptzRightTime"},
    {IDC_ACFG_PTZ_LEFT_TURN, &PtzCheckSettings::leftTurnTime, "ptzLeftTurnTime"},
};

const int kVersionEdits[] = {IDC_ACFG_SOFTWARE, IDC_ACFG_HARDWARE, IDC_ACFG_TESTER};
const int kAudioControls[] = {IDC_ACFG_SAMPLE, IDC_ACFG_SPEAKER_TEST, IDC_ACFG_MIC_TEST};
const int kSectionChecks[] = {IDC_ACFG_PTZ_ENABLE, IDC_ACFG_VERSION_ENABLE, IDC_ACFG_AUDIO_ENABLE,
                              IDC_ACFG_SD_ENABLE,  IDC_ACFG_WIFI_ENABLE,    IDC_ACFG_UID_ENABLE};

// The result labels: caption, value and the item of the result record.
struct ResultLabel {
    int caption;
    int value;
    AutoCheckItem item;
};
const ResultLabel kResultLabels[] = {
    {IDC_ACFG_TXT_PTZ, IDC_ACFG_PTZ_RESULT, kCheckPtz},
    {IDC_ACFG_TXT_SPEAKER, IDC_ACFG_SPEAKER_RESULT, kCheckBroadcast},
    {IDC_ACFG_TXT_MIC, IDC_ACFG_MIC_RESULT, kCheckListen},
    {IDC_ACFG_TXT_SOFTWARE, IDC_ACFG_SOFTWARE_RESULT, kCheckSoftware},
    {IDC_ACFG_TXT_HARDWARE, IDC_ACFG_HARDWARE_RESULT, kCheckHardware},
    {IDC_ACFG_TXT_SD, IDC_ACFG_SD_RESULT, kCheckSdCard},
    {IDC_ACFG_TXT_WIFI, IDC_ACFG_WIFI_RESULT, kCheckWifi},
    {IDC_ACFG_TXT_UUID, IDC_ACFG_UUID_RESULT, kCheckUid},
    {IDC_ACFG_TXT_CMEI, IDC_ACFG_CMEI_RESULT, kCheckCmei},
    {IDC_ACFG_TXT_KEY, IDC_ACFG_KEY_RESULT, kCheckKey},
};
constexpr LONG kResultFontHeight = -13;

std::string TipCaption() {
    return GetLangText("string", "szTip", IDS_TIP);
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgAutoCheckCfg, CDialogEx)
ON_BN_CLICKED(IDC_ACFG_SAVE, &CDlgAutoCheckCfg::OnSave)
ON_BN_CLICKED(IDC_ACFG_PTZ_ENABLE, &CDlgAutoCheckCfg::OnPtzEnable)
ON_BN_CLICKED(IDC_ACFG_VERSION_ENABLE, &CDlgAutoCheckCfg::OnVersionEnable)
ON_BN_CLICKED(IDC_ACFG_AUDIO_ENABLE, &CDlgAutoCheckCfg::OnAudioEnable)
ON_BN_CLICKED(IDC_ACFG_AUTOMATION, &CDlgAutoCheckCfg::OnAutomation)
ON_BN_CLICKED(IDC_ACFG_WIFI_ENABLE, &CDlgAutoCheckCfg::OnWifiEnable)
ON_BN_CLICKED(IDC_ACFG_AUTO_CLOSE, &CDlgAutoCheckCfg::OnAutoClose)
ON_WM_CTLCOLOR()
ON_WM_TIMER()
END_MESSAGE_MAP()

CDlgAutoCheckCfg::CDlgAutoCheckCfg(CWnd* page) : CDialogEx(IDD_AUTO_CHECK_CFG, page) {}

void CDlgAutoCheckCfg::DoDataExchange(CDataExchange* pDX) {
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_ACFG_SAMPLE, m_comboSample);
}

BOOL CDlgAutoCheckCfg::OnInitDialog() {
    CDialogEx::OnInitDialog();
    const AutoCheckSettings s = CurrentAutoCheckSettings();

    for (int rate : kSampleRates) {
        m_comboSample.AddString(std::to_string(rate).c_str());
    }
    m_comboSample.SetCurSel(0);

    LOGFONT lf;
    if (CWnd* label = GetDlgItem(IDC_ACFG_TXT_PTZ)) {
        label->GetFont()->GetLogFont(&lf);
        lf.lfHeight = kResultFontHeight;
        m_resultFont.CreateFontIndirect(&lf);
        for (const ResultLabel& r : kResultLabels) {
            for (int id : {r.caption, r.value}) {
                if (CWnd* w = GetDlgItem(id)) {
                    w->SetFont(&m_resultFont);
                }
            }
        }
    }

    for (const PtzEdit& e : kPtzEdits) {
        SetDlgItemInt(e.id, static_cast<UINT>(s.ptz.*e.field), TRUE);
    }
    CheckDlgButton(IDC_ACFG_PTZ_ENABLE, s.ptz.enable ? BST_CHECKED : BST_UNCHECKED);
    EnablePtzEdits(s.ptz.enable != 0);

    SetDlgItemText(IDC_ACFG_SOFTWARE, s.version.softWare.c_str());
    SetDlgItemText(IDC_ACFG_HARDWARE, s.version.hardWare.c_str());
    SetDlgItemText(IDC_ACFG_TESTER, s.version.tester.c_str());
    CheckDlgButton(IDC_ACFG_VERSION_ENABLE, s.version.enable ? BST_CHECKED : BST_UNCHECKED);
    EnableVersionEdits(s.version.enable != 0);

    // A rate outside the table leaves the combo without a selection.
    m_comboSample.SetCurSel(
        m_comboSample.FindStringExact(-1, std::to_string(s.audio.sample).c_str()));
    CheckDlgButton(IDC_ACFG_AUDIO_ENABLE, s.audio.enable ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ACFG_SPEAKER_TEST, s.audio.speakerEnable ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ACFG_MIC_TEST, s.audio.micEnable ? BST_CHECKED : BST_UNCHECKED);
    EnableAudioControls(s.audio.enable != 0);

    CheckDlgButton(IDC_ACFG_SD_ENABLE, s.sdcardEnable ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ACFG_WIFI_ENABLE, s.wifi.enable ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ACFG_UID_ENABLE, s.uidEnable ? BST_CHECKED : BST_UNCHECKED);

    CheckDlgButton(IDC_ACFG_AUTOMATION, s.autoRunEnable ? BST_CHECKED : BST_UNCHECKED);
    EnableSections(s.autoRunEnable != 0);

    CheckDlgButton(IDC_ACFG_AUTO_CLOSE, s.autoCloseEnable ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_ACFG_SHOW_RESULTS, s.autoShowWindowsAfterRun ? BST_CHECKED : BST_UNCHECKED);

    ShowResults();
    if (s.autoCloseEnable && AutoCloseCountdown() != 0) {
        SetTimer(TIMER_AUTO_CLOSE, 1000);
    }
    return TRUE;
}

BOOL CDlgAutoCheckCfg::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CDlgAutoCheckCfg::DestroyWindow() {
    if (m_hWnd && m_pParentWnd && CurrentAutoCheckSettings().autoRunEnable != 0 &&
        g_AutoCheckResult.Started()) {
        ::PostMessage(m_pParentWnd->m_hWnd, WM_RESUME_SCAN, 0, 0);
    }
    return CDialogEx::DestroyWindow();
}

void CDlgAutoCheckCfg::EnablePtzEdits(bool on) {
    for (const PtzEdit& e : kPtzEdits) {
        if (CWnd* w = GetDlgItem(e.id)) {
            w->EnableWindow(on ? TRUE : FALSE);
        }
    }
}

void CDlgAutoCheckCfg::EnableAudioControls(bool on) {
    for (int id : kAudioControls) {
        if (CWnd* w = GetDlgItem(id)) {
            w->EnableWindow(on ? TRUE : FALSE);
        }
    }
}

void CDlgAutoCheckCfg::EnableVersionEdits(bool on) {
    for (int id : kVersionEdits) {
        if (CWnd* w = GetDlgItem(id)) {
            w->EnableWindow(on ? TRUE : FALSE);
        }
    }
}

void CDlgAutoCheckCfg::EnableSections(bool on) {
    for (int id : kSectionChecks) {
        if (CWnd* w = GetDlgItem(id)) {
            w->EnableWindow(on ? TRUE : FALSE);
        }
    }
    const AutoCheckSettings s = CurrentAutoCheckSettings();
    EnablePtzEdits(on && s.ptz.enable != 0);
    EnableAudioControls(on && s.audio.enable != 0);
    EnableVersionEdits(on && s.version.enable != 0);
}

void CDlgAutoCheckCfg::ShowResults() {
    bool shown = g_AutoCheckResult.Started();
    for (const ResultLabel& r : kResultLabels) {
        for (int id : {r.caption, r.value}) {
            if (CWnd* w = GetDlgItem(id)) {
                w->ShowWindow(shown ? SW_SHOW : SW_HIDE);
            }
        }
        if (shown) {
            SetDlgItemText(r.value, CheckStateText(g_AutoCheckResult.Get(r.item)));
        }
    }
}

bool CDlgAutoCheckCfg::CheckSaveResultBox() {
    if (m_pParentWnd && m_pParentWnd->IsDlgButtonChecked(IDC_SAVE_RESULT) == BST_CHECKED) {
        return true;
    }
    MessageBox("自动化测试,WIFI测速没有勾选'自动保存'功能，请先勾选此项!", TipCaption().c_str(),
               MB_ICONEXCLAMATION);
    return false;
}

bool CDlgAutoCheckCfg::ValidatePtzTimes() {
    int limit = QCHELPER::CConfigIni::Instance()->ReadInt(kSection, "ptzCtrlLimit", 60);
    for (const PtzEdit& e : kPtzEdits) {
        auto value = static_cast<int>(GetDlgItemInt(e.id, nullptr, TRUE));
        // Compared unsigned: a negative time is above any limit.
        if (static_cast<unsigned>(value) > static_cast<unsigned>(limit)) {
            char text[64];
            std::snprintf(text, sizeof text, "请输入一个0到%d的整数!", limit);
            MessageBox(text, TipCaption().c_str(), MB_ICONEXCLAMATION);
            if (auto* edit = static_cast<CEdit*>(GetDlgItem(e.id))) {
                GotoDlgCtrl(edit);
                edit->SetSel(0, -1);
            }
            return false;
        }
    }
    return true;
}

void CDlgAutoCheckCfg::OnSave() {
    if (!ValidatePtzTimes()) {
        return;
    }
    if (Checked(IDC_ACFG_AUTOMATION) && !CheckSaveResultBox()) {
        return;
    }
    const QCHELPER::CConfigIni* ini = QCHELPER::CConfigIni::Instance();
    AutoCheckSettings s = CurrentAutoCheckSettings();
    auto text = [&](int id) {
        CString t;
        GetDlgItemText(id, t);
        return t.str();
    };

    for (const PtzEdit& e : kPtzEdits) {
        s.ptz.*e.field = static_cast<int>(GetDlgItemInt(e.id, nullptr, TRUE));
    }
    s.ptz.enable = Checked(IDC_ACFG_PTZ_ENABLE) ? 1 : 0;
    ini->WriteInt(kSection, "ptzEnable", s.ptz.enable);
    for (const PtzEdit& e : kPtzEdits) {
        ini->WriteInt(kSection, e.key, s.ptz.*e.field);
    }

    s.version.softWare = text(IDC_ACFG_SOFTWARE);
    s.version.hardWare = text(IDC_ACFG_HARDWARE);
    s.version.tester = text(IDC_ACFG_TESTER);
    s.version.enable = Checked(IDC_ACFG_VERSION_ENABLE) ? 1 : 0;
    ini->WriteInt(kSection, "versionEnable", s.version.enable);
    ini->WriteString(kSection, "versionSoftWare", s.version.softWare);
    ini->WriteString(kSection, "versionHardWare", s.version.hardWare);
    ini->WriteString(kSection, "versionTester", s.version.tester);

    int sample = m_comboSample.GetCurSel();
    if (sample >= 0) {
        CString rate;
        m_comboSample.GetLBText(sample, rate);
        if (!rate.IsEmpty()) {
            s.audio.sample = std::atoi(rate.GetString());
        }
    }
    s.audio.enable = Checked(IDC_ACFG_AUDIO_ENABLE) ? 1 : 0;
    s.audio.speakerEnable = Checked(IDC_ACFG_SPEAKER_TEST) ? 1 : 0;
    s.audio.micEnable = Checked(IDC_ACFG_MIC_TEST) ? 1 : 0;
    ini->WriteInt(kSection, "audioEnable", s.audio.enable);
    ini->WriteInt(kSection, "audioSample", s.audio.sample);
    ini->WriteInt(kSection, "audioSpeakerEnable", s.audio.speakerEnable);
    ini->WriteInt(kSection, "audioMicEnable", s.audio.micEnable);

    s.sdcardEnable = Checked(IDC_ACFG_SD_ENABLE) ? 1 : 0;
    ini->WriteInt(kSection, "sdcardEnable", s.sdcardEnable);
    s.wifi.enable = Checked(IDC_ACFG_WIFI_ENABLE) ? 1 : 0;
    ini->WriteInt(kSection, "wifiEnable", s.wifi.enable);
    ini->WriteInt(kSection, "wifiRetryCount", s.wifi.retryCount);
    s.uidEnable = Checked(IDC_ACFG_UID_ENABLE) ? 1 : 0;
    ini->WriteInt(kSection, "uidEnable", s.uidEnable);

    s.autoRunEnable = Checked(IDC_ACFG_AUTOMATION) ? 1 : 0;
    s.autoCloseEnable = Checked(IDC_ACFG_AUTO_CLOSE) ? 1 : 0;
    s.autoShowWindowsAfterRun = Checked(IDC_ACFG_SHOW_RESULTS) ? 1 : 0;
    ini->WriteInt(kSection, "autoRunEnable", s.autoRunEnable);
    ini->WriteInt(kSection, "autoCloseEnable", s.autoCloseEnable);
    ini->WriteInt(kSection, "autoShowWindowsAfterRun", s.autoShowWindowsAfterRun);
    StoreAutoCheckSettings(s);

    MessageBox("保存成功!", TipCaption().c_str(), MB_ICONINFORMATION);
}

void CDlgAutoCheckCfg::OnPtzEnable() {
    EnablePtzEdits(Checked(IDC_ACFG_PTZ_ENABLE));
}

void CDlgAutoCheckCfg::OnAudioEnable() {
    EnableAudioControls(Checked(IDC_ACFG_AUDIO_ENABLE));
}

void CDlgAutoCheckCfg::OnVersionEnable() {
    bool on = Checked(IDC_ACFG_VERSION_ENABLE);
    EnableVersionEdits(on);
    CString software;
    CString hardware;
    GetDlgItemText(IDC_ACFG_SOFTWARE, software);
    GetDlgItemText(IDC_ACFG_HARDWARE, hardware);
    if (on && software.IsEmpty() && hardware.IsEmpty() && m_pParentWnd) {
        // The versions of the device the page shows.
        m_pParentWnd->GetDlgItemText(IDC_SOFTWARE_VERSION, software);
        m_pParentWnd->GetDlgItemText(IDC_HARDWARE_VERSION, hardware);
        SetDlgItemText(IDC_ACFG_SOFTWARE, software);
        SetDlgItemText(IDC_ACFG_HARDWARE, hardware);
    }
}

void CDlgAutoCheckCfg::OnAutomation() {
    EnableSections(Checked(IDC_ACFG_AUTOMATION));
}

void CDlgAutoCheckCfg::OnWifiEnable() {
    if (Checked(IDC_ACFG_WIFI_ENABLE) && !CheckSaveResultBox()) {
        CheckDlgButton(IDC_ACFG_WIFI_ENABLE, BST_UNCHECKED);
    }
}

void CDlgAutoCheckCfg::OnAutoClose() {
    // Its state is taken at save.
}

HBRUSH CDlgAutoCheckCfg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDialogEx::OnCtlColor(dc, wnd, ctlColor);
    if (!wnd || ctlColor != CTLCOLOR_STATIC || !g_AutoCheckResult.Started()) {
        return brush;
    }
    int id = wnd->GetDlgCtrlID();
    for (const ResultLabel& r : kResultLabels) {
        if (r.value == id) {
            dc->SetTextColor(QCHELPER::CheckStateColour(g_AutoCheckResult.Get(r.item)));
        }
    }
    return brush;
}

void CDlgAutoCheckCfg::OnTimer(UINT_PTR id) {
    if (id != TIMER_AUTO_CLOSE) {
        CDialogEx::OnTimer(id);
        return;
    }
    CString caption;
    GetWindowText(caption);
    std::string title = caption.str();
    title = title.substr(0, title.find(' '));
    std::atomic<unsigned>& countdown = AutoCloseCountdown();
    char tail[96];
    std::snprintf(tail, sizeof tail, "     即将在%u秒后关闭此窗口...", countdown.load());
    SetWindowText((title + tail).c_str());
    if (countdown > 0 && --countdown == 0) {
        KillTimer(TIMER_AUTO_CLOSE);
        PostMessage(WM_CLOSE);
    }
}
