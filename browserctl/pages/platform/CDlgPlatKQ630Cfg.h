#pragma once

// The management-platform page (dialog 3010, page 48, command 66): server,
// port (1..65535), user, password and connection mode. Save writes only what
// changed since the last read, after a confirmation; CloseIE(12) after a good
// write.
// UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/platform/CPlatFixedPage.h"

class KQ410_API CDlgPlatKQ630Cfg : public CPlatFixedPage {
public:
    static constexpr UINT IDD = 3010;
    static constexpr int kPageId = 48;

    CDlgPlatKQ630Cfg();
    static const pages::PageDescription& PageDescription();
};
