// Talk, remote playback and local playback through the real adapter against
// the device simulator, in the main panel's panes.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "DevsimPanel.h"
#include "platform/tessera/TesseraSdk.h"

namespace {

class PlaybackDevsimTest : public kq410test::DevsimPanelTest {
protected:
    // The device's SDK requests since the last call.
    std::vector<std::string> Requests() {
        devsim::SimDevice& dev = m_sim->device(0);
        std::lock_guard<std::mutex> lock(dev.mutex);
        std::vector<std::string> out(dev.sdkRequests.begin(), dev.sdkRequests.end());
        dev.sdkRequests.clear();
        return out;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& line : lines) {
            if (line.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
    static size_t CountOf(const std::vector<std::string>& lines, const std::string& start) {
        size_t n = 0;
        for (const std::string& line : lines) {
            n += line.rfind(start, 0) == 0 ? 1 : 0;
        }
        return n;
    }
};

TEST_F(PlaybackDevsimTest, TalkFormatWhileIdleOneTalkAndAudioBothWays) {
    Requests();
    ASSERT_EQ(m_engine->SetTalkFormat(m_login, 1), 1);
    ASSERT_EQ(m_engine->SetTalkFormat(m_login, 2), 1);
    auto lines = Requests();
    EXPECT_TRUE(Has(lines, "talk-format type=2 encode=1 bits=8 rate=8000"));
    EXPECT_TRUE(Has(lines, "talk-format type=2 encode=2 bits=16 rate=8000"));
    const int64_t sent = TESSERA_GetCounter("talk.sent");
    const int64_t decoded = TESSERA_GetCounter("audio.decoded");
    ASSERT_EQ(m_engine->StartTalk(m_login), 1);
    ASSERT_EQ(m_engine->StartTalk(m_login), 1);
    EXPECT_EQ(m_engine->SetTalkFormat(m_login, 1), -1);  // talk runs
    EXPECT_TRUE(m_driver->PumpUntil(
        [&] {
            devsim::SimDevice& dev = m_sim->device(0);
            std::lock_guard<std::mutex> lock(dev.mutex);
            return dev.talkBytes > 0 && TESSERA_GetCounter("talk.sent") > sent &&
                   TESSERA_GetCounter("audio.decoded") > decoded;
        },
        20000));
    lines = Requests();
    EXPECT_EQ(CountOf(lines, "talk"), 1u) << "one talk";
    EXPECT_EQ(m_engine->StopTalk(m_login), 1);
    EXPECT_EQ(m_engine->SetTalkFormat(m_login, 1), 1);
}

TEST_F(PlaybackDevsimTest, RemotePlaybackSpeedSeekAndPosition) {
    ASSERT_EQ(m_engine->SetSplitMode(4), 1);
    SDK_TIME from{2024, 1, 2, 10, 0, 0};
    SDK_TIME to{2024, 1, 2, 11, 0, 0};
    int play = 0;
    ASSERT_EQ(m_engine->RemotePlayByTime(0, m_login, 0, &from, &to, 0, 0, nullptr, &play, nullptr),
              1);
    ASSERT_TRUE(m_driver->PumpUntil([&] { return PaneHasVideo(0); }, 30000));
    const int results[] = {1, 1, 1, 1, -1};
    for (int expected : results) {
        EXPECT_EQ(m_engine->FastRemotePlay(0), expected);
    }
    EXPECT_EQ(m_engine->NormalRemotePlay(0), 1);
    ASSERT_EQ(m_engine->PauseRemotePlay(0, 1), 1);
    EXPECT_EQ(m_engine->FastRemotePlay(0), -1);
    ASSERT_EQ(m_engine->PauseRemotePlay(0, 0), 1);
    Requests();
    ASSERT_EQ(m_engine->SeekRemotePlay(0, 0.5F), 1);
    EXPECT_TRUE(Has(Requests(), "from=2024-01-02T10:30:00 to=2024-01-02T11:00:00"));
    const uint64_t before = Presented(0);
    ASSERT_TRUE(m_driver->PumpUntil([&] { return Presented(0) >= before + 3; }, 30000));
    float position = -1.0F;
    ASSERT_TRUE(m_driver->PumpUntil(
        [&] { return m_engine->GetRemotePlayPos(0, &position) == 1 && position >= 0.5F; }, 20000));
    EXPECT_LE(position, 1.0F);  // against the whole first hour
    Screenshot("playback_remote");
    ASSERT_EQ(m_engine->CaptureRemotePlay(0), 1);
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(std::string(notices[0].text1).find("/RPB"), std::string::npos);
    EXPECT_EQ(m_engine->StopRemotePlay(0), 1);
}

TEST_F(PlaybackDevsimTest, LocalPlaybackOfARecordingEndsWithTheFileEndMessage) {
    m_engine->SetFolders(MediaRoot() + "/snap/", MediaRoot() + "/rec/");
    ASSERT_EQ(m_engine->SetSplitMode(4), 1);
    ASSERT_EQ(m_engine->RealPlay(0, m_login, 0, 2, 0), 1);
    ASSERT_TRUE(m_driver->PumpUntil([&] { return Presented(0) >= 3; }, 30000));
    ASSERT_EQ(m_engine->StartRecord(0), 1);
    const int live = m_engine->GetPane(0)->playHandle;
    // The file opens at a key frame (live video started mid-group); then 30 frames more.
    ASSERT_TRUE(m_driver->PumpUntil(
        [&] { return !m_engine->Recorder().CurrentFile(live).empty(); }, 30000));
    const uint64_t shown = Presented(0);
    ASSERT_TRUE(m_driver->PumpUntil([&] { return Presented(0) >= shown + 30; }, 30000));
    const std::string file = m_engine->Recorder().CurrentFile(live);
    ASSERT_EQ(m_engine->StopRecord(0), 1);
    ASSERT_EQ(m_engine->StopRealPlay(0), 1);
    ASSERT_FALSE(file.empty());

    ASSERT_EQ(m_engine->LocalPlayFile(1, file.c_str()), 1);
    EXPECT_EQ(m_engine->GetPane(1)->localPort, 85);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_engine->FastLocalPlay(1), i < 4 ? 1 : -1);
    }
    ASSERT_TRUE(m_driver->PumpUntil([&] { return m_panel.fileEnds > 0; }, 60000));
    EXPECT_GT(Presented(1), 10u);
    float position = 0.0F;
    EXPECT_EQ(m_engine->GetLocalPlayPos(1, &position), 1);
    EXPECT_GT(position, 0.9F);
    Screenshot("playback_local_end");
    ASSERT_EQ(m_engine->CaptureLocalPlay(1), 1);
    EXPECT_EQ(m_engine->StopLocalPlay(1), 1);
    EXPECT_EQ(m_engine->AllocLocalPort(), 85);  // given back
}

}  // namespace
