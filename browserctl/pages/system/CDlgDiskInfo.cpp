#include "browserctl/pages/system/CDlgDiskInfo.h"

#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/system/DiskRecords.h"
#include "browserctl/pages/system/SysPageControls.h"

namespace {

using namespace pages;
using namespace syspages;

enum Record : int { kDiskInfo, kDiskState, kKind };

constexpr int kList = 302;
constexpr int kGroup = 303;
constexpr int kRefreshButton = 308;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("disk information", kDiskInfoCommand, kDiskInfoSize).InForm(Form::Newer),
    State("disk state", kDiskStateType, kDiskStateSize).In(Slot::DiskState).InForm(Form::Older),
    Ability("device kind", 59, 4),
};

constexpr TextSpec kTexts[] = {TextId(kGroup, 378), TextId(kRefreshButton, 410)};

constexpr ColumnSpec kColumns[] = {
    {kList, 0, 20, 0}, {kList, 1, 180, 429}, {kList, 2, 60, 430}, {kList, 3, 140, 431}};

constexpr Step kRefresh[] = {
    AskNewer(),
    Begin(),
    Read(kDiskState).InForm(Form::Older),
    Read(kDiskInfo).InForm(Form::Newer),
    ShowRecords(),
    Progress(100),
    End(),
};

constexpr PageDescription kDescription = PageDescription("CDlgDiskInfo", CDlgDiskInfo::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .Columns(kColumns)
                                             .RefreshCycle(kRefresh, 0)
                                             .Buttons(0, kRefreshButton)
                                             .StartFocus(WM_USER + 42, kRefreshButton);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDiskInfo>(CDlgDiskInfo::kPageId, kDescription, 0, true));

// Texts of the rows.
constexpr int kLocal = 310, kRemote = 311, kDisk = 272, kPartition = 312, kSleeping = 313,
              kActive = 314, kFaulty = 315, kTotal = 1020;

CString Capacity(uint32_t free, unsigned freeUnit, uint32_t total, unsigned totalUnit) {
    CString s;
    s.Format("%u%s/%u%s", free, UnitText(freeUnit), total, UnitText(totalUnit));
    return s;
}

}  // namespace

CDlgDiskInfo::CDlgDiskInfo() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDiskInfo::PageDescription() {
    return kDescription;
}

bool CDlgDiskInfo::StorageDevice() const {
    const uint32_t kind = U32(kKind, 0);
    return Answered(kKind) && (kind == 101 || kind == 104);
}

void CDlgDiskInfo::OnOpening() {
    if (!StorageDevice()) {
        return;
    }
    SetDlgItemText(kGroup, Text(898));
    CString title = Text(242);
    LVCOLUMN column;
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<LPSTR>(title.GetString());
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        list->SetColumn(2, &column);
    }
}

int CDlgDiskInfo::Refresh() {
    if (auto* list = static_cast<CListCtrl*>(GetDlgItem(kList))) {
        list->DeleteAllItems();
    }
    EnableList(false);
    return CFixedCfgPage::Refresh();
}

void CDlgDiskInfo::EnableList(bool enabled) {
    for (int id : {kList, kRefreshButton}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->EnableWindow(enabled ? TRUE : FALSE);
        }
    }
}

void CDlgDiskInfo::AfterShow() {
    if (Newer()) {
        ShowNewer();
    } else {
        ShowOlder();
    }
}

void CDlgDiskInfo::ShowOlder() {
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    const std::vector<DiskStateEntry> entries =
        DecodeDiskState(RecordBytes(kDiskState), RecordLength(kDiskState));
    ReportProgress(2, 50);
    EnableList(!entries.empty());
    if (!list) {
        return;
    }
    list->InsertItem(0, "");
    uint64_t freeSum = 0;
    uint64_t totalSum = 0;
    for (const DiskStateEntry& e : entries) {
        CString name = Text(e.remote ? kRemote : kLocal);
        if (!StorageDevice()) {
            name += Text(kDisk);
        }
        CString numbers;
        numbers.Format("-%d;", e.disk + 1);
        name += numbers + Text(kPartition);
        numbers.Format("-%d", e.partition + 1);
        name += numbers;
        const int row = list->InsertItem(list->GetItemCount(), "");
        list->SetItemText(row, 1, name);
        list->SetItemText(row, 2,
                          e.state == 0   ? Text(kSleeping)
                          : e.state == 1 ? Text(kActive)
                          : e.state == 2 ? Text(kFaulty)
                                         : CString());
        CString capacity;
        capacity.Format("%u/%uMB", e.free, e.total);
        list->SetItemText(row, 3, capacity);
        freeSum += e.free;
        totalSum += e.total;
    }
    if (list->GetItemCount() > 1) {
        CString capacity;
        // The sums wrap as the device's 32-bit counters do.
        capacity.Format("%u/%uMB", static_cast<uint32_t>(freeSum), static_cast<uint32_t>(totalSum));
        list->SetItemText(0, 1, Text(kTotal));
        list->SetItemText(0, 2, "-");
        list->SetItemText(0, 3, capacity);
    }
}

void CDlgDiskInfo::ShowNewer() {
    const std::vector<DiskInfo> disks =
        DecodeDiskInfo(RecordBytes(kDiskInfo), RecordLength(kDiskInfo));
    EnableList(!disks.empty());
    RebuildDiskState(disks, RecordData(kDiskState), RecordLength(kDiskState));
    ReportProgress(2, 50);
    auto* list = static_cast<CListCtrl*>(GetDlgItem(kList));
    if (!list) {
        return;
    }
    for (const DiskInfo& d : disks) {
        CString name;
        name.Format("(%s)%s-%d", Text(d.remote ? kRemote : kLocal).GetString(),
                    Text(MediumTextId(d.medium)).GetString(), d.number + 1);
        int row = list->InsertItem(list->GetItemCount(), "");
        list->SetItemText(row, 1, name);
        list->SetItemText(row, 2,
                          d.faulty   ? Text(kFaulty)
                          : d.active ? Text(kActive)
                                     : Text(kSleeping));
        list->SetItemText(row, 3, Capacity(d.free, d.units & 0xF, d.total, d.units >> 4));
        for (const PartitionInfo& p : d.partitions) {
            CString part;
            part.Format("%s;%s-%d", name.GetString(), Text(kPartition).GetString(), p.number + 1);
            row = list->InsertItem(list->GetItemCount(), "");
            list->SetItemText(row, 1, part);
            list->SetItemText(row, 2, "-");
            list->SetItemText(row, 3, Capacity(p.free, p.units & 0xF, p.total, p.units >> 4));
        }
    }
}
