#pragma once

// The XingHuo matrix page (dialog 3022, page 57): for each of the first 16
// video channels the matrix input it feeds (1..128, 0 for none) and an on/off
// switch (command 107). The lists edit the page's record as they change; the
// save reads the record again and writes the page's fields (the first 132
// bytes) over it, the rest as the device holds it.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgXingHuoMatrixCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3022;
    static constexpr int kPageId = 57;

    CDlgXingHuoMatrixCfg();
    static const pages::PageDescription& PageDescription();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;
    void AfterShow() override;
    void AfterGather() override;

private:
    // The selected video channel of list 967 (a first item selected when none
    // is), -1 when the list is empty.
    int SelectedChannel();
    void ShowChannel();
};
