#pragma once

// The output display mode page (dialog 3012, page 44, no tree item): which
// overlays the device draws on its local video output, for analog and for
// digital channels, as the eight overlay bits of command 89.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgOutModeCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3012;
    static constexpr int kPageId = 44;
    static constexpr uint32_t kCmdOutMode = 89;
    static constexpr size_t kOutModeSize = 20;
    static constexpr size_t kBitsAt = 4;
    // The checks of bits 0..7: four analog, then four digital.
    static constexpr int kChecks[8] = {719, 720, 1007, 1008, 1009, 1010, 1011, 1012};

    CDlgOutModeCfg();
    static const pages::PageDescription& PageDescription();

protected:
    void AfterShow() override;
    void AfterGather() override;
};
