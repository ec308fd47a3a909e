// The small common controls on Qt widgets: progress bar, slider, spin with
// buddy, IP address, date/time picker and tab control; tooltips; and the
// notification path with reflection.

#include "platform/mfc/CommonControls.h"

#include <QDateTimeEdit>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QSlider>
#include <QStyleOption>
#include <QTabBar>
#include <QToolButton>

#include <algorithm>
#include <cstring>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CIPAddressCtrl.h"
#include "platform/mfc/CProgressCtrl.h"
#include "platform/mfc/CResourceScript.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CTabCtrl.h"
#include "platform/mfc/CToolTipCtrl.h"
#include "platform/mfc/ControlSupport.h"
#include "platform/mfc/WindowSystem.h"

namespace mfc {

LRESULT NotifyControl(HWND ctl, NMHDR& hdr) {
    WindowRecord* rec = FindRecord(ctl);
    if (!rec) {
        return 0;
    }
    hdr.hwndFrom = ctl;
    hdr.idFrom = static_cast<UINT_PTR>(rec->id);
    if (CWnd* self = CWnd::FromHandlePermanent(ctl)) {
        if (const MessageMapEntry* e = self->FindMessageEntry(WM_NOTIFY, hdr.code, kReflectId)) {
            return e->thunk(self, static_cast<WPARAM>(rec->id), reinterpret_cast<LPARAM>(&hdr));
        }
    }
    return NotifyParent(ctl, hdr);
}

namespace {

// ---- Progress bar ---------------------------------------------------------------

QWidget* CreateProgress(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto* bar = new QProgressBar(parent);
    bar->setRange(0, 100);
    bar->setValue(0);
    bar->setTextVisible(false);
    bar->setOrientation((rec.style & PBS_VERTICAL) ? Qt::Vertical : Qt::Horizontal);
    rec.classData = std::make_shared<int>(10);  // the step
    return bar;
}

LRESULT ProgressProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto* bar = qobject_cast<QProgressBar*>(rec.widget.data());
    auto step = std::static_pointer_cast<int>(rec.classData);
    if (!bar || !step) {
        handled = false;
        return 0;
    }
    auto setPos = [&](long long pos) {
        int old = bar->value();
        bar->setValue(static_cast<int>(std::clamp<long long>(pos, bar->minimum(), bar->maximum())));
        return old;
    };
    switch (message) {
        case PBM_SETRANGE: {
            LRESULT old =
                MAKELONG(static_cast<WORD>(bar->minimum()), static_cast<WORD>(bar->maximum()));
            bar->setRange(static_cast<std::int16_t>(LOWORD(lParam)),
                          static_cast<std::int16_t>(HIWORD(lParam)));
            return old;
        }
        case PBM_SETRANGE32: {
            LRESULT old =
                MAKELONG(static_cast<WORD>(bar->minimum()), static_cast<WORD>(bar->maximum()));
            bar->setRange(static_cast<int>(static_cast<std::intptr_t>(wParam)),
                          static_cast<int>(lParam));
            return old;
        }
        case PBM_GETRANGE:
            return wParam ? bar->minimum() : bar->maximum();
        case PBM_SETPOS:
            return setPos(static_cast<int>(static_cast<std::intptr_t>(wParam)));
        case PBM_GETPOS:
            return bar->value();
        case PBM_DELTAPOS:
            return setPos(static_cast<long long>(bar->value()) +
                          static_cast<int>(static_cast<std::intptr_t>(wParam)));
        case PBM_SETSTEP: {
            int old = *step;
            *step = static_cast<int>(static_cast<std::intptr_t>(wParam));
            return old;
        }
        case PBM_STEPIT: {
            // Windows wraps to the start when a step passes the end.
            long long next = static_cast<long long>(bar->value()) + *step;
            if (next > bar->maximum()) {
                next = bar->minimum() + (next - bar->maximum());
            }
            return setPos(next);
        }
        default:
            handled = false;
            return 0;
    }
}

// ---- Slider ---------------------------------------------------------------------

void SendScroll(WindowRecord& rec, bool vertical, UINT code, int pos) {
    if (rec.suppressNotify > 0 || !rec.parent) {
        return;
    }
    DeliverMessage(rec.parent, vertical ? WM_VSCROLL : WM_HSCROLL,
                   MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                   reinterpret_cast<LPARAM>(rec.hwnd));
}

QWidget* CreateSlider(WindowRecord& rec, QWidget* parent, const std::string&) {
    bool vertical = (rec.style & TBS_VERT) != 0;
    auto* s = new QSlider(vertical ? Qt::Vertical : Qt::Horizontal, parent);
    s->setRange(0, 100);
    s->setPageStep(20);
    s->setTickPosition((rec.style & TBS_NOTICKS) ? QSlider::NoTicks
                       : (rec.style & TBS_BOTH)  ? QSlider::TicksBothSides
                                                 : QSlider::TicksBelow);
    HWND hwnd = rec.hwnd;
    QObject::connect(s, &QSlider::valueChanged, s, [hwnd, s, vertical](int v) {
        WindowRecord* r = FindRecord(hwnd);
        if (!r) {
            return;
        }
        SendScroll(*r, vertical, s->isSliderDown() ? TB_THUMBTRACK : TB_THUMBPOSITION, v);
        if ((r = FindRecord(hwnd)) && !s->isSliderDown()) {
            SendScroll(*r, vertical, TB_ENDTRACK, v);
        }
    });
    QObject::connect(s, &QSlider::sliderReleased, s, [hwnd, s, vertical] {
        if (WindowRecord* r = FindRecord(hwnd)) {
            SendScroll(*r, vertical, TB_ENDTRACK, s->value());
        }
    });
    return s;
}

LRESULT SliderProc(WindowRecord& rec, UINT message, WPARAM, LPARAM lParam, bool& handled) {
    auto* s = WidgetOf<QSlider>(rec, handled);
    if (!s) {
        return 0;
    }
    Quiet q(rec);
    int v = static_cast<int>(lParam);
    switch (message) {
        case TBM_GETPOS:
            return s->value();
        case TBM_GETRANGEMIN:
            return s->minimum();
        case TBM_GETRANGEMAX:
            return s->maximum();
        case TBM_SETPOS:
            s->setValue(v);
            return 0;
        case TBM_SETRANGE:
            s->setRange(static_cast<std::int16_t>(LOWORD(lParam)),
                        static_cast<std::int16_t>(HIWORD(lParam)));
            return 0;
        case TBM_SETRANGEMIN:
            s->setMinimum(v);
            return 0;
        case TBM_SETRANGEMAX:
            s->setMaximum(v);
            return 0;
        case TBM_SETTICFREQ:
            s->setTickInterval(static_cast<int>(lParam ? lParam : 1));
            return 0;
        case TBM_SETPAGESIZE: {
            int old = s->pageStep();
            s->setPageStep(v);
            return old;
        }
        case TBM_SETLINESIZE: {
            int old = s->singleStep();
            s->setSingleStep(v);
            return old;
        }
        default:
            handled = false;
            return 0;
    }
}

// ---- Spin -----------------------------------------------------------------------

struct SpinData {
    int lower = 100;  // Windows' default range runs from 100 down to 0
    int upper = 0;
    int pos = 0;
    HWND buddy = nullptr;
    bool aligned = false;
};

void ShowBuddy(WindowRecord& rec, SpinData& d) {
    if (!(rec.style & UDS_SETBUDDYINT) || !IsWindow(d.buddy)) {
        return;
    }
    ::SetWindowText(d.buddy, std::to_string(d.pos).c_str());
}

// Reads the buddy's number back (UDS_SETBUDDYINT); false when it is no number.
bool ReadBuddy(WindowRecord& rec, SpinData& d) {
    if (!(rec.style & UDS_SETBUDDYINT) || !IsWindow(d.buddy)) {
        return true;
    }
    char buf[32] = {0};
    ::GetWindowText(d.buddy, buf, sizeof(buf));
    std::string t(buf);
    t.erase(std::remove(t.begin(), t.end(), ','), t.end());
    if (t.empty()) {
        return false;
    }
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (!end || *end != '\0') {
        return false;
    }
    int lo = std::min(d.lower, d.upper), hi = std::max(d.lower, d.upper);
    d.pos = static_cast<int>(std::clamp<long>(v, lo, hi));
    return true;
}

void AlignSpin(WindowRecord& rec, SpinData& d) {
    WindowRecord* b = FindRecord(d.buddy);
    if (d.aligned || !b || !b->widget || !rec.widget ||
        !(rec.style & (UDS_ALIGNRIGHT | UDS_ALIGNLEFT))) {
        return;
    }
    d.aligned = true;
    QRect g = b->widget->geometry();
    int w = std::max(rec.widget->width(), 10);
    if (rec.style & UDS_ALIGNRIGHT) {
        b->widget->setGeometry(g.left(), g.top(), std::max(g.width() - w, 1), g.height());
        rec.widget->setGeometry(g.right() - w + 1, g.top(), w, g.height());
    } else {
        b->widget->setGeometry(g.left() + w, g.top(), std::max(g.width() - w, 1), g.height());
        rec.widget->setGeometry(g.left(), g.top(), w, g.height());
    }
}

// One arrow step: UDN_DELTAPOS, the move, the buddy, then the scroll message.
void SpinStep(HWND hwnd, bool up) {
    WindowRecord* rec = FindRecord(hwnd);
    auto d = ClassDataOf<SpinData>(hwnd, UPDOWN_CLASS);
    if (!rec || !d) {
        return;
    }
    ReadBuddy(*rec, *d);
    int delta = (d->upper >= d->lower) == up ? 1 : -1;
    NMUPDOWN nm;
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = d->pos;
    nm.iDelta = delta;
    if (NotifyControl(hwnd, nm.hdr) != 0) {
        return;
    }
    if (!(rec = FindRecord(hwnd))) {
        return;
    }
    int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
    long long next = static_cast<long long>(d->pos) + nm.iDelta;
    if (next > hi) {
        next = (rec->style & UDS_WRAP) ? lo : hi;
    }
    if (next < lo) {
        next = (rec->style & UDS_WRAP) ? hi : lo;
    }
    d->pos = static_cast<int>(next);
    ShowBuddy(*rec, *d);
    if ((rec = FindRecord(hwnd)) && rec->parent) {
        DeliverMessage(rec->parent, (rec->style & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL,
                       MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(d->pos)),
                       reinterpret_cast<LPARAM>(hwnd));
    }
}

QWidget* CreateSpin(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto d = std::make_shared<SpinData>();
    rec.classData = d;
    auto* w = new QWidget(parent);
    auto* layout = new QBoxLayout(
        (rec.style & UDS_HORZ) ? QBoxLayout::RightToLeft : QBoxLayout::TopToBottom, w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    HWND hwnd = rec.hwnd;
    for (bool up : {true, false}) {
        auto* b = new QToolButton(w);
        b->setArrowType((rec.style & UDS_HORZ) ? (up ? Qt::RightArrow : Qt::LeftArrow)
                                               : (up ? Qt::UpArrow : Qt::DownArrow));
        b->setObjectName(up ? "up" : "down");
        b->setAutoRepeat(true);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        b->setFocusPolicy(Qt::NoFocus);
        QObject::connect(b, &QToolButton::clicked, b, [hwnd, up] { SpinStep(hwnd, up); });
        layout->addWidget(b);
    }
    if (rec.style & UDS_AUTOBUDDY) {
        // The control created just before the spin, as Windows picks it.
        if (WindowRecord* p = FindRecord(rec.parent)) {
            auto& c = p->children;
            auto it = std::find(c.begin(), c.end(), rec.hwnd);
            if (it != c.begin() && it != c.end()) {
                d->buddy = *(it - 1);
            } else if (it == c.end() && !c.empty()) {
                d->buddy = c.back();
            }
        }
    }
    // The dialog sets the geometry after creating the control.
    QMetaObject::invokeMethod(
        w,
        [hwnd] {
            WindowRecord* r = FindRecord(hwnd);
            auto sd = ClassDataOf<SpinData>(hwnd, UPDOWN_CLASS);
            if (r && sd) {
                AlignSpin(*r, *sd);
                ShowBuddy(*r, *sd);
            }
        },
        Qt::QueuedConnection);
    return w;
}

LRESULT SpinProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto d = std::static_pointer_cast<SpinData>(rec.classData);
    if (!d) {
        handled = false;
        return 0;
    }
    int lo = std::min(d->lower, d->upper), hi = std::max(d->lower, d->upper);
    switch (message) {
        case UDM_SETRANGE:
            d->upper = static_cast<std::int16_t>(LOWORD(lParam));
            d->lower = static_cast<std::int16_t>(HIWORD(lParam));
            return 0;
        case UDM_SETRANGE32:
            d->lower = static_cast<int>(static_cast<std::intptr_t>(wParam));
            d->upper = static_cast<int>(lParam);
            return 0;
        case UDM_GETRANGE:
            return MAKELONG(static_cast<WORD>(d->upper), static_cast<WORD>(d->lower));
        case UDM_GETRANGE32:
            if (wParam) {
                *reinterpret_cast<int*>(wParam) = d->lower;
            }
            if (lParam) {
                *reinterpret_cast<int*>(lParam) = d->upper;
            }
            return 0;
        case UDM_SETPOS:
        case UDM_SETPOS32: {
            int old = d->pos;
            int v = message == UDM_SETPOS ? static_cast<std::int16_t>(LOWORD(lParam))
                                          : static_cast<int>(lParam);
            d->pos = std::clamp(v, lo, hi);
            ShowBuddy(rec, *d);
            return old;
        }
        case UDM_GETPOS:
        case UDM_GETPOS32: {
            bool ok = ReadBuddy(rec, *d);
            if (message == UDM_GETPOS32 && lParam) {
                *reinterpret_cast<BOOL*>(lParam) = ok ? FALSE : TRUE;
            }
            if (message == UDM_GETPOS) {
                return MAKELONG(static_cast<WORD>(d->pos), ok ? 0 : 1);
            }
            return d->pos;
        }
        case UDM_SETBUDDY: {
            HWND old = d->buddy;
            d->buddy = reinterpret_cast<HWND>(wParam);
            d->aligned = false;
            AlignSpin(rec, *d);
            ShowBuddy(rec, *d);
            return reinterpret_cast<LRESULT>(old);
        }
        case UDM_GETBUDDY:
            return reinterpret_cast<LRESULT>(d->buddy);
        default:
            handled = false;
            return 0;
    }
}

// ---- IP address -----------------------------------------------------------------

struct IpData {
    QLineEdit* fields[4] = {nullptr, nullptr, nullptr, nullptr};
    QString last[4];  // each field's text when the user entered it
};

int FieldValue(const QLineEdit* f) {
    bool ok = false;
    int v = f->text().toInt(&ok);
    return ok ? std::clamp(v, 0, 255) : -1;
}

// The user leaves field i: its text is clamped to 0..255 and, when it
// changed, IPN_FIELDCHANGED goes out.
void FieldDone(HWND hwnd, int i) {
    auto d = ClassDataOf<IpData>(hwnd, WC_IPADDRESS);
    if (!d) {
        return;
    }
    QLineEdit* f = d->fields[i];
    int v = FieldValue(f);
    if (v >= 0 && QString::number(v) != f->text()) {
        QSignalBlocker b(f);
        f->setText(QString::number(v));
    }
    if (f->text() == d->last[i]) {
        return;
    }
    d->last[i] = f->text();
    NMIPADDRESS nm;
    nm.hdr.code = IPN_FIELDCHANGED;
    nm.iField = i;
    nm.iValue = v;
    NotifyControl(hwnd, nm.hdr);
}

QWidget* CreateIp(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto d = std::make_shared<IpData>();
    rec.classData = d;
    auto* w = new QFrame(parent);
    w->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    w->setAutoFillBackground(true);
    w->setBackgroundRole(QPalette::Base);
    auto* layout = new QHBoxLayout(w);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(0);
    HWND hwnd = rec.hwnd;
    for (int i = 0; i < 4; ++i) {
        auto* f = new QLineEdit(w);
        f->setFrame(false);
        f->setMaxLength(3);
        f->setAlignment(Qt::AlignCenter);
        f->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,3}"), f));
        d->fields[i] = f;
        layout->addWidget(f, 1);
        if (i < 3) {
            layout->addWidget(new QLabel(".", w));
        }
        QObject::connect(f, &QLineEdit::textEdited, f, [hwnd, i](const QString& t) {
            NotifyCommand(hwnd, EN_CHANGE);
            // Three digits move on to the next field, as Windows does.
            auto dd = ClassDataOf<IpData>(hwnd, WC_IPADDRESS);
            if (dd && t.size() == 3 && i < 3) {
                dd->fields[i + 1]->setFocus();
            }
        });
        QObject::connect(f, &QLineEdit::editingFinished, f, [hwnd, i] { FieldDone(hwnd, i); });
    }
    return w;
}

LRESULT IpProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto d = std::static_pointer_cast<IpData>(rec.classData);
    if (!d || !d->fields[0]) {
        handled = false;
        return 0;
    }
    auto setAll = [&](const QString* texts) {
        for (int i = 0; i < 4; ++i) {
            QSignalBlocker b(d->fields[i]);
            d->fields[i]->setText(texts[i]);
            d->last[i] = texts[i];
        }
    };
    switch (message) {
        case IPM_SETADDRESS: {
            auto a = static_cast<DWORD>(lParam);
            QString t[4] = {
                QString::number(FIRST_IPADDRESS(a)), QString::number(SECOND_IPADDRESS(a)),
                QString::number(THIRD_IPADDRESS(a)), QString::number(FOURTH_IPADDRESS(a))};
            setAll(t);
            return TRUE;
        }
        case IPM_CLEARADDRESS: {
            QString t[4];
            setAll(t);
            return 0;
        }
        case IPM_GETADDRESS: {
            DWORD a = 0;
            int filled = 0;
            for (int i = 0; i < 4; ++i) {
                int v = FieldValue(d->fields[i]);
                if (v >= 0) {
                    ++filled;
                }
                a = (a << 8) | static_cast<DWORD>(v < 0 ? 0 : v);
            }
            if (lParam) {
                *reinterpret_cast<DWORD*>(lParam) = a;
            }
            return filled;
        }
        case IPM_ISBLANK:
            return std::all_of(std::begin(d->fields), std::end(d->fields),
                               [](QLineEdit* f) { return f->text().isEmpty(); });
        case IPM_SETFOCUS:
            d->fields[std::min<WPARAM>(wParam, 3)]->setFocus();
            return 0;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            std::string t;
            for (int i = 0; i < 4; ++i) {
                int v = FieldValue(d->fields[i]);
                t += std::to_string(v < 0 ? 0 : v);
                if (i < 3) {
                    t += '.';
                }
            }
            return message == WM_GETTEXT ? CopyWindowText(t, wParam, lParam)
                                         : static_cast<LRESULT>(t.size());
        }
        case WM_SETTEXT: {
            // Dotted text; anything else leaves the fields blank.
            QStringList parts =
                QString::fromUtf8(lParam ? reinterpret_cast<const char*>(lParam) : "").split('.');
            QString t[4];
            if (parts.size() == 4) {
                for (int i = 0; i < 4; ++i) {
                    bool ok = false;
                    int v = parts[i].toInt(&ok);
                    if (ok) {
                        t[i] = QString::number(std::clamp(v, 0, 255));
                    }
                }
            }
            setAll(t);
            return TRUE;
        }
        default:
            handled = false;
            return 0;
    }
}

// ---- Date and time picker --------------------------------------------------------

// The Windows picker format language in Qt's: mostly the same letters; tt/t
// are AM/PM, and the quotes work alike.
QString QtFormat(const std::string& windows) {
    QString f = QString::fromUtf8(windows.c_str());
    f.replace("tt", "AP");
    QString out;
    bool quoted = false;
    for (int i = 0; i < f.size(); ++i) {
        if (f[i] == '\'') {
            quoted = !quoted;
        }
        if (!quoted && f[i] == 't') {
            out += 'A';
            continue;
        }
        out += f[i];
    }
    return out;
}

// Sunday is day 0 of the week, as the program expects.
SYSTEMTIME ToSystemTime(const QDateTime& v) {
    QDate d = v.date();
    QTime t = v.time();
    return SYSTEMTIME{static_cast<WORD>(d.year()),          static_cast<WORD>(d.month()),
                      static_cast<WORD>(d.dayOfWeek() % 7), static_cast<WORD>(d.day()),
                      static_cast<WORD>(t.hour()),          static_cast<WORD>(t.minute()),
                      static_cast<WORD>(t.second()),        static_cast<WORD>(t.msec())};
}

QWidget* CreateDateTime(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto* e = new QDateTimeEdit(QDateTime::currentDateTime(), parent);
    DWORD kind = rec.style & DTS_TIMEFORMAT;
    if (kind == DTS_TIMEFORMAT) {
        e->setDisplayFormat("HH:mm:ss");
    } else if (rec.style & DTS_LONGDATEFORMAT) {
        e->setDisplayFormat("yyyy'年'M'月'd'日'");
    } else {
        e->setDisplayFormat("yyyy/M/d");
    }
    e->setCalendarPopup(kind != DTS_TIMEFORMAT && !(rec.style & DTS_UPDOWN));
    HWND hwnd = rec.hwnd;
    QObject::connect(e, &QDateTimeEdit::dateTimeChanged, e, [hwnd](const QDateTime& t) {
        WindowRecord* r = FindRecord(hwnd);
        if (!r || r->suppressNotify > 0) {
            return;
        }
        NMDATETIMECHANGE nm;
        nm.nmhdr.code = DTN_DATETIMECHANGE;
        nm.dwFlags = static_cast<DWORD>(GDT_VALID);
        nm.st = ToSystemTime(t);
        NotifyControl(hwnd, nm.nmhdr);
    });
    return e;
}

LRESULT DateTimeProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    auto* e = WidgetOf<QDateTimeEdit>(rec, handled);
    if (!e) {
        return 0;
    }
    switch (message) {
        case DTM_SETFORMAT:
            e->setDisplayFormat(
                QtFormat(lParam ? reinterpret_cast<const char*>(lParam) : "HH:mm:ss"));
            return TRUE;
        case DTM_SETSYSTEMTIME: {
            if (static_cast<LRESULT>(wParam) == GDT_NONE || !lParam) {
                return (rec.style & DTS_SHOWNONE) ? TRUE : FALSE;
            }
            const auto* st = reinterpret_cast<const SYSTEMTIME*>(lParam);
            QDate d(st->wYear, st->wMonth, st->wDay);
            QTime t(st->wHour, st->wMinute, st->wSecond, st->wMilliseconds);
            if (!d.isValid() || !t.isValid()) {
                return FALSE;
            }
            Quiet q(rec);
            e->setDateTime(QDateTime(d, t));
            return TRUE;
        }
        case DTM_GETSYSTEMTIME: {
            auto* st = reinterpret_cast<SYSTEMTIME*>(lParam);
            if (!st) {
                return GDT_ERROR;
            }
            *st = ToSystemTime(e->dateTime());
            return GDT_VALID;
        }
        case WM_GETTEXT:
            return CopyWindowText(e->text().toStdString(), wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(e->text().toStdString().size());
        default:
            handled = false;
            return 0;
    }
}

// ---- Tab control ------------------------------------------------------------------

class TabWidget : public QWidget {
public:
    explicit TabWidget(QWidget* parent) : QWidget(parent), bar(new QTabBar(this)) {
        bar->setDrawBase(false);
        bar->setExpanding(false);
        bar->move(0, 0);
    }
    QTabBar* bar;
    std::vector<LPARAM> params;
    int barHeight() const { return std::max(bar->sizeHint().height(), fontMetrics().height() + 8); }

protected:
    void resizeEvent(QResizeEvent*) override { bar->resize(width(), barHeight()); }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionTabWidgetFrame opt;
        opt.initFrom(this);
        opt.rect = QRect(0, barHeight() - 1, width(), height() - barHeight() + 1);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &opt, &p, this);
    }
};

QWidget* CreateTab(WindowRecord& rec, QWidget* parent, const std::string&) {
    auto* w = new TabWidget(parent);
    HWND hwnd = rec.hwnd;
    auto prev = std::make_shared<int>(-1);
    QObject::connect(w->bar, &QTabBar::currentChanged, w, [hwnd, w, prev](int index) {
        WindowRecord* r = FindRecord(hwnd);
        int old = *prev;
        *prev = index;
        if (!r || r->suppressNotify > 0) {
            return;
        }
        NMHDR hdr;
        hdr.code = TCN_SELCHANGING;
        if (NotifyControl(hwnd, hdr) != 0) {
            // Refused: back to the old tab without notifications.
            if ((r = FindRecord(hwnd))) {
                Quiet q(*r);
                w->bar->setCurrentIndex(old);
            }
            return;
        }
        if (!FindRecord(hwnd)) {
            return;
        }
        NMHDR done;
        done.code = TCN_SELCHANGE;
        NotifyControl(hwnd, done);
    });
    return w;
}

LRESULT TabProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    auto* w = dynamic_cast<TabWidget*>(rec.widget.data());
    if (!w) {
        handled = false;
        return 0;
    }
    QTabBar* bar = w->bar;
    int index = static_cast<int>(static_cast<std::intptr_t>(wParam));
    bool valid = index >= 0 && index < bar->count();
    auto* item = reinterpret_cast<TCITEM*>(lParam);
    Quiet q(rec);
    switch (message) {
        case TCM_INSERTITEM: {
            if (!item) {
                return -1;
            }
            int at = (index < 0 || index > bar->count()) ? bar->count() : index;
            bool first = bar->count() == 0;
            bar->insertTab(at, QString::fromUtf8(
                                   (item->mask & TCIF_TEXT) && item->pszText ? item->pszText : ""));
            w->params.insert(w->params.begin() + at, (item->mask & TCIF_PARAM) ? item->lParam : 0);
            if (first) {
                bar->setCurrentIndex(0);
            }
            w->bar->resize(w->width(), w->barHeight());
            return at;
        }
        case TCM_DELETEITEM:
            if (!valid) {
                return FALSE;
            }
            bar->removeTab(index);
            w->params.erase(w->params.begin() + index);
            return TRUE;
        case TCM_DELETEALLITEMS:
            while (bar->count() > 0) {
                bar->removeTab(0);
            }
            w->params.clear();
            return TRUE;
        case TCM_GETITEMCOUNT:
            return bar->count();
        case TCM_GETCURSEL:
            return bar->currentIndex();
        case TCM_SETCURSEL: {
            if (!valid) {
                return -1;
            }
            int old = bar->currentIndex();
            bar->setCurrentIndex(index);
            return old;
        }
        case TCM_GETITEM:
            if (!valid || !item) {
                return FALSE;
            }
            if ((item->mask & TCIF_TEXT) && item->pszText && item->cchTextMax > 0) {
                CopyWindowText(bar->tabText(index).toStdString(),
                               static_cast<WPARAM>(item->cchTextMax),
                               reinterpret_cast<LPARAM>(item->pszText));
            }
            if (item->mask & TCIF_PARAM) {
                item->lParam = w->params[static_cast<std::size_t>(index)];
            }
            return TRUE;
        case TCM_SETITEM:
            if (!valid || !item) {
                return FALSE;
            }
            if (item->mask & TCIF_TEXT) {
                bar->setTabText(index, QString::fromUtf8(item->pszText ? item->pszText : ""));
            }
            if (item->mask & TCIF_PARAM) {
                w->params[static_cast<std::size_t>(index)] = item->lParam;
            }
            return TRUE;
        case TCM_GETITEMRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!valid || !r) {
                return FALSE;
            }
            QRect t = bar->tabRect(index);
            *r = ToRect(t);
            return TRUE;
        }
        case TCM_ADJUSTRECT: {
            auto* r = reinterpret_cast<RECT*>(lParam);
            if (!r) {
                return 0;
            }
            int top = w->barHeight() + 2;
            if (wParam) {
                r->left -= 2, r->right += 2, r->top -= top, r->bottom += 2;
            } else {
                r->left += 2, r->right -= 2, r->top += top, r->bottom -= 2;
            }
            return 0;
        }
        default:
            handled = false;
            return 0;
    }
}

template <typename T>
CWnd* Make() {
    return new T;
}

const bool g_registered = [] {
    RegisterControlClass(
        {PROGRESS_CLASS, "CProgressCtrl", &CreateProgress, &ProgressProc, &Make<CProgressCtrl>});
    RegisterControlClass(
        {TRACKBAR_CLASS, "CSliderCtrl", &CreateSlider, &SliderProc, &Make<CSliderCtrl>});
    RegisterControlClass(
        {UPDOWN_CLASS, "CSpinButtonCtrl", &CreateSpin, &SpinProc, &Make<CSpinButtonCtrl>});
    RegisterControlClass(
        {WC_IPADDRESS, "CIPAddressCtrl", &CreateIp, &IpProc, &Make<CIPAddressCtrl>});
    RegisterControlClass({DATETIMEPICK_CLASS, "CDateTimeCtrl", &CreateDateTime, &DateTimeProc,
                          &Make<CDateTimeCtrl>});
    RegisterControlClass({WC_TABCONTROL, "CTabCtrl", &CreateTab, &TabProc, &Make<CTabCtrl>});
    for (auto [name, value] : std::initializer_list<std::pair<const char*, DWORD>>{
             {"PBS_SMOOTH", PBS_SMOOTH},
             {"PBS_VERTICAL", PBS_VERTICAL},
             {"TBS_AUTOTICKS", TBS_AUTOTICKS},
             {"TBS_VERT", TBS_VERT},
             {"TBS_HORZ", TBS_HORZ},
             {"TBS_NOTICKS", TBS_NOTICKS},
             {"TBS_BOTH", TBS_BOTH},
             {"UDS_WRAP", UDS_WRAP},
             {"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
             {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
             {"UDS_ALIGNLEFT", UDS_ALIGNLEFT},
             {"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
             {"UDS_ARROWKEYS", UDS_ARROWKEYS},
             {"UDS_HORZ", UDS_HORZ},
             {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS},
             {"DTS_UPDOWN", DTS_UPDOWN},
             {"DTS_SHOWNONE", DTS_SHOWNONE},
             {"DTS_SHORTDATEFORMAT", DTS_SHORTDATEFORMAT},
             {"DTS_LONGDATEFORMAT", DTS_LONGDATEFORMAT},
             {"DTS_TIMEFORMAT", DTS_TIMEFORMAT}}) {
        RegisterStyleName(name, value);
    }
    return true;
}();

}  // namespace

// ---- Test driver side ------------------------------------------------------------------

bool CControlsDriver::MoveSlider(CWnd& slider, int pos) {
    WindowRecord* rec = FindRecord(slider.m_hWnd);
    auto* s = rec ? qobject_cast<QSlider*>(rec->widget.data()) : nullptr;
    if (!s || !s->isEnabled()) {
        return false;
    }
    s->setValue(pos);
    return true;
}

bool CControlsDriver::ClickSpin(CWnd& spin, bool up) {
    WindowRecord* rec = FindRecord(spin.m_hWnd);
    auto* b =
        rec && rec->widget ? rec->widget->findChild<QToolButton*>(up ? "up" : "down") : nullptr;
    if (!b || !rec->widget->isEnabled()) {
        return false;
    }
    b->click();
    return true;
}

bool CControlsDriver::SelectTab(CWnd& tab, int index) {
    WindowRecord* rec = FindRecord(tab.m_hWnd);
    auto* w = rec ? dynamic_cast<TabWidget*>(rec->widget.data()) : nullptr;
    if (!w || index < 0 || index >= w->bar->count()) {
        return false;
    }
    DriverMouse(w->bar, w->bar->tabRect(index).center(), Qt::LeftButton, false);
    return true;
}

bool CControlsDriver::TypeIpField(CWnd& ip, int field, const std::string& value) {
    auto d = ClassDataOf<IpData>(ip.m_hWnd, WC_IPADDRESS);
    if (!d || field < 0 || field > 3) {
        return false;
    }
    QLineEdit* f = d->fields[field];
    f->setText(QString::fromStdString(value));
    emit f->textEdited(f->text());
    FieldDone(ip.m_hWnd, field);
    return true;
}

bool CControlsDriver::SetDateTime(CWnd& picker, const SYSTEMTIME& t) {
    WindowRecord* rec = FindRecord(picker.m_hWnd);
    auto* e = rec ? qobject_cast<QDateTimeEdit*>(rec->widget.data()) : nullptr;
    if (!e) {
        return false;
    }
    e->setDateTime(
        QDateTime(QDate(t.wYear, t.wMonth, t.wDay), QTime(t.wHour, t.wMinute, t.wSecond)));
    return true;
}

}  // namespace mfc

// ---- Tooltips ---------------------------------------------------------------------------

BOOL CToolTipCtrl::Create(CWnd*, DWORD) {
    return TRUE;
}

void CToolTipCtrl::Apply(HWND tool) const {
    mfc::WindowRecord* rec = mfc::FindRecord(tool);
    if (!rec || !rec->widget) {
        return;
    }
    auto it = m_tips.find(tool);
    rec->widget->setToolTip(m_active && it != m_tips.end() ? QString::fromStdString(it->second)
                                                           : QString());
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text, LPCRECT, UINT_PTR) {
    if (!tool || !mfc::FindRecord(tool->m_hWnd)) {
        return FALSE;
    }
    m_tips[tool->m_hWnd] = text ? text : "";
    Apply(tool->m_hWnd);
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR id) {
    AddTool(tool, text, nullptr, id);
}

void CToolTipCtrl::DelTool(CWnd* tool, UINT_PTR) {
    if (!tool) {
        return;
    }
    m_tips.erase(tool->m_hWnd);
    if (mfc::WindowRecord* rec = mfc::FindRecord(tool->m_hWnd)) {
        if (rec->widget) {
            rec->widget->setToolTip(QString());
        }
    }
}

CString CToolTipCtrl::GetToolText(CWnd* tool) const {
    auto it = tool ? m_tips.find(tool->m_hWnd) : m_tips.end();
    return it == m_tips.end() ? CString() : CString(it->second.c_str());
}

void CToolTipCtrl::Activate(BOOL active) {
    m_active = active != FALSE;
    for (const auto& [h, text] : m_tips) {
        Apply(h);
    }
}
