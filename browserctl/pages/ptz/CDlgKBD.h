#pragma once

// The control-keyboard page (page 56, dialog 3021): the protocol (those
// ability 63 offers) and serial line of the keyboard port, command 106. A
// save re-reads the record and writes it with the shown settings. UI thread
// only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgKBD : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3021;
    static constexpr int kPageId = 56;
    static constexpr uint32_t kCommand = 106;
    static constexpr int kProtocolList = 555;
    static constexpr int kSave = 321;
    static constexpr int kRefresh = 322;

    CDlgKBD();

    int Refresh() override;

protected:
    void OnOpening() override;
    void AfterShow() override;
    void AfterGather() override;
};
