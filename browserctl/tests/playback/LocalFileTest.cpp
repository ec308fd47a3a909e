// Local file playback on the scripted adapter: the port pool under full use
// and failed opens, speed, pause, step, position, sound and snapshots, and
// the search of the dated folders.

#include <gtest/gtest.h>

#include <fstream>

#include "LiveTestSupport.h"
#include "PlaybackSdk.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/EngineUtils.h"

namespace {

using kq410test::CPlaybackSdk;

class LocalFileTest : public kq410test::LiveEngineTestOn<CPlaybackSdk> {
protected:
    void SetUp() override {
        LiveEngineTestOn::SetUp();
        for (const char* op :
             {"LocalOpenFile", "LocalFast", "LocalSlow", "LocalNormal", "LocalPause", "LocalStep",
              "LocalSetPos", "LocalGetPos", "LocalPlaySound", "LocalCapturePicture"}) {
            m_sdk.SetResult(op, 1);
        }
        m_engine->SetLocalClock([] { return kq410test::LocalTimeAt(2024, 3, 1, 10, 5, 7); });
        m_engine->SetFolders(MediaRoot() + "/snap/", MediaRoot() + "/rec/");
    }
    // A file path as a script names it (inside the media root).
    std::string File(int n) const { return MediaRoot() + "/clips/" + std::to_string(n) + ".dav"; }
};

TEST_F(LocalFileTest, PlaysAFileOnTheLowestPortAndStopsIt) {
    ASSERT_EQ(m_engine->LocalPlayFile(3, File(1).c_str()), 1);
    const tagPaneState* p = m_engine->GetPane(3);
    EXPECT_TRUE(p->localPlayback);
    EXPECT_EQ(p->localPort, 85);
    EXPECT_EQ(p->colourPort, 85);
    EXPECT_TRUE(p->sound);  // no pane had sound
    EXPECT_EQ(p->info.state, 2);
    const auto end = m_sdk.CallsOf("LocalSetFileEndMsg");
    ASSERT_EQ(end.size(), 1u);
    EXPECT_EQ(end[0].args, (std::vector<long long>{85, 1, WM_USER + 2}));
    ASSERT_EQ(m_sdk.CallsOf("LocalSetDrawCallBack").size(), 1u);
    EXPECT_EQ(m_sdk.CallsOf("LocalSetDrawCallBack")[0].args[1], 1);
    ASSERT_EQ(m_events.plays.size(), 1u);
    EXPECT_EQ(m_events.plays[0].wnd, 4);
    EXPECT_EQ(m_events.plays[0].channel, -1);
    EXPECT_EQ(m_events.plays[0].playType, 2);
    EXPECT_EQ(m_events.plays[0].text1, File(1));

    // A second pane does not take the sound.
    ASSERT_EQ(m_engine->LocalPlayFile(4, File(2).c_str()), 1);
    EXPECT_EQ(m_engine->GetPane(4)->localPort, 86);
    EXPECT_FALSE(m_engine->GetPane(4)->sound);

    m_sdk.ClearCalls();
    EXPECT_EQ(m_engine->StopLocalPlay(3), 1);
    EXPECT_EQ(m_sdk.CallsOf("LocalStop").at(0).args.at(0), 85);
    EXPECT_FALSE(m_engine->GetPane(3)->localPlayback);
    EXPECT_EQ(m_engine->GetPane(3)->localPort, -1);
    EXPECT_TRUE(m_engine->GetPane(3)->localFile.empty());
    EXPECT_EQ(m_events.plays.back().playOrStop, 0);
    EXPECT_EQ(m_events.plays.back().text1, File(1));
    EXPECT_TRUE(m_engine->GetPane(4)->sound);  // reassigned
    // The freed port is the lowest again.
    ASSERT_EQ(m_engine->LocalPlayFile(5, File(3).c_str()), 1);
    EXPECT_EQ(m_engine->GetPane(5)->localPort, 85);
}

TEST_F(LocalFileTest, RefusedOpens) {
    EXPECT_EQ(m_engine->LocalPlayFile(36, File(1).c_str()), -1);
    EXPECT_EQ(m_engine->LocalPlayFile(0, nullptr), -1);
    EXPECT_EQ(m_engine->LocalPlayFile(0, "/etc/passwd"), -1);  // outside the media roots
    EXPECT_TRUE(m_sdk.CallsOf("LocalOpenFile").empty());
    CCtl none(&m_events, CtlAdapterFactory{[](int) { return nullptr; }, [](CSDKBase*) {}});
    EXPECT_EQ(none.LocalPlayFile(0, File(1).c_str()), -1);
    EXPECT_EQ(none.GetLastSDKError(), -2);
}

TEST_F(LocalFileTest, FailedOpensGiveTheirPortBackAndAFullPoolRefuses) {
    m_sdk.RefuseFile(File(99));
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(m_engine->LocalPlayFile(i % 36, File(99).c_str()), -1);
    }
    const auto draws = m_sdk.CallsOf("LocalSetDrawCallBack");
    ASSERT_EQ(draws.size(), 80u);
    EXPECT_EQ(draws[1].args, (std::vector<long long>{85, 0, 0}));  // removed again
    EXPECT_EQ(draws[79].args[0], 85);
    for (int q = 0; q < 36; ++q) {
        ASSERT_EQ(m_engine->LocalPlayFile(q, File(q).c_str()), 1) << q;
        EXPECT_EQ(m_engine->GetPane(q)->localPort, 85 + q);
    }
    EXPECT_EQ(m_engine->AllocLocalPort(), -1);
    // Another user of a port: the pane that gave its port back cannot play.
    ASSERT_EQ(m_engine->StopLocalPlay(7), 1);
    EXPECT_EQ(m_engine->AllocLocalPort(), 92);
    m_sdk.ClearCalls();
    EXPECT_EQ(m_engine->LocalPlayFile(7, File(7).c_str()), -1);
    EXPECT_TRUE(m_sdk.CallsOf("LocalOpenFile").empty());
    // Reopening a playing pane reuses its own port.
    EXPECT_EQ(m_engine->LocalPlayFile(8, File(100).c_str()), 1);
    EXPECT_EQ(m_engine->GetPane(8)->localPort, 93);
}

TEST_F(LocalFileTest, SpeedPauseStepAndPosition) {
    EXPECT_EQ(m_engine->FastLocalPlay(0), -1);  // no file
    ASSERT_EQ(m_engine->LocalPlayFile(0, File(1).c_str()), 1);
    const int results[] = {1, 1, 1, 1, -1};
    for (int expected : results) {
        EXPECT_EQ(m_engine->FastLocalPlay(0), expected);
    }
    EXPECT_EQ(m_sdk.CallsOf("LocalFast").size(), 4u);
    EXPECT_EQ(m_engine->GetPane(0)->playSpeed, 4);
    EXPECT_EQ(m_engine->NormalLocalPlay(0), 1);
    EXPECT_EQ(m_engine->GetPane(0)->playSpeed, 0);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m_engine->SlowLocalPlay(0), 1);
    }
    EXPECT_EQ(m_engine->SlowLocalPlay(0), -1);
    EXPECT_EQ(m_engine->GetPane(0)->playSpeed, -4);

    // Paused or stepping: speed changes do not reach the player.
    m_sdk.ClearCalls();
    ASSERT_EQ(m_engine->PauseLocalPlay(0, 1), 1);
    EXPECT_EQ(m_engine->FastLocalPlay(0), -1);
    EXPECT_EQ(m_engine->PauseLocalPlay(0, 0), 1);
    m_sdk.SetResult("LocalPause", -1);
    EXPECT_EQ(m_engine->PauseLocalPlay(0, 1), -1);
    EXPECT_EQ(m_engine->GetPane(0)->paused, 0);  // pausing failed
    ASSERT_EQ(m_engine->StepLocalPlay(0, 1), 1);
    EXPECT_EQ(m_engine->GetPane(0)->stepping, 1);
    EXPECT_EQ(m_engine->SlowLocalPlay(0), -1);
    EXPECT_TRUE(m_sdk.CallsOf("LocalFast").empty());
    EXPECT_TRUE(m_sdk.CallsOf("LocalSlow").empty());
    EXPECT_EQ(m_engine->NormalLocalPlay(0), 1);
    EXPECT_EQ(m_engine->GetPane(0)->stepping, 0);
    EXPECT_EQ(m_engine->FastLocalPlay(0), 1);

    EXPECT_EQ(m_engine->SetLocalPlayPos(0, 0.25F), 1);
    EXPECT_EQ(m_sdk.CallsOf("LocalSetPos").at(0).args.at(0), 85);
    float position = -1.0F;
    EXPECT_EQ(m_engine->GetLocalPlayPos(0, &position), 1);
    EXPECT_FLOAT_EQ(position, 0.085F);  // the fake answers port / 1000
    m_sdk.SetResult("LocalGetPos", -1);
    position = -1.0F;
    EXPECT_EQ(m_engine->GetLocalPlayPos(0, &position), -1);
    EXPECT_FLOAT_EQ(position, -1.0F);
}

TEST_F(LocalFileTest, SoundMovesBetweenFilePanes) {
    ASSERT_EQ(m_engine->LocalPlayFile(0, File(1).c_str()), 1);
    ASSERT_EQ(m_engine->LocalPlayFile(1, File(2).c_str()), 1);
    EXPECT_EQ(m_engine->CloseLocalSound(0), -1);  // no sound open
    ASSERT_EQ(m_engine->OpenLocalSound(0), 1);
    ASSERT_EQ(m_engine->OpenLocalSound(1), 1);
    EXPECT_EQ(m_sdk.CallsOf("LocalStopSound").size(), 1u);  // pane 0's sound closed first
    EXPECT_EQ(m_sdk.CallsOf("LocalPlaySound").back().args.at(0), 86);
    EXPECT_EQ(m_engine->CloseLocalSound(0), -1);  // not pane 0's
    EXPECT_EQ(m_engine->CloseLocalSound(1), 1);
    EXPECT_EQ(m_engine->CloseLocalSound(1), -1);
    ASSERT_EQ(m_engine->OpenLocalSound(0), 1);
    EXPECT_EQ(m_engine->CloseLocalSound(-2), 1);
    m_driver->PumpUntilIdle();
    EXPECT_GE(m_panel.Count(WM_PANE_STATE), 6u);  // three on, three off
}

TEST_F(LocalFileTest, SnapshotNamesAndNotice) {
    EXPECT_EQ(m_engine->CaptureLocalPlay(0), -1);
    ASSERT_EQ(m_engine->LocalPlayFile(0, File(1).c_str()), 1);
    ASSERT_EQ(m_engine->CaptureLocalPlay(0), 1);
    ASSERT_EQ(m_engine->CaptureChecked(0, true), 1);
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, 101);
    const std::string first = MediaRoot() + "/snap/20240301100507.bmp";
    EXPECT_EQ(std::string(notices[0].text1), first);
    // The fake writes nothing, so the same name comes again; a taken one gets "_N".
    std::ofstream(first).put('x');
    ASSERT_EQ(m_engine->CaptureLocalPlay(0), 1);
    EXPECT_EQ(std::string(m_engine->TakeEventNotices().at(0).text1),
              MediaRoot() + "/snap/20240301100507_0.bmp");
    m_sdk.SetResult("LocalCapturePicture", -1);
    EXPECT_EQ(m_engine->CaptureLocalPlay(0), -1);
    EXPECT_TRUE(m_engine->TakeEventNotices().empty());
}

class LocalSearchTest : public LocalFileTest {
protected:
    void Touch(const std::string& path) {
        CreateDirectoryTree(path.substr(0, path.rfind('/')));
        std::ofstream(path).put('x');
    }
    static SDK_TIME At(int hour, int minute, int second) {
        return SDK_TIME{2024, 3, 1, hour, minute, second};
    }
};

TEST_F(LocalSearchTest, ListsTheFilesOfTheDayAddressAndChannelInTheRange) {
    ASSERT_EQ(m_engine->SaveFolders(200, MediaRoot() + "/snap/", MediaRoot() + "/rec/"), 1);
    const std::string rec = MediaRoot() + "/rec/2024-03-01/192.168.1.5/1/";
    const std::string snap = MediaRoot() + "/snap/2024-03-01/192.168.1.5/1/";
    for (const char* name : {"09_59_59.dav", "10_00_00.dav", "10_15_00_1.dav", "10_30_00.dav",
                             "10_30_01.dav", "10_10_00.txt", "notes.dav", "1_00_00.dav"}) {
        Touch(rec + name);
    }
    for (const char* name : {"10_20_00.bmp", "25_00_00.bmp", "10_61_00.bmp"}) {
        Touch(snap + name);
    }
    Touch(MediaRoot() + "/rec/2024-03-01/192.168.1.5/2/10_10_00.dav");  // channel index 1
    Touch(MediaRoot() + "/rec/2024-03-02/192.168.1.5/1/10_10_00.dav");  // the next day
    Touch(MediaRoot() + "/rec/2024-03-01/192.168.1.6/1/10_10_00.dav");  // another device

    const SDK_TIME from = At(10, 0, 0);
    const SDK_TIME to = At(10, 30, 0);
    std::vector<std::string> found{"stale"};
    ASSERT_EQ(m_engine->FindLocalFiles("192.168.1.5", 0, &from, &to, found), 1);
    EXPECT_EQ(found, (std::vector<std::string>{rec + "10_00_00.dav", rec + "10_15_00_1.dav",
                                               rec + "10_30_00.dav", snap + "10_20_00.bmp"}));

    const SDK_TIME late = At(24, 0, 0);
    const SDK_TIME early = At(25, 0, 0);
    ASSERT_EQ(m_engine->FindLocalFiles("192.168.1.5", 0, &late, &early, found), -1);
    EXPECT_TRUE(found.empty());  // 25_00_00 is never listed
}

TEST_F(LocalSearchTest, OnlyADottedAddressNamesAFolder) {
    ASSERT_EQ(m_engine->SaveFolders(200, MediaRoot() + "/snap/", MediaRoot() + "/rec/"), 1);
    Touch(MediaRoot() + "/rec/2024-03-01/host/1/10_10_00.dav");
    Touch(MediaRoot() + "/2024-03-01/../1/10_10_00.dav");
    const SDK_TIME from = At(0, 0, 0);
    const SDK_TIME to = At(23, 59, 59);
    std::vector<std::string> found;
    for (const char* address : {"host", "..", "../..", "", "192.168.1.5/../..", "1.2.3"}) {
        SCOPED_TRACE(address);
        EXPECT_EQ(m_engine->FindLocalFiles(address, 0, &from, &to, found), -1);
        EXPECT_TRUE(found.empty());
    }
    EXPECT_EQ(m_engine->FindLocalFiles(nullptr, 0, &from, &to, found), -1);
    EXPECT_EQ(m_engine->FindLocalFiles("192.168.1.5", 0, nullptr, &to, found), -1);
    EXPECT_EQ(m_engine->FindLocalFiles("192.168.1.5", -1, &from, &to, found), -1);
}

}  // namespace
