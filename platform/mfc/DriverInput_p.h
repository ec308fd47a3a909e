#pragma once

// Mouse input of the test drivers (private to the layer): real Qt events on
// a widget, so that the controls see the user's input. UI thread.

#include <QEvent>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <utility>

#include "platform/mfc/WinUser.h"

namespace mfc {

// A press and release (and a double-click when twice) of button on target at pos.
void DriverMouse(QWidget* target, QPoint pos, Qt::MouseButton button, bool twice);

// One mouse event at global, to the widget a user would hit there in
// within's top-level window (controls above it first; those that let the
// mouse through pass it on): sent now, or posted (delivered when the UI
// thread next processes events, so a handler's own message loop gets it).
// False when no widget is there.
bool DriverMouseAt(QWidget* within, QPoint global, QEvent::Type type, Qt::MouseButton button,
                   Qt::MouseButtons held, Qt::KeyboardModifiers modifiers, bool post);
// The Qt forms of MK_ buttons and keys.
Qt::MouseButton ButtonOf(UINT button);
Qt::MouseButtons ButtonsOf(UINT keys);
Qt::KeyboardModifiers ModifiersOf(UINT keys);

// Qt's key code and text of a virtual key (0 when it has none).
std::pair<int, QString> QtKeyOf(UINT vk);

}  // namespace mfc
