#include "platform/mfc/CWindowWidget_p.h"

#include <QCloseEvent>
#include <QPainter>
#include <QResizeEvent>

#include "platform/mfc/WindowSystem_p.h"

namespace mfc {

CWindowWidget::CWindowWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {
    setAutoFillBackground(true);
}

void CWindowWidget::paintEvent(QPaintEvent*) {
    HWND h = HandleOfWidget(this);
    WindowRecord* rec = FindRecord(h);
    if (!rec || rec->widget != this) {
        return;
    }
    QPainter painter(this);
    rec->painter = &painter;
    DeliverMessage(h, WM_PAINT, 0, 0);
    if ((rec = FindRecord(h))) {
        rec->painter = nullptr;
    }
}

void CWindowWidget::closeEvent(QCloseEvent* event) {
    // The window decides through WM_SYSCOMMAND / WM_CLOSE whether it closes.
    event->ignore();
    HWND h = HandleOfWidget(this);
    if (h && FindRecord(h) && FindRecord(h)->widget == this) {
        DeliverMessage(h, WM_SYSCOMMAND, SC_CLOSE, 0);
    }
}

void CWindowWidget::resizeEvent(QResizeEvent* event) {
    HWND h = HandleOfWidget(this);
    WindowRecord* rec = FindRecord(h);
    if (!rec || rec->widget != this) {
        return;
    }
    UINT kind = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
    DeliverMessage(h, WM_SIZE, kind,
                   MAKELPARAM(static_cast<WORD>(event->size().width()),
                              static_cast<WORD>(event->size().height())));
}

void CWindowWidget::moveEvent(QMoveEvent*) {
    HWND h = HandleOfWidget(this);
    WindowRecord* rec = FindRecord(h);
    if (!rec || rec->widget != this) {
        return;
    }
    DeliverMessage(h, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x()), static_cast<WORD>(y())));
}

}  // namespace mfc
