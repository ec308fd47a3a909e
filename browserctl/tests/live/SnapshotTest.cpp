// Snapshots, the recording switches and the folders: snapshot names from
// scripts and generated ones, quiet snapshots, the free-space limits of
// snapshots and recordings on small file systems, the record file size of
// the settings file and the alarm-record mask rules.

#include <gtest/gtest.h>

#include <fstream>

#include "../core/ControlTestSupport.h"
#include "LiveTestSupport.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/EngineUtils.h"
#include "platform/win32/PrivateProfile.h"
#include "testing/Files.h"
#include "testing/OwnNamespace.h"

namespace {

using kq410test::LiveEngineTest;

constexpr auto At = kq410test::LocalTimeAt;

void Touch(const std::string& path) {
    std::ofstream(path).put('x');
}

class SnapshotTest : public LiveEngineTest {
protected:
    void SetUp() override {
        LiveEngineTest::SetUp();
        m_snapshots = MediaRoot() + "/snap/";
        m_engine->SetFolders(m_snapshots, MediaRoot() + "/rec/");
        m_engine->SetLocalClock([] { return At(2024, 5, 6, 7, 8, 9); });
        m_sdk.SetChannels(4);
        m_login = LoginDevice("192.168.1.20");
        ASSERT_EQ(m_engine->RealPlay(0, m_login, 2, 2, 0), 1);
        m_sdk.SetResult("CapturePicture", -1);
        ASSERT_TRUE(CreateDirectoryTree(m_snapshots));
        m_sdk.ClearCalls();
    }
    // The path the adapter was asked to write (the journal keeps no texts:
    // the notice carries it).
    std::string LastNoticePath() {
        const auto notices = m_engine->TakeEventNotices();
        return notices.empty() ? std::string("<none>") : std::string(notices.back().text1);
    }
    std::string m_snapshots;
    int m_login = 0;
};

TEST_F(SnapshotTest, NamesFromScriptsAndGeneratedNames) {
    const std::string pics = MediaRoot() + "/pics/";
    const struct {
        const char* name;
        std::string expected;
        const char* existing;
    } rows[] = {
        {"D:\\pics\\shot.jpg", pics + "shot_0.jpg", nullptr},
        {"D:\\pics\\shot.jpg", pics + "shot_1.jpg", "shot_0.jpg"},
        {"d:/pics/Shot.JPG", pics + "Shot_0.JPG", nullptr},
        {"shot", m_snapshots + "shot_0.bmp", nullptr},
        {"shot.png", m_snapshots + "shot.png_0.bmp", nullptr},
        {"/etc/passwd", m_snapshots + "passwd_0.bmp", nullptr},
        {"..\\..\\up.gif", m_snapshots + "up_0.gif", nullptr},
        {"D:\\..\\..\\out\\x.bmp", m_snapshots + "x_0.bmp", nullptr},
    };
    for (const auto& r : rows) {
        if (r.existing != nullptr) {
            Touch(pics + r.existing);
        }
        ASSERT_EQ(m_engine->CapturePicture(0, 1, r.name), -1) << r.name;  // the adapter refuses
        m_sdk.SetResult("CapturePicture", 1);
        EXPECT_EQ(m_engine->CapturePicture(0, 1, r.name), 1) << r.name;
        m_sdk.SetResult("CapturePicture", -1);
        EXPECT_EQ(LastNoticePath(), r.expected) << r.name;
    }
    // Generated: address, channel + 1 and the local time.
    m_sdk.SetResult("CapturePicture", 1);
    EXPECT_EQ(m_engine->CapturePicture(0, 1, nullptr), 1);
    EXPECT_EQ(LastNoticePath(), m_snapshots + "192.168.1.20_03_20240506_070809_0.bmp");
    Touch(m_snapshots + "192.168.1.20_03_20240506_070809_0.bmp");
    EXPECT_EQ(m_engine->CapturePicture(0, 1, ""), 1);
    EXPECT_EQ(LastNoticePath(), m_snapshots + "192.168.1.20_03_20240506_070809_1.bmp");
}

TEST_F(SnapshotTest, NothingIsOverwrittenWhenEveryCandidateIsTaken) {
    for (int n = 0; n <= 1000; ++n) {
        Touch(m_snapshots + "full_" + std::to_string(n) + ".bmp");
    }
    m_sdk.SetResult("CapturePicture", 1);
    EXPECT_EQ(m_engine->CapturePicture(0, 1, "full"), -1);
    EXPECT_TRUE(m_sdk.CallsOf("CapturePicture").empty());
    EXPECT_TRUE(m_engine->TakeEventNotices().empty());
}

TEST_F(SnapshotTest, QuietSnapshotQueuesNoNotice) {
    m_sdk.SetResult("CapturePicture", 1);
    EXPECT_EQ(m_engine->CaptureChecked(0, true), 1);
    EXPECT_TRUE(m_engine->TakeEventNotices().empty());
    EXPECT_EQ(m_engine->CaptureChecked(0, false), 1);
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, 101);
    EXPECT_EQ(notices[0].login, m_login);
    EXPECT_EQ(notices[0].channel, 2);
    EXPECT_EQ(notices[0].value, 2);                     // kind
    EXPECT_EQ(m_engine->CaptureChecked(1, false), -1);  // nothing shown
    EXPECT_EQ(m_engine->CapturePicture(1, 1, nullptr), -1);
    EXPECT_EQ(Prompter().Count(), 0u);
    // A failed capture queues nothing.
    m_sdk.SetResult("CapturePicture", -1);
    EXPECT_EQ(m_engine->CaptureChecked(0, false), -1);
    EXPECT_TRUE(m_engine->TakeEventNotices().empty());
}

TEST_F(SnapshotTest, FreeSpaceLimitsOnSmallFileSystems) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    m_sdk.SetResult("CapturePicture", 1);
    m_engine->SetLanguage(1);  // English texts
    const struct {
        const char* name;
        size_t size;
        int snapshot;
        int record;
    } rows[] = {
        {"40 MB", 40u << 20, 1, -1},  // below the 50 MB of a recording
        {"2 MB", 2u << 20, -1, -1},   // below the 3 MB of a snapshot
        {"60 MB", 60u << 20, 1, 1},
    };
    for (const auto& r : rows) {
        const std::string folder = Dir().path() + "/fs" + std::to_string(r.size);
        ASSERT_TRUE(kq410test::MountTmpfs(folder, r.size)) << r.name;
        m_engine->SetFolders(folder + "/", folder + "/");
        Prompter().Clear();
        EXPECT_EQ(m_engine->CaptureChecked(0, false), r.snapshot) << r.name;
        EXPECT_EQ(m_engine->ToggleRecord(0, false), r.record) << r.name;
        const auto prompts = Prompter().Prompts();
        const size_t refusals = (r.snapshot == -1 ? 1 : 0) + (r.record == -1 ? 1 : 0);
        ASSERT_EQ(prompts.size(), refusals) << r.name;
        for (const auto& p : prompts) {
            EXPECT_EQ(p.caption, "Error");
            EXPECT_EQ(p.text, m_engine->GetLangText(363) + "\r\n" + folder + "/") << r.name;
        }
        // Quiet and automatic switches tell nothing.
        Prompter().Clear();
        m_engine->CaptureChecked(0, true);
        if (r.record == -1) {
            EXPECT_EQ(m_engine->ToggleRecord(0, true), -1);
        } else {
            m_engine->StopRecord(0);
        }
        EXPECT_EQ(Prompter().Count(), 0u) << r.name;
    }
}

TEST_F(SnapshotTest, AFolderThatCannotBeMadeIsRefused) {
    Touch(MediaRoot() + "/file");
    m_engine->SetFolders(MediaRoot() + "/file/snap/", MediaRoot() + "/file/rec/");
    EXPECT_EQ(m_engine->CaptureChecked(0, false), -1);
    EXPECT_EQ(m_engine->ToggleRecord(0, false), -1);
    const auto prompts = Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    EXPECT_EQ(prompts[0].text, m_engine->GetLangText(362) + "\r\n" + MediaRoot() + "/file/snap/");
    EXPECT_EQ(prompts[1].text, m_engine->GetLangText(362) + "\r\n" + MediaRoot() + "/file/rec/");
}

TEST_F(SnapshotTest, RecordFileSizeAndFoldersOfTheSettingsFile) {
    const std::string file = DataFilePath("OCXCfg.ini");
    const struct {
        const char* value;
        int size;
    } rows[] = {{"150", 200}, {"4096", 1024}, {"512", 512}, {"junk", 200}};
    for (const auto& r : rows) {
        WritePrivateProfileString("FOLDER", "RECFILESIZE", r.value, file.c_str());
        std::string snapshots;
        std::string records;
        int size = 0;
        ASSERT_EQ(m_engine->LoadFolders(snapshots, records, &size), 1);
        EXPECT_EQ(size, r.size) << r.value;
        EXPECT_EQ(m_engine->Recorder().FileSize(), r.size) << r.value;
    }
    // The writer gets the file's size at Init.
    WritePrivateProfileString("FOLDER", "RECFILESIZE", "300", file.c_str());
    CCtl fresh(&m_events, kq410test::FakeFactory(&m_sdk));
    EXPECT_EQ(fresh.Recorder().FileSize(), 200);
    ASSERT_EQ(InitEngine(fresh), 1);
    EXPECT_EQ(fresh.Recorder().FileSize(), 300);
    EXPECT_EQ(fresh.GetRecordFileSize(), 300);
    // Saved folders stay inside the media roots.
    EXPECT_EQ(m_engine->SaveFolders(100, "C:\\a\\", "C:\\b\\"), 1);
    std::string snapshots;
    std::string records;
    int size = 0;
    ASSERT_EQ(m_engine->LoadFolders(snapshots, records, &size), 1);
    EXPECT_EQ(snapshots, MediaRoot() + "/a/");
    EXPECT_EQ(records, MediaRoot() + "/b/");
    EXPECT_EQ(m_engine->Recorder().RecordFolder(), MediaRoot() + "/b/");
    EXPECT_EQ(size, 200);
    EXPECT_EQ(m_engine->SaveFolders(300, "/etc/", "C:\\b\\"), -1);
    ASSERT_EQ(m_engine->LoadFolders(snapshots, records, &size), 1);
    EXPECT_EQ(snapshots, MediaRoot() + "/a/");
    EXPECT_EQ(size, 200);
    // A settings file pointing outside the roots gives the default folder.
    WritePrivateProfileString("FOLDER", "RECORDFILE", "/etc/", file.c_str());
    ASSERT_EQ(m_engine->LoadFolders(snapshots, records, &size), 1);
    EXPECT_EQ(records, MediaRoot() + "/RC/");
}

TEST_F(SnapshotTest, EndAlarmRecordMaskRules) {
    ASSERT_EQ(m_engine->RealPlay(1, m_login, 0, 2, 0), 1);
    const int index = m_engine->FindDeviceByLogin(m_login);
    auto mask = [&]() -> uint32_t& {
        return const_cast<tagDeviceEntry*>(m_engine->GetDeviceEntry(index))->alarmRecordMask;
    };
    struct Row {
        const char* name;
        bool recording;
        bool manual;
        uint32_t before;
        uint32_t ended;
        uint32_t after;
        bool stillRecording;
    };
    const Row rows[] = {
        {"not recording", false, false, 0x6, 0x2, 0x0, false},
        {"manual too", true, true, 0x6, 0x2, 0x4, true},
        {"other alarms left", true, false, 0x6, 0x2, 0x4, true},
        {"the last alarm", true, false, 0x2, 0x2, 0x0, false},
    };
    for (const Row& r : rows) {
        m_engine->StopRecord(1);
        if (r.recording) {
            ASSERT_EQ(m_engine->StartPaneRecord(1), 1);
            CCtlTestAccess::Pane(*m_engine, 1).manualRecording = r.manual ? 1 : 0;
        }
        CCtlTestAccess::Pane(*m_engine, 1).alarmRecording = 1;
        mask() = r.before;
        EXPECT_EQ(m_engine->EndAlarmRecord(m_login, 0, r.ended), 1) << r.name;
        EXPECT_EQ(mask(), r.after) << r.name;
        EXPECT_EQ(m_engine->GetPane(1)->recording != 0, r.stillRecording) << r.name;
        const bool alarmCleared = r.manual || !r.recording || !r.stillRecording;
        EXPECT_EQ(m_engine->GetPane(1)->alarmRecording == 0, alarmCleared) << r.name;
    }
    EXPECT_EQ(m_engine->EndAlarmRecord(m_loginB, 0, 1), -1);  // no pane of it on channel 0
}

}  // namespace
