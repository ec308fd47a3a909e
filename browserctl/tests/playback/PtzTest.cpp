// PTZ pacing with a set clock, the short nudge of every direction and the
// picture values in percent of live, remote and local panes.

#include <gtest/gtest.h>

#include <chrono>

#include "LiveTestSupport.h"
#include "PlaybackSdk.h"

namespace {

using kq410test::CPlaybackSdk;

class PtzTest : public kq410test::LiveEngineTestOn<CPlaybackSdk> {
protected:
    void SetUp() override {
        LiveEngineTestOn::SetUp();
        m_sdk.SetResult("PTZControl", 1);
        m_engine->SetSteadyClock([this] { return m_now; });
    }
    int Ptz(int login, int channel, int command, int64_t at) {
        m_now = at;
        return m_engine->PTZControl(login, channel, command, 4);
    }
    int64_t m_now = 1000000;
};

TEST_F(PtzTest, DirectionCommandsArePacedPerDeviceAndChannel) {
    struct Step {
        int login;  // 0: device A, 1: device B
        int channel;
        int command;
        int64_t at;
        int result;
    };
    const struct {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"150 ms apart", {{0, 1, 1, 0, 1}, {0, 1, 1, 150, -1}}},
        {"250 ms apart", {{0, 1, 1, 0, 1}, {0, 1, 1, 250, 1}}},
        {"a dropped command does not restart the wait",
         {{0, 1, 3, 0, 1}, {0, 1, 3, 150, -1}, {0, 1, 3, 210, 1}}},
        {"other channel within 10 ms", {{0, 1, 2, 0, 1}, {0, 2, 2, 10, 1}}},
        {"other device, same channel", {{0, 1, 4, 0, 1}, {1, 1, 4, 10, 1}}},
        {"zoom, focus and stop codes are never paced",
         {{0, 1, 1, 0, 1},
          {0, 1, 5, 10, 1},
          {0, 1, 5, 20, 1},
          {0, 1, 30, 30, 1},
          {0, 1, 0, 40, 1}}},
    };
    int64_t base = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        base += 100000;
        for (const Step& s : c.steps) {
            m_sdk.ClearCalls();
            const int login = s.login == 0 ? m_loginA : m_loginB;
            EXPECT_EQ(Ptz(login, s.channel, s.command, base + s.at), s.result);
            EXPECT_EQ(m_sdk.CallsOf("PTZControl").size(), s.result == 1 ? 1u : 0u);
        }
    }
}

TEST_F(PtzTest, PacingIsPerEngine) {
    CPlaybackSdk otherSdk;
    otherSdk.SetResult("PTZControl", 1);
    CCtl other(&m_events, kq410test::FakeFactory(&otherSdk));
    other.SetSteadyClock([this] { return m_now; });
    EXPECT_EQ(Ptz(m_loginA, 1, 1, 5000), 1);
    EXPECT_EQ(other.PTZControl(m_loginA, 1, 1, 4), 1);
    EXPECT_EQ(Ptz(m_loginA, 1, 1, 5100), -1);
}

TEST_F(PtzTest, RefusalsAndTheKeptError) {
    EXPECT_EQ(Ptz(0, 1, 10, 0), -1);
    EXPECT_TRUE(m_sdk.CallsOf("PTZControl").empty());
    m_sdk.SetResult("PTZControl", -1);
    m_sdk.SetErrorCode(77);
    EXPECT_EQ(Ptz(m_loginA, 1, 10, 0), -1);
    EXPECT_EQ(m_engine->GetLastSDKError(), 77);
    CCtl none(&m_events, CtlAdapterFactory{[](int) { return nullptr; }, [](CSDKBase*) {}});
    EXPECT_EQ(none.PTZControl(m_loginA, 1, 10, 1), -1);
}

TEST_F(PtzTest, NudgeSendsStartPauseStopForEveryDirection) {
    EXPECT_EQ(m_engine->PTZNudge(0, 1, 3), -2);  // nothing live
    EXPECT_EQ(m_engine->PTZNudge(36, 1, 3), -2);
    ASSERT_EQ(m_engine->RealPlay(0, m_loginB, 2, 0, 0), 1);
    const struct {
        int direction;
        int start;
        int stop;
    } table[] = {{0, 10, 41}, {1, 1, 30}, {2, 10, 41}, {3, 4, 33}, {4, 9, 40},
                 {5, 2, 31},  {6, 9, 40}, {7, 3, 32},  {8, 0, 0}};
    for (const auto& row : table) {
        SCOPED_TRACE(row.direction);
        m_sdk.ClearCalls();
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(m_engine->PTZNudge(0, row.direction, 3), 0);
        EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(50));
        const auto calls = m_sdk.CallsOf("PTZControl");
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].args, (std::vector<long long>{m_loginB, 2, row.start, 3}));
        EXPECT_EQ(calls[1].args, (std::vector<long long>{m_loginB, 2, row.stop, 3}));
    }
}

TEST_F(PtzTest, PictureValuesInPercent) {
    m_sdk.SetResult("GetVideoEffect", 1);
    m_sdk.SetResult("SetVideoEffect", 1);
    m_sdk.SetResult("GetPlayerColor", 1);
    m_sdk.SetResult("SetPlayerColor", 1);
    int k[4] = {};
    m_engine->SetSelectedPane(0);
    EXPECT_EQ(m_engine->GetPictureValues(m_loginA, 1, &k[0], &k[1], &k[2], &k[3]), -1);  // empty
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 1, 0, 0), 1);
    const int play = m_engine->GetPane(0)->playHandle;
    // Another channel or device than the pane shows.
    EXPECT_EQ(m_engine->GetPictureValues(m_loginA, 2, &k[0], &k[1], &k[2], &k[3]), -1);
    EXPECT_EQ(m_engine->GetPictureValues(m_loginB, 1, &k[0], &k[1], &k[2], &k[3]), -1);
    m_sdk.SetVideoEffectValues(128, 127, 255, 0);
    ASSERT_EQ(m_engine->GetPictureValues(m_loginA, 1, &k[0], &k[1], &k[2], &k[3]), 1);
    EXPECT_EQ(std::vector<int>(k, k + 4), (std::vector<int>{50, 50, 100, 0}));
    EXPECT_EQ(m_sdk.CallsOf("GetVideoEffect").at(0).args.at(0), play);
    ASSERT_EQ(m_engine->SetPictureValues(m_loginA, 1, 50, 0, 100, 10), 1);
    EXPECT_EQ(m_sdk.CallsOf("SetVideoEffect").at(0).args,
              (std::vector<long long>{play, 127, 0, 255, 25}));

    // A local file in pane 1 (the login and channel do not matter).
    tagPaneState& local = CCtlTestAccess::Pane(*m_engine, 1);
    local.localPlayback = true;
    local.localPort = 90;
    local.colourPort = 90;
    m_engine->SetSelectedPane(1);
    m_sdk.SetPlayerColorValues(64, 128, 63, 1);
    ASSERT_EQ(m_engine->GetPictureValues(m_loginB, 3, &k[0], &k[1], &k[2], &k[3]), 1);
    EXPECT_EQ(std::vector<int>(k, k + 4), (std::vector<int>{50, 100, 50, 0}));  // 63 -> 49 -> 50
    ASSERT_EQ(m_engine->SetPictureValues(m_loginB, 3, 50, 100, 0, 1), 1);
    EXPECT_EQ(m_sdk.CallsOf("SetPlayerColor").at(0).args,
              (std::vector<long long>{90, 64, 128, 0, 1}));
    local.localPlayback = false;
    local.localPort = -1;
    local.colourPort = -1;

    // A remote playback of the login and channel uses its handle.
    tagPaneState& remote = CCtlTestAccess::Pane(*m_engine, 2);
    remote.login = m_loginB;
    remote.channel = 0;
    remote.remotePlayHandle = 777;
    m_engine->SetSelectedPane(2);
    ASSERT_EQ(m_engine->GetPictureValues(m_loginB, 0, &k[0], &k[1], &k[2], &k[3]), 1);
    EXPECT_EQ(m_sdk.CallsOf("GetVideoEffect").back().args.at(0), 777);
    remote = tagPaneState{};
}

}  // namespace
