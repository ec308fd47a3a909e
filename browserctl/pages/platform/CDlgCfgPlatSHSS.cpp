#include "browserctl/pages/platform/CDlgCfgPlatSHSS.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("shss platform", 219, 120).OnChannel(562)};

constexpr Binding kBindings[] = {
    Check(1200, I32(0, 0)),
    Text(1201, Ansi(0, 4, 32)),
    Text(1202, Field(0, 36, kFieldI32Alt2)),
    Text(1214, Ansi(0, 40, 16)),
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatSHSS", CDlgCfgPlatSHSS::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Buttons(969, 309);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatSHSS::CDlgCfgPlatSHSS() : CPlatformCfgPage(kDescription, SavePath::RebootPrompt, 3) {}

const pages::PageDescription& CDlgCfgPlatSHSS::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatSHSS>(CDlgCfgPlatSHSS::kPageId, "CDlgCfgPlatSHSS",
                                                      CDlgCfgPlatSHSS::IDD, &kDescription));
