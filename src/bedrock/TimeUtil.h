#pragma once

// Conversions between seconds since 1970-01-01 00:00:00 UTC, Poco time values
// and text. Format texts are those of Poco::DateTimeFormatter; the default is
// the sortable format "%Y-%m-%d %H:%M:%S". All functions are thread-safe.

#include <cstdint>
#include <string>

#include <Poco/Clock.h>
#include <Poco/Timestamp.h>

#include "bedrock/BedrockExport.h"

namespace ORLEX {

// The current time in seconds.
BEDROCK_API int64_t nowTimet();
// Seconds as UTC text.
BEDROCK_API std::string timetToString(int64_t seconds);
BEDROCK_API std::string timetToString(int64_t seconds, const std::string& format);
// Seconds as local-time text.
BEDROCK_API std::string timeToString(int64_t seconds);
BEDROCK_API std::string timeToString(int64_t seconds, const std::string& format);
// The current local time in the default format.
BEDROCK_API std::string nowToString();
// The instant as local-time text.
BEDROCK_API std::string stampToString(const Poco::Timestamp& stamp);
BEDROCK_API std::string stampToString(const Poco::Timestamp& stamp, const std::string& format);
// The wall-clock local time of a monotonic instant (now minus the time passed
// since it).
BEDROCK_API std::string clockToString(const Poco::Clock& clock);
BEDROCK_API std::string clockToString(const Poco::Clock& clock, const std::string& format);
// As clockToString for the instant `seconds` after the monotonic clock's origin.
BEDROCK_API std::string clockSecondToString(unsigned seconds);
BEDROCK_API std::string clockSecondToString(unsigned seconds, const std::string& format);
// Seconds of the date-time in text (Poco's automatic parse) taken as UTC; a
// time zone written in the text is not applied. 0 when it does not parse.
BEDROCK_API int64_t StringToTimet(const std::string& text);
// The same with the text taken as the machine's current local time.
BEDROCK_API int64_t StringToTime(const std::string& text);

// A compiler date ("Jun 20 2018", "Jun  5 2018") as "2018-06-20"; the month is
// "00" when unknown. Texts shorter than 11 characters give "".
BEDROCK_API std::string compileDataFormat(const char* date);

}  // namespace ORLEX
