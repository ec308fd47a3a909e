// The date and time picker control class ("SysDateTimePick32") on a
// QDateTimeEdit.

#include <QDateTimeEdit>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CommonControls.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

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
        case WM_SETFOCUS:
        case WM_KILLFOCUS: {
            // As the Windows picker: NM_SETFOCUS / NM_KILLFOCUS to the parent.
            handled = false;
            NMHDR nm;
            nm.code = message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS;
            NotifyControl(rec.hwnd, nm);
            return 0;
        }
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

const ControlRegistration g_registration{{DATETIMEPICK_CLASS, "CDateTimeCtrl", &CreateDateTime,
                                          &DateTimeProc, &MakeWrapper<CDateTimeCtrl>},
                                         {{"DTS_UPDOWN", DTS_UPDOWN},
                                          {"DTS_SHOWNONE", DTS_SHOWNONE},
                                          {"DTS_SHORTDATEFORMAT", DTS_SHORTDATEFORMAT},
                                          {"DTS_LONGDATEFORMAT", DTS_LONGDATEFORMAT},
                                          {"DTS_TIMEFORMAT", DTS_TIMEFORMAT}}};

}  // namespace

// ---- Test driver side ------------------------------------------------------------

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
