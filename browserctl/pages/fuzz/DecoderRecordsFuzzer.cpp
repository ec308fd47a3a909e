// The decoder records over input of any length: ability 41, ability 47 with
// its rules (as given and laid over a whole answer, so counts and groups vary
// together), the tour rules of command 43 and their store, the row-text
// parser, and the counts, defaults, allowed pairs and texts built from them.
// Counts never pass their limits and a stored tour table reads back the same.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "browserctl/pages/decoder/DecoderAbility.h"
#include "browserctl/pages/decoder/SplitRecords.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace pages::decoder;
    ParseDecoderAbility(true, data, size);
    ParseChannelList(CString(std::string(reinterpret_cast<const char*>(data), size).c_str()));
    if (size == 0) {
        return 0;
    }
    static std::vector<uint8_t> ability(kSplitAbilitySize, 0);
    for (size_t at = 0; at < ability.size(); at += size) {
        std::memcpy(&ability[at], data, std::min(size, ability.size() - at));
    }
    for (const SplitAbility& a :
         {ParseSplitAbility(data, size), ParseSplitAbility(ability.data(), ability.size())}) {
        if (a.rules.size() > static_cast<size_t>(kMaxRules)) {
            __builtin_trap();
        }
        const int channels = data[0] % 40;
        for (int code = -1; code <= 15; ++code) {
            CombinationCount(a, code, channels);
            if (auto g = DefaultCombination(a, code, channels)) {
                CombinationAllowed(a, code, *g);
            }
        }
        SplitTexts texts;
        texts.modeText = [](int argument) { return CString(std::to_string(argument).c_str()); };
        CapabilityText(texts, a, (data[0] & 1) != 0);
    }

    std::vector<SplitRule> rules = ParseTourRules(ability.data(), kSplitCfgSize);
    if (rules.size() > static_cast<size_t>(kMaxTourRules)) {
        __builtin_trap();
    }
    for (const SplitRule& r : rules) {
        if (r.groups.size() > static_cast<size_t>(kMaxGroups)) {
            __builtin_trap();
        }
        for (const ChannelGroup& g : r.groups) {
            ChannelGroup back = ParseChannelList(ChannelList(g));
            if (back.mask != g.mask) {
                __builtin_trap();
            }
        }
    }
    std::vector<uint8_t> cfg(ability.begin(), ability.begin() + kSplitCfgSize);
    StoreTourRules(rules, cfg.data());
    std::vector<SplitRule> again = ParseTourRules(cfg.data(), cfg.size());
    if (again.size() != rules.size()) {
        __builtin_trap();
    }
    for (size_t i = 0; i < rules.size(); ++i) {
        if (again[i].code != rules[i].code || again[i].groups != rules[i].groups) {
            __builtin_trap();
        }
    }
    return 0;
}
