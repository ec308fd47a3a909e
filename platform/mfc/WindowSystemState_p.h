#pragma once

// The window system's state (private to the layer), shared by its parts:
//   WindowSystem.cpp     start and end, the handle table, window records
//   ControlClasses.cpp   the registry of control classes
//   MessageDispatch.cpp  delivery, queued and input dispatch, the generic procedure
//   InputTranslation.cpp Qt's keyboard and mouse input as window messages
//   UiThreadCalls.cpp    posts and sends from other threads, the UI thread's pumps
//   WindowTimers.cpp     SetTimer / KillTimer on Qt timers

#include <QEvent>
#include <QPointF>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/mfc/WindowSystem_p.h"

class QSocketNotifier;

namespace mfc {

// A call that a worker thread waits on.
struct SentCall {
    const std::function<LRESULT()>* fn = nullptr;
    LRESULT result = 0;
    bool done = false;  // @GuardedBy lock
    std::mutex lock;
    std::condition_variable cv;
};

// Context of the message being handled (for Default and the input path).
struct MessageContext {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool defaultRequested;
};

// The window system's state; lives on the UI thread from InitUiThread to
// ShutdownUiThread. Fields without a lock are the UI thread's.
struct System {
    std::thread::id uiThread;
    QObject* timerDispatcher = nullptr;
    QObject* inputFilter = nullptr;
    // Calls queued by PostToUi. Other threads wake the UI thread through an
    // eventfd, so the hand-over is plain mutex and fd traffic (no Qt queue
    // between threads).
    int wakeFd = -1;
    QSocketNotifier* wakeNotifier = nullptr;
    std::mutex postLock;
    std::deque<std::function<void()>> posted;  // @GuardedBy postLock

    std::mutex tableLock;  // guards table for IsWindow from other threads
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> table;  // @GuardedBy tableLock
    std::uintptr_t nextHandle = 0x10000;

    std::mutex sentLock;
    std::deque<std::shared_ptr<SentCall>> sent;  // @GuardedBy sentLock

    std::unordered_map<int, std::pair<HWND, UINT_PTR>> qtTimers;
    std::vector<MessageContext> contexts;
    std::vector<std::unique_ptr<CWnd>> graveyard;  // temporary wrappers of destroyed windows
    std::function<void(CWnd&)> modalObserver;
    // Last mouse event dispatched (see InputTranslation.cpp).
    QEvent::Type lastMouseType = QEvent::None;
    HWND lastMouseWindow = nullptr;
    QPointF lastMousePos;
};

// The running system (null before InitUiThread and after ShutdownUiThread).
System* TheSystem();
// Guards the start and end of the system and posting into it.
std::mutex& SystemLock();
// True once ShutdownUiThread began: no more posts or sends are taken.
bool SystemClosed();

// Parts of the system that InitUiThread builds.
QObject* NewTimerDispatcher();
QObject* NewInputFilter();
// Runs the calls queued for the UI thread (the wake-up's handler).
void RunPosted();
// Releases every sender still waiting (the system ends).
void ReleaseSenders(System& sys);
// Kills the Qt timers of a window that goes away.
void KillWindowTimers(System& sys, WindowRecord& rec);

}  // namespace mfc
