#pragma once

// The device's analysis-channel record, SDK_ANALYSIS_CFG (command 35,
// channel -1): a count and 16 entries, each with its analysis mask, the
// address of the external module serving the channel, a week schedule and a
// linkage block. A plain little-endian byte image, read and written whole
// through pages::alarm's DecodeRecord and EncodeRecord. Writers change only
// their own fields of the record they have just read.

#include <cstddef>
#include <cstdint>

#include "browserctl/pages/alarm/AlarmRecords.h"

namespace pages::analysis {

constexpr uint32_t kCmdAnalysis = 35;
constexpr uint32_t kAbilityAnalysisChannels = 33;
constexpr int kAnalysisEntries = 16;

// Analysis mask bits: 0 tracking (set when any of 1..7 is), 1 cross-line,
// 2 intrusion, 3 loitering, 4 retrograde, 5 left object, 6 lost object,
// 7 spray painting, 8 smoke and fire; 9..31 are the device's.
constexpr uint32_t kMaskTracking = 0x01;
constexpr uint32_t kMaskRuleBits = 0xFE;   // bits 1..7
constexpr uint32_t kMaskArmable = 0xFF;    // what arming through the module page changes
constexpr uint32_t kMaskSmokeFire = 0x100;

#pragma pack(push, 4)

struct SDK_ANALYSIS_CHANNEL {
    uint32_t analysisMask;
    uint32_t moduleAddress;  // IPv4, network order (first octet lowest)
    uint8_t reserved[4];
    alarm::SDK_TIME_SECT schedule[alarm::kPeriods];
    alarm::SDK_EVENT_HANDLER handler;
};
static_assert(sizeof(SDK_ANALYSIS_CHANNEL) == 1528, "SDK_ANALYSIS_CHANNEL is 1528 bytes");
static_assert(offsetof(SDK_ANALYSIS_CHANNEL, schedule) == 12, "schedule at 12");
static_assert(offsetof(SDK_ANALYSIS_CHANNEL, handler) == 1188, "handler at 1188");

struct SDK_ANALYSIS_CFG {
    uint32_t count;
    SDK_ANALYSIS_CHANNEL channels[kAnalysisEntries];
};
static_assert(sizeof(SDK_ANALYSIS_CFG) == 24452, "SDK_ANALYSIS_CFG is 24452 bytes");
static_assert(offsetof(SDK_ANALYSIS_CFG, channels) == 4, "entries at 4");

#pragma pack(pop)

// Whether entry index exists: below the record's count and below 16.
inline bool AnalysisEntryValid(const SDK_ANALYSIS_CFG& cfg, int index) {
    return index >= 0 && index < kAnalysisEntries && static_cast<uint32_t>(index) < cfg.count;
}

// The mask an arming writes: bits 1..7 from armed, bit 0 when any of them is
// set, bit 8 and bits 9..31 as read.
inline uint32_t ArmedMask(uint32_t current, uint32_t armed) {
    const uint32_t rules = armed & kMaskRuleBits;
    return (current & ~kMaskArmable) | rules | (rules != 0 ? kMaskTracking : 0);
}

// The mask the rule page writes: bits 1..8 from checked, bit 0 when any of
// bits 1..7 is set (smoke and fire does not count), bits 9..31 as read.
inline uint32_t RuleMask(uint32_t current, uint32_t checked) {
    constexpr uint32_t kPageBits = kMaskArmable | kMaskSmokeFire;
    const uint32_t rules = checked & (kMaskRuleBits | kMaskSmokeFire);
    return (current & ~kPageBits) | rules | ((rules & kMaskRuleBits) != 0 ? kMaskTracking : 0);
}

}  // namespace pages::analysis
