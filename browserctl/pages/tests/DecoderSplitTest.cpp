// The screen division records: ability 47 and command 43 read from bytes of
// any length, the combination counts, defaults and allowed pairs, and the
// texts built from them.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/decoder/SplitRecords.h"

namespace {

using namespace pages::decoder;

// An ability 47 answer: the mask and rules (code, kind, groups).
std::vector<uint8_t> AbilityBytes(uint32_t modes, const std::vector<SplitRule>& rules,
                                  uint32_t count) {
    std::vector<uint8_t> bytes(kSplitAbilitySize, 0);
    ORLEX::Bytes::storeLE32(bytes.data(), modes);
    ORLEX::Bytes::storeLE32(bytes.data() + 4, count);
    for (size_t r = 0; r < rules.size(); ++r) {
        StoreSplitRule(rules[r], bytes.data() + 8 + r * kSplitRuleSize);
    }
    return bytes;
}

SplitAbility Ability(uint32_t modes, const std::vector<SplitRule>& rules) {
    std::vector<uint8_t> bytes = AbilityBytes(modes, rules, static_cast<uint32_t>(rules.size()));
    return ParseSplitAbility(bytes.data(), bytes.size());
}

SplitTexts Texts() {
    SplitTexts t;
    t.modeText = [](int argument) {
        return argument == 5 ? CString() : CString(("M" + std::to_string(argument)).c_str());
    };
    t.channel = "CH";
    t.kinds[0] = "ANY";
    t.kinds[1] = "ONLY";
    t.kinds[2] = "NOT";
    return t;
}

TEST(SplitRecordsTest, CombinationCountsByKindPanesAndChannels) {
    SplitAbility a = Ability(0xFFFF, {{3, kAnyCombination, {}},   // 8 panes
                                      {2, kAnyCombination, {}},   // 4 panes
                                      {12, kAnyCombination, {}},  // 33 panes
                                      {5, kAnyCombination, {}},   // 16 panes
                                      {1, kOnlyListed, {{3, 0}, {5, 1}}},
                                      {4, kAnyButListed, {{1, 0}}},
                                      {7, 9, {}}});
    struct Case {
        int code, channels, count;
    } cases[] = {
        {3, 4, 1},   {2, 8, 1680},       {2, 4, 1}, {2, 0, -1},
        {12, 32, 1}, {5, 32, INT32_MAX},                         // saturates
        {1, 8, 2},   {4, 8, -1},         {7, 8, 0}, {6, 8, -1},  // no rule
        {13, 8, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombinationCount(a, c.code, c.channels), c.count) << c.code << "/" << c.channels;
    }
}

TEST(SplitRecordsTest, DefaultsAndAllowedPairs) {
    SplitAbility a = Ability(0b10111, {{2, kAnyCombination, {}},
                                       {1, kOnlyListed, {{0x6, 2}, {0x3, 0}}},
                                       {4, kAnyButListed, {{0x1FF, 0}}},
                                       {3, kAnyCombination, {}}});  // code 3 not in the mask
    EXPECT_EQ(DefaultCombination(a, 2, 8), (ChannelGroup{0xF, 0}));
    EXPECT_EQ(DefaultCombination(a, 2, 3), (ChannelGroup{0x7, 0}));
    EXPECT_EQ(DefaultCombination(a, 1, 8), (ChannelGroup{0x6, 2}));
    EXPECT_FALSE(DefaultCombination(a, 4, 9).has_value());
    EXPECT_FALSE(DefaultCombination(a, 0, 9).has_value());  // no rule

    struct Case {
        int code;
        ChannelGroup g;
        bool allowed;
    } cases[] = {
        {2, {0xF0, 4}, true},   {1, {0x3, 0}, true},   {1, {0x3, 1}, false},
        {4, {0x1FF, 0}, false}, {4, {0x1FF, 1}, true}, {3, {0xFF, 0}, false},  // no mask bit
        {0, {0x1, 0}, false},                                                  // mask bit, no rule
        {40, {0x1, 0}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombinationAllowed(a, c.code, c.g), c.allowed) << c.code << "/" << c.g.mask;
    }
}

TEST(SplitRecordsTest, CombinationAndCapabilityTexts) {
    SplitTexts t = Texts();
    EXPECT_EQ(CombinationText(t, 2, {0b10111, 2}).str(), "M4_CH:1,2,*3,5");
    EXPECT_EQ(CombinationText(t, 6, {0x3, 1}).str(), "M102_CH:1,*2");

    SplitAbility a = Ability(0xFFFF, {{0, kOnlyListed, {{0x1, 0}}},
                                      {2, kAnyCombination, {{0x3, 0}}},  // groups not listed
                                      {13, kOnlyListed, {{0x1F, 4}}},    // no mode text
                                      {1, kAnyButListed, {{0x3, 1}, {0xC, 3}}}});
    EXPECT_EQ(CapabilityText(t, a, true).str(),
              "M1:ONLY\r\nCH:1\r\n\r\n"
              "M4:ANY\r\n\r\n"
              "M2:NOT\r\nCH:1,*2\r\nCH:3,*4\r\n\r\n");
    EXPECT_EQ(CapabilityText(t, a, false).str(),
              "M4:ANY\r\n\r\nM2:NOT\r\nCH:1,*2\r\nCH:3,*4\r\n\r\n");
}

TEST(SplitRecordsTest, CountsFromTheDeviceAreClampedAndShortAnswersReadAsZeros) {
    SplitRule big{2, kOnlyListed, {}};
    std::vector<uint8_t> rule(kSplitRuleSize, 0);
    rule[0] = 2;
    rule[1] = 1;
    rule[2] = 200;  // more groups than the rule holds
    EXPECT_EQ(ParseSplitRule(rule.data(), rule.size()).groups.size(), 32u);
    EXPECT_EQ(ParseSplitRule(rule.data(), 3).groups.size(), 32u);  // groups past the end: zeros

    std::vector<uint8_t> ability = AbilityBytes(0x4, {big}, 1000);
    EXPECT_EQ(ParseSplitAbility(ability.data(), ability.size()).rules.size(), 32u);
    ORLEX::Bytes::storeLE32(ability.data() + 4, static_cast<uint32_t>(-5));
    EXPECT_TRUE(ParseSplitAbility(ability.data(), ability.size()).rules.empty());
    EXPECT_EQ(ParseSplitAbility(ability.data(), 2).modes, 4u);
    EXPECT_TRUE(ParseSplitAbility(nullptr, 0).rules.empty());

    std::vector<uint8_t> cfg(kSplitCfgSize, 0xAB);
    ORLEX::Bytes::storeLE32(cfg.data() + 20, 99);
    EXPECT_EQ(ParseTourRules(cfg.data(), cfg.size()).size(), 10u);
    std::vector<SplitRule> tour = {{2, kOnlyListed, {{0xF, 1}, {0xF0, 4}}}};
    std::vector<uint8_t> before = cfg;
    StoreTourRules(tour, cfg.data());
    for (size_t i = 0; i < cfg.size(); ++i) {
        if (i < 20 || i >= 24 + kSplitRuleSize) {
            ASSERT_EQ(cfg[i], before[i]) << i;  // nothing past the first rule touched
        }
    }
    std::vector<SplitRule> back = ParseTourRules(cfg.data(), cfg.size());
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].groups, tour[0].groups);
    EXPECT_EQ(cfg[24 + 4 + 5], 0);  // spare bytes of a group written as 0
}

}  // namespace
