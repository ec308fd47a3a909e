#include "platform/win32/WinBase.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <utility>
#include <unistd.h>

namespace {

std::atomic<void (*)()> g_pump{nullptr};
std::atomic<std::thread::id> g_pumpThread{};

bool OnPumpThread() {
    return g_pump.load() != nullptr && g_pumpThread.load() == std::this_thread::get_id();
}

struct Event {
    std::mutex lock;
    std::condition_variable cv;
    bool manual = false;
    bool signaled = false;  // @GuardedBy lock
};

// The pump thread's wait in progress, so that WakeWaitPump can reach it.
// Lock order: g_wakeLock, then the event's lock.
std::mutex g_wakeLock;
Event* g_pumpWaitsOn = nullptr;       // @GuardedBy g_wakeLock
std::atomic<bool> g_pumpWork{false};  // set by WakeWaitPump, cleared by the wait that serves it

// Registers the event the pump thread waits on; returns the one of the wait
// this one is nested in (a handler run by the pump may wait too).
Event* SetPumpWait(Event* e) {
    std::lock_guard<std::mutex> g(g_wakeLock);
    return std::exchange(g_pumpWaitsOn, e);
}

}  // namespace

DWORD GetTickCount() {
    return static_cast<DWORD>(GetTickCount64());
}

std::uint64_t GetTickCount64() {
    using namespace std::chrono;
    return static_cast<std::uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void Sleep(DWORD ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

DWORD GetModuleFileName(HINSTANCE, LPSTR buffer, DWORD size) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    std::string path = win32::ModulePath();
    if (path.empty()) {
        return 0;
    }
    std::size_t n = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), n);
    buffer[n] = '\0';
    return static_cast<DWORD>(n);
}

HANDLE CreateEvent(void*, BOOL manualReset, BOOL initialState, LPCSTR) {
    auto* e = new Event;
    e->manual = manualReset != FALSE;
    e->signaled = initialState != FALSE;
    return e;
}

BOOL SetEvent(HANDLE event) {
    auto* e = static_cast<Event*>(event);
    if (e == nullptr) {
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> g(e->lock);
        e->signaled = true;
    }
    if (e->manual) {
        e->cv.notify_all();
    } else {
        e->cv.notify_one();
    }
    return TRUE;
}

BOOL ResetEvent(HANDLE event) {
    auto* e = static_cast<Event*>(event);
    if (e == nullptr) {
        return FALSE;
    }
    std::lock_guard<std::mutex> g(e->lock);
    e->signaled = false;
    return TRUE;
}

DWORD WaitForSingleObject(HANDLE handle, DWORD ms) {
    auto* e = static_cast<Event*>(handle);
    if (e == nullptr) {
        return WAIT_FAILED;
    }
    using clock = std::chrono::steady_clock;
    const bool forever = ms == INFINITE;
    const auto end = clock::now() + std::chrono::milliseconds(forever ? 0 : ms);
    const bool pump = OnPumpThread();
    Event* outer = pump ? SetPumpWait(e) : nullptr;
    DWORD result = WAIT_TIMEOUT;
    for (;;) {
        if (pump) {
            g_pumpWork = false;
            win32::RunWaitPump();
        }
        std::unique_lock<std::mutex> g(e->lock);
        auto ready = [&] { return e->signaled || (pump && g_pumpWork.load()); };
        if (forever) {
            e->cv.wait(g, ready);
        } else {
            e->cv.wait_until(g, end, ready);
        }
        if (e->signaled) {
            if (!e->manual) {
                e->signaled = false;
            }
            result = WAIT_OBJECT_0;
            break;
        }
        if (!forever && clock::now() >= end) {
            break;
        }
    }
    if (pump) {
        SetPumpWait(outer);
    }
    return result;
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr) {
        return FALSE;
    }
    delete static_cast<Event*>(handle);
    return TRUE;
}

namespace win32 {

std::string ModulePath() {
    char buf[4096];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n <= 0) {
        return {};
    }
    return std::string(buf, static_cast<std::size_t>(n));
}

std::string ModuleDirectory() {
    std::string path = ModulePath();
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

void SetWaitPump(void (*pump)()) {
    g_pumpThread.store(std::this_thread::get_id());
    g_pump.store(pump);
}

void WakeWaitPump() {
    g_pumpWork = true;
    std::lock_guard<std::mutex> g(g_wakeLock);
    if (g_pumpWaitsOn) {
        // Under the event's lock: the waiter either has not checked the flag
        // yet or is waiting and gets the notification.
        std::lock_guard<std::mutex> eg(g_pumpWaitsOn->lock);
        g_pumpWaitsOn->cv.notify_all();
    }
}

void RunWaitPump() {
    if (OnPumpThread()) {
        auto* pump = g_pump.load();
        if (pump) {
            pump();
        }
    }
}

}  // namespace win32
