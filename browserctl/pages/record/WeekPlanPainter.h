#pragma once

// The week page's simpler week chart: one band a day, every section drawn,
// day labels by key. The owner fills the segment table and calls Draw from
// its paint. UI thread only.

#include "browserctl/core/Kq410Export.h"

#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/record/WeekChart.h"
#include "browserctl/pages/record/WeekSchedule.h"
#include "platform/mfc/Mfc.h"

class KQ410_API WeekPlanPainter {
public:
    WeekPlanPainter();
    ~WeekPlanPainter();
    WeekPlanPainter(const WeekPlanPainter&) = delete;
    WeekPlanPainter& operator=(const WeekPlanPainter&) = delete;

    // One type, labels centred; brush 0 from colours[0] (or the default colour
    // when null). control gives the day labels by key. Again: the previous
    // font and brush go first. True.
    bool Create(IPageControl* control, const RECT& rect, const COLORREF* colours);
    // Draws the week; nothing when dc is null.
    void Draw(CDC* dc);
    void Release();

    schedule::Interval& Segment(int day, int section) { return m_segments[day][section]; }
    void ClearSegments();
    const RECT& Rect() const { return m_rect; }

private:
    IPageControl* m_control = nullptr;  // borrowed: texts by key
    schedule::Interval m_segments[schedule::kDays][schedule::kSectionsPerDay] = {};
    RECT m_rect{};
    int m_labelX = 0;
    int m_labelY = 0;
    int m_groups = 1;
    int m_types = 1;
    int m_spacing = 2;
    schedule::WeekChartGdi m_gdi;  // font, brushes (only the first created), background
};
