#pragma once

// The Bell platform page (dialog 3008): one object for pages 45 and 98, whose
// platform id (550 or 564, handed by the window before each showing) is the
// channel of its reads and writes of command 219. Every field of the Bell
// record is shown. Save confirms, writes and closes the window with
// CloseIE(12) after a good write. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatFixedPage.h"

class KQ410_API CDlgPlatBellCfg : public CPlatFixedPage {
public:
    static constexpr UINT IDD = 3008;
    static constexpr int kPageId = 45;
    static constexpr int kSecondPageId = 98;

    CDlgPlatBellCfg();
    static const pages::PageDescription& PageDescription();

protected:
    int RecordChannel() const override { return GetPlatformId(); }
};
