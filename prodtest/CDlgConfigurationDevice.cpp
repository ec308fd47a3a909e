// The configuration page's device tree, activation (login, version, camera
// record, live video), logout, device buttons and the full-screen video.

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "camclient/QELSdkApi.h"
#include "platform/win32/WinBase.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CallResult.h"
#include "prodtest/DevicePassword.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/DeviceTree.h"
#include "prodtest/PageVideo.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

// The buttons that work only while a device is logged in.
const int kDeviceButtons[] = {IDC_AUDIO, IDC_SWITCH_IRCUT, IDC_SWITCH_LIGHT, IDC_RESET_DEVICE};

// The controls full-screen video hides, in this order.
const int kPageControls[] = {
    IDC_DEVICE_TREE,
    IDC_PTZ_UP_LEFT,
    IDC_PTZ_UP_RIGHT,
    IDC_PTZ_DOWN_LEFT,
    IDC_PTZ_DOWN_RIGHT,
    IDC_PTZ_LEFT,
    IDC_PTZ_DOWN,
    IDC_PTZ_UP,
    IDC_PTZ_RIGHT,
    IDC_PTZ_ZOOM_IN,
    IDC_PTZ_ZOOM_OUT,
    IDC_PTZ_FOCUS_NEAR,
    IDC_PTZ_FOCUS_FAR,
    IDC_PTZ_IRIS_OPEN,
    IDC_PTZ_IRIS_CLOSE,
    IDC_OPEN_DEVICE,
    IDC_PTZ_WIPER,
    IDC_PTZ_ASSISTANCE,
    IDC_PTZ_AUTO,
    IDC_TXT_ZOOM,
    IDC_TXT_FOCUS,
    IDC_TXT_IRIS,
    IDC_PTZ_GROUP,
    IDC_TXT_PTZ_SPEED,
    IDC_PTZ_SPEED,
    IDC_TXT_ACCOUNT,
    IDC_TXT_PASSWORD,
    IDC_TXT_STORAGE,
    IDC_TXT_WIFI_SIGNAL,
    IDC_LOGIN_ACCOUNT,
    IDC_LOGIN_PASSWORD,
    IDC_TXT_DEVICE_NAME,
    IDC_TXT_SERIAL_NUMBER,
    IDC_TXT_MANUFACTURER,
    IDC_TXT_MODEL,
    IDC_TXT_UUID,
    IDC_TXT_MAC,
    IDC_FACTORY_GROUP,
    IDC_DEVICE_NAME,
    IDC_DEVICE_NUMBER,
    IDC_MANUFACTURER,
    IDC_MODEL,
    IDC_UUID,
    IDC_MAC,
    IDC_CMEI,
    IDC_SET_FACTORY,
    IDC_TXT_IP_ADDRESS,
    IDC_TXT_NET_PORT,
    IDC_TXT_SUBNET_MASK,
    IDC_TXT_GATEWAY,
    IDC_TXT_DNS1,
    IDC_TXT_DNS2,
    IDC_NET_GROUP,
    IDC_IP_ADDRESS,
    IDC_NET_PORT,
    IDC_SUBNET_MASK,
    IDC_GATEWAY,
    IDC_DNS1,
    IDC_DNS2,
    IDC_SET_NETWORK,
    IDC_TXT_SOFTWARE,
    IDC_TXT_HARDWARE,
    IDC_SOFTWARE_VERSION,
    IDC_HARDWARE_VERSION,
    IDC_STORAGE,
    IDC_WIFI_SIGNAL,
    IDC_WIFI_TEST,
    IDC_DEVICE_OPS_GROUP,
    IDC_AUDIO,
    IDC_AUDIO_FORMAT,
    IDC_SWITCH_IRCUT,
    IDC_SWITCH_LIGHT,
    IDC_IRCUT_MODE,
    IDC_RESET_DEVICE,
    IDC_REBOOT,
    IDC_AUTO_CHECK,
};

constexpr std::size_t kVersionSize = 64;

}  // namespace

// ---- Tree --------------------------------------------------------------------------------

void CDlgConfiguration::FillDeviceTree() {
    QCHELPER::FillDeviceTree(GetParent(), m_treeDevices, m_devices);
}

QCHELPER::DeviceContextPtr CDlgConfiguration::GetSelectedDevice() const {
    return QCHELPER::SelectedDevice(m_treeDevices, m_devices);
}

void CDlgConfiguration::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    if (QCHELPER::DeviceContextPtr device = GetSelectedDevice()) {
        ShowDevice(*device);
    }
}

void CDlgConfiguration::ShowDevice(const QCHELPER::QELDEVCONTEXT& context) {
    QCHELPER::ShowSearchRecord(*this, context.record);
    SetDlgItemText(IDC_STORAGE,
                   QCHELPER::FieldText(context.storage, sizeof context.storage).c_str());
    SetDlgItemText(IDC_WIFI_SIGNAL, "");
    SetDlgItemText(IDC_DEVICE_KEY, "");
}

void CDlgConfiguration::OnTreeClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The press that made this click was seen by PreTranslateMessage (the
    // tree gets NM_CLICK before its selection moves).
    HTREEITEM item = m_treeDevices.HitTest(m_treeClickPoint);
    if (!item) {
        return;
    }
    m_treeDevices.SelectItem(item);
    m_treeDevices.SetFocus();
    m_treeDevices.Invalidate();
    SetDlgItemText(IDC_SERIAL_NUMBER, "");
    SetDlgItemText(IDC_MES_VERDICT, "");
}

void CDlgConfiguration::OnTreeDblClk(NMHDR*, LRESULT* result) {
    if (result) {
        *result = 0;
    }
    CString title;
    GetWindowText(title);
    if (title.str() != g_SavedPageTitle) {
        SetWindowText(g_SavedPageTitle.c_str());
    }
    // With autoRunEnable set and a result workbook chosen, the automatic
    // check starts here instead.
    if (TakeDoubleClickForCheck()) {
        return;
    }
    OnTreeActivate();
}

void CDlgConfiguration::OnTreeCustomDraw(NMHDR* hdr, LRESULT* result) {
    QCHELPER::DrawActiveItemRed(hdr, result, m_activeItem);
}

// ---- Activation --------------------------------------------------------------------------

void CDlgConfiguration::OnTreeActivate() {
    HTREEITEM selected = m_treeDevices.GetSelectedItem();
    if (!selected) {
        return;
    }
    HTREEITEM previous = m_activeItem;
    CloseDevice();
    if (selected != previous) {
        std::string address = m_treeDevices.GetItemText(selected).str();
        CString account;
        CString password;
        GetDlgItemText(IDC_LOGIN_ACCOUNT, account);
        GetDlgItemText(IDC_LOGIN_PASSWORD, password);
        LoginDevice(address, account.str(), password.str());
        if (m_loginHandle != 0) {
            CString type;
            GetDlgItemText(IDC_HARDWARE_VERSION, type);
            m_deviceType = type.str();
            StartLiveVideo();
            ReadStorageInfo();
            GetDeviceKey(false, true);
            m_activeItem = selected;
        }
    }
    m_treeDevices.Invalidate();
    m_treeDevices.UpdateWindow();
}

void CDlgConfiguration::CloseDevice() {
    m_activeItem = nullptr;
    StopAudio();
    StopLiveVideo();
    LogoutDevice();
    m_storageState = StorageState::NotRead;
}

void CDlgConfiguration::LoginDevice(const std::string& address, const std::string& account,
                                    const std::string& password) {
    CString portText;
    GetDlgItemText(IDC_LOGIN_PORT, portText);
    int port = std::atoi(portText.GetString());
    m_loginHandle =
        QELSDK_Login(QCHELPER::WideToAnsi(address).c_str(), port,
                     QCHELPER::WideToAnsi(account).c_str(), QCHELPER::WideToAnsi(password).c_str());
    bool checking = g_AutoCheckRunning == 1 && (AutoRunEnabled() != 0 || m_pageCheckRunning != 0);
    if (m_loginHandle != 0) {
        EnableDeviceButtons(true);
        // The password proved itself: it becomes the device-password setting.
        QCHELPER::KeepProvenDevicePassword(password);
        char version[kVersionSize] = {};
        if (QCHELPER::IsDone(QCHELPER::QelCall::QueryDevVersion,
                             QELSDK_QueryDevVersion(m_loginHandle, version, sizeof version))) {
            SetDlgItemText(IDC_SOFTWARE_VERSION,
                           QCHELPER::FieldText(version, sizeof version).c_str());
        }
        uint8_t camera[QCHELPER::kCameraRecordSize] = {};
        int returned = 0;
        if (QCHELPER::IsDone(QCHELPER::QelCall::GetDeviceConfig,
                             QELSDK_GetDeviceConfig(m_loginHandle, QCHELPER::kCameraConfig, 0,
                                                    camera, sizeof camera, &returned))) {
            m_comboLightMode.SetCurSel(camera[QCHELPER::kLightModeByte]);
            m_comboIrCut.SetCurSel(camera[QCHELPER::kIrCutByte]);
        }
    } else {
        if (checking) {
            return;  // the check reports the failed login itself
        }
        std::string text = QCHELPER::LoginFailureText(QELSDK_GetLastError(), ", ");
        MessageBox(text.c_str(), "Login", MB_OK | MB_ICONERROR);
    }
    if ((AutoRunEnabled() != 0 || m_pageCheckRunning != 0) && m_checkEvent) {
        ::SetEvent(m_checkEvent);
    }
}

void CDlgConfiguration::LogoutDevice() {
    if (m_loginHandle != 0) {
        QELSDK_Logout(m_loginHandle);
        m_loginHandle = 0;
    }
    EnableDeviceButtons(false);
}

void CDlgConfiguration::StartLiveVideo() {
    m_playHandle = QCHELPER::StartPageVideo(m_loginHandle, *this);
}

void CDlgConfiguration::StopLiveVideo() {
    QCHELPER::StopPageVideo(m_playHandle, *this);
}

void CDlgConfiguration::EnableDeviceButtons(bool enable) {
    for (int id : kDeviceButtons) {
        if (CWnd* button = GetDlgItem(id)) {
            button->EnableWindow(enable ? TRUE : FALSE);
        }
    }
}

// ---- Full screen ------------------------------------------------------------------------

void CDlgConfiguration::ShowPageControls(bool hide) {
    for (int id : kPageControls) {
        if (CWnd* control = GetDlgItem(id)) {
            control->ShowWindow(hide ? SW_HIDE : SW_SHOW);
        }
    }
}

void CDlgConfiguration::SetFullScreen(bool on) {
    CWnd* video = GetDlgItem(IDC_VIDEO);
    if (!video) {
        return;
    }
    if (!on) {
        m_fullScreenVideo.Leave(*this, *video);
        ShowPageControls(false);
        return;
    }
    ShowPageControls(true);
    m_fullScreenVideo.Enter(*this, *video);
}
