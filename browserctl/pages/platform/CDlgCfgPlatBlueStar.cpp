#include "browserctl/pages/platform/CDlgCfgPlatBlueStar.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("bluestar platform", 219, 72).OnChannel(559)};

constexpr Binding kBindings[] = {
    Check(1200, I32(0, 0)),
    Text(1201, Ansi(0, 4, 32)),
    Text(1202, I32(0, 36)),
    Text(1203, I32(0, 40)),
    Text(1204, Field(0, 44, kFieldI32Alt2)),
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatBlueStar", CDlgCfgPlatBlueStar::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Buttons(969, 309);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatBlueStar::CDlgCfgPlatBlueStar()
    : CPlatformCfgPage(kDescription, SavePath::RebootPrompt, 3) {}

const pages::PageDescription& CDlgCfgPlatBlueStar::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatBlueStar>(CDlgCfgPlatBlueStar::kPageId,
                                                          "CDlgCfgPlatBlueStar",
                                                          CDlgCfgPlatBlueStar::IDD, &kDescription));
