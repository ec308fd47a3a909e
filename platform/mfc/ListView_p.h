#pragma once

// The list view control class ("SysListView32", private to the layer): the
// rows live in ListData (the control's state, the truth for every message);
// a Qt table model shows them and Qt's selection mirrors the state bits.
//   ListViewModel.cpp     the model, state changes and their notifications
//   ListViewWidget.cpp    the view, its drawing and input, the driver side
//   ListViewMessages.cpp  the window procedure: one handler per message
// UI thread.

#include <QAbstractTableModel>
#include <QPointer>
#include <QTableView>

#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CListCtrl.h"
#include "platform/mfc/ItemViews_p.h"

namespace mfc {
namespace listview {

constexpr UINT kSelFocus = LVIS_SELECTED | LVIS_FOCUSED;

struct Column {
    std::string text;
    int fmt = LVCFMT_LEFT;
    int width = 0;
};

struct Row {
    std::vector<QString> texts;  // one per column (as shown: paints outnumber reads)
    std::vector<int> images;     // one per column (-1: none)
    LPARAM param = 0;
    UINT state = 0;
};

class ListModel;
class ListView;

struct ListData {
    HWND hwnd = nullptr;
    std::vector<Column> columns;
    std::vector<Row> rows;
    DWORD exStyle = 0;
    CImageList* images[3] = {nullptr, nullptr, nullptr};
    COLORREF bkColor = CLR_DEFAULT;
    COLORREF textColor = CLR_DEFAULT;
    COLORREF textBkColor = CLR_DEFAULT;
    QPointer<ListView> view;
    ListModel* model = nullptr;  // owned by the view
    int syncing = 0;             // >0 while the layer moves Qt's selection itself
    int batch = 0;               // >0 while a user action runs (one sync at its end)
    // Custom draw of the paint pass under way.
    LRESULT prepaint = CDRF_DODEFAULT;
    int paintRow = -1;
    LRESULT itemResult = CDRF_DODEFAULT;
    COLORREF itemText = CLR_DEFAULT;
    COLORREF itemBk = CLR_DEFAULT;
    // The item stage cleared CDIS_SELECTED: the row is drawn as not selected.
    bool itemUnselected = false;
    bool skipClick = false;  // the release after a double-click sends no NM_CLICK

    bool Valid(int row) const { return row >= 0 && row < static_cast<int>(rows.size()); }
    int ColumnCount() const { return static_cast<int>(columns.size()); }
    Row& At(int row) { return rows[static_cast<std::size_t>(row)]; }
    Column& ColumnAt(int col) { return columns[static_cast<std::size_t>(col)]; }
};

// The state of hwnd when it is a live list view; null otherwise.
std::shared_ptr<ListData> DataOf(HWND hwnd);

class ListModel : public QAbstractTableModel {
public:
    ListModel(std::shared_ptr<ListData> data, QObject* parent)
        : QAbstractTableModel(parent), d(std::move(data)) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(d->rows.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : d->ColumnCount();
    }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A user's click on a check box.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void RowsInsert(int first) { beginInsertRows({}, first, first); }
    void RowsInsertEnd() { endInsertRows(); }
    void RowsRemove(int first) { beginRemoveRows({}, first, first); }
    void RowsRemoveEnd() { endRemoveRows(); }
    void ColumnsInsert(int first) { beginInsertColumns({}, first, first); }
    void ColumnsInsertEnd() { endInsertColumns(); }
    void ColumnsRemove(int first) { beginRemoveColumns({}, first, first); }
    void ColumnsRemoveEnd() { endRemoveColumns(); }
    void Reset(bool begin) { begin ? beginResetModel() : endResetModel(); }
    // Row (one column, or all with col -1) changed.
    void Changed(int row, int col = -1);
    void AllChanged();
    void HeaderChanged(int col) { emit headerDataChanged(Qt::Horizontal, col, col); }
    // Reorders the rows: newOrder[i] is the old index of new row i.
    void Permute(const std::vector<int>& newOrder);

    std::shared_ptr<ListData> d;
};

class ListView : public QTableView {
public:
    ListView(std::shared_ptr<ListData> data, QWidget* parent);

    QRect CellRect(int row, int col) const;
    // The row's check box in viewport pixels.
    QRect CheckRectOf(int row);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

public:
    std::shared_ptr<ListData> d;
};

// A notification record of code for row (its item data filled in).
NMLISTVIEW MakeNm(ListData& d, UINT code, int row);
// Mirrors row's (every row's) selection and focus bits into Qt's selection.
void PushRow(ListData& d, int row);
void PushAll(ListData& d);
// Changes the state bits of mask of row: LVN_ITEMCHANGING (a non-zero answer
// refuses), then the change, then LVN_ITEMCHANGED with the old and new states.
// fromUser: Qt shows the change already (a refusal undoes it there).
bool ChangeState(const std::shared_ptr<ListData>& dp, int row, UINT state, UINT mask,
                 bool fromUser);
// After a user action: the rows whose Qt selection or focus differs from
// their state bits change, those that lose bits first (as Windows sends them).
void SyncFromQt(const std::shared_ptr<ListData>& dp);
// Applies the extended style (grid lines, header drag, check boxes) and the colours.
void ApplyExStyle(ListData& d);
void ApplyColours(ListData& d);

// The window procedure of the class.
LRESULT ListProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

}  // namespace listview
}  // namespace mfc
