#pragma once

// The broadcast-music records: the file list (command 113, 1028 bytes: a word
// not touched, 16 names of 64 bytes in the ANSI code page; the list ends at the
// first empty name) and the plans (command 114, 424 bytes: a word, then six
// 70-byte plan slots; the list ends at the first slot with an empty name; the
// first byte of slot 0 is the playback volume). Every access stays inside the
// record it is given. Pure functions, any thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

namespace pages::music {

constexpr uint32_t kListCommand = 113;
constexpr uint32_t kPlanCommand = 114;
constexpr uint32_t kControlCommand = 115;
constexpr size_t kListBytes = 1028;
constexpr size_t kNamesAt = 4;
constexpr size_t kNameBytes = 64;
constexpr int kFiles = 16;
constexpr size_t kPlanBytes = 424;
constexpr size_t kSlotsAt = 4;
constexpr size_t kSlotBytes = 70;
constexpr int kPlans = 6;
constexpr size_t kControlBytes = 72;

// SDK_MUSIC_PLAN
constexpr size_t kVolumeAt = 0;  // slot 0 only
constexpr size_t kEnabledAt = 1;
constexpr size_t kDurationAt = 2;
constexpr size_t kDaysAt = 3;  // bit 0 Sunday, bit 1 Monday .. bit 6 Saturday
constexpr size_t kHourAt = 4;
constexpr size_t kMinuteAt = 5;
constexpr size_t kPlanNameAt = 6;

static_assert(kNamesAt + kNameBytes * kFiles == kListBytes, "file list layout");
static_assert(kSlotsAt + kSlotBytes * kPlans == kPlanBytes, "plan record layout");

// The file names in order (ANSI bytes), until the first empty one.
KQ410_API std::vector<std::string> FileNames(const uint8_t* list, size_t size);
// The number of plans: slots until the first with an empty name.
KQ410_API int PlanCount(const uint8_t* plans, size_t size);
// Slot k of the plan record (null outside it).
KQ410_API uint8_t* PlanSlot(uint8_t* plans, size_t size, int k);
KQ410_API const uint8_t* PlanSlot(const uint8_t* plans, size_t size, int k);
// The name of a plan slot (ANSI bytes, at most 64).
KQ410_API std::string PlanName(const uint8_t* slot);
// Moves slots 0..4 to 1..5 (slot 5 is dropped) and clears slot 0.
KQ410_API void ShiftPlansDown(uint8_t* plans, size_t size);
// Removes slot k: the slots after it move one place up, slot 5 is cleared.
KQ410_API void RemovePlan(uint8_t* plans, size_t size, int k);

}  // namespace pages::music
