#include "browserctl/pages/media/CDlgCfgCameraImageMJZoom.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

constexpr int kRecord = 0;

constexpr RecordSpec kRecords[] = {EngineRecord("dome home", 0x8000025b, 16).OnChannel(-1)};

constexpr Binding kBindings[] = {
    Combo(1124, U8(kRecord, 0)), Combo(1125, U8(kRecord, 1)), Text(1127, U8(kRecord, 2)),
    Combo(1126, U8(kRecord, 3)), Text(1128, I32(kRecord, 4)),
};

constexpr ComboItem kSwitchItems[] = {ItemKey("ON", 2), ItemKey("OFF", 3)};
constexpr ComboItem kLinkItems[] = {ItemKey("ytpzIYZD", 1), ItemKey("ptzAdvFrmLinescan", 2),
                                    ItemKey("Self-study", 4), ItemKey("strZhineng", 5)};
constexpr ComboFill kCombos[] = {ComboItems(1124, kSwitchItems), ComboItems(1125, kLinkItems),
                                 ComboItems(1126, kSwitchItems)};
constexpr EditRule kEdits[] = {ClampOnLeave(1128, 1, 99), ClampOnLeave(1127, 1, 250)};

constexpr PageDescription kDescription =
    PageDescription("CDlgCfgCameraImageMJZoom", CDlgCfgCameraImageMJZoom::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Combos(kCombos)
        .Edits(kEdits)
        .Buttons(1109, 1110)
        .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgCameraImageMJZoom>(
    CDlgCfgCameraImageMJZoom::kPageId, kDescription.className,
    static_cast<UINT>(kDescription.dialogId), &kDescription));

}  // namespace

CDlgCfgCameraImageMJZoom::CDlgCfgCameraImageMJZoom() : CDescribedCfgPage(kDescription, false) {}

const pages::PageDescription& CDlgCfgCameraImageMJZoom::PageDescription() {
    return kDescription;
}
