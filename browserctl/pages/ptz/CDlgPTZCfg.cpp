#include "browserctl/pages/ptz/CDlgPTZCfg.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/TextConvert.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/ptz/SerialLine.h"

using namespace pages;
using namespace pages::ptz;

namespace {

enum Record : int { kKept, kFresh, kDecoder };

bool NotKind104(const PageFacts& f) {
    return f.InfoByte(51) != 104;
}
bool SeveralChannels(const PageFacts& f) {
    return f.InfoByte(52) >= 2;
}

constexpr RecordSpec kRecords[] = {
    AdapterRecord("ptz serial", CDlgPTZCfg::kCommand, CDlgPTZCfg::kRecordSize),
    AdapterRecord("ptz serial re-read", CDlgPTZCfg::kCommand, CDlgPTZCfg::kRecordSize),
    Ability("decoder", 41, 24),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 395), TextId(303, 395), TextId(353, 128), TextId(354, 194),
    TextId(518, 159),      TextId(553, 176), TextId(551, 997), TextId(552, 998),
    TextId(554, 177),      TextId(321, 409), TextId(322, 410), TextId(360, 138),
};

constexpr ControlRule kRules[] = {
    ShowWhile(SeveralChannels, CDlgPTZCfg::kCopy).AtOpening(),
    EnableWhile(NotKind104, CDlgPTZCfg::kProtocolList, kBaudList, kDataBitsList, kStopBitsList,
                kParityList)
        .AtOpening(),
};

constexpr Step kRefresh[] = {Begin(),       Read(kKept),   Progress(50),
                             ShowRecords(), Progress(100), End()};
// The fresh record becomes the kept one before the shown channel goes into it.
constexpr Step kSave[] = {Begin(),      Read(kFresh),  Progress(50), Gather(),
                          Write(kKept), Progress(100), End(),        RefreshAgain()};

constexpr PageDescription kDescription = PageDescription("CDlgPTZCfg", CDlgPTZCfg::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Combos(kLineLists)
                                             .Rules(kRules)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(CDlgPTZCfg::kSave, CDlgPTZCfg::kRefresh)
                                             .DisableSaveOnFailedRead()
                                             .StartFocus(WM_USER + 27, CDlgPTZCfg::kChannelList);
PAGES_CHECK_DESCRIPTION(kDescription);

}  // namespace

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgPTZCfg>(CDlgPTZCfg::kPageId, kDescription,
                                               kHandLogin | kHandControl | kHandOwner | kHandInfo));

CDlgPTZCfg::CDlgPTZCfg() : CFixedCfgPage(&kDescription) {}

uint8_t* CDlgPTZCfg::Entry(int channel) {
    return RecordData(kKept) + kEntriesAt + kEntryBytes * channel;
}

void CDlgPTZCfg::OnOpening() {
    m_decodeChannels = 0;
    if (Answered(kDecoder)) {
        const uint8_t* decoder = RecordBytes(kDecoder);
        if (decoder[8] == 0 || decoder[8] == 1) {
            m_decodeChannels = ORLEX::Bytes::loadLE16(decoder);
        }
    }
    auto* list = static_cast<CComboBox*>(GetDlgItem(kChannelList));
    list->ResetContent();
    const CString word = Text(128);
    for (int i = 0; i < ListedChannels(); ++i) {
        CString item;
        item.Format("%s %02d", word.str().c_str(), i + 1);
        list->AddString(item);
    }
    list->SetCurSel(0);
}

int CDlgPTZCfg::Refresh() {
    EnableControl(*this, kSave, false);
    EnableControl(*this, kCopy, false);
    if (EnsureSelection(*this, kChannelList) < 0) {
        return 0;
    }
    return CFixedCfgPage::Refresh();
}

void CDlgPTZCfg::AfterShow() {
    EnableControl(*this, kCopy, true);
    FillProtocols();
    ShowChannel();
}

void CDlgPTZCfg::FillProtocols() {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kProtocolList));
    list->ResetContent();
    const uint8_t* record = RecordData(kKept);
    const uint32_t count = ORLEX::Bytes::loadLE32(record + kNameCountAt);
    const int names = static_cast<int>(std::min<uint32_t>(count, kMaxNames));
    for (int i = 0; i < names; ++i) {
        const char* name = reinterpret_cast<const char*>(record + kNamesAt + kNameBytes * i);
        CString text;
        StdAnsiToCString(text, std::string(name, strnlen(name, kNameBytes)));
        list->AddString(text);
    }
}

void CDlgPTZCfg::ShowChannel() {
    const int channel = EnsureSelection(*this, kChannelList);
    if (channel < 0 || channel >= kEntries) {
        return;
    }
    const uint8_t* entry = Entry(channel);
    const uint32_t names = ORLEX::Bytes::loadLE32(RecordData(kKept) + kNameCountAt);
    const int protocol = entry[kEntryFunction];
    SelectPosition(*this, kProtocolList, static_cast<uint32_t>(protocol) < names ? protocol : -1);
    CString address;
    address.Format("%d", entry[kEntryAddress]);
    SetDlgItemText(kAddress, address);
    ShowSerialLine(*this, LineOfEntry(entry));
}

void CDlgPTZCfg::BeforeGather() {
    std::memcpy(RecordData(kKept), RecordData(kFresh), kRecordSize);
}

void CDlgPTZCfg::AfterGather() {
    const int channel = EnsureSelection(*this, kChannelList);
    if (channel < 0 || channel >= kEntries) {
        return;
    }
    uint8_t* entry = Entry(channel);
    auto* protocols = static_cast<CComboBox*>(GetDlgItem(kProtocolList));
    const int protocol = protocols->GetCurSel();
    if (protocol >= 0 && protocol < protocols->GetCount()) {
        entry[kEntryFunction] = static_cast<uint8_t>(protocol);
    }
    CString text;
    GetDlgItemText(kAddress, text);
    const long address = std::strtol(text.str().c_str(), nullptr, 10);
    entry[kEntryAddress] = static_cast<uint8_t>(std::clamp<long>(address, 0, 255));
    StoreLineInEntry(entry, GatherSerialLine(*this));
}

int CDlgPTZCfg::Save() {
    if (EnsureSelection(*this, kChannelList) < 0) {
        return 0;
    }
    return CFixedCfgPage::Save();
}

int CDlgPTZCfg::Copy() {
    const int source = EnsureSelection(*this, kChannelList);
    if (source < 0) {
        return 0;
    }
    CDlgChanSel dialog(this);
    dialog.m_control = Control();
    dialog.m_channelCount = ListedChannels();
    dialog.m_ownChannel = source;
    if (dialog.DoModal() != IDOK) {
        return 0;
    }
    if (source < kEntries) {
        for (int i = 0; i < std::min(ListedChannels(), kEntries); ++i) {
            if (i != source && dialog.m_checked[i] != 0) {
                std::memcpy(Entry(i), Entry(source), kEntryBytes);
            }
        }
    }
    ReportProgress(1, 0);
    if (ReadRecord(kFresh) != 1) {
        ReportProgress(3, -1);
        return 0;
    }
    ReportProgress(2, 50);
    std::memcpy(RecordData(kFresh) + kEntriesAt, RecordData(kKept) + kEntriesAt,
                kEntryBytes * kEntries);
    const int result = WriteRecord(kFresh);
    ReportProgress(2, 100);
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

void CDlgPTZCfg::NormaliseAddress() {
    CWnd* edit = GetDlgItem(kAddress);
    CString text;
    edit->GetWindowText(text);
    const std::string s = text.str();
    if (s.empty()) {
        return;
    }
    const long value = std::strtol(s.c_str(), nullptr, 10);
    const long kept = std::clamp<long>(value, 0, 255);
    const bool rewrite = kept != value || (s.size() >= 2 && s[0] == '0') ||
                         std::isdigit(static_cast<unsigned char>(s.back())) == 0;
    if (!rewrite) {
        return;
    }
    CString number;
    number.Format("%ld", kept);
    edit->SetWindowText(number);
    const int end = number.GetLength();
    static_cast<CEdit*>(edit)->SetSel(end, end);
}

BOOL CDlgPTZCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    const int id = static_cast<int>(nID);
    if (GetSafeHwnd() != nullptr) {
        if (id == kChannelList && nCode == CBN_SELCHANGE) {
            ShowChannel();
            return TRUE;
        }
        if (id == kAddress && nCode == EN_CHANGE) {
            NormaliseAddress();
            return TRUE;
        }
        if (id == kCopy && nCode == BN_CLICKED) {
            Copy();
            return TRUE;
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
