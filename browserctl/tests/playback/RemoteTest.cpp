// Talk, the one search per device, the text form of a found file and remote
// playback by time on the scripted adapter.

#include <gtest/gtest.h>

#include <cstring>

#include "LiveTestSupport.h"
#include "PlaybackSdk.h"
#include "browserctl/core/CtlMessages.h"

namespace {

using kq410test::CPlaybackSdk;

class RemoteTest : public kq410test::LiveEngineTestOn<CPlaybackSdk> {
protected:
    void SetUp() override {
        LiveEngineTestOn::SetUp();
        for (const char* op :
             {"StartTalk", "StopTalk", "SetTalkFormat", "FindFileV2", "FindFile", "FindNextFileV2",
              "FindCloseV2", "PlayBackByTimeV2", "StopPlayBackV2", "FastPlayBackV2",
              "SlowPlayBackV2", "NormalPlayBackV2", "PausePlayBackV2", "StepPlayBackV2",
              "GetPlayPos", "OpenPlayBackSoundV2", "ClosePlayBackSoundV2",
              "CapturePlayBackPictureV2", "SetPlayOption"}) {
            m_sdk.SetResult(op, 1);
        }
        m_engine->SetLocalClock([] { return kq410test::LocalTimeAt(2024, 1, 2, 3, 4, 5); });
        m_engine->SetFolders(MediaRoot() + "/snap/", MediaRoot() + "/rec/");
    }
    // A one-hour playback of channel 2 of device A in the pane.
    int PlayHour(int pane) {
        SDK_TIME from{2024, 1, 2, 10, 0, 0};
        SDK_TIME to{2024, 1, 2, 11, 0, 0};
        int play = 0;
        EXPECT_EQ(m_engine->RemotePlayByTime(pane, m_loginA, 2, &from, &to, 4, 0, nullptr, &play,
                                             nullptr),
                  1);
        return play;
    }
};

TEST_F(RemoteTest, TalkFormatOnlyWhileIdleAndOneTalkPerDevice) {
    EXPECT_EQ(m_engine->SetTalkFormat(4242, 2), -1);
    EXPECT_EQ(m_engine->StartTalk(4242), -1);
    EXPECT_EQ(m_engine->SetTalkFormat(m_loginA, 2), 1);
    EXPECT_EQ(m_engine->SetTalkFormat(m_loginA, 1), 1);
    EXPECT_EQ(m_engine->StartTalk(m_loginA), 1);
    EXPECT_EQ(m_engine->StartTalk(m_loginA), 1);
    EXPECT_EQ(m_sdk.CallsOf("StartTalk").size(), 1u);
    EXPECT_EQ(m_engine->SetTalkFormat(m_loginA, 2), -1);  // talk runs
    EXPECT_EQ(m_engine->SetTalkFormat(m_loginB, 2), 1);   // another device
    EXPECT_EQ(m_sdk.CallsOf("SetTalkFormat").size(), 3u);
    EXPECT_EQ(m_engine->StopTalk(m_loginA), 1);
    const auto stops = m_sdk.CallsOf("StopTalk");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].args[0], 900 + m_loginA % 100);
    EXPECT_EQ(m_engine->StopTalk(m_loginA), 1);
    EXPECT_EQ(m_sdk.CallsOf("StopTalk").size(), 1u);
}

TEST_F(RemoteTest, OneSearchPerDeviceAndItsHandle) {
    SDK_TIME from{2024, 1, 2, 0, 0, 0};
    SDK_TIME to{2024, 1, 2, 23, 59, 59};
    int find = 0;
    ASSERT_EQ(m_engine->FindFileV2(m_loginA, 1, 0, &from, &to, &find), 1);
    EXPECT_EQ(find, 301);
    EXPECT_EQ(m_sdk.CallsOf("FindFileV2").at(0).args.at(5), 2000);
    int again = 0;
    ASSERT_EQ(m_engine->FindFileV2(m_loginA, 1, 0, &from, &to, &again), 1);
    EXPECT_EQ(again, 301);  // the open search, written
    ASSERT_EQ(m_engine->FindFile(m_loginA, 1, 0, &from, &to, &again), 1);
    EXPECT_EQ(again, 301);
    EXPECT_EQ(m_sdk.CallsOf("FindFileV2").size(), 1u);
    EXPECT_TRUE(m_sdk.CallsOf("FindFile").empty());
    int other = 0;
    ASSERT_EQ(m_engine->FindFileV2(m_loginB, 1, 0, &from, &to, &other), 1);
    EXPECT_EQ(other, 302);

    SDK_FILEINFO file{};
    bool end = false;
    EXPECT_EQ(m_engine->FindNextFileV2(m_loginA, &file, &end), 1);
    EXPECT_EQ(m_sdk.CallsOf("FindNextFileV2").at(0).args.at(0), 301);
    EXPECT_EQ(m_engine->FindCloseV2(m_loginA), 1);
    EXPECT_EQ(m_engine->FindCloseV2(m_loginA), -1);
    EXPECT_EQ(m_engine->FindNextFileV2(m_loginA, &file, &end), -1);
    EXPECT_EQ(m_engine->FindFileV2(4242, 1, 0, &from, &to, &find), -1);
    m_sdk.SetResult("FindFileV2", -1);
    find = 7;
    EXPECT_EQ(m_engine->FindFileV2(m_loginA, 1, 0, &from, &to, &find), -1);
    EXPECT_EQ(find, 7);
    EXPECT_EQ(m_engine->FindNextFileV2(m_loginA, &file, &end), -1);  // nothing kept
}

TEST(FileRecordText, RoundTripOfTheExample) {
    SDK_FILEINFO file{};
    file.channel = 0;
    file.startTime = {2024, 1, 2, 3, 4, 5};
    file.endTime = {2024, 1, 2, 4, 5, 6};
    std::strcpy(file.fileName, "a.dav");
    file.fileSize = 1;
    file.startCluster = 2;
    file.frameNum = 3;
    file.driveNo = 4;
    std::string text;
    ASSERT_EQ(CCtl::FileRecordToText(text, &file), 1);
    EXPECT_EQ(text, "cr1_20240102030405_20240102040506_a.dav_1_2_3_4_");
    SDK_FILEINFO back{};
    std::memset(&back, 0x55, sizeof back);
    ASSERT_EQ(CCtl::TextToFileRecord(text, &back), 1);
    file.hint = 0;
    file.flags = 0;
    EXPECT_EQ(std::memcmp(&back, &file, sizeof file), 0);

    // An empty name and the largest words.
    ASSERT_EQ(CCtl::TextToFileRecord(
                  "cr32_20240102030405_20240102040506__4294967295_0_0_4294967295_", &back),
              1);
    EXPECT_EQ(back.channel, 31u);
    EXPECT_EQ(back.fileName[0], '\0');
    EXPECT_EQ(back.fileSize, 4294967295u);
    EXPECT_EQ(back.driveNo, 4294967295u);
    // Words above 2^31 print as unsigned numbers and parse back.
    ASSERT_EQ(CCtl::FileRecordToText(text, &back), 1);
    EXPECT_EQ(text, "cr32_20240102030405_20240102040506__4294967295_0_0_4294967295_");
    // A device's name with "_" in it comes back whole.
    ASSERT_EQ(CCtl::TextToFileRecord(
                  "cr1_20240102030405_20240102040506_ch00_20240102_100000.dav_1_2_3_4_", &back),
              1);
    EXPECT_STREQ(back.fileName, "ch00_20240102_100000.dav");
    EXPECT_EQ(back.fileSize, 1u);
    EXPECT_EQ(back.driveNo, 4u);
}

TEST(FileRecordText, MalformedTextsDoNotParse) {
    const std::string ok = "cr1_20240102030405_20240102040506_a.dav_1_2_3_4_";
    const std::string longField(1024, '7');
    const std::string cases[] = {
        "",
        "cr",
        "cr_20240102030405_20240102040506_a.dav_1_2_3_4_",   // no channel
        "xy1_20240102030405_20240102040506_a.dav_1_2_3_4_",  // not the letters
        "cr0_20240102030405_20240102040506_a.dav_1_2_3_4_",  // channel 0
        "cr1_2024010203040_20240102040506_a.dav_1_2_3_4_",   // 13 digits
        "cr1_202401020304050_20240102040506_a.dav_1_2_3_4_",
        "cr1_20241302030405_20240102040506_a.dav_1_2_3_4_",  // month 13
        "cr1_2024010203040x_20240102040506_a.dav_1_2_3_4_",
        "cr1_20240102030405_20240102040506_a.dav_1_2_3_4",  // last separator missing
        "cr1_20240102030405_20240102040506_a.dav_1_2_3_",
        "cr1_20240102030405_20240102040506_a.dav",
        "cr1_20240102030405",
        "cr1_20240102030405_20240102040506_a.dav_1_-2_3_4_",
        "cr1_20240102030405_20240102040506_a.dav_1__3_4_",
        "cr1_20240102030405_20240102040506_a.dav_4294967296_2_3_4_",
        "cr1_20240102030405_20240102040506_" + std::string(128, 'n') + "_1_2_3_4_",
        "cr1_20240102030405_20240102040506_" + longField + "_1_2_3_4_",
        "cr" + longField + "_20240102030405_20240102040506_a.dav_1_2_3_4_",
        "cr1_20240102030405_20240102040506_a.dav_1_2_3_" + longField + "_",
        std::string("cr1_20240102030405_20240102040506_a\0b_1_2_3_4_", 46),  // NUL in the name
        ok + "x",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 80));
        SDK_FILEINFO back{};
        back.fileSize = 99;
        EXPECT_EQ(CCtl::TextToFileRecord(text, &back), -1);
        EXPECT_EQ(back.fileSize, 99u);  // untouched
    }
    SDK_FILEINFO back{};
    EXPECT_EQ(CCtl::TextToFileRecord(ok, &back), 1);
    EXPECT_EQ(CCtl::TextToFileRecord(ok, nullptr), -1);
}

TEST_F(RemoteTest, PlaysARangeIntoAPaneAndStopsIt) {
    const int play = PlayHour(5);
    EXPECT_EQ(play, 701);
    const tagPaneState* p = m_engine->GetPane(5);
    EXPECT_EQ(p->remotePlayHandle, 701);
    EXPECT_EQ(p->login, m_loginA);
    EXPECT_EQ(p->channel, 2);
    EXPECT_EQ(p->remoteFile.frameNum, 4u);
    EXPECT_EQ(p->remoteFile.endTime.hour, 11);
    EXPECT_TRUE(p->sound);
    ASSERT_EQ(m_events.plays.size(), 1u);
    EXPECT_EQ(m_events.plays[0].wnd, 6);
    EXPECT_EQ(m_events.plays[0].channel, 3);
    EXPECT_EQ(m_events.plays[0].playType, 3);
    EXPECT_EQ(m_sdk.OptionsOf(SDK_PLAYOPT_OVERLAY).size(), 1u);

    SDK_TIME from{2024, 1, 2, 10, 0, 0};
    SDK_TIME to{2024, 1, 2, 11, 0, 0};
    int out = 0;
    EXPECT_EQ(m_engine->RemotePlayByTime(36, m_loginA, 2, &from, &to, 0, 0, nullptr, &out, nullptr),
              -1);
    EXPECT_EQ(m_engine->RemotePlayByTime(6, 4242, 2, &from, &to, 0, 0, nullptr, &out, nullptr), -1);
    m_sdk.SetResult("PlayBackByTimeV2", 0);
    EXPECT_EQ(m_engine->RemotePlayByTime(6, m_loginA, 2, &from, &to, 0, 0, nullptr, &out, nullptr),
              -1);
    EXPECT_EQ(m_engine->GetPane(6)->remotePlayHandle, 0);

    EXPECT_EQ(m_engine->StopRemotePlay(5), 1);
    EXPECT_EQ(m_sdk.CallsOf("StopPlayBackV2").at(0).args.at(0), 701);
    EXPECT_EQ(m_engine->GetPane(5)->remotePlayHandle, 0);
    EXPECT_EQ(m_engine->GetPane(5)->channel, -1);
    EXPECT_EQ(m_events.plays.back().playOrStop, 0);
    EXPECT_EQ(m_events.plays.back().channel, 3);
    EXPECT_EQ(m_engine->StopRemotePlay(36), -1);
}

TEST_F(RemoteTest, SpeedStepsPauseAndStep) {
    PlayHour(0);
    const int results[] = {1, 1, 1, 1, -1};
    for (int expected : results) {
        EXPECT_EQ(m_engine->FastRemotePlay(0), expected);
    }
    EXPECT_EQ(m_sdk.CallsOf("FastPlayBackV2").size(), 4u);
    EXPECT_EQ(m_engine->NormalRemotePlay(0), 1);
    EXPECT_EQ(m_engine->FastRemotePlay(0), 1);
    EXPECT_EQ(m_engine->GetPane(0)->playSpeed, 1);
    m_sdk.ClearCalls();
    ASSERT_EQ(m_engine->PauseRemotePlay(0, 1), 1);
    EXPECT_EQ(m_engine->FastRemotePlay(0), -1);
    EXPECT_EQ(m_engine->SlowRemotePlay(0), -1);
    ASSERT_EQ(m_engine->PauseRemotePlay(0, 0), 1);
    ASSERT_EQ(m_engine->StepRemotePlay(0, 1), 1);
    EXPECT_EQ(m_engine->FastRemotePlay(0), -1);
    EXPECT_TRUE(m_sdk.CallsOf("FastPlayBackV2").empty());
    EXPECT_TRUE(m_sdk.CallsOf("SlowPlayBackV2").empty());
    EXPECT_EQ(m_engine->NormalRemotePlay(0), 1);
    EXPECT_EQ(m_engine->GetPane(0)->stepping, 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(m_engine->SlowRemotePlay(0), i < 4 ? 1 : -1);
    }
    EXPECT_EQ(m_engine->FastRemotePlay(1), -1);  // no playback
}

TEST_F(RemoteTest, SeekRestartsAndPositionsStayRelativeToTheFirstRange) {
    PlayHour(2);
    ASSERT_EQ(m_engine->OpenRemoteSound(2), 1);
    EXPECT_EQ(m_engine->SeekRemotePlay(2, 1.5F), -1);
    EXPECT_EQ(m_engine->SeekRemotePlay(2, -0.1F), -1);
    ASSERT_EQ(m_engine->SeekRemotePlay(2, 0.5F), 1);
    const auto ranges = m_sdk.Ranges();
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[1].from.hour, 10);
    EXPECT_EQ(ranges[1].from.minute, 30);
    EXPECT_EQ(ranges[1].to.hour, 11);
    const tagPaneState* p = m_engine->GetPane(2);
    EXPECT_EQ(p->remotePlayHandle, 702);
    EXPECT_EQ(p->remoteFile.startTime.minute, 0);  // the first range's start
    EXPECT_EQ(p->remoteFile.startTime.hour, 10);
    EXPECT_EQ(m_sdk.CallsOf("OpenPlayBackSoundV2").back().args.at(0), 702);  // sound reopened

    float position = -1.0F;
    m_sdk.SetCurrentPlayTime({2024, 1, 2, 10, 45, 0});
    ASSERT_EQ(m_engine->GetRemotePlayPos(2, &position), 1);
    EXPECT_FLOAT_EQ(position, 0.75F);
    // Before the start, an invalid time and a failed query: the last position, -1.
    m_sdk.SetCurrentPlayTime({2024, 1, 2, 9, 0, 0});
    EXPECT_EQ(m_engine->GetRemotePlayPos(2, &position), -1);
    EXPECT_FLOAT_EQ(position, 0.75F);
    m_sdk.SetCurrentPlayTime({0, 0, 0, 0, 0, 0});
    EXPECT_EQ(m_engine->GetRemotePlayPos(2, &position), -1);
    EXPECT_FLOAT_EQ(position, 0.75F);
    m_sdk.SetResult("GetPlayPos", -1);
    EXPECT_EQ(m_engine->GetRemotePlayPos(2, &position), -1);
    EXPECT_FLOAT_EQ(position, 0.75F);
    EXPECT_EQ(m_engine->GetRemotePlayPos(3, &position), -1);
}

TEST_F(RemoteTest, AZeroLengthRangeReportsTheEnd) {
    SDK_TIME at{2024, 1, 2, 10, 0, 0};
    int play = 0;
    ASSERT_EQ(m_engine->RemotePlayByTime(0, m_loginB, 0, &at, &at, 0, 0, nullptr, &play, nullptr),
              1);
    m_sdk.SetCurrentPlayTime(at);
    float position = 0.0F;
    ASSERT_EQ(m_engine->GetRemotePlayPos(0, &position), 1);
    EXPECT_FLOAT_EQ(position, 1.0F);
}

TEST_F(RemoteTest, SoundMovesBetweenPanesAndSnapshots) {
    PlayHour(0);
    PlayHour(1);
    EXPECT_TRUE(m_engine->GetPane(0)->sound);
    EXPECT_FALSE(m_engine->GetPane(1)->sound);
    ASSERT_EQ(m_engine->OpenRemoteSound(1), 1);
    EXPECT_EQ(m_engine->CloseRemoteSound(0), -1);
    ASSERT_EQ(m_engine->OpenRemoteSound(0), 1);
    EXPECT_EQ(m_sdk.CallsOf("ClosePlayBackSound").size(), 1u);  // pane 1's closed first
    EXPECT_EQ(m_engine->CloseRemoteSound(0), 1);
    EXPECT_EQ(m_sdk.CallsOf("ClosePlayBackSoundV2").size(), 1u);
    // Stopping the pane that has the sound flag hands it on.
    ASSERT_EQ(m_engine->StopRemotePlay(0), 1);
    EXPECT_TRUE(m_engine->GetPane(1)->sound);

    ASSERT_EQ(m_engine->CaptureRemotePlay(1), 1);
    const std::string path = MediaRoot() + "/snap/RPB20240102030405.bmp";
    EXPECT_EQ(m_sdk.CallsOf("CapturePlayBackPictureV2").at(0).args.at(0), 702);
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, 101);
    EXPECT_EQ(std::string(notices[0].text1), path);
    EXPECT_EQ(m_engine->CaptureRemotePlay(0), -1);
    // The checked snapshot of a playback pane takes the same way.
    ASSERT_EQ(m_engine->CaptureChecked(1, true), 1);
    EXPECT_EQ(m_sdk.CallsOf("CapturePlayBackPictureV2").size(), 2u);
    m_driver->PumpUntilIdle();
    EXPECT_GE(m_panel.Count(WM_PANE_STATE), 3u);
}

}  // namespace
