#include "browserctl/pages/system/CDlgDiskCtl.h"

#include <cstdlib>
#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/system/SysPageControls.h"

namespace {

using namespace pages;
using namespace syspages;

enum Record : int { kDiskInfo, kDiskState, kKind };

constexpr int kTree = 636, kExecute = 612, kReadWrite = 613, kReadOnly = 614, kRedundant = 615,
              kClear = 611, kRecover = 616, kRepartition = 618, kRepartGroup = 856,
              kCountLabel = 844, kCount = 845, kUseLabel = 304, kUse = 305, kUnitLabel = 848,
              kUnit = 849;
constexpr int kSizeLabels[kMaxPartitions] = {850, 851, 852, 853};
constexpr int kSizeEdits[kMaxPartitions] = {846, 847, 854, 855};

// The radios and their operations (6: repartition).
struct Operation {
    int radio;
    int operation;
};
constexpr Operation kOperations[] = {{kReadWrite, 0}, {kReadOnly, 1}, {kRedundant, 2},
                                     {kClear, 3},     {kRecover, 4},  {kRepartition, 6}};
constexpr int kRepartitionOperation = 6;
constexpr int kClearOperation = 3;
constexpr uint8_t kRepartitionAction = 5;
constexpr int kPercent = 0;

// Texts of the tree.
constexpr int kStore = 904, kDisk = 272, kLocal = 310, kRemote = 311, kPartition = 312,
              kSnapshots = 814;

constexpr RecordSpec kRecords[] = {
    AdapterRecord("disk information", kDiskInfoCommand, kDiskInfoSize).InForm(Form::Newer),
    State("disk state", kDiskStateType, kDiskStateSize).In(Slot::DiskState).InForm(Form::Older),
    Ability("device kind", 59, 4),
};

constexpr TextSpec kTexts[] = {
    TextId(kCaption, 899),   TextId(303, 899),         TextId(610, 899),
    TextId(kReadWrite, 578), TextId(kReadOnly, 579),   TextId(kRedundant, 580),
    TextId(kClear, 577),     TextId(kRecover, 581),    TextId(kRepartition, 818),
    TextId(kExecute, 583),   TextId(kCountLabel, 819), TextId(kUseLabel, 157),
    TextId(kUnitLabel, 820), TextId(850, 821),         TextId(851, 822),
    TextId(852, 823),        TextId(853, 824),
};

constexpr PageDescription kDescription = PageDescription("CDlgDiskCtl", CDlgDiskCtl::IDD)
                                             .Forms(FormRule::Ability53)
                                             .Records(kRecords)
                                             .Texts(kTexts)
                                             .StartFocus(WM_USER + 32, kReadWrite);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgDiskCtl>(CDlgDiskCtl::kPageId, kDescription,
                                                kHandLogin | kHandControl | kHandOwner |
                                                    kHandInfo));

}  // namespace

CDlgDiskCtl::CDlgDiskCtl() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgDiskCtl::PageDescription() {
    return kDescription;
}

bool CDlgDiskCtl::StorageDevice() const {
    const uint32_t kind = U32(kKind, 0);
    return Answered(kKind) && (kind == 101 || kind == 104);
}

CTreeCtrl* CDlgDiskCtl::Tree() const {
    return static_cast<CTreeCtrl*>(GetDlgItem(kTree));
}

int CDlgDiskCtl::CheckedOperation() const {
    for (const Operation& o : kOperations) {
        if (Checked(o.radio)) {
            return o.operation;
        }
    }
    return -1;
}

void CDlgDiskCtl::EnableOperations(bool enabled, bool redundant) {
    for (int id : {kExecute, kReadWrite, kReadOnly, kClear, kRecover}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->EnableWindow(enabled ? TRUE : FALSE);
        }
    }
    if (CWnd* c = GetDlgItem(kRedundant)) {
        c->EnableWindow(redundant ? TRUE : FALSE);
    }
}

void CDlgDiskCtl::ShowRepartition(bool shown) {
    const int show = shown ? SW_SHOW : SW_HIDE;
    for (int id :
         {kRepartition, kRepartGroup, kCountLabel, kCount, kUseLabel, kUse, kUnitLabel, kUnit}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->ShowWindow(show);
        }
    }
    for (int i = 0; i < kMaxPartitions; ++i) {
        for (int id : {kSizeLabels[i], kSizeEdits[i]}) {
            if (CWnd* c = GetDlgItem(id)) {
                c->ShowWindow(show);
            }
        }
    }
}

// ---- Refresh ----

int CDlgDiskCtl::Refresh() {
    for (const Operation& o : kOperations) {
        CheckDlgButton(o.radio, BST_UNCHECKED);
    }
    EnableOperations(false, false);
    ShowRepartition(false);
    m_selectedDisk = -1;
    AskNewer();
    ReportProgress(1, 0);
    if (Newer()) {
        if (ReadRecord(kDiskInfo) != 1) {
            ReportProgress(3, 0);
            return 0;
        }
        ReportProgress(2, 50);
        RefreshNewer();
    } else {
        uint8_t* workModes = m_owner ? m_owner->SharedRecord(Slot::WorkMode).first : nullptr;
        if (ReadRecord(kDiskState) != 1) {
            ReportProgress(3, 0);
            return 0;
        }
        ReportProgress(2, 25);
        if (workModes) {
            std::memset(workModes, 0, 128);
        }
        if (!workModes || !Control() || Control()->QueryDiskState(Login(), workModes) != 1) {
            ReportProgress(3, 0);
            return 0;
        }
        ReportProgress(2, 50);
        RefreshOlder();
    }
    ReportProgress(2, 100);
    ReportProgress(3, 0);
    return 1;
}

void CDlgDiskCtl::RefreshOlder() {
    CTreeCtrl* tree = Tree();
    if (!tree) {
        return;
    }
    if (CWnd* c = GetDlgItem(kExecute)) {
        c->EnableWindow(TRUE);
    }
    tree->DeleteAllItems();
    m_root = nullptr;
    const std::vector<DiskStateEntry> entries =
        DecodeDiskState(RecordBytes(kDiskState), RecordLength(kDiskState));
    const uint8_t* workModes = m_owner ? m_owner->SharedRecord(Slot::WorkMode).first : nullptr;
    if (!entries.empty()) {
        m_root = tree->InsertItem(Text(StorageDevice() ? kStore : kDisk));
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const DiskStateEntry& e = entries[i];
        const DWORD_PTR key = (static_cast<DWORD_PTR>(e.remote) << 16) | e.disk;
        HTREEITEM disk = nullptr;
        for (HTREEITEM c = tree->GetChildItem(m_root); c; c = tree->GetNextSiblingItem(c)) {
            if (tree->GetItemData(c) == key) {
                disk = c;
                break;
            }
        }
        CString part;
        part.Format("%s-%d", Text(kPartition).GetString(), e.partition + 1);
        if (!disk) {
            CString name;
            const CString where = Text(e.remote ? kRemote : kLocal);
            if (StorageDevice()) {
                name.Format("%s-%d", where.GetString(), e.disk + 1);
            } else {
                name.Format("%s%s-%d", where.GetString(), Text(kDisk).GetString(), e.disk + 1);
            }
            disk = tree->InsertItem(name, m_root);
            tree->SetItemData(disk, key);
            const uint32_t mode = workModes ? ORLEX::Bytes::loadLE32(workModes + 4 * i) : 0xFF;
            const int modeText = mode == 0 ? 811 : mode == 1 ? 812 : mode == 3 ? 813 : 0;
            if (modeText != 0) {
                part += "(" + Text(modeText) + ")";
            }
        }
        HTREEITEM item = tree->InsertItem(part, disk);
        tree->SetItemData(item, i);
        tree->Expand(disk, TVE_EXPAND);
    }
    if (m_root) {
        tree->Expand(m_root, TVE_EXPAND);
    }
    const bool any = m_root != nullptr;
    tree->EnableWindow(any ? TRUE : FALSE);
    EnableOperations(any, false);
}

void CDlgDiskCtl::RefreshNewer() {
    CTreeCtrl* tree = Tree();
    m_disks = DecodeDiskInfo(RecordBytes(kDiskInfo), RecordLength(kDiskInfo));
    if (!tree) {
        return;
    }
    tree->DeleteAllItems();
    tree->EnableWindow(TRUE);
    for (const DiskInfo& d : m_disks) {
        CString name;
        const int mode = d.workMode == 0 ? 811 : d.workMode == 1 ? 812 : d.workMode == 2 ? 813 : 0;
        name.Format("(%s)%s-%d(%s)", Text(d.remote ? kRemote : kLocal).GetString(),
                    Text(MediumTextId(d.medium)).GetString(), d.number + 1,
                    mode ? Text(mode).GetString() : "");
        HTREEITEM disk = tree->InsertItem(name);
        tree->SetItemData(disk, d.number);
        for (const PartitionInfo& p : d.partitions) {
            CString part;
            part.Format("%s-%d(%u%s)", Text(kPartition).GetString(), p.number + 1, p.total,
                        UnitText(p.units >> 4));
            if (p.kind == 0 && p.use == 1) {
                part += "(" + Text(kSnapshots) + ")";
            }
            HTREEITEM item = tree->InsertItem(part, disk);
            tree->SetItemData(item, p.number);
        }
        tree->Expand(disk, TVE_EXPAND);
    }
    if (CWnd* c = GetDlgItem(kRedundant)) {
        c->EnableWindow(m_disks.size() > 1 ? TRUE : FALSE);
    }
}

// ---- Selection and the repartition controls ----

const DiskInfo* CDlgDiskCtl::SelectedDisk() const {
    for (const DiskInfo& d : m_disks) {
        if (static_cast<int>(d.number) == m_selectedDisk) {
            return &d;
        }
    }
    return nullptr;
}

void CDlgDiskCtl::OnSelection() {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    m_selectedDisk = -1;
    for (int id : {kReadWrite, kReadOnly, kRedundant, kClear, kRecover}) {
        CheckDlgButton(id, BST_UNCHECKED);
    }
    if (!item) {
        return;
    }
    if (!Newer()) {
        if (!tree->ItemHasChildren(item)) {
            const DWORD_PTR n = tree->GetItemData(item);
            const uint8_t* workModes =
                m_owner ? m_owner->SharedRecord(Slot::WorkMode).first : nullptr;
            if (workModes && n < static_cast<DWORD_PTR>(kMaxDiskStates)) {
                const uint32_t m = ORLEX::Bytes::loadLE32(workModes + 4 * n);
                const int radio = m == 0   ? kReadWrite
                                  : m == 1 ? kReadOnly
                                  : m == 3 ? kRedundant
                                           : 0;
                if (radio != 0) {
                    CheckDlgButton(radio, BST_CHECKED);
                }
            }
        }
        return;
    }
    if (tree->GetParentItem(item)) {
        CheckDlgButton(kRepartition, BST_UNCHECKED);
        EnableOperations(false, false);
        ShowRepartition(false);
        return;
    }
    EnableOperations(true, m_disks.size() > 1);
    m_selectedDisk = static_cast<int>(tree->GetItemData(item));
    const DiskInfo* disk = SelectedDisk();
    if (disk) {
        FillRepartitionLists(*disk);
    }
    ShowRepartition(disk && (disk->abilities & 1) != 0);
}

void CDlgDiskCtl::FillRepartitionLists(const DiskInfo& disk) {
    CWnd* count = GetDlgItem(kCount);
    CWnd* use = GetDlgItem(kUse);
    CWnd* unit = GetDlgItem(kUnit);
    for (CWnd* c : {count, use, unit}) {
        if (c) {
            c->SendMessage(CB_RESETCONTENT);
        }
    }
    const int most = std::min<int>(disk.maxPartitions, kMaxPartitions);
    for (int n = 1; n <= most; ++n) {
        CString text;
        text.Format("%d", n);
        AddComboItem(count, text.GetString(), n);
    }
    AddComboItem(use, Text(815).GetString(), 0);
    if (InfoByte(kInfoBytes) != 0) {
        AddComboItem(use, Text(kSnapshots).GetString(), 1);
    }
    if (disk.abilities & 0x2) {
        AddComboItem(unit, Text(817).GetString(), kPercent);
    }
    const char* const names[] = {"MB", "GB", "TB"};
    for (int b = 2; b <= 4; ++b) {
        if (disk.abilities & (1u << b)) {
            AddComboItem(unit, names[b - 2], b);
        }
    }
}

void CDlgDiskCtl::OnRepartitionChosen() {
    for (int id : {kUse, kCount, kUnit}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->SendMessage(CB_SETCURSEL, 0);
        }
    }
    SetDlgItemText(kSizeEdits[0], "100");
    ApplyCountRule();
}

void CDlgDiskCtl::ApplyCountRule() {
    const DiskInfo* disk = SelectedDisk();
    CWnd* count = GetDlgItem(kCount);
    if (!disk || ComboPosition(count) < 0) {
        return;
    }
    const int n = ComboGetSelData(count);
    const bool single = n == 1 && disk->FirstPartitionKind() == 0;
    for (int id : {kUseLabel, kUse}) {
        if (CWnd* c = GetDlgItem(id)) {
            c->ShowWindow(single ? SW_SHOW : SW_HIDE);
        }
    }
    for (int i = 0; i < kMaxPartitions; ++i) {
        for (int id : {kSizeLabels[i], kSizeEdits[i]}) {
            if (CWnd* c = GetDlgItem(id)) {
                c->ShowWindow(i < n ? SW_SHOW : SW_HIDE);
            }
        }
    }
}

void CDlgDiskCtl::ApplySizeRule(int k) {
    if (CheckedOperation() != kRepartitionOperation) {
        return;
    }
    if (ComboGetSelData(GetDlgItem(kCount)) < k || ComboPosition(GetDlgItem(kUnit)) < 0 ||
        ComboGetSelData(GetDlgItem(kUnit)) != kPercent) {
        return;
    }
    auto size = [&](int i) { return std::atoi(ControlText(kSizeEdits[i - 1]).GetString()); };
    int before = 0;
    for (int i = 1; i < k; ++i) {
        before += size(i);
    }
    if (before + size(k) > 100) {
        int rest = 100 - before;
        if (rest < 0 || rest > 100) {
            rest = 0;
        }
        CString text;
        text.Format("%d", rest);
        SetDlgItemText(kSizeEdits[k - 1], text);
    }
}

// ---- Execute ----

bool CDlgDiskCtl::BuildControlRecord(uint8_t* record) const {
    std::memset(record, 0, kControlRecordSize);
    const DiskInfo* disk = SelectedDisk();
    const int operation = CheckedOperation();
    if (!disk || operation < 0) {
        return false;
    }
    ORLEX::Bytes::storeLE32(record, kControlRecordSize);
    record[4] = disk->number;
    if (operation != kRepartitionOperation) {
        record[5] = static_cast<uint8_t>(operation);
        return true;
    }
    record[5] = kRepartitionAction;
    const int kind = disk->FirstPartitionKind();
    record[8] = kind < 0 ? 0xFF : static_cast<uint8_t>(kind);
    CWnd* count = GetDlgItem(kCount);
    CWnd* unit = GetDlgItem(kUnit);
    CWnd* use = GetDlgItem(kUse);
    if (ComboPosition(count) < 0 || ComboPosition(unit) < 0) {
        return false;
    }
    const int n = std::min(ComboGetSelData(count), kMaxPartitions);
    record[10] = static_cast<uint8_t>(n);
    if (record[8] == 0 && n == 1) {
        if (ComboPosition(use) < 0) {
            return false;
        }
        record[9] = static_cast<uint8_t>(ComboPosition(use));
    }
    // The unit as its place in the full list (percent, MB, GB, TB), whatever the disk offers.
    const int chosen = ComboGetSelData(unit);
    record[11] = static_cast<uint8_t>(chosen == kPercent ? 0 : chosen - 1);
    for (int i = 0; i < n; ++i) {
        const long v = std::strtol(ControlText(kSizeEdits[i]).GetString(), nullptr, 10);
        ORLEX::Bytes::storeLE32(record + 16 + 4 * i, static_cast<uint32_t>(v < 0 ? 0 : v));
    }
    return true;
}

void CDlgDiskCtl::Execute() {
    if (Newer()) {
        ExecuteNewer();
    } else {
        ExecuteOlder();
    }
}

void CDlgDiskCtl::ExecuteOlder() {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    HTREEITEM parent = item ? tree->GetParentItem(item) : nullptr;
    if (!item || !parent || tree->GetParentItem(parent) != m_root || !m_root) {
        return;
    }
    CWnd* over = m_owner ? static_cast<CWnd*>(m_owner) : this;
    uint32_t action = 0;
    switch (CheckedOperation()) {
        case 0:
            action = 1;
            break;
        case 1:
            action = 2;
            break;
        case 2:
            action = 3;
            break;
        case kClearOperation:
            if (over->MessageBox(Text(577) + "?", "", MB_YESNO) != IDYES) {
                return;
            }
            action = 0;
            break;
        case 4:
            action = 4;
            break;
        default:
            return;  // no operation chosen, or a repartition (newer devices only)
    }
    uint8_t record[12];
    ORLEX::Bytes::storeLE32(record, sizeof record);
    ORLEX::Bytes::storeLE32(record + 4, static_cast<uint32_t>(tree->GetItemData(item)));
    ORLEX::Bytes::storeLE32(record + 8, action);
    const int result = Control() ? Control()->ControlDisk(Login(), 2, record, sizeof record) : -1;
    over->MessageBox(Text(result == 1 ? 1054 : 1055), "", MB_OK);
    Refresh();
}

void CDlgDiskCtl::ExecuteNewer() {
    CTreeCtrl* tree = Tree();
    HTREEITEM item = tree ? tree->GetSelectedItem() : nullptr;
    if (!item || tree->GetParentItem(item)) {
        return;
    }
    uint8_t record[kControlRecordSize];
    if (!BuildControlRecord(record)) {
        return;
    }
    const int operation = CheckedOperation();
    int radio = 0;
    for (const Operation& o : kOperations) {
        radio = o.operation == operation ? o.radio : radio;
    }
    CWnd* over = m_owner ? static_cast<CWnd*>(m_owner) : this;
    if (over->MessageBox(Text(825) + ":" + ControlText(radio) + "?", "", MB_YESNO) != IDYES) {
        return;
    }
    const bool restarts = operation == kRepartitionOperation;
    if (restarts && MessageBox(Text(351), "", MB_YESNO) != IDYES) {
        Refresh();
        return;
    }
    IPageControl* control = Control();
    const int result =
        control ? control->SetDevConfig(Login(), kDiskInfoCommand, 0, record, sizeof record) : -1;
    over->MessageBox(Text(result == 1 ? 1054 : 1055), "", MB_OK);
    // Only a repartition the device took restarts it.
    if (restarts && result == 1) {
        control->FireCloseIE(6);
    } else {
        Refresh();
    }
}

// ---- Messages ----

BOOL CDlgDiskCtl::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd()) {
        const int id = static_cast<int>(nID);
        if (nCode == BN_CLICKED && id == kExecute) {
            Execute();
            return TRUE;
        }
        if (nCode == BN_CLICKED) {
            for (const Operation& o : kOperations) {
                if (o.radio == id) {
                    // One group: the clicked radio alone is checked.
                    for (const Operation& other : kOperations) {
                        CheckDlgButton(other.radio,
                                       other.radio == id ? BST_CHECKED : BST_UNCHECKED);
                    }
                    if (id == kRepartition) {
                        OnRepartitionChosen();
                    }
                    return TRUE;
                }
            }
        }
        if (nCode == CBN_SELCHANGE && id == kCount) {
            ApplyCountRule();
            return TRUE;
        }
        if (nCode == EN_KILLFOCUS) {
            for (int k = 2; k <= kMaxPartitions; ++k) {
                if (id == kSizeEdits[k - 1]) {
                    ApplySizeRule(k);
                    return TRUE;
                }
            }
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

LRESULT CDlgDiskCtl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lParam);
        if (hdr && hdr->idFrom == static_cast<UINT_PTR>(kTree) && hdr->code == TVN_SELCHANGED) {
            OnSelection();
            return 0;
        }
    }
    return CFixedCfgPage::WindowProc(message, wParam, lParam);
}
