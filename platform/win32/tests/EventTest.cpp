#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win32/WinBase.h"
#include "testing/Wait.h"

namespace {

TEST(EventTest, AutoResetReleasesOneWaitAndClears) {
    HANDLE e = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    SetEvent(e);
    ResetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 10), WAIT_TIMEOUT);
    EXPECT_TRUE(CloseHandle(e));
}

TEST(EventTest, ManualResetStaysSignalled) {
    HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_TIMEOUT);
    SetEvent(e);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
    CloseHandle(e);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
}

TEST(EventTest, CrossThreadSignalAndTimedWait) {
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(WaitForSingleObject(e, 30), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(30));
    std::thread t([e] {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        SetEvent(e);
    });
    EXPECT_EQ(WaitForSingleObject(e, 5000), WAIT_OBJECT_0);
    t.join();
    CloseHandle(e);
}

std::atomic<int> g_pumped{0};
void CountingPump() {
    ++g_pumped;
}

// The pump's thread runs the pump when a wait starts and whenever it is woken
// for it, never by polling; Sleep and other threads' waits never run it.
TEST(EventTest, WaitsRunThePumpWhenWokenOnItsThreadOnly) {
    win32::SetWaitPump(&CountingPump);
    HANDLE e = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    g_pumped = 0;
    EXPECT_EQ(WaitForSingleObject(e, 30), WAIT_TIMEOUT);
    EXPECT_EQ(g_pumped.load(), 1);
    g_pumped = 0;
    // Each wake and the signal only after the pump served what came before
    // (its first run is the wait's start): on a loaded machine the wait may
    // start late, and wakes before it are served by that first run.
    std::thread waker([e] {
        for (int i = 1; i <= 3; ++i) {
            orlextest::waitFor([i] { return g_pumped.load() >= i; });
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            win32::WakeWaitPump();
        }
        orlextest::waitFor([] { return g_pumped.load() >= 4; });
        SetEvent(e);
    });
    EXPECT_EQ(WaitForSingleObject(e, 5000), WAIT_OBJECT_0);
    waker.join();
    // The first run, then one per wake; a polling wait would run it more often.
    EXPECT_EQ(g_pumped.load(), 4);
    g_pumped = 0;
    Sleep(10);
    std::thread([e] { WaitForSingleObject(e, 10); }).join();
    EXPECT_EQ(g_pumped.load(), 0);
    win32::SetWaitPump(nullptr);
    CloseHandle(e);
}

TEST(TickTest, TicksAreMonotonicAndModulePathIsThisProgram) {
    DWORD a = GetTickCount();
    Sleep(15);
    EXPECT_GE(GetTickCount() - a, 15u);
    EXPECT_GE(GetTickCount64(), static_cast<std::uint64_t>(a));
    std::string path = win32::ModulePath();
    EXPECT_NE(path.find("win32_tests"), std::string::npos);
    EXPECT_EQ(win32::ModuleDirectory(), path.substr(0, path.rfind('/') + 1));
    char small[4];
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof(small)), 3u);
    EXPECT_EQ(small[3], '\0');
}

}  // namespace
