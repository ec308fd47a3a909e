#pragma once

#include "wirecore/WirecoreExport.h"

#include <cstdint>
#include <memory>

namespace ORLEX {
namespace Net {

class CTaskScheduleImp;

// One process-wide thread ("task schedule") that runs delayed calls with
// one-second granularity, one after another and outside the task-list lock
// (a task may schedule further tasks). schedule() may be called from any
// thread; tasks run on the schedule thread.
class WIRECORE_API CTaskSchedule {
public:
    // A delayed call: a plain function taking its untyped argument.
    using TaskFunc = void (*)(void*);

    // The process-wide schedule, made on first use. A process that ends
    // without stop() has the schedule thread stopped at exit.
    static CTaskSchedule& instance();
    // Deletes the instance; queued tasks are discarded unrun. Called after stop().
    static void closeSingleton();
    // Module shutdown, once no event loop can reach released objects any more:
    // stops the instance, runs every queued task at once on the calling
    // thread (so released objects are not lost) and deletes the instance, so
    // that a later module starts a fresh schedule. Nothing when none exists.
    static void drainAndClose();

    // A schedule of its own (tests drive it with synthetic time); the
    // process-wide one comes from instance().
    CTaskSchedule();
    ~CTaskSchedule();
    CTaskSchedule(const CTaskSchedule&) = delete;
    CTaskSchedule& operator=(const CTaskSchedule&) = delete;

    // Starts the schedule thread when none exists; 0, or -1 when it could not
    // be spawned. After stop() no thread starts again.
    int start();
    // Sets the stop flag for good and joins the thread; 0. Tasks queued
    // afterwards are kept but never run.
    int stop();

    // Queues func(arg) due when the clock second exceeds nowt + seconds
    // (negative delays run on the next pass); starts the thread when none
    // exists. Returns 0 (queued) or -1 (not queued).
    int schedule(int seconds, TaskFunc func, void* arg);
    // Same with the clock second given (synthetic time); starts no thread.
    int schedule(int seconds, TaskFunc func, void* arg, int64_t now);

    // One pass: runs, in scheduling order, every task whose due second is
    // strictly below now. Called by the schedule thread with nowt(); tests
    // call it directly. Returns how many ran.
    int runDueTasks(int64_t now);

    // Runs every queued task now, whatever its due second; returns how many ran.
    int runAllTasks();

    // Number of queued tasks.
    int taskCount() const;

private:
    // Exit handler: stops the instance's thread.
    static void stopAtExit();

    std::unique_ptr<CTaskScheduleImp> m_imp;
};

}  // namespace Net
}  // namespace ORLEX
