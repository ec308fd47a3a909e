#include "browserctl/pages/system/BadPixelWorkers.h"

#include <chrono>
#include <condition_variable>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

namespace badpixel {

namespace {

struct Worker {
    std::thread thread;
    bool finished = false;  // @GuardedBy Pool::lock
};

class Pool {
public:
    ~Pool() { Join(kExitWaitMs); }

    void Start(std::function<void()> work, HWND note) {
        std::lock_guard<std::mutex> guard(m_lock);
        Reap();
        auto worker = std::make_shared<Worker>();
        m_workers.push_back(worker);
        worker->thread = std::thread([this, worker, work = std::move(work), note] {
            work();
            // The note box may be gone already: PostMessage drops it then.
            if (note) {
                ::PostMessage(note, WM_CLOSE, 0, 0);
            }
            std::lock_guard<std::mutex> done(m_lock);
            worker->finished = true;
            m_changed.notify_all();
        });
    }

    bool Running() {
        std::lock_guard<std::mutex> guard(m_lock);
        for (const auto& w : m_workers) {
            if (!w->finished) {
                return true;
            }
        }
        return false;
    }

    void Join(int waitMs) {
        std::unique_lock<std::mutex> guard(m_lock);
        m_changed.wait_for(guard, std::chrono::milliseconds(waitMs), [this] {
            for (const auto& w : m_workers) {
                if (!w->finished) {
                    return false;
                }
            }
            return true;
        });
        for (auto& w : m_workers) {
            if (!w->finished && w->thread.joinable()) {
                w->thread.detach();  // still in its device call: left to the process's end
            }
        }
        Reap();
        m_workers.clear();
    }

private:
    static constexpr int kExitWaitMs = 2000;

    // Joins the finished workers. Called with m_lock held; a finished worker
    // only has its return left, which does not take the lock.
    void Reap() {
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if ((*it)->finished) {
                if ((*it)->thread.joinable()) {
                    (*it)->thread.join();
                }
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::list<std::shared_ptr<Worker>> m_workers;  // @GuardedBy m_lock
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void Start(std::function<void()> work, HWND note) {
    ThePool().Start(std::move(work), note);
}

bool Running() {
    return ThePool().Running();
}

void JoinAll(int waitMs) {
    ThePool().Join(waitMs);
}

}  // namespace badpixel
