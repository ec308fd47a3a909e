#include "browserctl/pages/platform/CDlgPlatKQ630Cfg.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {AdapterRecord("management platform", 66, 192)};

constexpr Binding kBindings[] = {
    CheckNonZero(585, I32(0, 4)), IpText(783, Utf8(0, 8, 32)), Text(837, I32(0, 40)),
    Text(592, Utf8(0, 44, 32)),   Text(593, Utf8(0, 76, 32)),  // password style
    ComboValue(857, I32(0, 108)),
};

constexpr EditRule kEdits[] = {
    Utf8Limit(837, 32),
    ClampOnLeave(837, 1, 65535),
    Utf8Limit(592, 31),
    Utf8Limit(593, 31),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 775), TextId(585, 189), TextId(834, 778), TextId(836, 779), TextId(393, 183),
    TextId(840, 185), TextId(394, 723), TextId(321, 409), TextId(322, 410),
};

constexpr ComboItem kModes[] = {ItemText("TCP", 0), ItemText("UDP", 1)};
constexpr ComboFill kCombos[] = {ComboItems(857, kModes)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgPlatKQ630Cfg", CDlgPlatKQ630Cfg::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Texts(kTexts)
        .Combos(kCombos)
        .Buttons(321, 322);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgPlatKQ630Cfg::CDlgPlatKQ630Cfg() : CPlatFixedPage(&kDescription, 12, true) {}

const pages::PageDescription& CDlgPlatKQ630Cfg::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgPlatKQ630Cfg>(CDlgPlatKQ630Cfg::kPageId, kDescription,
                                                     kHandLogin | kHandControl | kHandOwner));
