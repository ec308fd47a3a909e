#pragma once

// The dome's protection page (page 87, dialog 421): wiper, infrared, demist
// and low power. Command 0x8000025e in one copy: the controls are bound into
// the device copy, and Save writes it without progress or box. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfgCameraImagePro : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 421;
    static constexpr int kPageId = 87;

    CDlgCfgCameraImagePro();
    static const pages::PageDescription& PageDescription();

    void InitPage() override;
    int BindFields() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;
};
