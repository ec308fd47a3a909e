#pragma once

// The SHSS platform page (page 95, platform id 562).
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatSHSS : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 432;
    static constexpr int kPageId = 95;

    CDlgCfgPlatSHSS();
    static const pages::PageDescription& PageDescription();
};
