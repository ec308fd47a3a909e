#pragma once

// The tour page (dialog 3004, page 40): tour on or off, its interval and the
// tour list of command 43; the display mode stays as the device holds it.
// The window shows it only when asked for page 40.

#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/SplitRecords.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgDecoderTourCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3004;
    static constexpr int kPageId = 40;

    CDlgDecoderTourCfg();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    int Save() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;

private:
    pages::decoder::SplitTexts Texts() const;
    void RebuildTour();
    void AddGroup();

    pages::decoder::SplitAbility m_split;
    std::vector<pages::decoder::SplitRule> m_rules;
};
