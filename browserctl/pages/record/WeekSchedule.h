#pragma once

// The device week schedule: six time sections a day, seven days from Sunday,
// as the records of commands 5 and 116 and the alarm, motion and analysis
// records carry it (28-byte sections, little-endian). One bounded codec
// reads and writes a week at an offset of any record; the painters' seconds
// intervals come from here too.

#include "browserctl/core/Kq410Export.h"
#include <cstddef>
#include <cstdint>

// One time section. flags: bit 0 motion (enable-only editors: enabled), bit 1
// alarm, bit 2 timer; the other bits are the device's. An hour of 24 is the
// end of the day.
struct SDK_TIMESECTION {
    uint32_t flags = 0;
    int32_t startHour = 0;
    int32_t startMinute = 0;
    int32_t startSecond = 0;
    int32_t endHour = 0;
    int32_t endMinute = 0;
    int32_t endSecond = 0;
};

namespace schedule {

constexpr int kDays = 7;  // day 0 Sunday .. 6 Saturday
constexpr int kSectionsPerDay = 6;
constexpr size_t kSectionBytes = 28;
constexpr size_t kDayBytes = kSectionsPerDay * kSectionBytes;  // 168
constexpr size_t kWeekBytes = kDays * kDayBytes;               // 1176
constexpr int kDaySeconds = 86400;
constexpr int kLastSecond = 86399;

constexpr uint32_t kMotionBit = 1u << 0;  // also "enabled" in enable-only mode
constexpr uint32_t kAlarmBit = 1u << 1;
constexpr uint32_t kTimerBit = 1u << 2;

using Day = SDK_TIMESECTION[kSectionsPerDay];
using Week = SDK_TIMESECTION[kDays][kSectionsPerDay];

// Seconds of day of a section's start and end (hour x 3600 + minute x 60 + second).
KQ410_API int StartSeconds(const SDK_TIMESECTION& s);
KQ410_API int EndSeconds(const SDK_TIMESECTION& s);
// The painter interval: both ends clamped to 0..86399; (0, 0) when the end
// lies before the start.
struct Interval {
    int32_t start = 0;
    int32_t end = 0;
};
KQ410_API Interval PainterInterval(const SDK_TIMESECTION& s);

// One section from / to 28 bytes.
KQ410_API SDK_TIMESECTION DecodeSection(const uint8_t* bytes28);
KQ410_API void EncodeSection(const SDK_TIMESECTION& s, uint8_t* bytes28);

// The week at offset of a record of size bytes; false (week zeroed, record
// untouched) when it does not lie inside.
KQ410_API bool DecodeWeek(const uint8_t* record, size_t size, size_t offset, Week& week);
KQ410_API bool EncodeWeek(const Week& week, uint8_t* record, size_t size, size_t offset);

// Copies day from onto day to of a week (0..6 each; other indexes do nothing).
KQ410_API void CopyDay(const Day& from, Week& week, int to);

}  // namespace schedule
