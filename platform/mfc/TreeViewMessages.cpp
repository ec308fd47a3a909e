// The tree view's window procedure: one handler per message, grouped as
// items, walks and selection, item records, geometry, images and colours.

#include <QFontMetrics>

#include <cstring>

#include "platform/mfc/TreeView_p.h"

namespace mfc {
namespace treeview {

namespace {

using Call = ControlCall<TreeData>;

bool IsSpecial(HTREEITEM h) {
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT;
}

HTREEITEM Target(const Call& c) {
    return reinterpret_cast<HTREEITEM>(c.lParam);
}

LRESULT Result(HTREEITEM h) {
    return reinterpret_cast<LRESULT>(h);
}

// Removes q and its descendants from the table, TVN_DELETEITEM for each (children first).
void Forget(TreeData& d, QTreeWidgetItem* q) {
    for (int i = 0; i < q->childCount(); ++i) {
        Forget(d, q->child(i));
    }
    NMTREEVIEW nm;
    nm.hdr.code = TVN_DELETEITEM;
    FillItem(d, q, nm.itemOld, TVIF_PARAM);
    d.items.erase(reinterpret_cast<std::uintptr_t>(HandleOf(q)));
    if (d.selected == nm.itemOld.hItem) {
        d.selected = nullptr;
    }
    NotifyControl(d.hwnd, nm.hdr);
}

// Where a new item goes among its siblings (TVI_FIRST, TVI_LAST, TVI_SORT or after one).
int InsertPosition(TreeData& d, QTreeWidgetItem* parent, HTREEITEM after, const QString& text) {
    QTreeWidget& view = *d.view;
    int count = parent ? parent->childCount() : view.topLevelItemCount();
    if (after == TVI_FIRST) {
        return 0;
    }
    if (after == TVI_SORT) {
        int at = 0;
        while (at < count) {
            QTreeWidgetItem* s = parent ? parent->child(at) : view.topLevelItem(at);
            if (QString::compare(s->text(0), text, Qt::CaseInsensitive) > 0) {
                break;
            }
            ++at;
        }
        return at;
    }
    if (after && !IsSpecial(after)) {
        QTreeWidgetItem* s = ItemOf(d, after);
        if (s && s->parent() == parent) {
            return (parent ? parent->indexOfChild(s) : view.indexOfTopLevelItem(s)) + 1;
        }
    }
    return count;
}

// ---- Items --------------------------------------------------------------------------

LRESULT InsertItem(Call& c) {
    const auto* tis = c.Record<const TVINSERTSTRUCT>();
    TreeData& d = c.d;
    // Bounded: a runaway producer cannot grow the tree without end.
    if (!tis || d.items.size() >= 1000000) {
        return 0;
    }
    QTreeWidgetItem* parent = nullptr;
    if (tis->hParent && tis->hParent != TVI_ROOT) {
        parent = ItemOf(d, tis->hParent);
        if (!parent) {
            return 0;
        }
    }
    const TVITEM& it = tis->item;
    QString text = Q((it.mask & TVIF_TEXT) ? it.pszText : nullptr);
    int at = InsertPosition(d, parent, tis->hInsertAfter, text);
    auto* q = new QTreeWidgetItem;
    std::uintptr_t h = d.next++;
    q->setData(0, kHandleRole, static_cast<qulonglong>(h));
    q->setText(0, text);
    q->setData(0, kParamRole, static_cast<qlonglong>((it.mask & TVIF_PARAM) ? it.lParam : 0));
    q->setData(0, kImageRole, (it.mask & TVIF_IMAGE) ? it.iImage : 0);
    q->setData(0, kSelImageRole, (it.mask & TVIF_SELECTEDIMAGE) ? it.iSelectedImage : 0);
    if (d.checkBoxes) {
        // Unchecked unless the record says checked.
        q->setFlags(q->flags() | Qt::ItemIsUserCheckable);
        bool stated = (it.mask & TVIF_STATE) && (it.stateMask & TVIS_STATEIMAGEMASK);
        q->setCheckState(0, stated && STATEIMAGEINDEX(it.state) == 2 ? Qt::Checked : Qt::Unchecked);
    }
    d.items[h] = q;
    ++d.syncing;
    if (parent) {
        parent->insertChild(at, q);
    } else {
        d.view->insertTopLevelItem(at, q);
    }
    if ((it.mask & TVIF_STATE) && (it.stateMask & TVIS_EXPANDED)) {
        q->setExpanded((it.state & TVIS_EXPANDED) != 0);
    }
    --d.syncing;
    ShowImage(d, q);
    return static_cast<LRESULT>(h);
}

LRESULT DeleteItem(Call& c) {
    TreeData& d = c.d;
    HTREEITEM target = Target(c);
    if (target == TVI_ROOT || target == nullptr) {
        for (int i = 0; i < d.view->topLevelItemCount(); ++i) {
            Forget(d, d.view->topLevelItem(i));
        }
        if (!c.Alive()) {
            return FALSE;
        }
        ++d.syncing;
        d.view->clear();
        --d.syncing;
        d.items.clear();
        d.selected = nullptr;
        return TRUE;
    }
    QTreeWidgetItem* q = ItemOf(d, target);
    if (!q) {
        return FALSE;
    }
    Forget(d, q);
    if (!c.Alive()) {
        return FALSE;
    }
    ++d.syncing;
    delete q;
    --d.syncing;
    // The selection may have moved to a neighbour in Qt; the tree keeps what it reported.
    SetCurrentQuiet(d, d.selected);
    return TRUE;
}

LRESULT Expand(Call& c) {
    QTreeWidgetItem* q = ItemOf(c.d, Target(c));
    if (!q) {
        return FALSE;
    }
    UINT code = static_cast<UINT>(c.wParam) & 0x3;
    bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !q->isExpanded());
    ++c.d.syncing;
    q->setExpanded(open);
    --c.d.syncing;
    return TRUE;
}

LRESULT GetCount(Call& c) {
    return static_cast<LRESULT>(c.d.items.size());
}

// ---- Walks and selection -------------------------------------------------------------

// The sibling step away from q (1 next, -1 previous); null at either end.
QTreeWidgetItem* Sibling(QTreeWidget& view, QTreeWidgetItem* q, int step) {
    QTreeWidgetItem* p = q->parent();
    int i = (p ? p->indexOfChild(q) : view.indexOfTopLevelItem(q)) + step;
    int n = p ? p->childCount() : view.topLevelItemCount();
    if (i < 0 || i >= n) {
        return nullptr;
    }
    return p ? p->child(i) : view.topLevelItem(i);
}

LRESULT GetNextItem(Call& c) {
    TreeData& d = c.d;
    HTREEITEM target = Target(c);
    QTreeWidgetItem* q = ItemOf(d, target);
    switch (static_cast<UINT>(c.wParam)) {
        case TVGN_ROOT:
            return Result(HandleOf(d.view->topLevelItem(0)));
        case TVGN_CARET:
            return Result(ItemOf(d, d.selected) ? d.selected : nullptr);
        case TVGN_CHILD:
            if (!target || target == TVI_ROOT) {
                return Result(HandleOf(d.view->topLevelItem(0)));
            }
            return q ? Result(HandleOf(q->child(0))) : 0;
        case TVGN_PARENT:
            return q ? Result(HandleOf(q->parent())) : 0;
        case TVGN_NEXT:
        case TVGN_PREVIOUS:
            return q ? Result(HandleOf(Sibling(*d.view, q, c.wParam == TVGN_NEXT ? 1 : -1))) : 0;
        default:
            return 0;
    }
}

LRESULT SelectItem(Call& c) {
    TreeData& d = c.d;
    HTREEITEM target = Target(c);
    if (c.wParam != TVGN_CARET || (target && !ItemOf(d, target))) {
        return FALSE;
    }
    if (target == d.selected) {
        return TRUE;
    }
    if (!NotifySelection(c.keep, d.selected, target, TVC_UNKNOWN) || !c.Alive()) {
        return FALSE;
    }
    SetCurrentQuiet(d, d.selected);
    return TRUE;
}

// ---- Item records ---------------------------------------------------------------------

LRESULT GetItem(Call& c) {
    auto* it = c.Record<TVITEM>();
    QTreeWidgetItem* q = it ? ItemOf(c.d, it->hItem) : nullptr;
    if (!q) {
        return FALSE;
    }
    if ((it->mask & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
        CopyWindowText(q->text(0).toStdString(), static_cast<WPARAM>(it->cchTextMax),
                       reinterpret_cast<LPARAM>(it->pszText));
    } else if ((it->mask & TVIF_TEXT) && !it->pszText) {
        // Without a buffer: the length, so that GetItemText can size its string.
        it->cchTextMax = static_cast<int>(q->text(0).toStdString().size());
    }
    FillItem(c.d, q, *it, it->mask);
    if (it->mask & TVIF_STATE) {
        it->state &= it->stateMask ? it->stateMask : 0xFFFFFFFFu;
    }
    return TRUE;
}

LRESULT SetItem(Call& c) {
    const auto* it = c.Record<const TVITEM>();
    TreeData& d = c.d;
    QTreeWidgetItem* q = it ? ItemOf(d, it->hItem) : nullptr;
    if (!q) {
        return FALSE;
    }
    if (it->mask & TVIF_TEXT) {
        q->setText(0, Q(it->pszText));
    }
    if (it->mask & TVIF_PARAM) {
        q->setData(0, kParamRole, static_cast<qlonglong>(it->lParam));
    }
    if (it->mask & TVIF_IMAGE) {
        q->setData(0, kImageRole, it->iImage);
    }
    if (it->mask & TVIF_SELECTEDIMAGE) {
        q->setData(0, kSelImageRole, it->iSelectedImage);
    }
    if ((it->mask & TVIF_STATE) && (it->stateMask & TVIS_EXPANDED)) {
        ++d.syncing;
        q->setExpanded((it->state & TVIS_EXPANDED) != 0);
        --d.syncing;
    }
    if ((it->mask & TVIF_STATE) && (it->stateMask & TVIS_STATEIMAGEMASK)) {
        SetCheckStateImage(d, q, it->state);
    }
    ShowImage(d, q);
    return TRUE;
}

LRESULT GetItemState(Call& c) {
    QTreeWidgetItem* q = ItemOf(c.d, reinterpret_cast<HTREEITEM>(c.wParam));
    if (!q) {
        return 0;
    }
    TVITEM it;
    FillItem(c.d, q, it, TVIF_STATE);
    return static_cast<LRESULT>(it.state & static_cast<UINT>(c.lParam));
}

// ---- Geometry -------------------------------------------------------------------------

LRESULT HitTest(Call& c) {
    auto* info = c.Record<TVHITTESTINFO>();
    if (!info) {
        return 0;
    }
    TreeData& d = c.d;
    QTreeWidget& view = *d.view;
    QPoint p = ClientToViewport(view, info->pt);
    QTreeWidgetItem* q = view.itemAt(p);
    info->hItem = HandleOf(q);
    info->flags = TVHT_NOWHERE;
    if (q) {
        int indent = view.visualItemRect(q).left();
        int icon = d.images ? view.iconSize().width() : 0;
        if (CheckRect(d, q).contains(p)) {
            info->flags = TVHT_ONITEMSTATEICON;
        } else if (p.x() < indent) {
            info->flags = TVHT_ONITEMINDENT;
        } else if (d.images && p.x() < indent + icon) {
            info->flags = TVHT_ONITEMICON;
        } else {
            int textEnd = indent + (d.images ? icon + 4 : 0) +
                          QFontMetrics(view.font()).horizontalAdvance(q->text(0)) + 6;
            info->flags = p.x() <= textEnd ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
        }
    }
    return Result(info->hItem);
}

// The item travels in the rectangle's first bytes; wParam TRUE: the text only.
LRESULT GetItemRect(Call& c) {
    auto* r = c.Record<RECT>();
    if (!r) {
        return FALSE;
    }
    HTREEITEM h;
    std::memcpy(&h, static_cast<const void*>(r), sizeof(h));
    QTreeWidgetItem* q = ItemOf(c.d, h);
    if (!q) {
        return FALSE;
    }
    QTreeWidget& view = *c.d.view;
    QRect vr = view.visualItemRect(q);
    if (!vr.isValid()) {
        return FALSE;
    }
    if (!c.wParam) {
        vr.setLeft(0);
        vr.setRight(view.viewport()->width() - 1);
    }
    *r = ToRect(ViewportToClient(view, vr));
    return TRUE;
}

LRESULT EnsureVisible(Call& c) {
    QTreeWidgetItem* q = ItemOf(c.d, Target(c));
    if (!q) {
        return FALSE;
    }
    c.d.view->scrollToItem(q);
    return TRUE;
}

// ---- Images and colours ---------------------------------------------------------------

LRESULT SetImageList(Call& c) {
    TreeData& d = c.d;
    CImageList* old = d.images;
    d.images = c.Record<CImageList>();
    if (d.images) {
        d.view->setIconSize(ImageSize(d.images));
    }
    for (auto& [h, q] : d.items) {
        ShowImage(d, q);
    }
    return reinterpret_cast<LRESULT>(old);
}

LRESULT SetTextColour(Call& c) {
    COLORREF old = c.d.textColor;
    c.d.textColor = static_cast<COLORREF>(c.lParam);
    c.d.view->viewport()->update();
    return static_cast<LRESULT>(old);
}

LRESULT SetBkColour(Call& c) {
    SetBaseColour(*c.d.view, static_cast<COLORREF>(c.lParam));
    return static_cast<LRESULT>(CLR_DEFAULT);
}

LRESULT StyleChanged(Call& c) {
    c.d.view->setRootIsDecorated((c.rec.style & TVS_LINESATROOT) != 0);
    return 0;
}

const ControlHandler<TreeData> kHandlers[] = {
    // Items
    {TVM_INSERTITEM, &InsertItem},
    {TVM_DELETEITEM, &DeleteItem},
    {TVM_EXPAND, &Expand},
    {TVM_GETCOUNT, &GetCount},
    // Walks and selection
    {TVM_GETNEXTITEM, &GetNextItem},
    {TVM_SELECTITEM, &SelectItem},
    // Item records
    {TVM_GETITEM, &GetItem},
    {TVM_SETITEM, &SetItem},
    {TVM_GETITEMSTATE, &GetItemState},
    // Geometry
    {TVM_HITTEST, &HitTest},
    {TVM_GETITEMRECT, &GetItemRect},
    {TVM_ENSUREVISIBLE, &EnsureVisible},
    // Images and colours
    {TVM_SETIMAGELIST, &SetImageList},
    {TVM_SETTEXTCOLOR, &SetTextColour},
    {TVM_SETBKCOLOR, &SetBkColour},
    {WM_STYLECHANGED, &StyleChanged},
};

}  // namespace

LRESULT TreeProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    return DispatchControlTable(kHandlers, rec, message, wParam, lParam, handled);
}

}  // namespace treeview
}  // namespace mfc
