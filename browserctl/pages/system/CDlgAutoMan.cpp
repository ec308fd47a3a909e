#include "browserctl/pages/system/CDlgAutoMan.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

enum Record : int { kMaintenance, kNoVideo, kDecoder, kFeatures };

// Ability 55 byte 147: the device restarts itself without video (command 707).
bool OffersNoVideoRestart(const PageFacts& f) {
    return f.Byte(kFeatures, 147) != 0;
}
// Ability 41 byte 8 = 1: a decoder, which has no deletion row.
bool NotDecoder(const PageFacts& f) {
    return f.Byte(kDecoder, 8) != 1;
}
bool CustomDays(const PageFacts& f) {
    return NotDecoder(f) && f.Selection(637) == 1;
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("maintenance", 10, 20),
    AdapterRecord("no-video restart", 707, 16).When(OffersNoVideoRestart),
    Ability("decoder", 41, 24),
    Ability("features", 55, 156),
};

constexpr Binding kBindings[] = {
    ComboPosition(633, U8(kMaintenance, 4)),
    ComboPosition(634, U8(kMaintenance, 5)),
    ComboSwitch(637, U8(kMaintenance, 6), 716, 1, 31),
    Text(716, U8(kMaintenance, 6)).ShowOnly(),
    // Shown from byte 0, written as the whole first word.
    CheckNonZero(1234, U8(kNoVideo, 0)).ShowOnly(),
    CheckNonZero(1234, U32(kNoVideo, 0)).SaveOnly(),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 406),      TextId(303, 406), TextId(632, 575), TextId(636, 576),
    TextId(638, 308).Then(309), TextId(321, 409), TextId(322, 410),
};

constexpr ComboItem kDays[] = {
    ItemId(209), ItemId(210), ItemId(104), ItemId(105), ItemId(106),
    ItemId(107), ItemId(108), ItemId(109), ItemId(110),
};
constexpr ComboItem kDeletion[] = {ItemId(209), ItemId(137)};

constexpr ComboFill kCombos[] = {
    ComboItems(633, kDays),
    ComboNumbers(634, "%02d:00", 0, 23),
    ComboItems(637, kDeletion),
};

constexpr ControlRule kRules[] = {
    ShowWhile(NotDecoder, 636, 637, 716, 638).AtOpening(),
    ShowWhile(OffersNoVideoRestart, 635, 1234).AtOpening(),
    ShowWhile(CustomDays, 716, 638).OnChangeOf(637),
};

constexpr EditRule kEdits[] = {ClampWhileTyping(716, 1, 31)};

constexpr Step kRefresh[] = {
    Begin(), Read(kMaintenance), Read(kNoVideo), Progress(50), ShowRecords(), Progress(100), End(),
};

constexpr Step kSave[] = {
    Begin(),           Read(kMaintenance),  Progress(33, 100),  Gather(), Write(kNoVideo),
    Progress(66, 100), Write(kMaintenance), Progress(100, 100), End(),    RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgAutoMan", CDlgAutoMan::IDD)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Rules(kRules)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, -1)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .Translated()
                                             .StartFocus(WM_USER + 38, 321);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgAutoMan>(CDlgAutoMan::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner));

}  // namespace

CDlgAutoMan::CDlgAutoMan() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgAutoMan::PageDescription() {
    return kDescription;
}
