#include "browserctl/pages/platform/DlgCfgPlatJOIN.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("join platform", 219, 460).OnChannel(563)};

constexpr Binding kBindings[] = {
    Check(1200, I32(0, 0)),
    Text(1224, Ansi(0, 4, 32)),
    Text(1225, Field(0, 36, kFieldI32Alt2)),
    Text(1226, Ansi(0, 40, 64)),
    Text(1227, Ansi(0, 104, 64)),
    Text(1228, Ansi(0, 168, 64)),  // password style
    Text(1229, Ansi(0, 232, 128)),
    Text(1233, Ansi(0, 360, 32)),
    Text(1231, Ansi(0, 392, 32)),  // password style
    Text(1232, Field(0, 424, kFieldI32Alt2)),
};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("DlgCfgPlatJOIN", DlgCfgPlatJOIN::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Buttons(IDOK, IDCANCEL);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

DlgCfgPlatJOIN::DlgCfgPlatJOIN() : CPlatformCfgPage(kDescription, SavePath::RebootPrompt, 3) {}

const pages::PageDescription& DlgCfgPlatJOIN::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<DlgCfgPlatJOIN>(DlgCfgPlatJOIN::kPageId, "DlgCfgPlatJOIN",
                                                     DlgCfgPlatJOIN::IDD, &kDescription));
