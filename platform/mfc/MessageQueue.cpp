// The UI thread's message queue: posts (queued), sends from other threads
// (the caller waits; served before posted messages, as on Windows), the
// message loop inside a handler (GetMessage / PeekMessage / DispatchMessage),
// and the UI thread's pumping waits.

#include <QCoreApplication>
#include <QMouseEvent>
#include <QSocketNotifier>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <memory>

#include "platform/mfc/UiWait.h"
#include "platform/mfc/WindowSystemState_p.h"
#include "platform/win32/WinBase.h"

namespace mfc {

namespace {

void Wake(System& sys) {
    std::uint64_t one = 1;
    if (::write(sys.wakeFd, &one, sizeof(one)) < 0) {
        // A full counter still wakes the reader.
    }
}

int LoopLevel() {
    return static_cast<int>(QThread::currentThread()->loopLevel());
}

bool Matches(const MSG& m, HWND filter, UINT first, UINT last) {
    if (m.message == WM_QUIT) {
        return true;  // whatever the filter, as on Windows
    }
    if (filter && m.hwnd != filter) {
        return false;
    }
    return (first == 0 && last == 0) || (m.message >= first && m.message <= last);
}

// Runs the queued layer calls and takes the first message that matches
// (removing it when remove); false when there is none.
bool TakeMessage(System& sys, MSG& out, HWND filter, UINT first, UINT last, bool remove) {
    for (;;) {
        std::function<void()> fn;
        {
            std::lock_guard<std::mutex> g(sys.postLock);
            auto call = std::find_if(sys.queue.begin(), sys.queue.end(),
                                     [](const QueueItem& i) { return i.fn != nullptr; });
            if (call != sys.queue.end()) {
                fn = std::move(call->fn);
                sys.queue.erase(call);
            } else {
                auto it = std::find_if(sys.queue.begin(), sys.queue.end(), [&](const QueueItem& i) {
                    return Matches(i.msg, filter, first, last);
                });
                if (it == sys.queue.end()) {
                    return false;
                }
                out = it->msg;
                if (remove) {
                    sys.retrieved = std::move(*it);
                    sys.queue.erase(it);
                }
                return true;
            }
        }
        // The layer's own calls run where they are met, like sent messages.
        fn();
        if (TheSystem() != &sys) {
            return false;
        }
    }
}

// Qt's pending events with input queued at this level.
void CollectInput(System& sys, bool wait) {
    int saved = sys.queueLevel;
    sys.queueLevel = LoopLevel();
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
    if (TheSystem() == &sys) {
        sys.queueLevel = saved;
    }
}

// Dispatches a queue entry that the normal loop takes (not a GetMessage).
void DispatchItem(QueueItem& item) {
    if (item.msg.message == WM_QUIT) {
        QCoreApplication::exit(static_cast<int>(item.msg.wParam));
        return;
    }
    System* sys = TheSystem();
    if (sys) {
        sys->messagePos = item.msg.pt;
        sys->messageTime = item.msg.time;
    }
    if (!item.native) {
        DispatchQueuedMessage(item.msg);
        return;
    }
    if (DispatchInputMessage(item.msg) && item.target) {
        std::unique_ptr<QEvent> event = item.native();
        SetInputBypass(true);
        QCoreApplication::sendEvent(item.target, event.get());
        SetInputBypass(false);
    }
}

// What remakes the Qt event e when its queued message is dispatched.
std::function<std::unique_ptr<QEvent>()> Remaker(const QEvent& e) {
    switch (e.type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove: {
            const auto& m = static_cast<const QMouseEvent&>(e);
            return [type = m.type(), local = m.position(), scene = m.scenePosition(),
                    global = m.globalPosition(), button = m.button(), buttons = m.buttons(),
                    modifiers = m.modifiers()] {
                return std::make_unique<QMouseEvent>(type, local, scene, global, button, buttons,
                                                     modifiers);
            };
        }
        case QEvent::Wheel: {
            const auto& w = static_cast<const QWheelEvent&>(e);
            return [local = w.position(), global = w.globalPosition(), pixels = w.pixelDelta(),
                    angle = w.angleDelta(), buttons = w.buttons(), modifiers = w.modifiers(),
                    phase = w.phase(), inverted = w.inverted()] {
                return std::make_unique<QWheelEvent>(local, global, pixels, angle, buttons,
                                                     modifiers, phase, inverted);
            };
        }
        default: {
            std::shared_ptr<QEvent> copy(e.clone());
            return [copy] { return std::unique_ptr<QEvent>(copy->clone()); };
        }
    }
}

}  // namespace

bool QueuingInput() {
    System* sys = TheSystem();
    return sys && sys->queueLevel >= 0 && sys->queueLevel == LoopLevel();
}

bool QueueOrDispatch(MSG& msg, const QEvent* native, QWidget* target) {
    System* sys = TheSystem();
    if (!sys) {
        return true;
    }
    if (QueuingInput()) {
        QueueItem item;
        item.msg = msg;
        if (native) {
            item.native = Remaker(*native);
            item.target = target;
        }
        std::lock_guard<std::mutex> g(sys->postLock);
        // One WM_TIMER per timer waits at a time, as Windows keeps it.
        if (msg.message == WM_TIMER &&
            std::any_of(sys->queue.begin(), sys->queue.end(), [&](const QueueItem& i) {
                return i.msg.message == WM_TIMER && i.msg.hwnd == msg.hwnd &&
                       i.msg.wParam == msg.wParam;
            })) {
            return false;
        }
        sys->queue.push_back(std::move(item));
        return false;
    }
    sys->messagePos = msg.pt;
    sys->messageTime = msg.time;
    if (native) {
        return DispatchInputMessage(msg);
    }
    DispatchQueuedMessage(msg);
    return false;
}

// Serves the sent calls, then the queue one entry at a time (sent calls
// again before each). Before each entry the wake-up is armed again while
// more wait, so a modal loop that an entry opens goes on serving the queue.
// While a GetMessage / PeekMessage takes messages at this level, only the
// layer's calls run here; the messages are left to it.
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
        PumpSentMessages();
        if (TheSystem() != sys) {
            return;
        }
        QueueItem item;
        {
            std::lock_guard<std::mutex> g(sys->postLock);
            auto it = sys->queue.begin();
            if (QueuingInput()) {
                it = std::find_if(sys->queue.begin(), sys->queue.end(),
                                  [](const QueueItem& i) { return i.fn != nullptr; });
            }
            if (it == sys->queue.end()) {
                return;
            }
            item = std::move(*it);
            sys->queue.erase(it);
            if (!sys->queue.empty()) {
                Wake(*sys);
            }
        }
        if (item.fn) {
            item.fn();
        } else {
            DispatchItem(item);
        }
        if (TheSystem() != sys) {
            return;
        }
    }
}

namespace {
// Appends item to the UI thread's queue and wakes it (any thread).
bool Enqueue(QueueItem item) {
    std::lock_guard<std::mutex> g(SystemLock());
    System* sys = TheSystem();
    if (!sys || SystemClosed()) {
        return false;
    }
    {
        std::lock_guard<std::mutex> pg(sys->postLock);
        sys->queue.push_back(std::move(item));
    }
    Wake(*sys);
    return true;
}
}  // namespace

bool PostToUi(std::function<void()> fn) {
    QueueItem item;
    item.fn = std::move(fn);
    return Enqueue(std::move(item));
}

bool PostQueuedMessage(const MSG& msg) {
    QueueItem item;
    item.msg = msg;
    return Enqueue(std::move(item));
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
        // Whichever way the UI thread waits, it wakes: its event loop by the
        // eventfd, its kernel waits and the layer's pumping waits directly.
        Wake(*sys);
        win32::WakeWaitPump();
        { std::lock_guard<std::mutex> wg(sys->waitLock); }
        sys->waitCv.notify_all();
    }
    // A short handler answers within microseconds: the sender watches for
    // that briefly before it sleeps (a sleep and its wake-up cost more).
    auto spinUntil = std::chrono::steady_clock::now() + std::chrono::microseconds(50);
    while (!call->answered.load(std::memory_order_acquire) &&
           std::chrono::steady_clock::now() < spinUntil) {
        std::this_thread::yield();
    }
    if (call->answered.load(std::memory_order_acquire)) {
        return call->result;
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
        call->answered.store(true, std::memory_order_release);
        call->cv.notify_all();
    }
}

bool WaitPumping(const std::function<bool()>& done, int timeoutMs) {
    System* sys = TheSystem();
    if (!sys || !IsUiThread()) {
        return done();
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock<std::mutex> l(sys->waitLock);
    for (;;) {
        if (done()) {
            return true;
        }
        bool sends;
        {
            std::lock_guard<std::mutex> sg(sys->sentLock);
            sends = !sys->sent.empty();
        }
        if (sends) {
            l.unlock();
            PumpSentMessages();
            if (TheSystem() != sys) {
                return done();
            }
            l.lock();
            continue;
        }
        if (timeoutMs < 0) {
            sys->waitCv.wait(l);
        } else if (sys->waitCv.wait_until(l, end) == std::cv_status::timeout) {
            return done();
        }
    }
}

bool WaitForSentCall(int timeoutMs) {
    System* sys = TheSystem();
    if (!sys || !IsUiThread()) {
        return false;
    }
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    auto waiting = [&] {
        std::lock_guard<std::mutex> sg(sys->sentLock);
        return !sys->sent.empty();
    };
    std::unique_lock<std::mutex> l(sys->waitLock);
    return sys->waitCv.wait_until(l, end, waiting);
}

void WakePumpingWaits() {
    System* sys = TheSystem();
    if (!sys) {
        return;
    }
    { std::lock_guard<std::mutex> wg(sys->waitLock); }
    sys->waitCv.notify_all();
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
        WakePumpingWaits();
    });
    WaitPumping([&] { return done.load(); }, -1);
    joiner.join();
}

void PumpUntilIdle(int maxRounds) {
    for (int i = 0; i < maxRounds; ++i) {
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
            pending = !sys->sent.empty() || !sys->queue.empty();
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
        call->answered.store(true, std::memory_order_release);
        call->cv.notify_all();
    }
    sys.sent.clear();
}

}  // namespace mfc

// ---- The message loop of a handler -------------------------------------------------

using mfc::System;
using mfc::TheSystem;

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    System* sys = TheSystem();
    if (!msg || !sys || !mfc::IsUiThread()) {
        return FALSE;
    }
    mfc::PumpSentMessages();
    mfc::CollectInput(*sys, false);
    if (TheSystem() != sys) {
        return FALSE;
    }
    mfc::PumpSentMessages();
    return mfc::TakeMessage(*sys, *msg, hwnd, first, last, (remove & PM_REMOVE) != 0) ? TRUE
                                                                                      : FALSE;
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    System* sys = TheSystem();
    if (!msg || !sys || !mfc::IsUiThread()) {
        return -1;
    }
    for (;;) {
        if (PeekMessage(msg, hwnd, first, last, PM_REMOVE)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        if (TheSystem() != sys) {
            return -1;
        }
        mfc::CollectInput(*sys, true);
        if (TheSystem() != sys) {
            return -1;
        }
    }
}

BOOL WaitMessage() {
    System* sys = TheSystem();
    if (!sys || !mfc::IsUiThread()) {
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(sys->postLock);
        if (!sys->queue.empty()) {
            return TRUE;
        }
    }
    mfc::CollectInput(*sys, true);
    return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
    // The layer makes WM_CHAR together with WM_KEYDOWN when the key is typed.
    return msg && (msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN) ? TRUE : FALSE;
}

LRESULT DispatchMessage(const MSG* msg) {
    System* sys = TheSystem();
    if (!msg || !sys || !mfc::IsUiThread() || !IsWindow(msg->hwnd)) {
        return 0;
    }
    sys->messagePos = msg->pt;
    sys->messageTime = msg->time;
    mfc::QueueItem& last = sys->retrieved;
    bool isLast = last.native && last.msg.hwnd == msg->hwnd && last.msg.message == msg->message &&
                  last.msg.wParam == msg->wParam && last.msg.lParam == msg->lParam;
    if (!isLast) {
        return mfc::DeliverMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    }
    MSG copy = *msg;
    auto native = std::move(last.native);
    last.native = nullptr;
    QPointer<QWidget> target = last.target;
    // The window procedure, then Qt's own handling when it asks for the default.
    if (mfc::DispatchWithoutPreTranslate(copy) && target) {
        std::unique_ptr<QEvent> event = native();
        mfc::SetInputBypass(true);
        QCoreApplication::sendEvent(target, event.get());
        mfc::SetInputBypass(false);
    }
    return 0;
}

DWORD GetMessagePos() {
    System* sys = TheSystem();
    if (!sys) {
        return 0;
    }
    return MAKELONG(static_cast<WORD>(sys->messagePos.x), static_cast<WORD>(sys->messagePos.y));
}

LONG GetMessageTime() {
    System* sys = TheSystem();
    return sys ? static_cast<LONG>(sys->messageTime) : 0;
}
