#include "wirecore/EpollLoop.h"

#include "bedrock/Logging.h"

#include <ace/Dev_Poll_Reactor.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace ORLEX {
namespace Net {

// Tasks for the loop thread, dispatched through the reactor's notification.
class EpollLoop::Inbox : public ACE_Event_Handler {
public:
    explicit Inbox(ACE_Reactor* loop) : ACE_Event_Handler(loop) {}

    void queue(std::function<void()> task) {
        bool wake;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
            wake = !m_woken;
            m_woken = true;
        }
        // One notification stands for every task queued until the loop takes
        // them: the notification pipe never fills up under a burst.
        if (wake && reactor()->notify(this, ACE_Event_Handler::EXCEPT_MASK) != 0) {
            ORLEX_LOG_ERROR("event loop inbox: wake-up failed, errno=" << errno);
            std::lock_guard<std::mutex> lock(m_mutex);
            m_woken = false;
        }
    }

    // Loop thread: runs what was queued so far.
    int handle_exception(ACE_HANDLE) override {
        std::vector<std::function<void()>> tasks;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            tasks.swap(m_tasks);
            m_woken = false;
        }
        for (auto& task : tasks) {
            task();
        }
        return 0;
    }

private:
    std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;  // @GuardedBy m_mutex
    bool m_woken = false;                        // @GuardedBy m_mutex
};

EpollLoop::EpollLoop(size_t size)
    : ACE_Reactor(new ACE_Dev_Poll_Reactor(size), true), m_inbox(new Inbox(this)) {}

EpollLoop::~EpollLoop() {
    // A wake-up still queued names the inbox, and closing the reactor walks
    // the queued notifications: take them out while the inbox exists.
    purge_pending_notifications(m_inbox.get(), ACE_Event_Handler::ALL_EVENTS_MASK);
}

void EpollLoop::queueInLoop(std::function<void()> task) {
    m_inbox->queue(std::move(task));
}

void queueInLoop(ACE_Reactor* loop, std::function<void()> task) {
    EpollLoop* epoll = dynamic_cast<EpollLoop*>(loop);
    if (epoll != nullptr) {
        epoll->queueInLoop(std::move(task));
    } else {
        task();
    }
}

}  // namespace Net
}  // namespace ORLEX
