#pragma once

// The Mega platform page (dialog 3009, page 46, command 65): the server, ports,
// device id, download mode and four switch bits of the u16 at 154 (the other
// bits kept). The template's user and password rows are not shown: their
// fields go back as read. Save confirms; CloseIE(12) after a good write.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatFixedPage.h"

class KQ410_API CDlgPlatMegaCfg : public CPlatFixedPage {
public:
    static constexpr UINT IDD = 3009;
    static constexpr int kPageId = 46;

    CDlgPlatMegaCfg();
    static const pages::PageDescription& PageDescription();

protected:
    void AfterShow() override;
    void AfterGather() override;
};
