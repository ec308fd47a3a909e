#include "platform/mfc/DriverInput_p.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace mfc {

namespace {

// What Qt does for a user's press (and not for one sent by a program): the
// first widget from w up that takes the focus by click gets it.
void GiveClickFocus(QWidget* w, QEvent::Type type) {
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick) {
        return;
    }
    for (QWidget* f = w; f; f = f->parentWidget()) {
        if (f->isEnabled() && (f->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            if (!f->hasFocus()) {
                f->setFocus(Qt::MouseFocusReason);
            }
            return;
        }
        if (f->isWindow()) {
            return;
        }
    }
}

// Gives target the mouse event at global (screen pixels) as the user's
// would come: a press where the cursor is not yet comes after a move there,
// and gives the focus.
void Deliver(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
             Qt::MouseButtons held, Qt::KeyboardModifiers modifiers) {
    QPointer<QWidget> guard = target;
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
        POINT now{};
        ::GetCursorPos(&now);
        if (now.x != global.x() || now.y != global.y()) {
            QMouseEvent move(QEvent::MouseMove, target->mapFromGlobal(QPointF(global)),
                             QPointF(global), Qt::NoButton, held & ~Qt::MouseButtons(button),
                             modifiers);
            QCoreApplication::sendEvent(target, &move);
            if (!guard) {
                return;
            }
        }
        GiveClickFocus(target, type);
        if (!guard) {
            return;
        }
    }
    QMouseEvent ev(type, target->mapFromGlobal(QPointF(global)), QPointF(global), button, held,
                   modifiers);
    QCoreApplication::sendEvent(target, &ev);
}

// A mouse event for later, made when it is delivered (Qt shares a pointer
// event's point with its device: one made now would change with the events
// made after it).
class LaterMouseEvent : public QEvent {
public:
    static QEvent::Type Kind() {
        static const auto kind = static_cast<QEvent::Type>(QEvent::registerEventType());
        return kind;
    }
    LaterMouseEvent(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                    Qt::MouseButtons held, Qt::KeyboardModifiers modifiers)
        : QEvent(Kind()),
          target(target),
          type(type),
          global(global),
          button(button),
          held(held),
          modifiers(modifiers) {}
    QPointer<QWidget> target;
    QEvent::Type type;
    QPoint global;
    Qt::MouseButton button;
    Qt::MouseButtons held;
    Qt::KeyboardModifiers modifiers;
};

// Delivers the later mouse events, in the order of the thread's posted events.
class LaterMousePoster : public QObject {
public:
    using QObject::QObject;
    static LaterMousePoster* Instance() {
        static QPointer<LaterMousePoster> poster;
        if (!poster) {
            poster = new LaterMousePoster(QCoreApplication::instance());
        }
        return poster;
    }
    bool event(QEvent* e) override {
        if (e->type() != LaterMouseEvent::Kind()) {
            return QObject::event(e);
        }
        auto* later = static_cast<LaterMouseEvent*>(e);
        if (later->target) {
            Deliver(later->target, later->type, later->global, later->button, later->held,
                    later->modifiers);
        }
        return true;
    }
};

void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    Deliver(target, type, target->mapToGlobal(pos), button, buttons, Qt::NoModifier);
}
}  // namespace

std::pair<int, QString> QtKeyOf(UINT vk) {
    if (vk >= 'A' && vk <= 'Z') {
        return {Qt::Key_A + static_cast<int>(vk - 'A'),
                QString(QChar(static_cast<char16_t>(vk + 32)))};
    }
    if (vk >= '0' && vk <= '9') {
        return {Qt::Key_0 + static_cast<int>(vk - '0'), QString(QChar(static_cast<char16_t>(vk)))};
    }
    switch (vk) {
        case VK_RETURN:
            return {Qt::Key_Return, "\r"};
        case VK_ESCAPE:
            return {Qt::Key_Escape, QString(QChar(27))};
        case VK_TAB:
            return {Qt::Key_Tab, "\t"};
        case VK_BACK:
            return {Qt::Key_Backspace, QString(QChar(8))};
        case VK_SPACE:
            return {Qt::Key_Space, " "};
        case VK_DELETE:
            return {Qt::Key_Delete, {}};
        case VK_LEFT:
            return {Qt::Key_Left, {}};
        case VK_RIGHT:
            return {Qt::Key_Right, {}};
        case VK_UP:
            return {Qt::Key_Up, {}};
        case VK_DOWN:
            return {Qt::Key_Down, {}};
        case VK_HOME:
            return {Qt::Key_Home, {}};
        case VK_END:
            return {Qt::Key_End, {}};
        default:
            return {0, {}};
    }
}

void DriverMouse(QWidget* target, QPoint pos, Qt::MouseButton button, bool twice) {
    QPointer<QWidget> w = target;
    const QEvent::Type sequence[] = {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                     QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease};
    for (int i = 0; i < (twice ? 4 : 2); ++i) {
        // A handler may destroy the control between the events.
        if (!w) {
            return;
        }
        SendMouse(w, sequence[i], pos, button);
    }
}

bool DriverMouseAt(QWidget* within, QPoint global, QEvent::Type type, Qt::MouseButton button,
                   Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, bool post) {
    if (!within) {
        return false;
    }
    QWidget* top = within->window();
    QWidget* hit = top->childAt(top->mapFromGlobal(global));
    QWidget* target = hit ? hit : top;
    if (post) {
        QCoreApplication::postEvent(
            LaterMousePoster::Instance(),
            new LaterMouseEvent(target, type, global, button, held, modifiers));
    } else {
        Deliver(target, type, global, button, held, modifiers);
    }
    return true;
}

Qt::MouseButton ButtonOf(UINT button) {
    return (button & MK_RBUTTON)   ? Qt::RightButton
           : (button & MK_MBUTTON) ? Qt::MiddleButton
                                   : Qt::LeftButton;
}

Qt::MouseButtons ButtonsOf(UINT keys) {
    Qt::MouseButtons b = Qt::NoButton;
    if (keys & MK_LBUTTON) {
        b |= Qt::LeftButton;
    }
    if (keys & MK_RBUTTON) {
        b |= Qt::RightButton;
    }
    if (keys & MK_MBUTTON) {
        b |= Qt::MiddleButton;
    }
    return b;
}

Qt::KeyboardModifiers ModifiersOf(UINT keys) {
    Qt::KeyboardModifiers m = Qt::NoModifier;
    if (keys & MK_SHIFT) {
        m |= Qt::ShiftModifier;
    }
    if (keys & MK_CONTROL) {
        m |= Qt::ControlModifier;
    }
    return m;
}

}  // namespace mfc
