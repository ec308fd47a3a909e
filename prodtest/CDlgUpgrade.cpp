#include "prodtest/CDlgUpgrade.h"

#include <sys/stat.h>

#include <string>
#include <vector>

#include "bedrock/Logging.h"
#include "camclient/QELSdkApi.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CLiveDialogRegistry.h"
#include "prodtest/DevicePassword.h"
#include "prodtest/CallResult.h"
#include "prodtest/LangFormat.h"
#include "prodtest/LangText.h"
#include "prodtest/ProgramPaths.h"
#include "prodtest/TextConvert.h"
#include "prodtest/ToolDeviceList.h"
#include "prodtest/ToolResource.h"
#include "prodtest/UpgradeFile.h"

namespace {

const char* const UPGRADE_FILE_FILTER = "Upgrade File(*.bin)|*.bin|All File(*.*)|*.*||";
constexpr int kColumnProgress = 8;
constexpr int kColumnState = 9;
// camclient's answers when it did not start an upgrade (-1: no port).
constexpr int kEmptyPath = -2;
constexpr int kBadFile = -3;
constexpr unsigned kCodeConnectFailed = 1018;
constexpr unsigned kCodeOpenFailed = 1008;

// A text of section upgrade: the language file's, else (also when the file
// lacks the key) the string resource's.
std::string UpgradeText(const std::string& key, unsigned resId) {
    std::string text = GetLangText("upgrade", key);
    if (text.empty() && resId != 0) {
        CString resource;
        if (resource.LoadString(resId)) {
            text = resource.str();
        }
    }
    return text;
}

std::string FileNameOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool IsRegularFile(const std::string& path) {
    struct stat st;
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The box text of a refused firmware file.
std::string RefusalText(QCHELPER::UpgradeFileCheck check, const std::string& name,
                        const QCHELPER::UpgradeFileRules& rules) {
    using QCHELPER::UpgradeFileCheck;
    struct Text {
        UpgradeFileCheck check;
        const char* key;
        const char* builtIn;
    };
    static const Text kTexts[] = {
        {UpgradeFileCheck::WrongExtension, "msgFileNotBin", "升级文件必须是 .bin 文件：%s"},
        {UpgradeFileCheck::NotRegular, "msgFileNotRegular", "升级文件不存在或不是普通文件：%s"},
        {UpgradeFileCheck::Empty, "msgFileEmpty", "升级文件为空：%s"},
        {UpgradeFileCheck::TooLarge, "msgFileTooLarge", "升级文件大于 %d MB：%s"},
        {UpgradeFileCheck::MagicMismatch, "msgFileMagic", "升级文件的文件头与此机型不符：%s"},
        {UpgradeFileCheck::BadMagicSetting, "msgFileMagicSetting",
         "设置 [upgrade] FileMagic 不是有效的十六进制文本"},
    };
    for (const Text& t : kTexts) {
        if (t.check == check) {
            std::vector<std::string> values = {name};
            if (check == UpgradeFileCheck::TooLarge) {
                values.insert(values.begin(), std::to_string(rules.maxBytes / (1024 * 1024)));
            }
            return FillLangText(GetLangTextOr("upgrade", t.key, t.builtIn), values);
        }
    }
    return {};
}

}  // namespace

BEGIN_MESSAGE_MAP(CDlgUpgrade, CDialog)
ON_BN_CLICKED(IDC_BROWSE, &CDlgUpgrade::OnBrowse)
ON_BN_CLICKED(IDC_START_UPGRADE, &CDlgUpgrade::OnUpgrade)
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_MESSAGE(WM_UPGRADE_PROGRESS, &CDlgUpgrade::OnUpgradeProgress)
END_MESSAGE_MAP()

CDlgUpgrade::CDlgUpgrade(CWnd* parent) : CDialog(IDD_UPGRADE, parent) {}

CDlgUpgrade::~CDlgUpgrade() {
    if (m_registryId != 0) {
        QCHELPER::CLiveDialogRegistry::Instance()->Remove(m_registryId);
    }
}

BOOL CDlgUpgrade::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listDevices.SubclassDlgItem(IDC_TOOL_DEVICE_LIST, this);
    m_registryId = QCHELPER::CLiveDialogRegistry::Instance()->Add(m_hWnd);
    // The configured device credentials, shown; the password box is masked.
    SetDlgItemText(
        IDC_UPGRADE_ACCOUNT,
        QCHELPER::CConfigIni::Instance()->ReadString("public", "UserName", "admin").c_str());
    SetDlgItemText(IDC_UPGRADE_PASSWORD, QCHELPER::DevicePassword().c_str());
    // The window title and these controls take their texts from section upgrade.
    LoadLangCaptions(*this, "upgrade",
                     {
                         {IDC_UPGRADE_ACCOUNT_LABEL, "txtAccount"},
                         {IDC_UPGRADE_PASSWORD_LABEL, "txtPassword"},
                         {IDC_FIRMWARE_LABEL, "txtFirmware"},
                         {IDC_BROWSE, "btnBrowse"},
                         {IDC_START_UPGRADE, "btnUpgrade"},
                     });
    InitColumns();
    LoadFilePath();
    FillDeviceList();
    return TRUE;
}

void CDlgUpgrade::InitColumns() {
    QCHELPER::InitToolDeviceColumns(m_listDevices,
                                    {{"upgrade", "Column8", "升级进度", 80, LVCFMT_CENTER},
                                     {"upgrade", "Column9", "升级状态", 150, LVCFMT_CENTER}});
}

void CDlgUpgrade::LoadFilePath() {
    std::string path = QCHELPER::ReadIniText("upgrade", "FilePath", QCHELPER::GetConfigIniPath());
    if (!path.empty()) {
        SetDlgItemText(IDC_FIRMWARE_PATH, path.c_str());
    }
}

void CDlgUpgrade::FillDeviceList() {
    m_devices = QCHELPER::CheckedDevices(*this);
    QCHELPER::FillToolDeviceList(m_listDevices, m_devices, [](const QCHELPER::QELDEVCONTEXT&) {
        return std::vector<std::string>{"0%", ""};
    });
}

BOOL CDlgUpgrade::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_RETURN || pMsg->wParam == VK_ESCAPE)) {
        return TRUE;
    }
    return CDialog::PreTranslateMessage(pMsg);
}

void CDlgUpgrade::OnBrowse() {
    CFileDialog dialog(TRUE, "*.bin", nullptr, OFN_HIDEREADONLY, UPGRADE_FILE_FILTER, this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    std::string path = dialog.GetPathName().str();
    SetDlgItemText(IDC_FIRMWARE_PATH, path.c_str());
    // Remembered only in an ini that exists: a missing one is not made.
    std::string ini = QCHELPER::GetConfigIniPath();
    if (IsRegularFile(ini)) {
        QCHELPER::CConfigIni::Instance()->WriteString("upgrade", "FilePath", path);
    }
}

bool CDlgUpgrade::CheckFirmware(const std::string& path) {
    QCHELPER::UpgradeFileRules rules = QCHELPER::ReadUpgradeFileRules();
    QCHELPER::UpgradeFileCheck check = QCHELPER::CheckUpgradeFile(path, rules);
    if (check == QCHELPER::UpgradeFileCheck::Ok) {
        return true;
    }
    ORLEX_LOG_WARNING("firmware file " << path << " refused (" << static_cast<int>(check) << ")");
    MessageBox(RefusalText(check, FileNameOf(path), rules).c_str(),
               UpgradeText("msgErrTip", IDS_ERR_TIP).c_str(), MB_OK | MB_ICONERROR);
    return false;
}

bool CDlgUpgrade::ConfirmUpgrade(const std::string& path) {
    std::string text = FillLangText(
        GetLangTextOr("upgrade", "msgConfirmUpgrade", "确定要升级 %d 台设备吗？升级包：%s"),
        {std::to_string(m_devices.size()), FileNameOf(path)});
    CString title;
    GetWindowText(title);
    return MessageBox(text.c_str(), title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

void CDlgUpgrade::OnUpgrade() {
    CString account;
    CString password;
    CString path;
    GetDlgItemText(IDC_UPGRADE_ACCOUNT, account);
    GetDlgItemText(IDC_UPGRADE_PASSWORD, password);
    GetDlgItemText(IDC_FIRMWARE_PATH, path);
    if (path.IsEmpty()) {
        MessageBox(UpgradeText("msgUpgradeFileEmpty", IDS_UPGRADE_FILE_EMPTY).c_str(),
                   UpgradeText("msgErrTip", IDS_ERR_TIP).c_str(), MB_OK | MB_ICONERROR);
        return;
    }
    if (m_devices.empty()) {
        return;
    }
    // The file must be fit and the operator sure before every checked device
    // gets it. The path stays the local file system's text (UTF-8): that is
    // what camclient opens.
    if (!CheckFirmware(path.str()) || !ConfirmUpgrade(path.str())) {
        return;
    }
    std::string user = QCHELPER::WideToAnsi(account.str());
    std::string secret = QCHELPER::WideToAnsi(password.str());
    void* dialog = reinterpret_cast<void*>(static_cast<uintptr_t>(m_registryId));
    for (size_t row = 0; row < m_devices.size(); ++row) {
        QELSDK::qel_IPCAMIFNO target =
            QCHELPER::MakeUpgradeTarget(m_devices[row]->record.payload, user, secret);
        int rc =
            QELSDK_FirewareUpgrade(&target, path.GetString(), &CDlgUpgrade::UpgradeProgressCallback,
                                   static_cast<unsigned>(row), dialog);
        ShowStartResult(static_cast<int>(row), rc);
    }
}

void CDlgUpgrade::ShowStartResult(int row, int rc) {
    std::string text = StartResultText(rc);
    if (text.empty()) {
        return;  // started: the reports follow
    }
    ORLEX_LOG_WARNING("upgrade of row " << row + 1 << " not started: " << rc);
    m_listDevices.SetItemText(row, kColumnState, text.c_str());
}

std::string CDlgUpgrade::StartResultText(int rc) {
    if (QCHELPER::IsDone(QCHELPER::QelCall::FirewareUpgrade, rc)) {
        return {};
    }
    if (rc == kEmptyPath) {
        return UpgradeText("msgUpgradeFileEmpty", IDS_UPGRADE_FILE_EMPTY);
    }
    if (rc == kBadFile) {
        return StateText(kCodeOpenFailed);
    }
    return StateText(kCodeConnectFailed);  // no port, or no thread for the upgrade
}

std::string CDlgUpgrade::StateText(unsigned code) {
    bool known = code >= IDS_UPGRADE_STATE_FIRST && code <= IDS_UPGRADE_STATE_LAST;
    return UpgradeText("Upgrade" + std::to_string(code), known ? code : 0);
}

void CDlgUpgrade::OnClose() {
    int answer =
        MessageBox(UpgradeText("msgExitUpgrade", IDS_EXIT_UPGRADE).c_str(),
                   UpgradeText("msgExitTip", IDS_EXIT_TIP).c_str(), MB_YESNO | MB_ICONEXCLAMATION);
    if (answer != IDYES) {
        return;
    }
    Default();  // the upgrades run on; their later reports are dropped
}

void CDlgUpgrade::OnDestroy() {
    if (m_registryId != 0) {
        QCHELPER::CLiveDialogRegistry::Instance()->Remove(m_registryId);
        m_registryId = 0;
    }
    Default();
}

int CDlgUpgrade::UpgradeProgressCallback(unsigned row, unsigned code, int value, void* dialog) {
    // An upgrade thread: nothing here touches a window but a post to the
    // window the registry names; a report for a closed dialog is dropped.
    uint32_t id = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(dialog));
    HWND window = id != 0 ? QCHELPER::CLiveDialogRegistry::Instance()->Find(id) : nullptr;
    if (window == nullptr) {
        return 0;
    }
    WPARAM wParam = (static_cast<WPARAM>(id) << 32) | row;
    LPARAM lParam =
        static_cast<LPARAM>((static_cast<uint64_t>(code) << 32) | static_cast<uint32_t>(value));
    ::PostMessage(window, WM_UPGRADE_PROGRESS, wParam, lParam);
    return 0;
}

LRESULT CDlgUpgrade::OnUpgradeProgress(WPARAM wParam, LPARAM lParam) {
    uint32_t id = static_cast<uint32_t>(wParam >> 32);
    if (id == 0 || id != m_registryId ||
        QCHELPER::CLiveDialogRegistry::Instance()->Find(id) != m_hWnd) {
        return 0;  // a report of another (closed) dialog's upgrades
    }
    auto row = static_cast<uint32_t>(wParam);
    auto bits = static_cast<uint64_t>(lParam);
    if (row >= static_cast<uint32_t>(m_listDevices.GetItemCount())) {
        return 0;
    }
    ApplyProgress(static_cast<int>(row), static_cast<unsigned>(bits >> 32),
                  static_cast<int32_t>(static_cast<uint32_t>(bits)));
    return 0;
}

void CDlgUpgrade::ApplyProgress(int row, unsigned code, int value) {
    if (value >= 0) {
        m_listDevices.SetItemText(row, kColumnProgress, (std::to_string(value) + "%").c_str());
    }
    m_listDevices.SetItemText(row, kColumnState, StateText(code).c_str());
}
