// devsim -> tessera -> playcore -> the window's video surface: live video of four channels in
// four panes (each its own pattern colour, at the clip's rate), a playback into a window, a
// window destroyed while pictures come, and camclient's live play in a caller's window.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "platform/qxplayer/tests/VideoPanes.h"
#include "platform/tessera/TesseraSdk.h"
#include "camclient/QELSdkApi.h"
#include "tools/devsim/MediaClip.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

using videotest::near;

class TesseraWindowTest : public videotest::PanesTest {
protected:
    void SetUp() override {
        videotest::PanesTest::SetUp();
        devsim::SimOptions o = devsim_test::loopbackOptions(1);
        o.upgradeDir = ::testing::TempDir();
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        ASSERT_EQ(SDK_Init(nullptr, nullptr), 1);
    }
    void TearDown() override {
        SDK_Cleanup();
        m_sim.reset();
        videotest::PanesTest::TearDown();
    }
    int32_t login() {
        SDK_DEVICEINFO info{};
        return SDK_Login("127.0.0.1", m_sim->device(0).port, "admin", "admin", &info, nullptr, 0,
                         nullptr);
    }
    void expectPattern(const QImage& shot, int pane, int channel) {
        const devsim::Rgb c = devsim::patternColour(0, channel);
        const QRgb got = paneColour(shot, pane);
        EXPECT_TRUE(near(got, c.r, c.g, c.b))
            << "pane " << pane << ": " << qRed(got) << "," << qGreen(got) << "," << qBlue(got)
            << " for " << int(c.r) << "," << int(c.g) << "," << int(c.b);
    }
    std::unique_ptr<devsim::Simulator> m_sim;
};

TEST_F(TesseraWindowTest, LiveVideoOfEachChannelInItsPane) {
    {
        auto& dev = m_sim->device(0);
        std::lock_guard<std::mutex> lock(dev.mutex);
        dev.channels = 4;
    }
    const int32_t id = login();
    ASSERT_NE(id, 0);
    int32_t plays[4];
    for (int ch = 0; ch < 4; ++ch) {
        plays[ch] = SDK_RealPlay(id, ch, dlg.pane(ch), ch % 2 ? 3 : 2, 0);
        ASSERT_NE(plays[ch], 0) << ch;
    }
    ASSERT_TRUE(driver.PumpUntil(
        [&] {
            for (int i = 0; i < 4; ++i) {
                if (presented(i) < 10) {
                    return false;
                }
            }
            return true;
        },
        20000));
    // The clip's rate: about 25 pictures a second reach each surface.
    const uint64_t before = presented(0);
    const auto t0 = std::chrono::steady_clock::now();
    driver.PumpUntil([] { return false; }, 2000);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double rate = static_cast<double>(presented(0) - before) / seconds;
    EXPECT_GT(rate, 15.0);
    EXPECT_LT(rate, 30.0);
    const QImage shot = screenshot("tessera_live_panes");
    for (int ch = 0; ch < 4; ++ch) {
        expectPattern(shot, ch, ch);
    }
    for (int32_t p : plays) {
        EXPECT_EQ(SDK_StopRealPlay(p), 1);
    }
    // A stopped pane goes black.
    const QImage after = screenshot("tessera_live_stopped");
    EXPECT_TRUE(near(paneColour(after, 0), 0, 0, 0, 8));
}

TEST_F(TesseraWindowTest, PlaybackIntoAWindow) {
    const int32_t id = login();
    SDK_TIME from{2026, 1, 1, 0, 0, 0}, to{2026, 1, 1, 0, 0, 4};
    const int32_t play =
        SDK_PlayBackByTime(id, 0, &from, &to, dlg.pane(1), nullptr, nullptr, nullptr, 0, nullptr);
    ASSERT_NE(play, 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return presented(1) >= 5; }, 20000));
    expectPattern(screenshot("tessera_playback"), 1, 0);
    EXPECT_EQ(SDK_StopPlayBack(play), 1);
}

TEST_F(TesseraWindowTest, WindowDestroyedWhilePicturesCome) {
    const int32_t id = login();
    const int32_t play = SDK_RealPlay(id, 0, dlg.pane(2), 2, 0);
    ASSERT_NE(play, 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return presented(2) >= 3; }, 20000));
    ::DestroyWindow(dlg.pane(2));
    driver.PumpUntil([] { return false; }, 300);  // pictures keep coming for a window gone
    EXPECT_GT(TESSERA_GetPlayCounter(play, "decoded"), 3);
    EXPECT_EQ(SDK_StopRealPlay(play), 1);
}

TEST_F(TesseraWindowTest, CamclientLivePlayShowsThePicture) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ASSERT_EQ(QELSDK_Init(), 1);
    const int login = QELSDK_Login("127.0.0.1", m_sim->device(0).port, "admin", "admin");
    ASSERT_NE(login, 0);
    const int play = QELSDK_VideoRealPlay(login, 0, 0, 0, dlg.pane(3), 0, 0);
    ASSERT_NE(play, 0);
    ASSERT_TRUE(driver.PumpUntil([&] { return presented(3) >= 5; }, 20000));
    expectPattern(screenshot("camclient_live"), 3, 0);
    EXPECT_EQ(QELSDK_VideoStopRealPlay(play), 1);
    QELSDK_Logout(login);
    QELSDK_Destroy();
}

}  // namespace
