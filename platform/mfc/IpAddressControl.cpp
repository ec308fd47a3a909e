// The IP address control class ("SysIPAddress32"): four fields of 0..255.

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CIPAddressCtrl.h"
#include "platform/mfc/CommonControls.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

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

const ControlRegistration g_registration{
    {WC_IPADDRESS, "CIPAddressCtrl", &CreateIp, &IpProc, &MakeWrapper<CIPAddressCtrl>}};

}  // namespace

// ---- Test driver side ------------------------------------------------------------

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

}  // namespace mfc
