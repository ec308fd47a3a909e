#include "prodtest/CDlgDeviceMonitor.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/CallResultBox.h"
#include "prodtest/AudioTestConfig.h"
#include "prodtest/CDlgBandwidth.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/LangText.h"
#include "prodtest/StorageRead.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

constexpr int kKeyRead = 1280;
constexpr int kReboot = 4097;
constexpr int kRestoreAllDefaults = 0xC002;
constexpr int kSearchChannelTimeoutMs = 2000;
constexpr int kTalkFormatPcm = 0;
constexpr int kTalkModeTwoWay = 0;
constexpr int kTalkModeMonitor = 1;
constexpr int kDefaultTalkFormat = 2;  // G711U
constexpr uint32_t kTalkBitsPerSample = 16;
constexpr uint32_t kTalkSampleRate = 8000;

// The buttons that work only while logged in.
const int kDeviceButtons[] = {IDC_AUDIO, IDC_SWITCH_IRCUT, IDC_RESET_DEVICE};

}  // namespace

BEGIN_MESSAGE_MAP(CDlgDeviceMonitor, CDlgDevicePage)
ON_BN_CLICKED(IDC_WIFI_TEST, &CDlgDeviceMonitor::OnWifiTest)
ON_BN_CLICKED(IDC_AUDIO, &CDlgDeviceMonitor::OnTalk)
ON_BN_CLICKED(IDC_REBOOT, &CDlgDeviceMonitor::OnReboot)
ON_BN_CLICKED(IDC_RESET_DEVICE, &CDlgDeviceMonitor::OnRestoreDefaults)
ON_BN_CLICKED(IDC_SWITCH_IRCUT, &CDlgDeviceMonitor::OnSwitchIrcut)
ON_STN_DBLCLK(IDC_VIDEO, &CDlgDeviceMonitor::OnVideoDblClk)
END_MESSAGE_MAP()

CDlgDeviceMonitor::CDlgDeviceMonitor(CWnd* parent) : CDlgDevicePage(IDD_DEVICEMONITOR, parent) {}

void CDlgDeviceMonitor::LoadCaptions() {
    LoadPageCaptions({
        {IDC_FACTORY_GROUP, "txtFactoryGroupBox"},
        {IDC_TXT_DEVICE_NAME, "txtDeviceName"},
        {IDC_TXT_SERIAL_NUMBER, "txtSerialNumber"},
        {IDC_TXT_MODEL, "txtModel"},
        {IDC_AUDIO, "btnAudioTalk"},
        {IDC_SWITCH_IRCUT, "btnSwtchIrcut"},
        {IDC_RESET_DEVICE, "btnRestoreConfig"},
        {IDC_TXT_STORAGE, "txtDevStorage"},
        {IDC_TXT_WIFI_SIGNAL, "txtDevWifiSignal"},
        {IDC_WIFI_TEST, "btnNetworkTest"},
        {IDC_REBOOT, "btnReboot"},
    });
}

void CDlgDeviceMonitor::FillModeBoxes() {
    struct Entries {
        int id;
        std::vector<std::pair<const char*, const char*>> items;  // key (empty: none), built-in
        int selected;
    };
    const Entries boxes[] = {
        {IDC_IRCUT_MODE,
         {{"boxIrcutAuto", "自动"}, {"boxIrcutOpen", "开"}, {"boxIrcutClose", "关"}},
         0},
        {IDC_AUDIO_FORMAT, {{"", "PCM"}, {"", "G711A"}, {"", "G711U"}}, kDefaultTalkFormat},
        {IDC_AUDIO_MODE, {{"boxTalk", "双向"}, {"boxMonitor", "监听"}}, 0},
    };
    for (const Entries& box : boxes) {
        SendDlgItemMessage(box.id, CB_RESETCONTENT);
        for (const auto& [key, builtIn] : box.items) {
            std::string text = *key ? GetLangTextOr("configuration", key, builtIn) : builtIn;
            SendDlgItemMessage(box.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        }
        SendDlgItemMessage(box.id, CB_SETCURSEL, static_cast<WPARAM>(box.selected));
    }
}

void CDlgDeviceMonitor::ShowDevice(const QCHELPER::QELDEVCONTEXT& context) {
    CDlgDevicePage::ShowDevice(context);
    SetDlgItemText(IDC_STORAGE,
                   QCHELPER::FieldText(context.storage, sizeof context.storage).c_str());
    SetDlgItemText(IDC_DEVICE_KEY,
                   QCHELPER::FieldText(context.deviceKey, sizeof context.deviceKey).c_str());
    SetDlgItemText(IDC_WIFI_SIGNAL, "");
}

void CDlgDeviceMonitor::EnableDeviceButtons(bool enable) {
    for (int id : kDeviceButtons) {
        if (CWnd* button = GetDlgItem(id)) {
            button->EnableWindow(enable ? TRUE : FALSE);
        }
    }
}

// ---- Opening and closing --------------------------------------------------------------------

void CDlgDeviceMonitor::OpenDevice(HTREEITEM item) {
    CDlgDevicePage::OpenDevice(item);
    if (m_loginHandle != 0) {
        EnableDeviceButtons(true);
        ReadStorage();
    }
    ReadDeviceKey();
}

void CDlgDeviceMonitor::CloseDevice() {
    m_currentItem = nullptr;
    StopTalk();
    CDlgDevicePage::CloseDevice();
}

void CDlgDeviceMonitor::ReadStorage() {
    if (m_loginHandle == 0) {
        return;
    }
    std::string text;
    switch (QCHELPER::ReadStorageText(m_loginHandle, QCHELPER::StorageUnits::Last, text)) {
        case QCHELPER::CallOutcome::NotSupported:
            // Said in the field (no box at every opening); the context keeps
            // only a measured text.
            SetDlgItemText(IDC_STORAGE, QCHELPER::UnsupportedText().c_str());
            return;
        case QCHELPER::CallOutcome::Failed:
            return;  // the field keeps its text
        case QCHELPER::CallOutcome::Done:
            break;
    }
    SetDlgItemText(IDC_STORAGE, text.c_str());
    if (QCHELPER::DeviceContextPtr device = GetSelectedDevice()) {
        QCHELPER::PutAnsiField(device->storage, sizeof device->storage, text);
    }
}

void CDlgDeviceMonitor::ReadDeviceKey() {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    QCHELPER::DeviceKeyBuffer key{};
    int rc = QELSDK_AdvDeviceConfig(device ? &device->record.id0 : nullptr, kKeyRead, nullptr, 0,
                                    key.bytes, sizeof key.bytes, kSearchChannelTimeoutMs);
    if (!device || !QCHELPER::IsDone(QCHELPER::QelCall::AdvDeviceConfig, rc)) {
        return;
    }
    std::memcpy(device->deviceKey, key.bytes, sizeof key.bytes);
    SetDlgItemText(IDC_DEVICE_KEY, QCHELPER::DeviceKeyText(key).c_str());
}

// ---- Talk -----------------------------------------------------------------------------------

void CDlgDeviceMonitor::OnTalk() {
    if (m_talkHandle != 0) {
        StopTalk();
        return;
    }
    int mode = static_cast<int>(SendDlgItemMessage(IDC_AUDIO_MODE, CB_GETCURSEL));
    if (mode == kTalkModeTwoWay) {
        StartTalk();
    } else if (mode == kTalkModeMonitor) {
        MessageBox("暂不支持", "StartTalk", MB_OK | MB_ICONERROR);
    }
}

void CDlgDeviceMonitor::StartTalk() {
    if (m_loginHandle == 0) {
        return;
    }
    int format = static_cast<int>(SendDlgItemMessage(IDC_AUDIO_FORMAT, CB_GETCURSEL));
    if (format == kTalkFormatPcm) {
        MessageBox(
            GetLangText("configuration", "msgUnsupportedFormat", IDS_UNSUPPORTED_FORMAT).c_str(),
            GetLangText("configuration", "msgAudioTalk", IDS_AUDIO_TALK).c_str(),
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The library does not read the record; the third value stays unset.
    TalkRecord talk = {{0, static_cast<uint32_t>(format), 0, kTalkBitsPerSample, kTalkSampleRate}};
    m_talkHandle = QELSDK_AudioStartTalk(m_loginHandle, talk.fields);
    if (m_talkHandle != 0) {
        SetDlgItemText(IDC_AUDIO, GetLangTextOr("configuration", "btnStop", "停止").c_str());
    } else {
        MessageBox(GetLangText("configuration", "msgTalkFailed", IDS_TALK_FAILED).c_str(),
                   "StartTalk", MB_OK | MB_ICONERROR);
    }
}

void CDlgDeviceMonitor::StopTalk() {
    if (m_talkHandle != 0) {
        QELSDK_AudioStopTalk(m_talkHandle);
        m_talkHandle = 0;
        SetDlgItemText(
            IDC_AUDIO,
            GetLangTextOrString("configuration", "btnAudioTalk", IDS_AUDIO_TALK_BUTTON).c_str());
    }
    QELSDK_AudioStopPlay(m_playHandle);
}

// ---- Device commands ------------------------------------------------------------------------

void CDlgDeviceMonitor::OnSwitchIrcut() {
    if (m_loginHandle == 0) {
        return;
    }
    uint8_t camera[QCHELPER::kCameraRecordSize] = {};
    int rc = QELSDK_GetDeviceConfig(m_loginHandle, QCHELPER::kCameraConfig, 0, camera,
                                    sizeof camera, nullptr);
    if (QCHELPER::ShowCallOutcome(
            *this, QCHELPER::ReadCallResult(QCHELPER::GetConfigCall(QCHELPER::kCameraConfig), rc),
            "GetDeviceConfig", "",
            GetLangTextOrString("configuration", "msgGetCameraInfoFailed",
                                IDS_GET_CAMERA_INFO_FAILED)) != QCHELPER::CallOutcome::Done) {
        return;
    }
    int mode = static_cast<int>(SendDlgItemMessage(IDC_IRCUT_MODE, CB_GETCURSEL));
    if (mode < 0 || camera[QCHELPER::kIrCutByte] == mode) {
        return;  // the device has this mode: nothing written, nothing shown
    }
    camera[QCHELPER::kIrCutByte] = static_cast<uint8_t>(mode);
    rc = QELSDK_SetDeviceConfig(m_loginHandle, QCHELPER::kCameraConfig, 0, camera, sizeof camera);
    struct ModeName {
        const char* key;
        unsigned resId;
    };
    static const ModeName kModeNames[] = {
        {"szAuto", IDS_AUTO}, {"szOpen", IDS_OPEN}, {"szClose", IDS_CLOSE}};
    const ModeName& name = kModeNames[mode >= 0 && mode < 2 ? mode : 2];
    std::string done =
        GetLangTextOrString("configuration", "msgSetCameraInfoResult", IDS_SET_CAMERA_INFO_RESULT) +
        GetLangTextOrString("configuration", name.key, name.resId);
    QCHELPER::CallOutcome outcome =
        QCHELPER::ReadCallResult(QCHELPER::SetConfigCall(QCHELPER::kCameraConfig), rc);
    if (outcome == QCHELPER::CallOutcome::Done) {
        MessageBox(
            done.c_str(),
            GetLangTextOrString("configuration", "msgCameraInfoTip", IDS_CAMERA_INFO_TIP).c_str(),
            MB_OK | MB_ICONINFORMATION);
        return;
    }
    QCHELPER::ShowCallOutcome(
        *this, outcome, "SetDeviceConfig", "",
        GetLangTextOrString("configuration", "msgSetCameraInfoFailed", IDS_SET_CAMERA_INFO_FAILED));
}

void CDlgDeviceMonitor::OnRestoreDefaults() {
    if (m_loginHandle == 0) {
        return;
    }
    uint8_t reset[8];
    ORLEX::Bytes::storeLE32(reset, 8u);
    ORLEX::Bytes::storeLE32(reset + 4, 16u);
    int rc = QELSDK_DeviceCtrl(m_loginHandle, kRestoreAllDefaults, 0, reset, sizeof reset, 0, 0);
    QCHELPER::ShowCallOutcome(*this, QCHELPER::ReadCallResult(QCHELPER::QelCall::DeviceCtrl, rc),
                              "DeviceCtrl",
                              GetLangTextOr("configuration", "msgResetsuccess", "恢复默认参数成功"),
                              GetLangTextOr("configuration", "msgResetfailed", "恢复默认参数失败"));
}

void CDlgDeviceMonitor::OnReboot() {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    QELSDK::QELDEVPAYLOAD record;
    std::memset(&record, 0, sizeof record);
    if (device) {
        record = QCHELPER::RebootRecord(device->record.payload);
    }
    int rc = QELSDK_AdvDeviceConfig(device ? &device->record.id0 : nullptr, kReboot, &record,
                                    sizeof record, nullptr, 0, kSearchChannelTimeoutMs);
    QCHELPER::ShowCallOutcome(
        *this, QCHELPER::ReadCallResult(QCHELPER::QelCall::AdvDeviceConfig, rc), "RebootDevice",
        GetLangTextOrString("configuration", "msgRebootsuccess", IDS_REBOOT_SUCCESS),
        GetLangTextOrString("configuration", "msgRebootTimeout", IDS_REBOOT_TIMEOUT));
}

void CDlgDeviceMonitor::OnWifiTest() {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    if (!device) {
        return;
    }
    // By hand: no automatic start, no averaging, no check event. Without a
    // parent the rates stay in the dialog: this page takes no result over.
    CDlgBandwidth dialog;
    dialog.SetDevice(device);
    dialog.SetAutoMode(0);
    dialog.SetDuration(0);
    dialog.DoModal();
}

// ---- Full screen ----------------------------------------------------------------------------

void CDlgDeviceMonitor::OnVideoDblClk() {
    if (m_loginHandle == 0 || m_playHandle == 0) {
        return;
    }
    m_fullScreen = m_fullScreen ? 0 : 1;
    SetFullScreen(m_fullScreen != 0);
}

void CDlgDeviceMonitor::EscapePressed() {
    if (m_fullScreen) {
        m_fullScreen = 0;
        SetFullScreen(false);
    }
}

void CDlgDeviceMonitor::SetFullScreen(bool on) {
    CWnd* video = GetDlgItem(IDC_VIDEO);
    if (!video) {
        return;
    }
    if (!on) {
        m_fullScreenVideo.Leave(*this, *video);
        for (HWND control : m_hiddenForFullScreen) {
            CWnd::FromHandle(control)->ShowWindow(SW_SHOW);
        }
        m_hiddenForFullScreen.clear();
        return;
    }
    // Every other control goes; only those that were visible come back.
    m_hiddenForFullScreen.clear();
    for (CWnd* c = GetWindow(GW_CHILD); c; c = c->GetNextWindow()) {
        if (c->m_hWnd != video->m_hWnd && c->IsWindowVisible()) {
            m_hiddenForFullScreen.push_back(c->m_hWnd);
        }
    }
    for (HWND control : m_hiddenForFullScreen) {
        CWnd::FromHandle(control)->ShowWindow(SW_HIDE);
    }
    m_fullScreenVideo.Enter(*this, *video);
}
