#include "platform/office/DateSystem.h"

#include <cmath>
#include <cstdint>

namespace office {

namespace {

// The 1904 system starts 1462 days after the 1900 system.
constexpr double k1904Offset = 1462.0;

// Days since 1970-01-01 of a civil date (H. Hinnant's algorithm).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void civilFromDays(int64_t z, int64_t& y, unsigned& m, unsigned& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Days from 1970-01-01 back to 1899-12-30, the automation epoch.
constexpr int64_t kAutomationEpoch = -25569;

bool digits(std::string_view text, size_t at, size_t count, int& value) {
    if (at + count > text.size()) {
        return false;
    }
    value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

double serialToAutomationDate(double serial, bool date1904) {
    if (date1904) {
        return serial + k1904Offset;
    }
    // Serial 1 is 1 January 1900 (automation date 2); the phantom 29 February
    // (serial 60) shifts every later serial back onto the automation dates.
    if (serial >= 1.0 && serial < 60.0) {
        return serial + 1.0;
    }
    return serial;
}

double automationDateToSerial(double date, bool date1904) {
    if (date1904) {
        return date - k1904Offset;
    }
    if (date >= 1.0 && date < 61.0) {
        return date - 1.0;
    }
    return date;
}

std::optional<double> parseIsoDate(std::string_view text) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!digits(text, 0, 4, year) || text.size() < 10 || text[4] != '-' ||
        !digits(text, 5, 2, month) || text[7] != '-' || !digits(text, 8, 2, day) || month < 1 ||
        month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    double seconds = 0.0;
    if (text.size() > 10) {
        int hour = 0;
        int minute = 0;
        int second = 0;
        if (text[10] != 'T' || !digits(text, 11, 2, hour) || text.size() < 16 || text[13] != ':' ||
            !digits(text, 14, 2, minute) || hour > 23 || minute > 59) {
            return std::nullopt;
        }
        size_t at = 16;
        if (at < text.size() && text[at] == ':') {
            if (!digits(text, at + 1, 2, second) || second > 59) {
                return std::nullopt;
            }
            at += 3;
            if (at < text.size() && text[at] == '.') {
                double scale = 0.1;
                double fraction = 0.0;
                for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
                    fraction += (text[at] - '0') * scale;
                    scale /= 10;
                }
                seconds += fraction;
            }
        }
        if (at < text.size() && text.substr(at) != "Z") {
            return std::nullopt;
        }
        seconds += hour * 3600.0 + minute * 60.0 + second;
    }
    const int64_t days = daysFromCivil(year, static_cast<unsigned>(month),
                                       static_cast<unsigned>(day)) -
                         kAutomationEpoch;
    return static_cast<double>(days) + seconds / 86400.0;
}

bool automationDateToCivil(double date, int& year, int& month, int& day) {
    // Beyond these the year has more than four digits.
    if (!std::isfinite(date) || date < -693593.0 || date > 2958466.0) {
        return false;
    }
    int64_t y = 0;
    unsigned m = 0;
    unsigned d = 0;
    // An automation date before the epoch counts its days negative and its time positive.
    civilFromDays(static_cast<int64_t>(std::trunc(date)) + kAutomationEpoch, y, m, d);
    if (y < 1 || y > 9999) {
        return false;
    }
    year = static_cast<int>(y);
    month = static_cast<int>(m);
    day = static_cast<int>(d);
    return true;
}

}  // namespace office
