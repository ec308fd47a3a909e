#pragma once

// The motion, video-loss and blind detection page (page 22, dialog 240): per
// channel, the enable, sensitivity, region grid and debounce of motion
// detection, the enable of video loss, the enable and sensitivity of video
// blind, and each one's linkage block, PTZ block and schedule. Works on the
// compact record (commands 55, 56, 57); a device without it is read through
// command 7 and converted, and its saves read command 7 again and convert only
// the edited entry into that record. UI thread only.

#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/alarm/CAlarmCfgPage.h"

class KQ410_API CDlgMTCfg : public CAlarmCfgPage {
public:
    static constexpr UINT IDD = 240;
    enum AlarmKind { kMotion = 0, kVideoLoss = 1, kBlind = 2 };

    CDlgMTCfg();
    ~CDlgMTCfg() override;

    int Refresh() override;
    int Save() override;
    // Copy to channels (button 360): 1 when the write succeeded.
    int Copy();

    const pages::alarm::SDK_ALARM_CFG_EX& Compact() const { return *m_compact; }

protected:
    void OnOpening() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    // The selected kind's item data (-1 without a valid item) and channel (-1).
    int SelectedKind() const;
    int SelectedChannel() const;
    int AllChannels() const;
    void ShowChannel();
    void Gather(int kind, int channel);
    void EditPtz();
    // The shown entry's week schedule in the week editor.
    void EditSchedule();
    // The motion region grid of the shown channel in the grid editor.
    void EditRegion();
    // The compact entry's handler, enable and sensitivity of kind and channel.
    pages::alarm::SDK_EVENT_HANDLER_EX& Handler(int kind, int channel);
    int WriteFullForm(int kind, int channel);

    std::unique_ptr<pages::alarm::SDK_ALARM_CFG_EX> m_compact;
    std::unique_ptr<pages::alarm::SDK_ALARM_CFG_ALL> m_full;
    bool m_compactForm = false;
    uint8_t m_snapshotAbility[128] = {};  // ability 48
    bool m_snapshotAnswered = false;
    int m_digitalChannels = 0;  // ability 41, 0 when it did not answer
};
