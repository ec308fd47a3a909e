#include "camclient/CWorkerThreads.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <exception>

#include "bedrock/Logging.h"

namespace QELSDK {

CWorkerThreads::CWorkerThreads() {
    m_stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CWorkerThreads::~CWorkerThreads() {
    stopAndJoin(0);
    if (m_stopFd >= 0) {
        close(m_stopFd);
    }
}

bool CWorkerThreads::start(std::function<void()> fn) {
    auto worker = std::make_shared<Worker>();
    std::lock_guard<std::mutex> lock(m_mutex);
    // Forget workers that ended since the last start.
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if ((*it)->done) {
            if ((*it)->thread.joinable()) {
                (*it)->thread.join();
            }
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
    try {
        worker->thread = std::thread([this, worker, fn = std::move(fn)]() {
            try {
                fn();
            } catch (const std::exception& e) {
                ORLEX_LOG_ERROR("worker ended by exception: " << e.what());
            } catch (...) {
                ORLEX_LOG_ERROR("worker ended by unknown exception");
            }
            std::lock_guard<std::mutex> l(m_mutex);
            worker->done = true;
            m_cond.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    m_workers.push_back(worker);
    return true;
}

bool CWorkerThreads::stopAndJoin(int timeoutMs) {
    if (m_stopFd >= 0) {
        uint64_t one = 1;
        ssize_t r = write(m_stopFd, &one, sizeof one);
        (void)r;
    }
    std::unique_lock<std::mutex> lock(m_mutex);
    auto allDone = [this] {
        for (auto& w : m_workers) {
            if (!w->done) {
                return false;
            }
        }
        return true;
    };
    bool ok =
        m_cond.wait_for(lock, std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0), allDone);
    std::list<std::shared_ptr<Worker>> workers;
    workers.swap(m_workers);
    lock.unlock();
    int detached = 0;
    for (auto& w : workers) {
        bool done;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            done = w->done;
        }
        if (done) {
            w->thread.join();
        } else {
            w->thread.detach();  // still holds its own reference to the worker record
            ++detached;
        }
    }
    if (detached) {
        ORLEX_LOG_WARNING(detached << " camclient worker(s) still running after " << timeoutMs
                                   << " ms");
    }
    return ok;
}

void CWorkerThreads::reset() {
    if (m_stopFd < 0) {
        return;
    }
    uint64_t v;
    while (read(m_stopFd, &v, sizeof v) > 0) {
    }
}

bool CWorkerThreads::stopped() const {
    if (m_stopFd < 0) {
        return false;
    }
    pollfd p{m_stopFd, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

bool CWorkerThreads::sleepFor(int ms) const {
    if (m_stopFd < 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return false;
    }
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        pollfd p{m_stopFd, POLLIN, 0};
        int r = poll(&p, 1, left > 0 ? static_cast<int>(left) : 0);
        if (r > 0) {
            return true;
        }
        if (r == 0 && left <= 0) {
            return false;
        }
        if (r == 0) {
            continue;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

int CWorkerThreads::running() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    int n = 0;
    for (auto& w : m_workers) {
        if (!w->done) {
            ++n;
        }
    }
    return n;
}

}  // namespace QELSDK
