#pragma once

// The state both firmware upgrade windows keep (running, sending, writing and
// the stall counter of the 1 s timer) and the post their progress callbacks
// make. The callback runs on the device library's thread and only posts
// WM_USER+7 to the window handle it was given (a gone window drops it);
// everything else on the UI thread.

#include <cstdint>

#include "browserctl/core/Kq410Export.h"
#include "browserctl/pages/system/UpgradeFile.h"
#include "platform/mfc/WinUser.h"

namespace upgradefile {

constexpr UINT kReportMessage = WM_USER + 7;
constexpr int kStallTicks = 30;

// Posts the report to the window `user` names.
KQ410_API void PostReport(void* user, const Report& report);

struct UpgradeRun {
    uint8_t running = 0;
    uint8_t sending = 0;
    uint8_t writing = 0;
    int stall = 0;

    void Started() {
        running = 1;
        sending = 1;
        writing = 0;
    }
    void Clear() { running = sending = writing = 0; }
    // A report arrived in phase 0 (sending) or 1 (writing).
    void Phase(int phase) {
        stall = 0;
        sending = phase == 0 ? 1 : 0;
        writing = phase == 1 ? 1 : 0;
    }
    // One timer tick: true when more than kStallTicks passed without a report.
    bool Tick() {
        if (!running) {
            stall = 0;
            return false;
        }
        return ++stall > kStallTicks;
    }
};

}  // namespace upgradefile
