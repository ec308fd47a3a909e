// The week schedule codec over records of any length and contents: a week
// decoded at every offset the input's first byte names, its painter intervals,
// and the week encoded back, which must give the same bytes.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "browserctl/pages/record/WeekSchedule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) {
        return 0;
    }
    const size_t offset = data[0];
    std::vector<uint8_t> record(data + 1, data + size);
    schedule::Week week;
    if (!schedule::DecodeWeek(record.data(), record.size(), offset, week)) {
        return 0;
    }
    for (const auto& day : week) {
        for (const SDK_TIMESECTION& s : day) {
            schedule::Interval iv = schedule::PainterInterval(s);
            if (iv.start < 0 || iv.end > schedule::kLastSecond || iv.end < iv.start) {
                std::abort();
            }
        }
    }
    std::vector<uint8_t> back(record.size(), 0);
    std::memcpy(back.data(), record.data(), record.size());
    if (!schedule::EncodeWeek(week, back.data(), back.size(), offset) || back != record) {
        std::abort();
    }
    return 0;
}
