#include "prodtest/CDlgDevicePage.h"

#include <cstdint>

#include "camclient/QELSdkApi.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CallResult.h"
#include "prodtest/DevicePassword.h"
#include "prodtest/DeviceTree.h"
#include "prodtest/DeviceTreeImages.h"
#include "prodtest/LangText.h"
#include "prodtest/PageVideo.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"

namespace {
constexpr int kDevicePagePort = 9008;  // these pages never read [public] TcpPort
constexpr int kDefaultSpeedEntry = 4;  // "5"
const char* const kSpeeds[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
}  // namespace

BEGIN_MESSAGE_MAP(CDlgDevicePage, CDialogEx)
ON_NOTIFY(TVN_SELCHANGED, IDC_DEVICE_TREE, &CDlgDevicePage::OnTreeSelChanged)
ON_NOTIFY(NM_DBLCLK, IDC_DEVICE_TREE, &CDlgDevicePage::OnTreeDblClk)
ON_NOTIFY(NM_CLICK, IDC_DEVICE_TREE, &CDlgDevicePage::DeviceTreeOnClick)
ON_NOTIFY(NM_CUSTOMDRAW, IDC_DEVICE_TREE, &CDlgDevicePage::OnTreeCustomDraw)
ON_COMMAND(IDC_OPEN_DEVICE, &CDlgDevicePage::OnOpenDevice)
ON_EN_CHANGE(IDC_LOGIN_ACCOUNT, &CDlgDevicePage::OnAccountChanged)
ON_WM_CLOSE()
END_MESSAGE_MAP()

CDlgDevicePage::CDlgDevicePage(UINT templateId, CWnd* parent) : CDialogEx(templateId, parent) {}

CDlgDevicePage::~CDlgDevicePage() = default;

// ---- Start-up -------------------------------------------------------------------------------

BOOL CDlgDevicePage::OnInitDialog() {
    CDialogEx::OnInitDialog();
    ShowLoginFields();
    LoadCaptions();
    InitDeviceTreeImageList();
    BindPtzButtons();
    FillModeBoxes();
    ResetDeviceHandles();
    FillDeviceTree();
    EnableDeviceButtons(false);
    PostOpenDevice();
    return TRUE;
}

void CDlgDevicePage::ShowLoginFields() {
    SetDlgItemText(
        IDC_LOGIN_ACCOUNT,
        QCHELPER::CConfigIni::Instance()->ReadString("public", "UserName", "admin").c_str());
    SetDlgItemText(IDC_LOGIN_PASSWORD, QCHELPER::DevicePassword().c_str());
}

void CDlgDevicePage::InitDeviceTreeImageList() {
    m_treeDevices.SubclassDlgItem(IDC_DEVICE_TREE, this);
    QCHELPER::InitDeviceTreeImageList(m_treeImages, m_treeDevices);
    // The video area is the surface the device library draws into.
    mfc::CVideoSurface::Attach(::GetDlgItem(m_hWnd, IDC_VIDEO));
}

void CDlgDevicePage::BindPtzButtons() {
    m_comboPtzSpeed.SubclassDlgItem(IDC_PTZ_SPEED, this);
    m_comboPtzSpeed.ResetContent();
    for (const char* speed : kSpeeds) {
        m_comboPtzSpeed.AddString(speed);
    }
    m_comboPtzSpeed.SetCurSel(kDefaultSpeedEntry);
    for (int i = 0; i < 14; ++i) {
        m_ptzButtons[i].SubclassDlgItem(static_cast<UINT>(CQelPTZButton::ControlOfIndex(i)), this);
    }
}

void CDlgDevicePage::ResetDeviceHandles() {
    m_currentItem = nullptr;
    m_loginHandle = 0;
    m_playHandle = 0;
}

void CDlgDevicePage::FillDeviceTree() {
    QCHELPER::FillDeviceTree(GetParent(), m_treeDevices, m_devices);
}

void CDlgDevicePage::LoadPageCaptions(const std::vector<LangCaption>& pageCaptions) {
    std::vector<LangCaption> captions = {
        {IDC_PTZ_GROUP, "ptzGroupBox"},        {IDC_PTZ_AUTO, "btnAuto"},
        {IDC_PTZ_ZOOM_IN, "btnZoomIn"},        {IDC_PTZ_ZOOM_OUT, "btnZoomOut"},
        {IDC_PTZ_FOCUS_NEAR, "btnFocusNear"},  {IDC_PTZ_FOCUS_FAR, "btnFocusFar"},
        {IDC_PTZ_IRIS_OPEN, "btnIrisOpen"},    {IDC_PTZ_IRIS_CLOSE, "btnIrisClose"},
        {IDC_OPEN_DEVICE, "btnLight"},         {IDC_PTZ_WIPER, "btnWiper"},
        {IDC_PTZ_ASSISTANCE, "btnAssistance"}, {IDC_TXT_ZOOM, "txtZoom"},
        {IDC_TXT_FOCUS, "txtFocus"},           {IDC_TXT_IRIS, "txtIris"},
        {IDC_TXT_PTZ_SPEED, "txtPtzSpeed"},    {IDC_NET_GROUP, "txtNetGroupBox"},
        {IDC_TXT_IP_ADDRESS, "txtIPAddress"},  {IDC_TXT_NET_PORT, "txtPort"},
        {IDC_TXT_SUBNET_MASK, "txtSubMask"},   {IDC_TXT_GATEWAY, "txtGateway"},
        {IDC_TXT_ACCOUNT, "txtAccount"},       {IDC_TXT_PASSWORD, "txtPwd"},
        {IDC_TXT_SOFTWARE, "txtDevSoftware"},  {IDC_TXT_HARDWARE, "txtDevHardware"},
    };
    captions.insert(captions.end(), pageCaptions.begin(), pageCaptions.end());
    LoadLangCaptions(*this, "configuration", captions);
}

void CDlgDevicePage::PostOpenDevice() {
    PostMessage(WM_COMMAND, MAKEWPARAM(IDC_OPEN_DEVICE, BN_CLICKED), 0);
}

// ---- Tree -----------------------------------------------------------------------------------

QCHELPER::DeviceContextPtr CDlgDevicePage::GetSelectedDevice() const {
    return QCHELPER::SelectedDevice(m_treeDevices, m_devices);
}

void CDlgDevicePage::OnTreeSelChanged(NMHDR*, LRESULT* result) {
    *result = 0;
    if (QCHELPER::DeviceContextPtr device = GetSelectedDevice()) {
        ShowDevice(*device);
    }
}

void CDlgDevicePage::ShowDevice(const QCHELPER::QELDEVCONTEXT& context) {
    QCHELPER::ShowSearchRecord(*this, context.record);
}

void CDlgDevicePage::DeviceTreeOnClick(NMHDR*, LRESULT* result) {
    *result = 0;
    // The press that made this click was seen by PreTranslateMessage.
    HTREEITEM item = m_treeDevices.HitTest(m_treeClickPoint);
    if (!item) {
        return;
    }
    m_treeDevices.SelectItem(item);
    m_treeDevices.SetFocus();
    m_treeDevices.UpdateWindow();
}

void CDlgDevicePage::OnTreeDblClk(NMHDR*, LRESULT* result) {
    if (result) {
        *result = 0;
    }
    HTREEITEM selected = m_treeDevices.GetSelectedItem();
    if (!selected) {
        return;
    }
    if (selected == m_currentItem) {
        CloseDevice();
    } else {
        CloseDevice();
        OpenDevice(selected);
        // Also after a failed login: the item is marked, a second
        // double-click only clears the marking.
        m_currentItem = selected;
    }
    m_treeDevices.Invalidate();
    m_treeDevices.UpdateWindow();
}

void CDlgDevicePage::OnTreeCustomDraw(NMHDR* hdr, LRESULT* result) {
    QCHELPER::DrawActiveItemRed(hdr, result, m_currentItem);
}

void CDlgDevicePage::OnOpenDevice() {
    OnTreeDblClk(nullptr, nullptr);
}

// ---- The open device ------------------------------------------------------------------------

void CDlgDevicePage::OpenDevice(HTREEITEM item) {
    std::string address = m_treeDevices.GetItemText(item).str();
    CString account;
    CString password;
    GetDlgItemText(IDC_LOGIN_ACCOUNT, account);
    GetDlgItemText(IDC_LOGIN_PASSWORD, password);
    if (LoginDevice(address, account.str(), password.str())) {
        StartVideo();
    }
}

void CDlgDevicePage::CloseDevice() {
    m_currentItem = nullptr;
    StopVideo();
    Logout();
}

bool CDlgDevicePage::LoginDevice(const std::string& address, const std::string& account,
                                 const std::string& password) {
    m_loginHandle =
        QELSDK_Login(QCHELPER::WideToAnsi(address).c_str(), kDevicePagePort,
                     QCHELPER::WideToAnsi(account).c_str(), QCHELPER::WideToAnsi(password).c_str());
    if (m_loginHandle == 0) {
        std::string text = QCHELPER::LoginFailureText(QELSDK_GetLastError(), ",");
        MessageBox(text.c_str(), "Login", MB_OK | MB_ICONERROR);
        return false;
    }
    QCHELPER::KeepProvenDevicePassword(password);
    return true;
}

void CDlgDevicePage::Logout() {
    if (m_loginHandle != 0) {
        QELSDK_Logout(m_loginHandle);
        m_loginHandle = 0;
    }
    EnableDeviceButtons(false);
}

void CDlgDevicePage::EnableDeviceButtons(bool) {}

void CDlgDevicePage::StartVideo() {
    m_playHandle = QCHELPER::StartPageVideo(m_loginHandle, *this);
}

void CDlgDevicePage::StopVideo() {
    QCHELPER::StopPageVideo(m_playHandle, *this);
}

int CDlgDevicePage::GetPtzSpeed() const {
    return m_comboPtzSpeed.GetCurSel() + 1;
}

// ---- Keys, login fields, closing ------------------------------------------------------------

BOOL CDlgDevicePage::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_treeDevices.GetSafeHwnd()) {
        // The tree's click handler hit-tests this point.
        m_treeClickPoint = CPoint(static_cast<int16_t>(LOWORD(pMsg->lParam)),
                                  static_cast<int16_t>(HIWORD(pMsg->lParam)));
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE) {
        EscapePressed();
        return TRUE;
    }
    if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) {
        return TRUE;
    }
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgDevicePage::OnAccountChanged() {
    CString text;
    GetDlgItemText(IDC_LOGIN_ACCOUNT, text);
    QCHELPER::CConfigIni::Instance()->WriteString("public", "UserName", text.str());
}

void CDlgDevicePage::OnClose() {
    std::string text = GetLangText("configuration", "msgExitConfiguration", IDS_EXIT_CONFIGURATION);
    std::string caption = GetLangText("configuration", "msgExitTip", IDS_EXIT_CONFIGURATION_TIP);
    if (MessageBox(text.c_str(), caption.c_str(), MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) !=
        IDYES) {
        return;
    }
    Default();
}

BOOL CDlgDevicePage::DestroyWindow() {
    if (m_hWnd) {
        CloseDevice();
    }
    return CDialogEx::DestroyWindow();
}
