// The SVAC page's main-stream lookup and picture size choice, and the decoder
// alarm page's entry copy and channel list, over arbitrary records: the first
// four bytes choose the channels and the standard (signed, any value), the
// rest is the record (an encoding record, an ability answer and, padded to
// its size, an alarm record).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/pages/decoder/DecoderAbility.h"
#include "browserctl/pages/decoder/DecoderAlarmEntries.h"
#include "browserctl/pages/platform/SvacRecords.h"

using namespace pages::decoder;
using namespace svacrecords;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const int channel = static_cast<int8_t>(data[0]);
    const int other = static_cast<int8_t>(data[1]) * static_cast<int8_t>(data[2]);
    const int standard = static_cast<int8_t>(data[3]);
    const uint8_t* record = data + 4;
    const size_t length = size - 4;

    // SVAC: any record, any channel; the size is always one of the known ones.
    const bool locked = SvcLocked(record, length, channel);
    const PictureSize p = AreaPictureSize(record, length, channel, standard);
    if (p.width <= 0 || p.height <= 0 || p.width > 1920 || p.height > 1200) {
        __builtin_trap();
    }
    if (locked && !MainStreamOf(record, length, channel)) {
        __builtin_trap();
    }

    // The channel list: never more items than entries.
    const DecoderAbility a = ParseDecoderAbility(true, record, length);
    if (AlarmChannelNumbers(a, other, channel).size() > static_cast<size_t>(kAlarmEntries)) {
        __builtin_trap();
    }

    // The entry copy: outside entry `other`'s bytes 4..763 nothing changes.
    std::vector<uint8_t> alarm(record, record + length);
    if (alarm.size() < kDecoderAlarmSize && (data[0] & 1) != 0) {
        alarm.resize(kDecoderAlarmSize, 0x5A);
    }
    const std::vector<uint8_t> before = alarm;
    const bool copied =
        CopyAlarmEntry(before.data(), before.size(), channel, alarm.data(), alarm.size(), other);
    for (size_t i = 0; i < alarm.size(); ++i) {
        const bool inside = copied && i >= kAlarmEntrySize * static_cast<size_t>(other) + 4 &&
                            i < kAlarmEntrySize * static_cast<size_t>(other + 1);
        if (!inside && alarm[i] != before[i]) {
            __builtin_trap();
        }
    }
    return 0;
}
