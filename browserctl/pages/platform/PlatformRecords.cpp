#include "browserctl/pages/platform/PlatformRecords.h"

#include <algorithm>
#include <cstring>

namespace platformrecords {

std::optional<ElementFields> GaysChannelFields(int channel) {
    if (channel < 0 || channel >= kGaysElements) {
        return std::nullopt;
    }
    return ElementFields{kGaysChannelIds + kGaysIdSize * channel, kGaysChannelLevels + 4 * channel};
}

std::optional<ElementFields> GaysAlarmFields(int alarm) {
    if (alarm < 0 || alarm >= kGaysElements) {
        return std::nullopt;
    }
    return ElementFields{kGaysAlarmIds + kGaysIdSize * alarm, kGaysAlarmLevels + 4 * alarm};
}

std::optional<int> XmwstEntry(int block, int channel) {
    if ((block != 0 && block != 1) || channel < 0 || channel >= kXmwstChannels) {
        return std::nullopt;
    }
    return (block == 0 ? kXmwstFirstBlock : kXmwstSecondBlock) + kXmwstEntrySize * channel;
}

bool CopyXmwstEntries(uint8_t* record, size_t size, int from, int count) {
    if (!record || size < static_cast<size_t>(kXmwstSize) || !XmwstEntry(0, from)) {
        return false;
    }
    const int channels = std::clamp(count, 0, kXmwstChannels);
    for (int block = 0; block < 2; ++block) {
        const uint8_t* source = record + *XmwstEntry(block, from);
        for (int c = 0; c < channels; ++c) {
            uint8_t* target = record + *XmwstEntry(block, c);
            if (target != source) {
                std::memmove(target, source, kXmwstEntrySize);
            }
        }
    }
    return true;
}

}  // namespace platformrecords
