#pragma once

// Small pieces the layer's control classes and GDI code share (internal: not
// part of Mfc.h). UI thread, like the window records they touch.

#include <QColor>
#include <QRect>
#include <QString>

#include <memory>

#include "platform/mfc/CommCtrl.h"
#include "platform/mfc/WindowSystem.h"

namespace mfc {

// Suppresses notifications while the layer changes a control itself.
struct Quiet {
    explicit Quiet(WindowRecord& r) : rec(r) { ++rec.suppressNotify; }
    ~Quiet() { --rec.suppressNotify; }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;
    WindowRecord& rec;
};

// The class state of hwnd when it is a live window of control class cls; null otherwise.
template <typename T>
std::shared_ptr<T> ClassDataOf(HWND hwnd, const char* cls) {
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->cls || rec->cls->name != cls) {
        return nullptr;
    }
    return std::static_pointer_cast<T>(rec->classData);
}

// A window procedure's widget of rec as W; sets handled to whether it is one
// (when not, the generic procedure takes the message).
template <typename W>
W* WidgetOf(WindowRecord& rec, bool& handled) {
    W* w = qobject_cast<W*>(rec.widget.data());
    handled = w != nullptr;
    return w;
}

// A program's (UTF-8, possibly null) text as Qt's.
inline QString Q(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// Qt's rectangle as GDI's, whose right and bottom edges lie outside it.
inline RECT ToRect(const QRect& r) {
    return RECT{r.left(), r.top(), r.right() + 1, r.bottom() + 1};
}

// False for the "use the default" and "none" colours.
inline bool IsColour(COLORREF c) {
    return c != CLR_DEFAULT && c != CLR_NONE;
}

}  // namespace mfc
