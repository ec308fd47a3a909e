#include "browserctl/pages/decoder/SplitRecords.h"

#include <algorithm>
#include <climits>
#include <string>

#include "bedrock/ByteOrder.h"

namespace pages::decoder {

namespace {

struct ModeRow {
    int panes;
    int textArgument;
};
constexpr ModeRow kModes[kModeCodes] = {{1, 1},   {2, 2},   {4, 4},   {8, 8},   {9, 9},
                                        {16, 16}, {2, 102}, {6, 6},   {12, 12}, {13, 13},
                                        {20, 20}, {25, 25}, {33, 33}, {5, 5}};
constexpr int kOrder[kModeCodes] = {0, 1, 2, 13, 7, 3, 4, 8, 9, 5, 10, 11, 12, 6};

// The first full bytes of data, zero-filled past size.
std::vector<uint8_t> Padded(const uint8_t* data, size_t size, size_t full) {
    std::vector<uint8_t> bytes(full, 0);
    if (data != nullptr) {
        std::copy(data, data + std::min(size, full), bytes.begin());
    }
    return bytes;
}

SplitRule RuleAt(const uint8_t* rule) {
    SplitRule parsed;
    parsed.code = rule[0];
    parsed.kind = rule[1];
    int count = std::min<int>(rule[2], kMaxGroups);
    for (int g = 0; g < count; ++g) {
        const uint8_t* group = rule + 4 + static_cast<size_t>(g) * kChannelGroupSize;
        parsed.groups.push_back({ORLEX::Bytes::loadLE32(group), group[4]});
    }
    return parsed;
}

}  // namespace

int PanesOf(int code) {
    return code >= 0 && code < kModeCodes ? kModes[code].panes : 0;
}

int ModeTextArgument(int code) {
    return code >= 0 && code < kModeCodes ? kModes[code].textArgument : 0;
}

const int (&ModeOrder())[kModeCodes] {
    return kOrder;
}

const SplitRule* SplitAbility::RuleOf(int code) const {
    for (const SplitRule& rule : rules) {
        if (rule.code == code) {
            return &rule;
        }
    }
    return nullptr;
}

SplitRule ParseSplitRule(const uint8_t* data, size_t size) {
    return RuleAt(Padded(data, size, kSplitRuleSize).data());
}

void StoreSplitRule(const SplitRule& rule, uint8_t* out) {
    std::fill(out, out + kSplitRuleSize, 0);
    size_t count = std::min<size_t>(rule.groups.size(), kMaxGroups);
    out[0] = rule.code;
    out[1] = rule.kind;
    out[2] = static_cast<uint8_t>(count);
    for (size_t g = 0; g < count; ++g) {
        uint8_t* group = out + 4 + g * kChannelGroupSize;
        ORLEX::Bytes::storeLE32(group, rule.groups[g].mask);
        group[4] = rule.groups[g].special;
    }
}

SplitAbility ParseSplitAbility(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes = Padded(data, size, kSplitAbilitySize);
    SplitAbility ability;
    ability.modes = ORLEX::Bytes::loadLE32(bytes.data());
    int count =
        std::clamp(static_cast<int32_t>(ORLEX::Bytes::loadLE32(bytes.data() + 4)), 0, kMaxRules);
    for (int r = 0; r < count; ++r) {
        ability.rules.push_back(RuleAt(bytes.data() + 8 + static_cast<size_t>(r) * kSplitRuleSize));
    }
    return ability;
}

std::vector<SplitRule> ParseTourRules(const uint8_t* cfg, size_t size) {
    std::vector<uint8_t> bytes = Padded(cfg, size, kSplitCfgSize);
    int count = std::clamp(static_cast<int32_t>(ORLEX::Bytes::loadLE32(bytes.data() + 20)), 0,
                           kMaxTourRules);
    std::vector<SplitRule> rules;
    for (int r = 0; r < count; ++r) {
        rules.push_back(RuleAt(bytes.data() + 24 + static_cast<size_t>(r) * kSplitRuleSize));
    }
    return rules;
}

void StoreTourRules(const std::vector<SplitRule>& rules, uint8_t* cfg) {
    size_t count = std::min<size_t>(rules.size(), kMaxTourRules);
    ORLEX::Bytes::storeLE32(cfg + 20, static_cast<uint32_t>(count));
    for (size_t r = 0; r < count; ++r) {
        StoreSplitRule(rules[r], cfg + 24 + r * kSplitRuleSize);
    }
}

int CombinationCount(const SplitAbility& ability, int code, int channels) {
    const SplitRule* rule = ability.RuleOf(code);
    if (rule == nullptr || rule->kind == kAnyButListed) {
        return -1;
    }
    if (rule->kind == kOnlyListed) {
        return static_cast<int>(rule->groups.size());
    }
    if (rule->kind != kAnyCombination) {
        return 0;
    }
    int panes = PanesOf(code);
    if (panes <= 0 || channels <= 0) {
        return -1;
    }
    if (panes >= channels) {
        return 1;
    }
    int64_t count = 1;
    for (int i = 0; i < panes; ++i) {
        count *= channels - i;
        if (count >= INT32_MAX) {
            return INT32_MAX;
        }
    }
    return static_cast<int>(count);
}

std::optional<ChannelGroup> DefaultCombination(const SplitAbility& ability, int code,
                                               int channels) {
    const SplitRule* rule = ability.RuleOf(code);
    if (rule == nullptr) {
        return std::nullopt;
    }
    if (rule->kind == kAnyCombination) {
        int shown = std::clamp(std::min(PanesOf(code), channels), 0, kMaxChannels);
        uint32_t mask = shown >= 32 ? 0xFFFFFFFFu : (1u << shown) - 1;
        return ChannelGroup{mask, 0};
    }
    if (rule->kind == kOnlyListed && !rule->groups.empty()) {
        return rule->groups.front();
    }
    return std::nullopt;
}

bool CombinationAllowed(const SplitAbility& ability, int code, const ChannelGroup& g) {
    if (code < 0 || code >= 32 || (ability.modes & (1u << code)) == 0) {
        return false;
    }
    const SplitRule* rule = ability.RuleOf(code);
    if (rule == nullptr) {
        return false;
    }
    bool listed = std::find(rule->groups.begin(), rule->groups.end(), g) != rule->groups.end();
    if (rule->kind == kOnlyListed) {
        return listed;
    }
    if (rule->kind == kAnyButListed) {
        return !listed;
    }
    return true;
}

CString ChannelList(const ChannelGroup& g, bool starred) {
    CString list;
    for (int k = 0; k < kMaxChannels; ++k) {
        if ((g.mask & (1u << k)) == 0) {
            continue;
        }
        if (!list.IsEmpty()) {
            list += ",";
        }
        list.AppendFormat(starred && k == g.special ? "*%d" : "%d", k + 1);
    }
    return list;
}

ChannelGroup ParseChannelList(const CString& text) {
    ChannelGroup g{0, 255};
    const std::string all = text.GetString();
    size_t start = 0;
    while (start <= all.size()) {
        size_t end = all.find(',', start);
        std::string part =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool starred = !part.empty() && part[0] == '*';
        const std::string digits = starred ? part.substr(1) : part;
        if (!digits.empty() && digits.size() <= 2 &&
            digits.find_first_not_of("0123456789") == std::string::npos) {
            int k = std::stoi(digits);
            if (k >= 1 && k <= kMaxChannels) {
                g.mask |= 1u << (k - 1);
                if (starred) {
                    g.special = static_cast<uint8_t>(k - 1);
                }
            }
        }
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return g;
}

AddResult AddTourGroup(std::vector<SplitRule>& rules, int code, const ChannelGroup& g) {
    for (SplitRule& rule : rules) {
        if (rule.code != code) {
            continue;
        }
        if (std::find(rule.groups.begin(), rule.groups.end(), g) != rule.groups.end()) {
            return AddResult::kDuplicate;
        }
        if (rule.groups.size() >= static_cast<size_t>(kMaxGroups)) {
            return AddResult::kFullRule;
        }
        rule.groups.push_back(g);
        return AddResult::kAdded;
    }
    if (rules.size() >= static_cast<size_t>(kMaxTourRules)) {
        return AddResult::kFullList;
    }
    rules.push_back(SplitRule{static_cast<uint8_t>(code), kOnlyListed, {g}});
    return AddResult::kAdded;
}

CString CombinationText(const SplitTexts& texts, int code, const ChannelGroup& g) {
    CString mode = texts.modeText ? texts.modeText(ModeTextArgument(code)) : CString();
    return mode + "_" + texts.channel + ":" + ChannelList(g);
}

CString CapabilityText(const SplitTexts& texts, const SplitAbility& ability,
                       bool withSinglePicture) {
    CString text;
    for (const SplitRule& rule : ability.rules) {
        if (rule.code == 0 && !withSinglePicture) {
            continue;
        }
        int argument = ModeTextArgument(rule.code);
        CString mode = argument != 0 && texts.modeText ? texts.modeText(argument) : CString();
        if (mode.IsEmpty()) {
            continue;
        }
        text += mode + ":" + (rule.kind < 3 ? texts.kinds[rule.kind] : CString()) + "\r\n";
        if (rule.kind == kOnlyListed || rule.kind == kAnyButListed) {
            for (const ChannelGroup& g : rule.groups) {
                text += texts.channel + ":" + ChannelList(g, rule.code != 0) + "\r\n";
            }
        }
        text += "\r\n";
    }
    return text;
}

}  // namespace pages::decoder
