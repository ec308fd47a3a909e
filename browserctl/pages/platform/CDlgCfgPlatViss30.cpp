#include "browserctl/pages/platform/CDlgCfgPlatViss30.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("viss 3.0 platform", 219, 740).OnChannel(558)};

constexpr Binding kBindings[] = {
    Text(590, Utf8(0, 4, 32)),     Text(573, Field(0, 102, kFieldU16Alt)), Check(830, I8(0, 104)),
    IpText(783, Utf8(0, 108, 64)), Text(568, Field(0, 172, kFieldU16Alt)), Text(570, I32(0, 248)),
    IpText(785, Utf8(0, 256, 64)), Text(571, Field(0, 320, kFieldU16Alt)), Text(572, I32(0, 324)),
};
constexpr EditRule kEdits[] = {ClampOnLeave(573, 1, 65535)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatViss30", CDlgCfgPlatViss30::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Buttons(969, 1179);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatViss30::CDlgCfgPlatViss30()
    : CPlatformCfgPage(kDescription, SavePath::RebootPrompt, 3) {}

const pages::PageDescription& CDlgCfgPlatViss30::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatViss30>(CDlgCfgPlatViss30::kPageId,
                                                        "CDlgCfgPlatViss30", CDlgCfgPlatViss30::IDD,
                                                        &kDescription));
