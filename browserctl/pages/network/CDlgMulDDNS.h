#pragma once

// The multi-DDNS page (dialog 247, page 13, no tree item): the device's DDNS
// servers of command 12, one entry at a time (the hidden entry list holds
// one item per entry, named by its server type): enable, server, port,
// domain, user, password, and the keep-alive time carried through hidden.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgMulDDNS : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 247;
    static constexpr int kPageId = 13;

    CDlgMulDDNS();
    static const pages::PageDescription& PageDescription();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void AfterShow() override;
    void AfterGather() override;

private:
    // The selected entry when it is one of the record's entries, else -1.
    int SelectedEntry() const;
    void ShowEntry();
};
