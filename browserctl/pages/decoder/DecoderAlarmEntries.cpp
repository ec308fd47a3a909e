#include "browserctl/pages/decoder/DecoderAlarmEntries.h"

#include <algorithm>
#include <cstring>

namespace pages::decoder {

bool CopyAlarmEntry(const uint8_t* source, size_t sourceSize, int from, uint8_t* target,
                    size_t targetSize, int to) {
    if (source == nullptr || target == nullptr || sourceSize < kDecoderAlarmSize ||
        targetSize < kDecoderAlarmSize || from < 0 || from >= kAlarmEntries || to < 0 ||
        to >= kAlarmEntries) {
        return false;
    }
    const size_t bytes = kAlarmEntrySize - kAlarmEntryWindow;
    std::memmove(target + kAlarmEntrySize * static_cast<size_t>(to) + kAlarmEntryWindow,
                 source + kAlarmEntrySize * static_cast<size_t>(from) + kAlarmEntryWindow, bytes);
    return true;
}

std::vector<int> AlarmChannelNumbers(const DecoderAbility& answer, int localChannels,
                                     int decodeChannels) {
    std::vector<int> numbers;
    if (!answer.answered) {
        return numbers;
    }
    const int local = std::max(localChannels, 0);
    const bool all = answer.layout == 1;
    const int count = all ? local + std::max(decodeChannels, 0) : answer.decodeChannels;
    const int first = all ? 1 : local + 1;
    for (int i = 0; i < std::min(count, kAlarmEntries); ++i) {
        numbers.push_back(first + i);
    }
    return numbers;
}

}  // namespace pages::decoder
