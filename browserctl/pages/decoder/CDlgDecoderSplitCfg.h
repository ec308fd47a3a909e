#pragma once

// The screen division page (dialog 3005, page 41): single picture, split
// display with a chosen channel combination, or a tour through a list of
// combinations (command 43), against the division ability (ability 47). The
// page edits its copy; Save writes the chosen display over a fresh read.

#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/SplitRecords.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgDecoderSplitCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3005;
    static constexpr int kPageId = 41;

    CDlgDecoderSplitCfg();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    int Save() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

protected:
    void OnOpening() override;

private:
    bool HasAbility() const;
    int ChannelCount() const;
    pages::decoder::SplitTexts Texts() const;
    void ApplyDisplayState();
    void ShowChoiceControls();
    void ShowCombination();
    void RebuildTour();
    void OnSingle();
    void OnMulti();
    void OnTour();
    void OnSplit();
    void ChooseChannels();
    void AddGroup();
    void DeleteGroup();
    void ShowCapability(bool withSinglePicture);
    // The copy's tour rules back into the copy's bytes.
    void StoreRules();

    pages::decoder::SplitAbility m_split;
    std::vector<pages::decoder::SplitRule> m_rules;  // the copy's tour rules
    int m_decodeChannels = 0;
};
