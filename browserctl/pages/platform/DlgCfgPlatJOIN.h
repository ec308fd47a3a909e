#pragma once

// The JOIN platform page (page 96, platform id 563): Enter saves, Escape
// refreshes (its buttons are the dialog's OK and Cancel ids).
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatformCfgPage.h"

class KQ410_API DlgCfgPlatJOIN : public CPlatformCfgPage {
public:
    static constexpr UINT IDD = 437;
    static constexpr int kPageId = 96;

    DlgCfgPlatJOIN();
    static const pages::PageDescription& PageDescription();
    // Enter saves, Escape refreshes.
    void OnOK() override { Save(); }
    void OnCancel() override { Refresh(); }
};
