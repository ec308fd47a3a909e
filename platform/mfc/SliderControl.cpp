// The slider control class ("msctls_trackbar32") on a QSlider: positions and
// ranges, WM_HSCROLL / WM_VSCROLL to the parent as the user drags.

#include <QSlider>

#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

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

const ControlRegistration g_registration{
    {TRACKBAR_CLASS, "CSliderCtrl", &CreateSlider, &SliderProc, &MakeWrapper<CSliderCtrl>},
    {{"TBS_AUTOTICKS", TBS_AUTOTICKS},
     {"TBS_VERT", TBS_VERT},
     {"TBS_HORZ", TBS_HORZ},
     {"TBS_NOTICKS", TBS_NOTICKS},
     {"TBS_BOTH", TBS_BOTH}}};

}  // namespace

// ---- Test driver side ------------------------------------------------------------

bool CControlsDriver::MoveSlider(CWnd& slider, int pos) {
    WindowRecord* rec = FindRecord(slider.m_hWnd);
    auto* s = rec ? qobject_cast<QSlider*>(rec->widget.data()) : nullptr;
    if (!s || !s->isEnabled()) {
        return false;
    }
    s->setValue(pos);
    return true;
}

}  // namespace mfc
