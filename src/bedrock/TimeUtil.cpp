#include "bedrock/TimeUtil.h"

#include <cstring>

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormat.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/DateTimeParser.h>
#include <Poco/LocalDateTime.h>
#include <Poco/Timespan.h>

namespace ORLEX {

namespace {

const std::string& defaultFormat() {
    return Poco::DateTimeFormat::SORTABLE_FORMAT;
}

bool parseAsUtc(const std::string& text, int64_t* seconds) {
    Poco::DateTime dt;
    int tzd = 0;
    if (!Poco::DateTimeParser::tryParse(text, dt, tzd)) {
        return false;
    }
    *seconds = dt.timestamp().epochTime();
    return true;
}

}  // namespace

int64_t nowTimet() {
    return Poco::DateTime().timestamp().epochTime();
}

std::string timetToString(int64_t seconds) {
    return timetToString(seconds, defaultFormat());
}

std::string timetToString(int64_t seconds, const std::string& format) {
    return Poco::DateTimeFormatter::format(Poco::Timestamp::fromEpochTime(seconds), format);
}

std::string timeToString(int64_t seconds) {
    return timeToString(seconds, defaultFormat());
}

std::string timeToString(int64_t seconds, const std::string& format) {
    return stampToString(Poco::Timestamp::fromEpochTime(seconds), format);
}

std::string nowToString() {
    return stampToString(Poco::Timestamp());
}

std::string stampToString(const Poco::Timestamp& stamp) {
    return stampToString(stamp, defaultFormat());
}

std::string stampToString(const Poco::Timestamp& stamp, const std::string& format) {
    return Poco::DateTimeFormatter::format(Poco::LocalDateTime(stamp), format);
}

std::string clockToString(const Poco::Clock& clock) {
    return clockToString(clock, defaultFormat());
}

std::string clockToString(const Poco::Clock& clock, const std::string& format) {
    Poco::LocalDateTime now;
    now -= Poco::Timespan(clock.elapsed());
    return Poco::DateTimeFormatter::format(now, format);
}

std::string clockSecondToString(unsigned seconds) {
    return clockSecondToString(seconds, defaultFormat());
}

std::string clockSecondToString(unsigned seconds, const std::string& format) {
    const Poco::Clock clock(static_cast<Poco::Clock::ClockVal>(seconds) *
                            Poco::Clock::resolution());
    return clockToString(clock, format);
}

int64_t StringToTimet(const std::string& text) {
    int64_t seconds = 0;
    return parseAsUtc(text, &seconds) ? seconds : 0;
}

int64_t StringToTime(const std::string& text) {
    int64_t seconds = 0;
    if (!parseAsUtc(text, &seconds)) {
        return 0;
    }
    return seconds - Poco::LocalDateTime().tzd();
}

std::string compileDataFormat(const char* date) {
    static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The text is read up to index 10: shorter input would be read past its end.
    if (date == nullptr || std::strlen(date) < 11) {
        return "";
    }
    int month = 0;
    for (int i = 0; i < 12; ++i) {
        if (std::strncmp(date, kMonths[i], 3) == 0) {
            month = i + 1;
            break;
        }
    }
    std::string out(date + 7, 4);
    out += '-';
    out += static_cast<char>('0' + month / 10);
    out += static_cast<char>('0' + month % 10);
    out += '-';
    out += date[4] == ' ' ? '0' : date[4];
    out += date[5];
    return out;
}

}  // namespace ORLEX
