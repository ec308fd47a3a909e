// Calls from other threads onto the UI thread: posts (queued), sends (the
// caller waits) and the UI thread's pumps that serve them.

#include <QCoreApplication>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>

#include "platform/mfc/UiWait.h"
#include "platform/mfc/WindowSystemState_p.h"

namespace mfc {

namespace {
void Wake(System& sys) {
    std::uint64_t one = 1;
    if (::write(sys.wakeFd, &one, sizeof(one)) < 0) {
        // A full counter still wakes the reader.
    }
}
}  // namespace

// Runs the posted calls one by one. Before each call the wake-up is armed
// again while more calls wait, so a modal loop that a call opens goes on
// serving the queue.
void RunPosted() {
    System* sys = TheSystem();
    if (!sys) {
        return;
    }
    std::uint64_t count = 0;
    if (::read(sys->wakeFd, &count, sizeof(count)) < 0) {
        // Nothing to read: a call already drained the queue.
    }
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> g(sys->postLock);
            if (sys->posted.empty()) {
                return;
            }
            fn = std::move(sys->posted.front());
            sys->posted.pop_front();
            if (!sys->posted.empty()) {
                Wake(*sys);
            }
        }
        if (fn) {
            fn();
        }
        if (TheSystem() != sys) {
            return;
        }
    }
}

bool PostToUi(std::function<void()> fn) {
    std::lock_guard<std::mutex> g(SystemLock());
    System* sys = TheSystem();
    if (!sys || SystemClosed()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> pg(sys->postLock);
        sys->posted.push_back(std::move(fn));
    }
    Wake(*sys);
    return true;
}

LRESULT RunOnUiThread(const std::function<LRESULT()>& fn) {
    if (IsUiThread()) {
        return fn();
    }
    auto call = std::make_shared<SentCall>();
    call->fn = &fn;
    {
        std::lock_guard<std::mutex> g(SystemLock());
        System* sys = TheSystem();
        if (!sys || SystemClosed()) {
            return 0;
        }
        {
            std::lock_guard<std::mutex> sg(sys->sentLock);
            sys->sent.push_back(call);
        }
        {
            std::lock_guard<std::mutex> pg(sys->postLock);
            sys->posted.push_back([] { PumpSentMessages(); });
        }
        Wake(*sys);
    }
    std::unique_lock<std::mutex> cg(call->lock);
    call->cv.wait(cg, [&] { return call->done; });
    return call->result;
}

void PumpSentMessages() {
    System* sys = TheSystem();
    if (!sys || !IsUiThread()) {
        return;
    }
    for (;;) {
        std::shared_ptr<SentCall> call;
        {
            std::lock_guard<std::mutex> g(sys->sentLock);
            if (sys->sent.empty()) {
                return;
            }
            call = sys->sent.front();
            sys->sent.pop_front();
        }
        LRESULT r = (*call->fn)();
        std::lock_guard<std::mutex> cg(call->lock);
        call->result = r;
        call->done = true;
        call->cv.notify_all();
    }
}

void JoinPumping(std::thread& t) {
    if (!t.joinable()) {
        return;
    }
    if (!IsUiThread()) {
        t.join();
        return;
    }
    // A helper joins; the UI thread serves sends until the helper is done.
    std::atomic<bool> done{false};
    std::thread joiner([&] {
        t.join();
        done = true;
    });
    while (!done) {
        PumpSentMessages();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    joiner.join();
}

void PumpUntilIdle(int maxRounds) {
    for (int i = 0; i < maxRounds; ++i) {
        PumpSentMessages();
        RunPosted();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!QCoreApplication::instance()) {
            return;
        }
        System* sys = TheSystem();
        bool pending = false;
        if (sys) {
            std::lock_guard<std::mutex> g(sys->sentLock);
            std::lock_guard<std::mutex> pg(sys->postLock);
            pending = !sys->sent.empty() || !sys->posted.empty();
        }
        if (!pending && i >= 2) {
            return;
        }
    }
}

void ReleaseSenders(System& sys) {
    std::lock_guard<std::mutex> g(sys.sentLock);
    for (auto& call : sys.sent) {
        std::lock_guard<std::mutex> cg(call->lock);
        call->done = true;
        call->cv.notify_all();
    }
    sys.sent.clear();
}

}  // namespace mfc
