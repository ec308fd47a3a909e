// SetTimer / KillTimer on Qt timers: one Qt timer per window timer, owned by
// one dispatcher object that turns its ticks into queued WM_TIMER messages.

#include <QTimerEvent>

#include <algorithm>

#include "platform/mfc/WindowSystemState_p.h"
#include "platform/win32/WinBase.h"

namespace mfc {

namespace {

// Owner of the Qt timers behind SetTimer.
class Dispatcher : public QObject {
protected:
    void timerEvent(QTimerEvent* e) override {
        System* sys = TheSystem();
        if (!sys) {
            return;
        }
        auto it = sys->qtTimers.find(e->timerId());
        if (it == sys->qtTimers.end()) {
            killTimer(e->timerId());
            return;
        }
        MSG msg;
        msg.hwnd = it->second.first;
        msg.message = WM_TIMER;
        msg.wParam = it->second.second;
        msg.time = GetTickCount();
        QueueOrDispatch(msg, nullptr, nullptr);
    }
};

}  // namespace

QObject* NewTimerDispatcher() {
    return new Dispatcher;
}

void KillWindowTimers(System& sys, WindowRecord& rec) {
    for (auto& [id, qid] : rec.timers) {
        sys.qtTimers.erase(qid);
        if (sys.timerDispatcher) {
            sys.timerDispatcher->killTimer(qid);
        }
    }
    rec.timers.clear();
}

UINT_PTR StartTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    System* sys = TheSystem();
    WindowRecord* rec = FindRecord(hwnd);
    if (!sys || !rec) {
        return 0;
    }
    auto it = rec->timers.find(id);
    if (it != rec->timers.end()) {
        sys->qtTimers.erase(it->second);
        sys->timerDispatcher->killTimer(it->second);
        rec->timers.erase(it);
    }
    // Windows raises periods below 10 ms to 10 ms.
    int qid = sys->timerDispatcher->startTimer(static_cast<int>(std::max<UINT>(elapseMs, 10)),
                                               Qt::PreciseTimer);
    if (qid == 0) {
        return 0;
    }
    rec->timers[id] = qid;
    sys->qtTimers[qid] = {hwnd, id};
    return id == 0 ? 1 : id;
}

bool StopTimer(HWND hwnd, UINT_PTR id) {
    System* sys = TheSystem();
    WindowRecord* rec = FindRecord(hwnd);
    if (!sys || !rec) {
        return false;
    }
    auto it = rec->timers.find(id);
    if (it == rec->timers.end()) {
        return false;
    }
    sys->qtTimers.erase(it->second);
    sys->timerDispatcher->killTimer(it->second);
    rec->timers.erase(it);
    return true;
}

bool IsTimerRunning(HWND hwnd, UINT_PTR id) {
    WindowRecord* rec = FindRecord(hwnd);
    return rec && rec->timers.count(id) != 0;
}

bool FireTimer(HWND hwnd, UINT_PTR id) {
    if (!IsTimerRunning(hwnd, id)) {
        return false;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_TIMER;
    msg.wParam = id;
    msg.time = GetTickCount();
    DispatchQueuedMessage(msg);
    return true;
}

}  // namespace mfc
