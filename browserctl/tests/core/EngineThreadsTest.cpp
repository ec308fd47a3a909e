// The engine's cross-thread paths, also under ThreadSanitizer: engines made
// and destroyed while device-library threads walk the engine list, and the
// last-error word written by pages' worker threads.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "FakeSdk.h"
#include "browserctl/core/CCtl.h"

namespace {

using kq410test::CFakeSdk;

CtlAdapterFactory Factory(CFakeSdk* fake) {
    return CtlAdapterFactory{[fake](int) { return fake; }, [](CSDKBase*) {}};
}

// Init stores the window handles and never touches them; these stand for
// windows in a test without a window system.
int InitWithoutWindows(CCtl& engine) {
    HWND w = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1000));
    std::vector<HWND> table(kPaneWindowTableSize, w);
    return engine.Init(w, w, w, table.data(), 0, RECT{0, 0, 10, 10});
}

TEST(EngineListTest, EnginesComeAndGoWhileLibraryThreadsWalkTheList) {
    CFakeSdk fake;
    CCtl steady(nullptr, Factory(&fake));
    ASSERT_EQ(InitWithoutWindows(steady), 1);

    std::atomic<bool> stop{false};
    std::atomic<long> delivered{0};
    std::vector<std::thread> library;
    for (int t = 0; t < 4; ++t) {
        library.emplace_back([&, t] {
            char mask[32] = {0};
            mask[t] = 1;
            // Bounded, so the steady engine's queue stays small.
            for (int i = 0; i < 20000 && !stop; ++i) {
                if (CCtl::OnSDKMessage(0x2102, 1001 + t, mask, 32, nullptr, 0, nullptr) == 1) {
                    ++delivered;
                }
            }
        });
    }
    // Engines made and destroyed meanwhile; every other one with events on. At
    // least 20 of them, however loaded the machine (bounded by 30 s).
    const auto start = std::chrono::steady_clock::now();
    const auto end = start + std::chrono::milliseconds(400);
    const auto limit = start + std::chrono::seconds(30);
    int made = 0;
    for (auto now = start; (now < end || made < 20) && now < limit && made < 2000;
         now = std::chrono::steady_clock::now()) {
        CFakeSdk own;
        auto engine = std::make_unique<CCtl>(nullptr, Factory(&own));
        if (made % 2 == 0) {
            ASSERT_EQ(InitWithoutWindows(*engine), 1);
        }
        engine->TakeSDKMessages();
        engine.reset();
        ++made;
    }
    stop = true;
    for (auto& t : library) {
        t.join();
    }
    EXPECT_GT(made, 10);
    EXPECT_GT(delivered.load(), 0);
    // The steady engine got every delivered record.
    EXPECT_EQ(static_cast<long>(steady.TakeSDKMessages().size()), delivered.load());
}

TEST(LastErrorTest, WorkerThreadsWriteTheWordWhileTheUIReadsIt) {
    CFakeSdk fake;
    CCtl engine(nullptr, Factory(&fake));
    fake.SetResult("OperateUserInfo", -1);
    fake.SetErrorCode(static_cast<int>(0x80000093));
    std::vector<std::thread> pages;
    for (int t = 0; t < 3; ++t) {
        pages.emplace_back([&] {
            unsigned char record[16] = {0};
            for (int i = 0; i < 300; ++i) {
                engine.OperateUserInfo(1001, 0, record, nullptr);
            }
        });
    }
    for (int i = 0; i < 3000; ++i) {
        const int code = engine.GetLastSDKError();
        EXPECT_TRUE(code == 0 || code == static_cast<int>(0x80000093)) << code;
    }
    for (auto& t : pages) {
        t.join();
    }
    EXPECT_EQ(engine.GetLastSDKError(), static_cast<int>(0x80000093));
}

}  // namespace
