// The list view's Qt side: the table view with its custom draw and input,
// the class registration and the test driver's actions.

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/DriverInput_p.h"
#include "platform/mfc/ListView_p.h"

namespace mfc {
namespace listview {

namespace {

class ListDelegate : public QStyledItemDelegate {
public:
    ListDelegate(std::shared_ptr<ListData> data, QObject* parent)
        : QStyledItemDelegate(parent), d(std::move(data)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        int row = index.row(), col = index.column();
        COLORREF text = d->textColor, bk = d->textBkColor;
        if (d->Valid(row) && (d->prepaint & CDRF_NOTIFYITEMDRAW)) {
            CPainterDC dc(painter);
            if (d->paintRow != row) {
                // The item stage once per row, over the whole row.
                d->paintRow = row;
                QRect rr = option.rect;
                rr.setLeft(0);
                rr.setRight(d->view ? d->view->viewport()->width() : rr.right());
                UINT st = d->At(row).state;
                NMLVCUSTOMDRAW cd;
                FillItemDraw(cd.nmcd, CDDS_ITEMPREPAINT, dc.GetSafeHdc(), rr,
                             static_cast<DWORD_PTR>(row),
                             ((st & LVIS_SELECTED) ? CDIS_SELECTED : 0u) |
                                 ((st & LVIS_FOCUSED) ? CDIS_FOCUS : 0u),
                             d->At(row).param);
                cd.clrText = text;
                cd.clrTextBk = bk;
                const bool selected = (cd.nmcd.uItemState & CDIS_SELECTED) != 0;
                d->itemResult = NotifyControl(d->hwnd, cd.nmcd.hdr);
                d->itemText = cd.clrText;
                d->itemBk = cd.clrTextBk;
                d->itemUnselected = selected && (cd.nmcd.uItemState & CDIS_SELECTED) == 0;
            }
            if (!DataOf(d->hwnd) || !d->Valid(row) || (d->itemResult & CDRF_SKIPDEFAULT)) {
                return;
            }
            text = d->itemText;
            bk = d->itemBk;
            if (d->itemResult & CDRF_NOTIFYSUBITEMDRAW) {
                NMLVCUSTOMDRAW cd;
                FillItemDraw(cd.nmcd, CDDS_ITEMPREPAINT | CDDS_SUBITEM, dc.GetSafeHdc(),
                             option.rect, static_cast<DWORD_PTR>(row), 0, d->At(row).param);
                cd.iSubItem = col;
                cd.clrText = text;
                cd.clrTextBk = bk;
                LRESULT r2 = NotifyControl(d->hwnd, cd.nmcd.hdr);
                if (!DataOf(d->hwnd) || !d->Valid(row) || (r2 & CDRF_SKIPDEFAULT)) {
                    return;
                }
                text = cd.clrText;
                bk = cd.clrTextBk;
            }
        }
        QStyleOptionViewItem opt = option;
        if (d->Valid(row) && (d->prepaint & CDRF_NOTIFYITEMDRAW) && d->itemUnselected) {
            opt.state &= ~QStyle::State_Selected;
        }
        PaintItemColoured(*this, painter, opt, index, text, bk, false);
    }

    // The check box of index in viewport pixels.
    QRect CheckRect(const QStyleOptionViewItem& base, const QModelIndex& index) const {
        QStyleOptionViewItem opt = base;
        initStyleOption(&opt, index);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : nullptr;
        return style ? style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, w)
                     : QRect();
    }

    std::shared_ptr<ListData> d;
};

// A user action on the view: the state bits follow Qt's selection once, at its end.
struct Batch {
    explicit Batch(const std::shared_ptr<ListData>& d) : keep(d) { ++keep->batch; }
    ~Batch() {
        --keep->batch;
        SyncFromQt(keep);
    }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    std::shared_ptr<ListData> keep;
};

// NM_CLICK and the other activations with the row under the mouse (-1: none).
void Activate(const std::shared_ptr<ListData>& keep, UINT code, QPoint viewportPos) {
    if (!keep->view || !DataOf(keep->hwnd)) {
        return;
    }
    QModelIndex idx = keep->view->indexAt(viewportPos);
    QPoint client = ViewportToClient(*keep->view, viewportPos);
    NMITEMACTIVATE nm;
    nm.hdr.code = code;
    nm.iItem = idx.isValid() ? idx.row() : -1;
    nm.iSubItem = idx.isValid() ? idx.column() : 0;
    nm.ptAction = POINT{client.x(), client.y()};
    if (keep->Valid(nm.iItem)) {
        nm.lParam = keep->At(nm.iItem).param;
    }
    NotifyControl(keep->hwnd, nm.hdr);
}

}  // namespace

ListView::ListView(std::shared_ptr<ListData> data, QWidget* parent)
    : QTableView(parent), d(std::move(data)) {}

QRect ListView::CellRect(int row, int col) const {
    return d->model ? visualRect(d->model->index(row, col)) : QRect();
}

QRect ListView::CheckRectOf(int row) {
    if (!d->model) {
        return {};
    }
    QStyleOptionViewItem opt;
    initViewItemOption(&opt);
    QModelIndex idx = d->model->index(row, 0);
    opt.rect = visualRect(idx);
    return static_cast<ListDelegate*>(itemDelegate())->CheckRect(opt, idx);
}

void ListView::paintEvent(QPaintEvent* e) {
    NMLVCUSTOMDRAW cd;
    std::shared_ptr<ListData> keep = d;
    d->prepaint = NotifyPrePaint(d->hwnd, *this, cd.nmcd);
    d->paintRow = -1;
    if (!DataOf(keep->hwnd)) {
        return;
    }
    QTableView::paintEvent(e);
    if (d->prepaint & CDRF_NOTIFYPOSTPAINT) {
        QPainter p(viewport());
        CPainterDC dc(&p);
        cd.nmcd.dwDrawStage = CDDS_POSTPAINT;
        cd.nmcd.hdc = dc.GetSafeHdc();
        NotifyControl(d->hwnd, cd.nmcd.hdr);
    }
}

void ListView::mousePressEvent(QMouseEvent* e) {
    d->skipClick = false;
    Batch b(d);
    QTableView::mousePressEvent(e);
}

void ListView::mouseReleaseEvent(QMouseEvent* e) {
    std::shared_ptr<ListData> keep = d;
    {
        Batch b(keep);
        QTableView::mouseReleaseEvent(e);
    }
    if (keep->skipClick) {
        keep->skipClick = false;
        return;
    }
    if (e->button() == Qt::LeftButton) {
        Activate(keep, NM_CLICK, e->position().toPoint());
    }
    if (e->button() == Qt::RightButton) {
        Activate(keep, NM_RCLICK, e->position().toPoint());
    }
}

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
    std::shared_ptr<ListData> keep = d;
    {
        Batch b(keep);
        QTableView::mouseDoubleClickEvent(e);
    }
    keep->skipClick = true;
    Activate(keep, e->button() == Qt::RightButton ? NM_RDBLCLK : NM_DBLCLK,
             e->position().toPoint());
}

void ListView::keyPressEvent(QKeyEvent* e) {
    Batch b(d);
    QTableView::keyPressEvent(e);
}

void ApplyExStyle(ListData& d) {
    if (!d.view) {
        return;
    }
    d.view->setShowGrid((d.exStyle & LVS_EX_GRIDLINES) != 0);
    d.view->horizontalHeader()->setSectionsMovable((d.exStyle & LVS_EX_HEADERDRAGDROP) != 0);
    if (d.exStyle & LVS_EX_CHECKBOXES) {
        // Rows of a check-box list start unchecked (state image 1).
        for (auto& r : d.rows) {
            if (STATEIMAGEINDEX(r.state) == 0) {
                r.state |= INDEXTOSTATEIMAGEMASK(1);
            }
        }
    }
    if (d.model) {
        d.model->AllChanged();
    }
    d.view->viewport()->update();
}

void ApplyColours(ListData& d) {
    if (!d.view) {
        return;
    }
    SetBaseColour(*d.view, d.bkColor);
    if (IsColour(d.textColor)) {
        QPalette p = d.view->palette();
        p.setColor(QPalette::Text, ToQColor(d.textColor));
        d.view->setPalette(p);
    }
    d.view->viewport()->update();
}

namespace {

QWidget* CreateList(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto d = std::make_shared<ListData>();
    d->hwnd = rec.hwnd;
    rec.classData = d;
    auto* view = new ListView(d, parent);
    d->view = view;
    auto* model = new ListModel(d, view);
    d->model = model;
    view->setModel(model);
    view->setItemDelegate(new ListDelegate(d, view));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode((rec.style & LVS_SINGLESEL) ? QAbstractItemView::SingleSelection
                                                       : QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    view->setShowGrid(false);
    view->setTabKeyNavigation(false);
    view->setCornerButtonEnabled(false);
    view->verticalHeader()->hide();
    QFontMetrics fm(view->font());
    view->verticalHeader()->setMinimumSectionSize(1);
    view->verticalHeader()->setDefaultSectionSize(fm.height() + 4);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView* header = view->horizontalHeader();
    header->setMinimumSectionSize(0);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setSectionsClickable(!(rec.style & LVS_NOSORTHEADER));
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (rec.style & LVS_NOCOLUMNHEADER) {
        header->hide();
    }
    if (!(rec.exStyle & WS_EX_CLIENTEDGE) && !(rec.style & WS_BORDER)) {
        view->setFrameShape(QFrame::NoFrame);
    }
    HWND hwnd = rec.hwnd;
    QObject::connect(header, &QHeaderView::sectionClicked, view, [hwnd](int section) {
        auto dp = DataOf(hwnd);
        if (!dp) {
            return;
        }
        NMLISTVIEW nm = MakeNm(*dp, LVN_COLUMNCLICK, -1);
        nm.iSubItem = section;
        NotifyControl(hwnd, nm.hdr);
    });
    QObject::connect(header, &QHeaderView::sectionResized, view,
                     [hwnd](int section, int, int size) {
                         auto dp = DataOf(hwnd);
                         if (dp && section >= 0 && section < dp->ColumnCount()) {
                             dp->ColumnAt(section).width = size;
                         }
                     });
    // User actions sync at their end (Batch); any other move of Qt's
    // selection (the first row on focus-in) is Qt's own and is undone.
    auto sync = [hwnd] {
        auto dp = DataOf(hwnd);
        if (dp && dp->syncing == 0 && dp->batch == 0) {
            PushAll(*dp);
        }
    };
    QObject::connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, view, sync);
    QObject::connect(view->selectionModel(), &QItemSelectionModel::currentChanged, view, sync);
    return view;
}

const ControlRegistration g_registration{
    {WC_LISTVIEW, "CListCtrl", &CreateList, &ListProc, &MakeWrapper<CListCtrl>},
    {{"LVS_ICON", LVS_ICON},
     {"LVS_REPORT", LVS_REPORT},
     {"LVS_SMALLICON", LVS_SMALLICON},
     {"LVS_LIST", LVS_LIST},
     {"LVS_SINGLESEL", LVS_SINGLESEL},
     {"LVS_SHOWSELALWAYS", LVS_SHOWSELALWAYS},
     {"LVS_SORTASCENDING", LVS_SORTASCENDING},
     {"LVS_SORTDESCENDING", LVS_SORTDESCENDING},
     {"LVS_NOLABELWRAP", LVS_NOLABELWRAP},
     {"LVS_AUTOARRANGE", LVS_AUTOARRANGE},
     {"LVS_EDITLABELS", LVS_EDITLABELS},
     {"LVS_NOSCROLL", LVS_NOSCROLL},
     {"LVS_NOCOLUMNHEADER", LVS_NOCOLUMNHEADER},
     {"LVS_NOSORTHEADER", LVS_NOSORTHEADER}}};

}  // namespace
}  // namespace listview

// ---- Test driver side ---------------------------------------------------------------------

using listview::DataOf;

bool CControlsDriver::ClickListItem(CWnd& list, int row, int col, bool right, bool twice) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view || !d->view->isEnabled()) {
        return false;
    }
    QRect r = d->view->CellRect(row, col);
    QPoint pos = r.isValid()
                     ? r.center()
                     : QPoint(d->view->viewport()->width() - 2, d->view->viewport()->height() - 2);
    if (r.isValid()) {
        pos.setX(std::min(r.right() - 2, r.left() + 40));
    }
    DriverMouse(d->view->viewport(), pos, right ? Qt::RightButton : Qt::LeftButton, twice);
    return true;
}

bool CControlsDriver::ToggleListCheck(CWnd& list, int row) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view || !d->Valid(row) || !(d->exStyle & LVS_EX_CHECKBOXES)) {
        return false;
    }
    QRect r = d->view->CheckRectOf(row);
    if (!r.isValid()) {
        return false;
    }
    DriverMouse(d->view->viewport(), r.center(), Qt::LeftButton, false);
    return true;
}

bool CControlsDriver::ClickListColumn(CWnd& list, int col) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view || col < 0 || col >= d->ColumnCount()) {
        return false;
    }
    QHeaderView* h = d->view->horizontalHeader();
    int x = h->sectionViewportPosition(col) + h->sectionSize(col) / 2;
    DriverMouse(h->viewport(), QPoint(x, h->height() / 2), Qt::LeftButton, false);
    return true;
}

bool CControlsDriver::ListKey(CWnd& list, UINT vk) {
    auto d = DataOf(list.m_hWnd);
    auto [key, text] = QtKeyOf(vk);
    if (!d || !d->view || key == 0) {
        return false;
    }
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(d->view, &press);
    return true;
}

bool CControlsDriver::ListCellRect(CWnd& list, int row, int col, RECT& rect) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view) {
        return false;
    }
    QRect r = d->view->CellRect(row, col);
    if (!r.isValid()) {
        return false;
    }
    rect = ViewportToWindow(*d->view, r);
    return true;
}

}  // namespace mfc

CString CListCtrl::GetItemText(int index, int subItem) const {
    int n = GetItemText(index, subItem, nullptr, 0);
    if (n <= 0) {
        return CString();
    }
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    int got = GetItemText(index, subItem, &buf[0], n + 1);
    buf.resize(static_cast<std::size_t>(std::max(got, 0)));
    return CString(buf.c_str());
}
