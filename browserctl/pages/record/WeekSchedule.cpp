#include "browserctl/pages/record/WeekSchedule.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "bedrock/ByteOrder.h"

namespace schedule {

namespace {

int SecondsOf(int32_t hour, int32_t minute, int32_t second) {
    // Device values are not trusted: the sum is taken in 64 bits and clamped.
    int64_t s = int64_t{hour} * 3600 + int64_t{minute} * 60 + int64_t{second};
    return static_cast<int>(std::clamp<int64_t>(s, INT32_MIN, INT32_MAX));
}

}  // namespace

int StartSeconds(const SDK_TIMESECTION& s) {
    return SecondsOf(s.startHour, s.startMinute, s.startSecond);
}

int EndSeconds(const SDK_TIMESECTION& s) {
    return SecondsOf(s.endHour, s.endMinute, s.endSecond);
}

Interval PainterInterval(const SDK_TIMESECTION& s) {
    int start = std::clamp(StartSeconds(s), 0, kLastSecond);
    int end = std::clamp(EndSeconds(s), 0, kLastSecond);
    if (end < start) {
        return {};
    }
    return {start, end};
}

SDK_TIMESECTION DecodeSection(const uint8_t* b) {
    using ORLEX::Bytes::loadLE32;
    SDK_TIMESECTION s;
    s.flags = loadLE32(b);
    s.startHour = static_cast<int32_t>(loadLE32(b + 4));
    s.startMinute = static_cast<int32_t>(loadLE32(b + 8));
    s.startSecond = static_cast<int32_t>(loadLE32(b + 12));
    s.endHour = static_cast<int32_t>(loadLE32(b + 16));
    s.endMinute = static_cast<int32_t>(loadLE32(b + 20));
    s.endSecond = static_cast<int32_t>(loadLE32(b + 24));
    return s;
}

void EncodeSection(const SDK_TIMESECTION& s, uint8_t* b) {
    using ORLEX::Bytes::storeLE32;
    storeLE32(b, s.flags);
    storeLE32(b + 4, static_cast<uint32_t>(s.startHour));
    storeLE32(b + 8, static_cast<uint32_t>(s.startMinute));
    storeLE32(b + 12, static_cast<uint32_t>(s.startSecond));
    storeLE32(b + 16, static_cast<uint32_t>(s.endHour));
    storeLE32(b + 20, static_cast<uint32_t>(s.endMinute));
    storeLE32(b + 24, static_cast<uint32_t>(s.endSecond));
}

bool DecodeWeek(const uint8_t* record, size_t size, size_t offset, Week& week) {
    for (auto& day : week) {
        std::fill(std::begin(day), std::end(day), SDK_TIMESECTION{});
    }
    if (!record || !ORLEX::Bytes::inBounds(size, offset, kWeekBytes)) {
        return false;
    }
    for (int d = 0; d < kDays; ++d) {
        for (int s = 0; s < kSectionsPerDay; ++s) {
            week[d][s] = DecodeSection(record + offset + d * kDayBytes + s * kSectionBytes);
        }
    }
    return true;
}

bool EncodeWeek(const Week& week, uint8_t* record, size_t size, size_t offset) {
    if (!record || !ORLEX::Bytes::inBounds(size, offset, kWeekBytes)) {
        return false;
    }
    for (int d = 0; d < kDays; ++d) {
        for (int s = 0; s < kSectionsPerDay; ++s) {
            EncodeSection(week[d][s], record + offset + d * kDayBytes + s * kSectionBytes);
        }
    }
    return true;
}

void CopyDay(const Day& from, Week& week, int to) {
    if (to < 0 || to >= kDays || &week[to] == &from) {
        return;
    }
    std::copy(std::begin(from), std::end(from), std::begin(week[to]));
}

}  // namespace schedule
