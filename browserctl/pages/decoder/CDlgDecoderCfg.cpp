#include "browserctl/pages/decoder/CDlgDecoderCfg.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/dialogs/DeviceSearch.h"
#include "browserctl/pages/decoder/DecoderPageSupport.h"
#include "browserctl/pages/decoder/DecoderValues.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/PageRegistry.h"

namespace {

using namespace pages;
using namespace pages::decoder;

enum Record : int { kChannels, kNames, kAbility };
constexpr int kList = 411, kEnable = 585, kKind = 412, kSearch = 308, kAddress = 783, kPort = 588,
              kProtocol = 1062, kRemoteChannel = 414, kStream = 413, kStrategy = 416, kAvMode = 415,
              kPreset = 654, kGoPreset = 719, kLocalPtz = 1244, kUser = 593, kPassword = 309,
              kNameLabel = 927, kName = 928;
constexpr int kKeptRects[4] = {738, kAvMode, 797, kStrategy};
constexpr size_t kNamesSize = 1156;
constexpr size_t kCredentialBytes = 128;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("decoder channels", 39, 21384),
    AdapterRecord("digital channel names", 103, 1156),
    Ability("decoder", kDecoderAbility, 24),
};

constexpr TextSpec kTexts[] = {
    TextId(303, 1065),    TextId(kEnable, 189), TextId(795, 865),
    TextId(kSearch, 866), TextId(587, 181),     TextKey(1061, "ProtocolType"),
    TextId(590, 128),     TextId(796, 1068),    TextId(797, 867),
    TextId(651, 547),     TextId(738, 862),     TextId(393, 183),
    TextId(406, 185),     TextId(321, 409),     TextId(322, 410),
};

constexpr ComboFill kCombos[] = {
    ComboItems(kStream, kStreamItems),
    ComboItems(kAvMode, kAvModeItems),
    ComboItems(kStrategy, kStrategyItems),
    ComboItems(kProtocol, kProtocolItems),
};

constexpr EditRule kEdits[] = {
    ClampWhileTyping(kPort, 0, 65535),
    Utf8Limit(kUser, 128),
    Utf8Limit(kPassword, 128),
    CharLimit(kPreset, 3),
    Utf8Limit(kName, 31),
};

// The page runs its own cycles; these name its records for the checks.
constexpr Step kRefresh[] = {Begin(), Read(kChannels), Progress(50), ShowRecords(), End()};
constexpr Step kSave[] = {Begin(), Gather(), Write(kChannels), Progress(100), End()};

constexpr PageDescription kDescription = PageDescription("CDlgDecoderCfg", CDlgDecoderCfg::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Combos(kCombos)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .Translated();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDecoderCfg>(CDlgDecoderCfg::kPageId, kDescription,
                                                   kHandLogin | kHandControl | kHandOwner |
                                                       kHandInfo));

size_t EntryAt(int n, size_t offset) {
    return 8 + CDlgDecoderCfg::kEntrySize * static_cast<size_t>(n) + offset;
}

// One field of an entry moved both ways by the engine's codec.
struct EntryField {
    int control;
    int kind;
    size_t offset;
    int type;
};
constexpr EntryField kFields[] = {
    {kAddress, kBindIpNumber, 8, kFieldU32},      {kRemoteChannel, kBindComboValue, 12, kFieldI32},
    {kEnable, kBindCheckNonZero, 16, kFieldI32},  {kStream, kBindComboValue, 20, kFieldI32},
    {kAvMode, kBindComboValue, 280, kFieldU8},    {kGoPreset, kBindCheckNonZero, 282, kFieldU8},
    {kStrategy, kBindComboValue, 540, kFieldI32}, {kLocalPtz, kBindCheckNonZero, 545, kFieldU8},
};

}  // namespace

CDlgDecoderCfg::CDlgDecoderCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDecoderCfg::PageDescription() {
    return kDescription;
}

void CDlgDecoderCfg::OnOpening() {
    m_ability =
        ParseDecoderAbility(Answered(kAbility), RecordBytes(kAbility), RecordLength(kAbility));
    SetDlgItemText(793, Text(NamesMode() ? 1067 : 1066));
    for (int i = 0; i < 4; ++i) {
        m_rects[i] = ChildRect(*this, kKeptRects[i]);
    }
    if (auto* protocol = static_cast<CComboBox*>(GetDlgItem(kProtocol))) {
        protocol->SetCurSel(0);
    }
    if (auto* channels = static_cast<CComboBox*>(GetDlgItem(kRemoteChannel))) {
        channels->ResetContent();
        for (int c = 0; c < 32; ++c) {
            CString number;
            number.Format("%d", c + 1);
            channels->SetItemData(channels->AddString(number), c);  // 0-based in the record
        }
    }
    FillKinds(*this, kKind, m_ability, Text(0, "DE_IPC"), Text(0, "Onvif"));
    ShowControl(*this, kNameLabel, NamesMode());
    ShowControl(*this, kName, NamesMode());
    if (NamesMode()) {
        SetDlgItemText(kNameLabel, Text(476));
    }
}

int CDlgDecoderCfg::EntryCount() const {
    if (!Answered(kChannels)) {
        return 0;
    }
    auto count = static_cast<int32_t>(ORLEX::Bytes::loadLE32(RecordBytes(kChannels) + 4));
    return std::clamp(count, 0, 32);
}

int CDlgDecoderCfg::SelectedEntry() const {
    int n = Selection(kList);
    return n >= 0 && n < EntryCount() ? n : -1;
}

int CDlgDecoderCfg::NameIndex(int n) const {
    int index = m_channels + n;
    return index >= 0 && index < 32 ? index : -1;
}

int CDlgDecoderCfg::Refresh() {
    ReportProgress(1, 0);
    if (ReadRecord(kChannels) != 1) {
        ReportProgress(3, 0);
        SetSaveEnabled(false);
        return 0;
    }
    ReportProgress(2, 50);
    SetSaveEnabled(true);
    if (NamesMode()) {
        // A failed read keeps the names as they were.
        std::vector<uint8_t> kept(RecordData(kNames), RecordData(kNames) + kNamesSize);
        if (ReadRecord(kNames) != 1) {
            std::memcpy(RecordData(kNames), kept.data(), kNamesSize);
        }
    }
    auto* list = static_cast<CComboBox*>(GetDlgItem(kList));
    if (list != nullptr) {
        int kept = list->GetCurSel();
        list->ResetContent();
        int count = EntryCount();
        for (int n = 0; n < count; ++n) {
            CString item;
            item.Format("%s %02d", Text(128).GetString(), (NamesMode() ? m_channels : 0) + n + 1);
            list->AddString(item);
        }
        list->SetCurSel(kept >= 0 && kept < count ? kept : 0);
    }
    OnChannelChange();
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgDecoderCfg::OnChannelChange() {
    int n = SelectedEntry();
    if (n < 0) {
        return;
    }
    const uint8_t* record = RecordBytes(kChannels);
    SelectByData(*this, kKind, ORLEX::Bytes::loadLE16(record + EntryAt(n, 4)));
    OnKindChange();
    SetDlgItemInt(kPort, ORLEX::Bytes::loadLE16(record + EntryAt(n, 6)));
    for (const EntryField& f : kFields) {
        ShowFieldAt(f.control, f.kind, kChannels, EntryAt(n, f.offset), f.type);
    }
    SetDlgItemText(kUser, Utf8FieldText(record + EntryAt(n, 24), kCredentialBytes));
    SetDlgItemText(kPassword, Utf8FieldText(record + EntryAt(n, 152), kCredentialBytes));
    SetDlgItemInt(kPreset, record[EntryAt(n, 281)]);
    if (auto* protocol = static_cast<CComboBox*>(GetDlgItem(kProtocol))) {
        protocol->SetCurSel(record[EntryAt(n, 544)] == 2 ? 1 : 0);
    }
    int name = NameIndex(n);
    if (NamesMode() && name >= 0) {
        ShowFieldAt(kName, kBindText, kNames, 8 + kNameEntrySize * static_cast<size_t>(name),
                    kFieldAnsi, 32);
    }
}

void CDlgDecoderCfg::OnKindChange() {
    int kind = SelectedData(*this, kKind);
    if (kind == kNoSelection) {
        return;
    }
    ShowControl(*this, kSearch, kind == 0);
    if (kind == 0 || kind == 18) {
        for (int id : {552, kAddress, 587, kPort, 590, kRemoteChannel, 796, kStream, 651, kPreset,
                       kGoPreset, 738, kAvMode, 797, kStrategy, 393, kUser, 406, kPassword}) {
            ShowControl(*this, id, true);
        }
        ShowControl(*this, 1098, false);
        ShowControl(*this, 1097, false);
        for (int i = 0; i < 4; ++i) {
            if (CWnd* item = GetDlgItem(kKeptRects[i])) {
                item->MoveWindow(&m_rects[i]);
            }
        }
    }
}

void CDlgDecoderCfg::GatherEntry(int n) {
    uint8_t* record = RecordData(kChannels);
    int kind = SelectedData(*this, kKind);
    if (kind != kNoSelection) {
        ORLEX::Bytes::storeLE16(record + EntryAt(n, 4), static_cast<uint16_t>(kind));
    }
    long port = std::strtol(ControlText(kPort).GetString(), nullptr, 10);
    ORLEX::Bytes::storeLE16(record + EntryAt(n, 6),
                            static_cast<uint16_t>(std::clamp<long>(port, 0, 65535)));
    for (const EntryField& f : kFields) {
        ReadFieldAt(f.control, f.kind, kChannels, EntryAt(n, f.offset), f.type);
    }
    long preset = std::strtol(ControlText(kPreset).GetString(), nullptr, 10);
    record[EntryAt(n, 281)] = static_cast<uint8_t>(std::clamp<long>(preset, 0, 255));
    int protocol = SelectedData(*this, kProtocol);
    if (protocol != kNoSelection) {
        record[EntryAt(n, 544)] = static_cast<uint8_t>(protocol);
    }
    StoreUtf8Field(ControlText(kUser), record + EntryAt(n, 24), kCredentialBytes, kCredentialBytes);
    StoreUtf8Field(ControlText(kPassword), record + EntryAt(n, 152), kCredentialBytes,
                   kCredentialBytes);
}

int CDlgDecoderCfg::Save() {
    int n = SelectedEntry();
    if (n < 0) {
        return 0;
    }
    GatherEntry(n);
    ReportProgress(1, 0);
    bool ok = WriteRecord(kChannels) == 1;
    ReportProgress(2, 100);

    bool nameChanged = false;
    bool namesWritten = false;
    int name = NameIndex(n);
    if (NamesMode() && name >= 0) {
        size_t at = 8 + kNameEntrySize * static_cast<size_t>(name);
        std::vector<uint8_t> before(RecordData(kNames) + at, RecordData(kNames) + at + 32);
        ReadFieldAt(kName, kBindText, kNames, at, kFieldAnsi, 32);
        nameChanged = !std::equal(before.begin(), before.end(), RecordData(kNames) + at);
        ORLEX::Bytes::storeLE32(RecordData(kNames), static_cast<uint32_t>(kNamesSize));
        namesWritten = WriteRecord(kNames) == 1;
        ok = ok && namesWritten;
    }
    ReportProgress(3, ok ? 1 : 0);
    Refresh();
    if (namesWritten && nameChanged && Control() != nullptr) {
        Control()->FireEventNotify(1, 1, 0, CString());
    }
    return ok ? 1 : 0;
}

BOOL CDlgDecoderCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (GetSafeHwnd() && nCode == BN_CLICKED && static_cast<int>(nID) == kSearch) {
        RunDeviceSearch(*this, Control(), GetLogin(), kAddress, kPort);
        return TRUE;
    }
    if (!GetSafeHwnd() || nCode != CBN_SELCHANGE) {
        return handled;
    }
    if (static_cast<int>(nID) == kList) {
        OnChannelChange();
    } else if (static_cast<int>(nID) == kKind) {
        OnKindChange();
    }
    return handled;
}
