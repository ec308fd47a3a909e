#pragma once

// The OneNET page (dialog 3026, page 53): registration with the OneNET
// platform (bootstrap server address and port, device id, registration code,
// device name) and four switches the page carries without showing them
// (command 122, read on channel 0, written on -1). Refresh sends no progress
// and shows "no data" when the read fails; Save refuses a port outside
// 1024..65535, reads the record again and writes the page's fields over it.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgOneNETCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3026;
    static constexpr int kPageId = 53;

    CDlgOneNETCfg();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    int Save() override;

protected:
    void OnOpening() override;
    void AfterGather() override;
};
