#pragma once

// The UPnP page (dialog 328, page 16): port mapping on or off and the web
// and TCP ports the device maps (command 34). A description without hooks.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgUpnpCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 328;
    static constexpr int kPageId = 16;

    CDlgUpnpCfg();
    static const pages::PageDescription& PageDescription();
};
