#pragma once

// The intelligent-detection rule page (page 36, dialog 331): per analysis
// channel the analysis kinds it runs, the address of its analysis module
// (typed or picked from the module search), the week schedule, the debounce
// and the linkage block of the channel's entry in the analysis-channel
// record (command 35). A save reads the record again and writes it with the
// shown entry's fields from the controls; the schedule and PTZ edits made
// since the last refresh survive that read. UI thread only.

#include <memory>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmLinkage.h"
#include "browserctl/pages/alarm/CAlarmCfgPage.h"
#include "browserctl/pages/analysis/AnalysisRecords.h"
#include "browserctl/pages/analysis/TorelSearch.h"

class KQ410_API CDlgAptitude : public CAlarmCfgPage {
public:
    static constexpr UINT IDD = 331;
    static constexpr int kPageId = 36;
    enum ControlId {
        kChannelCombo = 542,
        kModuleAddress = 783,
        kAddModule = 309,
        kScheduleButton = 308,
        kPtzButton = 311,
        kDebounce = 512,
        kSave = 321,
        kRefresh = 322,
    };
    // The analysis-kind boxes for mask bits 0 to 8.
    static constexpr int kMaskBoxes[9] = {719, 720, 721, 723, 722, 724, 725, 726, 727};
    static constexpr int kListBoxes = 16;  // record, tour and snapshot boxes on screen

    CDlgAptitude();
    ~CDlgAptitude() override;

    int Refresh() override;
    int Save() override;

    const pages::analysis::SDK_ANALYSIS_CFG& Record() const { return *m_record; }
    int AnalysisChannels() const { return m_analysisChannels; }
    // The module search of button 309 (tests point it at a local module).
    pages::analysis::TorelSearchSettings m_searchSettings;

protected:
    void OnOpening() override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) override;

private:
    int SelectedEntry() const;
    // Command 35 into a fresh record that replaces m_record; false (kept) on failure.
    bool ReadRecord();
    // Ability 33 into m_analysisChannels; on failure (2, 100) and (3, result), false.
    bool AskAnalysisChannelsOrEnd();
    void ShowEntry();
    void Gather(pages::analysis::SDK_ANALYSIS_CHANNEL& entry);
    void OnSchedule();
    void OnPtzLink();
    void OnAddModule();
    int OutputBoxes() const;
    int ChannelBoxes() const;

    std::unique_ptr<pages::analysis::SDK_ANALYSIS_CFG> m_record;
    int m_analysisChannels = 0;
    uint8_t m_snapshotAbility[128] = {};
    bool m_snapshotAnswered = false;
};
