#include "wirecore/CSimpleTimer.h"

#include "bedrock/TimeUtil.h"

#include <chrono>
#include <ctime>

namespace ORLEX {
namespace Net {

namespace {

// Seconds and nanoseconds of CLOCK_MONOTONIC: the one clock of every age,
// time-out and delay in wirecore.
timespec monotonicNow() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts;
}

}  // namespace

CSimpleTimer::CSimpleTimer() = default;

CSimpleTimer::~CSimpleTimer() {
    stopTimer();
    if (m_thread.joinable()) {
        if (onTimerThread()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }
}

int CSimpleTimer::startTimer(int interval, int delay, ACE_Event_Handler* handler) {
    std::lock_guard<std::mutex> control(m_controlMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_timerId != -1) {
            return -1;
        }
    }
    if (handler == nullptr) {
        // Nothing to call: the queue refuses such a timer, the id stays -1.
        return 0;
    }
    if (m_thread.joinable()) {
        // A thread that ended by a stop from its own handler.
        m_thread.join();
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = false;
        m_timerId = 1;
    }
    try {
        m_thread = std::thread(&CSimpleTimer::run, this, handler, interval, delay);
    } catch (const std::system_error&) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_timerId = -1;
    }
    return 0;
}

void CSimpleTimer::stopTimer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_runner == std::this_thread::get_id()) {
            // Called by the handler: the thread ends after the handler
            // returns and is joined by the next start or the destructor.
            m_stop = true;
            m_timerId = -1;
            return;
        }
    }
    std::lock_guard<std::mutex> control(m_controlMutex);
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_timerId == -1) {
            return;
        }
        m_stop = true;
        m_timerId = -1;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

bool CSimpleTimer::onTimerThread() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_runner == std::this_thread::get_id();
}

bool CSimpleTimer::isRunning() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_timerId != -1;
}

void CSimpleTimer::run(ACE_Event_Handler* handler, int interval, int delay) {
    using Clock = std::chrono::steady_clock;
    // Expiries are kept on a fixed grid (start + delay + k * interval), so a
    // slow handler does not make the period drift.
    auto due = Clock::now() + std::chrono::seconds(delay);
    bool expiring = true;
    std::unique_lock<std::mutex> lock(m_mutex);
    m_runner = std::this_thread::get_id();
    while (!m_stop) {
        if (!expiring) {
            m_wake.wait(lock, [this] { return m_stop; });
            break;
        }
        if (m_wake.wait_until(lock, due, [this] { return m_stop; })) {
            break;
        }
        lock.unlock();
        int rc = handler->handle_timeout(nowTime(), nullptr);
        lock.lock();
        if (rc == -1 || interval < 1) {
            expiring = false;
            continue;
        }
        due += std::chrono::seconds(interval);
        auto now = Clock::now();
        if (due < now) {
            // Skip expiries missed while the handler ran: one call per period.
            auto behind = std::chrono::duration_cast<std::chrono::seconds>(now - due).count();
            due += std::chrono::seconds((behind / interval + 1) * interval);
        }
    }
    m_runner = std::thread::id();
}

int64_t CSimpleTimer::nowt() {
    return static_cast<int64_t>(monotonicNow().tv_sec);
}

ACE_Time_Value CSimpleTimer::nowTime() {
    timespec ts = monotonicNow();
    return ACE_Time_Value(ts.tv_sec, static_cast<suseconds_t>(ts.tv_nsec / 1000));
}

std::string CSimpleTimer::toString(int64_t t) {
    int64_t back = nowt() - t;
    return ORLEX::timeToString(static_cast<int64_t>(time(nullptr)) - back);
}

std::string CSimpleTimer::nowString() {
    return ORLEX::timeToString(static_cast<int64_t>(time(nullptr)));
}

}  // namespace Net
}  // namespace ORLEX
