#pragma once

// The interference detection record (command 99): a word the pages leave
// alone and one 1024-byte slot per channel with enable, sensitivity, week
// schedule, linkage block and detection areas, and the conversions of the
// areas between the device's 0..8191 grid and the area editor's canvas.

#include <cstddef>
#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/analysis/DetectArea.h"

namespace pages::alarm {

constexpr uint32_t kCmdInterference = 99;
constexpr int kInterferenceSlots = 32;

#pragma pack(push, 4)

struct SDK_INTERFERE_CHANNEL {
    int32_t enable;
    int32_t sensitivity;  // 1..6
    uint32_t reserved8;
    SDK_TIME_SECT_EX schedule[kPeriods];
    SDK_EVENT_HANDLER_EX handler;
    uint32_t reserved760;
    analysis::SDK_DETECT_AREA area;
};
static_assert(sizeof(SDK_INTERFERE_CHANNEL) == 1024, "SDK_INTERFERE_CHANNEL is 1024 bytes");
static_assert(offsetof(SDK_INTERFERE_CHANNEL, schedule) == 12, "schedule at 12");
static_assert(offsetof(SDK_INTERFERE_CHANNEL, handler) == 516, "handler at 516");
static_assert(offsetof(SDK_INTERFERE_CHANNEL, area) == 764, "areas at 764");

struct SDK_INTERFERE_CFG {
    uint32_t reserved0;
    SDK_INTERFERE_CHANNEL channels[kInterferenceSlots];
};
static_assert(sizeof(SDK_INTERFERE_CFG) == 32772, "SDK_INTERFERE_CFG is 32772 bytes");

#pragma pack(pop)

constexpr int kDeviceGrid = 8191;
constexpr int kCanvasWidth = 704;
constexpr int kCanvasHeight = 576;

// The first min(count, 3) areas, device grid to canvas and back, in single
// precision with both sides clamped; the count is cut to 3. The other slots
// stay as they are.
KQ410_API void AreasToCanvas(analysis::SDK_DETECT_AREA& area);
KQ410_API void AreasToDevice(analysis::SDK_DETECT_AREA& area);

}  // namespace pages::alarm
