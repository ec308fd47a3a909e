// Qt's keyboard, mouse, wheel, focus and activation events as window
// messages, through PreTranslateMessage, before the widgets see them: every
// window gets WM_MOUSEMOVE (also without a button), WM_SETCURSOR, the three
// buttons, the wheel, WM_MOUSELEAVE / WM_MOUSEHOVER when asked for, and
// WM_SETFOCUS / WM_KILLFOCUS and WM_ACTIVATE. The capture redirects the mouse;
// the cursor confinement clamps it.

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimerEvent>
#include <QWheelEvent>

#include <algorithm>

#include "platform/mfc/WindowSystemState_p.h"
#include "platform/win32/WinBase.h"

namespace mfc {

namespace {

bool g_inputBypass = false;  // UI thread only

UINT MapKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        default:
            return 0;
    }
}

// Whether ancestor is a strict ancestor of hwnd (parent chain).
bool IsAncestor(HWND ancestor, HWND hwnd) {
    if (!ancestor || ancestor == hwnd) {
        return false;
    }
    for (int i = 0; hwnd && i < 256; ++i) {
        WindowRecord* rec = FindRecord(hwnd);
        if (!rec) {
            return false;
        }
        hwnd = rec->parent;
        if (hwnd == ancestor) {
            return true;
        }
    }
    return false;
}

WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    WPARAM f = 0;
    if (buttons & Qt::LeftButton) {
        f |= MK_LBUTTON;
    }
    if (buttons & Qt::RightButton) {
        f |= MK_RBUTTON;
    }
    if (buttons & Qt::MiddleButton) {
        f |= MK_MBUTTON;
    }
    if (modifiers & Qt::ShiftModifier) {
        f |= MK_SHIFT;
    }
    if (modifiers & Qt::ControlModifier) {
        f |= MK_CONTROL;
    }
    return f;
}

// The message of a mouse event (0 for buttons the layer does not know).
UINT MouseMessage(QEvent::Type type, Qt::MouseButton button) {
    if (type == QEvent::MouseMove) {
        return WM_MOUSEMOVE;
    }
    int kind = type == QEvent::MouseButtonPress     ? 0
               : type == QEvent::MouseButtonRelease ? 1
                                                    : 2;  // double-click
    switch (button) {
        case Qt::LeftButton:
            return WM_LBUTTONDOWN + static_cast<UINT>(kind);
        case Qt::RightButton:
            return WM_RBUTTONDOWN + static_cast<UINT>(kind);
        case Qt::MiddleButton:
            return WM_MBUTTONDOWN + static_cast<UINT>(kind);
        default:
            return 0;
    }
}

LPARAM PointParam(QPoint p) {
    return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
}

QPoint Clamp(const System& sys, QPoint p) {
    if (!sys.clipping) {
        return p;
    }
    return QPoint(
        std::clamp<int>(p.x(), sys.clip.left, std::max(sys.clip.left, sys.clip.right - 1)),
        std::clamp<int>(p.y(), sys.clip.top, std::max(sys.clip.top, sys.clip.bottom - 1)));
}

void PostMouseLeave(System& sys) {
    HWND h = std::exchange(sys.leaveTracked, nullptr);
    if (IsWindow(h)) {
        PostMessage(h, WM_MOUSELEAVE, 0, 0);
    }
}

// The cursor moved onto hwnd (or off the application when null): the
// leave of a tracked window, and a hover wait that the move ends or restarts.
void MouseOver(System& sys, HWND hwnd, QPoint global) {
    if (sys.leaveTracked && sys.leaveTracked != hwnd) {
        PostMouseLeave(sys);
    }
    sys.mouseWindow = hwnd;
    if (sys.hoverTracked) {
        if (sys.hoverTracked != hwnd) {
            sys.hoverTracked = nullptr;
        } else if (std::abs(global.x() - sys.hoverStart.x) > 2 ||
                   std::abs(global.y() - sys.hoverStart.y) > 2) {
            // Moved out of the hover rectangle: the wait begins again here.
            sys.hoverStart = POINT{global.x(), global.y()};
            StartHoverWait(sys);
        }
    }
}

// WM_SETCURSOR to the window under the cursor (not while captured): a
// handler that sets the cursor answers TRUE; otherwise the default asks the
// parent, then takes the class cursor.
void SetCursorMessage(HWND hwnd, UINT mouseMessage) {
    System* sys = TheSystem();
    if (!sys || sys->capture) {
        return;
    }
    sys->cursorWindow = hwnd;
    DeliverMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd),
                   MAKELPARAM(static_cast<WORD>(HTCLIENT), static_cast<WORD>(mouseMessage)));
}

// The mouse event of e for w as a window message: capture and confinement
// applied. Returns true when Qt should still handle the event.
bool TranslateMouse(System& sys, QWidget* w, QMouseEvent* me) {
    HWND hwnd = HandleOfWidget(w);
    // Qt offers an ignored mouse event to the parents again: a copy for an
    // ancestor of the window that just had it is the same event, not a second one.
    if (sys.lastMouseType == me->type() && sys.lastMousePos == me->globalPosition() &&
        IsAncestor(hwnd, sys.lastMouseWindow)) {
        return true;
    }
    sys.lastMouseType = me->type();
    sys.lastMousePos = me->globalPosition();
    sys.lastMouseWindow = hwnd;
    QPoint global = me->globalPosition().toPoint();
    QPoint clamped = Clamp(sys, global);
    if (clamped != global) {
        // The cursor cannot leave the confinement: the event happens at the
        // clamped point, to the widget there.
        if (QGuiApplication::primaryScreen() && QCursor::pos() == global) {
            QCursor::setPos(clamped);
        }
        QWidget* top = w->window();
        QWidget* there = top->childAt(top->mapFromGlobal(clamped));
        if (!there) {
            there = top->geometry().contains(clamped) ? top : QApplication::widgetAt(clamped);
        }
        if (there && there != w && !sys.capture) {
            QMouseEvent moved(me->type(), there->mapFromGlobal(QPointF(clamped)), QPointF(clamped),
                              me->button(), me->buttons(), me->modifiers());
            QCoreApplication::sendEvent(there, &moved);
            return false;
        }
        global = clamped;
    }
    sys.cursorPos = POINT{global.x(), global.y()};
    sys.buttons = me->buttons();
    sys.modifiers = me->modifiers();
    UINT message = MouseMessage(me->type(), me->button());
    if (message == 0) {
        return true;
    }
    HWND target = IsWindow(sys.capture) ? sys.capture : hwnd;
    WindowRecord* rec = FindRecord(target);
    if (!rec || !rec->widget) {
        return true;
    }
    if (!sys.capture) {
        MouseOver(sys, target, global);
    }
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN ||
        message == WM_MBUTTONDOWN) {
        SetCursorMessage(target, message);
        if (!(rec = FindRecord(target)) || !rec->widget) {
            return false;
        }
    }
    MSG msg;
    msg.hwnd = target;
    msg.message = message;
    msg.wParam = KeyFlags(me->buttons(), me->modifiers());
    msg.lParam = PointParam(rec->widget->mapFromGlobal(global));
    msg.time = GetTickCount();
    msg.pt = sys.cursorPos;
    bool qtToo = QueueOrDispatch(msg, me, w);
    if (TheSystem() != &sys) {
        return false;
    }
    // A confinement set during a press ends with it.
    if (me->type() == QEvent::MouseButtonRelease && me->buttons() == Qt::NoButton &&
        sys.clipForPress) {
        sys.clipping = false;
        sys.clipForPress = false;
    }
    // While captured the other windows do not see the mouse (the capture's
    // own widget goes on with Qt's handling, as the window's class would).
    return qtToo && (!sys.capture || target == hwnd);
}

bool TranslateWheel(System& sys, QWidget* w, QWheelEvent* we) {
    HWND hwnd = IsWindow(sys.capture) ? sys.capture : HandleOfWidget(w);
    if (!hwnd) {
        return true;
    }
    QPoint global = Clamp(sys, we->globalPosition().toPoint());
    sys.cursorPos = POINT{global.x(), global.y()};
    sys.modifiers = we->modifiers();
    int delta = we->angleDelta().y();
    if (delta == 0) {
        return true;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_MOUSEWHEEL;
    msg.wParam = MAKEWPARAM(static_cast<WORD>(KeyFlags(we->buttons(), we->modifiers())),
                            static_cast<WORD>(static_cast<short>(delta)));
    // The wheel's point is in screen co-ordinates, as on Windows.
    msg.lParam = PointParam(global);
    msg.time = GetTickCount();
    msg.pt = sys.cursorPos;
    return QueueOrDispatch(msg, we, w);
}

// WM_KILLFOCUS to the window that had the focus, WM_SETFOCUS to the one
// that has it now (each the other's handle in wParam). Qt moves the focus
// between the parts of one control (the fields of an IP address) without
// the control noticing, as on Windows.
void FocusChanged(System& sys, HWND now) {
    HWND old = sys.focus;
    if (old == now) {
        return;
    }
    sys.focus = now;
    if (IsWindow(old)) {
        DeliverMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(now), 0);
    }
    if (IsWindow(now) && TheSystem() == &sys && sys.focus == now) {
        DeliverMessage(now, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
}

HWND TopLevelOf(HWND hwnd) {
    for (int i = 0; hwnd && i < 256; ++i) {
        WindowRecord* rec = FindRecord(hwnd);
        if (!rec) {
            return nullptr;
        }
        if (!rec->parent) {
            return hwnd;
        }
        hwnd = rec->parent;
    }
    return nullptr;
}

// WM_ACTIVATE (WA_INACTIVE) to the window that lost the activation and
// (WA_ACTIVE) to the one that has it, each the other's handle in lParam.
// Losing it altogether ends a cursor confinement.
void ActivationChanged(System& sys, HWND now) {
    HWND old = sys.active;
    if (old == now) {
        return;
    }
    sys.active = now;
    if (!now) {
        sys.clipping = false;
        sys.clipForPress = false;
    }
    if (IsWindow(old)) {
        DeliverMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(now));
    }
    if (IsWindow(now) && TheSystem() == &sys && sys.active == now) {
        DeliverMessage(now, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), reinterpret_cast<LPARAM>(old));
    }
}

class InputFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        auto* w = qobject_cast<QWidget*>(obj);
        System* sys = TheSystem();
        if (!w || !sys || g_inputBypass) {
            return false;
        }
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                QWidget* focus = QApplication::focusWidget();
                // Qt offers an unaccepted key to the parents again; only the
                // first receiver turns it into messages.
                if (focus ? w != focus : !w->isWindow()) {
                    return false;
                }
                sys->modifiers = static_cast<QKeyEvent*>(e)->modifiers();
                return !TranslateKeyEvent(w, *static_cast<QKeyEvent*>(e));
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
                return !TranslateMouse(*sys, w, static_cast<QMouseEvent*>(e));
            case QEvent::Wheel:
                return !TranslateWheel(*sys, w, static_cast<QWheelEvent*>(e));
            case QEvent::Leave: {
                // Off the window altogether (not onto a child, which a move reports).
                HWND h = HandleOfWidget(w);
                if (h && h == sys->mouseWindow && !sys->capture) {
                    // Headless there is no cursor but the one of the input.
                    QPoint pos = QGuiApplication::platformName() == "offscreen"
                                     ? QPoint(sys->cursorPos.x, sys->cursorPos.y)
                                     : QCursor::pos();
                    QWidget* under = QApplication::widgetAt(pos);
                    HWND now = under ? HandleOfWidget(under) : nullptr;
                    if (now != h) {
                        MouseOver(*sys, now, pos);
                    }
                }
                return false;
            }
            case QEvent::FocusIn: {
                HWND h = HandleOfWidget(w);
                if (h) {
                    FocusChanged(*sys, h);
                }
                return false;
            }
            case QEvent::FocusOut: {
                HWND h = HandleOfWidget(w);
                // Qt names the new focus widget by now (a synthetic focus-out
                // leaves the old one: the focus goes nowhere).
                QWidget* next = QApplication::focusWidget();
                HWND now = next && next != w ? HandleOfWidget(next) : nullptr;
                if (h && h == sys->focus && now != h) {
                    FocusChanged(*sys, now);
                }
                return false;
            }
            case QEvent::WindowActivate:
                if (w->isWindow()) {
                    ActivationChanged(*sys, TopLevelOf(HandleOfWidget(w)));
                }
                return false;
            case QEvent::WindowDeactivate:
                if (w->isWindow() && HandleOfWidget(w) == sys->active) {
                    QWidget* next = QApplication::activeWindow();
                    ActivationChanged(*sys, next ? TopLevelOf(HandleOfWidget(next)) : nullptr);
                }
                return false;
            default:
                return false;
        }
    }

protected:
    void timerEvent(QTimerEvent* e) override {
        System* sys = TheSystem();
        killTimer(e->timerId());
        if (!sys || e->timerId() != sys->hoverTimer) {
            return;
        }
        sys->hoverTimer = 0;
        HWND h = std::exchange(sys->hoverTracked, nullptr);
        WindowRecord* rec = FindRecord(h);
        if (rec && rec->widget) {
            QPoint p = rec->widget->mapFromGlobal(QPoint(sys->cursorPos.x, sys->cursorPos.y));
            PostMessage(h, WM_MOUSEHOVER, KeyFlags(sys->buttons, sys->modifiers), PointParam(p));
        }
    }
};

}  // namespace

QObject* NewInputFilter() {
    return new InputFilter;
}

void StartHoverWait(System& sys) {
    if (!sys.inputFilter) {
        return;
    }
    if (sys.hoverTimer) {
        sys.inputFilter->killTimer(sys.hoverTimer);
    }
    // Windows' default hover time.
    sys.hoverTimer = sys.inputFilter->startTimer(400);
}

void ForgetInputWindow(System& sys, HWND hwnd) {
    if (sys.capture == hwnd) {
        sys.capture = nullptr;
    }
    for (HWND* h : {&sys.mouseWindow, &sys.leaveTracked, &sys.hoverTracked, &sys.cursorWindow,
                    &sys.focus, &sys.active, &sys.lastMouseWindow}) {
        if (*h == hwnd) {
            *h = nullptr;
        }
    }
}

bool TranslateKeyEvent(QWidget* target, const QKeyEvent& event) {
    HWND hwnd = HandleOfWidget(target);
    if (!hwnd) {
        return true;
    }
    bool press = event.type() == QEvent::KeyPress;
    UINT vk = MapKey(event.key());
    MSG key;
    key.hwnd = hwnd;
    key.message = press ? WM_KEYDOWN : WM_KEYUP;
    key.wParam = vk;
    key.lParam =
        1 | (event.isAutoRepeat() ? (1 << 30) : 0) | (press ? 0 : static_cast<LPARAM>(0xC0000000u));
    key.time = GetTickCount();
    // WM_CHAR of a typed key (none for control combinations and deletes).
    MSG chr = key;
    chr.message = 0;
    QString text = event.text();
    char32_t ch = text.isEmpty() ? 0 : text.toUcs4().value(0);
    if (press && ch != 0 && ch != 0x7F && !(event.modifiers() & Qt::ControlModifier)) {
        chr.message = WM_CHAR;
        chr.wParam = ch;
        chr.lParam = 1;
    }
    if (vk == 0 && !chr.message) {
        return true;
    }
    if (QueuingInput()) {
        // Both for the handler's loop; the key's Qt handling is replayed by
        // DispatchMessage when its window asks for the default.
        QueueOrDispatch(vk != 0 ? key : chr, &event, target);
        if (vk != 0 && chr.message) {
            QueueOrDispatch(chr, nullptr, nullptr);
        }
        return false;
    }
    if (vk != 0 && !DispatchInputMessage(key)) {
        return false;
    }
    return chr.message == 0 || DispatchInputMessage(chr);
}

void SetInputBypass(bool bypass) {
    g_inputBypass = bypass;
}

}  // namespace mfc
