#include "browserctl/pages/network/CDlgCfg3GNet.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

constexpr int kModemType = 305, kSave = 969;

constexpr RecordSpec kRecords[] = {EngineRecord("3g", 691, 156).OnChannel(-1)};

// An unknown modem type shows no selection and goes back as the device holds it.
constexpr Binding kBindings[] = {
    Check(585, I32(0, 0)),       Text(590, Utf8(0, 4, 64)),           Text(309, Utf8(0, 68, 64)),
    Text(589, Utf8(0, 132, 16)), ComboValue(kModemType, I32(0, 148)), Text(1188, I32(0, 152)),
};

constexpr ComboItem kModemTypes[] = {ItemText("E173/E1550/E261", 2), ItemText("AC581", 3),
                                     ItemText("MF100", 4)};
constexpr ComboFill kCombos[] = {ComboItems(kModemType, kModemTypes)};

constexpr EditRule kEdits[] = {AnsiLimit(590, 64), AnsiLimit(309, 64)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfg3GNet", CDlgCfg3GNet::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Combos(kCombos)
        .Edits(kEdits)
        .Buttons(kSave, 1179)
        .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfg3GNet>(CDlgCfg3GNet::kPageId, "CDlgCfg3GNet",
                                                   CDlgCfg3GNet::IDD, &kDescription));

}  // namespace

CDlgCfg3GNet::CDlgCfg3GNet(bool withTemplate) : CDescribedCfgPage(kDescription, withTemplate) {}

const pages::PageDescription& CDlgCfg3GNet::PageDescription() {
    return kDescription;
}

int CDlgCfg3GNet::LoadConfig() {
    m_read = CDescribedCfgPage::LoadConfig() == 1;
    EnableControl(kSave, m_read ? TRUE : FALSE);
    return m_read ? 1 : 0;
}

int CDlgCfg3GNet::Save() {
    if (!m_read) {
        return 0;
    }
    ReadControls();
    if (!Validate()) {
        return 0;
    }
    return m_deviceCopy && m_editCopy ? SaveConfig() : 0;
}
