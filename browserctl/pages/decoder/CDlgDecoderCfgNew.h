#pragma once

// The newer decoder channel page (dialog 3020, page 55): per decode channel
// (command 105, read and written with the channel's number) its modes and a
// list of remote channel rows; the channel connects to one row by number or
// tours through the checked rows. A row is edited in CDlgRChanCfg; Copy
// sends the whole entry to other decode channels.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/DecoderAbility.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgDecoderCfgNew : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3020;
    static constexpr int kPageId = 55;
    static constexpr int kList = 547;

    CDlgDecoderCfgNew();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    int Save() override;
    // Copy to other decode channels (button 360): 1 when every write succeeded.
    int Copy();
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    bool DigitalLayout() const { return m_ability.layout <= 1; }

protected:
    void OnOpening() override;
    void OnRowDblClk(NMHDR* header, LRESULT* result);
    void OnRowChecked(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    // The channel of 411's selection (the first item selected when none is), -1 without one.
    int CurrentChannel();
    void OnModeChange();
    void FillRow(int channel, int row);
    void GatherEntry(int channel);
    void EnableButtons(bool enabled);
    int RowCount() const { return m_ability.remoteRows; }

    pages::decoder::DecoderAbility m_ability;
    uint8_t m_abilityBytes[24] = {};
    bool m_filling = false;  // rows being filled: their check changes are the record's own
};
