// The spin control class ("msctls_updown32"): two arrow buttons, a range, a
// position and a buddy control that shows it (UDS_SETBUDDYINT).

#include <QBoxLayout>
#include <QToolButton>

#include <algorithm>
#include <cstdlib>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/mfc/CommonControls.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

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

const ControlRegistration g_registration{
    {UPDOWN_CLASS, "CSpinButtonCtrl", &CreateSpin, &SpinProc, &MakeWrapper<CSpinButtonCtrl>},
    {{"UDS_WRAP", UDS_WRAP},
     {"UDS_SETBUDDYINT", UDS_SETBUDDYINT},
     {"UDS_ALIGNRIGHT", UDS_ALIGNRIGHT},
     {"UDS_ALIGNLEFT", UDS_ALIGNLEFT},
     {"UDS_AUTOBUDDY", UDS_AUTOBUDDY},
     {"UDS_ARROWKEYS", UDS_ARROWKEYS},
     {"UDS_HORZ", UDS_HORZ},
     {"UDS_NOTHOUSANDS", UDS_NOTHOUSANDS}}};

}  // namespace

// ---- Test driver side ------------------------------------------------------------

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

}  // namespace mfc
