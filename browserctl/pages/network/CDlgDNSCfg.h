#pragma once

// The DNS page (dialog 257, page 35, no tree item): the preferred and the
// alternate name server. Older devices keep them in command 28 and restart
// their network when they change (confirmed first, then the configuration
// window closes); newer ones (ability 53) in command 83, written at once.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgDNSCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 257;
    static constexpr int kPageId = 35;

    CDlgDNSCfg();
    static const pages::PageDescription& PageDescription();

protected:
    void AfterShow() override;
};
