#include <cmath>
#include <cstdio>

#include "platform/com/VariantDate_p.h"

namespace com {

namespace {

// Days of the proleptic Gregorian calendar since 1970-01-01 (H. Hinnant's
// algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    y -= m <= 2 ? 1 : 0;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& year, int& month, int& day) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long y = static_cast<long long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

int DaysInMonth(int year, int month) {
    static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Day 0 of DATE, 1899-12-30, in days since 1970-01-01.
constexpr long long kEpochOffset = -25569;
// 0100-01-01 and the end of 9999-12-31.
constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958466.0;

}  // namespace

bool DateFromParts(const DateParts& p, DATE& out) {
    if (p.year < 100 || p.year > 9999 || p.month < 1 || p.month > 12 || p.day < 1 ||
        p.day > DaysInMonth(p.year, p.month) || p.hour < 0 || p.hour > 23 || p.minute < 0 ||
        p.minute > 59 || p.second < 0 || p.second > 59) {
        return false;
    }
    long long days =
        DaysFromCivil(p.year, static_cast<unsigned>(p.month), static_cast<unsigned>(p.day)) -
        kEpochOffset;
    double time = (p.hour * 3600.0 + p.minute * 60.0 + p.second) / 86400.0;
    // Before day 0 the fraction still counts forward from midnight.
    out = days >= 0 ? static_cast<double>(days) + time : static_cast<double>(days) - time;
    return true;
}

bool PartsFromDate(DATE date, DateParts& out) {
    if (!(date > kMinDate - 1.0 && date < kMaxDate)) {
        return false;
    }
    double dayPart = std::trunc(date);
    long long seconds = std::llround(std::fabs(date - dayPart) * 86400.0);
    long long days = static_cast<long long>(dayPart);
    if (seconds >= 86400) {
        seconds = 0;
        ++days;
    }
    DateParts p;
    CivilFromDays(days + kEpochOffset, p.year, p.month, p.day);
    if (p.year < 100 || p.year > 9999) {
        return false;
    }
    p.hour = static_cast<int>(seconds / 3600);
    p.minute = static_cast<int>(seconds / 60 % 60);
    p.second = static_cast<int>(seconds % 60);
    out = p;
    return true;
}

std::string FormatDateText(DATE date) {
    DateParts p;
    if (!PartsFromDate(date, p)) {
        return std::string();
    }
    char buffer[64];
    bool hasTime = p.hour != 0 || p.minute != 0 || p.second != 0;
    bool dayZero = p.year == 1899 && p.month == 12 && p.day == 30;
    int hour12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    const char* half = p.hour < 12 ? "AM" : "PM";
    if (dayZero && hasTime) {
        std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", hour12, p.minute, p.second, half);
    } else if (!hasTime) {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d", p.month, p.day, p.year);
    } else {
        std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", p.month, p.day, p.year,
                      hour12, p.minute, p.second, half);
    }
    return buffer;
}

namespace {

// A small cursor over the text.
struct Cursor {
    std::string_view text;
    std::size_t pos = 0;

    void SkipBlanks() {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) {
            ++pos;
        }
    }
    bool AtEnd() const { return pos >= text.size(); }
    // Up to maxDigits decimal digits; false when there is none.
    bool Number(int& value, int& digits, int maxDigits = 4) {
        value = 0;
        digits = 0;
        while (pos < text.size() && digits < maxDigits && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++digits;
        }
        return digits > 0;
    }
    bool Take(char c) {
        if (pos < text.size() && text[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    }
    // "AM" / "PM" in either case; 0 none, 1 AM, 2 PM.
    int Meridiem() {
        if (pos + 2 > text.size()) {
            return 0;
        }
        char a = static_cast<char>(text[pos] | 0x20);
        char m = static_cast<char>(text[pos + 1] | 0x20);
        if (m != 'm' || (a != 'a' && a != 'p')) {
            return 0;
        }
        pos += 2;
        return a == 'a' ? 1 : 2;
    }
};

bool ParseTime(Cursor& c, DateParts& p) {
    int digits = 0;
    if (!c.Number(p.hour, digits, 2) || !c.Take(':') || !c.Number(p.minute, digits, 2) ||
        digits != 2) {
        return false;
    }
    if (c.Take(':') && (!c.Number(p.second, digits, 2) || digits != 2)) {
        return false;
    }
    c.SkipBlanks();
    int half = c.Meridiem();
    if (half != 0) {
        if (p.hour < 1 || p.hour > 12) {
            return false;
        }
        p.hour = p.hour % 12 + (half == 2 ? 12 : 0);
    }
    return true;
}

int ExpandYear(int year, int digits) {
    if (digits == 2) {
        return year < 30 ? 2000 + year : 1900 + year;
    }
    return year;
}

}  // namespace

bool ParseDateText(std::string_view text, DATE& out) {
    Cursor c{text};
    c.SkipBlanks();
    DateParts p;
    std::size_t start = c.pos;
    int a = 0;
    int b = 0;
    int d = 0;
    int da = 0;
    int db = 0;
    int dd = 0;
    bool haveDate = false;
    if (c.Number(a, da) && (c.Take('/') || c.Take('-'))) {
        char sep = text[c.pos - 1];
        if (!c.Number(b, db, 2) || !c.Take(sep) || !c.Number(d, dd)) {
            return false;
        }
        if (da == 4) {
            p.year = a;  // YYYY-MM-DD or YYYY/MM/DD
            p.month = b;
            p.day = d;
        } else if (sep == '/' && da <= 2 && (dd == 4 || dd == 2)) {
            p.month = a;  // M/D/YYYY
            p.day = b;
            p.year = ExpandYear(d, dd);
        } else {
            return false;
        }
        haveDate = true;
        c.SkipBlanks();
    } else {
        c.pos = start;
    }
    if (!c.AtEnd()) {
        if (!ParseTime(c, p)) {
            return false;
        }
        c.SkipBlanks();
        if (!c.AtEnd()) {
            return false;
        }
    } else if (!haveDate) {
        return false;
    }
    return DateFromParts(p, out);
}

}  // namespace com
