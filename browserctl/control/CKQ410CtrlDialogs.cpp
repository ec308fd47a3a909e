// The dialogs the control's script methods open: the configuration window
// after its rights check, the analysis-module window, the log and user
// overlays, the PTZ presets window, the firmware upgrade with its file
// check, the stream-transport choice, the video password dialog with the
// control's map of video passwords, the camera module dialog and the about
// box. UI thread only; the modal runs nest the control's message loop.

#include <cstring>
#include <fstream>

#include "bedrock/ByteOrder.h"
#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/dialogs/CDlgNetMode.h"
#include "browserctl/pages/analysis/CDlgTorel.h"
#include "browserctl/pages/engine/CCtlPageControl.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/frame/CDlgCtlAbout.h"
#include "browserctl/pages/media/CDlgCfgCameraImageMJ.h"
#include "browserctl/pages/media/CDlgSetVideoPWD.h"
#include "browserctl/pages/ptz/CDlgPTZAdvCfg.h"
#include "browserctl/pages/system/CDlgLog.h"
#include "browserctl/pages/system/CDlgSoftUpdate.h"
#include "browserctl/pages/system/CDlgUser.h"
#include "browserctl/pages/system/UserEdits.h"
#include "browserctl/pages/system/UserRecords.h"
#include "platform/mfc/CFileDialog.h"

namespace {

constexpr int kRightsAbility = 51;
constexpr size_t kRightsMaskAt = 12;
constexpr uint32_t kConfigRight = 0x1;
constexpr uint32_t kPtzAdvRight = 0x20;
// The player option that a pane's video password takes, and its block.
constexpr int kVideoPasswordOption = 11;
constexpr size_t kVideoPasswordBlock = 1032;

// The 53-byte device information of a login (zeros when it is not in the table).
void DeviceInfoOf(CCtl& engine, int login, uint8_t out[CDlgConfig::kDeviceInfoBytes]) {
    SDK_DEVICEINFO info{};
    engine.GetDeviceInfoCopy(login, &info);
    static_assert(sizeof info >= CDlgConfig::kDeviceInfoBytes, "device information holds 53 bytes");
    std::memcpy(out, &info, CDlgConfig::kDeviceInfoBytes);
}

uint32_t RightsMask(CCtl& engine, int login, bool* answered) {
    uint8_t rights[CDlgConfig::kRightsRecordBytes] = {};
    int returned = 0;
    *answered =
        engine.QueryDevAbility(login, kRightsAbility, rights, sizeof rights, &returned) == 1;
    return ORLEX::Bytes::loadLE32(rights + kRightsMaskAt);
}

CString Wide(const std::string& utf8) {
    CString out;
    StdUtf8ToCString(out, utf8);
    return out;
}

// The configuration window of ShowDlgConfig: the control's pop-up window
// while it runs.
class CConfigWindow final : public CDlgConfig {
public:
    explicit CConfigWindow(CKQ410Ctrl& control) : CDlgConfig(&control), m_control(control) {}
    BOOL OnInitDialog() override {
        m_control.SetPopupWindow(m_hWnd);
        return CDlgConfig::OnInitDialog();
    }

private:
    CKQ410Ctrl& m_control;
};

}  // namespace

// ---- helpers ----

IPageControl& CKQ410Ctrl::PageControl() {
    if (!m_pageControl) {
        m_pageControl =
            std::make_unique<CCtlPageControl>(*m_engine, [this](int code) { FireCloseIE(code); });
        m_pageControl->SetEventNotify(
            [this](int a, int b, int c, const CString& text) { FireOnEventNotify(a, b, c, text); });
    }
    return *m_pageControl;
}

template <class T>
T& CKQ410Ctrl::DialogObject(std::unique_ptr<CWnd>& slot) {
    if (!slot) {
        slot = std::make_unique<T>();
    }
    return static_cast<T&>(*slot);
}

void CKQ410Ctrl::ShowOverlay(COverlayPage& overlay, UINT id) {
    // A top-level window over the control (it leaves the child style when it opens).
    overlay.SetStyleChanges(WS_CHILD, WS_POPUP);
    overlay.SetLogin(static_cast<int>(m_iID));
    overlay.SetControl(&PageControl());
    overlay.SetOverlay(1);
    if (!overlay.Create(id, this)) {
        return;
    }
    overlay.ShowWindow(SW_HIDE);
    CRect control;
    GetWindowRect(&control);
    CRect own;
    overlay.GetWindowRect(&own);
    overlay.MoveWindow(control.left, control.top, own.Width(), own.Height());
    overlay.ShowWindow(SW_SHOW);
}

CWnd* CKQ410Ctrl::ModelessDialog(UINT dialogId) const {
    const std::pair<UINT, const std::unique_ptr<CWnd>*> slots[] = {
        {CDlgTorel::IDD, &m_dlgTorel},
        {CDlgLog::IDD, &m_dlgLog},
        {CDlgUser::IDD, &m_dlgUser},
        {CDlgPTZAdvCfg::IDD, &m_dlgPTZAdvCfg}};
    for (const auto& slot : slots) {
        if (slot.first == dialogId && *slot.second && (*slot.second)->GetSafeHwnd()) {
            return slot.second->get();
        }
    }
    return nullptr;
}

// ---- the configuration window ----

long CKQ410Ctrl::ShowDlgConfig() {
    const int login = static_cast<int>(m_iID);
    auto window = std::make_unique<CConfigWindow>(*this);
    window->SetLogin(login);
    uint8_t mode = 0;
    int returned = 0;
    if (m_engine->QueryDevAbility(login, 40, &mode, sizeof mode, &returned) != 1) {
        mode = 0;
    }
    if (mode != 0) {
        uint8_t rights[CDlgConfig::kRightsRecordBytes] = {};
        m_engine->QueryDevAbility(login, kRightsAbility, rights, sizeof rights, &returned);
        window->SetMaskMode(rights);
        if ((ORLEX::Bytes::loadLE32(rights + kRightsMaskAt) & kConfigRight) == 0) {
            m_popupWnd = nullptr;
            return 1;
        }
    } else {
        HandNameModeRights(*window);
    }
    uint8_t info[CDlgConfig::kDeviceInfoBytes] = {};
    DeviceInfoOf(*m_engine, login, info);
    window->SetDeviceInfo(info);
    window->SetControl(&PageControl());
    if (m_runConfigWindow) {
        m_runConfigWindow(*window);
    } else {
        window->DoModal();
    }
    m_popupWnd = nullptr;
    return 1;
}

void CKQ410Ctrl::HandNameModeRights(CDlgConfig& window) {
    const int login = static_cast<int>(m_iID);
    std::string name;
    std::vector<CString> rightNames;
    userpage::SecretBuffer table(userpage::kTableSize);
    bool found = false;
    if (m_engine->GetLoginUserName(login, name) == 1 &&
        m_engine->GetUserInfo(login, table.data()) == 1) {
        // The decoding clamps the device's counts to what the table holds.
        const userpage::UserTableView view = userpage::DecodeUserTable(table.data(), table.size());
        for (const userpage::User& user : view.users) {
            if (!userpage::SameName(user.name, name.c_str())) {
                continue;
            }
            found = true;
            for (uint32_t id : user.rights) {
                for (const userpage::Right& right : view.rights) {
                    if (right.id == id) {
                        rightNames.push_back(Wide(right.name));
                        break;
                    }
                }
            }
            break;
        }
    }
    window.SetNameMode(found ? Wide(name) : CString(), rightNames);
}

// ---- the modeless dialogs ----

long CKQ410Ctrl::ShowDlgTorel() {
    auto& dialog = DialogObject<CDlgTorel>(m_dlgTorel);
    if (dialog.GetSafeHwnd()) {
        dialog.DestroyWindow();
    }
    const int login = static_cast<int>(m_iID);
    uint8_t info[CDlgConfig::kDeviceInfoBytes] = {};
    DeviceInfoOf(*m_engine, login, info);
    dialog.SetControl(&PageControl());
    dialog.SetLogin(login);
    dialog.SetDeviceInfo(info, info[CDlgConfig::kDeviceInfoBytes - 1]);
    if (dialog.Create(CDlgTorel::IDD, this)) {
        dialog.ShowWindow(SW_SHOW);
    }
    return 1;
}

long CKQ410Ctrl::OverlayDlgLog() {
    DestroyAllDialog();
    ShowOverlay(DialogObject<CDlgLog>(m_dlgLog), CDlgLog::IDD);
    return 1;
}

long CKQ410Ctrl::OverlayDlgUser() {
    DestroyAllDialog();
    std::string name;
    if (m_engine->GetLoginUserName(static_cast<int>(m_iID), name) != 1) {
        return 0;
    }
    auto& user = DialogObject<CDlgUser>(m_dlgUser);
    user.SetUserName(Wide(name));
    ShowOverlay(user, CDlgUser::IDD);
    return 1;
}

long CKQ410Ctrl::ShowPTZAdvCfgDlg() {
    const int login = static_cast<int>(m_iID);
    bool answered = false;
    const uint32_t mask = RightsMask(*m_engine, login, &answered);
    if (!answered || (mask & kPtzAdvRight) == 0) {
        return 0;
    }
    DestroyAllDialog();
    const int channel = static_cast<int>(m_iChaOpe - 1);
    if (!m_engine->IsChannelLive(login, channel)) {
        return 0;
    }
    auto& dialog = DialogObject<CDlgPTZAdvCfg>(m_dlgPTZAdvCfg);
    dialog.m_login = login;
    dialog.m_channel = channel;
    dialog.m_control = &PageControl();
    if (dialog.Create(CDlgPTZAdvCfg::IDD, this)) {
        dialog.ShowWindow(SW_SHOW);
    }
    return 1;
}

long CKQ410Ctrl::DestroyAllDialog() {
    for (auto* dialog :
         {&m_dlgUser, &m_dlgLog, &m_dlgPTZAdvCfg, &m_dlgAlarm, &m_dlgRRecFile, &m_dlgTorel}) {
        if (*dialog && (*dialog)->GetSafeHwnd()) {
            (*dialog)->DestroyWindow();
        }
    }
    return 1;
}

// ---- firmware upgrade ----

bool CKQ410Ctrl::IsUpgradeFileAccepted(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    uint8_t first[4] = {};
    if (!in || !in.read(reinterpret_cast<char*>(first), sizeof first)) {
        return false;  // unreadable, or 3 bytes or less
    }
    auto begins = [&first](std::initializer_list<uint8_t> bytes) {
        return std::equal(bytes.begin(), bytes.end(), first);
    };
    return begins({0xAE, 0xB2, 0xB1, 0xF5}) || begins({0x44, 0x48}) || begins({0x50, 0x4B}) ||
           begins({0x55}) || begins({0xC0, 0x80});
}

CString CKQ410Ctrl::UpdateFileFilter(const CString& suffix) {
    CString filter;
    if (!suffix.IsEmpty()) {
        filter = suffix + " Files (*." + suffix + ")|*." + suffix + "|";
    }
    return filter + "All Files (*.*)|*.*||";
}

CString CKQ410Ctrl::SelectUpdateFile(const CString& suffix) {
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       UpdateFileFilter(suffix), this);
    if (dialog.DoModal() != IDOK) {
        return CString();
    }
    return dialog.GetPathName();
}

long CKQ410Ctrl::SoftUpdateDlg(long login, const CString& /*file*/) {
    if (MessageBox(GetLangTextById(172), "", MB_YESNO) != IDYES) {
        return 0;
    }
    const CString upf = "upf";
    const CString filter = upf + " Files (*." + upf + ")|*." + upf + "|" +
                           "upf Files (*.bin)|*.bin|All Files (*.*)|*.*||";
    CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, filter,
                       this);
    if (dialog.DoModal() != IDOK || dialog.GetPathName().IsEmpty()) {
        return 0;
    }
    const std::string path = dialog.GetPathName().str();
    if (!IsUpgradeFileAccepted(path)) {
        MessageBox(GetLangTextById(339), "", MB_OK);
        return 0;
    }
    CDlgSoftUpdate update(this);
    update.SetControl(&PageControl());
    update.SetLogin(static_cast<int>(login));
    update.SetPath(path);
    update.SetFileCheck(&CKQ410Ctrl::IsUpgradeFileAccepted);
    if (update.DoModal() == IDOK) {
        FireCloseIE(4);
    }
    return 1;
}

long CKQ410Ctrl::SoftUpdateByLogID(long login) {
    CDlgSoftUpdate update(this);
    update.SetControl(&PageControl());
    update.SetLogin(static_cast<int>(login));
    // The file the user picks in the dialog passes the same check as SoftUpdateDlg's.
    update.SetFileCheck(&CKQ410Ctrl::IsUpgradeFileAccepted);
    update.DoModal();
    return 0;
}

// ---- modal dialogs of one run ----

void CKQ410Ctrl::ShowNetModeDlg(long login) {
    CDlgNetMode dialog(this);
    dialog.m_mode = static_cast<int>(m_nNetMode);
    dialog.m_login = static_cast<int>(login);
    dialog.m_control = this;
    if (dialog.DoModal() == IDOK) {
        m_nNetMode = dialog.m_mode;
    }
}

long CKQ410Ctrl::ShowCameraCfgDlg(long login, long /*channel*/) {
    return CDlgCfgCameraImageMJ::ShowCameraCfgDlg(&PageControl(), static_cast<int>(login), this);
}

long CKQ410Ctrl::ShowAboutDlg() {
    CDlgCtlAbout about(this);
    about.m_control = &PageControl();
    about.DoModal();
    return 0;
}

// ---- video passwords ----

int CKQ410Ctrl::StoreVideoPassword(int login, int channel, const tagVideoPassword& record) {
    m_videoPasswords[{login, channel}] = record;
    return 1;
}

int CKQ410Ctrl::EraseVideoPassword(int login, int channel) {
    m_videoPasswords.erase({login, channel});
    return 1;
}

long CKQ410Ctrl::ShowSetViedoDlg(long loginId) {
    const int login = static_cast<int>(loginId);
    CDlgSetVideoPWD dialog(this);
    dialog.m_control = &PageControl();
    const SDK_DEVICEINFO* info = m_engine->GetDeviceInfo(login);
    dialog.m_channels = info != nullptr ? info->channels : 0;
    int pane = -1;
    int state = -1;
    m_engine->GetSelectedPaneState(&pane, &state);
    if (state == -1) {
        return -1;
    }
    dialog.m_mask = state >= 0 && state < 32 ? 1U << state : 1U;
    int oldViewType = 0;
    tagVideoPassword stored{};
    if (FindVideoPassword(login, state, &stored) == 1) {
        oldViewType = stored.viewType;
        dialog.m_viewType = stored.viewType;
        dialog.m_password = Wide(std::string(
            reinterpret_cast<const char*>(stored.password),
            strnlen(reinterpret_cast<const char*>(stored.password), sizeof stored.password)));
    }
    if (dialog.DoModal() != IDOK) {
        return 0;
    }
    tagVideoPassword record{};
    std::string password;
    CStringToStdUtf8(dialog.m_password, password);
    std::memcpy(record.password, password.data(),
                std::min(password.size(), sizeof record.password));
    record.viewType = dialog.m_viewType;
    std::vector<uint8_t> zeros(kVideoPasswordBlock, 0);
    int found = -1;
    for (int i = 0; i < dialog.m_channels && i < 32; ++i) {
        if (((dialog.m_mask >> i) & 1U) == 0) {
            continue;
        }
        const int p = m_engine->FindPaneByChannel(login, i);
        if (p >= 0) {
            found = p;
            m_engine->SetPaneOption(p, kVideoPasswordOption, zeros.data());
        }
        if (dialog.m_save != 0) {
            StoreVideoPassword(login, i, record);
        } else {
            EraseVideoPassword(login, i);
        }
    }
    if (state == -2) {
        m_engine->SetPaneOption(pane, kVideoPasswordOption, zeros.data());
    }
    if (record.viewType != oldViewType && found >= 0) {
        tagPaneInfo paneInfo{};
        m_engine->GetPaneInfo(found, &paneInfo);
        m_iRealType = paneInfo.streamType == 2 ? 0 : 1;
        m_iWndChan[0] = state + 1;
        m_iViewWnd = found + 1;
        RemStopPlayBack();
        StartView();
    }
    std::fill(password.begin(), password.end(), '\0');
    return 0;
}
