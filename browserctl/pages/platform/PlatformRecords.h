#pragma once

// The layouts of the platform records that the pages address by element:
// the Gays arrays and the XMWST channel entries, with bounded lookups.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "browserctl/core/Kq410Export.h"

namespace platformrecords {

// Gays (platform id 556): arrays of 32 per video channel and per alarm input.
constexpr int kGaysSize = 2520;
constexpr int kGaysElements = 32;
constexpr int kGaysIdSize = 32;
constexpr int kGaysChannelIds = 180;
constexpr int kGaysChannelLevels = 1204;
constexpr int kGaysAlarmIds = 1332;
constexpr int kGaysAlarmLevels = 2356;

struct ElementFields {
    int id;     // offset of the 32-byte id text
    int level;  // offset of the i32 level
};
// The fields of channel c or alarm input a; none outside 0..31.
KQ410_API std::optional<ElementFields> GaysChannelFields(int channel);
KQ410_API std::optional<ElementFields> GaysAlarmFields(int alarm);

// XMWST (platform id 565): two blocks of 32 entries of 36 bytes.
constexpr int kXmwstSize = 2864;
constexpr int kXmwstChannels = 32;
constexpr int kXmwstEntrySize = 36;
constexpr int kXmwstFirstBlock = 560;
constexpr int kXmwstSecondBlock = 1712;

// Offset of channel c's entry in block 0 or 1; none outside 0..31.
KQ410_API std::optional<int> XmwstEntry(int block, int channel);
// Copies both entries of channel `from` over those of channels 0..count - 1
// (at most 32) of a record of size bytes. False when the record is short or
// from lies outside the entries; nothing is changed then.
KQ410_API bool CopyXmwstEntries(uint8_t* record, size_t size, int from, int count);

}  // namespace platformrecords
