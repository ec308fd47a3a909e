#include "browserctl/pages/network/CDlgUpnpCfg.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

enum Record : int { kUpnp };

constexpr RecordSpec kRecords[] = {AdapterRecord("upnp", 34, 16)};

constexpr Binding kBindings[] = {
    CheckNonZero(585, I32(kUpnp, 0)),
    Text(773, I32(kUpnp, 4)),
    Text(774, I32(kUpnp, 8)),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 986),  TextId(585, 189), TextId(771, 1009),
    TextId(772, 1010), TextId(321, 409), TextId(322, 410),
};

constexpr EditRule kEdits[] = {ClampWhileTyping(773, 1, 65535), ClampWhileTyping(774, 1, 65535)};

constexpr Step kRefresh[] = {
    Begin(), Read(kUpnp), Progress(50), ShowRecords(), Progress(100), End(),
};
constexpr Step kSave[] = {
    Begin(),      Read(kUpnp),   Progress(33), Gather(),       Progress(66),
    Write(kUpnp), Progress(100), End(),        RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgUpnpCfg", CDlgUpnpCfg::IDD)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .StartFocus(WM_USER + 24, 585);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgUpnpCfg>(CDlgUpnpCfg::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner));

}  // namespace

CDlgUpnpCfg::CDlgUpnpCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgUpnpCfg::PageDescription() {
    return kDescription;
}
