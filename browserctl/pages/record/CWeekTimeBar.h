#pragma once

// The week bar chart of the week editor and the record page: a row per day
// (Sunday first), one band per type (1 to 3), each section a bar over the
// two-hour grid. The owner fills the segment table and calls Draw from its
// paint. UI thread only.

#include "browserctl/core/Kq410Export.h"

#include "browserctl/pages/engine/IPageControl.h"
#include "browserctl/pages/record/WeekChart.h"
#include "browserctl/pages/record/WeekSchedule.h"
#include "platform/mfc/Mfc.h"

class KQ410_API CWeekTimeBar {
public:
    static constexpr int kGroups = 2;
    static constexpr int kTypes = 3;

    CWeekTimeBar();
    ~CWeekTimeBar();
    CWeekTimeBar(const CWeekTimeBar&) = delete;
    CWeekTimeBar& operator=(const CWeekTimeBar&) = delete;

    // Clears the table, sets the geometry (label mode 1: labels centred over
    // the chart, 0: left of it), creates typeCount brushes (at most 32) from
    // colours, or the default colours when null, and the font. Again: the
    // previous font and brushes go first. True.
    bool Create(IPageControl* control, const RECT& rect, int labelMode, int typeCount,
                const COLORREF* colours);
    // Draws the week; nothing when dc is null.
    void Draw(CDC* dc);
    // Deletes the font and the brushes (also on destruction).
    void Release();

    // The segment table: [day][section][group][type], (start, end) seconds.
    schedule::Interval& Segment(int day, int section, int group, int type) {
        return m_segments[day][section][group][type];
    }
    void ClearSegments();
    // The drawing rectangle (right cut to a multiple of 12 from left).
    const RECT& Rect() const { return m_rect; }

private:
    IPageControl* m_control = nullptr;  // borrowed: texts by id
    schedule::Interval m_segments[schedule::kDays][schedule::kSectionsPerDay][kGroups][kTypes] = {};
    RECT m_rect{};
    int m_labelX = 0;
    int m_labelY = 0;
    int m_groups = 1;
    int m_types = 1;
    int m_spacing = 2;
    schedule::WeekChartGdi m_gdi;  // font, 32 brushes, background
};
