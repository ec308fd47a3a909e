#include "platform/mfc/WindowSystem.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimerEvent>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/mfc/CWinApp.h"
#include "platform/mfc/StandardControls.h"
#include "platform/mfc/UiWait.h"
#include "platform/win32/WinBase.h"

namespace mfc {

namespace {

const char* const kHandleProperty = "mfc_hwnd";
void RunPosted();

// A call that a worker thread waits on.
struct SentCall {
    const std::function<LRESULT()>* fn = nullptr;
    LRESULT result = 0;
    bool done = false;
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

class Dispatcher;

// The window system's state; lives on the UI thread from InitUiThread to
// ShutdownUiThread.
struct System {
    std::thread::id uiThread;
    Dispatcher* dispatcher = nullptr;
    QObject* inputFilter = nullptr;
    // Calls queued by PostToUi. Other threads wake the UI thread through an
    // eventfd, so the hand-over is plain mutex and fd traffic (no Qt queue
    // between threads).
    int wakeFd = -1;
    QSocketNotifier* wakeNotifier = nullptr;
    std::mutex postLock;
    std::deque<std::function<void()>> posted;

    std::mutex tableLock;  // guards table for IsWindow from other threads
    std::unordered_map<HWND, std::unique_ptr<WindowRecord>> table;
    std::uintptr_t nextHandle = 0x10000;

    std::mutex sentLock;
    std::deque<std::shared_ptr<SentCall>> sent;

    std::unordered_map<int, std::pair<HWND, UINT_PTR>> qtTimers;
    std::vector<MessageContext> contexts;
    std::vector<std::unique_ptr<CWnd>> graveyard;  // temporary wrappers of destroyed windows
    std::function<void(CWnd&)> modalObserver;
    // Last mouse event dispatched (see InputFilter).
    QEvent::Type lastMouseType = QEvent::None;
    HWND lastMouseWindow = nullptr;
    QPointF lastMousePos;
};

bool g_inputBypass = false;  // UI thread only
std::atomic<void (*)(WindowRecord&)> g_refreshHook{nullptr};
std::mutex g_systemLock;  // guards g_system and posting into its dispatcher
System* g_system = nullptr;
std::atomic<bool> g_closed{false};

std::mutex& ClassLock() {
    static std::mutex lock;
    return lock;
}
std::vector<ControlClass>& Classes() {
    static std::vector<ControlClass> classes;
    return classes;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

// Owner of the Qt timers behind SetTimer.
class Dispatcher : public QObject {
protected:
    void timerEvent(QTimerEvent* e) override {
        System* sys = g_system;
        if (!sys) {
            return;
        }
        auto it = sys->qtTimers.find(e->timerId());
        if (it == sys->qtTimers.end()) {
            killTimer(e->timerId());
            return;
        }
        MSG msg;
        msg.hwnd = it->second.first;
        msg.message = WM_TIMER;
        msg.wParam = it->second.second;
        msg.time = GetTickCount();
        DispatchQueuedMessage(msg);
    }
};

UINT MapKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    }
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return VK_RETURN;
        case Qt::Key_Escape:
            return VK_ESCAPE;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return VK_TAB;
        case Qt::Key_Backspace:
            return VK_BACK;
        case Qt::Key_Space:
            return VK_SPACE;
        case Qt::Key_Delete:
            return VK_DELETE;
        case Qt::Key_Insert:
            return VK_INSERT;
        case Qt::Key_Left:
            return VK_LEFT;
        case Qt::Key_Right:
            return VK_RIGHT;
        case Qt::Key_Up:
            return VK_UP;
        case Qt::Key_Down:
            return VK_DOWN;
        case Qt::Key_Home:
            return VK_HOME;
        case Qt::Key_End:
            return VK_END;
        case Qt::Key_PageUp:
            return VK_PRIOR;
        case Qt::Key_PageDown:
            return VK_NEXT;
        case Qt::Key_Shift:
            return VK_SHIFT;
        case Qt::Key_Control:
            return VK_CONTROL;
        case Qt::Key_Alt:
            return VK_MENU;
        default:
            return 0;
    }
}

// Whether ancestor is a strict ancestor of hwnd (parent chain).
bool IsAncestor(HWND ancestor, HWND hwnd) {
    if (!ancestor || ancestor == hwnd) {
        return false;
    }
    for (int i = 0; hwnd && i < 256; ++i) {
        WindowRecord* rec = FindRecord(hwnd);
        if (!rec) {
            return false;
        }
        hwnd = rec->parent;
        if (hwnd == ancestor) {
            return true;
        }
    }
    return false;
}

WPARAM MouseFlags(const QMouseEvent& e) {
    WPARAM f = 0;
    if (e.buttons() & Qt::LeftButton) {
        f |= MK_LBUTTON;
    }
    if (e.buttons() & Qt::RightButton) {
        f |= MK_RBUTTON;
    }
    if (e.buttons() & Qt::MiddleButton) {
        f |= MK_MBUTTON;
    }
    if (e.modifiers() & Qt::ShiftModifier) {
        f |= MK_SHIFT;
    }
    if (e.modifiers() & Qt::ControlModifier) {
        f |= MK_CONTROL;
    }
    return f;
}

// Turns Qt's keyboard and mouse input into the window messages, through
// PreTranslateMessage, before the widgets see it.
class InputFilter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                auto* w = qobject_cast<QWidget*>(obj);
                if (!w || g_inputBypass) {
                    return false;
                }
                QWidget* focus = QApplication::focusWidget();
                // Qt offers an unaccepted key to the parents again; only the
                // first receiver turns it into messages.
                if (focus ? w != focus : !w->isWindow()) {
                    return false;
                }
                return !TranslateKeyEvent(w, *static_cast<QKeyEvent*>(e));
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove: {
                auto* w = qobject_cast<QWidget*>(obj);
                auto* me = static_cast<QMouseEvent*>(e);
                System* sys = g_system;
                if (!w || !sys) {
                    return false;
                }
                HWND hwnd = HandleOfWidget(w);
                // Qt offers an ignored mouse event to the parents again: a
                // copy for an ancestor of the window that just had it is the
                // same press, not a second one.
                if (sys->lastMouseType == e->type() && sys->lastMousePos == me->globalPosition() &&
                    IsAncestor(hwnd, sys->lastMouseWindow)) {
                    return false;
                }
                sys->lastMouseType = e->type();
                sys->lastMousePos = me->globalPosition();
                sys->lastMouseWindow = hwnd;
                WindowRecord* rec = FindRecord(hwnd);
                if (!rec || !rec->widget) {
                    return false;
                }
                QPoint p = rec->widget->mapFromGlobal(me->globalPosition().toPoint());
                UINT msgId = WM_MOUSEMOVE;
                bool right = me->button() == Qt::RightButton;
                if (e->type() == QEvent::MouseButtonPress) {
                    msgId = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
                }
                if (e->type() == QEvent::MouseButtonRelease) {
                    msgId = right ? WM_RBUTTONUP : WM_LBUTTONUP;
                }
                if (e->type() == QEvent::MouseButtonDblClick) {
                    msgId = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
                }
                if (e->type() == QEvent::MouseMove && me->buttons() == Qt::NoButton &&
                    !rec->widget->hasMouseTracking()) {
                    return false;
                }
                MSG msg;
                msg.hwnd = hwnd;
                msg.message = msgId;
                msg.wParam = MouseFlags(*me);
                msg.lParam = MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y()));
                msg.time = GetTickCount();
                return !DispatchInputMessage(msg);
            }
            default:
                return false;
        }
    }
};

void CollectSubtree(System& sys, HWND hwnd, std::vector<HWND>& out) {
    auto it = sys.table.find(hwnd);
    if (it == sys.table.end()) {
        return;
    }
    out.push_back(hwnd);
    for (HWND c : it->second->children) {
        CollectSubtree(sys, c, out);
    }
}

// Delivers with a context; reports whether default processing was asked.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* wantsDefault) {
    System* sys = g_system;
    if (!sys) {
        return 0;
    }
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd) {
        return 0;
    }
    sys->contexts.push_back({hwnd, message, wParam, lParam, false});
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    if (wantsDefault) {
        *wantsDefault = sys->contexts.back().defaultRequested;
    }
    sys->contexts.pop_back();
    return r;
}

}  // namespace

void RegisterControlClass(const ControlClass& cls) {
    std::lock_guard<std::mutex> g(ClassLock());
    for (auto& c : Classes()) {
        if (SameName(c.name, cls.name)) {
            c = cls;
            return;
        }
    }
    Classes().push_back(cls);
}

const ControlClass* FindControlClass(const std::string& name) {
    std::lock_guard<std::mutex> g(ClassLock());
    for (const auto& c : Classes()) {
        if (SameName(c.name, name) || SameName(c.wrapperName, name)) {
            return &c;
        }
    }
    return nullptr;
}

void InitUiThread() {
    std::lock_guard<std::mutex> g(g_systemLock);
    if (g_system) {
        return;
    }
    auto* sys = new System;
    sys->uiThread = std::this_thread::get_id();
    sys->dispatcher = new Dispatcher;
    sys->inputFilter = new InputFilter;
    sys->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    sys->wakeNotifier = new QSocketNotifier(sys->wakeFd, QSocketNotifier::Read);
    QObject::connect(sys->wakeNotifier, &QSocketNotifier::activated, sys->wakeNotifier,
                     [] { RunPosted(); });
    if (qApp) {
        qApp->installEventFilter(sys->inputFilter);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    g_system = sys;
    g_closed = false;
    RegisterStandardControls();
    win32::SetWaitPump(&PumpSentMessages);
}

void ShutdownUiThread() {
    System* sys = g_system;
    if (!sys || !IsUiThread()) {
        return;
    }
    // Top-level windows first; their children go with them.
    for (;;) {
        HWND top = nullptr;
        {
            std::lock_guard<std::mutex> g(sys->tableLock);
            for (auto& [h, rec] : sys->table) {
                if (!rec->parent && !rec->destroying) {
                    top = h;
                    break;
                }
            }
        }
        if (!top || !DestroyWindowTree(top)) {
            break;
        }
    }
    g_closed = true;
    {
        std::lock_guard<std::mutex> g(sys->sentLock);
        for (auto& call : sys->sent) {
            std::lock_guard<std::mutex> cg(call->lock);
            call->done = true;
            call->cv.notify_all();
        }
        sys->sent.clear();
    }
    win32::SetWaitPump(nullptr);
    std::lock_guard<std::mutex> g(g_systemLock);
    if (qApp) {
        qApp->removeEventFilter(sys->inputFilter);
    }
    delete sys->inputFilter;
    delete sys->dispatcher;
    delete sys->wakeNotifier;
    ::close(sys->wakeFd);
    {
        std::lock_guard<std::mutex> pg(sys->postLock);
        sys->posted.clear();
    }
    sys->graveyard.clear();
    g_system = nullptr;
    delete sys;
}

bool IsUiThread() {
    System* sys = g_system;
    return sys && sys->uiThread == std::this_thread::get_id();
}

WindowRecord* FindRecord(HWND hwnd) {
    System* sys = g_system;
    if (!sys || !hwnd) {
        return nullptr;
    }
    std::lock_guard<std::mutex> g(sys->tableLock);
    auto it = sys->table.find(hwnd);
    return it == sys->table.end() || it->second->destroying ? nullptr : it->second.get();
}

HWND HandleOfWidget(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        QVariant v = w->property(kHandleProperty);
        if (v.isValid() && v.toULongLong() != 0) {
            HWND h = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(v.toULongLong()));
            if (FindRecord(h)) {
                return h;
            }
        }
    }
    return nullptr;
}

namespace {
WindowRecord* NewRecord(System& sys, const std::string& className, const ControlClass* cls,
                        HWND parent, HWND owner, int id, DWORD style, DWORD exStyle) {
    auto rec = std::make_unique<WindowRecord>();
    rec->hwnd = reinterpret_cast<HWND>(sys.nextHandle);
    sys.nextHandle += 4;
    rec->className = className;
    rec->cls = cls;
    rec->parent = parent;
    rec->owner = owner;
    rec->id = id;
    rec->style = style;
    rec->exStyle = exStyle;
    WindowRecord* raw = rec.get();
    {
        std::lock_guard<std::mutex> g(sys.tableLock);
        sys.table.emplace(raw->hwnd, std::move(rec));
    }
    if (WindowRecord* p = FindRecord(parent)) {
        p->children.push_back(raw->hwnd);
    }
    return raw;
}

void BindWidget(WindowRecord& rec, QWidget* widget) {
    rec.widget = widget;
    widget->setProperty(kHandleProperty,
                        static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(rec.hwnd)));
}
}  // namespace

HWND RegisterWindow(QWidget* widget, const std::string& className, const ControlClass* cls,
                    HWND parent, HWND owner, int id, DWORD style, DWORD exStyle) {
    System* sys = g_system;
    if (!sys || !widget) {
        return nullptr;
    }
    WindowRecord* rec = NewRecord(*sys, className, cls, parent, owner, id, style, exStyle);
    BindWidget(*rec, widget);
    return rec->hwnd;
}

std::string ClassTag(HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec) {
        return {};
    }
    if (rec->cls) {
        return rec->cls->wrapperName;
    }
    return rec->className == "#32770" ? "CDialog" : "CWnd";
}

HWND CreateControl(const std::string& className, const std::string& text, DWORD style,
                   DWORD exStyle, const RECT& rect, HWND parent, int id) {
    System* sys = g_system;
    const ControlClass* cls = FindControlClass(className);
    QWidget* parentWidget = ClientWidget(parent);
    if (!sys || !cls || !parentWidget) {
        return nullptr;
    }
    WindowRecord* rec = NewRecord(*sys, cls->name, cls, parent, nullptr, id, style, exStyle);
    QWidget* w = cls->create(*rec, parentWidget, text);
    if (!w) {
        DestroyWindowTree(rec->hwnd);
        return nullptr;
    }
    BindWidget(*rec, w);
    PlaceWindow(*rec, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    w->setEnabled(!(style & WS_DISABLED));
    w->setVisible((style & WS_VISIBLE) != 0);
    NotifyControlRefresh(rec->hwnd);
    return rec->hwnd;
}

bool DestroyWindowTree(HWND hwnd) {
    System* sys = g_system;
    WindowRecord* root = FindRecord(hwnd);
    if (!sys || !root || root->destroyStarted) {
        return false;
    }
    std::vector<HWND> subtree;
    {
        std::lock_guard<std::mutex> g(sys->tableLock);
        CollectSubtree(*sys, hwnd, subtree);
        // A DestroyWindow from a WM_DESTROY handler must not start over.
        for (HWND h : subtree) {
            sys->table[h]->destroyStarted = true;
        }
    }
    // WM_DESTROY goes to the window first, then to its children.
    for (HWND h : subtree) {
        if (FindRecord(h)) {
            Deliver(h, WM_DESTROY, 0, 0, nullptr);
        }
    }
    std::vector<CWnd*> attached;
    std::unique_ptr<WindowRecord> rootHolder;
    std::vector<std::unique_ptr<WindowRecord>> records;
    {
        std::lock_guard<std::mutex> g(sys->tableLock);
        for (HWND h : subtree) {
            auto it = sys->table.find(h);
            if (it == sys->table.end()) {
                continue;
            }
            it->second->destroying = true;
            records.push_back(std::move(it->second));
            sys->table.erase(it);
        }
    }
    HWND parent = records.empty() ? nullptr : records.front()->parent;
    if (WindowRecord* p = FindRecord(parent)) {
        auto& c = p->children;
        c.erase(std::remove(c.begin(), c.end(), hwnd), c.end());
    }
    QPointer<QWidget> rootWidget = records.empty() ? nullptr : records.front()->widget;
    for (auto& rec : records) {
        for (auto& [id, qid] : rec->timers) {
            sys->qtTimers.erase(qid);
            if (sys->dispatcher) {
                sys->dispatcher->killTimer(qid);
            }
        }
        if (rec->widget) {
            rec->widget->blockSignals(true);
            rec->widget->setProperty(kHandleProperty, QVariant());
        }
        if (rec->wnd) {
            rec->wnd->m_hWnd = nullptr;
            attached.push_back(rec->wnd);
        }
        if (rec->temp) {
            rec->temp->m_hWnd = nullptr;
            sys->graveyard.push_back(std::move(rec->temp));
        }
    }
    if (rootWidget) {
        rootWidget->hide();
        rootWidget->deleteLater();
    }
    if (!sys->graveyard.empty()) {
        PostToUi([] {
            if (g_system) {
                g_system->graveyard.clear();
            }
        });
    }
    records.clear();
    for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
        (*it)->PostNcDestroy();
    }
    return true;
}

LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Deliver(hwnd, message, wParam, lParam, nullptr);
}

void DispatchQueuedMessage(MSG& msg) {
    if (!FindRecord(msg.hwnd)) {
        return;
    }
    CWnd* main = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, &msg)) {
        return;
    }
    Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam, nullptr);
}

bool DispatchInputMessage(MSG& msg) {
    if (!FindRecord(msg.hwnd)) {
        return true;
    }
    CWnd* main = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, &msg)) {
        return false;
    }
    bool wantsDefault = false;
    Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam, &wantsDefault);
    return wantsDefault && FindRecord(msg.hwnd) != nullptr;
}

bool TranslateKeyEvent(QWidget* target, const QKeyEvent& event) {
    HWND hwnd = HandleOfWidget(target);
    if (!hwnd) {
        return true;
    }
    bool press = event.type() == QEvent::KeyPress;
    UINT vk = MapKey(event.key());
    if (vk != 0) {
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = press ? WM_KEYDOWN : WM_KEYUP;
        msg.wParam = vk;
        msg.lParam = 1 | (event.isAutoRepeat() ? (1 << 30) : 0) |
                     (press ? 0 : static_cast<LPARAM>(0xC0000000u));
        msg.time = GetTickCount();
        if (!DispatchInputMessage(msg)) {
            return false;
        }
    }
    QString text = event.text();
    if (!press || text.isEmpty() || (event.modifiers() & Qt::ControlModifier)) {
        return true;
    }
    char32_t ch = text.toUcs4().value(0);
    if (ch == 0 || ch == 0x7F) {
        return true;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_CHAR;
    msg.wParam = ch;
    msg.lParam = 1;
    msg.time = GetTickCount();
    return DispatchInputMessage(msg);
}

void SetInputBypass(bool bypass) {
    g_inputBypass = bypass;
}

void RequestDefaultProcessing() {
    System* sys = g_system;
    if (sys && !sys->contexts.empty()) {
        sys->contexts.back().defaultRequested = true;
    }
}

namespace {
void Wake(System& sys) {
    std::uint64_t one = 1;
    if (::write(sys.wakeFd, &one, sizeof(one)) < 0) {
        // A full counter still wakes the reader.
    }
}

// Runs the posted calls one by one. Before each call the wake-up is armed
// again while more calls wait, so a modal loop that a call opens goes on
// serving the queue.
void RunPosted() {
    System* sys = g_system;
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
        if (g_system != sys) {
            return;
        }
    }
}
}  // namespace

bool PostToUi(std::function<void()> fn) {
    std::lock_guard<std::mutex> g(g_systemLock);
    System* sys = g_system;
    if (!sys || g_closed) {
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
        std::lock_guard<std::mutex> g(g_systemLock);
        System* sys = g_system;
        if (!sys || g_closed) {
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
    System* sys = g_system;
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
        System* sys = g_system;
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

void NotifyCommand(HWND ctl, UINT code) {
    WindowRecord* rec = FindRecord(ctl);
    if (!rec || rec->suppressNotify > 0 || !rec->parent) {
        return;
    }
    DeliverMessage(rec->parent, WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(rec->id), static_cast<WORD>(code)),
                   reinterpret_cast<LPARAM>(ctl));
}

LRESULT NotifyParent(HWND ctl, NMHDR& hdr) {
    WindowRecord* rec = FindRecord(ctl);
    if (!rec || !rec->parent) {
        return 0;
    }
    hdr.hwndFrom = ctl;
    hdr.idFrom = static_cast<UINT_PTR>(rec->id);
    return DeliverMessage(rec->parent, WM_NOTIFY, static_cast<WPARAM>(rec->id),
                          reinterpret_cast<LPARAM>(&hdr));
}

bool IsTimerRunning(HWND hwnd, UINT_PTR id) {
    WindowRecord* rec = FindRecord(hwnd);
    return rec && rec->timers.count(id) != 0;
}

bool FireTimer(HWND hwnd, UINT_PTR id) {
    if (!IsTimerRunning(hwnd, id)) {
        return false;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = WM_TIMER;
    msg.wParam = id;
    msg.time = GetTickCount();
    DispatchQueuedMessage(msg);
    return true;
}

void PlaceWindow(WindowRecord& rec, int x, int y, int width, int height) {
    if (!rec.widget) {
        return;
    }
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (rec.cls && rec.cls->dropDownHeight) {
        height = std::min(height, rec.widget->sizeHint().height());
    }
    rec.widget->setGeometry(x, y, width, height);
}

QWidget* ClientWidget(HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    return rec ? rec->widget.data() : nullptr;
}

std::string StripMnemonic(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            if (i + 1 < text.size() && text[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += text[i];
    }
    return out;
}

LRESULT CopyWindowText(const std::string& text, WPARAM size, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || size == 0) {
        return 0;
    }
    std::size_t n = std::min<std::size_t>(text.size(), size - 1);
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
    return static_cast<LRESULT>(n);
}

LRESULT GenericWindowProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            rec.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (rec.widget && rec.widget->isWindow()) {
                rec.widget->setWindowTitle(QString::fromStdString(rec.text));
            }
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(rec.text.size());
        case WM_GETTEXT:
            return CopyWindowText(rec.text, wParam, lParam);
        case WM_CLOSE:
            DestroyWindowTree(rec.hwnd);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    DeliverMessage(rec.hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    if (rec.widget) {
                        rec.widget->showMinimized();
                    }
                    break;
                case SC_MAXIMIZE:
                    if (rec.widget) {
                        rec.widget->showMaximized();
                    }
                    break;
                case SC_RESTORE:
                    if (rec.widget) {
                        rec.widget->showNormal();
                    }
                    break;
                default:
                    break;
            }
            return 0;
        case WM_ERASEBKGND:
            return 1;
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(rec.icons[0]);
        default:
            if ((message >= WM_KEYDOWN && message <= WM_SYSKEYUP) ||
                (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)) {
                RequestDefaultProcessing();
            }
            return 0;
    }
}

void SetControlRefreshHook(void (*hook)(WindowRecord& control)) {
    g_refreshHook = hook;
}

void NotifyControlRefresh(HWND control) {
    auto* hook = g_refreshHook.load();
    WindowRecord* rec = FindRecord(control);
    if (hook && rec && rec->cls) {
        hook(*rec);
    }
}

void SetModalObserver(std::function<void(CWnd&)> observer) {
    if (g_system) {
        g_system->modalObserver = std::move(observer);
    }
}

void NotifyModalShown(CWnd& dialog) {
    if (g_system && g_system->modalObserver) {
        g_system->modalObserver(dialog);
    }
}

// Timer table access for CWnd (same translation unit keeps System private).
UINT_PTR StartTimer(HWND hwnd, UINT_PTR id, UINT elapseMs) {
    System* sys = g_system;
    WindowRecord* rec = FindRecord(hwnd);
    if (!sys || !rec) {
        return 0;
    }
    auto it = rec->timers.find(id);
    if (it != rec->timers.end()) {
        sys->qtTimers.erase(it->second);
        sys->dispatcher->killTimer(it->second);
        rec->timers.erase(it);
    }
    // Windows raises periods below 10 ms to 10 ms.
    int qid = sys->dispatcher->startTimer(static_cast<int>(std::max<UINT>(elapseMs, 10)),
                                          Qt::PreciseTimer);
    if (qid == 0) {
        return 0;
    }
    rec->timers[id] = qid;
    sys->qtTimers[qid] = {hwnd, id};
    return id == 0 ? 1 : id;
}

bool StopTimer(HWND hwnd, UINT_PTR id) {
    System* sys = g_system;
    WindowRecord* rec = FindRecord(hwnd);
    if (!sys || !rec) {
        return false;
    }
    auto it = rec->timers.find(id);
    if (it == rec->timers.end()) {
        return false;
    }
    sys->qtTimers.erase(it->second);
    sys->dispatcher->killTimer(it->second);
    rec->timers.erase(it);
    return true;
}

LRESULT CurrentDefault(CWnd& wnd) {
    System* sys = g_system;
    if (!sys || sys->contexts.empty()) {
        return 0;
    }
    MessageContext c = sys->contexts.back();
    return wnd.DefWindowProc(c.message, c.wParam, c.lParam);
}

}  // namespace mfc
