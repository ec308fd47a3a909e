#include "browserctl/pages/network/CDlgPPPOECfg.h"

#include "bedrock/ByteOrder.h"
#include "browserctl/core/EditLimits.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/network/NetworkChecks.h"

namespace {

using namespace pages;

enum Record : int { kNewer, kExtended, kNetwork, kLimitsAbility };
constexpr int kEnable = 585, kUser = 590, kPassword = 309, kAddress = 721;

// Ability 35 answered: the device keeps PPPoE in the extended network record.
bool Extended(const PageFacts& f) {
    return f.Answered(kLimitsAbility);
}
bool NotExtended(const PageFacts& f) {
    return !Extended(f);
}

// The fields' bytes less the terminator: the UTF-8 text a field holds.
int FieldRoom(const PageFacts& f, bool password) {
    if (f.Newer() || Extended(f)) {
        return 63;
    }
    return password ? 31 : 63;
}

// The text's measure within three times its limit, and its UTF-8 bytes within the field.
bool Fits(const PageFacts& f, int control, int limit, bool password) {
    const CString text = f.ControlText(control);
    return AnsiToUtf8Measure(text.str()) <= 3 * limit &&
           static_cast<int>(text.str().size()) <= FieldRoom(f, password);
}

bool UserGiven(const PageFacts& f) {
    return !f.ControlText(kUser).IsEmpty();
}
bool UserFits(const PageFacts& f) {
    return Fits(f, kUser, CDlgPPPOECfg::LimitsOf(f).user, false);
}
bool PasswordFits(const PageFacts& f) {
    return f.ControlText(kPassword).IsEmpty() ||
           Fits(f, kPassword, CDlgPPPOECfg::LimitsOf(f).password, true);
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("pppoe", 85, 168).InForm(Form::Newer),
    AdapterRecord("network extended", 100, 2108).InForm(Form::Older).When(Extended),
    AdapterRecord("network", 2, 1852).InForm(Form::Older).When(NotExtended),
    // Asked when the page opens on a device not yet known to be newer.
    Ability("pppoe limits", 35, 64).InForm(Form::Older),
};

constexpr Binding kBindings[] = {
    CheckNonZero(kEnable, I32(kNewer, 4)),
    IpText(kAddress, Ansi(kNewer, 8, 16)).ShowOnly(),
    Text(kUser, Utf8(kNewer, 40, 64)),
    Text(kPassword, Utf8(kNewer, 104, 64)),
    CheckNonZero(kEnable, U8(kExtended, 956)),
    IpText(kAddress, Ansi(kExtended, 960, 16)).ShowOnly(),
    Text(kUser, Utf8(kExtended, 976, 64)),
    Text(kPassword, Utf8(kExtended, 1040, 64)),
    CheckNonZero(kEnable, U8(kNetwork, 796)),
    IpText(kAddress, Ansi(kNetwork, 800, 16)).ShowOnly(),
    Text(kUser, Utf8(kNetwork, 816, 64)),
    Text(kPassword, Utf8(kNetwork, 880, 32)),
};

constexpr TextSpec kTexts[] = {
    TextId(355, 987), TextId(kEnable, 189), TextId(393, 183), TextId(406, 185),
    TextId(552, 554), TextId(321, 409),     TextId(322, 410),
};

constexpr Validation kChecks[] = {
    {UserGiven, 327, nullptr},
    {UserFits, 330, nullptr},
    {PasswordFits, 337, nullptr},
};

constexpr Step kRefresh[] = {
    AskNewer(),     Begin(),       Read(kNewer),  Read(kExtended),
    Read(kNetwork), ShowRecords(), Progress(100), End(),
};

// No refresh follows: the address keeps the value read before the save.
constexpr Step kSave[] = {
    CheckControls(), Begin(),       Read(kExtended),  Read(kNetwork),  Progress(17),  Gather(),
    Progress(50),    Write(kNewer), Write(kExtended), Write(kNetwork), Progress(100), End(),
};

constexpr PageDescription kDescription = PageDescription("CDlgPPPOECfg", CDlgPPPOECfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Validations(kChecks)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead()
                                             .DisableSaveOnFailedReRead()
                                             .StartFocus(WM_USER + 25, kEnable);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgPPPOECfg>(CDlgPPPOECfg::kPageId, kDescription,
                                                 kHandLogin | kHandControl | kHandOwner));

// Ability 35's first two words less one, kept inside the 64-byte fields.
int AbilityLimit(const PageFacts& f, size_t offset) {
    const int64_t v = static_cast<int64_t>(f.U32(kLimitsAbility, offset)) - 1;
    return v < 1 ? 1 : v > 63 ? 63 : static_cast<int>(v);
}

}  // namespace

CDlgPPPOECfg::CDlgPPPOECfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgPPPOECfg::PageDescription() {
    return kDescription;
}

CDlgPPPOECfg::Limits CDlgPPPOECfg::LimitsOf(const pages::PageFacts& f) {
    if (f.Newer()) {
        return {63, 63};
    }
    if (Extended(f)) {
        return {AbilityLimit(f, 0), AbilityLimit(f, 4)};
    }
    return {31, 15};
}

BOOL CDlgPPPOECfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    const int id = static_cast<int>(nID);
    if (nCode == EN_CHANGE && (id == kUser || id == kPassword) && GetSafeHwnd()) {
        if (CWnd* edit = GetDlgItem(id)) {
            const Limits limits = LimitsOf(*this);
            LimitEditCharCount(*edit, id == kUser ? limits.user : limits.password);
        }
    }
    return handled;
}

// The marker bytes the device expects with a PPPoE change of the network record.
void CDlgPPPOECfg::AfterGather() {
    if (Newer()) {
        return;
    }
    if (RecordActive(kExtended)) {
        RecordData(kExtended)[957] = 0;
        ORLEX::Bytes::storeLE16(RecordData(kExtended) + 1498, 1);
    } else {
        RecordData(kNetwork)[797] = 0;
        ORLEX::Bytes::storeLE16(RecordData(kNetwork) + 1242, 1);
    }
}
