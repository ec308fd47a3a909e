// The list view control class ("SysListView32") on a QTableView: the rows
// live in ListData (the control's state, the truth for every message); the
// Qt model shows them and Qt's selection mirrors the state bits.

#include <QAbstractTableModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CommonControls.h"
#include "platform/mfc/CImageList.h"
#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/CResourceScript.h"
#include "platform/mfc/ControlSupport.h"
#include "platform/mfc/WindowSystem.h"

namespace mfc {

namespace {

constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

struct LvColumn {
    std::string text;
    int fmt = LVCFMT_LEFT;
    int width = 0;
};

struct LvRow {
    std::vector<QString> texts;  // one per column (as shown: paints outnumber reads)
    std::vector<int> images;     // one per column (-1: none)
    LPARAM param = 0;
    UINT state = 0;
};

class ListModel;
class ListView;

struct ListData {
    HWND hwnd = nullptr;
    std::vector<LvColumn> columns;
    std::vector<LvRow> rows;
    DWORD exStyle = 0;
    CImageList* images[3] = {nullptr, nullptr, nullptr};
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF textBkColor = CLR_DEFAULT;
    QPointer<QTableView> view;   // the ListView
    ListModel* model = nullptr;  // owned by the view
    int syncing = 0;             // >0 while the layer moves Qt's selection itself
    int batch = 0;               // >0 while a user action runs (one sync at its end)
    // Custom draw of the paint pass under way.
    LRESULT prepaint = CDRF_DODEFAULT;
    int paintRow = -1;
    LRESULT itemResult = CDRF_DODEFAULT;
    COLORREF itemText = CLR_DEFAULT;
    COLORREF itemBk = CLR_DEFAULT;
    bool skipClick = false;  // the release after a double-click sends no NM_CLICK

    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }
    int ColumnCount() const { return static_cast<int>(columns.size()); }
};

std::shared_ptr<ListData> DataOf(HWND hwnd) {
    return ClassDataOf<ListData>(hwnd, WC_LISTVIEW);
}

class ListModel : public QAbstractTableModel {
public:
    explicit ListModel(std::shared_ptr<ListData> data, QObject* parent)
        : QAbstractTableModel(parent), d(std::move(data)) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(d->rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : d->ColumnCount();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        int r = index.row(), c = index.column();
        if (!d->Valid(r) || c < 0 || c >= d->ColumnCount()) {
            return {};
        }
        const LvRow& row = d->rows[static_cast<std::size_t>(r)];
        switch (role) {
            case Qt::DisplayRole:
                return row.texts[static_cast<std::size_t>(c)];
            case Qt::TextAlignmentRole: {
                int fmt = d->columns[static_cast<std::size_t>(c)].fmt & LVCFMT_JUSTIFYMASK;
                Qt::Alignment a = fmt == LVCFMT_CENTER  ? Qt::AlignHCenter
                                  : fmt == LVCFMT_RIGHT ? Qt::AlignRight
                                                        : Qt::AlignLeft;
                return static_cast<int>(a | Qt::AlignVCenter);
            }
            case Qt::CheckStateRole: {
                if (c != 0 || !(d->exStyle & LVS_EX_CHECKBOXES)) {
                    return {};
                }
                UINT img = STATEIMAGEINDEX(row.state);
                if (img == 0) {
                    return {};
                }
                return img == 2 ? Qt::Checked : Qt::Unchecked;
            }
            case Qt::DecorationRole: {
                int image = row.images[static_cast<std::size_t>(c)];
                if (image < 0 || !d->images[LVSIL_SMALL]) {
                    return {};
                }
                if (c > 0 && !(d->exStyle & LVS_EX_SUBITEMIMAGES)) {
                    return {};
                }
                const QImage* img = d->images[LVSIL_SMALL]->Image(image);
                return img ? QVariant(*img) : QVariant();
            }
            default:
                return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o != Qt::Horizontal || section < 0 || section >= d->ColumnCount()) {
            return {};
        }
        const LvColumn& col = d->columns[static_cast<std::size_t>(section)];
        if (role == Qt::DisplayRole) {
            return Q(col.text.c_str());
        }
        if (role == Qt::TextAlignmentRole) {
            int fmt = col.fmt & LVCFMT_JUSTIFYMASK;
            Qt::Alignment a = fmt == LVCFMT_CENTER  ? Qt::AlignHCenter
                              : fmt == LVCFMT_RIGHT ? Qt::AlignRight
                                                    : Qt::AlignLeft;
            return static_cast<int>(a | Qt::AlignVCenter);
        }
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (index.column() == 0 && (d->exStyle & LVS_EX_CHECKBOXES)) {
            f |= Qt::ItemIsUserCheckable;
        }
        return f;
    }

    // A user's click on a check box.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void RowsInserted(int first, int last) { beginInsertRows({}, first, last); }
    void RowsInsertedEnd() { endInsertRows(); }
    void RowsRemove(int first, int last) { beginRemoveRows({}, first, last); }
    void RowsRemoveEnd() { endRemoveRows(); }
    void ColumnsInsert(int first) { beginInsertColumns({}, first, first); }
    void ColumnsInsertEnd() { endInsertColumns(); }
    void ColumnsRemove(int first) { beginRemoveColumns({}, first, first); }
    void ColumnsRemoveEnd() { endRemoveColumns(); }
    void Reset(bool begin) { begin ? beginResetModel() : endResetModel(); }
    void Changed(int row, int col = -1) {
        if (!d->Valid(row) || d->ColumnCount() == 0) {
            return;
        }
        int c0 = col < 0 ? 0 : col, c1 = col < 0 ? d->ColumnCount() - 1 : col;
        emit dataChanged(index(row, c0), index(row, c1));
    }
    void AllChanged() {
        if (d->rows.empty() || d->ColumnCount() == 0) {
            return;
        }
        emit dataChanged(index(0, 0),
                         index(static_cast<int>(d->rows.size()) - 1, d->ColumnCount() - 1));
    }
    void HeaderChanged(int col) { emit headerDataChanged(Qt::Horizontal, col, col); }
    // Reorders the rows: newOrder[i] is the old index of new row i.
    void Permute(const std::vector<int>& newOrder) {
        emit layoutAboutToBeChanged();
        std::vector<LvRow> rows;
        rows.reserve(newOrder.size());
        std::vector<int> where(newOrder.size());
        for (std::size_t i = 0; i < newOrder.size(); ++i) {
            rows.push_back(std::move(d->rows[static_cast<std::size_t>(newOrder[i])]));
            where[static_cast<std::size_t>(newOrder[i])] = static_cast<int>(i);
        }
        d->rows = std::move(rows);
        QModelIndexList from = persistentIndexList(), to;
        for (const QModelIndex& i : from) {
            to << index(where[static_cast<std::size_t>(i.row())], i.column());
        }
        changePersistentIndexList(from, to);
        emit layoutChanged();
    }

    std::shared_ptr<ListData> d;
};

// ---- State changes and notifications ---------------------------------------------

NMLISTVIEW MakeNm(ListData& d, UINT code, int row) {
    NMLISTVIEW nm;
    nm.hdr.code = code;
    nm.iItem = row;
    if (d.Valid(row)) {
        nm.lParam = d.rows[static_cast<std::size_t>(row)].param;
    }
    return nm;
}

// Mirrors row's selection and focus bits into Qt's selection.
void PushRow(ListData& d, int row) {
    if (!d.view || !d.model || !d.Valid(row) || d.ColumnCount() == 0) {
        return;
    }
    QItemSelectionModel* sm = d.view->selectionModel();
    ++d.syncing;
    UINT s = d.rows[static_cast<std::size_t>(row)].state;
    QModelIndex idx = d.model->index(row, 0);
    sm->select(idx,
               ((s & LVIS_SELECTED) ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                   QItemSelectionModel::Rows);
    if (s & LVIS_FOCUSED) {
        sm->setCurrentIndex(idx, QItemSelectionModel::NoUpdate);
    } else if (sm->currentIndex().row() == row) {
        sm->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    --d.syncing;
}

void PushAll(ListData& d) {
    if (!d.view || !d.model) {
        return;
    }
    ++d.syncing;
    d.view->selectionModel()->clearSelection();
    d.view->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    --d.syncing;
    for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
        if (d.rows[static_cast<std::size_t>(r)].state & kSelFocus) {
            PushRow(d, r);
        }
    }
}

// Changes the state bits of mask of row: LVN_ITEMCHANGING (a non-zero answer
// refuses), then the change, then LVN_ITEMCHANGED with the old and new states.
// fromUser: Qt shows the change already (a refusal undoes it there).
bool ChangeState(std::shared_ptr<ListData> dp, int row, UINT state, UINT mask, bool fromUser) {
    ListData& d = *dp;
    if (!d.Valid(row)) {
        return false;
    }
    UINT old = d.rows[static_cast<std::size_t>(row)].state;
    UINT now = (old & ~mask) | (state & mask);
    // Only one row of a single-selection list is selected.
    if (d.view && d.view->selectionMode() == QAbstractItemView::SingleSelection &&
        (now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && !fromUser) {
        for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
            if (r != row && (d.rows[static_cast<std::size_t>(r)].state & LVIS_SELECTED)) {
                ChangeState(dp, r, 0, LVIS_SELECTED, false);
            }
        }
        if (!d.Valid(row)) {
            return false;
        }
    }
    if (now & LVIS_FOCUSED && !(old & LVIS_FOCUSED)) {
        // One focused row at most.
        for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
            if (r != row && (d.rows[static_cast<std::size_t>(r)].state & LVIS_FOCUSED)) {
                d.rows[static_cast<std::size_t>(r)].state &= ~LVIS_FOCUSED;
            }
        }
    }
    if (now == old) {
        return true;
    }
    NMLISTVIEW nm = MakeNm(d, LVN_ITEMCHANGING, row);
    nm.uOldState = old;
    nm.uNewState = now;
    nm.uChanged = LVIF_STATE;
    if (NotifyControl(d.hwnd, nm.hdr) != 0) {
        if (fromUser) {
            PushRow(d, row);
            if (d.model) {
                d.model->Changed(row, 0);
            }
        }
        return false;
    }
    if (!DataOf(d.hwnd) || !d.Valid(row)) {
        return false;
    }
    d.rows[static_cast<std::size_t>(row)].state = now;
    if (!fromUser && ((old ^ now) & kSelFocus)) {
        PushRow(d, row);
    }
    if (((old ^ now) & LVIS_STATEIMAGEMASK) && d.model) {
        d.model->Changed(row, 0);
    }
    nm = MakeNm(d, LVN_ITEMCHANGED, row);
    nm.uOldState = old;
    nm.uNewState = now;
    nm.uChanged = LVIF_STATE;
    NotifyControl(d.hwnd, nm.hdr);
    return true;
}

// After a user action: the rows whose Qt selection or focus differs from
// their state bits change, those that lose bits first (as Windows sends them).
void SyncFromQt(std::shared_ptr<ListData> dp) {
    ListData& d = *dp;
    if (!d.view || d.syncing > 0 || d.batch > 0) {
        return;
    }
    QItemSelectionModel* sm = d.view->selectionModel();
    for (int pass = 0; pass < 2; ++pass) {
        for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
            QModelIndex cur = sm->currentIndex();
            UINT qt = (sm->isRowSelected(r, QModelIndex()) ? LVIS_SELECTED : 0u) |
                      (cur.isValid() && cur.row() == r ? LVIS_FOCUSED : 0u);
            UINT have = d.rows[static_cast<std::size_t>(r)].state & kSelFocus;
            if (qt == have) {
                continue;
            }
            bool loses = (have & ~qt) != 0;
            if ((pass == 0) != loses) {
                continue;
            }
            if (pass == 0) {
                // Losing bits first; gained bits of the same row follow in pass 1.
                ChangeState(dp, r, have & qt, kSelFocus, true);
            } else {
                ChangeState(dp, r, qt, kSelFocus, true);
            }
        }
    }
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0 || !d->Valid(index.row())) {
        return false;
    }
    bool checked = value.toInt() == Qt::Checked;
    ChangeState(d, index.row(), INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK, true);
    return true;
}

// ---- Drawing ------------------------------------------------------------------------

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
                d->paintRow = row;
                NMLVCUSTOMDRAW cd;
                cd.nmcd.hdr.code = NM_CUSTOMDRAW;
                cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
                cd.nmcd.hdc = dc.GetSafeHdc();
                QRect rr = option.rect;
                rr.setLeft(0);
                rr.setRight(d->view ? d->view->viewport()->width() : rr.right());
                cd.nmcd.rc = ToRect(rr);
                cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
                UINT st = d->rows[static_cast<std::size_t>(row)].state;
                cd.nmcd.uItemState = ((st & LVIS_SELECTED) ? CDIS_SELECTED : 0u) |
                                     ((st & LVIS_FOCUSED) ? CDIS_FOCUS : 0u);
                cd.nmcd.lItemlParam = d->rows[static_cast<std::size_t>(row)].param;
                cd.clrText = text;
                cd.clrTextBk = bk;
                d->itemResult = NotifyControl(d->hwnd, cd.nmcd.hdr);
                d->itemText = cd.clrText;
                d->itemBk = cd.clrTextBk;
            }
            if (!DataOf(d->hwnd) || !d->Valid(row)) {
                return;
            }
            if (d->itemResult & CDRF_SKIPDEFAULT) {
                return;
            }
            text = d->itemText;
            bk = d->itemBk;
            if (d->itemResult & CDRF_NOTIFYSUBITEMDRAW) {
                NMLVCUSTOMDRAW cd;
                cd.nmcd.hdr.code = NM_CUSTOMDRAW;
                cd.nmcd.dwDrawStage = CDDS_ITEMPREPAINT | CDDS_SUBITEM;
                cd.nmcd.hdc = dc.GetSafeHdc();
                QRect r = option.rect;
                cd.nmcd.rc = ToRect(r);
                cd.nmcd.dwItemSpec = static_cast<DWORD_PTR>(row);
                cd.nmcd.lItemlParam = d->rows[static_cast<std::size_t>(row)].param;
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
        if (IsColour(bk)) {
            painter->fillRect(option.rect, ToQColor(bk));
        }
        if (IsColour(text)) {
            opt.palette.setColor(QPalette::Text, ToQColor(text));
        }
        QStyledItemDelegate::paint(painter, opt, index);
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

class ListView : public QTableView {
public:
    ListView(std::shared_ptr<ListData> data, QWidget* parent)
        : QTableView(parent), d(std::move(data)) {}

    QRect CellRect(int row, int col) const {
        if (!d->model) {
            return {};
        }
        return visualRect(d->model->index(row, col));
    }
    QRect CheckRectOf(int row) {
        if (!d->model) {
            return {};
        }
        QStyleOptionViewItem opt;
        initViewItemOption(&opt);
        QModelIndex idx = d->model->index(row, 0);
        opt.rect = visualRect(idx);
        auto* del = static_cast<ListDelegate*>(itemDelegate());
        return del->CheckRect(opt, idx);
    }

    struct Batch {
        explicit Batch(ListView& v) : view(v), keep(v.d) { ++keep->batch; }
        ~Batch() {
            --keep->batch;
            SyncFromQt(keep);
        }
        ListView& view;
        std::shared_ptr<ListData> keep;
    };

protected:
    void paintEvent(QPaintEvent* e) override {
        NMLVCUSTOMDRAW cd;
        cd.nmcd.hdr.code = NM_CUSTOMDRAW;
        cd.nmcd.dwDrawStage = CDDS_PREPAINT;
        cd.nmcd.rc = RECT{0, 0, viewport()->width(), viewport()->height()};
        std::shared_ptr<ListData> keep = d;
        d->prepaint = NotifyControl(d->hwnd, cd.nmcd.hdr);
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
    void mousePressEvent(QMouseEvent* e) override {
        d->skipClick = false;
        Batch b(*this);
        QTableView::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        std::shared_ptr<ListData> keep = d;
        {
            Batch b(*this);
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
    void mouseDoubleClickEvent(QMouseEvent* e) override {
        std::shared_ptr<ListData> keep = d;
        {
            Batch b(*this);
            QTableView::mouseDoubleClickEvent(e);
        }
        keep->skipClick = true;
        Activate(keep, e->button() == Qt::RightButton ? NM_RDBLCLK : NM_DBLCLK,
                 e->position().toPoint());
    }
    void keyPressEvent(QKeyEvent* e) override {
        Batch b(*this);
        QTableView::keyPressEvent(e);
    }

private:
    static void Activate(const std::shared_ptr<ListData>& keep, UINT code, QPoint viewportPos) {
        if (!keep->view || !DataOf(keep->hwnd)) {
            return;
        }
        QModelIndex idx = keep->view->indexAt(viewportPos);
        QPoint client = viewportPos + keep->view->viewport()->geometry().topLeft();
        NMITEMACTIVATE nm;
        nm.hdr.code = code;
        nm.iItem = idx.isValid() ? idx.row() : -1;
        nm.iSubItem = idx.isValid() ? idx.column() : 0;
        nm.ptAction = POINT{client.x(), client.y()};
        if (keep->Valid(nm.iItem)) {
            nm.lParam = keep->rows[static_cast<std::size_t>(nm.iItem)].param;
        }
        NotifyControl(keep->hwnd, nm.hdr);
    }

public:
    std::shared_ptr<ListData> d;
};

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
    QPalette p = d.view->palette();
    if (IsColour(d.bkColor)) {
        p.setColor(QPalette::Base, ToQColor(d.bkColor));
    }
    if (IsColour(d.textColor)) {
        p.setColor(QPalette::Text, ToQColor(d.textColor));
    }
    d.view->setPalette(p);
    d.view->viewport()->update();
}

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
                             dp->columns[static_cast<std::size_t>(section)].width = size;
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

int ClampInsert(int index, int count) {
    return (index < 0 || index > count) ? count : index;
}

LRESULT ListProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto dp = std::static_pointer_cast<ListData>(rec.classData);
    if (!dp || !dp->view || !dp->model) {
        handled = false;
        return 0;
    }
    ListData& d = *dp;
    auto* view = static_cast<ListView*>(d.view.data());
    ListModel* model = d.model;
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    auto* item = reinterpret_cast<LVITEM*>(lParam);
    auto* column = reinterpret_cast<LVCOLUMN*>(lParam);
    QPoint viewportOffset = view->viewport()->geometry().topLeft();
    switch (message) {
        // ---- Columns ----
        case LVM_INSERTCOLUMN: {
            if (!column) {
                return -1;
            }
            int at = ClampInsert(index, d.ColumnCount());
            LvColumn c;
            if (column->mask & LVCF_TEXT) {
                c.text = column->pszText ? column->pszText : "";
            }
            if (column->mask & LVCF_FMT) {
                c.fmt = column->fmt;
            }
            c.width = (column->mask & LVCF_WIDTH) ? std::max(column->cx, 0) : 0;
            model->ColumnsInsert(at);
            d.columns.insert(d.columns.begin() + at, c);
            for (auto& r : d.rows) {
                r.texts.insert(r.texts.begin() + at, QString());
                r.images.insert(r.images.begin() + at, -1);
            }
            model->ColumnsInsertEnd();
            view->setColumnWidth(at, c.width);
            return at;
        }
        case LVM_DELETECOLUMN: {
            if (index < 0 || index >= d.ColumnCount()) {
                return FALSE;
            }
            model->ColumnsRemove(index);
            d.columns.erase(d.columns.begin() + index);
            for (auto& r : d.rows) {
                r.texts.erase(r.texts.begin() + index);
                r.images.erase(r.images.begin() + index);
            }
            model->ColumnsRemoveEnd();
            return TRUE;
        }
        case LVM_SETCOLUMN: {
            if (!column || index < 0 || index >= d.ColumnCount()) {
                return FALSE;
            }
            LvColumn& c = d.columns[static_cast<std::size_t>(index)];
            if (column->mask & LVCF_TEXT) {
                c.text = column->pszText ? column->pszText : "";
            }
            if (column->mask & LVCF_FMT) {
                c.fmt = column->fmt;
            }
            if (column->mask & LVCF_WIDTH) {
                c.width = std::max(column->cx, 0);
                view->setColumnWidth(index, c.width);
            }
            model->HeaderChanged(index);
            model->AllChanged();
            return TRUE;
        }
        case LVM_GETCOLUMN: {
            if (!column || index < 0 || index >= d.ColumnCount()) {
                return FALSE;
            }
            const LvColumn& c = d.columns[static_cast<std::size_t>(index)];
            if (column->mask & LVCF_FMT) {
                column->fmt = c.fmt;
            }
            if (column->mask & LVCF_WIDTH) {
                column->cx = view->columnWidth(index);
            }
            if (column->mask & LVCF_SUBITEM) {
                column->iSubItem = index;
            }
            if ((column->mask & LVCF_TEXT) && column->pszText && column->cchTextMax > 0) {
                CopyWindowText(c.text, static_cast<WPARAM>(column->cchTextMax),
                               reinterpret_cast<LPARAM>(column->pszText));
            }
            return TRUE;
        }
        case LVM_GETCOLUMNWIDTH:
            return index >= 0 && index < d.ColumnCount() ? view->columnWidth(index) : 0;
        case LVM_SETCOLUMNWIDTH: {
            if (index < 0 || index >= d.ColumnCount()) {
                return FALSE;
            }
            int cx = static_cast<int>(lParam);
            if (cx == LVSCW_AUTOSIZE || cx == LVSCW_AUTOSIZE_USEHEADER) {
                view->resizeColumnToContents(index);
            } else {
                view->setColumnWidth(index, std::max(cx, 0));
            }
            d.columns[static_cast<std::size_t>(index)].width = view->columnWidth(index);
            return TRUE;
        }
        case LVM_GETCOLUMNCOUNT:
            return d.ColumnCount();
        case LVM_GETCOLUMNORDERARRAY: {
            auto* order = reinterpret_cast<int*>(lParam);
            int n = index < 0 ? d.ColumnCount() : std::min(index, d.ColumnCount());
            if (!order) {
                return FALSE;
            }
            for (int v = 0; v < n; ++v) {
                order[v] = view->horizontalHeader()->logicalIndex(v);
            }
            return TRUE;
        }
        case LVM_SETCOLUMNORDERARRAY: {
            const auto* order = reinterpret_cast<const int*>(lParam);
            if (!order || index != d.ColumnCount()) {
                return FALSE;
            }
            QHeaderView* h = view->horizontalHeader();
            for (int v = 0; v < index; ++v) {
                if (order[v] < 0 || order[v] >= d.ColumnCount()) {
                    return FALSE;
                }
                h->moveSection(h->visualIndex(order[v]), v);
            }
            return TRUE;
        }

        // ---- Items ----
        case LVM_INSERTITEM: {
            if (!item || d.rows.size() >= 1000000) {
                return -1;
            }
            int at = ClampInsert(item->iItem, static_cast<int>(d.rows.size()));
            LvRow r;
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
            UINT sel = r.state & kSelFocus;
            r.state &= ~kSelFocus;
            ++d.syncing;
            model->RowsInserted(at, at);
            d.rows.insert(d.rows.begin() + at, std::move(r));
            model->RowsInsertedEnd();
            --d.syncing;
            NMLISTVIEW nm = MakeNm(d, LVN_INSERTITEM, at);
            NotifyControl(rec.hwnd, nm.hdr);
            if (sel && DataOf(rec.hwnd)) {
                ChangeState(dp, at, sel, kSelFocus, false);
            }
            return at;
        }
        case LVM_DELETEITEM: {
            if (!d.Valid(index)) {
                return FALSE;
            }
            NMLISTVIEW nm = MakeNm(d, LVN_DELETEITEM, index);
            NotifyControl(rec.hwnd, nm.hdr);
            if (!DataOf(rec.hwnd) || !d.Valid(index)) {
                return FALSE;
            }
            ++d.syncing;
            model->RowsRemove(index, index);
            d.rows.erase(d.rows.begin() + index);
            model->RowsRemoveEnd();
            --d.syncing;
            PushAll(d);
            return TRUE;
        }
        case LVM_DELETEALLITEMS: {
            NMLISTVIEW nm = MakeNm(d, LVN_DELETEALLITEMS, -1);
            bool quiet = NotifyControl(rec.hwnd, nm.hdr) != 0;
            if (!DataOf(rec.hwnd)) {
                return FALSE;
            }
            if (!quiet) {
                for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
                    NMLISTVIEW one = MakeNm(d, LVN_DELETEITEM, r);
                    NotifyControl(rec.hwnd, one.hdr);
                    if (!DataOf(rec.hwnd)) {
                        return FALSE;
                    }
                }
            }
            ++d.syncing;
            model->Reset(true);
            d.rows.clear();
            model->Reset(false);
            --d.syncing;
            return TRUE;
        }
        case LVM_GETITEMCOUNT:
            return static_cast<LRESULT>(d.rows.size());
        case LVM_SETITEM: {
            if (!item || !d.Valid(item->iItem)) {
                return FALSE;
            }
            int sub = item->iSubItem;
            if (sub < 0 || (sub >= d.ColumnCount() && (item->mask & (LVIF_TEXT | LVIF_IMAGE)))) {
                return FALSE;
            }
            LvRow& r = d.rows[static_cast<std::size_t>(item->iItem)];
            if (item->mask & LVIF_TEXT) {
                r.texts[static_cast<std::size_t>(sub)] = Q(item->pszText);
            }
            if (item->mask & LVIF_IMAGE) {
                r.images[static_cast<std::size_t>(sub)] = item->iImage;
            }
            if (item->mask & LVIF_PARAM) {
                r.param = item->lParam;
            }
            model->Changed(item->iItem);
            if ((item->mask & LVIF_STATE) && sub == 0) {
                ChangeState(dp, item->iItem, item->state, item->stateMask, false);
            }
            return TRUE;
        }
        case LVM_GETITEM: {
            if (!item || !d.Valid(item->iItem)) {
                return FALSE;
            }
            const LvRow& r = d.rows[static_cast<std::size_t>(item->iItem)];
            int sub = item->iSubItem;
            if (sub < 0 || sub >= std::max(d.ColumnCount(), 1)) {
                return FALSE;
            }
            if ((item->mask & LVIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                CopyWindowText(
                    sub < d.ColumnCount() ? r.texts[static_cast<std::size_t>(sub)].toStdString()
                                          : std::string(),
                    static_cast<WPARAM>(item->cchTextMax), reinterpret_cast<LPARAM>(item->pszText));
            }
            if ((item->mask & LVIF_IMAGE) && sub < d.ColumnCount()) {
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
        case LVM_SETITEMTEXT: {
            if (!item || !d.Valid(index) || item->iSubItem < 0 ||
                item->iSubItem >= d.ColumnCount()) {
                return FALSE;
            }
            d.rows[static_cast<std::size_t>(index)]
                .texts[static_cast<std::size_t>(item->iSubItem)] = Q(item->pszText);
            model->Changed(index, item->iSubItem);
            return TRUE;
        }
        case LVM_GETITEMTEXT: {
            if (!item) {
                return 0;
            }
            std::string text;
            if (d.Valid(index) && item->iSubItem >= 0 && item->iSubItem < d.ColumnCount()) {
                text = d.rows[static_cast<std::size_t>(index)]
                           .texts[static_cast<std::size_t>(item->iSubItem)]
                           .toStdString();
            }
            // Without a buffer: the length, so that GetItemText can size its string.
            if (!item->pszText) {
                return static_cast<LRESULT>(text.size());
            }
            return CopyWindowText(text, static_cast<WPARAM>(std::max(item->cchTextMax, 0)),
                                  reinterpret_cast<LPARAM>(item->pszText));
        }
        case LVM_SETITEMSTATE: {
            if (!item) {
                return FALSE;
            }
            if (index == -1) {
                for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
                    ChangeState(dp, r, item->state, item->stateMask, false);
                }
                return TRUE;
            }
            return ChangeState(dp, index, item->state, item->stateMask, false) ? TRUE : FALSE;
        }
        case LVM_GETITEMSTATE:
            return d.Valid(index)
                       ? static_cast<LRESULT>(d.rows[static_cast<std::size_t>(index)].state &
                                              static_cast<UINT>(lParam))
                       : 0;
        case LVM_GETNEXTITEM: {
            UINT flags = static_cast<UINT>(lParam);
            for (int r = std::max(index + 1, 0); r < static_cast<int>(d.rows.size()); ++r) {
                UINT s = d.rows[static_cast<std::size_t>(r)].state;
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
        case LVM_GETSELECTEDCOUNT:
            return std::count_if(d.rows.begin(), d.rows.end(),
                                 [](const LvRow& r) { return (r.state & LVIS_SELECTED) != 0; });
        case LVM_ENSUREVISIBLE:
            if (!d.Valid(index) || d.ColumnCount() == 0) {
                return FALSE;
            }
            view->scrollTo(model->index(index, 0));
            return TRUE;

        // ---- Styles, images, colours ----
        case LVM_SETEXTENDEDLISTVIEWSTYLE: {
            DWORD old = d.exStyle;
            DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
            d.exStyle = (d.exStyle & ~mask) | (static_cast<DWORD>(lParam) & mask);
            ApplyExStyle(d);
            return old;
        }
        case LVM_GETEXTENDEDLISTVIEWSTYLE:
            return d.exStyle;
        case LVM_SETIMAGELIST: {
            if (index < 0 || index > 2) {
                return 0;
            }
            CImageList* old = d.images[index];
            d.images[index] = reinterpret_cast<CImageList*>(lParam);
            if (index == LVSIL_SMALL && d.images[index]) {
                int cx = 16, cy = 16;
                d.images[index]->GetIconSize(&cx, &cy);
                view->setIconSize(QSize(cx, cy));
                view->verticalHeader()->setDefaultSectionSize(
                    std::max(view->verticalHeader()->defaultSectionSize(), cy + 2));
            }
            model->AllChanged();
            return reinterpret_cast<LRESULT>(old);
        }
        case LVM_SETBKCOLOR:
            d.bkColor = static_cast<COLORREF>(lParam);
            ApplyColours(d);
            return TRUE;
        case LVM_SETTEXTCOLOR:
            d.textColor = static_cast<COLORREF>(lParam);
            ApplyColours(d);
            return TRUE;
        case LVM_SETTEXTBKCOLOR:
            d.textBkColor = static_cast<COLORREF>(lParam);
            view->viewport()->update();
            return TRUE;
        case LVM_REDRAWITEMS:
        case LVM_UPDATE:
            view->viewport()->update();
            return TRUE;
        case LVM_GETTOPINDEX: {
            int row = view->rowAt(0);
            return row < 0 ? 0 : row;
        }
        case LVM_GETCOUNTPERPAGE: {
            int h = view->verticalHeader()->defaultSectionSize();
            return h > 0 ? view->viewport()->height() / h : 0;
        }

        // ---- Geometry ----
        case LVM_HITTEST:
        case LVM_SUBITEMHITTEST: {
            auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
            if (!info) {
                return -1;
            }
            QPoint p = QPoint(info->pt.x, info->pt.y) - viewportOffset;
            QModelIndex idx = view->indexAt(p);
            info->iItem = idx.isValid() ? idx.row() : -1;
            info->iSubItem = idx.isValid() ? idx.column() : 0;
            info->flags = LVHT_NOWHERE;
            if (idx.isValid()) {
                info->flags = LVHT_ONITEMLABEL;
                if (idx.column() == 0 && (d.exStyle & LVS_EX_CHECKBOXES) &&
                    view->CheckRectOf(idx.row()).contains(p)) {
                    info->flags = LVHT_ONITEMSTATEICON;
                }
            }
            return info->iItem;
        }
        case LVM_GETITEMRECT:
        case LVM_GETSUBITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r || !d.Valid(index) || d.ColumnCount() == 0) {
                return FALSE;
            }
            int sub = message == LVM_GETSUBITEMRECT ? r->top : 0;
            if (sub < 0 || sub >= d.ColumnCount()) {
                return FALSE;
            }
            QRect q = view->CellRect(index, sub);
            if (message == LVM_GETITEMRECT && r->left == LVIR_BOUNDS) {
                q.setLeft(-view->horizontalScrollBar()->value());
                q.setWidth(view->horizontalHeader()->length());
            }
            q.translate(viewportOffset);
            *r = ToRect(q);
            return TRUE;
        }

        // ---- Sorting ----
        case LVM_SORTITEMS:
        case LVM_SORTITEMSEX: {
            auto compare = reinterpret_cast<PFNLVCOMPARE>(lParam);
            if (!compare) {
                return FALSE;
            }
            std::vector<int> order(d.rows.size());
            std::iota(order.begin(), order.end(), 0);
            std::vector<LPARAM> params;
            for (const auto& r : d.rows) {
                params.push_back(r.param);
            }
            bool byIndex = message == LVM_SORTITEMSEX;
            // The compare function may read the list (by index); the rows stay
            // in place until the order is known.
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                LPARAM x = byIndex ? a : params[static_cast<std::size_t>(a)];
                LPARAM y = byIndex ? b : params[static_cast<std::size_t>(b)];
                return compare(x, y, static_cast<LPARAM>(wParam)) < 0;
            });
            if (!DataOf(rec.hwnd) || order.size() != d.rows.size()) {
                return FALSE;
            }
            ++d.syncing;
            model->Permute(order);
            --d.syncing;
            PushAll(d);
            view->viewport()->update();
            return TRUE;
        }

        case WM_STYLECHANGED:
            view->setSelectionMode((rec.style & LVS_SINGLESEL)
                                       ? QAbstractItemView::SingleSelection
                                       : QAbstractItemView::ExtendedSelection);
            view->horizontalHeader()->setVisible(!(rec.style & LVS_NOCOLUMNHEADER));
            return 0;
        default:
            handled = false;
            return 0;
    }
}

CWnd* MakeListCtrl() {
    return new CListCtrl;
}

const bool g_registered = [] {
    RegisterControlClass({WC_LISTVIEW, "CListCtrl", &CreateList, &ListProc, &MakeListCtrl});
    for (auto [name, value] : std::initializer_list<std::pair<const char*, DWORD>>{
             {"LVS_ICON", LVS_ICON},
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
             {"LVS_NOSORTHEADER", LVS_NOSORTHEADER}}) {
        RegisterStyleName(name, value);
    }
    return true;
}();

}  // namespace

// ---- Test driver side ---------------------------------------------------------------------

namespace {
void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    QPointF local(pos);
    QPointF global = target->mapToGlobal(local);
    Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent ev(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &ev);
}

// A click as the user makes it: press and release (and a double-click).
void UserClick(QPointer<QWidget> target, QPoint pos, Qt::MouseButton button, bool twice) {
    if (!target) {
        return;
    }
    SendMouse(target, QEvent::MouseButtonPress, pos, button);
    if (target) {
        SendMouse(target, QEvent::MouseButtonRelease, pos, button);
    }
    if (!twice) {
        return;
    }
    if (target) {
        SendMouse(target, QEvent::MouseButtonDblClick, pos, button);
    }
    if (target) {
        SendMouse(target, QEvent::MouseButtonRelease, pos, button);
    }
}
}  // namespace

void DriverMouse(QWidget* target, QPoint pos, Qt::MouseButton button, bool twice) {
    UserClick(target, pos, button, twice);
}

bool CControlsDriver::ClickListItem(CWnd& list, int row, int col, bool right, bool twice) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view || !d->view->isEnabled()) {
        return false;
    }
    QRect r = static_cast<ListView*>(d->view.data())->CellRect(row, col);
    QPoint pos = r.isValid()
                     ? r.center()
                     : QPoint(d->view->viewport()->width() - 2, d->view->viewport()->height() - 2);
    if (r.isValid()) {
        pos.setX(std::min(r.right() - 2, r.left() + 40));
    }
    UserClick(d->view->viewport(), pos, right ? Qt::RightButton : Qt::LeftButton, twice);
    return true;
}

bool CControlsDriver::ToggleListCheck(CWnd& list, int row) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view || !d->Valid(row) || !(d->exStyle & LVS_EX_CHECKBOXES)) {
        return false;
    }
    QRect r = static_cast<ListView*>(d->view.data())->CheckRectOf(row);
    if (!r.isValid()) {
        return false;
    }
    UserClick(d->view->viewport(), r.center(), Qt::LeftButton, false);
    return true;
}

bool CControlsDriver::ClickListColumn(CWnd& list, int col) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view || col < 0 || col >= d->ColumnCount()) {
        return false;
    }
    QHeaderView* h = d->view->horizontalHeader();
    int x = h->sectionViewportPosition(col) + h->sectionSize(col) / 2;
    UserClick(h->viewport(), QPoint(x, h->height() / 2), Qt::LeftButton, false);
    return true;
}

bool CControlsDriver::ListKey(CWnd& list, int qtKey) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view) {
        return false;
    }
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier, qtKey == Qt::Key_Space ? " " : "");
    QCoreApplication::sendEvent(d->view, &press);
    return true;
}

bool CControlsDriver::ListCellRect(CWnd& list, int row, int col, RECT& rect) {
    auto d = DataOf(list.m_hWnd);
    if (!d || !d->view) {
        return false;
    }
    QRect r = static_cast<ListView*>(d->view.data())->CellRect(row, col);
    if (!r.isValid()) {
        return false;
    }
    r.translate(d->view->viewport()->mapTo(d->view->window(), QPoint(0, 0)));
    rect = ToRect(r);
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
