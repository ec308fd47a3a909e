// The window system: its start and end on the UI thread and the handle
// table of window records (creation, lookup, destruction).

#include <QApplication>
#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "bedrock/Logging.h"
#include "platform/mfc/WindowSystemState_p.h"
#include "platform/win32/WinBase.h"

namespace mfc {

namespace {

const char* const kHandleProperty = "mfc_hwnd";

std::atomic<void (*)(WindowRecord&)> g_refreshHook{nullptr};
std::mutex g_systemLock;                 // guards the start and end and posting into the system
std::atomic<System*> g_system{nullptr};  // read by any thread, set under g_systemLock
std::atomic<bool> g_closed{false};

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

}  // namespace

System* TheSystem() {
    return g_system.load(std::memory_order_acquire);
}

std::mutex& SystemLock() {
    return g_systemLock;
}

bool SystemClosed() {
    return g_closed.load();
}

void InitUiThread() {
    std::lock_guard<std::mutex> g(g_systemLock);
    if (g_system) {
        return;
    }
    auto* sys = new System;
    sys->uiThread = std::this_thread::get_id();
    sys->timerDispatcher = NewTimerDispatcher();
    sys->inputFilter = NewInputFilter();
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
    win32::SetWaitPump(&PumpSentMessages);
}

void ShutdownUiThread() {
    System* sys = TheSystem();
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
    {
        // Under the lock: a sender either queued before (and is released
        // now) or sees the system closed.
        std::lock_guard<std::mutex> g(g_systemLock);
        g_closed = true;
    }
    ReleaseSenders(*sys);
    win32::SetWaitPump(nullptr);
    std::lock_guard<std::mutex> g(g_systemLock);
    if (qApp) {
        qApp->removeEventFilter(sys->inputFilter);
    }
    delete sys->inputFilter;
    delete sys->timerDispatcher;
    delete sys->wakeNotifier;
    ::close(sys->wakeFd);
    {
        std::lock_guard<std::mutex> pg(sys->postLock);
        sys->queue.clear();
    }
    sys->graveyard.clear();
    g_system = nullptr;
    delete sys;
}

bool RefuseOffUiThread(const char* what) {
    if (IsUiThread() || !TheSystem()) {
        return false;
    }
    ORLEX_LOG_ERROR(what << " from a thread other than the UI thread: refused (windows belong to "
                            "the UI thread; other threads send or post to them)");
#ifndef NDEBUG
    std::abort();
#endif
    return true;
}

bool IsUiThread() {
    System* sys = TheSystem();
    return sys && sys->uiThread == std::this_thread::get_id();
}

namespace {
WindowRecord* LookUp(System& sys, HWND hwnd) {
    std::lock_guard<std::mutex> g(sys.tableLock);
    auto it = sys.table.find(hwnd);
    return it == sys.table.end() || it->second->destroying ? nullptr : it->second.get();
}
}  // namespace

WindowRecord* FindRecord(HWND hwnd) {
    System* sys = TheSystem();
    if (!sys || !hwnd) {
        return nullptr;
    }
    // The record is the UI thread's: other threads ask IsWindowAlive.
    assert(IsUiThread());
    return LookUp(*sys, hwnd);
}

bool IsWindowAlive(HWND hwnd) {
    System* sys = TheSystem();
    return sys && hwnd && LookUp(*sys, hwnd) != nullptr;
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
    // Every window gets WM_MOUSEMOVE, with or without a button held.
    widget->setMouseTracking(true);
    widget->setProperty(kHandleProperty,
                        static_cast<qulonglong>(reinterpret_cast<std::uintptr_t>(rec.hwnd)));
}
}  // namespace

HWND RegisterWindow(QWidget* widget, const std::string& className, const ControlClass* cls,
                    HWND parent, HWND owner, int id, DWORD style, DWORD exStyle) {
    System* sys = TheSystem();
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
    if (RefuseOffUiThread("CreateControl")) {
        return nullptr;
    }
    System* sys = TheSystem();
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
    if (cls->placed) {
        cls->placed(*rec);
    }
    w->setEnabled(!(style & WS_DISABLED));
    w->setVisible((style & WS_VISIBLE) != 0);
    NotifyControlRefresh(rec->hwnd);
    return rec->hwnd;
}

bool DestroyWindowTree(HWND hwnd) {
    System* sys = TheSystem();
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
            DeliverMessage(h, WM_DESTROY, 0, 0);
        }
    }
    std::vector<CWnd*> attached;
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
        KillWindowTimers(*sys, *rec);
        ForgetInputWindow(*sys, rec->hwnd);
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
            if (System* s = TheSystem()) {
                s->graveyard.clear();
            }
        });
    }
    records.clear();
    for (auto it = attached.rbegin(); it != attached.rend(); ++it) {
        (*it)->PostNcDestroy();
    }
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
    if (System* sys = TheSystem()) {
        sys->modalObserver = std::move(observer);
    }
}

void NotifyModalShown(CWnd& dialog) {
    System* sys = TheSystem();
    if (sys && sys->modalObserver) {
        sys->modalObserver(dialog);
    }
}

}  // namespace mfc
