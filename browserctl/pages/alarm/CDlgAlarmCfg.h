#pragma once

// The alarm-input page (page 21, dialog 239): per local or network alarm
// input, the enable, sensor type, debounce and linkage block. Works on the
// full record's alarm-input entries; a device with the compact record is read
// through command 54 or 0x8036 and converted, and written back through the
// record it holds at the save. Record and tour boxes of channels without a
// byte in the full lists (digital channels, analog channels 17..32) edit bits
// of the compact masks. UI thread only.

#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/alarm/CAlarmCfgPage.h"

class KQ410_API CDlgAlarmCfg : public CAlarmCfgPage {
public:
    static constexpr UINT IDD = 239;

    CDlgAlarmCfg();
    ~CDlgAlarmCfg() override;

    int Refresh() override;
    int Save() override;
    int Copy();

    uint32_t CurrentCommand() const { return m_command; }

protected:
    void OnOpening() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    void SelectKind();
    int SelectedInput() const;
    int InputCount() const;
    int AllChannels() const;
    void ShowInput();
    void GatherInput(int input);
    // The device's record now, as a full record; -1 when the read failed.
    int ReadScratch(pages::alarm::SDK_ALARM_CFG_ALL& scratch,
                    pages::alarm::SDK_ALARM_CFG_EX& compact);
    // Mask bits of compact entry input from the boxes without a list byte.
    void GatherMaskBoxes(pages::alarm::SDK_EVENT_HANDLER_EX& handler);
    void EditPtz();
    void EditSchedule();

    std::unique_ptr<pages::alarm::SDK_ALARM_CFG_ALL> m_full;
    std::unique_ptr<pages::alarm::SDK_ALARM_CFG_EX> m_compact;
    bool m_compactForm = false;
    uint8_t m_snapshotAbility[128] = {};
    bool m_snapshotAnswered = false;
    int m_digitalChannels = 0;
    bool m_digitalAnswered = false;
    uint32_t m_command = UINT32_MAX;  // none yet
};
