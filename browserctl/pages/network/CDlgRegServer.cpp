#include "browserctl/pages/network/CDlgRegServer.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/network/ServiceControls.h"

namespace {

using namespace pages;

enum Record : int { kNewer, kOlder, kForm };
constexpr int kMode = 798, kServer = 589, kUser = 593, kPassword = 309, kDeviceId = 800;

bool NewerRecord(const PageFacts& f) {
    return f.Byte(kForm, 4) != 0;
}
bool OlderRecord(const PageFacts& f) {
    return !NewerRecord(f);
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("registration", 230, 428).When(NewerRecord),
    AdapterRecord("registration older", 40, 192).When(OlderRecord),
    // The window's answer, read when it built its tree; never asked here.
    Ability("registration form", 42, 20).In(Slot::Ability42).InCycle(),
};

// Texts keep their terminator (the password at most 63 bytes of 64).
constexpr Binding kBindings[] = {
    CheckNonZero(585, I32(kNewer, 0)),
    ComboValue(kMode, I32(kNewer, 4)),
    Text(kServer, Ansi(kNewer, 8, 128)),
    Text(588, I32(kNewer, 136)),
    Text(kUser, Ansi(kNewer, 140, 64)),
    Text(kPassword, Ansi(kNewer, 204, 64)),
    Text(kDeviceId, Ansi(kNewer, 268, 32)),
    CheckNonZero(585, I32(kOlder, 4)),
    ComboValue(kMode, I32(kOlder, 8)),
    Text(kServer, Ansi(kOlder, 12, 16)),
    Text(588, I32(kOlder, 28)),
    Text(kUser, Ansi(kOlder, 32, 64)),
    Text(kPassword, Ansi(kOlder, 96, 64)),
    Text(kDeviceId, Ansi(kOlder, 160, 32)),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 722), TextId(585, 189), TextId(797, 723), TextId(552, 726), TextId(587, 727),
    TextId(393, 183), TextId(406, 185), TextId(799, 728), TextId(321, 409), TextId(322, 410),
};

constexpr ComboItem kModes[] = {ItemId(724, 0), ItemId(725, 1)};
constexpr ComboFill kCombos[] = {ComboItems(kMode, kModes)};

constexpr EditRule kEdits[] = {ClampWhileTyping(588, 0, 65535)};

constexpr Step kRefresh[] = {
    Begin(), Read(kNewer), Read(kOlder), Progress(50), ShowRecords(), Progress(100), End(),
};
// The fresh read keeps what the page does not show.
constexpr Step kSave[] = {
    Begin(),       Read(kNewer),  Read(kOlder), Gather(),       Write(kNewer),
    Write(kOlder), Progress(100), End(),        RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgRegServer", CDlgRegServer::IDD)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .DisableSaveOnFailedReRead();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgRegServer>(CDlgRegServer::kPageId, kDescription,
                                                  kHandLogin | kHandControl | kHandOwner));

}  // namespace

CDlgRegServer::CDlgRegServer() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgRegServer::PageDescription() {
    return kDescription;
}

void CDlgRegServer::OnOpening() {
    const struct {
        int control;
        int characters;
    } limits[] = {
        {kDeviceId, 31}, {kPassword, 63}, {kUser, 63}, {kServer, NewerRecord(*this) ? 127 : 15}};
    for (const auto& l : limits) {
        if (CWnd* edit = GetDlgItem(l.control)) {
            edit->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(l.characters));
        }
    }
}

int CDlgRegServer::Save() {
    if (servicepages::SelectedItemData(GetDlgItem(kMode)) < 0) {
        return 0;
    }
    return CFixedCfgPage::Save();
}
