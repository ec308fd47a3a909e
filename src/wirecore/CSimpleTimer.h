#pragma once

#include "wirecore/WirecoreExport.h"

#include <ace/Event_Handler.h>
#include <ace/Time_Value.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace ORLEX {
namespace Net {

// Periodic timer with a thread of its own. The handler's handle_timeout runs
// on that thread (given nowTime() and a null argument), so the handler must be
// safe against every other thread that touches it.
// startTimer/stopTimer are called by the owner's thread, not by the handler.
// Time is whole seconds of the monotonic clock (nowt); its origin is
// arbitrary, toString turns a value into calendar text.
class WIRECORE_API CSimpleTimer {
public:
    // No thread yet, no timer scheduled.
    CSimpleTimer();
    // The owner stops a running timer first; a timer still running is stopped here.
    virtual ~CSimpleTimer();

    CSimpleTimer(const CSimpleTimer&) = delete;
    CSimpleTimer& operator=(const CSimpleTimer&) = delete;

    // Starts the thread and calls handler->handle_timeout first after `delay`
    // seconds, then every `interval` seconds (an interval below 1 fires once).
    // Returns -1 when a timer is already scheduled (it keeps running), else 0.
    // A handler that returns -1 from handle_timeout ends its expiries; the
    // thread stays until stopTimer. The handler is borrowed and must outlive
    // the timer's run.
    int startTimer(int interval, int delay, ACE_Event_Handler* handler);

    // Cancels the timer and waits until its thread has ended (a call in
    // progress finishes first). No effect when none is scheduled. The timer
    // may be started again afterwards. From the handler itself it only
    // cancels (the thread ends when the handler returns).
    void stopTimer();

    // True while a timer is scheduled.
    bool isRunning() const;

    // Whole seconds of the monotonic clock.
    static int64_t nowt();
    // The same clock as seconds and microseconds.
    static ACE_Time_Value nowTime();
    // Local "%Y-%m-%d %H:%M:%S" text of a nowt value: the current local time
    // minus (nowt() - t) seconds, the difference taken in 64 bits.
    static std::string toString(int64_t t);
    // Local text of the current second.
    static std::string nowString();

private:
    void run(ACE_Event_Handler* handler, int interval, int delay);
    bool onTimerThread() const;

    // Serialises start/stop; never taken by the timer thread.
    std::mutex m_controlMutex;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    long m_timerId = -1;
    std::thread::id m_runner;  // id of the running timer thread
    std::thread m_thread;
};

}  // namespace Net
}  // namespace ORLEX
