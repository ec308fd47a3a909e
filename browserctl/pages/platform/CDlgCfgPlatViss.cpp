#include "browserctl/pages/platform/CDlgCfgPlatViss.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

using namespace pages;

namespace {

constexpr RecordSpec kRecords[] = {EngineRecord("viss platform", 219, 740).OnChannel(557)};

constexpr Binding kBindings[] = {
    Text(589, Field(0, 0, kFieldU16Alt)),
    Text(590, Utf8(0, 4, 32)),
    Text(307, Utf8(0, 36, 32)),
    Text(563, Field(0, 100, kFieldU16Alt)),
    Text(567, Field(0, 102, kFieldU16Alt)),
    Check(830, I8(0, 104)),
    IpText(783, Utf8(0, 108, 64)),
    Text(568, Field(0, 172, kFieldU16Alt)),
    Check(832, I8(0, 176)),
    IpText(784, Utf8(0, 180, 64)),
    Text(569, Field(0, 244, kFieldU16Alt)),
    Text(570, I32(0, 248)),
    Check(835, I8(0, 252)),
    IpText(785, Utf8(0, 256, 64)),
    Text(571, Field(0, 320, kFieldU16Alt)),
    Text(572, I32(0, 324)),
    Check(842, I8(0, 600)),
    Text(581, I32(0, 604)),
};
constexpr EditRule kEdits[] = {ClampOnLeave(563, 1, 65535), ClampOnLeave(567, 1, 65535)};

constexpr pages::PageDescription kDescription =
    pages::PageDescription("CDlgCfgPlatViss", CDlgCfgPlatViss::IDD)
        .Records(kRecords)
        .Bindings(kBindings)
        .Edits(kEdits)
        .Buttons(969, 1179);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

CDlgCfgPlatViss::CDlgCfgPlatViss() : CPlatformCfgPage(kDescription, SavePath::RebootPrompt, 3) {}

const pages::PageDescription& CDlgCfgPlatViss::PageDescription() {
    return kDescription;
}

PAGES_REGISTER_PAGE(GenericPageEntry<CDlgCfgPlatViss>(CDlgCfgPlatViss::kPageId, "CDlgCfgPlatViss",
                                                      CDlgCfgPlatViss::IDD, &kDescription));
