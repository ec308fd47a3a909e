#include "browserctl/pages/system/PickerTime.h"

#include "browserctl/core/LocalTime.h"

namespace syspages {

namespace {

bool Leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DaysIn(int y, int m) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (m < 1 || m > 12) {
        return 31;
    }
    return m == 2 && Leap(y) ? 29 : kDays[m - 1];
}

}  // namespace

SYSTEMTIME LocalNow() {
    SYSTEMTIME t = GetLocalSystemTime();
    t.wMilliseconds = 0;
    return t;
}

bool ValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysIn(year, month);
}

SYSTEMTIME AddSeconds(const SYSTEMTIME& time, int seconds) {
    // Calendar arithmetic without the time zone: a local clock runs on by the
    // seconds shown, whatever the PC's daylight saving does meanwhile.
    int y = time.wYear;
    int mo = time.wMonth;
    int d = time.wDay;
    long s = time.wHour * 3600L + time.wMinute * 60L + time.wSecond + seconds;
    while (s >= 86400) {
        s -= 86400;
        if (++d > DaysIn(y, mo)) {
            d = 1;
            if (++mo > 12) {
                mo = 1;
                ++y;
            }
        }
    }
    while (s < 0) {
        s += 86400;
        if (--d < 1) {
            if (--mo < 1) {
                mo = 12;
                --y;
            }
            d = DaysIn(y, mo);
        }
    }
    SYSTEMTIME t = time;
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(mo);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(s / 3600);
    t.wMinute = static_cast<WORD>(s / 60 % 60);
    t.wSecond = static_cast<WORD>(s % 60);
    return t;
}

int CompareDates(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    if (a.wYear != b.wYear) {
        return a.wYear < b.wYear ? -1 : 1;
    }
    if (a.wMonth != b.wMonth) {
        return a.wMonth < b.wMonth ? -1 : 1;
    }
    if (a.wDay != b.wDay) {
        return a.wDay < b.wDay ? -1 : 1;
    }
    return 0;
}

}  // namespace syspages
