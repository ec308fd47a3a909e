#pragma once

// How the adapter handles each configuration command, ability and state type: the record
// sizes it knows (the scratch kinds), the commands it refuses, and those it passes straight
// through. Private to bridgeplug.

#include <cstdint>

namespace bridgeplug {

// Reads of CSDKBase::GetDevConfig.
struct GetRule {
    enum Kind {
        kStraight,        // the caller's buffer and size
        kRefused,         // -1 without a call
        kScratch,         // a scratch record of `size`
        kRecordList,      // whole 1184-byte records (command 5)
        kCallerChecked,   // the caller's buffer at `size`; the answer must fit the caller's size
        kCallerUnchecked  // the caller's buffer at `size`
    } kind = kStraight;
    uint32_t size = 0;
};

// Writes of CSDKBase::SetDevConfig.
struct SetRule {
    enum Kind {
        kStraight,     // the caller's buffer and size
        kRefused,      // -1 without a call
        kScratch,      // exactly `size` bytes out of a buffer of at least that much
        kDisk,         // command 80: 52 bytes on channel 0, 36 on channel 1
        kRecordList,   // whole 1184-byte records, at least one
        kSizeChecked,  // at least `size` bytes, then straight
    } kind = kStraight;
    uint32_t size = 0;
};

GetRule getRule(uint32_t command);
SetRule setRule(uint32_t command);

// Bytes of one record of the command-5 list.
constexpr uint32_t kRecordListEntry = 1184;
// Areas of the scratch records: records up to this size get the input word preset.
constexpr uint32_t kSmallScratch = 3848;

// The scratch size of an ability type (0: passed straight through) and the smallest buffer
// of the straight types that have one (0: none).
uint32_t abilityRecordSize(int type);
uint32_t abilityMinimumSize(int type);
// The record size of a state type; 0 for a type the adapter does not accept.
uint32_t stateRecordSize(int type);

}  // namespace bridgeplug
