// The static control class ("Static") on a QLabel: text, frames and, with
// SS_NOTIFY, clicks to the parent.

#include <QLabel>
#include <QMouseEvent>

#include "platform/mfc/CStatic.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

// Clicks of a static with SS_NOTIFY.
class StaticNotifier : public QObject {
public:
    StaticNotifier(QObject* parent, HWND hwnd) : QObject(parent), m_hwnd(hwnd) {}
    bool eventFilter(QObject*, QEvent* e) override {
        // Windows reports the press as the click; the second press of a
        // double-click comes as the double-click.
        if (e->type() != QEvent::MouseButtonPress && e->type() != QEvent::MouseButtonDblClick) {
            return false;
        }
        if (static_cast<QMouseEvent*>(e)->button() != Qt::LeftButton) {
            return false;
        }
        NotifyCommand(m_hwnd, e->type() == QEvent::MouseButtonPress ? STN_CLICKED : STN_DBLCLK);
        return false;
    }

private:
    HWND m_hwnd;
};

void ShowStaticText(WindowRecord& rec) {
    auto* label = qobject_cast<QLabel*>(rec.widget.data());
    if (!label) {
        return;
    }
    label->setText(
        Q((rec.style & SS_NOPREFIX) ? rec.text.c_str() : StripMnemonic(rec.text).c_str()));
}

QWidget* CreateStatic(WindowRecord& rec, QWidget* parent, const std::string& text) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    DWORD type = rec.style & SS_TYPEMASK;
    Qt::Alignment align = Qt::AlignTop;
    if (type == SS_CENTER) {
        align |= Qt::AlignHCenter;
    } else if (type == SS_RIGHT) {
        align |= Qt::AlignRight;
    } else {
        align |= Qt::AlignLeft;
    }
    if (rec.style & SS_CENTERIMAGE) {
        align = (align & ~Qt::AlignTop) | Qt::AlignVCenter;
    }
    label->setAlignment(align);
    label->setWordWrap(type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT);
    if (type == SS_BLACKFRAME || type == SS_ETCHEDFRAME) {
        label->setFrameStyle(QFrame::Box | QFrame::Sunken);
    }
    if ((rec.style & SS_SUNKEN) || (rec.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE))) {
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }
    rec.text = text;
    rec.widget = label;
    ShowStaticText(rec);
    // Without SS_NOTIFY a static lets clicks through to what lies beneath, as on Windows.
    if (rec.style & SS_NOTIFY) {
        label->installEventFilter(new StaticNotifier(label, rec.hwnd));
    } else {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    return label;
}

LRESULT StaticProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
    handled = true;
    switch (message) {
        case WM_SETTEXT:
            rec.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            ShowStaticText(rec);
            return TRUE;
        case WM_GETTEXT:
            return CopyWindowText(rec.text, wParam, lParam);
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(rec.text.size());
        case STM_SETICON: {
            HICON old = rec.icons[0];
            rec.icons[0] = reinterpret_cast<HICON>(wParam);
            return reinterpret_cast<LRESULT>(old);
        }
        default:
            handled = false;
            return 0;
    }
}

const ControlRegistration g_registration{
    {"Static", "CStatic", &CreateStatic, &StaticProc, &MakeWrapper<CStatic>}};

}  // namespace

}  // namespace mfc
