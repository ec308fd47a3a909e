// The main dialog: construction, start-up order, message map, captions,
// combo boxes, clock-sync timer, About box, closing and language change.

#include "prodtest/CQelCfgHelperDlg.h"

#include <ctime>

#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/AudioTestConfig.h"
#include "prodtest/AutoCheckSettings.h"
#include "prodtest/CAboutDlg.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/DevicePassword.h"
#include "prodtest/LangText.h"
#include "prodtest/LocalAddresses.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/ProgramRestart.h"
#include "prodtest/Resource.h"

PageMode g_PageMode = CONFIGURATION;
int g_SearchCountdown = 0;

namespace {

// The labels and buttons whose texts come from section main of the language file.
struct CaptionKey {
    int id;
    const char* key;
};
const CaptionKey kCaptionKeys[] = {
    {IDC_SEARCH, "btnSearch"},
    {IDC_UPGRADE, "btnUpgrade"},
    {IDC_SELECT_ALL, "btnAll"},
    {IDC_BATCH_IP, "btnBatchIP"},
    {IDC_SET_TIME, "btnSetTime"},
    {IDC_RESTORE_DEFAULTS, "btnDefault"},
    {IDC_LOGIN, "btnLogin"},
    {IDC_NIC_LABEL, "txtNic"},
    {IDC_LANGUAGE_LABEL, "txtLanguage"},
    {IDC_ACCOUNT_LABEL, "txtAccount"},
    {IDC_PASSWORD_LABEL, "txtPwd"},
    {IDC_SYNC_PC, "txtSyncPC"},
};

const char* const kPageModeNames[] = {"CONFIGURATION", "DEBUGER", "DEVICEMONITOR"};

SYSTEMTIME LocalTimeNow() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SYSTEMTIME t;
    t.wYear = static_cast<WORD>(local.tm_year + 1900);
    t.wMonth = static_cast<WORD>(local.tm_mon + 1);
    t.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    t.wDay = static_cast<WORD>(local.tm_mday);
    t.wHour = static_cast<WORD>(local.tm_hour);
    t.wMinute = static_cast<WORD>(local.tm_min);
    t.wSecond = static_cast<WORD>(local.tm_sec);
    return t;
}

}  // namespace

BEGIN_MESSAGE_MAP(CQelCfgHelperDlg, CDialog)
ON_WM_SYSCOMMAND()
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_BN_CLICKED(IDC_SEARCH, &CQelCfgHelperDlg::StartSearch)
ON_BN_CLICKED(IDC_UPGRADE, &CQelCfgHelperDlg::OnUpgrade)
ON_BN_CLICKED(IDC_SELECT_ALL, &CQelCfgHelperDlg::OnSelectAll)
ON_BN_CLICKED(IDC_BATCH_IP, &CQelCfgHelperDlg::OnBatchIP)
ON_BN_CLICKED(IDC_SET_TIME, &CQelCfgHelperDlg::OnSetTime)
ON_BN_CLICKED(IDC_RESTORE_DEFAULTS, &CQelCfgHelperDlg::OnRestoreDefaults)
ON_BN_CLICKED(IDC_LOGIN, &CQelCfgHelperDlg::OnLogin)
ON_STN_CLICKED(IDC_NIC_LABEL, &CQelCfgHelperDlg::OnNicLabelClicked)
ON_CBN_SELCHANGE(IDC_LANGUAGE, &CQelCfgHelperDlg::OnLanguageChanged)
ON_NOTIFY(NM_DBLCLK, IDC_DEVICE_LIST, &CQelCfgHelperDlg::OnOpenDevicePage)
ON_NOTIFY(NM_RCLICK, IDC_DEVICE_LIST, &CQelCfgHelperDlg::OnOpenWebPage)
ON_NOTIFY(LVN_COLUMNCLICK, IDC_DEVICE_LIST, &CQelCfgHelperDlg::OnColumnClick)
ON_NOTIFY(LVN_ITEMCHANGED, IDC_DEVICE_LIST, &CQelCfgHelperDlg::OnItemChanged)
ON_WM_TIMER()
ON_WM_CLOSE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CQelCfgHelperDlg::CQelCfgHelperDlg(CWnd* parent) : CDialog(IDD_QELCFGHELPER_DIALOG, parent) {
    m_hIcon = ::LoadIcon(nullptr, IDR_MAINFRAME);
}

CQelCfgHelperDlg::~CQelCfgHelperDlg() = default;

BOOL CQelCfgHelperDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listDevices.SubclassDlgItem(IDC_DEVICE_LIST, this);
    m_comboNic.SubclassDlgItem(IDC_NIC, this);
    m_comboPageMode.SubclassDlgItem(IDC_PAGE_MODE, this);
    m_comboLanguage.SubclassDlgItem(IDC_LANGUAGE, this);
    m_date.SubclassDlgItem(IDC_DATE, this);
    m_time.SubclassDlgItem(IDC_TIME, this);
    m_checkSyncPC.SubclassDlgItem(IDC_SYNC_PC, this);

    CString about;
    if (about.LoadString(IDS_ABOUTBOX) && !about.IsEmpty()) {
        if (CMenu* menu = GetSystemMenu(FALSE)) {
            menu->AppendMenu(MF_SEPARATOR);
            menu->AppendMenu(MF_STRING, IDM_ABOUTBOX, about);
        }
    }
    SetIcon(m_hIcon, TRUE);
    SetIcon(m_hIcon, FALSE);
    // (No COM here: the automation clients of later pages bring their own layer.)

    InitModuleDirectory();
    InitIniPath();
    QCHELPER::CConfigIni::Instance()->UseModuleIni();
    AudioTestConfig::Instance()->Load(g_ModuleDir);
    QCHELPER::CSecretsStore* secrets = QCHELPER::CSecretsStore::Instance();
    std::string dataFolder = QCHELPER::ProgramDataFolder();
    secrets->Load(dataFolder.empty() ? std::string() : dataFolder + "secrets.ini");
    secrets->MigrateFrom(QCHELPER::GetConfigIniPath());

    m_sortDirection = 0;
    LoadAccount();
    m_checkSyncPC.SetCheck(BST_CHECKED);
    SetTimer(TIMER_CLOCK_SYNC, 1000);
    OnClockSyncTick();
    LoadCaptions();
    LoadVersionDescriptions();
    InitColumns();
    FillPageModes();
    FillLanguages();
    FillAdapters();
    QELSDK_Init();
    LoadAutoCheckSettings();
    StartSearch();
    OpenMacDat();
    return TRUE;
}

void CQelCfgHelperDlg::LoadAccount() {
    const QCHELPER::CConfigIni* ini = QCHELPER::CConfigIni::Instance();
    SetDlgItemText(IDC_ACCOUNT, ini->ReadString("public", "UserName", "admin").c_str());
    // The device password is a secret: the store keeps it, the box masks it.
    std::string password = QCHELPER::DevicePassword();
    SetDlgItemText(IDC_PASSWORD, password.c_str());
}

BOOL CQelCfgHelperDlg::PreTranslateMessage(MSG* pMsg) {
    // Neither Enter nor Esc ends the dialog: only the close box does.
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CQelCfgHelperDlg::LoadCaptions() {
    std::string language =
        QCHELPER::ReadIniText("language", "LangContext", QCHELPER::GetConfigIniPath());
    if (language.empty()) {
        return;  // the resource texts stay
    }
    std::string file = g_ModuleDir + language;
    SetWindowText(QCHELPER::ReadIniText("main", "caption", file).c_str());
    for (const CaptionKey& c : kCaptionKeys) {
        SetDlgItemText(c.id, QCHELPER::ReadIniText("main", c.key, file).c_str());
    }
}

void CQelCfgHelperDlg::FillPageModes() {
    for (const char* name : kPageModeNames) {
        m_comboPageMode.AddString(name);
    }
    m_comboPageMode.SetCurSel(0);
}

void CQelCfgHelperDlg::FillLanguages() {
    m_comboLanguage.AddString("English");
    m_comboLanguage.AddString("中文");
    std::string language =
        QCHELPER::ReadIniText("language", "LangContext", QCHELPER::GetConfigIniPath());
    m_comboLanguage.SetCurSel(language.empty() ? 1 : 0);
}

void CQelCfgHelperDlg::FillAdapters() {
    std::vector<std::string> addresses;
    QCHELPER::EnumerateLocalAddresses(addresses);
    for (const std::string& a : addresses) {
        m_comboNic.AddString(a.c_str());
    }
    m_comboNic.SetCurSel(0);
}

void CQelCfgHelperDlg::OnLanguageChanged() {
    std::string value = m_comboLanguage.GetCurSel() == 1 ? std::string() : kEnglishLangFile;
    if (!QCHELPER::WriteIniText("language", "LangContext", value, QCHELPER::GetConfigIniPath())) {
        ORLEX_LOG_WARNING("cannot write the language setting; the language stays");
        return;
    }
    LogoutChecked();
    if (!RestartProgram()) {
        MessageBox(GetLangTextOr("main", "msgRestartFailed",
                                 "无法重新启动程序，请手动重新启动以切换语言。")
                       .c_str(),
                   GetLangTextOr("main", "txtTip", "提示").c_str(), MB_OK | MB_ICONWARNING);
    }
}

void CQelCfgHelperDlg::OnNicLabelClicked() {
    unsigned before = m_nicLabelClicks++;
    if (before <= 10) {
        return;
    }
    int show = m_nicLabelClicks % 2 == 0 ? SW_SHOW : SW_HIDE;
    m_comboPageMode.ShowWindow(show);
    if (CWnd* build = GetDlgItem(IDC_BUILD_LABEL)) {
        build->ShowWindow(show);
    }
}

void CQelCfgHelperDlg::OnTimer(UINT_PTR id) {
    if (id == TIMER_CLOCK_SYNC) {
        OnClockSyncTick();
    } else if (id == TIMER_SEARCH_COUNTDOWN) {
        OnSearchCountdownTick();
    }
}

void CQelCfgHelperDlg::OnClockSyncTick() {
    if (m_checkSyncPC.GetCheck() != BST_CHECKED) {
        return;  // the operator's values stay
    }
    SYSTEMTIME now = LocalTimeNow();
    m_date.SetTime(&now);
    m_time.SetTime(&now);
}

void CQelCfgHelperDlg::OnSysCommand(UINT id, LPARAM lParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(this);
        about.DoModal();
        return;
    }
    (void)lParam;
    Default();
}

void CQelCfgHelperDlg::OnPaint() {
    if (IsIconic()) {
        CPaintDC dc(this);
        CRect rect;
        GetClientRect(&rect);
        dc.DrawIcon((rect.Width() - 32 + 1) / 2, (rect.Height() - 32 + 1) / 2, m_hIcon);
        return;
    }
    Default();
}

HICON CQelCfgHelperDlg::OnQueryDragIcon() {
    return m_hIcon;
}

void CQelCfgHelperDlg::OnClose() {
    std::string text = GetLangTextOr("main", "txtClose", "确定要退出吗？");
    std::string title = GetLangTextOr("main", "txtTip", "提示");
    if (MessageBox(text.c_str(), title.c_str(), MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    m_macDat.Close();
    Default();
}

void CQelCfgHelperDlg::OnDestroy() {
    Default();
    LogoutChecked();
}

LRESULT CQelCfgHelperDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DEVICE_FOUND && wParam != 0) {
        std::unique_ptr<QELSDK::QELDEVSEARCHINFOREQ> record(
            reinterpret_cast<QELSDK::QELDEVSEARCHINFOREQ*>(wParam));
        OnDeviceRecord(*record);
    }
    return CDialog::WindowProc(message, wParam, lParam);
}
