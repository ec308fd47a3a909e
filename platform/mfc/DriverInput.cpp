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

}  // namespace mfc
