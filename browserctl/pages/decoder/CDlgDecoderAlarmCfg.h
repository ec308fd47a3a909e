#pragma once

// The decoder alarm page (page 42, dialog 3006; no tree item offers it): per
// decode channel the alarm's enable, week schedule and linkage block in an
// entry of command 45. The channel list comes from the decoder ability;
// abilities 48, 59 and 112 and the channel counts decide which linkage
// controls are shown or usable. Save reads the record again and writes it
// with only the shown entry's bytes replaced; Copy sends the entry as last
// read (or edited in the schedule and PTZ dialogs) to other channels.
// UI thread only.

#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmLinkage.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/alarm/CAlarmCfgPage.h"
#include "browserctl/pages/decoder/DecoderAbility.h"

class KQ410_API CDlgDecoderAlarmCfg : public CAlarmCfgPage {
public:
    static constexpr UINT IDD = 3006;
    static constexpr int kPageId = 42;
    static constexpr int kChannelList = 542;

    CDlgDecoderAlarmCfg();
    ~CDlgDecoderAlarmCfg() override;

    int Refresh() override;
    int Save() override;
    // Copy (button 360): 1 when the dialog ended with OK and the write succeeded.
    int Copy();

    // The page's copy of the record (32 entries and the tail).
    const uint8_t* Record() const { return m_record.get(); }

protected:
    void OnOpening() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    // The entry index of the list's selection, -1 without a valid one.
    int SelectedEntry() const;
    pages::alarm::SDK_ALARM_IN_CFG_EX Entry(int c) const;
    void StoreEntry(int c, const pages::alarm::SDK_ALARM_IN_CFG_EX& entry);
    pages::alarm::LinkageCounts Counts() const;
    int Total() const { return m_channels + m_decodeChannels; }
    void ApplyTexts();
    // The hidden lists the page fills but never shows.
    template <size_t N>
    void FillTexts(int combo, const int (&ids)[N]);
    void ShowChannel();
    void EditSchedule();
    void EditPtz();

    std::unique_ptr<uint8_t[]> m_record;
    uint8_t m_snapshotAbility[128] = {};
    bool m_snapshotAnswered = false;
    uint8_t m_decoderAbility[24] = {};
    bool m_digital = false;    // ability 41 answered with byte 8 equal to 0 or 1
    int m_decodeChannels = 0;  // its u16 at 0 then, else 0
};
