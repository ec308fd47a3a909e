// The configuration page's set-up: captions from the language file, the
// tree's images, the PTZ buttons, the mode boxes, the remembered check box,
// and the two calibration commands.

#include <vector>

#include "camclient/QELSdkApi.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CallResult.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/DeviceTreeImages.h"
#include "prodtest/LangText.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"

namespace {

// The control texts of section configuration of the language file.
struct CaptionKey {
    const char* key;
    int id;
};
const CaptionKey kCaptionKeys[] = {
    {"ptzGroupBox", IDC_PTZ_GROUP},
    {"btnAuto", IDC_PTZ_AUTO},
    {"btnZoomIn", IDC_PTZ_ZOOM_IN},
    {"btnZoomOut", IDC_PTZ_ZOOM_OUT},
    {"btnFocusNear", IDC_PTZ_FOCUS_NEAR},
    {"btnFocusFar", IDC_PTZ_FOCUS_FAR},
    {"btnIrisOpen", IDC_PTZ_IRIS_OPEN},
    {"btnIrisClose", IDC_PTZ_IRIS_CLOSE},
    {"btnLight", IDC_OPEN_DEVICE},
    {"btnWiper", IDC_PTZ_WIPER},
    {"btnAssistance", IDC_PTZ_ASSISTANCE},
    {"txtZoom", IDC_TXT_ZOOM},
    {"txtFocus", IDC_TXT_FOCUS},
    {"txtIris", IDC_TXT_IRIS},
    {"txtPtzSpeed", IDC_TXT_PTZ_SPEED},
    {"txtFactoryGroupBox", IDC_FACTORY_GROUP},
    {"txtDeviceName", IDC_TXT_DEVICE_NAME},
    {"txtSerialNumber", IDC_TXT_SERIAL_NUMBER},
    {"txtManufacture", IDC_TXT_MANUFACTURER},
    {"txtModel", IDC_TXT_MODEL},
    {"txtNetGroupBox", IDC_NET_GROUP},
    {"txtIPAddress", IDC_TXT_IP_ADDRESS},
    {"txtPort", IDC_TXT_NET_PORT},
    {"txtSubMask", IDC_TXT_SUBNET_MASK},
    {"txtGateway", IDC_TXT_GATEWAY},
    {"txtAccount", IDC_TXT_ACCOUNT},
    {"txtPwd", IDC_TXT_PASSWORD},
    {"txtTcpPort", IDC_TXT_TCP_PORT},
    {"btnAudioTalk", IDC_AUDIO},
    {"btnSwtchIrcut", IDC_SWITCH_IRCUT},
    {"btnSwtchLight", IDC_SWITCH_LIGHT},
    {"btnRestoreConfig", IDC_RESET_DEVICE},
    {"btnTempCalibrate", IDC_TEMP_CALIBRATION},
    {"btnFeedMachine", IDC_FEEDER_CALIBRATION},
    {"btnEncodeConfig", IDC_ENCODE_CONFIG},
    {"txtDevSoftware", IDC_TXT_SOFTWARE},
    {"txtDevHardware", IDC_TXT_HARDWARE},
    {"txtDevStorage", IDC_TXT_STORAGE},
    {"txtDevWifiSignal", IDC_TXT_WIFI_SIGNAL},
    {"btnNetworkTest", IDC_WIFI_TEST},
    {"txtSaveResult", IDC_SAVE_RESULT},
    {"btnModify", IDC_SET_FACTORY},
    {"btnModify", IDC_SET_NETWORK},
    {"btnReboot", IDC_REBOOT},
    {"btnAutocheck", IDC_AUTO_CHECK},
    {"btnAutoConfig", IDC_AUTO_CONFIG},
    {"btnGet", IDC_GET_RTMP},
    {"btnGet", IDC_GET_LED},
    {"btnSet", IDC_SET_RTMP},
    {"btnSet", IDC_SET_LED},
    {"txtEnable", IDC_RTMP_ENABLE},
    {"txtSaveMac", IDC_AUTO_SAVE_MAC},
    {"btnWriteCode", IDC_WRITE_CODE},
    {"btnPrint", IDC_PRINT},
    {"btnUnbind", IDC_UNBIND},
    {"btnMesConfig", IDC_MES_CONFIG},
};

// The list entries the dialog resource gives its combo boxes.
struct ComboItems {
    int id;
    std::vector<const char*> items;
};
const ComboItems kResourceComboItems[] = {
    {IDC_PTZ_SPEED, {"1", "2", "3", "4", "5", "6", "7", "8"}},
    {IDC_AUDIO_FORMAT, {"PCM", "G711A", "G711U"}},
    {IDC_LED_STATE, {"close", "open"}},
};

constexpr int kFeederCalibration = 0xC003;
constexpr int kTempCalibration = 0xC004;

}  // namespace

void CDlgConfiguration::LoadCaptions() {
    std::string language = ReadLanguageSetting();
    if (!language.empty()) {
        std::string file = g_ModuleDir + language;
        SetWindowText(QCHELPER::ReadIniText("configuration", "caption", file).c_str());
        for (const CaptionKey& c : kCaptionKeys) {
            SetDlgItemText(c.id, QCHELPER::ReadIniText("configuration", c.key, file).c_str());
        }
    }
    SetDlgItemText(IDC_GET_KEY, GetLangText("string", "szGet", IDS_GET).c_str());
    SetDlgItemText(IDC_SET_KEY, GetLangText("string", "szSet", IDS_SET).c_str());
    SetDlgItemText(IDC_VERIFY, GetLangText("string", "szVerify", IDS_VERIFY).c_str());
    SetDlgItemText(IDC_AUTO_VERIFY,
                   GetLangText("configuration", "txtAutoVerify", IDS_AUTO_VERIFY).c_str());
    SetDlgItemText(IDC_TXT_VERSION,
                   (GetLangText("string", "szVersion", IDS_VERSION) + ":").c_str());
}

void CDlgConfiguration::InitDeviceTreeImageList() {
    QCHELPER::InitDeviceTreeImageList(m_treeImages, m_treeDevices);
}

void CDlgConfiguration::FillResourceLists() {
    for (const ComboItems& c : kResourceComboItems) {
        for (const char* item : c.items) {
            SendDlgItemMessage(c.id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        }
    }
}

void CDlgConfiguration::BindPtzButtons() {
    m_comboPtzSpeed.SetCurSel(kPtzSpeedEntry);
    for (int i = 0; i < 14; ++i) {
        m_ptzButtons[i].SubclassDlgItem(static_cast<UINT>(CQelPTZButton::ControlOfIndex(i)), this);
    }
}

void CDlgConfiguration::FillIrCutModeBox() {
    m_comboIrCut.ResetContent();
    m_comboIrCut.AddString(GetLangTextOr("configuration", "boxIrcutAuto", "自动").c_str());
    m_comboIrCut.AddString(GetLangTextOr("configuration", "boxIrcutOpen", "开").c_str());
    m_comboIrCut.AddString(GetLangTextOr("configuration", "boxIrcutClose", "关").c_str());
    m_comboIrCut.SetCurSel(0);
}

void CDlgConfiguration::FillLightModeBox() {
    struct Entry {
        const char* key;
        unsigned resId;
    };
    static const Entry kEntries[] = {
        {"boxHardInfraredLight", IDS_HARD_INFRARED},
        {"boxDoubleLight", IDS_DOUBLE_LIGHT},
        {"boxSoftInfraredLight", IDS_SOFT_INFRARED},
        {"boxWarmLight", IDS_WARM_LIGHT},
        {"boxFullColor", IDS_FULL_COLOR},
    };
    m_comboLightMode.ResetContent();
    for (const Entry& e : kEntries) {
        m_comboLightMode.AddString(GetLangTextOrString("configuration", e.key, e.resId).c_str());
    }
    m_comboLightMode.SetCurSel(0);
}

void CDlgConfiguration::ResetDeviceHandles() {
    m_activeItem = nullptr;
    m_loginHandle = 0;
    m_playHandle = 0;
}

void CDlgConfiguration::RestoreAutoCheckBox() {
    if (g_RememberAutoCheck) {
        CheckDlgButton(IDC_AUTO_CHECK_BOX, BST_CHECKED);
    }
}

void CDlgConfiguration::OnFeederCalibration() {
    RunCalibration(kFeederCalibration, "喂食机校准成功", "喂食机校准失败");
}

void CDlgConfiguration::OnTempCalibration() {
    RunCalibration(
        kTempCalibration,
        GetLangText("configuration", "msgTempCalibrateSuccess", IDS_TEMP_CALIBRATE_OK),
        GetLangText("configuration", "msgTempCalibrateFailed", IDS_TEMP_CALIBRATE_FAILED));
}

void CDlgConfiguration::RunCalibration(int command, const std::string& success,
                                       const std::string& failure) {
    if (m_loginHandle == 0) {
        return;
    }
    int rc = QELSDK_DeviceCtrl(m_loginHandle, command, 0, nullptr, 0, 0, 0);
    switch (QCHELPER::ReadCallResult(QCHELPER::QelCall::DeviceCtrl, rc)) {
        case QCHELPER::CallOutcome::Done:
            MessageBox(success.c_str(), "DeviceCtrl", MB_OK | MB_ICONINFORMATION);
            break;
        case QCHELPER::CallOutcome::NotSupported:
            MessageBox(QCHELPER::UnsupportedText().c_str(), "DeviceCtrl", MB_OK | MB_ICONWARNING);
            break;
        case QCHELPER::CallOutcome::Failed:
            MessageBox(failure.c_str(), "DeviceCtrl", MB_OK | MB_ICONERROR);
            break;
    }
}
