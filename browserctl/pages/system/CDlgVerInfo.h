#pragma once

// The version-information page (dialog 223, page 2): serial number, video,
// audio and alarm inputs and outputs, software version. Read only. With the
// rights-mode flag (ability 40) the page reads abilities 52, 49 and 50; else
// the window's shared general record (command 1) and version state (state 15).

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgVerInfo : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 223;
    static constexpr int kPageId = 2;

    CDlgVerInfo();
    static const pages::PageDescription& PageDescription();
};
