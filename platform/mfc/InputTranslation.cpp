// Qt's keyboard and mouse input as window messages, through
// PreTranslateMessage, before the widgets see it.

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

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

WPARAM MouseFlags(const QMouseEvent& e) {
    WPARAM f = 0;
    if (e.buttons() & Qt::LeftButton) {
        f |= MK_LBUTTON;
    }
    if (e.buttons() & Qt::RightButton) {
        f |= MK_RBUTTON;
    }
    if (e.buttons() & Qt::MiddleButton) {
        f |= MK_MBUTTON;
    }
    if (e.modifiers() & Qt::ShiftModifier) {
        f |= MK_SHIFT;
    }
    if (e.modifiers() & Qt::ControlModifier) {
        f |= MK_CONTROL;
    }
    return f;
}

// Turns Qt's keyboard and mouse input into the window messages, through
// PreTranslateMessage, before the widgets see it.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* w = qobject_cast<QWidget*>(obj);
                if (!w || g_inputBypass) {
                    return false;
                }
                QWidget* focus = QApplication::focusWidget();
                // Qt offers an unaccepted key to the parents again; only the
                // first receiver turns it into messages.
                if (focus ? w != focus : !w->isWindow()) {
                    return false;
                }
                return !TranslateKeyEvent(w, *static_cast<QKeyEvent*>(e));
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: {
                auto* w = qobject_cast<QWidget*>(obj);
                auto* me = static_cast<QMouseEvent*>(e);
                System* sys = TheSystem();
                if (!w || !sys) {
                    return false;
                }
                HWND hwnd = HandleOfWidget(w);
                // Qt offers an ignored mouse event to the parents again: a
                // copy for an ancestor of the window that just had it is the
                // same press, not a second one.
                if (sys->lastMouseType == e->type() && sys->lastMousePos == me->globalPosition() &&
                    IsAncestor(hwnd, sys->lastMouseWindow)) {
                    return false;
                }
                sys->lastMouseType = e->type();
                sys->lastMousePos = me->globalPosition();
                sys->lastMouseWindow = hwnd;
                WindowRecord* rec = FindRecord(hwnd);
                if (!rec || !rec->widget) {
                    return false;
                }
                QPoint p = rec->widget->mapFromGlobal(me->globalPosition().toPoint());
                UINT msgId = WM_MOUSEMOVE;
                bool right = me->button() == Qt::RightButton;
                if (e->type() == QEvent::MouseButtonPress) {
                    msgId = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
                }
                if (e->type() == QEvent::MouseButtonRelease) {
                    msgId = right ? WM_RBUTTONUP : WM_LBUTTONUP;
                }
                if (e->type() == QEvent::MouseButtonDblClick) {
                    msgId = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
                }
                if (e->type() == QEvent::MouseMove && me->buttons() == Qt::NoButton &&
                    !rec->widget->hasMouseTracking()) {
                    return false;
                }
                MSG msg;
                msg.hwnd = hwnd;
                msg.message = msgId;
                msg.wParam = MouseFlags(*me);
                msg.lParam = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
                msg.time = GetTickCount();
                return !DispatchInputMessage(msg);
            }
            default:
                return false;
        }
    }
};

}  // namespace

QObject* NewInputFilter() {
    return new InputFilter;
}

bool TranslateKeyEvent(QWidget* target, const QKeyEvent& event) {
    HWND hwnd = HandleOfWidget(target);
    if (!hwnd) {
        return true;
    }
    bool press = event.type() == QEvent::KeyPress;
    UINT vk = MapKey(event.key());
    if (vk != 0) {
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = press ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = vk;
        msg.lParam = 1 | (event.isAutoRepeat() ? (1 << 30) : 0) |
                     (press ? 0 : static_cast<LPARAM>(0xC0000000u));
        msg.time = GetTickCount();
        if (!DispatchInputMessage(msg)) {
            return false;
        }
    }
    QString text = event.text();
    if (!press || text.isEmpty() || (event.modifiers() & Qt::ControlModifier)) {
        return true;
    }
    char32_t ch = text.toUcs4().value(0);
    if (ch == 0 || ch == 0x7F) {
        return true;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_CHAR;
    msg.wParam = ch;
    msg.lParam = 1;
    msg.time = GetTickCount();
    return DispatchInputMessage(msg);
}

void SetInputBypass(bool bypass) {
    g_inputBypass = bypass;
}

}  // namespace mfc
