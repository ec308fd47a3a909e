// The tree view control class ("SysTreeView32") on a QTreeWidget. Items are
// known by handles of the control's own table, so a stale HTREEITEM is
// refused instead of reaching a deleted Qt item.

#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include <cstring>
#include <unordered_map>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CommonControls.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CResourceScript.h"
#include "platform/mfc/CTreeCtrl.h"
#include "platform/mfc/ControlSupport.h"
#include "platform/mfc/WindowSystem.h"

namespace mfc {

namespace {

constexpr int kHandleRole = Qt::UserRole + 11;
constexpr int kParamRole = Qt::UserRole + 12;
constexpr int kImageRole = Qt::UserRole + 13;
constexpr int kSelImageRole = Qt::UserRole + 14;

struct TreeData {
    HWND hwnd = nullptr;
    QPointer<QTreeWidget> view;
    std::unordered_map<std::uintptr_t, QTreeWidgetItem*> items;
    std::uintptr_t next = 0x100;
    CImageList* images = nullptr;
    COLORREF textColor = CLR_DEFAULT;
    int syncing = 0;
    HTREEITEM selected = nullptr;  // the item TVN_SELCHANGED last reported
    LRESULT prepaint = CDRF_DODEFAULT;
    UINT action = TVC_UNKNOWN;  // cause of the selection change under way
};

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

bool IsSpecial(HTREEITEM h) {
    return h == TVI_ROOT || h == TVI_FIRST || h == TVI_LAST || h == TVI_SORT;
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
        UINT s = 0;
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
    const QImage* img = d.images->Image(q->data(0, sel ? kSelImageRole : kImageRole).toInt());
    q->setData(0, Qt::DecorationRole, img ? QVariant(*img) : QVariant());
}

// TVN_SELCHANGING (non-zero refuses) and TVN_SELCHANGED for a move from old to now.
bool NotifySelection(std::shared_ptr<TreeData> dp, HTREEITEM old, HTREEITEM now, UINT action) {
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
    if (NotifyControl(d.hwnd, nm.hdr) != 0) {
        return false;
    }
    if (!DataOf(d.hwnd)) {
        return false;
    }
    d.selected = now;
    nm.hdr.code = TVN_SELCHANGED;
    NotifyControl(d.hwnd, nm.hdr);
    return true;
}

// Moves Qt's current item to h without notifications.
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

class TreeDelegate : public QStyledItemDelegate {
public:
    TreeDelegate(std::shared_ptr<TreeData> data, QObject* parent)
        : QStyledItemDelegate(parent), d(std::move(data)) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        COLORREF text = d->textColor;
        QStyleOptionViewItem opt = option;
        if (d->prepaint & CDRF_NOTIFYITEMDRAW) {
            CPainterDC dc(painter);
            NMTVCUSTOMDRAW cd;
            cd.nmcd.hdr.code = NM_CUSTOMDRAW;
            cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
            cd.nmcd.hdc = dc.GetSafeHdc();
            QRect r = option.rect;
            cd.nmcd.rc = ToRect(r);
            auto h = static_cast<std::uintptr_t>(index.data(kHandleRole).toULongLong());
            cd.nmcd.dwItemSpec = h;
            cd.nmcd.lItemlParam = static_cast<LPARAM>(index.data(kParamRole).toLongLong());
            cd.nmcd.uItemState = (option.state & QStyle::State_Selected) ? CDIS_SELECTED : 0u;
            int level = 0;
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent()) {
                ++level;
            }
            cd.iLevel = level;
            cd.clrText = text;
            LRESULT r2 = NotifyControl(d->hwnd, cd.nmcd.hdr);
            if (!DataOf(d->hwnd) || (r2 & CDRF_SKIPDEFAULT)) {
                return;
            }
            text = cd.clrText;
            if (IsColour(cd.clrTextBk)) {
                painter->fillRect(option.rect, ToQColor(cd.clrTextBk));
            }
        }
        if (IsColour(text)) {
            opt.palette.setColor(QPalette::Text, ToQColor(text));
            // A coloured item keeps its colour when selected, as the device trees show it.
            opt.palette.setColor(QPalette::HighlightedText, ToQColor(text));
        }
        QStyledItemDelegate::paint(painter, opt, index);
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
        cd.nmcd.hdr.code = NM_CUSTOMDRAW;
        cd.nmcd.dwDrawStage = CDDS_PREPAINT;
        cd.nmcd.rc = RECT{0, 0, viewport()->width(), viewport()->height()};
        std::shared_ptr<TreeData> keep = d;
        d->prepaint = NotifyControl(d->hwnd, cd.nmcd.hdr);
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
    if (!(rec.exStyle & WS_EX_CLIENTEDGE) && !(rec.style & WS_BORDER)) {
        view->setFrameShape(QFrame::NoFrame);
    }
    HWND hwnd = rec.hwnd;
    QObject::connect(view, &QTreeWidget::currentItemChanged, view,
                     [hwnd](QTreeWidgetItem* now, QTreeWidgetItem* before) {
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
                         if (old == next) {
                             return;
                         }
                         if (!NotifySelection(dp, old, next, dp->action)) {
                             SetCurrentQuiet(*dp, old);
                         }
                     });
    auto expanded = [hwnd](QTreeWidgetItem* item, UINT action) {
        auto dp = DataOf(hwnd);
        if (!dp || dp->syncing > 0) {
            return;
        }
        NMTREEVIEW nm;
        nm.hdr.code = TVN_ITEMEXPANDED;
        nm.action = action;
        FillItem(*dp, item, nm.itemNew, TVIF_PARAM | TVIF_STATE);
        NotifyControl(hwnd, nm.hdr);
    };
    QObject::connect(view, &QTreeWidget::itemExpanded, view,
                     [expanded](QTreeWidgetItem* i) { expanded(i, TVE_EXPAND); });
    QObject::connect(view, &QTreeWidget::itemCollapsed, view,
                     [expanded](QTreeWidgetItem* i) { expanded(i, TVE_COLLAPSE); });
    return view;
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

LRESULT TreeProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto dp = std::static_pointer_cast<TreeData>(rec.classData);
    if (!dp || !dp->view) {
        handled = false;
        return 0;
    }
    TreeData& d = *dp;
    QTreeWidget* view = d.view;
    auto target = reinterpret_cast<HTREEITEM>(lParam);
    QPoint viewportOffset = view->viewport()->geometry().topLeft();
    switch (message) {
        case TVM_INSERTITEM: {
            const auto* tis = reinterpret_cast<const TVINSERTSTRUCT*>(lParam);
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
            QString text = QString::fromUtf8((it.mask & TVIF_TEXT) && it.pszText ? it.pszText : "");
            int count = parent ? parent->childCount() : view->topLevelItemCount();
            int at = count;
            if (tis->hInsertAfter == TVI_FIRST) {
                at = 0;
            } else if (tis->hInsertAfter == TVI_SORT) {
                at = 0;
                while (at < count) {
                    QTreeWidgetItem* s = parent ? parent->child(at) : view->topLevelItem(at);
                    if (QString::compare(s->text(0), text, Qt::CaseInsensitive) > 0) {
                        break;
                    }
                    ++at;
                }
            } else if (tis->hInsertAfter && !IsSpecial(tis->hInsertAfter)) {
                QTreeWidgetItem* s = ItemOf(d, tis->hInsertAfter);
                if (s && s->parent() == parent) {
                    at = (parent ? parent->indexOfChild(s) : view->indexOfTopLevelItem(s)) + 1;
                }
            }
            auto* q = new QTreeWidgetItem;
            std::uintptr_t h = d.next++;
            q->setData(0, kHandleRole, static_cast<qulonglong>(h));
            q->setText(0, text);
            q->setData(0, kParamRole,
                       static_cast<qlonglong>((it.mask & TVIF_PARAM) ? it.lParam : 0));
            q->setData(0, kImageRole, (it.mask & TVIF_IMAGE) ? it.iImage : 0);
            q->setData(0, kSelImageRole, (it.mask & TVIF_SELECTEDIMAGE) ? it.iSelectedImage : 0);
            d.items[h] = q;
            ++d.syncing;
            if (parent) {
                parent->insertChild(at, q);
            } else {
                view->insertTopLevelItem(at, q);
            }
            if ((it.mask & TVIF_STATE) && (it.stateMask & TVIS_EXPANDED)) {
                q->setExpanded((it.state & TVIS_EXPANDED) != 0);
            }
            --d.syncing;
            ShowImage(d, q);
            return static_cast<LRESULT>(h);
        }
        case TVM_DELETEITEM: {
            if (target == TVI_ROOT || target == nullptr) {
                for (int i = 0; i < view->topLevelItemCount(); ++i) {
                    Forget(d, view->topLevelItem(i));
                }
                if (!DataOf(rec.hwnd)) {
                    return FALSE;
                }
                ++d.syncing;
                view->clear();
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
            if (!DataOf(rec.hwnd)) {
                return FALSE;
            }
            ++d.syncing;
            delete q;
            --d.syncing;
            // The selection may have moved to a neighbour in Qt; the tree keeps what it reported.
            if (!d.selected) {
                SetCurrentQuiet(d, nullptr);
            } else {
                SetCurrentQuiet(d, d.selected);
            }
            return TRUE;
        }
        case TVM_EXPAND: {
            QTreeWidgetItem* q = ItemOf(d, target);
            if (!q) {
                return FALSE;
            }
            UINT code = static_cast<UINT>(wParam) & 0x3;
            bool open = code == TVE_EXPAND || (code == TVE_TOGGLE && !q->isExpanded());
            ++d.syncing;
            q->setExpanded(open);
            --d.syncing;
            return TRUE;
        }
        case TVM_GETCOUNT:
            return static_cast<LRESULT>(d.items.size());
        case TVM_GETNEXTITEM: {
            QTreeWidgetItem* q = ItemOf(d, target);
            switch (static_cast<UINT>(wParam)) {
                case TVGN_ROOT:
                    return reinterpret_cast<LRESULT>(HandleOf(view->topLevelItem(0)));
                case TVGN_CARET:
                    return reinterpret_cast<LRESULT>(ItemOf(d, d.selected) ? d.selected : nullptr);
                case TVGN_CHILD:
                    if (!target || target == TVI_ROOT) {
                        return reinterpret_cast<LRESULT>(HandleOf(view->topLevelItem(0)));
                    }
                    return q ? reinterpret_cast<LRESULT>(HandleOf(q->child(0))) : 0;
                case TVGN_PARENT:
                    return q ? reinterpret_cast<LRESULT>(HandleOf(q->parent())) : 0;
                case TVGN_NEXT:
                case TVGN_PREVIOUS: {
                    if (!q) {
                        return 0;
                    }
                    int step = wParam == TVGN_NEXT ? 1 : -1;
                    QTreeWidgetItem* p = q->parent();
                    int i = (p ? p->indexOfChild(q) : view->indexOfTopLevelItem(q)) + step;
                    int n = p ? p->childCount() : view->topLevelItemCount();
                    if (i < 0 || i >= n) {
                        return 0;
                    }
                    return reinterpret_cast<LRESULT>(
                        HandleOf(p ? p->child(i) : view->topLevelItem(i)));
                }
                default:
                    return 0;
            }
        }
        case TVM_SELECTITEM: {
            if (wParam != TVGN_CARET) {
                return FALSE;
            }
            if (target && !ItemOf(d, target)) {
                return FALSE;
            }
            if (target == d.selected) {
                return TRUE;
            }
            HTREEITEM old = d.selected;
            if (!NotifySelection(dp, old, target, TVC_UNKNOWN)) {
                return FALSE;
            }
            if (!DataOf(rec.hwnd)) {
                return FALSE;
            }
            SetCurrentQuiet(d, d.selected);
            return TRUE;
        }
        case TVM_GETITEM: {
            auto* it = reinterpret_cast<TVITEM*>(lParam);
            QTreeWidgetItem* q = it ? ItemOf(d, it->hItem) : nullptr;
            if (!q) {
                return FALSE;
            }
            if ((it->mask & TVIF_TEXT) && it->pszText && it->cchTextMax > 0) {
                CopyWindowText(q->text(0).toStdString(), static_cast<WPARAM>(it->cchTextMax),
                               reinterpret_cast<LPARAM>(it->pszText));
            } else if ((it->mask & TVIF_TEXT) && !it->pszText) {
                it->cchTextMax = static_cast<int>(q->text(0).toStdString().size());
            }
            FillItem(d, q, *it, it->mask);
            if (it->mask & TVIF_STATE) {
                it->state &= it->stateMask ? it->stateMask : 0xFFFFFFFFu;
            }
            return TRUE;
        }
        case TVM_SETITEM: {
            const auto* it = reinterpret_cast<const TVITEM*>(lParam);
            QTreeWidgetItem* q = it ? ItemOf(d, it->hItem) : nullptr;
            if (!q) {
                return FALSE;
            }
            if (it->mask & TVIF_TEXT) {
                q->setText(0, QString::fromUtf8(it->pszText ? it->pszText : ""));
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
            ShowImage(d, q);
            return TRUE;
        }
        case TVM_HITTEST: {
            auto* info = reinterpret_cast<TVHITTESTINFO*>(lParam);
            if (!info) {
                return 0;
            }
            QPoint p = QPoint(info->pt.x, info->pt.y) - viewportOffset;
            QTreeWidgetItem* q = view->itemAt(p);
            info->hItem = HandleOf(q);
            info->flags = TVHT_NOWHERE;
            if (q) {
                QRect r = view->visualItemRect(q);
                int indent = r.left();
                if (p.x() < indent) {
                    info->flags = TVHT_ONITEMINDENT;
                } else if (d.images && p.x() < indent + view->iconSize().width()) {
                    info->flags = TVHT_ONITEMICON;
                } else {
                    QFontMetrics fm(view->font());
                    int textEnd = indent + (d.images ? view->iconSize().width() + 4 : 0) +
                                  fm.horizontalAdvance(q->text(0)) + 6;
                    info->flags = p.x() <= textEnd ? TVHT_ONITEMLABEL : TVHT_ONITEMRIGHT;
                }
            }
            return reinterpret_cast<LRESULT>(info->hItem);
        }
        case TVM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) {
                return FALSE;
            }
            HTREEITEM h;
            std::memcpy(&h, static_cast<const void*>(r), sizeof(h));
            QTreeWidgetItem* q = ItemOf(d, h);
            if (!q) {
                return FALSE;
            }
            QRect vr = view->visualItemRect(q);
            if (!vr.isValid()) {
                return FALSE;
            }
            if (!wParam) {
                vr.setLeft(0), vr.setRight(view->viewport()->width() - 1);
            }
            vr.translate(viewportOffset);
            *r = ToRect(vr);
            return TRUE;
        }
        case TVM_ENSUREVISIBLE: {
            QTreeWidgetItem* q = ItemOf(d, target);
            if (!q) {
                return FALSE;
            }
            view->scrollToItem(q);
            return TRUE;
        }
        case TVM_SETIMAGELIST: {
            CImageList* old = d.images;
            d.images = reinterpret_cast<CImageList*>(lParam);
            if (d.images) {
                int cx = 16, cy = 16;
                d.images->GetIconSize(&cx, &cy);
                view->setIconSize(QSize(cx, cy));
            }
            for (auto& [h, q] : d.items) {
                ShowImage(d, q);
            }
            return reinterpret_cast<LRESULT>(old);
        }
        case TVM_SETTEXTCOLOR: {
            COLORREF old = d.textColor;
            d.textColor = static_cast<COLORREF>(lParam);
            view->viewport()->update();
            return static_cast<LRESULT>(old);
        }
        case TVM_SETBKCOLOR: {
            QPalette p = view->palette();
            if (IsColour(static_cast<COLORREF>(lParam))) {
                p.setColor(QPalette::Base, ToQColor(static_cast<COLORREF>(lParam)));
            }
            view->setPalette(p);
            return static_cast<LRESULT>(CLR_DEFAULT);
        }
        case WM_STYLECHANGED:
            view->setRootIsDecorated((rec.style & TVS_LINESATROOT) != 0);
            return 0;
        default:
            handled = false;
            return 0;
    }
}

CWnd* MakeTreeCtrl() {
    return new CTreeCtrl;
}

const bool g_registered = [] {
    RegisterControlClass({WC_TREEVIEW, "CTreeCtrl", &CreateTree, &TreeProc, &MakeTreeCtrl});
    for (auto [name, value] : std::initializer_list<std::pair<const char*, DWORD>>{
             {"TVS_HASBUTTONS", TVS_HASBUTTONS},
             {"TVS_HASLINES", TVS_HASLINES},
             {"TVS_LINESATROOT", TVS_LINESATROOT},
             {"TVS_EDITLABELS", TVS_EDITLABELS},
             {"TVS_SHOWSELALWAYS", TVS_SHOWSELALWAYS},
             {"TVS_CHECKBOXES", TVS_CHECKBOXES},
             {"TVS_TRACKSELECT", TVS_TRACKSELECT},
             {"TVS_FULLROWSELECT", TVS_FULLROWSELECT}}) {
        RegisterStyleName(name, value);
    }
    return true;
}();

}  // namespace

bool CControlsDriver::ClickTreeItem(CWnd& tree, HTREEITEM item, bool right, bool twice) {
    auto d = DataOf(tree.m_hWnd);
    QTreeWidgetItem* q = d ? ItemOf(*d, item) : nullptr;
    if (!q || !d->view || !d->view->isEnabled()) {
        return false;
    }
    d->view->scrollToItem(q);
    QRect r = d->view->visualItemRect(q);
    QPoint p(r.left() + std::min(20, std::max(r.width() / 2, 1)), r.center().y());
    DriverMouse(d->view->viewport(), p, right ? Qt::RightButton : Qt::LeftButton, twice);
    return true;
}

bool CControlsDriver::TreeItemRect(CWnd& tree, HTREEITEM item, RECT& rect) {
    auto d = DataOf(tree.m_hWnd);
    QTreeWidgetItem* q = d ? ItemOf(*d, item) : nullptr;
    if (!q || !d->view) {
        return false;
    }
    QRect r = d->view->visualItemRect(q);
    if (!r.isValid()) {
        return false;
    }
    r.translate(d->view->viewport()->mapTo(d->view->window(), QPoint(0, 0)));
    rect = ToRect(r);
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
