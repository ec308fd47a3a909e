#pragma once

// The Shenyan platform page (dialog 3019, page 49, command 67): server, ports,
// device id, user, password and version. Save writes only what changed since
// the last read, after a confirmation; CloseIE(13) after a good write.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatFixedPage.h"

class KQ410_API CDlgPlatShenyanCfg : public CPlatFixedPage {
public:
    static constexpr UINT IDD = 3019;
    static constexpr int kPageId = 49;

    CDlgPlatShenyanCfg();
    static const pages::PageDescription& PageDescription();
};
