#include "platform/mfc/ControlColours.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"
#include "platform/mfc/ControlSupport_p.h"
#include "platform/mfc/WindowSystemState_p.h"

namespace mfc {

namespace {

const char* const kOwnPalette = "mfc_ctlcolor_palette";

UINT MessageOf(const WindowRecord& rec) {
    const std::string& c = rec.className;
    if (c == "Static") {
        return WM_CTLCOLORSTATIC;
    }
    if (c == "Edit") {
        return (rec.style & ES_READONLY) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    }
    if (c == "Button") {
        return WM_CTLCOLORBTN;
    }
    if (c == "ListBox") {
        return WM_CTLCOLORLISTBOX;
    }
    return 0;
}

// A DC that only gathers what the WM_CTLCOLOR handler sets.
class ColourDC : public CDC {
public:
    bool textSet() const { return m_textColor != kUnset; }
    static constexpr COLORREF kUnset = 0xFF000000u;
    ColourDC() { m_textColor = kUnset; }
};

// Sets the handler's colours on the control. True when its background had
// to change: Qt filled it before this paint with the old state, so the
// caller fills it now (a first paint, a grab, would show no brush otherwise).
bool ApplyColours(QWidget* w, HBRUSH brush, const ColourDC& dc, bool edit) {
    // The control's own palette is kept aside the first time, so that a
    // handler that stops colouring gives the control its colours back.
    if (!w->property(kOwnPalette).isValid()) {
        w->setProperty(kOwnPalette, QVariant::fromValue(w->palette()));
    }
    QPalette p = w->property(kOwnPalette).value<QPalette>();
    bool fill = false;
    if (auto d = FindGdiHandle(brush)) {
        if (d->kind == GdiData::Brush && d->style != static_cast<int>(BS_NULL)) {
            p.setColor(edit ? QPalette::Base : QPalette::Window, ToQColor(d->color));
            p.setColor(QPalette::Button, ToQColor(d->color));
            fill = true;
        }
    }
    if (dc.textSet()) {
        p.setColor(QPalette::WindowText, ToQColor(dc.GetTextColor()));
        p.setColor(QPalette::Text, ToQColor(dc.GetTextColor()));
        p.setColor(QPalette::ButtonText, ToQColor(dc.GetTextColor()));
    }
    const bool newFill = fill && !edit &&
                         (!w->autoFillBackground() ||
                          w->palette().color(QPalette::Window) != p.color(QPalette::Window));
    // Setting an equal palette would repaint for ever; only changes are set.
    if (w->palette() != p) {
        w->setPalette(p);
    }
    if (w->autoFillBackground() != fill && !edit) {
        w->setAutoFillBackground(fill);
    }
    return newFill;
}

// A control that its program paints: SS_OWNERDRAW statics (WM_DRAWITEM to
// the parent) and controls whose attached object handles WM_PAINT (with
// WM_ERASEBKGND when it handles that too), drawing with a DC over the
// control's painter. False when Qt paints the control (also when the
// handler asks for the default).
bool PaintByProgram(WindowRecord& rec, QWidget* w) {
    HWND h = rec.hwnd;
    if (rec.className == "Static" && (rec.style & SS_TYPEMASK) == SS_OWNERDRAW) {
        QPainter painter(w);
        CPainterDC dc(&painter);
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(rec.id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = w->isEnabled() ? 0u : ODS_DISABLED;
        dis.hwndItem = h;
        dis.hDC = dc.GetSafeHdc();
        dis.rcItem = RECT{0, 0, w->width(), w->height()};
        if (rec.parent) {
            DeliverMessage(rec.parent, WM_DRAWITEM, static_cast<WPARAM>(rec.id),
                           reinterpret_cast<LPARAM>(&dis));
        }
        return true;
    }
    CWnd* self = CWnd::FromHandlePermanent(h);
    if (!self || !self->FindMessageEntry(WM_PAINT, 0, 0)) {
        return false;
    }
    bool wantsDefault = false;
    {
        QPainter painter(w);
        rec.painter = &painter;
        if (self->FindMessageEntry(WM_ERASEBKGND, 0, 0)) {
            CPainterDC dc(&painter);
            DeliverMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
        }
        if (FindRecord(h)) {
            DeliverAskingDefault(h, WM_PAINT, 0, 0, wantsDefault);
        }
        if (WindowRecord* now = FindRecord(h)) {
            now->painter = nullptr;
        }
    }
    return !wantsDefault;
}

class PaintFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        if (e->type() != QEvent::Paint) {
            return false;
        }
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w || !IsUiThread()) {
            return false;
        }
        HWND h = HandleOfWidget(w);
        WindowRecord* rec = FindRecord(h);
        if (!rec || rec->widget != w) {
            return false;
        }
        if (!rec->cls) {
            // A dialog or plain window: WM_ERASEBKGND with its painter, inside
            // the paint (Qt filled the background already; the handler may paint over it).
            QPainter painter(w);
            CPainterDC dc(&painter);
            DeliverMessage(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
            return false;
        }
        UINT message = MessageOf(*rec);
        if (message && rec->parent) {
            ColourDC dc;
            // A read-only edit asks with WM_CTLCOLORSTATIC, yet its brush is still
            // the field's background.
            bool edit = rec->className == "Edit";
            LRESULT r =
                DeliverMessage(rec->parent, message, reinterpret_cast<WPARAM>(dc.GetSafeHdc()),
                               reinterpret_cast<LPARAM>(h));
            if (!(rec = FindRecord(h))) {
                return true;
            }
            // A handler may set only the text colour and return the default (null) brush.
            if ((r != 0 || dc.textSet() || w->property(kOwnPalette).isValid()) &&
                ApplyColours(w, reinterpret_cast<HBRUSH>(r), dc, edit) &&
                rec->className == "Static") {
                QPainter painter(w);
                painter.fillRect(w->rect(), w->palette().color(QPalette::Window));
            }
        }
        return PaintByProgram(*rec, w);
    }
};

PaintFilter* g_filter = nullptr;  // UI thread; lives with the application

}  // namespace

void InstallControlColours() {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || g_filter) {
        return;
    }
    g_filter = new PaintFilter;
    g_filter->setParent(app);
    QObject::connect(app, &QObject::destroyed, [] { g_filter = nullptr; });
    app->installEventFilter(g_filter);
}

}  // namespace mfc

// Installed whenever the program's Qt application starts.
static void InstallControlColoursAtStart() {
    mfc::InstallControlColours();
}
Q_COREAPP_STARTUP_FUNCTION(InstallControlColoursAtStart)
