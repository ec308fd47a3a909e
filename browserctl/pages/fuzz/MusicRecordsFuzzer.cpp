// The broadcast-music records over any bytes, at any length: the file names
// and the plan count never run past the record or their limits, and the plan
// edits (shift down, remove) keep the record's size and leave the slots they
// clear zero.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "browserctl/pages/alarm/MusicRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pages::music;
    const std::vector<std::string> names = FileNames(data, size);
    if (names.size() > static_cast<size_t>(kFiles)) {
        __builtin_trap();
    }
    for (const std::string& n : names) {
        if (n.empty() || n.size() > kNameBytes) {
            __builtin_trap();
        }
    }
    std::vector<uint8_t> plans(data, data + size);
    const int count = PlanCount(plans.data(), plans.size());
    if (count < 0 || count > kPlans ||
        (size < kPlanBytes && count > 0 && kSlotsAt + kSlotBytes * count > size)) {
        __builtin_trap();
    }
    for (int k = 0; k < count; ++k) {
        if (PlanName(PlanSlot(plans.data(), plans.size(), k)).size() > kNameBytes) {
            __builtin_trap();
        }
    }
    const int victim = size > 0 ? data[0] % (kPlans + 2) - 1 : 0;
    RemovePlan(plans.data(), plans.size(), victim);
    ShiftPlansDown(plans.data(), plans.size());
    if (plans.size() != size) {
        __builtin_trap();
    }
    if (size >= kPlanBytes) {
        for (size_t i = kSlotsAt; i < kSlotsAt + kSlotBytes; ++i) {
            if (plans[i] != 0) {
                __builtin_trap();
            }
        }
    }
    return 0;
}
