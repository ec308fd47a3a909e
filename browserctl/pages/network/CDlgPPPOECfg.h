#pragma once

// The PPPoE page (dialog 329, page 15): the dial-up switch, user name and
// password, and the address the device obtained (shown only). The settings
// live in the newer PPPoE record (command 85, ability 53), else in the PPPoE
// remote host of the extended network record (command 100, when the device
// answers ability 35) or of the network record (command 2).

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgPPPOECfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 329;
    static constexpr int kPageId = 15;

    CDlgPPPOECfg();
    static const pages::PageDescription& PageDescription();

    // The user-name and password character limits of the record in use.
    struct Limits {
        int user;
        int password;
    };
    static Limits LimitsOf(const pages::PageFacts& facts);

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void AfterGather() override;
};
