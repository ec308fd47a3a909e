#pragma once

// The auto-maintenance page (dialog 256, page 33, no tree item): the restart
// plan (never, every day or one weekday, at a full hour), the deletion of
// recordings older than a number of days, and on devices that offer it the
// restart when no video arrives (command 707).

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgAutoMan : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 256;
    static constexpr int kPageId = 33;

    CDlgAutoMan();
    static const pages::PageDescription& PageDescription();
};
