#pragma once

// Local times as the date and time pickers hold them (SYSTEMTIME), for the
// general page's clock and the daylight-saving dialog's dates.

#include "browserctl/core/Kq410Export.h"

#include "platform/mfc/CommCtrl.h"

namespace syspages {

// The PC's local time now.
KQ410_API SYSTEMTIME LocalNow();
// True for a calendar date (years 1..9999).
KQ410_API bool ValidDate(int year, int month, int day);
// The local time seconds later (the calendar carried: 23:59:59 + 1 is the next day).
KQ410_API SYSTEMTIME AddSeconds(const SYSTEMTIME& time, int seconds);
// Compares the dates only (year, then month, then day): <0, 0, >0.
KQ410_API int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b);

}  // namespace syspages
