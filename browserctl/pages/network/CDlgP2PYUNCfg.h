#pragma once

// The P2P cloud page (dialog 487, page 103): the P2P service on or off, the
// device's id (shown, not edited) and the P2P server's address and port
// (commands 118 and 121). It works with the window's control and login.
// Save asks first (OK / Cancel), refuses an empty device id and writes both
// records; no refresh follows.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgP2PYUNCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 487;
    static constexpr int kPageId = 103;

    CDlgP2PYUNCfg();
    static const pages::PageDescription& PageDescription();

    // 1 when both writes succeeded, 0 when the box was not answered OK, the
    // device id is empty or a write failed.
    int Save() override;

protected:
    void OnOpening() override;
};
