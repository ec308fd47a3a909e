// The test driver's mouse: moves, presses, drags, hover, leave and the wheel
// over any window, as real Qt events where the user's would go.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWheelEvent>

#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/DriverInput_p.h"
#include "platform/mfc/WindowSystemState_p.h"

namespace mfc {

namespace {

// The client point of wnd in screen pixels (false when wnd is no window).
bool ToScreen(CWnd& wnd, POINT at, QPoint& global, QWidget*& widget) {
    WindowRecord* rec = FindRecord(wnd.m_hWnd);
    if (!rec || !rec->widget) {
        return false;
    }
    widget = rec->widget;
    global = widget->mapToGlobal(QPoint(at.x, at.y));
    return true;
}

bool Mouse(CWnd& wnd, POINT at, QEvent::Type type, UINT button, UINT keys, bool post = false) {
    QPoint global;
    QWidget* widget = nullptr;
    if (!ToScreen(wnd, at, global, widget)) {
        return false;
    }
    Qt::MouseButtons held = ButtonsOf(keys);
    Qt::MouseButton which = Qt::NoButton;
    if (type != QEvent::MouseMove) {
        which = ButtonOf(button);
        if (type == QEvent::MouseButtonRelease) {
            held &= ~Qt::MouseButtons(which);
        } else {
            held |= which;
        }
    }
    return DriverMouseAt(widget, global, type, which, held, ModifiersOf(keys), post);
}

}  // namespace

bool CUiDriver::MouseMove(CWnd& wnd, POINT at, UINT keys) {
    return Mouse(wnd, at, QEvent::MouseMove, 0, keys);
}

bool CUiDriver::MouseDown(CWnd& wnd, POINT at, UINT button, UINT keys) {
    return Mouse(wnd, at, QEvent::MouseButtonPress, button, keys);
}

bool CUiDriver::MouseUp(CWnd& wnd, POINT at, UINT button, UINT keys) {
    return Mouse(wnd, at, QEvent::MouseButtonRelease, button, keys | button);
}

bool CUiDriver::ClickAt(CWnd& wnd, POINT at, UINT button, UINT keys) {
    HWND h = wnd.m_hWnd;
    return MouseDown(wnd, at, button, keys) && IsWindow(h) && MouseUp(wnd, at, button, keys);
}

bool CUiDriver::DoubleClickAt(CWnd& wnd, POINT at, UINT button, UINT keys) {
    HWND h = wnd.m_hWnd;
    return ClickAt(wnd, at, button, keys) && IsWindow(h) &&
           Mouse(wnd, at, QEvent::MouseButtonDblClick, button, keys) && IsWindow(h) &&
           MouseUp(wnd, at, button, keys);
}

bool CUiDriver::Drag(CWnd& wnd, POINT from, POINT to, UINT button, int steps, UINT keys) {
    steps = std::max(steps, 1);
    UINT held = keys | button;
    // The moves and the release wait in Qt's queue; the press then starts
    // the drag, and its handler (or the loop after it) takes them.
    for (int i = 1; i <= steps; ++i) {
        POINT p{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
        if (!Mouse(wnd, p, QEvent::MouseMove, 0, held, true)) {
            return false;
        }
    }
    if (!Mouse(wnd, to, QEvent::MouseButtonRelease, button, held, true) ||
        !MouseDown(wnd, from, button, keys)) {
        return false;
    }
    PumpUntilIdle();
    return true;
}

bool CUiDriver::Hover(CWnd& wnd, POINT at) {
    return MouseMove(wnd, at, 0);
}

bool CUiDriver::Leave(CWnd& wnd) {
    WindowRecord* rec = FindRecord(wnd.m_hWnd);
    System* sys = TheSystem();
    if (!rec || !rec->widget || !sys) {
        return false;
    }
    // The cursor goes somewhere no window of the application is.
    sys->cursorPos = POINT{-30000, -30000};
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(rec->widget, &leave);
    return true;
}

bool CUiDriver::Wheel(CWnd& wnd, POINT at, int delta, UINT keys) {
    QPoint global;
    QWidget* widget = nullptr;
    if (!ToScreen(wnd, at, global, widget)) {
        return false;
    }
    QWidget* top = widget->window();
    QWidget* hit = top->childAt(top->mapFromGlobal(global));
    QWidget* target = hit ? hit : top;
    QWheelEvent ev(target->mapFromGlobal(QPointF(global)), QPointF(global), QPoint(),
                   QPoint(0, delta), ButtonsOf(keys), ModifiersOf(keys), Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &ev);
    return true;
}

POINT CUiDriver::CursorPos() {
    POINT p;
    ::GetCursorPos(&p);
    return p;
}

HCURSOR CUiDriver::Cursor() {
    return ::GetCursor();
}

}  // namespace mfc
