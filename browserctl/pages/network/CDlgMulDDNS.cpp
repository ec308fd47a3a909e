#include "browserctl/pages/network/CDlgMulDDNS.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/network/NetworkChecks.h"

namespace {

using namespace pages;

enum Record : int { kServers };
constexpr int kEntries = 305, kEnable = 585, kServer = 589, kPort = 588, kDomain = 591, kUser = 590,
              kPassword = 309, kKeepAlive = 594;

// One row per entry field: control, kind, offset in the entry, type, size.
struct EntryField {
    int control;
    int kind;
    size_t offset;
    int type;
    int size;
};
constexpr EntryField kFields[] = {
    {kEnable, kBindCheckNonZero, 4, kFieldI32, 0}, {kServer, kBindText, 40, kFieldUtf8, 256},
    {kPort, kBindText, 296, kFieldI32, 0},         {kDomain, kBindText, 300, kFieldUtf8, 256},
    {kUser, kBindText, 556, kFieldUtf8, 64},       {kPassword, kBindText, 620, kFieldUtf8, 32},
    {kKeepAlive, kBindText, 684, kFieldI32, 0},
};

constexpr RecordSpec kRecords[] = {AdapterRecord("multi-ddns", 12, 9448)};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 571), TextId(303, 572), TextId(kEnable, 189), TextId(552, 182),
    TextId(587, 181),      TextId(554, 190), TextId(393, 183),     TextId(406, 185),
    TextId(557, 573),      TextId(321, 409), TextId(322, 410),
};

// Each text keeps its terminator inside its field.
constexpr EditRule kEdits[] = {
    Utf8Limit(kServer, 255),
    Utf8Limit(kDomain, 255),
    Utf8Limit(kUser, 63),
    Utf8Limit(kPassword, 31),
};

constexpr Step kRefresh[] = {
    Begin(), Read(kServers), Progress(50), ShowRecords(), Progress(100), End(),
};

constexpr Step kSave[] = {
    Begin(),         Read(kServers), Progress(50), Gather(),
    Write(kServers), Progress(100),  End(),        RefreshAgain(),
};

constexpr PageDescription kDescription = PageDescription("CDlgMulDDNS", CDlgMulDDNS::IDD)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Edits(kEdits)
                                             .RefreshCycle(kRefresh, 0)
                                             .SaveCycle(kSave)
                                             .Buttons(321, 322)
                                             .DisableSaveOnFailedRead();
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgMulDDNS>(CDlgMulDDNS::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner));

size_t EntryAt(int entry, size_t offset) {
    return kMultiDdns.firstEntry + kMultiDdns.entrySize * static_cast<size_t>(entry) + offset;
}

}  // namespace

CDlgMulDDNS::CDlgMulDDNS() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgMulDDNS::PageDescription() {
    return kDescription;
}

int CDlgMulDDNS::SelectedEntry() const {
    const int sel = Selection(kEntries);
    const int count = EntryCount(RecordBytes(kServers), RecordLength(kServers), kMultiDdns);
    return sel >= 0 && sel < count ? sel : -1;
}

void CDlgMulDDNS::ShowEntry() {
    const int entry = SelectedEntry();
    if (entry < 0) {
        return;
    }
    for (const EntryField& f : kFields) {
        ShowFieldAt(f.control, f.kind, kServers, EntryAt(entry, f.offset), f.type, f.size);
    }
}

void CDlgMulDDNS::AfterShow() {
    auto* combo = static_cast<CComboBox*>(GetDlgItem(kEntries));
    if (!combo) {
        return;
    }
    combo->ResetContent();
    for (const CString& name :
         EntryNames(RecordBytes(kServers), RecordLength(kServers), kMultiDdns, 8, 32)) {
        combo->AddString(name);
    }
    combo->SetCurSel(0);
    ShowEntry();
}

// The type name at 8 is never written back.
void CDlgMulDDNS::AfterGather() {
    const int entry = SelectedEntry();
    if (entry < 0) {
        return;
    }
    for (const EntryField& f : kFields) {
        ReadFieldAt(f.control, f.kind, kServers, EntryAt(entry, f.offset), f.type, f.size);
    }
}

BOOL CDlgMulDDNS::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    BOOL handled = CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
    if (static_cast<int>(nID) == kEntries && nCode == CBN_SELCHANGE && GetSafeHwnd()) {
        ShowEntry();
    }
    return handled;
}
