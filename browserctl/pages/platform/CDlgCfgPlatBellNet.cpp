#include "browserctl/pages/platform/CDlgCfgPlatBellNet.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("bellnet", 555, 232)};

constexpr Binding kBindings[] = {
    Check(981, I32(0, 0)),      Text(307, Ansi(0, 4, 64)),   Text(309, Field(0, 68, kFieldU16Alt)),
    Text(310, Ansi(0, 70, 64)), Text(311, Ansi(0, 134, 32)),
};

constexpr EditRule kEdits[] = {AnsiLimit(307, 63), AnsiLimit(310, 63), AnsiLimit(311, 31)};

// After every showing the check box holds the enable field; a click changes it.
bool Enabled(const PageFacts& f) {
    return f.Checked(981);
}
constexpr ControlRule kRules[] = {EnableWhile(Enabled, 307, 309, 310, 311).OnChangeOf(981)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatBellNet", CDlgCfgPlatBellNet::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Rules(kRules)
        .Buttons(308, 0);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatBellNet::CDlgCfgPlatBellNet() : CPlatformCfgPage(kDescription, SavePath::Box, 14) {}

const pages::PageDescription& CDlgCfgPlatBellNet::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatBellNet>(CDlgCfgPlatBellNet::kPageId,
                                                         "CDlgCfgPlatBellNet",
                                                         CDlgCfgPlatBellNet::IDD, &kDescription));
