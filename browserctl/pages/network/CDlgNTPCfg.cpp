#include "browserctl/pages/network/CDlgNTPCfg.h"

#include <array>
#include <utility>

#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;

enum Record : int { kNewer, kOlder };
constexpr int kServer = 589;

// Byte 168 of the older record, set by the device: the server lives in the
// 128-byte field at 40 instead of the 32-byte one at 8.
bool LongNames(const PageFacts& f) {
    return f.I32(kOlder, 168) != 0;
}
bool ShortNames(const PageFacts& f) {
    return !LongNames(f);
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("ntp", 88, 224).InForm(Form::Newer),
    AdapterRecord("ntp older", 29, 308).InForm(Form::Older),
};

constexpr Binding kBindings[] = {
    CheckNonZero(585, I32(kNewer, 4)),
    Text(kServer, Utf8(kNewer, 12, 64)),
    Text(588, I32(kNewer, 80)),
    ComboValue(593, I32(kNewer, 220)),
    Text(591, I32(kNewer, 216)),
    CheckNonZero(585, I32(kOlder, 0)),
    Text(kServer, Utf8(kOlder, 8, 32)).When(ShortNames),
    Text(kServer, Utf8(kOlder, 40, 128)).When(LongNames),
    Text(588, I32(kOlder, 4)),
    ComboValue(593, I32(kOlder, 176)),
    Text(591, I32(kOlder, 172)),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 390),      TextId(303, 390),
    TextId(585, 189),           TextId(552, 182).Plus("IP"),
    TextId(587, 181),           TextId(554, 191),
    TextId(555, 192).Then(122), TextId(592, 193),
    TextId(321, 409),           TextId(322, 410),
};

template <size_t... I>
constexpr std::array<ComboItem, sizeof...(I)> ZoneItems(std::index_sequence<I...>) {
    return {{ItemText(NtpTimeZoneTable[I].text, NtpTimeZoneTable[I].index)...}};
}
constexpr auto kZoneItems = ZoneItems(std::make_index_sequence<33>());

constexpr ComboFill kCombos[] = {
    ComboItems(593, Span<ComboItem>(kZoneItems.data(), static_cast<int>(kZoneItems.size()))),
};

// The port is kept to 1..65535 (a port of 0 or above 65535 is no port).
constexpr EditRule kEdits[] = {
    AnsiLimit(kServer, 63),      CharLimit(588, 9),           CharLimit(591, 9),
    ClampOnLeave(588, 1, 65535), ClampOnLeave(591, 1, 65535),
};

constexpr Step kRefresh[] = {
    AskNewer(),   Begin(),       Read(kNewer),  Read(kOlder),
    Progress(50), ShowRecords(), Progress(100), End(),
};

constexpr Step kSave[] = {
    Begin(),       Read(kNewer),  Read(kOlder),  Progress(50), Gather(),
    Write(kNewer), Write(kOlder), Progress(100), End(),        RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgNTPCfg", CDlgNTPCfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgNTPCfg>(CDlgNTPCfg::kPageId, kDescription,
                                               kHandLogin | kHandControl | kHandOwner));

}  // namespace

CDlgNTPCfg::CDlgNTPCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgNTPCfg::PageDescription() {
    return kDescription;
}

int CDlgNTPCfg::ServerLimit() const {
    if (Newer()) {
        return 63;
    }
    return LongNames(*this) ? 127 : 31;
}

BOOL CDlgNTPCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (static_cast<int>(nID) == kServer && nCode == EN_CHANGE && GetSafeHwnd()) {
        if (CWnd* edit = GetDlgItem(kServer)) {
            LimitEditUtf8Length(*edit, ServerLimit());
        }
    }
    return handled;
}
