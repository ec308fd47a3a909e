#pragma once

// The Viss platform page (page 90, platform id 557) on the Bell record.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatViss : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 426;
    static constexpr int kPageId = 90;

    CDlgCfgPlatViss();
    static const pages::PageDescription& PageDescription();
};
