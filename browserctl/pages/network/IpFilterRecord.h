#pragma once

// The IP filter record (command 37, 1040 bytes): the size word, the switch,
// and two address lists (0 prohibited, 1 allowed), each a count and 128
// host-order slots. The counts come from the device and are limited to the
// slots. Pure and bounded by the length given; any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace ipfilter {

constexpr size_t kRecordSize = 1040;
constexpr size_t kEnable = 4;
constexpr size_t kListCount[2] = {8, 524};
constexpr int kSlots = 128;
// The page lets a list hold no more than this.
constexpr int kPageLimit = 64;

// The addresses of list (0 or 1), at most 128; none when the list's count
// does not lie in the record or list is neither 0 nor 1. Slots past the
// record's end are not read.
KQ410_API std::vector<uint32_t> ListAddresses(const uint8_t* record, size_t size, int list);
// Stores the count and the first 128 addresses of list; the slots behind
// them stay. False, nothing stored, when the list does not lie in the record.
KQ410_API bool StoreList(uint8_t* record, size_t size, int list,
                         const std::vector<uint32_t>& addresses);
// True when address stands among the addresses of list.
KQ410_API bool InList(const uint8_t* record, size_t size, int list, uint32_t address);

// A dotted IPv4 text as a host-order address (four decimal parts only).
KQ410_API bool ParseAddress(const std::string& text, uint32_t* hostOrder);
KQ410_API std::string FormatAddress(uint32_t hostOrder);

}  // namespace ipfilter
