#pragma once

// The sizes of the device's SDK records: configuration commands, abilities, states and the
// stores of the other calls (TesseraWire.h's Store), as the browser control's adapter exchanges
// them. A record in this table is read at its size (zeros until written or seeded) and takes
// writes of its size only; a record outside it keeps whatever was written.

#include <cstdint>
#include <string>

namespace devsim {

// The record spaces: configuration commands, abilities, and the wire stores by their number.
enum class Space : uint32_t {
    kConfig = 0,
    kState = 1,
    kLog = 2,
    kUsers = 3,
    kAlarmIO = 4,
    kRecordState = 5,
    kEncodeInfo = 6,
    kDiskState = 7,
    kConfigFile = 8,
    kUserLock = 9,  // no records: the locked user names
    kVideoEffect = 10,
    kAbility = 100,
};

// The space's name in seed lines and journal lines ("config", "ability", "alarm-io", ...);
// false for an unknown name.
const char* spaceName(Space space);
bool spaceByName(const std::string& name, Space* space);
// A wire store number as a space; false for an unknown number.
bool spaceOfStore(uint32_t store, Space* space);

struct RecordRule {
    // How the channel of a request addresses the record.
    enum Addressing {
        kKeyed,          // one record per channel as sent (-1 included)
        kDevice,         // one record for the device; the channel is ignored
        kPerChannel,     // one record per channel; -1 reads and writes them all, in order
        kEveryChannel,   // one record per channel; -1 reads channel 0's, a write sets every channel
        kChannelSlices,  // one record for the device; a write for channel c takes c's slices only
    };
    // What a write may carry.
    enum Writes {
        kExact,     // exactly writeSize bytes (per channel for kPerChannel)
        kAtLeast,   // writeSize bytes or more; the first readSize are kept
        kAnySize,   // anything; kept as written (read as written, readSize until then)
        kDisk,      // command 80: 52 bytes on channel 0, 36 on channel 1
        kChannels,  // exactly one byte per channel of the device
        // One entry of writeSize bytes in a table of them: action byte 0 = 2 stores it as
        // entry (byte 1 - 1), 3 clears that entry; any other action or number is refused.
        kEntryAction,
    };
    uint32_t readSize = 0;  // 0: the device's channel count in bytes (kChannels), or empty
    Writes writes = kExact;
    uint32_t writeSize = 0;  // 0: readSize
    Addressing addressing = kKeyed;
};

// The rule of a record; null for a record outside the table.
const RecordRule* recordRule(Space space, uint32_t number);

}  // namespace devsim
