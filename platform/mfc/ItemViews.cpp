#include "platform/mfc/ItemViews_p.h"

#include <QStyledItemDelegate>

#include "platform/mfc/CImageList.h"

namespace mfc {

LRESULT NotifyPrePaint(HWND control, const QAbstractItemView& view, NMCUSTOMDRAW& cd) {
    cd.hdr.code = NM_CUSTOMDRAW;
    cd.dwDrawStage = CDDS_PREPAINT;
    cd.rc = RECT{0, 0, view.viewport()->width(), view.viewport()->height()};
    return NotifyControl(control, cd.hdr);
}

void FillItemDraw(NMCUSTOMDRAW& cd, DWORD stage, HDC dc, const QRect& rect, DWORD_PTR item,
                  UINT state, LPARAM param) {
    cd.hdr.code = NM_CUSTOMDRAW;
    cd.dwDrawStage = stage;
    cd.hdc = dc;
    cd.rc = ToRect(rect);
    cd.dwItemSpec = item;
    cd.uItemState = state;
    cd.lItemlParam = param;
}

void PaintItemColoured(const QStyledItemDelegate& delegate, QPainter* painter,
                       const QStyleOptionViewItem& option, const QModelIndex& index, COLORREF text,
                       COLORREF bk, bool keepOnSelection) {
    QStyleOptionViewItem opt = option;
    if (IsColour(bk)) {
        painter->fillRect(option.rect, ToQColor(bk));
    }
    if (IsColour(text)) {
        opt.palette.setColor(QPalette::Text, ToQColor(text));
        if (keepOnSelection) {
            opt.palette.setColor(QPalette::HighlightedText, ToQColor(text));
        }
    }
    // Qt's own item paint (delegate's override calls this function).
    delegate.QStyledItemDelegate::paint(painter, opt, index);
}

QSize ImageSize(const CImageList* images) {
    int cx = 16, cy = 16;
    if (images) {
        images->GetIconSize(&cx, &cy);
    }
    return QSize(cx, cy);
}

void SetBaseColour(QAbstractItemView& view, COLORREF colour) {
    if (!IsColour(colour)) {
        return;
    }
    QPalette p = view.palette();
    p.setColor(QPalette::Base, ToQColor(colour));
    view.setPalette(p);
}

QPoint ClientToViewport(const QAbstractItemView& view, POINT client) {
    return QPoint(client.x, client.y) - view.viewport()->geometry().topLeft();
}

QPoint ViewportToClient(const QAbstractItemView& view, QPoint point) {
    return point + view.viewport()->geometry().topLeft();
}

QRect ViewportToClient(const QAbstractItemView& view, QRect rect) {
    return rect.translated(view.viewport()->geometry().topLeft());
}

RECT ViewportToWindow(const QAbstractItemView& view, QRect rect) {
    return ToRect(rect.translated(view.viewport()->mapTo(view.window(), QPoint(0, 0))));
}

}  // namespace mfc
