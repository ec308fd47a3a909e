// Device-library threads flooding alarm reports and stream data while the UI
// thread drains the queue, plays back remote and local recordings and stops
// live panes (run under TSan too). Every loop is bounded in count and time.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "PlaybackSdk.h"

namespace {

using kq410test::CPlaybackSdk;

class CCountingOwner : public kq410test::CRecordingOwner {
public:
    int alarms = 0;
    void OnAlarm(const tagAlarmEventForDVR*) override { ++alarms; }
};

class PlaybackThreads : public kq410test::EngineTest {};

TEST_F(PlaybackThreads, ReportsAndStreamsAgainstDrainsPlaybacksAndStops) {
    CPlaybackSdk sdk;
    for (const char* op :
         {"PlayBackByTimeV2", "StopPlayBackV2", "LocalOpenFile", "SetPlayOption"}) {
        sdk.SetResult(op, 1);
    }
    sdk.SetChannels(8);
    CCountingOwner owner;
    owner.control = m_panel.GetSafeHwnd();
    owner.panel = m_panel.GetSafeHwnd();
    CCtl engine(&owner, kq410test::FakeFactory(&sdk));
    ASSERT_EQ(InitEngine(engine), 1);
    engine.SetFolders(MediaRoot() + "/snap/", MediaRoot() + "/rec/");
    const char on[CCtl::kAlarmSwitches] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    engine.SetAlarmTypeFilter(on);
    int login = 0;
    int channels = 0;
    ASSERT_EQ(engine.Login("cam", "10.0.0.7", 37777, "admin", "pw", &login, &channels), 1);
    std::vector<int> plays;
    for (int pane = 0; pane < 8; ++pane) {
        ASSERT_EQ(engine.RealPlay(pane, login, pane, 2, 0), 1);
        plays.push_back(engine.GetPane(pane)->playHandle);
        engine.StartPaneRecord(pane);
    }
    const fRealDataCallBackEx callback = sdk.DataCallBack();
    void* const user = sdk.DataUser();
    ASSERT_NE(callback, nullptr);

    std::atomic<bool> stop{false};
    std::atomic<int> queued{0};
    std::vector<std::thread> library;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int t = 0; t < 4; ++t) {
        library.emplace_back([&, t] {
            char payload[32] = {};
            for (int n = 0; n < 3000 && !stop && std::chrono::steady_clock::now() < deadline; ++n) {
                payload[n % 8] = static_cast<char>((n / 8 + t) % 2);
                const int type = 0x2101 + (n % 4);
                if (CCtl::OnSDKMessage(type, login, payload, 32, nullptr, 0, nullptr) == 1) {
                    ++queued;
                }
            }
        });
        library.emplace_back([&, t] {
            std::vector<uint8_t> packet(256, static_cast<uint8_t>(t));
            uint8_t info[12] = {0};
            for (int n = 0; n < 5000 && !stop && std::chrono::steady_clock::now() < deadline; ++n) {
                info[1] = n % 25 == 0 ? 0 : 1;
                callback(plays[static_cast<size_t>(t + (n % 2) * 4)], 1, packet.data(),
                         static_cast<uint32_t>(packet.size()), info, user);
            }
        });
    }
    SDK_TIME from{2024, 1, 2, 10, 0, 0};
    SDK_TIME to{2024, 1, 2, 11, 0, 0};
    const std::string file = MediaRoot() + "/clip.dav";
    for (int round = 0; round < 60 && std::chrono::steady_clock::now() < deadline; ++round) {
        SYSTEMTIME now{};
        now.wYear = 2024;
        now.wMonth = 1;
        now.wDay = 2;
        engine.DealAlarmData(now);
        int play = 0;
        engine.RemotePlayByTime(20, login, 1, &from, &to, 0, 0, nullptr, &play, nullptr);
        engine.LocalPlayFile(21, file.c_str());
        if (round % 10 == 5) {
            engine.StopRealPlay(round % 8);
            engine.RealPlay(round % 8, login, round % 8, 2, 0);
        }
        engine.StopRemotePlay(20);
        engine.StopLocalPlay(21);
        engine.TakeEventNotices();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    stop = true;
    for (std::thread& t : library) {
        t.join();
    }
    engine.DealAlarmData(SYSTEMTIME{});
    EXPECT_TRUE(engine.TakeSDKMessages().empty());
    EXPECT_GT(queued.load(), 0);
    EXPECT_GT(owner.alarms, 0);
    for (int pane = 0; pane < 8; ++pane) {
        engine.StopPaneRecord(pane);
    }
}

}  // namespace
