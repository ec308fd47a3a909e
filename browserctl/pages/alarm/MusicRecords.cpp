#include "browserctl/pages/alarm/MusicRecords.h"

#include <algorithm>
#include <cstring>

namespace pages::music {

std::vector<std::string> FileNames(const uint8_t* list, size_t size) {
    std::vector<std::string> names;
    for (int k = 0; k < kFiles && list != nullptr; ++k) {
        const size_t at = kNamesAt + kNameBytes * k;
        if (at + kNameBytes > size) {
            break;
        }
        const char* name = reinterpret_cast<const char*>(list + at);
        const size_t length = strnlen(name, kNameBytes);
        if (length == 0) {
            break;
        }
        names.emplace_back(name, length);
    }
    return names;
}

const uint8_t* PlanSlot(const uint8_t* plans, size_t size, int k) {
    if (plans == nullptr || k < 0 || k >= kPlans || kSlotsAt + kSlotBytes * (k + 1) > size) {
        return nullptr;
    }
    return plans + kSlotsAt + kSlotBytes * k;
}

uint8_t* PlanSlot(uint8_t* plans, size_t size, int k) {
    return const_cast<uint8_t*>(PlanSlot(static_cast<const uint8_t*>(plans), size, k));
}

std::string PlanName(const uint8_t* slot) {
    const char* name = reinterpret_cast<const char*>(slot + kPlanNameAt);
    return std::string(name, strnlen(name, kNameBytes));
}

int PlanCount(const uint8_t* plans, size_t size) {
    int count = 0;
    while (const uint8_t* slot = PlanSlot(plans, size, count)) {
        if (slot[kPlanNameAt] == 0) {
            break;
        }
        ++count;
    }
    return count;
}

void ShiftPlansDown(uint8_t* plans, size_t size) {
    if (PlanSlot(plans, size, kPlans - 1) == nullptr) {
        return;
    }
    uint8_t* first = plans + kSlotsAt;
    std::memmove(first + kSlotBytes, first, kSlotBytes * (kPlans - 1));
    std::memset(first, 0, kSlotBytes);
}

void RemovePlan(uint8_t* plans, size_t size, int k) {
    uint8_t* slot = PlanSlot(plans, size, k);
    if (slot == nullptr || PlanSlot(plans, size, kPlans - 1) == nullptr) {
        return;
    }
    std::memmove(slot, slot + kSlotBytes, kSlotBytes * (kPlans - 1 - k));
    std::memset(plans + kSlotsAt + kSlotBytes * (kPlans - 1), 0, kSlotBytes);
}

}  // namespace pages::music
