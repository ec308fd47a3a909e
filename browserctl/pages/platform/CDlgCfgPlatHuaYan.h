#pragma once

// The HuaYan platform page (page 94, platform id 561).
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatHuaYan : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 431;
    static constexpr int kPageId = 94;

    CDlgCfgPlatHuaYan();
    static const pages::PageDescription& PageDescription();
};
