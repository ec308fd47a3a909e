#pragma once

// The dome's home page (page 86, dialog 418): return home, the linked action
// and its number, power-on reset and the waiting time. Command 0x8000025b.
// A description only. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfgCameraImageMJZoom : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 418;
    static constexpr int kPageId = 86;

    CDlgCfgCameraImageMJZoom();
    static const pages::PageDescription& PageDescription();
};
