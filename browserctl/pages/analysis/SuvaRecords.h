#pragma once

// The device's video-analysis settings, SDK_SUVA_CFG (command 700, channel
// -1): a word and 32 channel slots, each with enable, sensitivity, the
// region block of the region editor, a compact week schedule and a compact
// linkage block. A plain little-endian byte image, read and written whole;
// the page edits one slot at a time and writes back every other byte as read.

#include <cstddef>
#include <cstdint>

#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/analysis/CDlgCfgSUVA.h"

namespace pages::analysis {

constexpr uint32_t kCmdSuva = 700;
constexpr int kSuvaSlots = 32;

#pragma pack(push, 4)

struct SDK_SUVA_CHANNEL {
    uint32_t reserved0;
    int32_t enable;
    int32_t sensitivity;  // 1..6
    uint8_t regions[kSuvaRegionsSize];
    uint8_t reserved140[4];
    alarm::SDK_TIME_SECT_EX schedule[alarm::kPeriods];
    alarm::SDK_EVENT_HANDLER_EX handler;
    uint8_t reserved892[4];
};
static_assert(sizeof(SDK_SUVA_CHANNEL) == 896, "SDK_SUVA_CHANNEL is 896 bytes");
static_assert(offsetof(SDK_SUVA_CHANNEL, regions) == 12, "regions at 12");
static_assert(offsetof(SDK_SUVA_CHANNEL, schedule) == 144, "schedule at 144");
static_assert(offsetof(SDK_SUVA_CHANNEL, handler) == 648, "handler at 648");

struct SDK_SUVA_CFG {
    uint32_t reserved0;
    SDK_SUVA_CHANNEL channels[kSuvaSlots];
};
static_assert(sizeof(SDK_SUVA_CFG) == 28676, "SDK_SUVA_CFG is 28676 bytes");

#pragma pack(pop)

// The slots the page offers: channel count plus digital channel count, at most 32.
inline int SuvaSlotCount(int channels, int digitalChannels) {
    const int n = channels + digitalChannels;
    return n < 0 ? 0 : (n > kSuvaSlots ? kSuvaSlots : n);
}

// Copies slot from to every other slot below count (at most 32).
inline void CopySuvaSlot(SDK_SUVA_CFG& cfg, int from, int count) {
    if (from < 0 || from >= kSuvaSlots) {
        return;
    }
    for (int c = 0; c < count && c < kSuvaSlots; ++c) {
        if (c != from) {
            cfg.channels[c] = cfg.channels[from];
        }
    }
}

// Box index of a channel row: 16 to a row, 22 pixels apart both ways, from
// (left, top).
inline RECT SuvaBoxRect(int left, int top, int index) {
    const int x = left + 22 * (index % 16);
    const int y = top + 22 * (index / 16);
    return RECT{x, y, x + 20, y + 20};
}

}  // namespace pages::analysis
