#pragma once

// The window system's state (private to the layer), shared by its parts:
//   WindowSystem.cpp     start and end, the handle table, window records
//   ControlClasses.cpp   the registry of control classes
//   MessageDispatch.cpp  delivery, queued and input dispatch, the generic procedure
//   InputTranslation.cpp Qt's keyboard and mouse input as window messages
//   MessageQueue.cpp     the UI thread's queue: posts, sends from other threads,
//                        GetMessage / PeekMessage, the pumps and pumping waits
//   WindowTimers.cpp     SetTimer / KillTimer on Qt timers

#include <QEvent>
#include <QPointF>
#include <QPointer>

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
    LRESULT result = 0;                 // written before answered is set
    std::atomic<bool> answered{false};  // the sender may spin on it briefly
    bool done = false;                  // @GuardedBy lock
    std::mutex lock;
    std::condition_variable cv;
};

// One entry of the UI thread's queue: a posted or queued input message, or
// a call of the layer's own (PostToUi).
struct QueueItem {
    MSG msg;
    std::function<void()> fn;  // a layer call instead of a message
    // An input message's Qt event, made again for Qt's own handling when the
    // message is dispatched (Qt shares a pointer event's point with its
    // device: a copy kept would change with the events after it).
    std::function<std::unique_ptr<QEvent>()> native;
    QPointer<QWidget> target;  // the widget the Qt event was for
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
    // The UI thread's queue: posted messages, layer calls and, while a
    // handler's GetMessage / PeekMessage takes them, input and timer
    // messages. Other threads wake the UI thread through an eventfd, so the
    // hand-over is plain mutex and fd traffic (no Qt queue between threads).
    int wakeFd = -1;
    QSocketNotifier* wakeNotifier = nullptr;
    std::mutex postLock;
    std::deque<QueueItem> queue;  // @GuardedBy postLock
    // The Qt event-loop level at which input is queued instead of
    // dispatched (-1: none): GetMessage / PeekMessage set it while they
    // process Qt's events; a modal loop opened meanwhile runs a level deeper.
    int queueLevel = -1;
    QueueItem retrieved;  // the last input message GetMessage / PeekMessage handed out
    POINT messagePos;     // GetMessagePos: the cursor at the message being handled
    DWORD messageTime = 0;

    std::mutex tableLock;  // guards table for IsWindow from other threads
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> table;  // @GuardedBy tableLock
    std::uintptr_t nextHandle = 0x10000;

    std::mutex sentLock;
    std::deque<std::shared_ptr<SentCall>> sent;  // @GuardedBy sentLock
    // The layer's pumping waits (JoinPumping, the driver's waits) sleep on
    // waitCv; a new sent call wakes them. Lock order: waitLock, then sentLock.
    std::mutex waitLock;
    std::condition_variable waitCv;

    std::unordered_map<int, std::pair<HWND, UINT_PTR>> qtTimers;
    std::vector<MessageContext> contexts;
    std::vector<std::unique_ptr<CWnd>> graveyard;  // temporary wrappers of destroyed windows
    std::function<void(CWnd&)> modalObserver;
    // Last mouse event dispatched (see InputTranslation.cpp).
    QEvent::Type lastMouseType = QEvent::None;
    HWND lastMouseWindow = nullptr;
    QPointF lastMousePos;

    // Mouse and keyboard state of the input messages (UI thread).
    POINT cursorPos;              // screen pixels, inside the clip rectangle
    HWND capture = nullptr;       // SetCapture
    HWND mouseWindow = nullptr;   // the window under the cursor at the last mouse event
    HWND leaveTracked = nullptr;  // TrackMouseEvent(TME_LEAVE) waiting for the leave
    HWND hoverTracked = nullptr;  // TrackMouseEvent(TME_HOVER) waiting for the hover
    POINT hoverStart;             // where the hover wait began (screen)
    int hoverTimer = 0;           // Qt timer of the hover wait (0: none)
    bool clipping = false;        // ClipCursor
    RECT clip;                    // the confinement, screen pixels
    bool clipForPress = false;    // set while a button was held: ends with the press
    HCURSOR cursor = nullptr;     // SetCursor
    HWND cursorWindow = nullptr;  // the window whose cursor SetCursor sets
    Qt::MouseButtons buttons = Qt::NoButton;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    HWND focus = nullptr;   // the window that got WM_SETFOCUS last
    HWND active = nullptr;  // the top-level window that got WM_ACTIVATE last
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
// Runs the calls queued for the UI thread (the wake-up's handler): sent
// calls first, then the queue in order.
void RunPosted();
// A message that arose on the UI thread (input, timer): queued when a
// handler's GetMessage / PeekMessage is taking messages at this loop level,
// else dispatched now (queued messages pass PreTranslateMessage). For input,
// native is the Qt event; returns true when Qt should go on handling it.
bool QueueOrDispatch(MSG& msg, const QEvent* native, QWidget* target);
// Queues a posted message (any thread); false when the system has ended.
bool PostQueuedMessage(const MSG& msg);
// Delivers now and tells whether the handler asked for the default processing.
LRESULT DeliverAskingDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                             bool& wantsDefault);
// An input message handed out by GetMessage: the window procedure without
// the PreTranslateMessage walk; true when Qt should go on handling it.
bool DispatchWithoutPreTranslate(MSG& msg);
// Waits on the UI thread until done() holds or timeoutMs passed (-1: no
// limit), serving sent calls meanwhile; whoever makes done() true calls
// WakePumpingWaits. Returns done().
bool WaitPumping(const std::function<bool()>& done, int timeoutMs);
void WakePumpingWaits();
// Waits on the UI thread, serving nothing, until another thread's call waits
// for it; false when timeoutMs passed first.
bool WaitForSentCall(int timeoutMs);
// True while input at the current Qt loop level goes into the queue.
bool QueuingInput();
// Starts (again) the hover wait of TrackMouseEvent(TME_HOVER).
void StartHoverWait(System& sys);
// The input state follows a window that goes away (capture, tracking, focus).
void ForgetInputWindow(System& sys, HWND hwnd);
// The Qt cursor shape of a cursor handle (a system cursor of LoadCursor).
int CursorShapeOf(HCURSOR cursor);
// Releases every sender still waiting (the system ends).
void ReleaseSenders(System& sys);
// Kills the Qt timers of a window that goes away.
void KillWindowTimers(System& sys, WindowRecord& rec);

}  // namespace mfc
