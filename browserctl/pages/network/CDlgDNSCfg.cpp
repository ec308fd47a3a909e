#include "browserctl/pages/network/CDlgDNSCfg.h"

#include <cstring>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

// The controls are bound to the older layout in both forms; the last-read
// copy is the older layout as the last refresh showed it.
enum Record : int { kNewer, kOlder, kLastRead };

bool SameText(const PageFacts& f, size_t offset) {
    const uint8_t* a = f.RecordBytes(kOlder);
    const uint8_t* b = f.RecordBytes(kLastRead);
    return a && b &&
           std::strncmp(reinterpret_cast<const char*>(a + offset),
                        reinterpret_cast<const char*>(b + offset), 16) == 0;
}
// An older device whose two servers are as the refresh showed them: nothing to write.
bool OlderUnchanged(const PageFacts& f) {
    return !f.Newer() && SameText(f, 0) && SameText(f, 16);
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("dns", 83, 36).InForm(Form::Newer),
    AdapterRecord("dns older", 28, 288),
    AdapterRecord("dns as shown", 28, 288),
};

constexpr FormCopy kCopies[] = {
    Copy(Ansi(kNewer, 4, 16), Ansi(kOlder, 0, 16)),
    Copy(Ansi(kNewer, 20, 16), Ansi(kOlder, 16, 16)),
};

constexpr Binding kBindings[] = {
    IpText(635, Ansi(kOlder, 0, 16)),
    IpText(636, Ansi(kOlder, 16, 16)),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 408), TextId(303, 1014), TextKey(634, "backupstr").Plus("DNS"),
    TextId(321, 409),      TextId(322, 410),
};

constexpr Step kRefresh[] = {
    AskNewer(),   Begin(),       Read(kNewer),  Read(kOlder).InForm(Form::Older),
    Progress(50), CopyToOlder(), ShowRecords(), Progress(100),
    End(),
};

constexpr Step kSave[] = {
    Begin(),
    Read(kOlder).InForm(Form::Older),
    Progress(33),
    Gather(),
    RefreshAgain().When(OlderUnchanged),
    Stop().When(OlderUnchanged),
    Confirm(350).InForm(Form::Older),
    Progress(66),
    CopyToNewer(),
    Write(kNewer),
    Write(kOlder).InForm(Form::Older),
    Progress(100),
    End(),
    // The device restarts its network: the window closes, but only after a good write.
    CloseIE(11).IfConfirmed(),
    RefreshAgain().IfConfirmed(),
};

constexpr PageDescription kDescription = PageDescription("CDlgDNSCfg", CDlgDNSCfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Copies(kCopies)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .StartFocus(WM_USER + 22, 635);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDNSCfg>(CDlgDNSCfg::kPageId, kDescription,
                                               kHandLogin | kHandControl | kHandOwner));

}  // namespace

CDlgDNSCfg::CDlgDNSCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDNSCfg::PageDescription() {
    return kDescription;
}

void CDlgDNSCfg::AfterShow() {
    std::memcpy(RecordData(kLastRead), RecordData(kOlder), static_cast<size_t>(RecordSize(kOlder)));
    CheckDlgButton(585, BST_CHECKED);
}
