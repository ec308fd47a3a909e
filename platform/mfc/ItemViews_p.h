#pragma once

// What the list view and the tree view share (private to the layer): the
// message -> handler tables of their window procedures, the custom-draw
// notifications around Qt's paint, image-list sizes, colours and the
// co-ordinate mapping between a control's client area and its viewport.
// UI thread.

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>

#include <cstdint>
#include <memory>

#include "platform/mfc/CommonControls.h"
#include "platform/mfc/ControlSupport_p.h"

class CImageList;

namespace mfc {

// One message to a control whose state is Data (the record's class data).
// The state is held for the call: a notification the handler sends may
// destroy the control, after which Alive() is false (and rec must not be
// touched).
template <typename Data>
struct ControlCall {
    WindowRecord& rec;
    std::shared_ptr<Data> keep;
    Data& d;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;

    // wParam as the index most messages carry there.
    int Index() const { return static_cast<int>(static_cast<std::intptr_t>(wParam)); }
    // lParam as the record most messages point to.
    template <typename T>
    T* Record() const {
        return reinterpret_cast<T*>(lParam);
    }
    bool Alive() const {
        WindowRecord* now = FindRecord(d.hwnd);
        return now && now->classData == keep;
    }
};

// One row of a control's message table.
template <typename Data>
struct ControlHandler {
    UINT message;
    LRESULT (*handle)(ControlCall<Data>& call);
};

// A window procedure over table: the row of message handles it (handled =
// true); messages without a row, and controls whose state or view is gone,
// go to the generic procedure.
template <typename Data, std::size_t N>
LRESULT DispatchControlTable(const ControlHandler<Data> (&table)[N], WindowRecord& rec,
                             UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = false;
    auto data = std::static_pointer_cast<Data>(rec.classData);
    if (!data || !data->view) {
        return 0;
    }
    for (const ControlHandler<Data>& row : table) {
        if (row.message == message) {
            handled = true;
            ControlCall<Data> call{rec, data, *data, message, wParam, lParam};
            return row.handle(call);
        }
    }
    return 0;
}

// NM_CUSTOMDRAW at the pre-paint stage of view's paint; returns the answer
// (CDRF_NOTIFYITEMDRAW asks for the item stages).
LRESULT NotifyPrePaint(HWND control, const QAbstractItemView& view, NMCUSTOMDRAW& cd);

// The common fields of an item stage's record: stage, DC, rectangle, item and state.
void FillItemDraw(NMCUSTOMDRAW& cd, DWORD stage, HDC dc, const QRect& rect, DWORD_PTR item,
                  UINT state, LPARAM param);

// Paints an item as Qt would, with the text colour and background of a
// custom-draw answer (CLR_DEFAULT keeps Qt's). A selected item keeps its
// colour when keepOnSelection.
void PaintItemColoured(const QStyledItemDelegate& delegate, QPainter* painter,
                       const QStyleOptionViewItem& option, const QModelIndex& index, COLORREF text,
                       COLORREF bk, bool keepOnSelection);

// The image size of a list (16x16 when it has none).
QSize ImageSize(const CImageList* images);

// A background colour of the control's palette (CLR_DEFAULT / CLR_NONE: unchanged).
void SetBaseColour(QAbstractItemView& view, COLORREF colour);

// A point of the control's client area in viewport pixels, and back.
QPoint ClientToViewport(const QAbstractItemView& view, POINT client);
QPoint ViewportToClient(const QAbstractItemView& view, QPoint point);
QRect ViewportToClient(const QAbstractItemView& view, QRect rect);

// A viewport rectangle in pixels of the control's top-level window (driver).
RECT ViewportToWindow(const QAbstractItemView& view, QRect rect);

}  // namespace mfc
