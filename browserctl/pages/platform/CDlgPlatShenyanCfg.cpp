#include "browserctl/pages/platform/CDlgPlatShenyanCfg.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {AdapterRecord("shenyan platform", 67, 180)};

constexpr Binding kBindings[] = {
    CheckNonZero(585, I32(0, 4)), IpText(783, Utf8(0, 8, 64)), Text(837, I32(0, 72)),
    Text(800, Utf8(0, 76, 32)),   Text(930, I32(0, 108)),      Text(933, I32(0, 112)),
    Text(593, Utf8(0, 116, 16)),  Text(309, Utf8(0, 132, 16)),  // password style
    Text(937, Utf8(0, 148, 16)),
};

constexpr EditRule kEdits[] = {
    CharLimit(837, 5),           ClampOnLeave(837, 1, 65535), CharLimit(930, 5),
    ClampOnLeave(930, 1, 65535), CharLimit(933, 5),           ClampOnLeave(933, 1, 65535),
    AnsiLimit(800, 31),          AnsiLimit(593, 15),          AnsiLimit(309, 15),
    AnsiLimit(937, 15),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 776), TextId(585, 189), TextId(834, 778), TextId(836, 779),
    TextId(799, 780), TextId(932, 559), TextId(931, 561), TextId(801, 183),
    TextId(406, 185), TextId(936, 253), TextId(321, 409), TextId(322, 410),
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgPlatShenyanCfg", CDlgPlatShenyanCfg::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Texts(kTexts)
        .Buttons(321, 322);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgPlatShenyanCfg::CDlgPlatShenyanCfg() : CPlatFixedPage(&kDescription, 13, true) {}

const pages::PageDescription& CDlgPlatShenyanCfg::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgPlatShenyanCfg>(CDlgPlatShenyanCfg::kPageId, kDescription,
                                                       kHandLogin | kHandControl | kHandOwner));
