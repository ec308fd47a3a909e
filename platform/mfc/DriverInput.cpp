#include "platform/mfc/DriverInput_p.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

namespace mfc {

namespace {
void SendMouse(QWidget* target, QEvent::Type type, QPoint pos, Qt::MouseButton button) {
    QPointF local(pos);
    QPointF global = target->mapToGlobal(local);
    Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent ev(type, local, global, button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &ev);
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
    QPointF local = target->mapFromGlobal(QPointF(global));
    if (post) {
        QCoreApplication::postEvent(
            target, new QMouseEvent(type, local, QPointF(global), button, held, modifiers));
    } else {
        QMouseEvent ev(type, local, QPointF(global), button, held, modifiers);
        QCoreApplication::sendEvent(target, &ev);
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
