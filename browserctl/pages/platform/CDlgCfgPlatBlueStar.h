#pragma once

// The BlueStar platform page (page 92, platform id 559).
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatBlueStar : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 429;
    static constexpr int kPageId = 92;

    CDlgCfgPlatBlueStar();
    static const pages::PageDescription& PageDescription();
};
