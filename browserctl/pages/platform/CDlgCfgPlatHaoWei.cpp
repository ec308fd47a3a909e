#include "browserctl/pages/platform/CDlgCfgPlatHaoWei.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("haowei platform", 219, 416).OnChannel(560)};

constexpr Binding kBindings[] = {
    Check(1200, I32(0, 0)),
    Text(1203, Ansi(0, 4, 32)),
    Text(1204, I32(0, 36)),
    Text(1206, Ansi(0, 40, 16)),
    Text(1207, Ansi(0, 56, 16)),  // password style
    Text(1205, Ansi(0, 72, 240)),
    Text(1210, I32(0, 312)),
    Text(1208, Ansi(0, 316, 32)),
    Text(1209, Field(0, 348, kFieldI32Alt2)),
    Text(1211, Field(0, 352, kFieldU16Alt)),  // password style
    Text(1212, I32(0, 356)),
};
constexpr EditRule kEdits[] = {ClampOnLeave(1210, 10, 3000)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatHaoWei", CDlgCfgPlatHaoWei::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Buttons(969, 309);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatHaoWei::CDlgCfgPlatHaoWei()
    : CPlatformCfgPage(kDescription, SavePath::RebootPrompt, 3) {}

const pages::PageDescription& CDlgCfgPlatHaoWei::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatHaoWei>(CDlgCfgPlatHaoWei::kPageId,
                                                        "CDlgCfgPlatHaoWei", CDlgCfgPlatHaoWei::IDD,
                                                        &kDescription));
