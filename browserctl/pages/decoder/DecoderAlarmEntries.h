#pragma once

// The decoder alarm record (command 45, 24452 bytes: 32 entries of
// SDK_ALARM_IN_CFG_EX and 4 bytes no page touches) as the decoder alarm page
// moves it, and the page's channel list from the decoder ability. An entry
// is moved as its bytes 4..763 (from its enable field to its own end): a
// save or a copy never reaches into the next entry or the record's tail.
// Pure functions, bounded by the sizes handed in; any thread.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/decoder/DecoderAbility.h"

namespace pages::decoder {

constexpr uint32_t kCmdDecoderAlarm = 45;
constexpr size_t kDecoderAlarmSize = 24452;
constexpr int kAlarmEntries = 32;
constexpr size_t kAlarmEntrySize = 764;
constexpr size_t kAlarmEntryWindow = 4;  // the enable field: where an entry's moved bytes start

// Copies bytes 4..763 of entry `from` of source over those of entry `to` of
// target (both records of size bytes; they may be one record). False, nothing
// copied, for an entry outside 0..31 or a record shorter than 24452 bytes.
KQ410_API bool CopyAlarmEntry(const uint8_t* source, size_t sourceSize, int from, uint8_t* target,
                              size_t targetSize, int to);

// The channel list of the page from the ability's second answer: the number
// each item shows (its position is the entry index). With byte 8 equal to 1
// every channel of the device, 1..local + decode; otherwise one item per
// decode channel (u16 at 0), numbered after the local channels. Empty when
// the ability did not answer; never more than 32 items.
KQ410_API std::vector<int> AlarmChannelNumbers(const DecoderAbility& answer, int localChannels,
                                               int decodeChannels);

}  // namespace pages::decoder
