#pragma once

// The week editor (CDlgTimeWeek) over an alarm entry's schedule, as the alarm
// and linkage pages open it from their schedule button: a full schedule goes
// in as it is, a compact one widened (each byte to an i32) and stored back
// into its bytes. On OK the schedule is copied back and the call answers
// true; Cancel leaves it. Nothing is written to the device. UI thread only.

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/engine/IPageControl.h"

class CWnd;

namespace pages::alarm {

KQ410_API bool EditSchedule(CWnd* parent, IPageControl* control,
                            SDK_TIME_SECT (&schedule)[kPeriods]);
KQ410_API bool EditSchedule(CWnd* parent, IPageControl* control,
                            SDK_TIME_SECT_EX (&schedule)[kPeriods]);

}  // namespace pages::alarm
