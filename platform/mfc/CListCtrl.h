#pragma once

// List view ("SysListView32") in report mode: columns with pixel widths and
// alignment (zero width hides one), items with sub-item texts, item data,
// images, states (selection, focus, check box as state image 1 unchecked /
// 2 checked). Notifications to the parent: LVN_ITEMCHANGING / LVN_ITEMCHANGED
// (old and new state of every change, by the user or the program),
// LVN_COLUMNCLICK, LVN_INSERTITEM, LVN_DELETEITEM, LVN_DELETEALLITEMS,
// NM_CLICK / NM_DBLCLK / NM_RCLICK (NMITEMACTIVATE with the row under the
// mouse, -1 for none) and NM_CUSTOMDRAW (pre-paint, item and sub-item stages;
// clrText / clrTextBk colour one cell).
// Every member is a message, so a worker thread may call them: it waits while
// the UI thread runs the message (the layer's SendMessage).

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"
#include "platform/mfc/CommonControls.h"

class CImageList;

class MFC_API CListCtrl : public CWnd {
public:
    // Creates the control as a child of parent (WS_CHILD is added).
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTVIEW, "", style, rect, parent, id);
    }
    using CWnd::Create;

    // ---- Columns ----
    // Inserts a column before column col; returns its index, -1 on failure.
    int InsertColumn(int col, LPCTSTR heading, int format = LVCFMT_LEFT, int width = -1,
                     int subItem = -1) {
        LVCOLUMN c;
        c.mask = LVCF_TEXT | LVCF_FMT | (width >= 0 ? LVCF_WIDTH : 0) |
                 (subItem >= 0 ? LVCF_SUBITEM : 0);
        c.pszText = const_cast<LPSTR>(heading);
        c.fmt = format;
        c.cx = width;
        c.iSubItem = subItem;
        return InsertColumn(col, &c);
    }
    int InsertColumn(int col, const LVCOLUMN* column) {
        return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(col),
                                            reinterpret_cast<LPARAM>(column)));
    }
    BOOL DeleteColumn(int col) {
        return static_cast<BOOL>(SendMessage(LVM_DELETECOLUMN, static_cast<WPARAM>(col)));
    }
    BOOL SetColumn(int col, const LVCOLUMN* column) {
        return static_cast<BOOL>(
            SendMessage(LVM_SETCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
    }
    BOOL GetColumn(int col, LVCOLUMN* column) const {
        return static_cast<BOOL>(
            SendMessage(LVM_GETCOLUMN, static_cast<WPARAM>(col), reinterpret_cast<LPARAM>(column)));
    }
    int GetColumnWidth(int col) const {
        return static_cast<int>(SendMessage(LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(col)));
    }
    BOOL SetColumnWidth(int col, int cx) {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(col), cx));
    }
    // Number of columns (what GetHeaderCtrl()->GetItemCount() gives in MFC).
    int GetColumnCount() const { return static_cast<int>(SendMessage(LVM_GETCOLUMNCOUNT)); }
    BOOL GetColumnOrderArray(int* order, int count = -1) const {
        return static_cast<BOOL>(SendMessage(LVM_GETCOLUMNORDERARRAY, static_cast<WPARAM>(count),
                                             reinterpret_cast<LPARAM>(order)));
    }
    BOOL SetColumnOrderArray(int count, const int* order) {
        return static_cast<BOOL>(SendMessage(LVM_SETCOLUMNORDERARRAY, static_cast<WPARAM>(count),
                                             reinterpret_cast<LPARAM>(order)));
    }

    // ---- Items ----
    // Inserts a row at index (clamped to the end); returns its index, -1 on failure.
    int InsertItem(int index, LPCTSTR text) {
        LVITEM it;
        it.mask = LVIF_TEXT;
        it.iItem = index;
        it.pszText = const_cast<LPSTR>(text);
        return InsertItem(&it);
    }
    int InsertItem(int index, LPCTSTR text, int image) {
        LVITEM it;
        it.mask = LVIF_TEXT | LVIF_IMAGE;
        it.iItem = index;
        it.pszText = const_cast<LPSTR>(text);
        it.iImage = image;
        return InsertItem(&it);
    }
    int InsertItem(const LVITEM* item) {
        return static_cast<int>(SendMessage(LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) {
        return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index)));
    }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    BOOL SetItem(const LVITEM* item) {
        return static_cast<BOOL>(SendMessage(LVM_SETITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL GetItem(LVITEM* item) const {
        return static_cast<BOOL>(SendMessage(LVM_GETITEM, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItemText(int index, int subItem, LPCTSTR text) {
        LVITEM it;
        it.iSubItem = subItem;
        it.pszText = const_cast<LPSTR>(text);
        return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(&it)));
    }
    // The cell text (empty for a missing row or column).
    CString GetItemText(int index, int subItem) const;
    int GetItemText(int index, int subItem, LPTSTR buffer, int size) const {
        LVITEM it;
        it.iSubItem = subItem;
        it.pszText = buffer;
        it.cchTextMax = size;
        return static_cast<int>(SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(index),
                                            reinterpret_cast<LPARAM>(&it)));
    }
    BOOL SetItemData(int index, DWORD_PTR data) {
        LVITEM it;
        it.mask = LVIF_PARAM;
        it.iItem = index;
        it.lParam = static_cast<LPARAM>(data);
        return SetItem(&it);
    }
    DWORD_PTR GetItemData(int index) const {
        LVITEM it;
        it.mask = LVIF_PARAM;
        it.iItem = index;
        return GetItem(&it) ? static_cast<DWORD_PTR>(it.lParam) : 0;
    }
    // Sets the state bits of mask (LVIS_SELECTED, LVIS_FOCUSED,
    // LVIS_STATEIMAGEMASK); index -1 changes every row.
    BOOL SetItemState(int index, UINT state, UINT mask) {
        LVITEM it;
        it.state = state;
        it.stateMask = mask;
        return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(&it)));
    }
    UINT GetItemState(int index, UINT mask) const {
        return static_cast<UINT>(
            SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), static_cast<LPARAM>(mask)));
    }
    // Check boxes (LVS_EX_CHECKBOXES): state image 2 is checked.
    BOOL GetCheck(int index) const {
        return STATEIMAGEINDEX(GetItemState(index, LVIS_STATEIMAGEMASK)) == 2;
    }
    BOOL SetCheck(int index, BOOL check = TRUE) {
        return SetItemState(index, INDEXTOSTATEIMAGEMASK(check ? 2 : 1), LVIS_STATEIMAGEMASK);
    }

    // ---- Selection ----
    // The next row after start (-1: from the first) with the flags (LVNI_SELECTED...), -1 when
    // none.
    int GetNextItem(int start, int flags) const {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(start), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    // Iteration over the selected rows, as MFC's: the position of the first, null when none.
    POSITION GetFirstSelectedItemPosition() const {
        int i = GetNextItem(-1, LVNI_SELECTED);
        return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(i + 1));
    }
    // The row at pos; pos moves to the next selected row (null at the end).
    int GetNextSelectedItem(POSITION& pos) const {
        int i = static_cast<int>(reinterpret_cast<std::intptr_t>(pos)) - 1;
        int next = GetNextItem(i, LVNI_SELECTED);
        pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<std::intptr_t>(next + 1));
        return i;
    }
    int GetSelectionMark() const { return GetNextItem(-1, LVNI_FOCUSED); }
    BOOL EnsureVisible(int index, BOOL partialOk) {
        return static_cast<BOOL>(
            SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
    }

    // ---- Styles, images, colours ----
    DWORD GetExtendedStyle() const {
        return static_cast<DWORD>(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE));
    }
    DWORD SetExtendedStyle(DWORD exStyle) {
        return static_cast<DWORD>(
            SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(exStyle)));
    }
    // The list borrows images (LVSIL_SMALL for report rows); returns the previous one.
    CImageList* SetImageList(CImageList* images, int which) {
        return reinterpret_cast<CImageList*>(SendMessage(
            LVM_SETIMAGELIST, static_cast<WPARAM>(which), reinterpret_cast<LPARAM>(images)));
    }
    BOOL SetBkColor(COLORREF c) {
        return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(c)));
    }
    BOOL SetTextColor(COLORREF c) {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTCOLOR, 0, static_cast<LPARAM>(c)));
    }
    BOOL SetTextBkColor(COLORREF c) {
        return static_cast<BOOL>(SendMessage(LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(c)));
    }
    BOOL RedrawItems(int first, int last) {
        return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last));
    }
    BOOL Update(int index) {
        return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(index)));
    }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }

    // ---- Geometry ----
    // Row (and column with LVM_SUBITEMHITTEST) at info->pt in client pixels; -1 when none.
    int HitTest(LVHITTESTINFO* info) const {
        return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    int HitTest(CPoint pt, UINT* flags = nullptr) const {
        LVHITTESTINFO info;
        info.pt = pt;
        int r = HitTest(&info);
        if (flags) {
            *flags = info.flags;
        }
        return r;
    }
    int SubItemHitTest(LVHITTESTINFO* info) {
        return static_cast<int>(SendMessage(LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const {
        if (!rect) {
            return FALSE;
        }
        rect->left = static_cast<LONG>(code);
        return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(rect)));
    }
    BOOL GetSubItemRect(int index, int subItem, int code, CRect& rect) const {
        rect.top = subItem;
        rect.left = code;
        return static_cast<BOOL>(SendMessage(LVM_GETSUBITEMRECT, static_cast<WPARAM>(index),
                                             reinterpret_cast<LPARAM>(static_cast<RECT*>(&rect))));
    }

    // ---- Sorting ----
    // Sorts the rows with compare(item data 1, item data 2, data).
    BOOL SortItems(PFNLVCOMPARE compare, DWORD_PTR data) {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMS, static_cast<WPARAM>(data),
                                             reinterpret_cast<LPARAM>(compare)));
    }
    // Sorts the rows with compare(row index 1, row index 2, data).
    BOOL SortItemsEx(PFNLVCOMPARE compare, DWORD_PTR data) {
        return static_cast<BOOL>(SendMessage(LVM_SORTITEMSEX, static_cast<WPARAM>(data),
                                             reinterpret_cast<LPARAM>(compare)));
    }
};
