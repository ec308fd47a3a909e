#include "browserctl/pages/platform/CDlgPlatMegaCfg.h"

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {AdapterRecord("mega platform", 65, 160)};

constexpr Binding kBindings[] = {
    CheckNonZero(585, I32(0, 4)), Text(833, I32(0, 8)),   IpText(783, Utf8(0, 12, 40)),
    Text(837, U16(0, 52)),        Text(839, U16(0, 54)),  Text(591, Utf8(0, 56, 32)),
    ComboValue(412, U16(0, 152)), Text(594, U16(0, 156)),
};

constexpr EditRule kEdits[] = {
    Utf8Limit(833, 32),          ClampOnLeave(833, 0, 65535), Utf8Limit(837, 32),
    ClampOnLeave(837, 0, 65535), Utf8Limit(839, 32),          ClampOnLeave(839, 0, 65535),
    Utf8Limit(591, 31),          Utf8Limit(594, 32),          ClampOnLeave(594, 0, 65535),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 774), TextId(585, 189), TextId(832, 777), TextId(834, 778), TextId(836, 779),
    TextId(830, 780), TextId(838, 781), TextId(354, 782), TextId(719, 783), TextId(601, 784),
    TextId(721, 785), TextId(722, 786), TextId(394, 787), TextId(321, 409), TextId(322, 410),
};

constexpr ComboItem kModes[] = {ItemText("TCP", 0), ItemText("HTXT", 1)};
constexpr ComboFill kCombos[] = {ComboItems(412, kModes)};

// The switch boxes by their bit of the u16 at offset 154.
struct SwitchBit {
    int control;
    uint16_t bit;
};
constexpr SwitchBit kSwitches[] = {{719, 0x1}, {601, 0x2}, {721, 0x4}, {722, 0x8}};
constexpr size_t kSwitchOffset = 154;

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgPlatMegaCfg", CDlgPlatMegaCfg::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Texts(kTexts)
        .Combos(kCombos)
        .Buttons(321, 322);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgPlatMegaCfg::CDlgPlatMegaCfg() : CPlatFixedPage(&kDescription, 12, false) {}

const pages::PageDescription& CDlgPlatMegaCfg::PageDescription() {
    return kDescription;
}

void CDlgPlatMegaCfg::AfterShow() {
    const uint16_t bits = ORLEX::Bytes::loadLE16(RecordData(0) + kSwitchOffset);
    for (const SwitchBit& s : kSwitches) {
        CheckDlgButton(s.control, (bits & s.bit) != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgPlatMegaCfg::AfterGather() {
    uint16_t bits = ORLEX::Bytes::loadLE16(RecordData(0) + kSwitchOffset);
    for (const SwitchBit& s : kSwitches) {
        bits = static_cast<uint16_t>(IsDlgButtonChecked(s.control) == BST_CHECKED ? bits | s.bit
                                                                                  : bits & ~s.bit);
    }
    ORLEX::Bytes::storeLE16(RecordData(0) + kSwitchOffset, bits);
}

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgPlatMegaCfg>(CDlgPlatMegaCfg::kPageId, kDescription,
                                                    kHandLogin | kHandControl | kHandOwner));
