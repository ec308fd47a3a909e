#include "browserctl/pages/analysis/CDlgTorelIP.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "bedrock/Config.h"
#include "browserctl/pages/analysis/ModuleListView.h"
#include "browserctl/pages/engine/DescriptionUi.h"

using namespace pages::analysis;

namespace {

constexpr int kReadWaitMs = 5000;
constexpr int kMaxWaitSeconds = 3600;
constexpr int kHiddenIds[] = {IDOK, IDCANCEL, 1005, 1016, 1001, 1003, 1004};
constexpr int kAddressIds[] = {1003, 1004, 1006, 1007, 1008, 1009, 1010, 1011};

// Network-order address <-> the address control (first octet in the high byte).
void SetAddress(CWnd& dlg, int id, uint32_t networkOrder) {
    if (auto* c = static_cast<CIPAddressCtrl*>(dlg.GetDlgItem(id))) {
        c->SetAddress(ntohl(networkOrder));
    }
}
void SetAddressText(CWnd& dlg, int id, const char* text) {
    in_addr a{};
    SetAddress(dlg, id, ::inet_pton(AF_INET, text, &a) == 1 ? a.s_addr : 0);
}
std::string AddressText(CWnd& dlg, int id) {
    DWORD host = 0;
    if (auto* c = static_cast<CIPAddressCtrl*>(dlg.GetDlgItem(id))) {
        c->GetAddress(host);
    }
    in_addr a{};
    a.s_addr = htonl(host);
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &a, text, sizeof text);
    return text;
}

}  // namespace

namespace pages::analysis {
TorelModuleLogin ModuleLoginFromSettings() {
    return {ORLEX::Config::getString(kModuleUserSetting, "admin"),
            ORLEX::Config::getString(kModulePasswordSetting, "$1$ZqR7vWp3")};
}
}  // namespace pages::analysis

BEGIN_MESSAGE_MAP(CDlgTorelIP, CDialog)
ON_BN_CLICKED(CDlgTorelIP::kSave, &CDlgTorelIP::OnSave)
ON_BN_CLICKED(CDlgTorelIP::kRefresh, &CDlgTorelIP::OnRefresh)
END_MESSAGE_MAP()

CDlgTorelIP::CDlgTorelIP(CWnd* parent)
    : CDialog(IDD, parent), m_record(std::make_unique<SDK_ANALYSIS_CFG>()) {
    std::memset(m_record.get(), 0, sizeof(SDK_ANALYSIS_CFG));
}

CDlgTorelIP::~CDlgTorelIP() = default;

BOOL CDlgTorelIP::OnInitDialog() {
    CDialog::OnInitDialog();
    auto text = [&](int id, const char* key) { return pages::PageText(m_control, id, key); };
    SetDlgItemText(1002, text(700, "strSBZNMKCS"));
    SetDlgItemText(1018, CString("IP") + text(159, "strDizhi"));
    SetDlgItemText(1019, text(702, "strSubnetmask"));
    SetDlgItemText(1020, text(703, "strWangguan"));
    SetDlgItemText(kByMac, text(704, "strISByMac"));
    SetDlgItemText(1021, text(705, "strYanzheng") + text(184, "strYonghu"));
    SetDlgItemText(1022, text(705, "strYanzheng") + text(185, "strMima"));
    SetDlgItemText(kSave, text(409, "ctlSave"));
    SetDlgItemText(1028, text(701, "strDengdai") + text(122, "strShijian") + "(" +
                             text(127, "strMiao") + ")");
    SetDlgItemText(kRefresh, text(410, "ctlRefresh"));
    SetDlgItemText(1017, text(706, "strSaInNet"));
    SetDlgItemText(kUser, m_defaults.user.c_str());
    SetDlgItemText(kPassword, m_defaults.password.c_str());
    SetDlgItemText(kWait, "3");
    CheckDlgButton(kByMac, BST_UNCHECKED);
    for (int id : kHiddenIds) {
        if (CWnd* w = GetDlgItem(id)) {
            w->ShowWindow(SW_HIDE);
        }
    }
    for (int id : {kCurrentIp, kCurrentMask, kCurrentGateway}) {
        if (CWnd* w = GetDlgItem(id)) {
            w->EnableWindow(FALSE);
        }
    }
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        SetUpModuleList(*list, m_control);
    }
    LoadModuleAddress();
    return TRUE;
}

void CDlgTorelIP::RefreshModuleList() {
    CString wait;
    GetDlgItemText(kWait, wait);
    const int seconds = std::clamp(std::atoi(wait.str().c_str()), 0, kMaxWaitSeconds);
    SearchTorelModules(m_modules, seconds * 1000, m_settings);
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        FillModuleList(*list, m_modules);
    }
}

bool CDlgTorelIP::ReadRecord() {
    if (m_control == nullptr) {
        return false;
    }
    int returned = 0;
    const int result =
        m_control->AdapterGetDevConfig(m_login, kCmdAnalysis, -1, m_record.get(),
                                       static_cast<int>(sizeof(SDK_ANALYSIS_CFG)), &returned,
                                       kReadWaitMs);
    return result == 1 && returned == static_cast<int>(sizeof(SDK_ANALYSIS_CFG)) &&
           AnalysisEntryValid(*m_record, m_channel);
}

const TorelModuleInfo* CDlgTorelIP::FindByIp(const CString& ip) const {
    for (const auto& m : m_modules) {
        if (ip == m->ip) {
            return m.get();
        }
    }
    return nullptr;
}

void CDlgTorelIP::LoadModuleAddress() {
    for (int id : kAddressIds) {
        SetAddress(*this, id, 0);
    }
    SetDlgItemText(kMac, "");
    RefreshModuleList();
    if (!ReadRecord()) {
        return;
    }
    const uint32_t address = m_record->channels[m_channel].moduleAddress;
    SetAddress(*this, kCurrentIp, address);
    SetAddress(*this, kNewIp, address);
    const TorelModuleInfo* m = FindByIp(AddressText(*this, kCurrentIp).c_str());
    if (m == nullptr) {
        return;
    }
    SetAddressText(*this, kCurrentMask, m->mask);
    SetAddressText(*this, kNewMask, m->mask);
    SetAddressText(*this, kCurrentGateway, m->gateway);
    SetAddressText(*this, kNewGateway, m->gateway);
    SetDlgItemText(kMac, FormatMac(m->mac).c_str());
}

void CDlgTorelIP::OnRefresh() {
    LoadModuleAddress();
}

void CDlgTorelIP::OnSave() {
    RefreshModuleList();
    if (m_modules.empty()) {
        return;
    }
    CString macText;
    GetDlgItemText(kMac, macText);
    const auto mac = ParseMacText(macText.str());
    if (!mac) {
        return;  // not twelve hexadecimal digits: refused silently
    }
    const std::string ip = AddressText(*this, kNewIp);
    const std::string mask = AddressText(*this, kNewMask);
    const std::string gateway = AddressText(*this, kNewGateway);
    CString user;
    CString password;
    GetDlgItemText(kUser, user);
    GetDlgItemText(kPassword, password);
    if (user.IsEmpty()) {
        return;
    }
    const std::string current = AddressText(*this, kCurrentIp);
    const TorelModuleInfo* target = nullptr;
    if (IsDlgButtonChecked(kByMac) == BST_CHECKED) {
        for (const auto& m : m_modules) {
            if (std::memcmp(m->mac, mac->data(), 6) == 0) {
                target = m.get();
                break;
            }
        }
    } else {
        target = FindByIp(current.c_str());
    }
    if (target == nullptr) {
        return;
    }
    TorelMac targetMac{};
    std::memcpy(targetMac.data(), target->mac, 6);
    if (SetTorelModuleNet(targetMac, user.str(), password.str(), ip, mask, gateway, target->ip,
                          m_settings)) {
        m_changed = true;
        in_addr a{};
        if (ReadRecord() && ::inet_pton(AF_INET, ip.c_str(), &a) == 1) {
            m_record->channels[m_channel].moduleAddress = a.s_addr;
            m_control->SetDevConfig(m_login, kCmdAnalysis, -1, m_record.get(),
                                    static_cast<int>(sizeof(SDK_ANALYSIS_CFG)));
        }
    }
    LoadModuleAddress();
}
