#pragma once

// The screen division records of a decoder: the division mode codes, the
// split ability (ability 47) with its rules of allowed channel combinations,
// the split and tour setting (command 43), and the rules and texts built from
// them. Pure: byte layouts in, values and texts out; counts from the device
// are clamped before use.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/Mfc.h"

namespace pages::decoder {

constexpr int kMaxChannels = 32;
constexpr int kModeCodes = 14;              // codes 0..13 have a text and a pane count
constexpr size_t kChannelGroupSize = 8;     // SDK_CHANNEL_GROUP
constexpr size_t kSplitRuleSize = 260;      // SDK_SPLIT_RULE
constexpr size_t kSplitAbilitySize = 8328;  // SDK_SPLIT_ABILITY, ability 47
constexpr size_t kSplitCfgSize = 2624;      // SDK_SPLIT_CFG, command 43
constexpr int kSplitAbility = 47;
constexpr int kSplitCommand = 43;
constexpr int kMaxRules = 32;
constexpr int kMaxGroups = 32;
constexpr int kMaxTourRules = 10;

enum RuleKind : uint8_t { kAnyCombination = 0, kOnlyListed = 1, kAnyButListed = 2 };

// Text ids the records' texts use.
constexpr int kChannelTextId = 128;               // "strTongdao"
constexpr int kKindTextIds[3] = {750, 751, 752};  // "strRenyizuhe", "strBaohan", "strPaichu"

// Panes of a code, 0 for codes without one.
KQ410_API int PanesOf(int code);
// The argument of CDlgConfig::GetSplitModeText for a code, 0 for none.
KQ410_API int ModeTextArgument(int code);
// The codes by pane count, as lists show them.
KQ410_API const int (&ModeOrder())[kModeCodes];

// SDK_CHANNEL_GROUP: bit k of the mask is channel k + 1; special is 0-based.
struct ChannelGroup {
    uint32_t mask = 0;
    uint8_t special = 0;
    bool operator==(const ChannelGroup& o) const { return mask == o.mask && special == o.special; }
};

// SDK_SPLIT_RULE, with its group count clamped to 32.
struct SplitRule {
    uint8_t code = 0;
    uint8_t kind = 0;
    std::vector<ChannelGroup> groups;
};

// SDK_SPLIT_ABILITY, with its rule count clamped to 0..32.
struct SplitAbility {
    uint32_t modes = 0;  // bit c: code c supported
    std::vector<SplitRule> rules;

    // The first rule for code, nullptr when there is none.
    const SplitRule* RuleOf(int code) const;
};

// Reads a rule from its 260 bytes (fewer bytes read as zeros).
KQ410_API SplitRule ParseSplitRule(const uint8_t* data, size_t size);
// Writes a rule into its 260 bytes: groups past the rule's (at most 32) and
// the spare bytes zero.
KQ410_API void StoreSplitRule(const SplitRule& rule, uint8_t* out);
// Reads ability 47 from an answer of any length (missing bytes read as zeros).
KQ410_API SplitAbility ParseSplitAbility(const uint8_t* data, size_t size);

// The tour rules of command 43 (count at 20 clamped to 0..10, rules from 24).
KQ410_API std::vector<SplitRule> ParseTourRules(const uint8_t* cfg, size_t size);
// Writes the rule count at 20 and the rules from 24 (at most 10; the rest of
// the table untouched). cfg holds 2624 bytes.
KQ410_API void StoreTourRules(const std::vector<SplitRule>& rules, uint8_t* cfg);

// n! / (n - panes)! ordered choices and the other cases of the rule; saturates
// at INT32_MAX. -1: no rule or kind 2 (or panes or n 0 for kind 0).
KQ410_API int CombinationCount(const SplitAbility& ability, int code, int channels);
// The combination a code starts with, none when the rule gives none.
KQ410_API std::optional<ChannelGroup> DefaultCombination(const SplitAbility& ability, int code,
                                                         int channels);
KQ410_API bool CombinationAllowed(const SplitAbility& ability, int code, const ChannelGroup& g);

// "1,2,*3,5": the channels of the mask, the special one starred when starred.
KQ410_API CString ChannelList(const ChannelGroup& g, bool starred = true);

// A channel list as ChannelList writes it ("1,2,*3,5"): numbers 1..32 set
// their bits, others are ignored; the starred number is the special channel
// (255 when none is starred).
KQ410_API ChannelGroup ParseChannelList(const CString& text);

enum class AddResult { kAdded, kDuplicate, kFullRule, kFullList };
// Adds a group to the tour rule of code (a new rule of kind 1 when there is
// none): at most 10 rules of 32 groups, no group twice.
KQ410_API AddResult AddTourGroup(std::vector<SplitRule>& rules, int code, const ChannelGroup& g);

// The texts the records' texts are made of.
struct SplitTexts {
    std::function<CString(int)> modeText;  // by mode text argument (GetSplitModeText)
    CString channel;                       // text 128
    CString kinds[3];                      // texts 750..752
};

// mode text + "_" + channel text + ":" + channel list.
KQ410_API CString CombinationText(const SplitTexts& texts, int code, const ChannelGroup& g);
// Each rule with a mode text: its kind, its groups, an empty line.
KQ410_API CString CapabilityText(const SplitTexts& texts, const SplitAbility& ability,
                                 bool withSinglePicture);

}  // namespace pages::decoder
