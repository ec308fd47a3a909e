#pragma once

// The serial attribute page (page 76, dialog 406): one serial port's line
// settings, command 67169 on channel 1 (20 bytes), entirely through the page
// base: own progress, own result box. Opened by page id only. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfgHYComAttr : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 406;
    static constexpr int kPageId = 76;

    explicit CDlgCfgHYComAttr(bool withTemplate = false);
    static const pages::PageDescription& PageDescription();
};
