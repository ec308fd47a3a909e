#pragma once

// Small pieces the layer's control classes and GDI code share (internal: not
// part of Mfc.h). UI thread, like the window records they touch.

#include <QColor>
#include <QEvent>
#include <QFont>
#include <QObject>
#include <QRect>
#include <QString>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "platform/mfc/CommCtrl.h"
#include "platform/mfc/WindowSystem_p.h"

namespace mfc {

// A new object of wrapper class T (ControlClass::makeWrapper).
template <typename T>
CWnd* MakeWrapper() {
    return new T;
}

// Registers a control class and the style names its scripts use, at start-up
// (one static object in each control class's file).
struct ControlRegistration {
    ControlRegistration(const ControlClass& cls,
                        std::initializer_list<std::pair<const char*, DWORD>> styles = {});
};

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
// The text a message parameter points to.
inline QString Q(LPARAM text) {
    return Q(reinterpret_cast<const char*>(text));
}
// Qt's text as the program's (UTF-8).
inline std::string S(const QString& text) {
    return text.toStdString();
}

// The item data of combo and list box items.
constexpr int kDataRole = Qt::UserRole + 1;

// A control's WM_SETFOCUS / WM_KILLFOCUS: the notification to its parent
// (EN_SETFOCUS, CBN_KILLFOCUS, ...), as the control classes of Windows send
// it from their window procedures.
inline LRESULT NotifyFocus(WindowRecord& rec, UINT message, UINT setCode, UINT killCode) {
    NotifyCommand(rec.hwnd, message == WM_SETFOCUS ? setCode : killCode);
    return 0;
}

inline QColor ToQColor(COLORREF c) {
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// The Qt font of a GDI font description, on base (what it does not say).
inline QFont QtFont(const CFont& font, QFont base) {
    if (!font.Face().empty()) {
        // The Windows faces are not on Linux; the CJK face renders both the
        // Latin and the Chinese texts.
        base.setFamilies({QString::fromStdString(font.Face()), "WenQuanYi Micro Hei"});
    }
    if (font.PixelHeight() > 0) {
        base.setPixelSize(font.PixelHeight());
    } else if (font.PointSizeTenths() > 0) {
        base.setPointSizeF(font.PointSizeTenths() / 10.0);
    }
    base.setBold(font.Weight() >= 600);
    base.setItalic(font.Italic());
    base.setUnderline(font.Underline());
    return base;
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
