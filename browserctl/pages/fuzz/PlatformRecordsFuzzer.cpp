// The platform records' element lookups and the XMWST entry copy over
// arbitrary records: the first four bytes choose the channel and the count
// (signed, any value), the rest is the record.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "browserctl/pages/platform/PlatformRecords.h"

using namespace platformrecords;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const int from = static_cast<int8_t>(data[0]) * static_cast<int8_t>(data[1]);
    const int count = static_cast<int8_t>(data[2]) * static_cast<int8_t>(data[3]);
    std::vector<uint8_t> record(data + 4, data + size);
    for (int element : {from, count}) {
        if (const auto f = GaysChannelFields(element)) {
            if (f->level + 4 > kGaysSize || f->id + kGaysIdSize > kGaysSize) {
                __builtin_trap();
            }
        }
        if (const auto f = GaysAlarmFields(element)) {
            if (f->level + 4 > kGaysSize || f->id + kGaysIdSize > kGaysSize) {
                __builtin_trap();
            }
        }
        for (int block : {0, 1, element}) {
            if (const auto at = XmwstEntry(block, element)) {
                if (*at + kXmwstEntrySize > kXmwstSize) {
                    __builtin_trap();
                }
            }
        }
    }
    const std::vector<uint8_t> before = record;
    const bool copied = CopyXmwstEntries(record.data(), record.size(), from, count);
    if (!copied && record != before) {
        __builtin_trap();  // a refused copy changes nothing
    }
    if (copied) {
        // Outside the entries of the channels copied to, nothing changed.
        const int channels = count < 0 ? 0 : count > kXmwstChannels ? kXmwstChannels : count;
        for (size_t i = 0; i < record.size(); ++i) {
            const bool first =
                i >= static_cast<size_t>(kXmwstFirstBlock) &&
                i < static_cast<size_t>(kXmwstFirstBlock + kXmwstEntrySize * channels);
            const bool second =
                i >= static_cast<size_t>(kXmwstSecondBlock) &&
                i < static_cast<size_t>(kXmwstSecondBlock + kXmwstEntrySize * channels);
            if (!first && !second && record[i] != before[i]) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
