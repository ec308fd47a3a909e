#include "browserctl/pages/network/CDlgBlackWhiteCfg.h"

#include <algorithm>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/engine/PageRegistry.h"
#include "browserctl/pages/network/IpFilterRecord.h"

namespace {

using namespace pages;

enum Record : int { kFilter };
constexpr int kEnable = 585, kType = 305, kAddress = 783, kAdd = 792, kList = 547, kDelete = 713,
              kSave = 321, kRefresh = 790;
constexpr int kProhibitedTitle = 718, kAllowedTitle = 717;

constexpr RecordSpec kRecords[] = {AdapterRecord("ip filter", 37, 1040).OnChannel(0)};

constexpr TextSpec kTexts[] = {
    TextId(-1, 709),       TextId(kEnable, 189), TextId(304, 712),      TextId(kAdd, 1012),
    TextId(kDelete, 1013), TextId(kSave, 409),   TextId(kRefresh, 410),
};
constexpr ComboItem kTypes[] = {ItemId(710), ItemId(711)};
constexpr ComboFill kCombos[] = {ComboItems(kType, kTypes)};
constexpr ColumnSpec kColumns[] = {{kList, 0, 90, 268}};

constexpr PageDescription kDescription =
    PageDescription("CDlgBlackWhiteCfg", CDlgBlackWhiteCfg::IDD)
        .Records(kRecords)
        .Texts(kTexts)
        .Combos(kCombos)
        .Columns(kColumns)
        .Buttons(kSave, kRefresh)
        .StartFocus(WM_USER + 26, kEnable);
PAGES_CHECK_DESCRIPTION(kDescription);

PAGES_REGISTER_PAGE(FixedPageEntry<CDlgBlackWhiteCfg>(CDlgBlackWhiteCfg::kPageId, kDescription,
                                                      kHandLogin | kHandControl | kHandOwner));

CString RowNumber(int row) {
    CString n;
    n.Format("%d", row + 1);
    return n;
}

}  // namespace

CDlgBlackWhiteCfg::CDlgBlackWhiteCfg() : CFixedCfgPage(&kDescription) {}

const pages::PageDescription& CDlgBlackWhiteCfg::PageDescription() {
    return kDescription;
}

CListCtrl* CDlgBlackWhiteCfg::List() {
    return static_cast<CListCtrl*>(GetDlgItem(kList));
}

void CDlgBlackWhiteCfg::OnOpening() {
    if (CListCtrl* list = List()) {
        list->SetExtendedStyle(list->GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
        CRect r;
        list->GetClientRect(&r);
        list->InsertColumn(1, Text(kProhibitedTitle), LVCFMT_LEFT, std::max(0, r.Width() - 94));
    }
    if (CWnd* type = GetDlgItem(kType)) {
        type->SendMessage(CB_SETCURSEL, 0);
    }
    m_shownType = 0;
    SetSaveEnabled(false);
}

int CDlgBlackWhiteCfg::Refresh() {
    if (CListCtrl* list = List()) {
        list->DeleteAllItems();
    }
    if (ReadRecord(kFilter) != 1) {
        SetSaveEnabled(false);
        return 0;
    }
    SetSaveEnabled(true);
    CheckDlgButton(kEnable, U32(kFilter, ipfilter::kEnable) != 0 ? BST_CHECKED : BST_UNCHECKED);
    const int sel = Selection(kType);
    ShowList(sel == 1 ? 1 : 0);
    return 1;
}

void CDlgBlackWhiteCfg::ShowList(int type) {
    m_shownType = type;
    CListCtrl* list = List();
    if (!list) {
        return;
    }
    list->DeleteAllItems();
    const std::vector<uint32_t> addresses =
        ipfilter::ListAddresses(RecordBytes(kFilter), RecordLength(kFilter), type);
    for (size_t i = 0; i < addresses.size(); ++i) {
        const int row = list->InsertItem(static_cast<int>(i), RowNumber(static_cast<int>(i)));
        list->SetItemText(row, 1, ipfilter::FormatAddress(addresses[i]).c_str());
    }
    const CString title = Text(type == 0 ? kProhibitedTitle : kAllowedTitle);
    LVCOLUMN column{};
    column.mask = LVCF_TEXT;
    column.pszText = const_cast<LPSTR>(title.GetString());
    list->SetColumn(1, &column);
}

std::vector<std::string> CDlgBlackWhiteCfg::ShownRows() {
    std::vector<std::string> rows;
    if (CListCtrl* list = List()) {
        for (int i = 0; i < list->GetItemCount(); ++i) {
            rows.push_back(list->GetItemText(i, 1).str());
        }
    }
    return rows;
}

// A row whose text is no dotted address (the address control makes none) is not stored.
void CDlgBlackWhiteCfg::StoreShownRows() {
    std::vector<uint32_t> addresses;
    for (const std::string& text : ShownRows()) {
        uint32_t a = 0;
        if (ipfilter::ParseAddress(text, &a)) {
            addresses.push_back(a);
        }
    }
    ipfilter::StoreList(RecordData(kFilter), RecordLength(kFilter), m_shownType, addresses);
}

void CDlgBlackWhiteCfg::AddAddress() {
    CString text;
    if (CWnd* address = GetDlgItem(kAddress)) {
        address->GetWindowText(text);
    }
    const std::string typed = text.Left(16).str();
    const std::vector<std::string> rows = ShownRows();
    uint32_t a = 0;
    const bool parsed = ipfilter::ParseAddress(typed, &a);
    const int other = 1 - m_shownType;
    int refusal = 0;
    if (std::find(rows.begin(), rows.end(), typed) != rows.end()) {
        refusal = m_shownType == 0 ? 720 : 719;
    } else if (parsed && ipfilter::InList(RecordBytes(kFilter), RecordLength(kFilter), other, a)) {
        refusal = other == 0 ? 720 : 719;
    } else if (static_cast<int>(rows.size()) >= ipfilter::kPageLimit) {
        refusal = 716;
    }
    if (refusal != 0) {
        MessageBox(Text(refusal), "FAIL", MB_OK);
        return;
    }
    if (CListCtrl* list = List()) {
        const int count = list->GetItemCount();
        const int row = list->InsertItem(count, RowNumber(count));
        list->SetItemText(row, 1, typed.c_str());
    }
}

void CDlgBlackWhiteCfg::DeleteSelected() {
    CListCtrl* list = List();
    if (!list) {
        return;
    }
    for (int i = list->GetItemCount() - 1; i >= 0; --i) {
        if (list->GetItemState(i, LVIS_SELECTED) & LVIS_SELECTED) {
            list->DeleteItem(i);
        }
    }
    for (int i = 0; i < list->GetItemCount(); ++i) {
        list->SetItemText(i, 0, RowNumber(i));
    }
}

int CDlgBlackWhiteCfg::Save() {
    StoreShownRows();
    uint8_t* record = RecordData(kFilter);
    ORLEX::Bytes::storeLE32(record + ipfilter::kEnable, Checked(kEnable) ? 1 : 0);
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(ipfilter::kRecordSize));
    const int result = WriteRecord(kFilter);
    ReportProgress(3, result);
    Refresh();
    return result == 1 ? 1 : 0;
}

BOOL CDlgBlackWhiteCfg::OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo) {
    if (GetSafeHwnd()) {
        const int id = static_cast<int>(nID);
        if (id == kType && nCode == CBN_SELCHANGE) {
            StoreShownRows();
            ShowList(Selection(kType) == 1 ? 1 : 0);
            return TRUE;
        }
        if (id == kAdd && nCode == BN_CLICKED) {
            AddAddress();
            return TRUE;
        }
        if (id == kDelete && nCode == BN_CLICKED) {
            DeleteSelected();
            return TRUE;
        }
    }
    return CFixedCfgPage::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}
