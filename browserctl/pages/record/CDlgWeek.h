#pragma once

// The week schedule page (dialog 3023, page 101): the week of command 116
// painted (every section with any flag), seven "set" buttons opening the
// twin day editor CDlgDay in enable-only mode, and a hidden confirm button
// (1270). Command 116 is read once when the page opens and written whole after
// every accepted day edit and on confirm; a failed write is reported (3, -1)
// to the window. Handed only the owner (its login and control). UI thread.

#include "browserctl/core/Kq410Export.h"
#include <cstdint>

#include "browserctl/pages/engine/CFixedCfgPage.h"
#include "browserctl/pages/record/WeekPlanPainter.h"
#include "browserctl/pages/record/WeekSchedule.h"

class KQ410_API CDlgWeek : public CFixedCfgPage {
public:
    static constexpr UINT IDD = 3023;
    static constexpr int kPageId = 101;
    static constexpr uint32_t kCommand = 116;
    static constexpr int kRecordBytes = 1180;  // u32, then the week from offset 4
    static constexpr size_t kWeekOffset = 4;
    static constexpr int kFirstSetId = 308;
    static constexpr int kConfirmId = 1270;

    CDlgWeek();
    ~CDlgWeek() override;

    BOOL OnInitDialog() override;
    // The set button of day d (0..6; others do nothing).
    void EditDay(int day);
    const WeekPlanPainter& Painter() const { return m_painter; }

protected:
    void OnSet(UINT id);
    void OnConfirm();
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    void BuildTable();
    void Write();

    uint8_t m_record[kRecordBytes] = {};  // kept between the window's page switches
    WeekPlanPainter m_painter;
};
