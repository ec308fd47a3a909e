#pragma once

// The interference detection page (page 54, dialog 3016): per channel the
// enable, sensitivity, up to three detection areas drawn in the area editor,
// the week schedule, the debounce and the linkage block of command 99's slot.
// A save reads command 99 again and writes it with only the shown channel's
// slot replaced. Command 99 is used once ability 53 has answered nonzero.
// UI thread only.

#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmLinkage.h"
#include "browserctl/pages/alarm/CAlarmCfgPage.h"
#include "browserctl/pages/alarm/InterferenceRecord.h"

class KQ410_API CDlgInteredCfg : public CAlarmCfgPage {
public:
    static constexpr UINT IDD = 3016;
    static constexpr int kPageId = 54;

    CDlgInteredCfg();
    ~CDlgInteredCfg() override;

    int Refresh() override;
    int Save() override;

    const pages::alarm::SDK_INTERFERE_CFG& Record() const { return *m_record; }

protected:
    void OnOpening() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    int SelectedChannel() const;
    // The box counts of the linkage block: outputs, sixteen channel boxes a list.
    pages::alarm::LinkageCounts Counts() const;
    void ShowChannel();
    void Gather(pages::alarm::SDK_INTERFERE_CHANNEL& slot);
    void EditAreas();
    void EditSchedule();
    void EditPtz();

    std::unique_ptr<pages::alarm::SDK_INTERFERE_CFG> m_record;
    bool m_newer = false;  // ability 53 answered nonzero: command 99 exists
    uint8_t m_snapshotAbility[128] = {};
    bool m_snapshotAnswered = false;
};
