// The configuration page: construction, message map, start-up order,
// keyboard, silent commands, closing and destruction, the login fields.

#include "prodtest/CDlgConfiguration.h"

#include <cstdint>
#include <cstdlib>

#include "camclient/QELSdkApi.h"
#include "platform/win32/WinBase.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/DevicePassword.h"
#include "prodtest/ControlStates.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/Resource.h"

std::string g_SavedPageTitle;
std::atomic<int> g_AutoCheckRunning{0};
int g_RememberAutoVerify = 0;
int g_RememberAutoCheck = 0;

namespace {
constexpr DWORD kCloseRefusedMs = 1500;  // the box that refuses closing during a check
}  // namespace

// The page's commands and notifications. The later parts of the page add
// their rows here (prodtest/README.md lists them).
BEGIN_MESSAGE_MAP(CDlgConfiguration, CDialogEx)
ON_STN_DBLCLK(IDC_VIDEO, &CDlgConfiguration::OnVideoDblClk)
ON_COMMAND(IDC_OPEN_DEVICE, &CDlgConfiguration::OnOpenDevice)
ON_BN_CLICKED(IDC_FEEDER_CALIBRATION, &CDlgConfiguration::OnFeederCalibration)
ON_BN_CLICKED(IDC_TEMP_CALIBRATION, &CDlgConfiguration::OnTempCalibration)
ON_BN_CLICKED(IDC_ENCODE_CONFIG, &CDlgConfiguration::OnEncodeConfig)
ON_EN_CHANGE(IDC_LOGIN_ACCOUNT, &CDlgConfiguration::OnAccountChanged)
ON_EN_CHANGE(IDC_LOGIN_PORT, &CDlgConfiguration::OnPortChanged)
ON_NOTIFY(TVN_SELCHANGED, IDC_DEVICE_TREE, &CDlgConfiguration::OnTreeSelChanged)
ON_NOTIFY(NM_CLICK, IDC_DEVICE_TREE, &CDlgConfiguration::OnTreeClick)
ON_NOTIFY(NM_DBLCLK, IDC_DEVICE_TREE, &CDlgConfiguration::OnTreeDblClk)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_DEVICE_TREE, &CDlgConfiguration::OnTreeCustomDraw)
// Device operations, audio tests, Wi-Fi test and result workbook.
ON_BN_CLICKED(IDC_WIFI_TEST, &CDlgConfiguration::OnWifiTest)
ON_BN_CLICKED(IDC_AUDIO, &CDlgConfiguration::OnAudio)
ON_BN_CLICKED(IDC_REBOOT, &CDlgConfiguration::RebootDevice)
ON_BN_CLICKED(IDC_RESET_DEVICE, &CDlgConfiguration::ResetDevice)
ON_BN_CLICKED(IDC_SWITCH_IRCUT, &CDlgConfiguration::OnSwitchIrCut)
ON_BN_CLICKED(IDC_SWITCH_LIGHT, &CDlgConfiguration::OnSwitchLight)
ON_BN_CLICKED(IDC_GET_RTMP, &CDlgConfiguration::GetRtmpConfig)
ON_BN_CLICKED(IDC_SET_RTMP, &CDlgConfiguration::SetRtmpConfig)
ON_BN_CLICKED(IDC_GET_KEY, &CDlgConfiguration::OnGetKey)
ON_BN_CLICKED(IDC_SET_KEY, &CDlgConfiguration::OnSetKey)
ON_BN_CLICKED(IDC_GET_LED, &CDlgConfiguration::GetLedStatus)
ON_BN_CLICKED(IDC_SET_LED, &CDlgConfiguration::SetLedStatus)
ON_BN_CLICKED(IDC_SAVE_RESULT, &CDlgConfiguration::OnSaveResultClicked)
ON_BN_CLICKED(IDC_SET_FACTORY, &CDlgConfiguration::OnSetFactoryInfo)
ON_BN_CLICKED(IDC_SET_NETWORK, &CDlgConfiguration::OnSetNetInfo)
ON_BN_CLICKED(IDC_VERIFY, &CDlgConfiguration::OnVerify)
ON_CBN_SELCHANGE(IDC_VERIFY_KIND, &CDlgConfiguration::OnVerifyKindChanged)
ON_BN_CLICKED(IDC_AUTO_VERIFY, &CDlgConfiguration::OnAutoVerifyClicked)
ON_BN_CLICKED(IDC_AUTO_SAVE_MAC, &CDlgConfiguration::OnAutoSaveMacClicked)
ON_BN_CLICKED(IDC_WRITE_MAC_FILE, &CDlgConfiguration::OnWriteMacFile)
// Automatic check: its window and its settings.
ON_BN_CLICKED(IDC_AUTO_CHECK, &CDlgConfiguration::OnAutoCheckWindow)
ON_BN_CLICKED(IDC_AUTO_CONFIG, &CDlgConfiguration::OnAutoConfig)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDlgConfiguration::CDlgConfiguration(CWnd* parent) : CDialogEx(IDD_CONFIGURATION, parent) {}

CDlgConfiguration::~CDlgConfiguration() = default;

int CDlgConfiguration::AutoRunEnabled() {
    return QCHELPER::CConfigIni::Instance()->ReadInt("autoCheck", "autoRunEnable", 0);
}

BOOL CDlgConfiguration::OnInitDialog() {
    CDialogEx::OnInitDialog();

    m_videoEnlarged = 0;
    m_broadcastStopped = 1;
    std::string ini = QCHELPER::GetConfigIniPath();
    m_singleCheck = ReadIniInt("autoCheck", "singleCheck", "0", ini) != 0 ? 1 : 0;
    m_pageCheckRunning = 0;
    m_checkEvent = ::CreateEvent(nullptr, FALSE, FALSE, nullptr);

    // The login fields; the password is the device-password setting (a
    // secret, masked in its box).
    const QCHELPER::CConfigIni* config = QCHELPER::CConfigIni::Instance();
    SetDlgItemText(IDC_LOGIN_ACCOUNT, config->ReadString("public", "UserName", "admin").c_str());
    SetDlgItemText(IDC_LOGIN_PASSWORD, QCHELPER::DevicePassword().c_str());
    SetDlgItemText(IDC_LOGIN_PORT, config->ReadString("public", "TcpPort", "9008").c_str());

    LoadCaptions();
    // The title is saved once the language file gave it: the activation puts
    // the saved title back, which must not undo the translation.
    CString title;
    GetWindowText(title);
    g_SavedPageTitle = title.str();

    m_treeDevices.SubclassDlgItem(IDC_DEVICE_TREE, this);
    m_comboPtzSpeed.SubclassDlgItem(IDC_PTZ_SPEED, this);
    m_comboIrCut.SubclassDlgItem(IDC_IRCUT_MODE, this);
    m_comboLightMode.SubclassDlgItem(IDC_LIGHT_MODE, this);
    m_comboAudioFormat.SubclassDlgItem(IDC_AUDIO_FORMAT, this);
    m_comboAudioMode.SubclassDlgItem(IDC_AUDIO_MODE, this);
    m_comboVerifyKind.SubclassDlgItem(IDC_VERIFY_KIND, this);
    m_comboLed.SubclassDlgItem(IDC_LED_STATE, this);
    FillResourceLists();
    // The video area is the surface the device library draws into.
    mfc::CVideoSurface::Attach(::GetDlgItem(m_hWnd, IDC_VIDEO));

    // The controls of the page's parts, in this order.
    InitDeviceTreeImageList();
    BindPtzButtons();
    FillIrCutModeBox();
    FillLightModeBox();
    FillAudioBoxes();
    ResetDeviceHandles();
    FillVersionBox();
    FillDeviceTree();
    EnableDeviceButtons(false);
    RestoreAutoCheckBox();
    AddAutoCheckColours();

    if (AutoRunEnabled() == 0) {
        PostMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_DEVICE, BN_CLICKED), 0);
    }
    if (ReadIniInt("autoCheck", "enable", "0", ini) == 0) {
        if (CWnd* autoCheck = GetDlgItem(IDC_AUTO_CHECK)) {
            autoCheck->EnableWindow(FALSE);
        }
    }
    // The remembered MAC and result workbooks are taken up again.
    ReopenMacWorkbook(true);
    RestoreSaveResultCheck();
    SetControlStateOwner(this);
    return TRUE;
}

BOOL CDlgConfiguration::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_treeDevices.GetSafeHwnd()) {
        // The tree's click handler hit-tests this point.
        m_treeClickPoint = CPoint(static_cast<int16_t>(LOWORD(pMsg->lParam)),
                                  static_cast<int16_t>(HIWORD(pMsg->lParam)));
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        // Escape never closes the page; it only leaves the enlarged video.
        if (m_videoEnlarged) {
            m_videoEnlarged = 0;
            SetFullScreen(false);
        }
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        // Enter is the barcode scanner's end of a code: the scanner chain of
        // the identifier boxes runs here; it never closes the page.
        RunScannerChain(pMsg->hwnd);
        return TRUE;
    }
    // A Wi-Fi measurement by hand lands in the result workbook; during the
    // automatic check its own writer does that.
    if (pMsg->message == WM_BANDWIDTH_RESULT && AutoRunEnabled() == 0) {
        WriteBandwidthResult();
    }
    if (pMsg->message == WM_RESUME_SCAN && pMsg->hwnd == m_hWnd) {
        OnResumeScan();
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

BOOL CDlgConfiguration::OnCommand(WPARAM wParam, LPARAM lParam) {
    // Every command handler runs inside its own scope: a marked (silent)
    // command skips its first confirmation, and the mark ends with it.
    QCHELPER::CSilentCommands::Scope scope(m_silent, lParam);
    return CDialogEx::OnCommand(wParam, lParam);
}

void CDlgConfiguration::OnOpenDevice() {
    OnTreeDblClk(nullptr, nullptr);
}

void CDlgConfiguration::OnClose() {
    if (g_AutoCheckRunning == 1) {
        ::MessageBoxTimeoutW(m_hWnd, "自动化测试中,请等待测试结束再重试...", "提示",
                             MB_OK | MB_ICONINFORMATION, 0, kCloseRefusedMs);
        return;
    }
    Default();
}

BOOL CDlgConfiguration::DestroyWindow() {
    if (m_hWnd) {
        CloseDevice();
        mfc::JoinPumping(m_autoCheckWorker);
        if (m_checkEvent) {
            ::CloseHandle(m_checkEvent);
            m_checkEvent = nullptr;
        }
        g_RememberAutoVerify = IsDlgButtonChecked(IDC_AUTO_VERIFY) == BST_CHECKED ? 1 : 0;
        g_RememberAutoCheck = IsDlgButtonChecked(IDC_AUTO_CHECK_BOX) == BST_CHECKED ? 1 : 0;
        // (The MAC workbook's application is released here by its part.)
        CloseMacWorkbook(false);
        ReleaseControlStateOwner(this);
    }
    return CDialogEx::DestroyWindow();
}

HBRUSH CDlgConfiguration::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
    HBRUSH brush = CDialogEx::OnCtlColor(dc, wnd, ctlColor);
    return wnd ? m_colourRules.Colour(dc, wnd->GetDlgCtrlID(), brush) : brush;
}

void CDlgConfiguration::OnAccountChanged() {
    CString text;
    GetDlgItemText(IDC_LOGIN_ACCOUNT, text);
    QCHELPER::CConfigIni::Instance()->WriteString("public", "UserName", text.str());
}

void CDlgConfiguration::OnPortChanged() {
    CString text;
    GetDlgItemText(IDC_LOGIN_PORT, text);
    QCHELPER::CConfigIni::Instance()->WriteString("public", "TcpPort", text.str());
}

void CDlgConfiguration::OnVideoDblClk() {
    if (m_loginHandle == 0 || m_playHandle == 0) {
        return;
    }
    m_videoEnlarged = m_videoEnlarged ? 0 : 1;
    SetFullScreen(m_videoEnlarged != 0);
}

int CDlgConfiguration::GetPtzSpeed() const {
    return m_comboPtzSpeed.GetCurSel() + 1;
}

int CDlgConfiguration::ReadIniInt(const std::string& section, const std::string& key,
                                  const std::string& defaultText, const std::string& file) {
    std::string text = QCHELPER::ReadIniText(section, key, file);
    int value = text.empty() ? 0 : std::atoi(text.c_str());
    return value > 0 ? value : std::atoi(defaultText.c_str());
}

std::string CDlgConfiguration::ReadIniString(const std::string& section, const std::string& key) {
    return QCHELPER::ReadIniText(section, key, QCHELPER::GetConfigIniPath());
}
