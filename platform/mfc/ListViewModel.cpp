// The list view's model and its state changes with their notifications.

#include <QItemSelectionModel>

#include "platform/mfc/CImageList_p.h"
#include "platform/mfc/ListView_p.h"

namespace mfc {
namespace listview {

std::shared_ptr<ListData> DataOf(HWND hwnd) {
    return ClassDataOf<ListData>(hwnd, WC_LISTVIEW);
}

namespace {
Qt::Alignment AlignmentOf(int fmt) {
    fmt &= LVCFMT_JUSTIFYMASK;
    Qt::Alignment a = fmt == LVCFMT_CENTER  ? Qt::AlignHCenter
                      : fmt == LVCFMT_RIGHT ? Qt::AlignRight
                                            : Qt::AlignLeft;
    return a | Qt::AlignVCenter;
}
}  // namespace

QVariant ListModel::data(const QModelIndex& index, int role) const {
    int r = index.row(), c = index.column();
    if (!d->Valid(r) || c < 0 || c >= d->ColumnCount()) {
        return {};
    }
    const Row& row = d->At(r);
    switch (role) {
        case Qt::DisplayRole:
            return row.texts[static_cast<std::size_t>(c)];
        case Qt::TextAlignmentRole:
            return static_cast<int>(AlignmentOf(d->ColumnAt(c).fmt));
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
            const QImage* img = ImageListImages::Of(*d->images[LVSIL_SMALL], image);
            return img ? QVariant(*img) : QVariant();
        }
        default:
            return {};
    }
}

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const {
    if (o != Qt::Horizontal || section < 0 || section >= d->ColumnCount()) {
        return {};
    }
    const Column& col = d->ColumnAt(section);
    if (role == Qt::DisplayRole) {
        return Q(col.text.c_str());
    }
    if (role == Qt::TextAlignmentRole) {
        return static_cast<int>(AlignmentOf(col.fmt));
    }
    return {};
}

Qt::ItemFlags ListModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() == 0 && (d->exStyle & LVS_EX_CHECKBOXES)) {
        f |= Qt::ItemIsUserCheckable;
    }
    return f;
}

bool ListModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::CheckStateRole || index.column() != 0 || !d->Valid(index.row())) {
        return false;
    }
    bool checked = value.toInt() == Qt::Checked;
    ChangeState(d, index.row(), INDEXTOSTATEIMAGEMASK(checked ? 2 : 1), LVIS_STATEIMAGEMASK, true);
    return true;
}

void ListModel::Changed(int row, int col) {
    if (!d->Valid(row) || d->ColumnCount() == 0) {
        return;
    }
    int c0 = col < 0 ? 0 : col, c1 = col < 0 ? d->ColumnCount() - 1 : col;
    emit dataChanged(index(row, c0), index(row, c1));
}

void ListModel::AllChanged() {
    if (d->rows.empty() || d->ColumnCount() == 0) {
        return;
    }
    emit dataChanged(index(0, 0),
                     index(static_cast<int>(d->rows.size()) - 1, d->ColumnCount() - 1));
}

void ListModel::Permute(const std::vector<int>& newOrder) {
    emit layoutAboutToBeChanged();
    std::vector<Row> rows;
    rows.reserve(newOrder.size());
    std::vector<int> where(newOrder.size());
    for (std::size_t i = 0; i < newOrder.size(); ++i) {
        rows.push_back(std::move(d->At(newOrder[i])));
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

// ---- State changes and notifications ---------------------------------------------

NMLISTVIEW MakeNm(ListData& d, UINT code, int row) {
    NMLISTVIEW nm;
    nm.hdr.code = code;
    nm.iItem = row;
    if (d.Valid(row)) {
        nm.lParam = d.At(row).param;
    }
    return nm;
}

void PushRow(ListData& d, int row) {
    if (!d.view || !d.model || !d.Valid(row) || d.ColumnCount() == 0) {
        return;
    }
    QItemSelectionModel* sm = d.view->selectionModel();
    ++d.syncing;
    UINT s = d.At(row).state;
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
        if (d.At(r).state & kSelFocus) {
            PushRow(d, r);
        }
    }
}

namespace {
// LVN_ITEMCHANGING or LVN_ITEMCHANGED of a state change of row.
LRESULT NotifyStateChange(ListData& d, UINT code, int row, UINT old, UINT now) {
    NMLISTVIEW nm = MakeNm(d, code, row);
    nm.uOldState = old;
    nm.uNewState = now;
    nm.uChanged = LVIF_STATE;
    return NotifyControl(d.hwnd, nm.hdr);
}
}  // namespace

bool ChangeState(const std::shared_ptr<ListData>& dp, int row, UINT state, UINT mask,
                 bool fromUser) {
    ListData& d = *dp;
    if (!d.Valid(row)) {
        return false;
    }
    UINT old = d.At(row).state;
    UINT now = (old & ~mask) | (state & mask);
    // Only one row of a single-selection list is selected.
    if (d.view && d.view->selectionMode() == QAbstractItemView::SingleSelection &&
        (now & LVIS_SELECTED) && !(old & LVIS_SELECTED) && !fromUser) {
        for (int r = 0; r < static_cast<int>(d.rows.size()); ++r) {
            if (r != row && (d.At(r).state & LVIS_SELECTED)) {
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
            if (r != row) {
                d.At(r).state &= ~LVIS_FOCUSED;
            }
        }
    }
    if (now == old) {
        return true;
    }
    if (NotifyStateChange(d, LVN_ITEMCHANGING, row, old, now) != 0) {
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
    d.At(row).state = now;
    if (!fromUser && ((old ^ now) & kSelFocus)) {
        PushRow(d, row);
    }
    if (((old ^ now) & LVIS_STATEIMAGEMASK) && d.model) {
        d.model->Changed(row, 0);
    }
    NotifyStateChange(d, LVN_ITEMCHANGED, row, old, now);
    return true;
}

void SyncFromQt(const std::shared_ptr<ListData>& dp) {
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
            UINT have = d.At(r).state & kSelFocus;
            if (qt == have) {
                continue;
            }
            bool loses = (have & ~qt) != 0;
            if ((pass == 0) != loses) {
                continue;
            }
            // Losing bits first; gained bits of the same row follow in pass 1.
            ChangeState(dp, r, pass == 0 ? (have & qt) : qt, kSelFocus, true);
        }
    }
}

}  // namespace listview
}  // namespace mfc
