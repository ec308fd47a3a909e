// The list view's window procedure: one handler per message, grouped as
// columns, items, item states, styles and colours, geometry and sorting.

#include <QHeaderView>
#include <QScrollBar>

#include <algorithm>
#include <numeric>

#include "platform/mfc/CImageList.h"
#include "platform/mfc/ListView_p.h"

namespace mfc {
namespace listview {

namespace {

using Call = ControlCall<ListData>;

int ClampInsert(int index, int count) {
    return (index < 0 || index > count) ? count : index;
}

bool ValidColumn(const ListData& d, int col) {
    return col >= 0 && col < d.ColumnCount();
}

// ---- Columns ------------------------------------------------------------------------

LRESULT InsertColumn(Call& c) {
    const auto* column = c.Record<const LVCOLUMN>();
    if (!column) {
        return -1;
    }
    ListData& d = c.d;
    int at = ClampInsert(c.Index(), d.ColumnCount());
    Column col;
    if (column->mask & LVCF_TEXT) {
        col.text = column->pszText ? column->pszText : "";
    }
    if (column->mask & LVCF_FMT) {
        col.fmt = column->fmt;
    }
    col.width = (column->mask & LVCF_WIDTH) ? std::max(column->cx, 0) : 0;
    d.model->ColumnsInsert(at);
    d.columns.insert(d.columns.begin() + at, col);
    for (auto& r : d.rows) {
        r.texts.insert(r.texts.begin() + at, QString());
        r.images.insert(r.images.begin() + at, -1);
    }
    d.model->ColumnsInsertEnd();
    d.view->setColumnWidth(at, col.width);
    return at;
}

LRESULT DeleteColumn(Call& c) {
    ListData& d = c.d;
    int col = c.Index();
    if (!ValidColumn(d, col)) {
        return FALSE;
    }
    d.model->ColumnsRemove(col);
    d.columns.erase(d.columns.begin() + col);
    for (auto& r : d.rows) {
        r.texts.erase(r.texts.begin() + col);
        r.images.erase(r.images.begin() + col);
    }
    d.model->ColumnsRemoveEnd();
    return TRUE;
}

LRESULT SetColumn(Call& c) {
    const auto* column = c.Record<const LVCOLUMN>();
    ListData& d = c.d;
    int index = c.Index();
    if (!column || !ValidColumn(d, index)) {
        return FALSE;
    }
    Column& col = d.ColumnAt(index);
    if (column->mask & LVCF_TEXT) {
        col.text = column->pszText ? column->pszText : "";
    }
    if (column->mask & LVCF_FMT) {
        col.fmt = column->fmt;
    }
    if (column->mask & LVCF_WIDTH) {
        col.width = std::max(column->cx, 0);
        d.view->setColumnWidth(index, col.width);
    }
    d.model->HeaderChanged(index);
    d.model->AllChanged();
    return TRUE;
}

LRESULT GetColumn(Call& c) {
    auto* column = c.Record<LVCOLUMN>();
    ListData& d = c.d;
    int index = c.Index();
    if (!column || !ValidColumn(d, index)) {
        return FALSE;
    }
    const Column& col = d.ColumnAt(index);
    if (column->mask & LVCF_FMT) {
        column->fmt = col.fmt;
    }
    if (column->mask & LVCF_WIDTH) {
        column->cx = d.view->columnWidth(index);
    }
    if (column->mask & LVCF_SUBITEM) {
        column->iSubItem = index;
    }
    if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
        CopyWindowText(col.text, static_cast<WPARAM>(column->cchTextMax),
                       reinterpret_cast<LPARAM>(column->pszText));
    }
    return TRUE;
}

LRESULT GetColumnWidth(Call& c) {
    return ValidColumn(c.d, c.Index()) ? c.d.view->columnWidth(c.Index()) : 0;
}

LRESULT SetColumnWidth(Call& c) {
    ListData& d = c.d;
    int index = c.Index();
    if (!ValidColumn(d, index)) {
        return FALSE;
    }
    int cx = static_cast<int>(c.lParam);
    if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
        d.view->resizeColumnToContents(index);
    } else {
        d.view->setColumnWidth(index, std::max(cx, 0));
    }
    d.ColumnAt(index).width = d.view->columnWidth(index);
    return TRUE;
}

LRESULT GetColumnCount(Call& c) {
    return c.d.ColumnCount();
}

LRESULT GetColumnOrder(Call& c) {
    auto* order = c.Record<int>();
    ListData& d = c.d;
    if (!order) {
        return FALSE;
    }
    int n = c.Index() < 0 ? d.ColumnCount() : std::min(c.Index(), d.ColumnCount());
    for (int v = 0; v < n; ++v) {
        order[v] = d.view->horizontalHeader()->logicalIndex(v);
    }
    return TRUE;
}

LRESULT SetColumnOrder(Call& c) {
    const auto* order = c.Record<const int>();
    ListData& d = c.d;
    int count = c.Index();
    if (!order || count != d.ColumnCount()) {
        return FALSE;
    }
    QHeaderView* h = d.view->horizontalHeader();
    for (int v = 0; v < count; ++v) {
        if (!ValidColumn(d, order[v])) {
            return FALSE;
        }
        h->moveSection(h->visualIndex(order[v]), v);
    }
    return TRUE;
}

// ---- Items --------------------------------------------------------------------------

LRESULT InsertItem(Call& c) {
    const auto* item = c.Record<const LVITEM>();
    ListData& d = c.d;
    // Bounded: a runaway producer cannot grow the list without end.
    if (!item || d.rows.size() >= 1000000) {
        return -1;
    }
    int at = ClampInsert(item->iItem, static_cast<int>(d.rows.size()));
    Row r;
    r.texts.assign(d.columns.size(), QString());
    r.images.assign(d.columns.size(), -1);
    if ((item->mask & LVIF_TEXT) && item->pszText && !r.texts.empty()) {
        r.texts[0] = Q(item->pszText);
    }
    if ((item->mask & LVIF_IMAGE) && !r.images.empty()) {
        r.images[0] = item->iImage;
    }
    if (item->mask & LVIF_PARAM) {
        r.param = item->lParam;
    }
    if (item->mask & LVIF_STATE) {
        r.state = item->state & item->stateMask;
    }
    if ((d.exStyle & LVS_EX_CHECKBOXES) && STATEIMAGEINDEX(r.state) == 0) {
        r.state |= INDEXTOSTATEIMAGEMASK(1);
    }
    // Selection and focus arrive through a state change, with its notifications.
    UINT sel = r.state & kSelFocus;
    r.state &= ~kSelFocus;
    ++d.syncing;
    d.model->RowsInsert(at);
    d.rows.insert(d.rows.begin() + at, std::move(r));
    d.model->RowsInsertEnd();
    --d.syncing;
    NMLISTVIEW nm = MakeNm(d, LVN_INSERTITEM, at);
    NotifyControl(d.hwnd, nm.hdr);
    if (sel && c.Alive()) {
        ChangeState(c.keep, at, sel, kSelFocus, false);
    }
    return at;
}

LRESULT DeleteItem(Call& c) {
    ListData& d = c.d;
    int index = c.Index();
    if (!d.Valid(index)) {
        return FALSE;
    }
    NMLISTVIEW nm = MakeNm(d, LVN_DELETEITEM, index);
    NotifyControl(d.hwnd, nm.hdr);
    if (!c.Alive() || !d.Valid(index)) {
        return FALSE;
    }
    ++d.syncing;
    d.model->RowsRemove(index);
    d.rows.erase(d.rows.begin() + index);
    d.model->RowsRemoveEnd();
    --d.syncing;
    PushAll(d);
    return TRUE;
}

LRESULT DeleteAllItems(Call& c) {
    ListData& d = c.d;
    NMLISTVIEW nm = MakeNm(d, LVN_DELETEALLITEMS, -1);
    // A non-zero answer asks for no LVN_DELETEITEM per row.
    bool quiet = NotifyControl(d.hwnd, nm.hdr) != 0;
    if (!c.Alive()) {
        return FALSE;
    }
    if (!quiet) {
        for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
            NMLISTVIEW one = MakeNm(d, LVN_DELETEITEM, r);
            NotifyControl(d.hwnd, one.hdr);
            if (!c.Alive()) {
                return FALSE;
            }
        }
    }
    ++d.syncing;
    d.model->Reset(true);
    d.rows.clear();
    d.model->Reset(false);
    --d.syncing;
    return TRUE;
}

LRESULT GetItemCount(Call& c) {
    return static_cast<LRESULT>(c.d.rows.size());
}

LRESULT SetItem(Call& c) {
    const auto* item = c.Record<const LVITEM>();
    ListData& d = c.d;
    if (!item || !d.Valid(item->iItem)) {
        return FALSE;
    }
    int sub = item->iSubItem;
    if (sub < 0 || (sub >= d.ColumnCount() && (item->mask & (LVIF_TEXT | LVIF_IMAGE)))) {
        return FALSE;
    }
    Row& r = d.At(item->iItem);
    if (item->mask & LVIF_TEXT) {
        r.texts[static_cast<std::size_t>(sub)] = Q(item->pszText);
    }
    if (item->mask & LVIF_IMAGE) {
        r.images[static_cast<std::size_t>(sub)] = item->iImage;
    }
    if (item->mask & LVIF_PARAM) {
        r.param = item->lParam;
    }
    d.model->Changed(item->iItem);
    if ((item->mask & LVIF_STATE) && sub == 0) {
        ChangeState(c.keep, item->iItem, item->state, item->stateMask, false);
    }
    return TRUE;
}

LRESULT GetItem(Call& c) {
    auto* item = c.Record<LVITEM>();
    ListData& d = c.d;
    if (!item || !d.Valid(item->iItem)) {
        return FALSE;
    }
    const Row& r = d.At(item->iItem);
    int sub = item->iSubItem;
    if (sub < 0 || sub >= std::max(d.ColumnCount(), 1)) {
        return FALSE;
    }
    bool hasColumn = sub < d.ColumnCount();
    if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
        CopyWindowText(
            hasColumn ? r.texts[static_cast<std::size_t>(sub)].toStdString() : std::string(),
            static_cast<WPARAM>(item->cchTextMax), reinterpret_cast<LPARAM>(item->pszText));
    }
    if ((item->mask & LVIF_IMAGE) && hasColumn) {
        item->iImage = r.images[static_cast<std::size_t>(sub)];
    }
    if (item->mask & LVIF_PARAM) {
        item->lParam = r.param;
    }
    if (item->mask & LVIF_STATE) {
        item->state = r.state & item->stateMask;
    }
    return TRUE;
}

LRESULT SetItemText(Call& c) {
    const auto* item = c.Record<const LVITEM>();
    ListData& d = c.d;
    int index = c.Index();
    if (!item || !d.Valid(index) || !ValidColumn(d, item->iSubItem)) {
        return FALSE;
    }
    d.At(index).texts[static_cast<std::size_t>(item->iSubItem)] = Q(item->pszText);
    d.model->Changed(index, item->iSubItem);
    return TRUE;
}

LRESULT GetItemText(Call& c) {
    auto* item = c.Record<LVITEM>();
    ListData& d = c.d;
    int index = c.Index();
    if (!item) {
        return 0;
    }
    std::string text;
    if (d.Valid(index) && ValidColumn(d, item->iSubItem)) {
        text = d.At(index).texts[static_cast<std::size_t>(item->iSubItem)].toStdString();
    }
    // Without a buffer: the length, so that GetItemText can size its string.
    if (!item->pszText) {
        return static_cast<LRESULT>(text.size());
    }
    return CopyWindowText(text, static_cast<WPARAM>(std::max(item->cchTextMax, 0)),
                          reinterpret_cast<LPARAM>(item->pszText));
}

// ---- Item states ------------------------------------------------------------------

LRESULT SetItemState(Call& c) {
    const auto* item = c.Record<const LVITEM>();
    if (!item) {
        return FALSE;
    }
    if (c.Index() == -1) {
        for (int r = 0; r < static_cast<int>(c.d.rows.size()); ++r) {
            ChangeState(c.keep, r, item->state, item->stateMask, false);
        }
        return TRUE;
    }
    return ChangeState(c.keep, c.Index(), item->state, item->stateMask, false) ? TRUE : FALSE;
}

LRESULT GetItemState(Call& c) {
    return c.d.Valid(c.Index())
               ? static_cast<LRESULT>(c.d.At(c.Index()).state & static_cast<UINT>(c.lParam))
               : 0;
}

LRESULT GetNextItem(Call& c) {
    ListData& d = c.d;
    UINT flags = static_cast<UINT>(c.lParam);
    for (int r = std::max(c.Index() + 1, 0); r < static_cast<int>(d.rows.size()); ++r) {
        UINT s = d.At(r).state;
        if ((flags & LVNI_SELECTED) && !(s & LVIS_SELECTED)) {
            continue;
        }
        if ((flags & LVNI_FOCUSED) && !(s & LVIS_FOCUSED)) {
            continue;
        }
        return r;
    }
    return -1;
}

LRESULT GetSelectedCount(Call& c) {
    return std::count_if(c.d.rows.begin(), c.d.rows.end(),
                         [](const Row& r) { return (r.state & LVIS_SELECTED) != 0; });
}

LRESULT EnsureVisible(Call& c) {
    ListData& d = c.d;
    if (!d.Valid(c.Index()) || d.ColumnCount() == 0) {
        return FALSE;
    }
    d.view->scrollTo(d.model->index(c.Index(), 0));
    return TRUE;
}

// ---- Styles, images and colours -----------------------------------------------------

LRESULT SetExtendedStyle(Call& c) {
    ListData& d = c.d;
    DWORD old = d.exStyle;
    DWORD mask = c.wParam ? static_cast<DWORD>(c.wParam) : 0xFFFFFFFFu;
    d.exStyle = (d.exStyle & ~mask) | (static_cast<DWORD>(c.lParam) & mask);
    ApplyExStyle(d);
    return old;
}

LRESULT GetExtendedStyle(Call& c) {
    return c.d.exStyle;
}

LRESULT SetImageList(Call& c) {
    ListData& d = c.d;
    int which = c.Index();
    if (which < 0 || which > 2) {
        return 0;
    }
    CImageList* old = d.images[which];
    d.images[which] = c.Record<CImageList>();
    if (which == LVSIL_SMALL && d.images[which]) {
        QSize size = ImageSize(d.images[which]);
        d.view->setIconSize(size);
        d.view->verticalHeader()->setDefaultSectionSize(
            std::max(d.view->verticalHeader()->defaultSectionSize(), size.height() + 2));
    }
    d.model->AllChanged();
    return reinterpret_cast<LRESULT>(old);
}

LRESULT SetColour(Call& c) {
    ListData& d = c.d;
    auto colour = static_cast<COLORREF>(c.lParam);
    if (c.message == LVM_SETTEXTBKCOLOR) {
        d.textBkColor = colour;
        d.view->viewport()->update();
        return TRUE;
    }
    (c.message == LVM_SETBKCOLOR ? d.bkColor : d.textColor) = colour;
    ApplyColours(d);
    return TRUE;
}

LRESULT Redraw(Call& c) {
    c.d.view->viewport()->update();
    return TRUE;
}

LRESULT GetTopIndex(Call& c) {
    int row = c.d.view->rowAt(0);
    return row < 0 ? 0 : row;
}

LRESULT GetCountPerPage(Call& c) {
    int h = c.d.view->verticalHeader()->defaultSectionSize();
    return h > 0 ? c.d.view->viewport()->height() / h : 0;
}

LRESULT StyleChanged(Call& c) {
    ListView& view = *c.d.view;
    view.setSelectionMode((c.rec.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                        : QAbstractItemView::ExtendedSelection);
    view.horizontalHeader()->setVisible(!(c.rec.style & LVS_NOCOLUMNHEADER));
    return 0;
}

// ---- Geometry -----------------------------------------------------------------------

// LVM_HITTEST and LVM_SUBITEMHITTEST: row (and column) at a client point.
LRESULT HitTest(Call& c) {
    auto* info = c.Record<LVHITTESTINFO>();
    if (!info) {
        return -1;
    }
    ListView& view = *c.d.view;
    QPoint p = ClientToViewport(view, info->pt);
    QModelIndex idx = view.indexAt(p);
    info->iItem = idx.isValid() ? idx.row() : -1;
    info->iSubItem = idx.isValid() ? idx.column() : 0;
    info->flags = LVHT_NOWHERE;
    if (idx.isValid()) {
        info->flags = LVHT_ONITEMLABEL;
        if (idx.column() == 0 && (c.d.exStyle & LVS_EX_CHECKBOXES) &&
            view.CheckRectOf(idx.row()).contains(p)) {
            info->flags = LVHT_ONITEMSTATEICON;
        }
    }
    return info->iItem;
}

// LVM_GETITEMRECT (the code in left) and LVM_GETSUBITEMRECT (the column in top).
LRESULT GetItemRect(Call& c) {
    auto* r = c.Record<RECT>();
    ListData& d = c.d;
    int index = c.Index();
    if (!r || !d.Valid(index) || d.ColumnCount() == 0) {
        return FALSE;
    }
    int sub = c.message == LVM_GETSUBITEMRECT ? r->top : 0;
    if (!ValidColumn(d, sub)) {
        return FALSE;
    }
    QRect q = d.view->CellRect(index, sub);
    if (c.message == LVM_GETITEMRECT && r->left == LVIR_BOUNDS) {
        q.setLeft(-d.view->horizontalScrollBar()->value());
        q.setWidth(d.view->horizontalHeader()->length());
    }
    *r = ToRect(ViewportToClient(*d.view, q));
    return TRUE;
}

// ---- Sorting ------------------------------------------------------------------------

// LVM_SORTITEMS compares item data, LVM_SORTITEMSEX row indexes.
LRESULT SortItems(Call& c) {
    auto compare = reinterpret_cast<PFNLVCOMPARE>(c.lParam);
    ListData& d = c.d;
    if (!compare) {
        return FALSE;
    }
    std::vector<int> order(d.rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::vector<LPARAM> params;
    params.reserve(d.rows.size());
    for (const auto& r : d.rows) {
        params.push_back(r.param);
    }
    bool byIndex = c.message == LVM_SORTITEMSEX;
    // The compare function may read the list (by index); the rows stay in
    // place until the order is known.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        LPARAM x = byIndex ? a : params[static_cast<std::size_t>(a)];
        LPARAM y = byIndex ? b : params[static_cast<std::size_t>(b)];
        return compare(x, y, static_cast<LPARAM>(c.wParam)) < 0;
    });
    if (!c.Alive() || order.size() != d.rows.size()) {
        return FALSE;
    }
    ++d.syncing;
    d.model->Permute(order);
    --d.syncing;
    PushAll(d);
    d.view->viewport()->update();
    return TRUE;
}

const ControlHandler<ListData> kHandlers[] = {
    // Columns
    {LVM_INSERTCOLUMN, &InsertColumn},
    {LVM_DELETECOLUMN, &DeleteColumn},
    {LVM_SETCOLUMN, &SetColumn},
    {LVM_GETCOLUMN, &GetColumn},
    {LVM_GETCOLUMNWIDTH, &GetColumnWidth},
    {LVM_SETCOLUMNWIDTH, &SetColumnWidth},
    {LVM_GETCOLUMNCOUNT, &GetColumnCount},
    {LVM_GETCOLUMNORDERARRAY, &GetColumnOrder},
    {LVM_SETCOLUMNORDERARRAY, &SetColumnOrder},
    // Items
    {LVM_INSERTITEM, &InsertItem},
    {LVM_DELETEITEM, &DeleteItem},
    {LVM_DELETEALLITEMS, &DeleteAllItems},
    {LVM_GETITEMCOUNT, &GetItemCount},
    {LVM_SETITEM, &SetItem},
    {LVM_GETITEM, &GetItem},
    {LVM_SETITEMTEXT, &SetItemText},
    {LVM_GETITEMTEXT, &GetItemText},
    // Item states
    {LVM_SETITEMSTATE, &SetItemState},
    {LVM_GETITEMSTATE, &GetItemState},
    {LVM_GETNEXTITEM, &GetNextItem},
    {LVM_GETSELECTEDCOUNT, &GetSelectedCount},
    {LVM_ENSUREVISIBLE, &EnsureVisible},
    // Styles, images and colours
    {LVM_SETEXTENDEDLISTVIEWSTYLE, &SetExtendedStyle},
    {LVM_GETEXTENDEDLISTVIEWSTYLE, &GetExtendedStyle},
    {LVM_SETIMAGELIST, &SetImageList},
    {LVM_SETBKCOLOR, &SetColour},
    {LVM_SETTEXTCOLOR, &SetColour},
    {LVM_SETTEXTBKCOLOR, &SetColour},
    {LVM_REDRAWITEMS, &Redraw},
    {LVM_UPDATE, &Redraw},
    {LVM_GETTOPINDEX, &GetTopIndex},
    {LVM_GETCOUNTPERPAGE, &GetCountPerPage},
    {WM_STYLECHANGED, &StyleChanged},
    // Geometry
    {LVM_HITTEST, &HitTest},
    {LVM_SUBITEMHITTEST, &HitTest},
    {LVM_GETITEMRECT, &GetItemRect},
    {LVM_GETSUBITEMRECT, &GetItemRect},
    // Sorting
    {LVM_SORTITEMS, &SortItems},
    {LVM_SORTITEMSEX, &SortItems},
};

}  // namespace

LRESULT ListProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    auto data = std::static_pointer_cast<ListData>(rec.classData);
    if (data && !data->model) {
        handled = false;
        return 0;
    }
    return DispatchControlTable(kHandlers, rec, message, wParam, lParam, handled);
}

}  // namespace listview
}  // namespace mfc
