#pragma once

// The BellNet page (page 69): command 555, the base save with its box,
// CloseIE(14) after a good write; the enable switch enables the four edits.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API CDlgCfgPlatBellNet : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 392;
    static constexpr int kPageId = 69;

    CDlgCfgPlatBellNet();
    static const pages::PageDescription& PageDescription();
};
