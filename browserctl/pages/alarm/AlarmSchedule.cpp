#include "browserctl/pages/alarm/AlarmSchedule.h"

#include "browserctl/pages/alarm/AlarmConversion.h"
#include "browserctl/pages/record/CDlgTimeWeek.h"

namespace pages::alarm {

static_assert(kDays == schedule::kDays && kPeriodsPerDay == schedule::kSectionsPerDay,
              "a week of the alarm records is the editor's week");

bool EditSchedule(CWnd* parent, IPageControl* control, SDK_TIME_SECT (&sections)[kPeriods]) {
    CDlgTimeWeek dialog(parent);
    dialog.m_control = control;
    for (int p = 0; p < kPeriods; ++p) {
        const SDK_TIME_SECT& s = sections[p];
        dialog.m_week[p / kPeriodsPerDay][p % kPeriodsPerDay] = {static_cast<uint32_t>(s.flags),
                                                                 s.beginHour,
                                                                 s.beginMinute,
                                                                 s.beginSecond,
                                                                 s.endHour,
                                                                 s.endMinute,
                                                                 s.endSecond};
    }
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    for (int p = 0; p < kPeriods; ++p) {
        const SDK_TIMESECTION& w = dialog.m_week[p / kPeriodsPerDay][p % kPeriodsPerDay];
        sections[p] = {static_cast<int32_t>(w.flags),
                       w.startHour,
                       w.startMinute,
                       w.startSecond,
                       w.endHour,
                       w.endMinute,
                       w.endSecond};
    }
    return true;
}

bool EditSchedule(CWnd* parent, IPageControl* control, SDK_TIME_SECT_EX (&sections)[kPeriods]) {
    SDK_TIME_SECT wide[kPeriods] = {};
    ScheduleToFull(sections, wide);
    if (!EditSchedule(parent, control, wide)) {
        return false;
    }
    ScheduleToCompact(wide, sections);  // the reserved bytes stay
    return true;
}

}  // namespace pages::alarm
