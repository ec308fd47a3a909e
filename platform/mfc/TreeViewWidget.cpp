// The tree view's Qt side: item records and images, selection
// notifications, the tree widget with its custom draw and input, the class
// registration and the test driver's actions.

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CImageList_p.h"
#include "platform/mfc/DriverInput_p.h"
#include "platform/mfc/TreeView_p.h"

namespace mfc {
namespace treeview {

std::shared_ptr<TreeData> DataOf(HWND hwnd) {
    return ClassDataOf<TreeData>(hwnd, WC_TREEVIEW);
}

HTREEITEM HandleOf(const QTreeWidgetItem* item) {
    return item ? reinterpret_cast<HTREEITEM>(
                      static_cast<std::uintptr_t>(item->data(0, kHandleRole).toULongLong()))
                : nullptr;
}

QTreeWidgetItem* ItemOf(TreeData& d, HTREEITEM h) {
    auto it = d.items.find(reinterpret_cast<std::uintptr_t>(h));
    return it == d.items.end() ? nullptr : it->second;
}

void FillItem(TreeData& d, QTreeWidgetItem* q, TVITEM& out, UINT mask) {
    out.hItem = HandleOf(q);
    if (mask & TVIF_PARAM) {
        out.lParam = static_cast<LPARAM>(q->data(0, kParamRole).toLongLong());
    }
    if (mask & TVIF_IMAGE) {
        out.iImage = q->data(0, kImageRole).toInt();
    }
    if (mask & TVIF_SELECTEDIMAGE) {
        out.iSelectedImage = q->data(0, kSelImageRole).toInt();
    }
    if (mask & TVIF_STATE) {
        UINT s = CheckStateImage(d, q);
        if (q->isExpanded()) {
            s |= TVIS_EXPANDED;
        }
        if (d.view && d.view->currentItem() == q) {
            s |= TVIS_SELECTED;
        }
        out.state = s;
    }
    out.cChildren = q->childCount() > 0 ? 1 : 0;
}

void ShowImage(TreeData& d, QTreeWidgetItem* q) {
    if (!d.images) {
        q->setData(0, Qt::DecorationRole, QVariant());
        return;
    }
    bool sel = d.view && d.view->currentItem() == q;
    const QImage* img =
        ImageListImages::Of(*d.images, q->data(0, sel ? kSelImageRole : kImageRole).toInt());
    q->setData(0, Qt::DecorationRole, img ? QVariant(*img) : QVariant());
}

UINT CheckStateImage(const TreeData& d, const QTreeWidgetItem* q) {
    if (!d.checkBoxes) {
        return 0;
    }
    return INDEXTOSTATEIMAGEMASK(q->checkState(0) == Qt::Checked ? 2 : 1);
}

void SetCheckStateImage(TreeData& d, QTreeWidgetItem* q, UINT stateImage) {
    if (!d.checkBoxes) {
        return;
    }
    ++d.syncing;
    q->setCheckState(0, STATEIMAGEINDEX(stateImage) == 2 ? Qt::Checked : Qt::Unchecked);
    --d.syncing;
}

QRect CheckRect(TreeData& d, QTreeWidgetItem* q) {
    if (!d.checkBoxes || !d.view) {
        return {};
    }
    QTreeWidget& view = *d.view;
    QStyleOptionViewItem opt;
    opt.initFrom(&view);
    opt.rect = view.visualItemRect(q);
    opt.features |= QStyleOptionViewItem::HasCheckIndicator;
    opt.checkState = q->checkState(0);
    return view.style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, &view);
}

bool NotifySelection(const std::shared_ptr<TreeData>& dp, HTREEITEM old, HTREEITEM now,
                     UINT action) {
    TreeData& d = *dp;
    NMTREEVIEW nm;
    nm.hdr.code = TVN_SELCHANGING;
    nm.action = action;
    nm.itemOld.mask = nm.itemNew.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE;
    if (QTreeWidgetItem* q = ItemOf(d, old)) {
        FillItem(d, q, nm.itemOld, TVIF_PARAM | TVIF_STATE);
    }
    if (QTreeWidgetItem* q = ItemOf(d, now)) {
        FillItem(d, q, nm.itemNew, TVIF_PARAM | TVIF_STATE);
    }
    nm.itemOld.hItem = old;
    nm.itemNew.hItem = now;
    if (NotifyControl(d.hwnd, nm.hdr) != 0 || !DataOf(d.hwnd)) {
        return false;
    }
    d.selected = now;
    nm.hdr.code = TVN_SELCHANGED;
    NotifyControl(d.hwnd, nm.hdr);
    return true;
}

void SetCurrentQuiet(TreeData& d, HTREEITEM h) {
    if (!d.view) {
        return;
    }
    ++d.syncing;
    QTreeWidgetItem* q = ItemOf(d, h);
    QTreeWidgetItem* before = d.view->currentItem();
    d.view->setCurrentItem(q);
    if (!q) {
        d.view->clearSelection();
    }
    if (before) {
        ShowImage(d, before);
    }
    if (q) {
        ShowImage(d, q);
    }
    --d.syncing;
}

namespace {

class TreeDelegate : public QStyledItemDelegate {
public:
    TreeDelegate(std::shared_ptr<TreeData> data, QObject* parent)
        : QStyledItemDelegate(parent), d(std::move(data)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        COLORREF text = d->textColor, bk = CLR_DEFAULT;
        if (d->prepaint & CDRF_NOTIFYITEMDRAW) {
            CPainterDC dc(painter);
            NMTVCUSTOMDRAW cd;
            FillItemDraw(cd.nmcd, CDDS_ITEMPREPAINT, dc.GetSafeHdc(), option.rect,
                         static_cast<DWORD_PTR>(index.data(kHandleRole).toULongLong()),
                         (option.state & QStyle::State_Selected) ? CDIS_SELECTED : 0u,
                         static_cast<LPARAM>(index.data(kParamRole).toLongLong()));
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) {
                ++cd.iLevel;
            }
            cd.clrText = text;
            LRESULT r = NotifyControl(d->hwnd, cd.nmcd.hdr);
            if (!DataOf(d->hwnd) || (r & CDRF_SKIPDEFAULT)) {
                return;
            }
            text = cd.clrText;
            bk = cd.clrTextBk;
        }
        // A coloured item keeps its colour when selected, as the device trees show it.
        PaintItemColoured(*this, painter, option, index, text, bk, true);
    }
    std::shared_ptr<TreeData> d;
};

class TreeView : public QTreeWidget {
public:
    TreeView(std::shared_ptr<TreeData> data, QWidget* parent)
        : QTreeWidget(parent), d(std::move(data)) {}
    std::shared_ptr<TreeData> d;

protected:
    void paintEvent(QPaintEvent* e) override {
        NMTVCUSTOMDRAW cd;
        std::shared_ptr<TreeData> keep = d;
        d->prepaint = NotifyPrePaint(d->hwnd, *this, cd.nmcd);
        if (!DataOf(keep->hwnd)) {
            return;
        }
        QTreeWidget::paintEvent(e);
    }
    void mousePressEvent(QMouseEvent* e) override {
        std::shared_ptr<TreeData> keep = d;
        // Windows sends the click before the selection moves.
        NMHDR hdr;
        hdr.code = e->button() == Qt::RightButton ? NM_RCLICK : NM_CLICK;
        NotifyControl(keep->hwnd, hdr);
        if (!DataOf(keep->hwnd)) {
            return;
        }
        keep->action = TVC_BYMOUSE;
        QTreeWidget::mousePressEvent(e);
        keep->action = TVC_UNKNOWN;
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        std::shared_ptr<TreeData> keep = d;
        QTreeWidget::mouseDoubleClickEvent(e);
        NMHDR hdr;
        hdr.code = e->button() == Qt::RightButton ? NM_RDBLCLK : NM_DBLCLK;
        if (DataOf(keep->hwnd)) {
            NotifyControl(keep->hwnd, hdr);
        }
    }
    void keyPressEvent(QKeyEvent* e) override {
        std::shared_ptr<TreeData> keep = d;
        keep->action = TVC_BYKEYBOARD;
        QTreeWidget::keyPressEvent(e);
        keep->action = TVC_UNKNOWN;
    }
};

// The user moved Qt's current item: the selection notifications, or back
// when refused.
void CurrentChanged(HWND hwnd, QTreeWidgetItem* now, QTreeWidgetItem* before) {
    auto dp = DataOf(hwnd);
    if (!dp || dp->syncing > 0) {
        return;
    }
    if (dp->action == TVC_UNKNOWN) {
        // Qt's own moves (the first item on focus-in) are not the user's.
        SetCurrentQuiet(*dp, dp->selected);
        return;
    }
    if (before) {
        ShowImage(*dp, before);
    }
    if (now) {
        ShowImage(*dp, now);
    }
    HTREEITEM old = dp->selected;
    HTREEITEM next = HandleOf(now);
    if (old != next && !NotifySelection(dp, old, next, dp->action)) {
        SetCurrentQuiet(*dp, old);
    }
}

// TVN_ITEMEXPANDED of the user's expand or collapse.
void Expanded(HWND hwnd, QTreeWidgetItem* item, UINT action) {
    auto dp = DataOf(hwnd);
    if (!dp || dp->syncing > 0) {
        return;
    }
    NMTREEVIEW nm;
    nm.hdr.code = TVN_ITEMEXPANDED;
    nm.action = action;
    FillItem(*dp, item, nm.itemNew, TVIF_PARAM | TVIF_STATE);
    NotifyControl(hwnd, nm.hdr);
}

QWidget* CreateTree(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto d = std::make_shared<TreeData>();
    d->hwnd = rec.hwnd;
    rec.classData = d;
    auto* view = new TreeView(d, parent);
    d->view = view;
    view->setColumnCount(1);
    view->header()->hide();
    view->setItemDelegate(new TreeDelegate(d, view));
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setRootIsDecorated((rec.style & TVS_LINESATROOT) != 0);
    view->setExpandsOnDoubleClick(true);
    view->setIndentation(19);
    d->checkBoxes = (rec.style & TVS_CHECKBOXES) != 0;
    if (!(rec.exStyle & WS_EX_CLIENTEDGE) && !(rec.style & WS_BORDER)) {
        view->setFrameShape(QFrame::NoFrame);
    }
    HWND hwnd = rec.hwnd;
    QObject::connect(view, &QTreeWidget::currentItemChanged, view,
                     [hwnd](QTreeWidgetItem* now, QTreeWidgetItem* before) {
                         CurrentChanged(hwnd, now, before);
                     });
    QObject::connect(view, &QTreeWidget::itemExpanded, view,
                     [hwnd](QTreeWidgetItem* i) { Expanded(hwnd, i, TVE_EXPAND); });
    QObject::connect(view, &QTreeWidget::itemCollapsed, view,
                     [hwnd](QTreeWidgetItem* i) { Expanded(hwnd, i, TVE_COLLAPSE); });
    return view;
}

const ControlRegistration g_registration{
    {WC_TREEVIEW, "CTreeCtrl", &CreateTree, &TreeProc, &MakeWrapper<CTreeCtrl>},
    {{"TVS_HASBUTTONS", TVS_HASBUTTONS},
     {"TVS_HASLINES", TVS_HASLINES},
     {"TVS_LINESATROOT", TVS_LINESATROOT},
     {"TVS_EDITLABELS", TVS_EDITLABELS},
     {"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS},
     {"TVS_CHECKBOXES", TVS_CHECKBOXES},
     {"TVS_TRACKSELECT", TVS_TRACKSELECT},
     {"TVS_FULLROWSELECT", TVS_FULLROWSELECT}}};

}  // namespace
}  // namespace treeview

// ---- Test driver side ---------------------------------------------------------------------

bool CControlsDriver::ClickTreeItem(CWnd& tree, HTREEITEM item, bool right, bool twice) {
    auto d = treeview::DataOf(tree.m_hWnd);
    QTreeWidgetItem* q = d ? treeview::ItemOf(*d, item) : nullptr;
    if (!q || !d->view || !d->view->isEnabled()) {
        return false;
    }
    d->view->scrollToItem(q);
    QRect r = d->view->visualItemRect(q);
    QPoint p(r.left() + std::min(20, std::max(r.width() / 2, 1)), r.center().y());
    DriverMouse(d->view->viewport(), p, right ? Qt::RightButton : Qt::LeftButton, twice);
    return true;
}

bool CControlsDriver::ToggleTreeCheck(CWnd& tree, HTREEITEM item) {
    auto d = treeview::DataOf(tree.m_hWnd);
    QTreeWidgetItem* q = d ? treeview::ItemOf(*d, item) : nullptr;
    if (!q || !d->view || !d->view->isEnabled() || !d->checkBoxes) {
        return false;
    }
    d->view->scrollToItem(q);
    QRect r = treeview::CheckRect(*d, q);
    if (!r.isValid()) {
        return false;
    }
    DriverMouse(d->view->viewport(), r.center(), Qt::LeftButton, false);
    return true;
}

bool CControlsDriver::TreeItemRect(CWnd& tree, HTREEITEM item, RECT& rect) {
    auto d = treeview::DataOf(tree.m_hWnd);
    QTreeWidgetItem* q = d ? treeview::ItemOf(*d, item) : nullptr;
    if (!q || !d->view) {
        return false;
    }
    QRect r = d->view->visualItemRect(q);
    if (!r.isValid()) {
        return false;
    }
    rect = ViewportToWindow(*d->view, r);
    return true;
}

}  // namespace mfc

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    TVITEM it;
    it.mask = TVIF_TEXT;
    it.hItem = item;
    if (!GetItem(&it)) {
        return CString();
    }
    std::string buf(static_cast<std::size_t>(it.cchTextMax) + 1, '\0');
    it.pszText = &buf[0];
    it.cchTextMax = static_cast<int>(buf.size());
    if (!GetItem(&it)) {
        return CString();
    }
    return CString(buf.c_str());
}
