#include "browserctl/pages/platform/CDlgCfgPlatHuaYan.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("huayan platform", 219, 500).OnChannel(561)};

constexpr Binding kBindings[] = {
    Check(1200, I32(0, 0)),
    Text(1211, Ansi(0, 4, 128)),
    Text(1212, Ansi(0, 132, 20)),
    Text(1213, Ansi(0, 152, 128)),  // password style
    Text(1201, Ansi(0, 280, 32)),
    Text(1202, Field(0, 312, kFieldI32Alt2)),
    Text(1203, Field(0, 316, kFieldU16Alt)),
    Text(1205, Field(0, 318, kFieldI32Alt2)),  // 4 bytes right after the u16 at 316
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatHuaYan", CDlgCfgPlatHuaYan::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Buttons(969, 309);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatHuaYan::CDlgCfgPlatHuaYan()
    : CPlatformCfgPage(kDescription, SavePath::RebootPrompt, 3) {}

const pages::PageDescription& CDlgCfgPlatHuaYan::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatHuaYan>(CDlgCfgPlatHuaYan::kPageId,
                                                        "CDlgCfgPlatHuaYan", CDlgCfgPlatHuaYan::IDD,
                                                        &kDescription));
