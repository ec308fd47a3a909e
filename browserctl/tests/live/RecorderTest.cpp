// The local recorder: what a file starts with, audio before video, new files
// by size and at midnight, unique names within one second, the pre-record
// cap, refused input, and through the engine the record notices, the off
// message and a short write on a full file system.

#include <gtest/gtest.h>

#include <dirent.h>

#include <cstring>
#include <string>
#include <vector>

#include "../core/ControlTestSupport.h"
#include "LiveTestSupport.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/LocalRecorder.h"
#include "testing/Files.h"
#include "testing/OwnNamespace.h"
#include "testing/TempDir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A packet: its type, its bytes and its frame information (frame type at byte 1).
struct Packet {
    int type;
    Bytes bytes;
    uint8_t info[12];
};

Packet Video(bool key, uint8_t fill, size_t size = 64) {
    Packet p{1, Bytes(size, fill), {0}};
    p.info[1] = key ? 0 : 1;
    return p;
}

Packet Audio(uint8_t fill) {
    return Packet{4, Bytes(32, fill), {1, 3, 14}};
}

constexpr auto At = kq410test::LocalTimeAt;

Bytes Concat(std::initializer_list<Packet> packets) {
    Bytes all;
    for (const Packet& p : packets) {
        all.insert(all.end(), p.bytes.begin(), p.bytes.end());
    }
    return all;
}

std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = ::opendir(folder.c_str())) {
        while (dirent* e = ::readdir(d)) {
            if (e->d_name[0] != '.') {
                names.push_back(e->d_name);
            }
        }
        ::closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class RecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_recorder.SetRecordFolder(m_dir.path() + "/rec/");
        m_recorder.SetFileSize(200);
        m_recorder.SetClock([this] { return m_now; });
    }
    void Feed(const Packet& p, int play = 501) {
        m_recorder.OnData(play, p.type, p.bytes.data(), static_cast<unsigned>(p.bytes.size()),
                          p.type == 1 ? p.info : nullptr,
                          [this](const CLocalRecorder::Stopped& s) { m_stopped.push_back(s); });
    }
    std::string Folder(const char* date) const {
        return m_dir.path() + "/rec/" + date + "/10.0.0.5/3/";
    }

    orlextest::TempDir m_dir{"kq410-rec"};
    CLocalRecorder m_recorder;
    SYSTEMTIME m_now = At(2024, 5, 6, 7, 8, 9);
    std::vector<CLocalRecorder::Stopped> m_stopped;
};

TEST_F(RecorderTest, StartingMidGroupWritesFromTheLastKeyFrame) {
    const Packet k = Video(true, 0x10);
    const Packet p1 = Video(false, 0x11);
    const Packet a = Audio(0xA0);
    const Packet p2 = Video(false, 0x12);
    for (const Packet& p : {Video(true, 0x01), Video(false, 0x02), k, p1, a}) {
        Feed(p);
    }
    ASSERT_TRUE(m_recorder.Add(0, 501, 1001, "10.0.0.5", 37777, 2));
    EXPECT_FALSE(m_recorder.Add(0, 501, 1001, "10.0.0.5", 37777, 2));
    Feed(p2);
    const std::string file = Folder("2024-05-06") + "07_08_09.dav";
    EXPECT_EQ(m_recorder.CurrentFile(501), file);
    EXPECT_TRUE(m_recorder.Remove(501));
    EXPECT_FALSE(m_recorder.Remove(501));
    EXPECT_EQ(orlextest::readFile(file), Concat({k, p1, a, p2}));
}

TEST_F(RecorderTest, StartingBeforeTheFirstKeyFrameWaitsForIt) {
    // Live video that began mid-group: no key frame buffered yet.
    Feed(Video(false, 0x01));
    ASSERT_TRUE(m_recorder.Add(0, 501, 1001, "10.0.0.5", 37777, 2));
    Feed(Video(false, 0x02));
    Feed(Audio(0xA0));
    EXPECT_TRUE(m_recorder.CurrentFile(501).empty());
    const Packet k = Video(true, 0x10);
    const Packet p1 = Video(false, 0x11);
    Feed(k);
    Feed(p1);
    m_recorder.Remove(501);
    EXPECT_EQ(orlextest::readFile(Folder("2024-05-06") + "07_08_09.dav"), Concat({k, p1}));
}

TEST_F(RecorderTest, StartingOnAKeyFrameWritesNoBufferAndAudioWaitsForVideo) {
    Feed(Video(true, 0x01));
    Feed(Video(false, 0x02));
    ASSERT_TRUE(m_recorder.Add(0, 501, 1001, "10.0.0.5", 37777, 2));
    Feed(Audio(0xA0));  // no file yet: dropped
    EXPECT_TRUE(m_recorder.CurrentFile(501).empty());
    const Packet k = Video(true, 0x10);
    const Packet a = Audio(0xA1);
    Feed(k);
    Feed(a);
    Feed(Video(false, 0x11), 502);  // another handle: not this file
    m_recorder.Remove(501);
    EXPECT_EQ(orlextest::readFile(Folder("2024-05-06") + "07_08_09.dav"), Concat({k, a}));
}

TEST_F(RecorderTest, NewFilesBySizeAndAtMidnightWithUniqueNames) {
    m_recorder.SetFileSize(1);  // 1 MiB
    ASSERT_TRUE(m_recorder.Add(0, 501, 1001, "10.0.0.5", 37777, 2));
    Feed(Video(true, 0x10));
    for (int i = 0; i < 17; ++i) {
        Feed(Video(false, 0x11, 64 * 1024));  // past 1 MiB, but no key frame: same file
    }
    EXPECT_EQ(Files(Folder("2024-05-06")).size(), 1u);
    Feed(Video(true, 0x12));  // same second: a name of its own
    EXPECT_EQ(Files(Folder("2024-05-06")),
              (std::vector<std::string>{"07_08_09.dav", "07_08_09_1.dav"}));
    EXPECT_EQ(orlextest::readFile(Folder("2024-05-06") + "07_08_09_1.dav"),
              Concat({Video(true, 0x12)}));

    m_recorder.SetFileSize(200);
    m_now = At(2024, 5, 6, 23, 59, 59);
    Feed(Video(false, 0x13));
    m_now = At(2024, 5, 7, 0, 0, 1);
    Feed(Video(false, 0x14));  // after midnight, before a key frame: same file
    EXPECT_TRUE(Files(Folder("2024-05-07")).empty());
    const Packet k = Video(true, 0x15);
    Feed(k);
    EXPECT_EQ(Files(Folder("2024-05-07")), (std::vector<std::string>{"00_00_01.dav"}));
    EXPECT_EQ(orlextest::readFile(Folder("2024-05-07") + "00_00_01.dav"), Concat({k}));
}

TEST_F(RecorderTest, RefusedInputAndThePreRecordCap) {
    ASSERT_TRUE(m_recorder.Add(0, 501, 1001, "10.0.0.5", 37777, 2));
    const uint8_t one = 1;
    const uint8_t info[12] = {0};
    m_recorder.OnData(501, 1, &one, 1, info, nullptr);               // too short
    m_recorder.OnData(501, 1, nullptr, 64, info, nullptr);           // no data
    m_recorder.OnData(501, 1, info, sizeof info, nullptr, nullptr);  // video without information
    m_recorder.OnData(501, 2, info, sizeof info, info, nullptr);     // the stream description
    m_recorder.OnData(501, 9, info, sizeof info, info, nullptr);
    EXPECT_TRUE(m_recorder.CurrentFile(501).empty());
    EXPECT_EQ(m_recorder.BufferedBytes(501), 0u);

    // A device that sends no further key frame: the buffer stays under the cap.
    Feed(Video(true, 0x1F), 503);
    const Packet big = Video(false, 0x20, 1 << 20);
    for (int i = 0; i < 20; ++i) {
        Feed(big, 503);
        EXPECT_LE(m_recorder.BufferedBytes(503), kPreRecordCap);
    }
    Feed(big, 503);  // dropped at the cap: waits for a key frame
    EXPECT_LT(m_recorder.BufferedBytes(503), kPreRecordCap);
    Feed(Video(true, 0x21), 503);
    EXPECT_EQ(m_recorder.BufferedBytes(503), 64u);
    m_recorder.DropBuffer(503);
    EXPECT_EQ(m_recorder.BufferedBytes(503), 0u);
}

TEST(MakeDirs, CreatesEveryFolderAlongThePath) {
    orlextest::TempDir dir("kq410-dirs");
    const std::string path = dir.path() + "/a/b/c/";
    MakeDirs(path.c_str());
    MakeDirs(path.c_str());  // existing: ignored
    EXPECT_EQ(Files(dir.path() + "/a/b"), (std::vector<std::string>{"c"}));
    const std::string tooLong = dir.path() + "/" + std::string(1100, 'x') + "/";
    MakeDirs(tooLong.c_str());
    EXPECT_EQ(Files(dir.path()), (std::vector<std::string>{"a"}));
    MakeDirs(nullptr);
}

// Through the engine: the notices and messages of starting and stopping,
// and a short write.
class EngineRecordTest : public kq410test::LiveEngineTest {
protected:
    void FeedEngine(int play, const Packet& p) {
        CCtl::OnRealData(play, p.type, p.bytes.data(), static_cast<uint32_t>(p.bytes.size()),
                         p.type == 1 ? p.info : nullptr, m_engine.get());
    }
};

TEST_F(EngineRecordTest, NoticesAndMessagesOfStartAndStop) {
    EXPECT_EQ(m_engine->StartPaneRecord(0), -1);  // nothing live
    EXPECT_EQ(m_engine->StopPaneRecord(0), 1);    // not recording: off message, no notice
    EXPECT_EQ(m_engine->StopPaneRecord(36), -1);
    EXPECT_TRUE(m_engine->TakeEventNotices().empty());
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 2, 2, 0), 1);
    m_engine->SetFolders(MediaRoot() + "/snap/", MediaRoot() + "/rec/");
    m_engine->SetLocalClock([] { return At(2024, 5, 6, 7, 8, 9); });
    m_driver->PumpUntilIdle();
    const size_t posted = m_panel.Count(WM_PANE_STATE);
    ASSERT_EQ(m_engine->StartPaneRecord(0), 1);
    EXPECT_EQ(m_engine->StartPaneRecord(0), 1);
    const int play = m_engine->GetPane(0)->playHandle;
    FeedEngine(play, Video(true, 1));
    FeedEngine(play, Video(false, 2));
    FeedEngine(play, Video(false, 3));
    // A user value that is no engine of the process: ignored.
    CCtl::OnRealData(play, 1, Video(false, 4).bytes.data(), 64, Video(false, 4).info,
                     reinterpret_cast<void*>(0x1000));
    EXPECT_EQ(m_engine->StopPaneRecord(0), 1);
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, 102);
    EXPECT_EQ(notices[0].login, m_loginA);
    EXPECT_EQ(notices[0].channel, 2);
    EXPECT_EQ(notices[0].value, 1);
    EXPECT_EQ(notices[1].value, 0);
    EXPECT_EQ(orlextest::readFile(MediaRoot() + "/rec/2024-05-06/10.0.0.5/3/07_08_09.dav"),
              Concat({Video(true, 1), Video(false, 2), Video(false, 3)}));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_panel.Count(WM_PANE_STATE), posted + 2);  // record on, record off
}

TEST_F(EngineRecordTest, AShortWriteStopsTheRecording) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    const std::string folder = Dir().path() + "/small";
    ASSERT_TRUE(kq410test::MountTmpfs(folder, 256 * 1024));
    m_engine->SetFolders(folder + "/snap/", folder + "/rec/");
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 2, 2, 0), 1);
    ASSERT_EQ(m_engine->StartPaneRecord(0), 1);
    const int play = m_engine->GetPane(0)->playHandle;
    FeedEngine(play, Video(true, 1));
    ASSERT_FALSE(m_engine->Recorder().CurrentFile(play).empty());
    kq410test::FillFileSystem(folder);
    for (int i = 0; i < 64 && m_engine->Recorder().HasEntry(play); ++i) {
        FeedEngine(play, Video(false, 2, 16 * 1024));
    }
    EXPECT_FALSE(m_engine->Recorder().HasEntry(play));
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[1].kind, 102);
    EXPECT_EQ(notices[1].value, 0);
    EXPECT_EQ(m_engine->GetPane(0)->recording, 1);  // until the UI thread looks
    m_engine->UpdatePaneTitles();
    EXPECT_EQ(m_engine->GetPane(0)->recording, 0);
    // Recording can start again (and fails to write again, quietly).
    EXPECT_EQ(m_engine->StartPaneRecord(0), 1);
}

}  // namespace
