#pragma once

// The decoder's records of one entry per decode channel behind a 4-byte head
// (command 105, 6708-byte entries; command 45, 764-byte entries): one record
// for the device; a read on any channel answers the whole record, a write on
// channel c takes entry c only and a write on -1 the whole record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/devsim/RecordSizes.h"

namespace devsim {

struct EntryLayout {
    size_t head = 0;
    size_t stride = 0;
    int count = 0;
};

// The layout of such a record; false for every other record.
bool channelEntryLayout(Space space, uint32_t number, EntryLayout* layout);
// Copies entry ch of written into stored (both at least head + count x stride bytes);
// false when ch names no entry.
bool mergeChannelEntry(const EntryLayout& layout, std::string* stored, const std::string& written,
                       int32_t ch);

}  // namespace devsim
