#pragma once

// The Viss 3.0 platform page (page 91, platform id 558) on the Bell record.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatViss30 : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 428;
    static constexpr int kPageId = 91;

    CDlgCfgPlatViss30();
    static const pages::PageDescription& PageDescription();
};
