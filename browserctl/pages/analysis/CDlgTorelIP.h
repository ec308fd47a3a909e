#pragma once

// The module address dialog (dialog 101): shows the module serving one
// analysis channel (its address from the device's analysis-channel record,
// its mask, gateway and MAC from a search), lets the user give it a new
// address, mask and gateway, and after the module confirmed stores the new
// address in the record (command 35). Modal, UI thread; searches and the
// set-address wait block it. The caller reads m_changed afterwards.
//
// The set-address protocol is unauthenticated clear text; the user name and
// password it carries start from the settings "analysis.moduleUser" and
// "analysis.modulePassword" (defaults: the module's factory login) and are
// never logged.

#include <memory>
#include <string>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/analysis/AnalysisRecords.h"
#include "browserctl/pages/analysis/TorelSearch.h"
#include "browserctl/pages/engine/IPageControl.h"
#include "platform/mfc/Mfc.h"

namespace pages::analysis {
constexpr const char* kModuleUserSetting = "analysis.moduleUser";
constexpr const char* kModulePasswordSetting = "analysis.modulePassword";
// The credentials the dialog starts with: the settings, or the factory login.
struct TorelModuleLogin {
    std::string user;
    std::string password;
};
KQ410_API TorelModuleLogin ModuleLoginFromSettings();
}  // namespace pages::analysis

class KQ410_API CDlgTorelIP : public CDialog {
public:
    static constexpr UINT IDD = 101;
    static constexpr int kCurrentIp = 1006;
    static constexpr int kCurrentMask = 1007;
    static constexpr int kCurrentGateway = 1008;
    static constexpr int kNewIp = 1009;
    static constexpr int kNewMask = 1010;
    static constexpr int kNewGateway = 1011;
    static constexpr int kByMac = 1023;
    static constexpr int kMac = 556;
    static constexpr int kUser = 590;
    static constexpr int kPassword = 309;
    static constexpr int kSave = 1014;
    static constexpr int kWait = 782;
    static constexpr int kRefresh = 1025;
    static constexpr int kList = 1015;

    explicit CDlgTorelIP(CWnd* parent = nullptr);
    ~CDlgTorelIP() override;

    BOOL OnInitDialog() override;

    // Set by the caller before running it.
    IPageControl* m_control = nullptr;
    int m_login = 0;
    int m_channel = 0;  // the analysis channel (the page's channel box)
    pages::analysis::TorelSearchSettings m_settings;
    pages::analysis::TorelModuleLogin m_defaults = pages::analysis::ModuleLoginFromSettings();
    // Set when a module took a new address: the caller reads the channels again.
    bool m_changed = false;

protected:
    void RefreshModuleList();
    void LoadModuleAddress();
    // Reads command 35 into m_record: true with all 24452 bytes and the
    // channel within the entries.
    bool ReadRecord();
    void OnSave();
    void OnRefresh();
    const pages::analysis::TorelModuleInfo* FindByIp(const CString& ip) const;

    std::unique_ptr<pages::analysis::SDK_ANALYSIS_CFG> m_record;
    pages::analysis::TorelModuleList m_modules;

    DECLARE_MESSAGE_MAP()
};
