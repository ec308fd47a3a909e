#include "browserctl/pages/media/CDlgCfgCameraImagePro.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

constexpr int kSave = 969, kRefresh = 309;
constexpr int kWiper = 1117, kInfrared = 1118, kDemist = 1133, kLowPower = 1134;
constexpr int32_t kSwitchPair[2] = {3, 2};  // off, on

constexpr RecordSpec kRecords[] = {EngineRecord("dome protection", 0x8000025e, 68).OnChannel(-1)};

constexpr ComboItem kWiperItems[] = {ItemKey("DoAllTime", 2), ItemKey("Stop", 3),
                                     ItemKey("DoOnce", 4)};
constexpr ComboItem kInfraredItems[] = {ItemKey("Auto", 2), ItemKey("Open", 3), ItemKey("OFF", 4)};
constexpr ComboFill kCombos[] = {ComboItems(kWiper, kWiperItems),
                                 ComboItems(kInfrared, kInfraredItems)};

constexpr PageDescription kDescription =
    PageDescription("CDlgCfgCameraImagePro", CDlgCfgCameraImagePro::IDD)
        .Records(kRecords)
        .Combos(kCombos)
        .Buttons(0, kRefresh)
        .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgCameraImagePro>(
    CDlgCfgCameraImagePro::kPageId, kDescription.className,
    static_cast<UINT>(kDescription.dialogId), &kDescription));

}  // namespace

CDlgCfgCameraImagePro::CDlgCfgCameraImagePro() : CDescribedCfgPage(kDescription, false) {}

const pages::PageDescription& CDlgCfgCameraImagePro::PageDescription() {
    return kDescription;
}

void CDlgCfgCameraImagePro::InitPage() {
    CDescribedCfgPage::InitPage();
    m_editCopy = nullptr;  // one copy: the controls edit the device copy
}

int CDlgCfgCameraImagePro::BindFields() {
    if (!m_deviceCopy) {
        return 1;
    }
    BindField(kWiper, kBindCombo, m_deviceCopy + 0, kFieldU8, 1);
    BindField(kInfrared, kBindCombo, m_deviceCopy + 1, kFieldU8, 1);
    BindField(kDemist, kBindCheckPair, m_deviceCopy + 2, kFieldU8, 1, 0, 0, kSwitchPair,
              sizeof kSwitchPair);
    BindField(kLowPower, kBindCheckPair, m_deviceCopy + 3, kFieldU8, 1, 0, 0, kSwitchPair,
              sizeof kSwitchPair);
    return 1;
}

BOOL CDlgCfgCameraImagePro::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd() && nCode == BN_CLICKED && static_cast<int>(nID) == kSave) {
        SaveNoPrompt();
        return TRUE;
    }
    return CDescribedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
