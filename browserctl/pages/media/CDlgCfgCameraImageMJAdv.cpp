#include "browserctl/pages/media/CDlgCfgCameraImageMJAdv.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

constexpr int kRecord = 0;
constexpr int kSave = 1109, kRefresh = 1111, kNorthSet = 1139, kHeater = 1164, kHeaterTime = 1170,
              kTempLimit = 1169, kTempLower = 1168;
constexpr int kNorthOffset = 4;
constexpr int kOn = 2, kOff = 3;

constexpr RecordSpec kRecords[] = {EngineRecord("dome advanced", 0x8000025a, 72).OnChannel(-1)};

constexpr Binding kBindings[] = {
    CheckPair(1135, U8(kRecord, 0), kOff, kOn),
    CheckPair(1136, U8(kRecord, 1), kOff, kOn),
    CheckPair(1137, U8(kRecord, 2), kOff, kOn),
    CheckPair(1138, U8(kRecord, 3), kOff, kOn),
    Combo(kHeater, U8(kRecord, 5)),
    Text(kHeaterTime, U8(kRecord, 6)),
    Combo(kTempLimit, U8(kRecord, 7)),
    Combo(kTempLower, U8(kRecord, 8)),
};

constexpr ComboItem kHeaterItems[] = {ItemKey("Auto", 0), ItemKey("Warm", 1),
                                      ItemKey("radiating", 2), ItemKey("OFF", 3)};
constexpr ComboItem kLimitItems[] = {ItemText("25", 0), ItemText("40", 1), ItemText("50", 2),
                                     ItemText("60", 3)};
constexpr ComboItem kLowerItems[] = {ItemText("-10", 0), ItemText("0", 1), ItemText("10", 2)};
constexpr ComboFill kCombos[] = {ComboItems(kHeater, kHeaterItems),
                                 ComboItems(kTempLimit, kLimitItems),
                                 ComboItems(kTempLower, kLowerItems)};

// The heater: its temperature limits only in auto, its time only while heating or cooling.
bool HeaterAuto(const PageFacts& f) {
    return f.Selection(kHeater) == 0;
}
bool HeaterTimed(const PageFacts& f) {
    return f.Selection(kHeater) == 1 || f.Selection(kHeater) == 2;
}
constexpr ControlRule kRules[] = {
    EnableWhile(HeaterAuto, kTempLimit, kTempLower).OnChangeOf(kHeater),
    EnableWhile(HeaterTimed, kHeaterTime).OnChangeOf(kHeater),
};
constexpr EditRule kEdits[] = {ClampOnLeave(kHeaterTime, 0, 255)};

constexpr PageDescription kDescription =
    PageDescription("CDlgCfgCameraImageMJAdv", CDlgCfgCameraImageMJAdv::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Combos(kCombos)
        .Rules(kRules)
        .Edits(kEdits)
        .Buttons(kSave, kRefresh)
        .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgCameraImageMJAdv>(
    CDlgCfgCameraImageMJAdv::kPageId, kDescription.className,
    static_cast<UINT>(kDescription.dialogId), &kDescription));

}  // namespace

CDlgCfgCameraImageMJAdv::CDlgCfgCameraImageMJAdv() : CDescribedCfgPage(kDescription, false) {}

const pages::PageDescription& CDlgCfgCameraImageMJAdv::PageDescription() {
    return kDescription;
}

BOOL CDlgCfgCameraImageMJAdv::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd() && nCode == BN_CLICKED && static_cast<int>(nID) == kNorthSet) {
        if (m_editCopy) {
            m_editCopy[kNorthOffset] = 1;
        }
        Save();
        return TRUE;
    }
    return CDescribedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
