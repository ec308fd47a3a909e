// The progress bar control class ("msctls_progress32") on a QProgressBar.

#include <QProgressBar>

#include <algorithm>

#include "platform/mfc/CProgressCtrl.h"
#include "platform/mfc/ControlSupport_p.h"

namespace mfc {

namespace {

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

const ControlRegistration g_registration{
    {PROGRESS_CLASS, "CProgressCtrl", &CreateProgress, &ProgressProc, &MakeWrapper<CProgressCtrl>},
    {{"PBS_SMOOTH", PBS_SMOOTH}, {"PBS_VERTICAL", PBS_VERTICAL}}};

}  // namespace

}  // namespace mfc
