#include "browserctl/pages/network/CDlgRtspCfg.h"

#include <cstring>

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

// Read on channel 0 (the shown and re-read records), written on -1.
enum Record : int { kNewer, kOlder, kNewerOut, kOlderOut, kAbilities };

bool Multicast(const PageFacts& f) {
    return (f.Byte(kAbilities, 0) & 4U) != 0;
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("rtsp", 98, 84).OnChannel(0).InForm(Form::Newer),
    AdapterRecord("rtsp older", 108, 84).OnChannel(0).InForm(Form::Older),
    AdapterRecord("rtsp written", 98, 84).InForm(Form::Newer),
    AdapterRecord("rtsp older written", 108, 84).InForm(Form::Older),
    Ability("rtsp abilities", 60, 32),
};

constexpr Binding kBindings[] = {
    CheckNonZero(614, U16(kNewer, 4)),
    Text(912, U16(kNewer, 6)),
    Text(913, U16(kNewer, 8)),
    Text(914, U16(kNewer, 10)),
    IpNumber(783, U32(kNewer, 12)).When(Multicast),
    Text(1064, U16(kNewer, 16)).When(Multicast),
    CheckNonZero(614, U16(kOlder, 4)),
    Text(912, U16(kOlder, 6)),
    Text(913, U16(kOlder, 8)),
    Text(914, U16(kOlder, 10)),
    IpNumber(783, U32(kOlder, 12)).When(Multicast),
    Text(1064, U16(kOlder, 16)).When(Multicast),
};

constexpr TextSpec kTexts[] = {
    TextId(614, 189), TextId(909, 895), TextId(910, 896),
    TextId(911, 897), TextId(321, 409), TextId(322, 410),
};

constexpr ControlRule kRules[] = {ShowWhile(Multicast, 552, 587, 783, 1064).AtOpening()};

// The multicast port is a 16-bit field too: it takes the same rules.
constexpr EditRule kEdits[] = {
    CharLimit(912, 5),           CharLimit(913, 5),
    CharLimit(914, 5),           CharLimit(1064, 5),
    ClampOnLeave(912, 0, 65535), ClampOnLeave(913, 0, 65535),
    ClampOnLeave(914, 0, 65535), ClampOnLeave(1064, 0, 65535),
};

constexpr Step kRefresh[] = {
    AskNewer(),   Begin(),       Read(kNewer),  Read(kOlder),
    Progress(50), ShowRecords(), Progress(100), End(),
};
// No begin message; the fresh read keeps what the page does not show.
constexpr Step kSave[] = {
    Read(kNewer),     Read(kOlder),  Gather(), Write(kNewerOut),
    Write(kOlderOut), Progress(100), End(),    RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgRtspCfg", CDlgRtspCfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Rules(kRules)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .DisableSaveOnFailedReRead()
                                             .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgRtspCfg>(CDlgRtspCfg::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner |
                                                    kHandInfo));

}  // namespace

CDlgRtspCfg::CDlgRtspCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgRtspCfg::PageDescription() {
    return kDescription;
}

void CDlgRtspCfg::OnOpening() {
    SetDlgItemText(303, CString("RTSP") + Text(139));
}

// The re-read record with the shown fields gathered into it is what goes back.
void CDlgRtspCfg::AfterGather() {
    const int from = Newer() ? kNewer : kOlder;
    const int to = Newer() ? kNewerOut : kOlderOut;
    if (RecordLength(from) == RecordLength(to)) {
        std::memcpy(RecordData(to), RecordBytes(from), RecordLength(from));
    }
}
