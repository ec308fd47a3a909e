#pragma once

// The snapshot page (dialog 255, page 32): per video channel whether the
// device takes snapshots, their quality, N pictures per second or one picture
// every N seconds, and how many; one channel's settings can be copied to
// others. The limits come from ability 48 (the rate choices, the maximum
// count and interval, the minimum interval). Command 44 (648 bytes, channel
// 0) holds every channel's entry and is written whole.
//
// UI thread only.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/engine/CFixedCfgPage.h"

class KQ410_API CDlgSnapCfg : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 255;
    static constexpr int kPageId = 32;

    CDlgSnapCfg();
    static const pages::PageDescription& PageDescription();

    // Reads command 44 and shows the selected channel: 1, or 0 after a failed read
    // (the controls stay as they were).
    int Refresh() override;
    // Checks the limits, writes the record with the selected channel's entry and
    // reports (3, result): 1 written, 0 stopped or refused.
    int Save() override;
    // Copies the selected channel's entry to the channels chosen in CDlgChanSel
    // and writes the record, reporting (3, result) and refreshing: 1 written, 0 otherwise.
    int OnCopy();

    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

    // The minimum interval in force (2 unless ability 48 gives a smaller valid one).
    int MinimumInterval() const { return m_minInterval; }

protected:
    void OnOpening() override;

private:
    void OnChannelChange();
    void ShowMode();
    void SetMode(int mode);
    // The selected channel below the entry count, or -1.
    int SelectedChannel() const;
    int EntryCount() const;
    // The ability's limit checks; false (after the box) when one fails. Asks ability 48.
    bool WithinLimits(int mode);
    // The controls into entry c.
    void FillEntry(int c, int mode);
    int Box(const CString& text);
    int EditNumber(int control) const;

    int m_minInterval = 2;
    bool m_intervalOnly = false;  // the ability offers no pictures-per-second choice
};
