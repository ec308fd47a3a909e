#include "wirecore/CTaskSchedule.h"

#include "bedrock/CThreadMonitor.h"
#include "bedrock/Logging.h"
#include "bedrock/Singleton.h"
#include "wirecore/CSimpleTimer.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <mutex>
#include <thread>

#include <sys/syscall.h>
#include <unistd.h>

namespace ORLEX {
namespace Net {

namespace {

struct Task {
    CTaskSchedule::TaskFunc func;
    void* arg;
    int64_t due;
};

using Instance = ORLEX::Singleton<CTaskSchedule>;

}  // namespace

class CTaskScheduleImp {
public:
    std::list<Task> tasks;  // in scheduling order
    std::mutex taskMutex;
    // Read without the lock as a quick "anything queued?" test.
    std::atomic<int> count{0};

    std::mutex threadMutex;  // guards thread and stopFlag
    std::condition_variable wake;
    bool stopFlag = false;
    std::thread thread;

    void run(CTaskSchedule* owner);
};

void CTaskScheduleImp::run(CTaskSchedule* owner) {
    ORLEX_LOG_INFO("CTimeout thread:" << static_cast<long>(syscall(SYS_gettid)));
    std::unique_lock<std::mutex> lock(threadMutex);
    while (!stopFlag) {
        lock.unlock();
        owner->runDueTasks(CSimpleTimer::nowt());
        lock.lock();
        // A stop wakes the wait, so stop() never waits out a whole pass.
        if (wake.wait_for(lock, std::chrono::milliseconds(1000), [this] { return stopFlag; })) {
            break;
        }
        lock.unlock();
        ORLEX::CThreadMonitor::onHeardBeat("task schedule", 60);
        lock.lock();
    }
}

// A process that ends without stopping the schedule must not have its
// thread beat the monitor or log while those are being destroyed: stop it
// first. What the thread uses is made before the handler is registered, so
// it is destroyed after the handler has run.
void CTaskSchedule::stopAtExit() {
    if (CTaskSchedule* schedule = Instance::existing()) {
        schedule->stop();
    }
}

CTaskSchedule& CTaskSchedule::instance() {
    static std::once_flag once;
    std::call_once(once, [] {
        Instance::existing();
        ORLEX::CThreadMonitor::Instance();
        ORLEX::CLog::Instance();
        std::atexit(&CTaskSchedule::stopAtExit);
    });
    return *Instance::instance();
}

void CTaskSchedule::closeSingleton() {
    Instance::close();
}

void CTaskSchedule::drainAndClose() {
    CTaskSchedule* schedule = Instance::existing();
    if (schedule == nullptr) {
        return;
    }
    schedule->stop();
    // A task may release further objects into this (stopped) instance: run
    // until nothing is left, then remove it.
    while (schedule->runAllTasks() > 0) {
    }
    closeSingleton();
}

CTaskSchedule::CTaskSchedule() : m_imp(new CTaskScheduleImp()) {}

CTaskSchedule::~CTaskSchedule() {
    stop();
}

int CTaskSchedule::start() {
    std::lock_guard<std::mutex> lock(m_imp->threadMutex);
    if (m_imp->thread.joinable() || m_imp->stopFlag) {
        return 0;
    }
    try {
        m_imp->thread = std::thread(&CTaskScheduleImp::run, m_imp.get(), this);
    } catch (const std::system_error&) {
        return -1;
    }
    return 0;
}

int CTaskSchedule::stop() {
    std::thread doomed;
    {
        std::lock_guard<std::mutex> lock(m_imp->threadMutex);
        m_imp->stopFlag = true;
        doomed = std::move(m_imp->thread);
    }
    m_imp->wake.notify_all();
    if (doomed.joinable()) {
        if (doomed.get_id() == std::this_thread::get_id()) {
            // Stopped by one of its own tasks: the loop ends after the task.
            doomed.detach();
        } else {
            doomed.join();
        }
    }
    return 0;
}

int CTaskSchedule::schedule(int seconds, TaskFunc func, void* arg) {
    start();
    return schedule(seconds, func, arg, CSimpleTimer::nowt());
}

int CTaskSchedule::schedule(int seconds, TaskFunc func, void* arg, int64_t now) {
    std::lock_guard<std::mutex> lock(m_imp->taskMutex);
    m_imp->tasks.push_back(Task{func, arg, now + seconds});
    ++m_imp->count;
    return 0;
}

int CTaskSchedule::runDueTasks(int64_t now) {
    if (m_imp->count.load() == 0) {
        return 0;
    }
    std::list<Task> due;
    {
        std::lock_guard<std::mutex> lock(m_imp->taskMutex);
        for (auto it = m_imp->tasks.begin(); it != m_imp->tasks.end();) {
            auto next = std::next(it);
            if (it->due < now) {
                due.splice(due.end(), m_imp->tasks, it);
                --m_imp->count;
            }
            it = next;
        }
    }
    for (const Task& task : due) {
        if (task.func != nullptr) {
            task.func(task.arg);
        }
    }
    return static_cast<int>(due.size());
}

int CTaskSchedule::runAllTasks() {
    std::list<Task> all;
    {
        std::lock_guard<std::mutex> lock(m_imp->taskMutex);
        all.swap(m_imp->tasks);
        m_imp->count = 0;
    }
    for (const Task& task : all) {
        if (task.func != nullptr) {
            task.func(task.arg);
        }
    }
    return static_cast<int>(all.size());
}

int CTaskSchedule::taskCount() const {
    return m_imp->count.load();
}

}  // namespace Net
}  // namespace ORLEX
