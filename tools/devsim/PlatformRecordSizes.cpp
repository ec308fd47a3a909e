// The platform access records: command 219 carries a platform id as its channel, and each
// platform's record has its own size; command 555 is the BellNet record. Both pass the
// adapter unchanged, so the device holds them to their sizes and refuses other writes.

#include <map>

#include "tools/devsim/RecordSizes.h"

namespace devsim {

namespace {

constexpr uint32_t kPlatformCommand = 219;
constexpr uint32_t kBellNetCommand = 555;

const std::map<int32_t, RecordRule>& platformRules() {
    static const std::map<int32_t, RecordRule> table = [] {
        std::map<int32_t, RecordRule> t;
        const std::pair<int32_t, uint32_t> sizes[] = {
            {550, 740}, {556, 2520}, {557, 740}, {558, 740}, {559, 72},   {560, 416},
            {561, 500}, {562, 120},  {563, 460}, {564, 740}, {565, 2864},
        };
        for (const auto& [platform, size] : sizes) {
            t[platform] = RecordRule{size, RecordRule::kExact, 0, RecordRule::kKeyed};
        }
        return t;
    }();
    return table;
}

}  // namespace

const RecordRule* recordRuleAt(Space space, uint32_t number, int32_t channel) {
    if (space == Space::kConfig && number == kPlatformCommand) {
        auto it = platformRules().find(channel);
        return it == platformRules().end() ? nullptr : &it->second;
    }
    if (space == Space::kConfig && number == kBellNetCommand) {
        static const RecordRule bellNet{232, RecordRule::kExact, 0, RecordRule::kKeyed};
        return &bellNet;
    }
    return recordRule(space, number);
}

}  // namespace devsim
