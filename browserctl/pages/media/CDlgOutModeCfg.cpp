#include "browserctl/pages/media/CDlgOutModeCfg.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/media/EncodingRecords.h"

namespace {

using namespace pages;

enum Record : int { kOutMode, kDigital };

bool HasAnalog(const PageFacts& f) {
    return f.InfoByte(CFixedCfgPage::kInfoBytes) > 0;
}
bool HasDigital(const PageFacts& f) {
    return f.Answered(kDigital) && f.U32(kDigital, 0) > 0;
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("output mode", CDlgOutModeCfg::kCmdOutMode, CDlgOutModeCfg::kOutModeSize),
    Ability("digital channels", 41, 24),
};

constexpr TextSpec kTexts[] = {
    TextKey(303, "cfgOutMode"),
    TextKey(321, "ctlSave"),
    TextKey(322, "ctlRefresh"),
};

// The checks start disabled (the script) and are enabled by the channels offered.
constexpr ControlRule kRules[] = {
    EnableWhile(HasAnalog, 719, 720, 1007, 1008).AtOpening(),
    EnableWhile(HasDigital, 1009, 1010, 1011, 1012).AtOpening(),
};

constexpr Step kRefresh[] = {Begin(),       Read(kOutMode), Progress(50),
                             ShowRecords(), Progress(100),  End()};
constexpr Step kSave[] = {Begin(), Progress(50), Gather(), Write(kOutMode), End(), RefreshAgain()};

constexpr PageDescription kDescription = PageDescription("CDlgOutModeCfg", CDlgOutModeCfg::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Rules(kRules)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgOutModeCfg>(CDlgOutModeCfg::kPageId, kDescription,
                                                   kHandLogin | kHandControl | kHandOwner |
                                                       kHandInfo));

}  // namespace

CDlgOutModeCfg::CDlgOutModeCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgOutModeCfg::PageDescription() {
    return kDescription;
}

void CDlgOutModeCfg::AfterShow() {
    const uint32_t bits = U32(kOutMode, kBitsAt);
    for (int n = 0; n < 8; ++n) {
        CheckDlgButton(kChecks[n], (bits >> n & 1u) != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
}

void CDlgOutModeCfg::AfterGather() {
    const media::Span record{RecordData(kOutMode), static_cast<size_t>(RecordSize(kOutMode))};
    uint32_t bits = record.U32(kBitsAt);
    for (int n = 0; n < 8; ++n) {
        const uint32_t bit = 1u << n;
        bits = IsDlgButtonChecked(kChecks[n]) == BST_CHECKED ? bits | bit : bits & ~bit;
    }
    record.SetU32(kBitsAt, bits);
}
