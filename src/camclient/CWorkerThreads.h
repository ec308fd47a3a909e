#pragma once

// Worker threads of the exports (searches, asynchronous upgrades) with a
// shared stop signal. The workers stay joinable so that shutdown can wait for
// them with a bound; every wait inside a worker polls the stop descriptor.

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "camclient/CamclientExport.h"

namespace QELSDK {

class CAMCLIENT_API CWorkerThreads {
public:
    CWorkerThreads();
    ~CWorkerThreads();
    CWorkerThreads(const CWorkerThreads&) = delete;
    CWorkerThreads& operator=(const CWorkerThreads&) = delete;

    // Runs fn on a new thread; an exception leaving fn is caught and logged.
    // Returns false when the thread could not be started. Any thread.
    bool start(std::function<void()> fn);

    // Raises the stop signal and waits at most timeoutMs for every worker to
    // end; joins the ended ones, detaches the rest. Returns true when all
    // ended. The signal stays raised until reset().
    bool stopAndJoin(int timeoutMs);
    // Clears the stop signal (at initialisation).
    void reset();

    // Descriptor that becomes readable when stop is raised (for poll).
    int stopFd() const { return m_stopFd; }
    bool stopped() const;
    // Waits ms milliseconds or until stop; true when stopped.
    bool sleepFor(int ms) const;
    // Number of workers still running.
    int running() const;

private:
    struct Worker {
        std::thread thread;
        bool done = false;
    };
    mutable std::mutex m_mutex;
    std::condition_variable m_cond;
    std::list<std::shared_ptr<Worker>> m_workers;
    int m_stopFd = -1;
};

}  // namespace QELSDK
