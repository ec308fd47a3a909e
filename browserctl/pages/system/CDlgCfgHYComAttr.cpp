#include "browserctl/pages/system/CDlgCfgHYComAttr.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/system/SerialChoiceLists.h"

using namespace pages;
using namespace serialpages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("serial port", 67169, 20).OnChannel(1)};

constexpr Binding kBindings[] = {
    Combo(kBaudCombo, I32(0, 0)),     Combo(kDataBitsCombo, I32(0, 4)),
    Combo(kStopBitsCombo, I32(0, 8)), Combo(kParityCombo, I32(0, 12)),
    Combo(kFlowCombo, I32(0, 16)),
};

constexpr ComboFill kCombos[] = {
    ComboItems(kBaudCombo, kBaudRates),    ComboItems(kDataBitsCombo, kDataBits),
    ComboItems(kStopBitsCombo, kStopBits), ComboItems(kParityCombo, kParities),
    ComboItems(kFlowCombo, kFlowControls),
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgHYComAttr", CDlgCfgHYComAttr::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Combos(kCombos)
        .Buttons(969, 1091)
        .OwnProgress();
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgHYComAttr::CDlgCfgHYComAttr(bool withTemplate)
    : CDescribedCfgPage(kDescription, withTemplate) {}

const pages::PageDescription& CDlgCfgHYComAttr::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgHYComAttr>(CDlgCfgHYComAttr::kPageId,
                                                       "CDlgCfgHYComAttr", CDlgCfgHYComAttr::IDD,
                                                       &kDescription));
