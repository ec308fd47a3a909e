#pragma once

// The registration-server page (dialog 3003, page 39): active registration
// with a central server (enable, connection mode, server, port, user,
// password, device id). Devices whose ability-42 answer (kept by the window)
// has byte 4 set use command 230, others the older command 40. The save
// reads the record again and writes the shown fields over it.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgRegServer : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3003;
    static constexpr int kPageId = 39;

    CDlgRegServer();
    static const pages::PageDescription& PageDescription();

    // Nothing happens (0) without a valid connection-mode selection.
    int Save() override;

protected:
    void OnOpening() override;
};
