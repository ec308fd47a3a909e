// The stream callbacks of 16 live panes on device-library threads against
// the UI thread starting and stopping recordings, stopping live video and
// destroying the engine (run under TSan too). Every loop is bounded.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "LiveSdk.h"
#include "browserctl/core/CCtl.h"
#include "testing/TempDir.h"

namespace {

using kq410test::CLiveSdk;

constexpr int kPanes = 16;

CtlAdapterFactory Borrowed(CSDKBase* sdk) {
    return CtlAdapterFactory{[sdk](int) { return sdk; }, [](CSDKBase*) {}};
}

TEST(LiveThreads, StreamCallbacksAgainstRecordingStopAndDestruction) {
    orlextest::TempDir dir("kq410-threads");
    CLiveSdk sdk;
    sdk.SetChannels(16);
    auto engine = std::make_unique<CCtl>(nullptr, Borrowed(&sdk));
    engine->SetFolders(dir.path() + "/snap/", dir.path() + "/rec/");
    engine->SetRecordFileSize(0);  // a new file at every key frame: more file work
    int login = 0;
    int channels = 0;
    ASSERT_EQ(engine->Login("cam", "10.0.0.7", 37777, "admin", "pw", &login, &channels), 1);
    std::vector<int> plays;
    for (int pane = 0; pane < kPanes; ++pane) {
        ASSERT_EQ(engine->RealPlay(pane, login, pane, 2, 0), 1);
        plays.push_back(engine->GetPane(pane)->playHandle);
    }
    const fRealDataCallBackEx callback = sdk.DataCallBack();
    void* const user = sdk.DataUser();
    ASSERT_NE(callback, nullptr);

    std::atomic<bool> stop{false};
    std::vector<std::thread> library;
    for (int i = 0; i < kPanes; ++i) {
        library.emplace_back([&, i] {
            std::vector<uint8_t> packet(512, static_cast<uint8_t>(i));
            uint8_t info[12] = {0};
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            for (int n = 0; n < 20000 && !stop && std::chrono::steady_clock::now() < deadline;
                 ++n) {
                info[1] = n % 25 == 0 ? 0 : 1;
                const int type = n % 7 == 3 ? 4 : 1;
                callback(plays[static_cast<size_t>(i)], type, packet.data(),
                         static_cast<uint32_t>(packet.size()), info, user);
            }
        });
    }
    for (int round = 0; round < 20; ++round) {
        for (int pane = 0; pane < kPanes; ++pane) {
            if ((pane + round) % 2 == 0) {
                engine->StartPaneRecord(pane);
            } else {
                engine->StopPaneRecord(pane);
            }
        }
        engine->TakeEventNotices();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    for (int pane = 0; pane < kPanes / 2; ++pane) {
        EXPECT_EQ(engine->StopRealPlay(pane), 1);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The engine goes while packets still come: they find it gone.
    engine.reset();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stop = true;
    for (std::thread& t : library) {
        t.join();
    }
}

}  // namespace
