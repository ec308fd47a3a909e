#pragma once

// The decoder channel page (dialog 3002, page 38): for each decode channel
// the one remote source it pulls (command 39: kind, address, port, channel,
// stream, credentials) and, when the decode channels are numbered after the
// local channels, its name (command 103). The drop lists of stream, channel,
// modes and protocol show stored values that a save writes back unchanged.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/DecoderAbility.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgDecoderCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3002;
    static constexpr int kPageId = 38;
    static constexpr size_t kEntrySize = 668;
    static constexpr size_t kNameEntrySize = 36;

    CDlgDecoderCfg();
    static const pages::PageDescription& PageDescription();

    int Refresh() override;
    int Save() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    bool NamesMode() const { return m_ability.NamesMode(); }

protected:
    void OnOpening() override;

private:
    // Rows of the channel list: the record's count, 0..32.
    int EntryCount() const;
    // The selected decode channel, -1 when none is valid.
    int SelectedEntry() const;
    // The name entry of decode channel n, -1 outside the record.
    int NameIndex(int n) const;
    void OnChannelChange();
    void OnKindChange();
    void GatherEntry(int n);

    pages::decoder::DecoderAbility m_ability;
    CRect m_rects[4];  // 738, 415, 797, 416 as the page opened
};
