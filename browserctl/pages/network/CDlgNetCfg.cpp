#include "browserctl/pages/network/CDlgNetCfg.h"

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "bedrock/CodePage.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FieldBinder.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/network/NetworkChecks.h"

namespace {

using namespace pages;

// The controls work on the older layout (network, QoS and download records) in both forms.
enum Record : int { kNet, kQos, kDownload, kNewer, kDns, kSystem, kUsersRange };
constexpr int kCard = 550, kDhcp = 551, kAddress = 555, kMask = 557, kGateway = 558, kMac = 556,
              kName = 561, kTcp = 563, kHttp = 565, kUdp = 567, kUsers = 569, kQosOn = 570,
              kQosMode = 571, kDownloadOn = 572, kSave = 321;
constexpr size_t kFirstEntry = 32, kEntrySize = 92;
constexpr uint8_t kDhcpBit = 0x02;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("network", 2, 1852),
    AdapterRecord("qos", 18, 12),
    AdapterRecord("download", 19, 8),
    AdapterRecord("network newer", 81, 232).InForm(Form::Newer),
    AdapterRecord("dns", 83, 36),
    // Read when the page opens on an older device (byte 188: the cards).
    AdapterRecord("system info", 1, 212).InForm(Form::Older),
    // Answered 1: the maximum users start at 1.
    Ability("users from one", 59, 4).InCycle(),
};

constexpr FormCopy kCopies[] = {
    Copy(Ansi(kNewer, 4, 16), Ansi(kNet, 4, 16)),
    Copy(I32(kNewer, 68), U16(kNet, 26)),
    Copy(I32(kNewer, 72), U16(kNet, 22)),
    Copy(I32(kNewer, 80), U16(kNet, 24)),
    Copy(I32(kNewer, 84), U16(kNet, 20)),
    Copy(U8(kNewer, 89), I32(kQos, 4)),
    Copy(U8(kNewer, 90), I32(kQos, 8)),
    Copy(U8(kNewer, 91), I32(kDownload, 4)),
    Copy(Ansi(kNewer, 120, 32), Ansi(kNet, 84, 32)),
    Copy(Ansi(kNewer, 152, 16), Ansi(kNet, 32, 16)),
    Copy(Ansi(kNewer, 172, 16), Ansi(kNet, 48, 16)),
    Copy(Ansi(kNewer, 192, 16), Ansi(kNet, 64, 16)),
    Copy(U8(kNewer, 212), U8(kNet, 81)),
    Copy(U8(kNewer, 213), U8(kNet, 83)),
    Copy(U8(kNewer, 214), U8(kNet, 82)),
};

constexpr Binding kBindings[] = {
    Text(kName, Ansi(kNet, 4, 16)),
    Text(kTcp, U16(kNet, 22)),
    Text(kHttp, U16(kNet, 26)),
    Text(kUdp, U16(kNet, 24)),
    Text(kUsers, U16(kNet, 20)),
    CheckNonZero(kQosOn, I32(kQos, 4)),
    CheckNonZero(kDownloadOn, I32(kDownload, 4)),
    IpText(635, Ansi(kDns, 4, 16)).ShowOnly(),
    IpText(636, Ansi(kDns, 20, 16)).ShowOnly(),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 550),
    TextKey(634, "backupstr"),
    TextId(321, 409),
    TextId(322, 410),
};

constexpr ComboItem kModes[] = {ItemId(1023, 0), ItemId(1024, 1), ItemId(296, 2)};
constexpr ComboFill kCombos[] = {ComboItems(kQosMode, kModes)};

constexpr EditRule kEdits[] = {
    AnsiLimit(kName, 15),
    ClampWhileTyping(kTcp, 1, 65535),
    ClampWhileTyping(kHttp, 1, 65535),
    ClampWhileTyping(kUdp, 1, 65535),
};

// From the begin message on; the DNS read, the form and the card come first (Refresh).
constexpr Step kRefresh[] = {
    Begin(),
    Read(kNewer),
    CopyToOlder(),
    Read(kNet).InForm(Form::Older),
    Progress(17).InForm(Form::Older),
    Read(kQos).InForm(Form::Older),
    Progress(34).InForm(Form::Older),
    Read(kDownload).InForm(Form::Older),
    Progress(50),
    ShowRecords(),
    Progress(100),
    End(),
};

constexpr PageDescription kDescription = PageDescription("CDlgNetCfg", CDlgNetCfg::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Copies(kCopies)
                                             .Bindings(kBindings)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .Buttons(kSave, 322)
                                             .DisableSaveOnFailedRead()
                                             .StartFocus(WM_USER + 20, kCard);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgNetCfg>(CDlgNetCfg::kPageId, kDescription,
                                               kHandLogin | kHandControl | kHandOwner));

uint32_t AddressOf(CWnd& page, int id) {
    DWORD a = 0;
    if (CWnd* c = page.GetDlgItem(id)) {
        c->SendMessage(IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&a));
    }
    return a;
}

CString FieldText(const uint8_t* record, size_t size, size_t at, int fieldSize) {
    FieldRef f{const_cast<uint8_t*>(record), size, at, kFieldAnsi, fieldSize};
    return FieldToText(f);
}

}  // namespace

CDlgNetCfg::CDlgNetCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgNetCfg::PageDescription() {
    return kDescription;
}

size_t CDlgNetCfg::EntryAt(int card, size_t offset) const {
    return kFirstEntry + kEntrySize * static_cast<size_t>(card) + offset;
}

void CDlgNetCfg::OnOpening() {
    AskNewer();
    if (Newer()) {
        return;
    }
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kCard));
    if (!combo) {
        return;
    }
    combo->ResetContent();
    if (ReadRecord(kSystem) != 1) {
        combo->EnableWindow(FALSE);
        m_cards = 0;
        return;
    }
    const int cards = static_cast<int>(Byte(kSystem, 188));
    m_cards = cards < kMaxCards ? cards : kMaxCards;
    for (int i = 0; i < m_cards; ++i) {
        CString item;
        item.Format("%s %d", Text(292).GetString(), i + 1);
        combo->AddString(item);
    }
}

int CDlgNetCfg::SelectedCard() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kCard));
    if (!combo || combo->GetCount() <= 0) {
        return -1;
    }
    int sel = combo->GetCurSel();
    if (sel < 0 || sel >= combo->GetCount()) {
        combo->SetCurSel(0);
        sel = 0;
    }
    if (!Newer() && sel >= m_cards) {
        return -1;
    }
    return Newer() ? 0 : sel;
}

int CDlgNetCfg::Refresh() {
    if (ReadRecord(kDns) == 1) {
        ShowFieldAt(635, kBindIpAddress, kDns, 4, kFieldAnsi, 16);
        ShowFieldAt(636, kBindIpAddress, kDns, 20, kFieldAnsi, 16);
    }
    AskNewer();
    SetSaveEnabled(false);
    if (!Newer() && SelectedCard() < 0) {
        return 0;
    }
    ReadRecord(kUsersRange);
    return CFixedCfgPage::Refresh();
}

void CDlgNetCfg::AfterShow() {
    if (Newer()) {
        ORLEX::Bytes::storeLE32(RecordData(kNet), 1852);
        ORLEX::Bytes::storeLE32(RecordData(kQos), 12);
        if (auto* combo = static_cast<CComboBox*>(GetDlgItem(kCard))) {
            combo->ResetContent();
            FieldRef name{RecordData(kNewer), 232, 104, kFieldUtf8, 16};
            combo->AddString(FieldToText(name));
            combo->SetCurSel(0);
        }
    }
    ShowCard();
    ShowQosMode();
}

void CDlgNetCfg::ShowCard() {
    const int card = SelectedCard();
    if (card < 0) {
        return;
    }
    CheckDlgButton(kDhcp, (Byte(kNet, EntryAt(card, 50)) & kDhcpBit) ? BST_CHECKED : BST_UNCHECKED);
    ShowFieldAt(kAddress, kBindIpAddress, kNet, EntryAt(card, 0), kFieldAnsi, 16);
    ShowFieldAt(kMask, kBindIpAddress, kNet, EntryAt(card, 16), kFieldAnsi, 16);
    ShowFieldAt(kGateway, kBindIpAddress, kNet, EntryAt(card, 32), kFieldAnsi, 16);
    ShowFieldAt(kMac, kBindText, kNet, EntryAt(card, 52), kFieldAnsi, 40);
    EnableAddresses();
}

void CDlgNetCfg::EnableAddresses() {
    const BOOL manual = IsDlgButtonChecked(kDhcp) == BST_CHECKED ? FALSE : TRUE;
    for (int id : {kAddress, kMask, kGateway}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->EnableWindow(manual);
        }
    }
}

// The mode list follows the QoS switch and shows the stored mode (0 to 2).
void CDlgNetCfg::ShowQosMode() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kQosMode));
    if (!combo) {
        return;
    }
    const bool on = IsDlgButtonChecked(kQosOn) == BST_CHECKED;
    combo->EnableWindow(on ? TRUE : FALSE);
    const int mode = I32(kQos, 8);
    if (on && mode >= 0 && mode <= 2 && mode < combo->GetCount()) {
        combo->SetCurSel(mode);
    }
}

void CDlgNetCfg::AfterGather() {
    // QoS: the mode from the list only when one is chosen (never -1); off keeps the mode.
    const bool qos = IsDlgButtonChecked(kQosOn) == BST_CHECKED;
    const int mode = Selection(kQosMode);
    if (qos && mode >= 0) {
        ORLEX::Bytes::storeLE32(RecordData(kQos) + 8, static_cast<uint32_t>(mode));
    }
    const int card = SelectedCard();
    if (card < 0) {
        return;
    }
    uint8_t& flags = RecordData(kNet)[EntryAt(card, 50)];
    flags = IsDlgButtonChecked(kDhcp) == BST_CHECKED ? (flags | kDhcpBit)
                                                     : static_cast<uint8_t>(flags & ~kDhcpBit);
    ReadFieldAt(kAddress, kBindIpAddress, kNet, EntryAt(card, 0), kFieldAnsi, 16);
    ReadFieldAt(kMask, kBindIpAddress, kNet, EntryAt(card, 16), kFieldAnsi, 16);
    ReadFieldAt(kGateway, kBindIpAddress, kNet, EntryAt(card, 32), kFieldAnsi, 16);
}

// The records afresh into the page's buffers, which become the working copy.
bool CDlgNetCfg::ReadWorkingCopy() {
    if (Newer()) {
        if (ReadRecord(kNewer) != 1) {
            return false;
        }
        CopyForms(true);
        ORLEX::Bytes::storeLE32(RecordData(kNet), 1852);
        ORLEX::Bytes::storeLE32(RecordData(kQos), 12);
        return true;
    }
    if (ReadRecord(kNet) != 1) {
        return false;
    }
    ReportProgress(2, 17);
    if (ReadRecord(kQos) != 1) {
        return false;
    }
    ReportProgress(2, 34);
    return ReadRecord(kDownload) == 1;
}

// The DNS record, then the network records; 1 when every write succeeded.
int CDlgNetCfg::WriteRecords(bool portsChanged) {
    ReadFieldAt(635, kBindIpAddress, kDns, 4, kFieldAnsi, 16);
    ReadFieldAt(636, kBindIpAddress, kDns, 20, kFieldAnsi, 16);
    int result = WriteRecord(kDns);
    if (Newer()) {
        CopyForms(false);
        ORLEX::Bytes::storeLE32(RecordData(kNewer), 232);
        if (WriteRecord(kNewer) != 1) {
            return -1;
        }
        if (portsChanged && result == 1 && Control()) {
            Control()->RebootDevice(Login());
        }
        return result;
    }
    // The markers the device expects with a network record from this page.
    RecordData(kNet)[797] = 1;
    ORLEX::Bytes::storeLE16(RecordData(kNet) + 1242, 1);
    for (int r : {kNet, kQos, kDownload}) {
        if (WriteRecord(r) != 1) {
            result = -1;
        }
    }
    return result;
}

int CDlgNetCfg::Save() {
    CWnd* box = m_owner ? static_cast<CWnd*>(m_owner) : this;
    if (ORLEX::toAnsi(ControlText(kName).str()).size() > 15) {
        box->MessageBox(Text(330), "", MB_OK);
        return 0;
    }
    if (!AddressSettingsOk(AddressOf(*this, kAddress), AddressOf(*this, kMask),
                           AddressOf(*this, kGateway))) {
        box->MessageBox(Text(0, "IP_SET_ERROR"), "", MB_OK);
        return 0;
    }
    const int card = SelectedCard();
    if (card < 0) {
        return 0;
    }
    ReportProgress(1, 0);
    if (!ReadWorkingCopy()) {
        ReportProgress(3, -1);
        return 0;
    }
    ReportProgress(2, 50);
    const size_t size = static_cast<size_t>(RecordSize(kNet));
    bool confirmed = false;
    if (DottedAddress(AddressOf(*this, kAddress)) !=
            FieldText(RecordData(kNet), size, EntryAt(card, 0), 16) ||
        DottedAddress(AddressOf(*this, kMask)) !=
            FieldText(RecordData(kNet), size, EntryAt(card, 16), 16)) {
        if (box->MessageBox(Text(347), "", MB_YESNO) != IDYES) {
            Refresh();
            return 0;
        }
        confirmed = true;
    }
    const int tcp = ParseDecimal(ControlText(kTcp).GetString());
    const int http = ParseDecimal(ControlText(kHttp).GetString());
    const int udp = ParseDecimal(ControlText(kUdp).GetString());
    const int deviceTcp = static_cast<int>(U16(kNet, 22));
    const int deviceHttp = static_cast<int>(U16(kNet, 26));
    if (!confirmed) {
        if (!PortsDistinct(tcp, http, udp)) {
            box->MessageBox(Text(1062), nullptr, MB_OK);
            return 0;
        }
        if (tcp != deviceTcp || http != deviceHttp) {
            if (box->MessageBox(Text(348), "", MB_YESNO) != IDYES) {
                Refresh();
                return 0;
            }
            confirmed = true;
        }
    }
    GatherRecords();
    const bool portsChanged = U16(kNet, 22) != static_cast<uint32_t>(deviceTcp) ||
                              U16(kNet, 26) != static_cast<uint32_t>(deviceHttp);
    const int result = WriteRecords(portsChanged);
    ReportProgress(2, 100);
    ReportProgress(3, result);
    // The device drops the connection: the window closes, but only after good writes.
    if (confirmed && result == 1 && Control()) {
        Control()->FireCloseIE(5);
        return 1;
    }
    Refresh();
    return result == 1 ? 1 : 0;
}

BOOL CDlgNetCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (!GetSafeHwnd()) {
        return handled;
    }
    const int id = static_cast<int>(nID);
    if (id == kCard && nCode == CBN_SELCHANGE) {
        ShowCard();
    } else if (id == kDhcp && nCode == BN_CLICKED) {
        EnableAddresses();
    } else if (id == kQosOn && nCode == BN_CLICKED) {
        ShowQosMode();
    } else if (id == kUsers && nCode == EN_CHANGE) {
        if (CWnd* edit = GetDlgItem(kUsers)) {
            ClampEditNumber(Answered(kUsersRange) ? 1 : 0, 50, edit);
        }
    }
    return handled;
}
