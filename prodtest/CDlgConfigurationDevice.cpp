// The configuration page's device tree, activation (login, version, camera
// record, live video), logout, device buttons and the full-screen video.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "camclient/QELSdkApi.h"
#include "platform/win32/WinBase.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgConfiguration.h"
#include "prodtest/CQelCfgHelperDlg.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/CallResult.h"
#include "prodtest/DeviceRecords.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {

// The boxes a tree selection fills from the device's search record
// (payload offsets and field widths).
struct RecordField {
    int id;
    std::size_t offset;
    std::size_t width;
};
const RecordField kRecordFields[] = {
    {IDC_SOFTWARE_VERSION, 320, 32},
    {IDC_HARDWARE_VERSION, 288, 32},
    {IDC_DEVICE_NAME, 222, 24},
    {IDC_DEVICE_NUMBER, 132, 64},
    {IDC_MANUFACTURER, 246, 32},
    {IDC_MODEL, 112, 20},
    {IDC_UUID, 412, 32},
    {IDC_MAC, 56, 24},
    {IDC_CMEI, 456, 32},
    {IDC_IP_ADDRESS, 8, 16},
    {IDC_SUBNET_MASK, 40, 16},
    {IDC_GATEWAY, 24, 16},
    {IDC_DNS1, 80, 16},
    {IDC_DNS2, 96, 16},
};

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
    int wanted = -1;
    if (auto* main = dynamic_cast<CQelCfgHelperDlg*>(GetParent())) {
        bool checkedOnly =
            QCHELPER::CConfigIni::Instance()->ReadInt("configuration", "showAll", 0) != 0;
        main->GetDeviceContexts(m_devices, checkedOnly);
        wanted = main->GetSelectedDeviceIndex(checkedOnly);
    }
    m_treeDevices.SetRedraw(FALSE);
    m_treeDevices.DeleteAllItems();
    for (std::size_t i = 0; i < m_devices.size(); ++i) {
        if (!m_devices[i]) {
            continue;
        }
        std::string address = QCHELPER::DeviceAddress(m_devices[i]->record);
        HTREEITEM item = m_treeDevices.InsertItem(
            TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM, address.c_str(), 0, 0, 0, 0,
            static_cast<LPARAM>(i), TVI_ROOT, TVI_LAST);
        if (static_cast<int>(i) == wanted) {
            m_treeDevices.SelectItem(item);
            m_treeDevices.SetFocus();
        }
    }
    m_treeDevices.SetRedraw(TRUE);
}

QCHELPER::DeviceContextPtr CDlgConfiguration::GetSelectedDevice() const {
    HTREEITEM item = m_treeDevices.GetSelectedItem();
    if (!item) {
        return {};
    }
    std::size_t index = m_treeDevices.GetItemData(item);
    return index < m_devices.size() ? m_devices[index] : QCHELPER::DeviceContextPtr();
}

void CDlgConfiguration::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    if (QCHELPER::DeviceContextPtr device = GetSelectedDevice()) {
        ShowDevice(*device);
    }
}

void CDlgConfiguration::ShowDevice(const QCHELPER::QELDEVCONTEXT& context) {
    const auto* payload = reinterpret_cast<const char*>(&context.record.payload);
    for (const RecordField& f : kRecordFields) {
        SetDlgItemText(f.id, QCHELPER::FieldText(payload + f.offset, f.width).c_str());
    }
    char port[16];
    std::snprintf(
        port, sizeof port, "%d",
        static_cast<int32_t>(ORLEX::Bytes::loadLE32(reinterpret_cast<const uint8_t*>(payload))));
    SetDlgItemText(IDC_NET_PORT, port);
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
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(hdr);
    *result = CDRF_DODEFAULT;
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        *result = CDRF_NOTIFYITEMDRAW;
    } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && m_activeItem &&
               reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec) == m_activeItem) {
        draw->clrText = RGB(255, 0, 0);
    }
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
        QCHELPER::CSecretsStore* secrets = QCHELPER::CSecretsStore::Instance();
        if (secrets->Get("public", "Password", "morvu462") != password) {
            secrets->Set("public", "Password", password);
            secrets->Save();
        }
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
    if (m_loginHandle == 0) {
        return;
    }
    m_playHandle =
        QELSDK_VideoRealPlay(m_loginHandle, 0, 0, 0, ::GetDlgItem(m_hWnd, IDC_VIDEO), 0, 0);
}

void CDlgConfiguration::StopLiveVideo() {
    if (m_playHandle == 0) {
        return;
    }
    QELSDK_VideoStopRealPlay(m_playHandle);
    m_playHandle = 0;
    if (CWnd* video = GetDlgItem(IDC_VIDEO)) {
        mfc::CVideoSurface::Clear(video->m_hWnd);
        video->Invalidate();
        video->UpdateWindow();
    }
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
        ::SetWindowPlacement(video->m_hWnd, &m_videoPlacement);
        ::SetWindowPlacement(m_hWnd, &m_pagePlacement);
        ShowPageControls(false);
        return;
    }
    ShowPageControls(true);
    ::GetWindowPlacement(video->m_hWnd, &m_videoPlacement);
    ::GetWindowPlacement(m_hWnd, &m_pagePlacement);
    int screenWidth = ::GetSystemMetrics(SM_CXSCREEN);
    int screenHeight = ::GetSystemMetrics(SM_CYSCREEN);
    CRect window;
    CRect client;
    GetWindowRect(&window);
    GetClientRect(&client);
    ClientToScreen(&client);
    // The page's client area covers the whole screen; its frame lies outside.
    WINDOWPLACEMENT page = m_pagePlacement;
    page.showCmd = SW_SHOWNORMAL;
    page.rcNormalPosition = RECT{window.left - client.left, window.top - client.top,
                                 window.right + screenWidth - client.right,
                                 window.bottom + screenHeight - client.bottom};
    ::SetWindowPlacement(m_hWnd, &page);
    video->MoveWindow(0, 0, screenWidth, screenHeight);
}
