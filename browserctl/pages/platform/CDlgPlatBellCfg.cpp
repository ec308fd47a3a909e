#include "browserctl/pages/platform/CDlgPlatBellCfg.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {AdapterRecord("bell platform", 219, 740)};

constexpr FieldSpec Port(int offset) {
    return Field(0, offset, kFieldU16);
}

constexpr Binding kBindings[] = {
    Text(589, Port(0)),
    Text(590, Utf8(0, 4, 32)),
    Text(307, Utf8(0, 36, 32)),
    Text(828, Utf8(0, 68, 32)),
    Text(563, Port(100)),
    Text(567, Port(102)),
    CheckNonZero(830, U8(0, 104)),
    IpText(783, Utf8(0, 108, 64)),
    Text(568, Port(172)),
    CheckNonZero(832, U8(0, 176)),
    IpText(784, Utf8(0, 180, 64)),
    Text(569, Port(244)),
    Text(570, I32(0, 248)),
    CheckNonZero(835, U8(0, 252)),
    IpText(785, Utf8(0, 256, 64)),
    Text(571, Port(320)),
    Text(572, I32(0, 324)),
    IpText(786, Utf8(0, 328, 64)),
    Text(573, Port(392)),
    Text(575, Utf8(0, 396, 32)),
    Text(576, Utf8(0, 428, 36)),  // password style
    IpText(787, Utf8(0, 464, 64)),
    Text(577, Port(528)),
    Text(579, Utf8(0, 532, 32)),
    Text(580, Utf8(0, 564, 36)),  // password style
    CheckNonZero(842, U8(0, 600)),
    Text(581, I32(0, 604)),
    Text(591, Utf8(0, 608, 64)),
    Text(592, Utf8(0, 672, 32)),
    Text(308, Utf8(0, 704, 36)),
};

constexpr EditRule kEdits[] = {
    ClampOnLeave(589, 0, 65535),
    Utf8Limit(590, 31),
    Utf8Limit(307, 31),
    Utf8Limit(828, 31),
    ClampOnLeave(563, 1, 65535),
    ClampOnLeave(567, 1, 65535),
    ClampOnLeave(568, 1, 65535),
    ClampOnLeave(569, 1, 65535),
    ClampOnLeave(570, 0, 2147483647),
    ClampOnLeave(571, 1, 65535),
    ClampOnLeave(572, 0, 2147483647),
    ClampOnLeave(573, 1, 65535),
    Utf8Limit(575, 31),
    Utf8Limit(576, 35),
    ClampOnLeave(577, 1, 65535),
    Utf8Limit(579, 31),
    Utf8Limit(580, 35),
    ClampOnLeave(581, 0, 2147483647),
    Utf8Limit(591, 63),
    Utf8Limit(592, 31),
    Utf8Limit(308, 35),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 773), TextId(825, 788), TextId(827, 789), TextId(826, 790), TextId(396, 791),
    TextId(562, 792), TextId(566, 793), TextId(829, 794), TextId(833, 795), TextId(836, 797),
    TextId(838, 799), TextId(840, 800), TextId(843, 802), TextId(830, 189), TextId(832, 189),
    TextId(835, 189), TextId(842, 189), TextId(800, 181), TextId(801, 181), TextId(803, 181),
    TextId(805, 181), TextId(808, 181), TextId(802, 796), TextId(804, 798), TextId(806, 183),
    TextId(809, 183), TextId(807, 185), TextId(810, 185), TextId(811, 801), TextId(844, 803),
    TextId(845, 804), TextId(397, 805), TextId(321, 409), TextId(322, 410),
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgPlatBellCfg", CDlgPlatBellCfg::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Texts(kTexts)
        .Buttons(321, 322);
PAGES_CHECK_DESCRIPTION(kDescription);

// Page 45 (platform id 550), rebuilt at every showing; page 98 is the same
// object with platform id 564.
PageEntry BellEntry(int pageId) {
    PageEntry e = FixedPageEntry<CDlgPlatBellCfg>(
        pageId, kDescription, kHandLogin | kHandControl | kHandOwner | kHandPlatformId);
    e.alwaysRebuild = true;
    e.platformId = pageId == CDlgPlatBellCfg::kPageId ? 550 : 564;
    if (pageId == CDlgPlatBellCfg::kSecondPageId) {
        e.objectOf = CDlgPlatBellCfg::kPageId;
    }
    return e;
}

}  // namespace

CDlgPlatBellCfg::CDlgPlatBellCfg() : CPlatFixedPage(&kDescription, 12, false) {
    SetPlatformId(550);
}

const pages::PageDescription& CDlgPlatBellCfg::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(BellEntry(CDlgPlatBellCfg::kPageId));
PAGES_REGISTER_PAGE(BellEntry(CDlgPlatBellCfg::kSecondPageId));
