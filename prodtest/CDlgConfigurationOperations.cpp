// The configuration page's device operations: night vision and light mode
// (camera record 260), storage (258), RTMP address (261), LED state (262),
// factory data and device key over the search channel (1025, 1280, 1281),
// remote reboot (4097) and factory defaults (device control 0xC002).
// Results are read through the result table: a call the device library does
// not make shows the unsupported text, never a success or a plain failure.

#include <cstdint>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CallResult.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/LangText.h"
#include "prodtest/Resource.h"
#include "prodtest/StorageRead.h"
#include "prodtest/TextConvert.h"

namespace {

using QCHELPER::CallOutcome;
using QCHELPER::QelCall;

constexpr int kRtmpConfig = 261;
constexpr std::size_t kRtmpRecordSize = 1032;  // u32 size, u32 enabled, address text[1024]
constexpr std::size_t kRtmpAddressOffset = 8;
constexpr std::size_t kRtmpAddressSize = 1024;
constexpr int kLedConfig = 262;
constexpr std::size_t kLedRecordSize = 8;  // u32 size, u32 state (0 close, 1 open)
constexpr int kRestoreDefaults = 0xC002;
constexpr uint32_t kRestoreAllMask = 0x80000000u;
constexpr int kFactoryData = 1025;
constexpr int kReadKey = 1280;
constexpr int kWriteKey = 1281;
constexpr int kReboot = 4097;
constexpr int kSearchChannelMs = 2000;

// The device's two ids: the first four bytes of its context (null without one).
const uint16_t* DeviceIds(const QCHELPER::DeviceContextPtr& device) {
    return device ? &device->record.id0 : nullptr;
}

std::string Text(const char* key, unsigned resId) {
    return GetLangTextOrString("configuration", key, resId);
}

// True when a configuration call was done; otherwise its box: the
// unsupported text for a call the device library does not make, else failure.
bool ConfigCallDone(CWnd& page, CallOutcome outcome, const std::string& failure,
                    const char* caption) {
    if (outcome == CallOutcome::Done) {
        return true;
    }
    bool unsupported = outcome == CallOutcome::NotSupported;
    page.MessageBox(unsupported ? QCHELPER::UnsupportedText().c_str() : failure.c_str(), caption,
                    MB_OK | (unsupported ? MB_ICONWARNING : MB_ICONERROR));
    return false;
}

}  // namespace

void CDlgConfiguration::ShowBox(const std::string& text, const char* caption, UINT icon) {
    MessageBox(text.c_str(), caption, MB_OK | icon);
}

// ---- Camera record ------------------------------------------------------------------------

void CDlgConfiguration::OnSwitchIrCut() {
    SetCameraInfo(IDC_SWITCH_IRCUT, m_comboIrCut.GetCurSel());
}

void CDlgConfiguration::OnSwitchLight() {
    SetCameraInfo(IDC_SWITCH_LIGHT, m_comboLightMode.GetCurSel());
}

void CDlgConfiguration::SetCameraInfo(int controlId, int selection) {
    if (m_loginHandle == 0 || selection < 0) {
        return;
    }
    uint8_t record[QCHELPER::kCameraRecordSize] = {};
    int returned = 0;
    int rc = QELSDK_GetDeviceConfig(m_loginHandle, QCHELPER::kCameraConfig, 0, record,
                                    sizeof record, &returned);
    if (!QCHELPER::IsDone(QelCall::GetDeviceConfig, rc)) {
        ShowBox(Text("msgGetCameraInfoFailed", IDS_GET_CAMERA_INFO_FAILED), "GetDeviceConfig",
                MB_ICONERROR);
        return;
    }
    // Only the mode's byte changes; the rest goes back as read.
    if (controlId == IDC_SWITCH_IRCUT) {
        if (record[QCHELPER::kIrCutByte] == selection) {
            return;  // the device has this mode already
        }
        record[QCHELPER::kIrCutByte] = static_cast<uint8_t>(selection);
    } else {
        record[QCHELPER::kLightModeByte] = static_cast<uint8_t>(selection);
    }
    rc = QELSDK_SetDeviceConfig(m_loginHandle, QCHELPER::kCameraConfig, 0, record, sizeof record);
    if (!QCHELPER::IsDone(QelCall::SetDeviceConfig, rc)) {
        ShowBox(Text("msgSetCameraInfoFailed", IDS_SET_CAMERA_INFO_FAILED), "SetDeviceConfig",
                MB_ICONERROR);
        return;
    }
    if (controlId == IDC_SWITCH_IRCUT) {
        std::string mode = selection == 0   ? GetLangTextOrString("string", "szAuto", IDS_AUTO)
                           : selection == 1 ? GetLangTextOrString("string", "szOpen", IDS_OPEN)
                                            : GetLangTextOrString("string", "szClose", IDS_CLOSE);
        std::string caption = Text("msgCameraInfoTip", IDS_CAMERA_INFO_TIP);
        ShowBox(Text("msgSetCameraInfoResult", IDS_SET_CAMERA_INFO_RESULT) + mode, caption.c_str(),
                MB_ICONINFORMATION);
    } else {
        std::string caption = Text("msgLightModeTip", IDS_LIGHT_MODE_TIP);
        ShowBox(Text("msgSetLightModeResult", IDS_SET_LIGHT_MODE_RESULT), caption.c_str(),
                MB_ICONINFORMATION);
    }
}

// ---- Storage ------------------------------------------------------------------------------

void CDlgConfiguration::ReadStorageInfo() {
    if (m_loginHandle == 0) {
        return;
    }
    std::string text;
    switch (QCHELPER::ReadStorageText(m_loginHandle, QCHELPER::StorageUnits::Joined, text)) {
        case CallOutcome::Done: {
            SetDlgItemText(IDC_STORAGE, text.c_str());
            if (QCHELPER::DeviceContextPtr device = GetSelectedDevice()) {
                QCHELPER::PutAnsiField(device->storage, sizeof device->storage, text);
            }
            m_storageState = StorageState::Read;
            break;
        }
        case CallOutcome::NotSupported:
            // No capacity: the context keeps its storage text.
            SetDlgItemText(IDC_STORAGE, QCHELPER::UnsupportedText().c_str());
            m_storageState = StorageState::Unsupported;
            break;
        case CallOutcome::Failed:
            m_storageState = StorageState::Failed;
            break;
    }
}

// ---- RTMP address -------------------------------------------------------------------------

void CDlgConfiguration::GetRtmpConfig() {
    if (m_loginHandle == 0) {
        return;
    }
    uint8_t record[kRtmpRecordSize] = {};
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(sizeof record));
    int rc = QELSDK_GetDeviceConfig(m_loginHandle, kRtmpConfig, 0, record, sizeof record, nullptr);
    if (!ConfigCallDone(*this, QCHELPER::ReadCallResult(QCHELPER::GetConfigCall(kRtmpConfig), rc),
                        Text("msgGetRtmpUrlFailed", IDS_GET_RTMP_FAILED), "GetDeviceConfig")) {
        return;
    }
    CheckDlgButton(IDC_RTMP_ENABLE,
                   ORLEX::Bytes::loadLE32(record + 4) == 1 ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemText(IDC_RTMP_URL,
                   QCHELPER::FieldText(reinterpret_cast<const char*>(record) + kRtmpAddressOffset,
                                       kRtmpAddressSize)
                       .c_str());
}

void CDlgConfiguration::SetRtmpConfig() {
    if (m_loginHandle == 0) {
        return;
    }
    CString text;
    GetDlgItemText(IDC_RTMP_URL, text);
    std::string address = QCHELPER::WideToAnsi(text.str());
    if (address.size() >= kRtmpAddressSize) {
        // The record holds 1023 bytes and the terminator: a longer address is
        // refused rather than sent cut.
        ShowBox(Text("msgSetRtmpUrlFailed", IDS_SET_RTMP_FAILED), "SetDeviceConfig", MB_ICONERROR);
        return;
    }
    uint8_t record[kRtmpRecordSize] = {};
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(sizeof record));
    ORLEX::Bytes::storeLE32(record + 4, static_cast<uint32_t>(IsDlgButtonChecked(IDC_RTMP_ENABLE)));
    std::memcpy(record + kRtmpAddressOffset, address.data(), address.size());
    int rc = QELSDK_SetDeviceConfig(m_loginHandle, kRtmpConfig, 0, record, sizeof record);
    ConfigCallDone(*this, QCHELPER::ReadCallResult(QCHELPER::SetConfigCall(kRtmpConfig), rc),
                   Text("msgSetRtmpUrlFailed", IDS_SET_RTMP_FAILED), "SetDeviceConfig");
}

// ---- LED ----------------------------------------------------------------------------------

void CDlgConfiguration::GetLedStatus() {
    if (m_loginHandle == 0) {
        return;
    }
    uint8_t record[kLedRecordSize] = {};
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(sizeof record));
    int rc = QELSDK_GetDeviceConfig(m_loginHandle, kLedConfig, 0, record, sizeof record, nullptr);
    if (!ConfigCallDone(*this, QCHELPER::ReadCallResult(QCHELPER::GetConfigCall(kLedConfig), rc),
                        Text("msgGetLedStatusFailed", IDS_GET_LED_FAILED), "GetDeviceConfig")) {
        m_comboLed.SetCurSel(-1);
        return;
    }
    uint32_t state = ORLEX::Bytes::loadLE32(record + 4);
    if (state == 0 || state == 1) {
        m_comboLed.SetCurSel(static_cast<int>(state));
    }
}

void CDlgConfiguration::SetLedStatus() {
    if (m_loginHandle == 0) {
        return;
    }
    int selection = m_comboLed.GetCurSel();
    if (selection != 0 && selection != 1) {
        ShowBox(Text("msgSetLedStatusFailed", IDS_INVALID_PARAMETER), "SetDeviceConfig",
                MB_ICONERROR);
        return;
    }
    uint8_t record[kLedRecordSize] = {};
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(sizeof record));
    ORLEX::Bytes::storeLE32(record + 4, static_cast<uint32_t>(selection));
    int rc = QELSDK_SetDeviceConfig(m_loginHandle, kLedConfig, 0, record, sizeof record);
    if (!ConfigCallDone(*this, QCHELPER::ReadCallResult(QCHELPER::SetConfigCall(kLedConfig), rc),
                        Text("msgSetLedStatusFailed", IDS_SET_LED_FAILED), "SetDeviceConfig")) {
        m_comboLed.SetCurSel(-1);
    }
}

// ---- Search channel: factory data, device key, reboot -------------------------------------

bool CDlgConfiguration::WriteFactoryInfo() {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    auto box = [this](int id) {
        CString text;
        GetDlgItemText(id, text);
        return text.str();
    };
    QCHELPER::FactoryFields fields;
    fields.mac = box(IDC_MAC);
    fields.model = box(IDC_MODEL);
    fields.deviceNumber = box(IDC_DEVICE_NUMBER);
    fields.deviceName = box(IDC_DEVICE_NAME);
    fields.manufacturer = box(IDC_MANUFACTURER);
    fields.uuid = box(IDC_UUID);
    fields.cmei = box(IDC_CMEI);
    QELSDK::QELDEVPAYLOAD own{};
    QELSDK::QELDEVPAYLOAD record =
        QCHELPER::FactoryInfoRecord(fields, device ? device->record.payload : own);
    // Without a device no ids go: the library refuses (-1003) and this fails.
    int rc = QELSDK_AdvDeviceConfig(DeviceIds(device), kFactoryData, &record, sizeof record,
                                    nullptr, 0, kSearchChannelMs);
    return QCHELPER::IsDone(QelCall::AdvDeviceConfig, rc);
}

bool CDlgConfiguration::ReadDeviceKey(std::string& key) {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    QCHELPER::DeviceKeyBuffer buffer{};
    int rc = QELSDK_AdvDeviceConfig(DeviceIds(device), kReadKey, nullptr, 0, buffer.bytes,
                                    sizeof buffer.bytes, kSearchChannelMs);
    if (!QCHELPER::IsDone(QelCall::AdvDeviceConfig, rc)) {
        return false;
    }
    key = QCHELPER::DeviceKeyText(buffer);
    return true;
}

void CDlgConfiguration::GetDeviceKey(bool showSuccess, bool silent) {
    std::string key;
    if (ReadDeviceKey(key)) {
        SetDlgItemText(IDC_DEVICE_KEY, key.c_str());
        if (!silent && showSuccess) {
            ShowBox(Text("msgGetDevKeySuccess", IDS_GET_KEY_SUCCESS), "GetDevKey",
                    MB_ICONINFORMATION);
        }
    } else if (!silent) {
        ShowBox(Text("msgGetDevKeyFailed", IDS_GET_KEY_FAILED), "GetDevKey", MB_ICONERROR);
    }
}

bool CDlgConfiguration::WriteDeviceKey() {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    CString text;
    GetDlgItemText(IDC_DEVICE_KEY, text);
    QCHELPER::DeviceKeyBuffer buffer = QCHELPER::MakeDeviceKeyBuffer(text.str());
    int rc = QELSDK_AdvDeviceConfig(DeviceIds(device), kWriteKey, buffer.bytes, sizeof buffer.bytes,
                                    nullptr, 0, kSearchChannelMs);
    return QCHELPER::IsDone(QelCall::AdvDeviceConfig, rc);
}

void CDlgConfiguration::SetDeviceKey(bool showSuccess) {
    if (!WriteDeviceKey()) {
        ShowBox(Text("msgSetDevKeyFailed", IDS_SET_KEY_FAILED), "SetDevKey", MB_ICONERROR);
    } else if (showSuccess) {
        ShowBox(Text("msgSetDevKeySuccess", IDS_SET_KEY_SUCCESS), "SetDevKey", MB_ICONINFORMATION);
    }
}

void CDlgConfiguration::OnGetKey() {
    GetDeviceKey(ConsumeSilentConfirmation(), false);
}

void CDlgConfiguration::OnSetKey() {
    SetDeviceKey(ConsumeSilentConfirmation());
}

void CDlgConfiguration::RebootDevice() {
    QCHELPER::DeviceContextPtr device = GetSelectedDevice();
    QELSDK::QELDEVPAYLOAD own{};
    QELSDK::QELDEVPAYLOAD record = QCHELPER::RebootRecord(device ? device->record.payload : own);
    int rc = QELSDK_AdvDeviceConfig(DeviceIds(device), kReboot, &record, sizeof record, nullptr, 0,
                                    kSearchChannelMs);
    if (QCHELPER::IsDone(QelCall::AdvDeviceConfig, rc)) {
        ShowBox(Text("msgRebootsuccess", IDS_REBOOT_SUCCESS), "RebootDevice", MB_ICONINFORMATION);
    } else {
        ShowBox(Text("msgRebootTimeout", IDS_REBOOT_TIMEOUT), "RebootDevice", MB_ICONERROR);
    }
}

// ---- Factory defaults ---------------------------------------------------------------------

void CDlgConfiguration::ResetDevice() {
    if (m_loginHandle == 0) {
        return;
    }
    uint8_t record[8] = {};
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(sizeof record));
    ORLEX::Bytes::storeLE32(record + 4, kRestoreAllMask);
    int rc = QELSDK_DeviceCtrl(m_loginHandle, kRestoreDefaults, 0, record, sizeof record, 0, 0);
    switch (QCHELPER::ReadCallResult(QelCall::DeviceCtrl, rc)) {
        case CallOutcome::Done:
            ShowBox(GetLangTextOr("configuration", "msgResetsuccess", "恢复默认参数成功"),
                    "DeviceCtrl", MB_ICONINFORMATION);
            break;
        case CallOutcome::NotSupported:
            ShowBox(QCHELPER::UnsupportedText(), "DeviceCtrl", MB_ICONWARNING);
            break;
        case CallOutcome::Failed:
            ShowBox(GetLangTextOr("configuration", "msgResetfailed", "恢复默认参数失败"),
                    "DeviceCtrl", MB_ICONERROR);
            break;
    }
}
