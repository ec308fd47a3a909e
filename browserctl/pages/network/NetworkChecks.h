#pragma once

// The network pages' pure rules and record readers: the address and port
// checks of the network page, the e-mail address check, the PPPoE length
// measure, the DDNS entry search by type and the multi-DDNS entry names.
// Readers are bounded by the record they are handed (any length). Any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CString.h"

namespace pages {

// Address, mask and gateway as 32-bit numbers, first field in the high byte:
// false when the address's last field is 255, the mask's one bits do not run
// contiguously from the top (0 passes), or address and gateway differ under
// the mask.
KQ410_API bool AddressSettingsOk(uint32_t address, uint32_t mask, uint32_t gateway);
// True when TCP, HTTP and UDP ports are all different.
KQ410_API bool PortsDistinct(int tcp, int http, int udp);
// An e-mail address as the page accepts it: empty, or at least three
// characters with a first "@" that stands neither first nor last.
KQ410_API bool MailAddressOk(const CString& text);
// The length AnsiToUtf8Bytes would give those bytes read as ANSI: a byte
// below 128 counts 1, a byte of 128 or more starts a two-byte unit that counts 3.
KQ410_API int AnsiToUtf8Measure(const std::string& bytes);

// A table of entries in a record: a u32 count at countOffset (limited to
// maxEntries), entries of entrySize bytes from firstEntry.
struct EntryTable {
    size_t countOffset;
    size_t firstEntry;
    size_t entrySize;
    int maxEntries;
};
// The entries the record holds: the count, limited to the table and to the
// entries that lie wholly inside size bytes.
KQ410_API int EntryCount(const uint8_t* record, size_t size, const EntryTable& table);
// The first of those entries whose i32 at typeOffset equals type; -1 when none.
KQ410_API int FindEntryByType(const uint8_t* record, size_t size, const EntryTable& table,
                              size_t typeOffset, int type);
// The UTF-8 text of every entry's nameSize-byte field at nameOffset.
KQ410_API std::vector<CString> EntryNames(const uint8_t* record, size_t size,
                                          const EntryTable& table, size_t nameOffset, int nameSize);

// The DDNS records (older and newer) and the multi-DDNS record.
constexpr EntryTable kDdnsOlder = {0, 4, 212, 16};
constexpr EntryTable kDdnsNewer = {4, 8, 212, 16};
constexpr EntryTable kMultiDdns = {4, 8, 944, 10};

}  // namespace pages
