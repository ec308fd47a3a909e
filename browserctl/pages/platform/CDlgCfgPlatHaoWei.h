#pragma once

// The HaoWei platform page (page 93, platform id 560).
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatHaoWei : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 430;
    static constexpr int kPageId = 93;

    CDlgCfgPlatHaoWei();
    static const pages::PageDescription& PageDescription();
};
