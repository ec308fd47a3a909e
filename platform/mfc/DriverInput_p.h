#pragma once

// Mouse input of the test drivers (private to the layer): real Qt events on
// a widget, so that the controls see the user's input. UI thread.

#include <QPoint>
#include <QString>
#include <QWidget>

#include <utility>

#include "platform/mfc/WinUser.h"

namespace mfc {

// A press and release (and a double-click when twice) of button on target at pos.
void DriverMouse(QWidget* target, QPoint pos, Qt::MouseButton button, bool twice);

// Qt's key code and text of a virtual key (0 when it has none).
std::pair<int, QString> QtKeyOf(UINT vk);

}  // namespace mfc
