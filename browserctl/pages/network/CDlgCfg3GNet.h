#pragma once

// The 3G page (page 89, dialog 424): the USB modem's switch, user name and
// password, modem type, and the address and signal strength it reports
// (command 691, 156 bytes, channel -1), through the page base. Save writes
// without a box, and only after a good read (Save is disabled until then);
// Refresh is the base's. Shown in the tree by bit 0 of ability 105. UI
// thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CDescribedCfgPage.h"

class KQ410_API CDlgCfg3GNet : public CDescribedCfgPage {
public:
    static constexpr UINT IDD = 424;
    static constexpr int kPageId = 89;

    explicit CDlgCfg3GNet(bool withTemplate = false);
    static const pages::PageDescription& PageDescription();

    // The base's read; Save enabled only when it succeeded. 1 or 0.
    int LoadConfig() override;
    // The base's save path without its box: the write's result (1 or 0); 0,
    // nothing written, before a good read.
    int Save() override;

private:
    bool m_read = false;
};
