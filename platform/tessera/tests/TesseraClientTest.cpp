// The SDK stand-in against the device simulator on loopback: login, records per command and
// channel, abilities, streams, talk, alarms and the disconnect notice.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/tessera/TesseraSdk.h"
#include "framesplit/Framesplit.h"
#include "testing/Files.h"
#include "testing/FfmpegStreams.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/XmFrames.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

using orlextest::waitFor;

struct Messages {
    std::mutex mutex;
    std::vector<std::pair<int32_t, std::string>> got;  // type, payload
    std::atomic<int> disconnects{0};
};

int32_t onMessage(int32_t command, int32_t /*loginId*/, char* buf, uint32_t len, char* ip,
                  int32_t /*port*/, void* user) {
    auto* m = static_cast<Messages*>(user);
    EXPECT_STREQ(ip, "127.0.0.1");
    std::lock_guard<std::mutex> lock(m->mutex);
    m->got.emplace_back(command, std::string(buf, len));
    return 1;
}

void onDisconnect(int32_t /*loginId*/, char* /*ip*/, int32_t /*port*/, void* user) {
    ++static_cast<Messages*>(user)->disconnects;
}

class TesseraClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);  // sound goes nowhere
        devsim::SimOptions o = devsim_test::loopbackOptions(2);
        o.upgradeDir = ::testing::TempDir();
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        ASSERT_EQ(SDK_Init(onDisconnect, &m_messages), 1);
        SDK_SetMessageCallBack(onMessage, &m_messages);
    }
    void TearDown() override {
        SDK_Cleanup();
        m_sim.reset();
    }
    uint16_t port(size_t i) { return m_sim->device(i).port; }
    int32_t login(size_t i = 0) {
        SDK_DEVICEINFO info{};
        int32_t err = -1;
        int32_t id = SDK_Login("127.0.0.1", port(i), "admin", "admin", &info, &err, 0, nullptr);
        EXPECT_NE(id, 0);
        EXPECT_EQ(err, SDK_ERR_NONE);
        EXPECT_EQ(info.channels, 1);
        return id;
    }

    Messages m_messages;
    std::unique_ptr<devsim::Simulator> m_sim;
};

TEST_F(TesseraClientTest, LoginChecksAccountAndAddress) {
    struct Case {
        const char* name;
        const char* ip;
        bool realPort;
        const char* user;
        const char* password;
        int32_t error;
    } cases[] = {
        // The device library's codes, by which the control finds its error texts.
        {"bad password", "127.0.0.1", true, "admin", "wrong", int32_t(0x80000064U)},
        {"bad user", "127.0.0.1", true, "root", "admin", int32_t(0x80000064U)},
        {"nobody listening", "127.0.0.1", false, "admin", "admin", int32_t(0x8000006BU)},
        {"not an address", "cam.example", true, "admin", "admin", int32_t(0x80000007U)},
    };
    for (const auto& c : cases) {
        int32_t err = 0;
        uint16_t p = c.realPort ? port(0) : 1;  // port 1: nothing listens there
        EXPECT_EQ(SDK_Login(c.ip, p, c.user, c.password, nullptr, &err, 0, nullptr), 0) << c.name;
        EXPECT_EQ(err, c.error) << c.name;
        EXPECT_EQ(SDK_GetLastError(), c.error) << c.name;
    }
    EXPECT_EQ(SDK_Login("127.0.0.1", port(0), nullptr, "admin", nullptr, nullptr, 0, nullptr), 0);

    SDK_DEVICEINFO info{};
    int32_t id = SDK_Login("127.0.0.1", port(0), "admin", "admin", &info, nullptr, 0, nullptr);
    ASSERT_NE(id, 0);
    EXPECT_STREQ(info.serialNumber, "QEL-IPC-0200000");  // cut to its 16-byte field
    EXPECT_EQ(TESSERA_GetCounter("logins"), 1);
    EXPECT_EQ(SDK_Logout(id), 1);
    EXPECT_EQ(SDK_Logout(id), 0);
    EXPECT_EQ(TESSERA_GetCounter("logins"), 0);
    // Neither a refused login nor a logout is a lost connection.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(m_messages.disconnects.load(), 0);
    std::lock_guard<std::mutex> lock(m_messages.mutex);
    EXPECT_TRUE(m_messages.got.empty());
}

TEST_F(TesseraClientTest, RecordsAreKeptPerCommandAndChannel) {
    int32_t a = login(0), b = login(1);
    char buf[64] = {};
    int32_t len = -1;
    // Seeded camera record of command 231 (36 bytes, the camera bytes at their offsets).
    ASSERT_EQ(SDK_GetDevConfig(a, 231, 0, buf, sizeof buf, &len, -1, 0, 0), 1);
    EXPECT_EQ(len, 36);
    EXPECT_EQ(buf[24], 2);

    const char rec1[] = "record-one", rec2[] = "record-two-longer";
    ASSERT_EQ(SDK_SetDevConfig(a, 231, 0, rec1, sizeof rec1, 5000), 1);
    ASSERT_EQ(SDK_SetDevConfig(a, 500, 0, rec2, sizeof rec2, 5000), 1);
    ASSERT_EQ(SDK_GetDevConfig(a, 231, 0, buf, sizeof buf, &len, 5000, 0, 0), 1);
    EXPECT_EQ(len, static_cast<int32_t>(sizeof rec1));
    EXPECT_STREQ(buf, rec1);
    ASSERT_EQ(SDK_GetDevConfig(a, 500, 0, buf, sizeof buf, &len, 5000, 0, 0), 1);
    EXPECT_STREQ(buf, rec2);
    // Another channel, another device: nothing stored there.
    EXPECT_EQ(SDK_GetDevConfig(a, 500, 1, buf, sizeof buf, &len, 5000, 0, 0), 0);
    EXPECT_EQ(SDK_GetLastError(), SDK_ERR_DEVICE);
    EXPECT_EQ(SDK_GetDevConfig(b, 500, 0, buf, sizeof buf, &len, 5000, 0, 0), 0);
    ASSERT_EQ(SDK_GetDevConfig(b, 231, 0, buf, sizeof buf, &len, 5000, 0, 0), 1);
    EXPECT_EQ(len, 36);
    // A record larger than the buffer is refused, not cut.
    EXPECT_EQ(SDK_GetDevConfig(a, 500, 0, buf, 4, &len, 5000, 0, 0), 0);
    EXPECT_EQ(SDK_GetLastError(), SDK_ERR_BUFFER_SMALL);
    EXPECT_EQ(SDK_GetDevConfig(999, 231, 0, buf, sizeof buf, &len, 5000, 0, 0), 0);

    // A full reset puts back the seeded records; mask 0 leaves everything.
    ASSERT_EQ(SDK_ResetDefault(a, 0), 1);
    ASSERT_EQ(SDK_GetDevConfig(a, 500, 0, buf, sizeof buf, &len, 5000, 0, 0), 1);
    ASSERT_EQ(SDK_ResetDefault(a, SDK_RESET_ALL), 1);
    EXPECT_EQ(SDK_GetDevConfig(a, 500, 0, buf, sizeof buf, &len, 5000, 0, 0), 0);
    {
        auto& dev = m_sim->device(0);
        std::lock_guard<std::mutex> lock(dev.mutex);
        EXPECT_EQ(dev.resets, 2);
        EXPECT_EQ(dev.lastResetMask, SDK_RESET_ALL);
    }

    // The generic transaction stores and returns records of any command.
    uint32_t outLen = 0;
    ASSERT_EQ(TESSERA_Transact(a, 0x9001, 2, "xyz", 3, nullptr, 0, nullptr, 5000), 1);
    ASSERT_EQ(TESSERA_Transact(a, 0x9001, 2, nullptr, 0, buf, sizeof buf, &outLen, 5000), 1);
    EXPECT_EQ(std::string(buf, outLen), "xyz");
}

TEST_F(TesseraClientTest, AbilityTimeAndVersion) {
    int32_t id = login();
    char version[64] = {};
    int32_t len = 0;
    ASSERT_EQ(SDK_QueryAbility(id, SDK_ABILITY_VERSION, version, sizeof version, &len, 1000), 1);
    EXPECT_STREQ(version, "V1.0.0 build 260101");
    EXPECT_EQ(len, static_cast<int32_t>(std::strlen(version) + 1));
    EXPECT_EQ(SDK_QueryAbility(id, 77, version, sizeof version, &len, 1000), 0);
    EXPECT_EQ(SDK_GetLastError(), SDK_ERR_NOT_SUPPORTED);

    SDK_TIME t{2026, 12, 26, 10, 11, 12};
    ASSERT_EQ(SDK_SetDevTime(id, &t), 1);
    SDK_TIME back{};
    ASSERT_EQ(SDK_GetDevTime(id, &back), 1);
    EXPECT_EQ(std::memcmp(&t, &back, sizeof t), 0);
    SDK_TIME bad{2026, 13, 40, 0, 0, 0};
    EXPECT_EQ(SDK_SetDevTime(id, &bad), 0);
}

struct LiveSink {
    std::mutex mutex;
    int headers = 0, video = 0, audio = 0, keys = 0;
    std::string first;
};

void onLive(int32_t, uint32_t type, uint8_t* buf, uint32_t size, void* user) {
    auto* s = static_cast<LiveSink*>(user);
    std::lock_guard<std::mutex> lock(s->mutex);
    if (type == SDK_DATA_SYSTEM_HEADER) {
        ++s->headers;
        s->first.assign(reinterpret_cast<char*>(buf), size);
    }
    if (type == SDK_DATA_VIDEO) {
        ++s->video;
        s->keys += size >= 4 && buf[3] == 0xAD ? 1 : 0;
    }
    if (type == SDK_DATA_AUDIO) {
        ++s->audio;
    }
}

TEST_F(TesseraClientTest, DeviceSeesWhatWasAsked) {
    int32_t id = login();
    int32_t play = SDK_RealPlay(id, 0, nullptr, 3, 0);
    ASSERT_NE(play, 0);
    EXPECT_EQ(SDK_StopRealPlay(play), 1);
    EXPECT_EQ(SDK_ResetDefault(id, SDK_RESET_ALL), 1);
    auto& dev = m_sim->device(0);
    std::lock_guard<std::mutex> lock(dev.mutex);
    EXPECT_EQ(std::vector<std::string>(dev.sdkRequests.begin(), dev.sdkRequests.end()),
              (std::vector<std::string>{"login user=admin", "live ch=0 stream=3", "stream-stop",
                                        "reset mask=0x80000000"}));
}

// Frames of a device-format byte string: video (and of them key) frames, audio frames.
struct FrameCount {
    int video = 0, key = 0, audio = 0;
};
FrameCount countFrames(const orlextest::Bytes& bytes) {
    FrameCount n;
    void* h = YTSP_Init();
    YTSP_InputData(h, bytes.data(), static_cast<int32_t>(bytes.size()));
    while (DH_FRAME_INFO* f = YTSP_GetNextFrame(h)) {
        n.video += f->type == 1;
        n.key += f->type == 1 && f->subType == 0;
        n.audio += f->type == 2;
    }
    YTSP_Free(h);
    return n;
}

TEST_F(TesseraClientTest, LiveStreamDeliversDataRecordingAndPicture) {
    int32_t id = login();
    LiveSink sink;
    int32_t play = SDK_RealPlay(id, 0, nullptr, 2, 0);
    ASSERT_NE(play, 0);
    ASSERT_EQ(SDK_SetRealDataCB(play, onLive, &sink), 1);
    orlextest::TempDir tmp("tessera");
    std::string rec = tmp.file("live.dav");
    ASSERT_EQ(SDK_SaveRealData(play, rec.c_str()), 1);
    // Two key frames seen: at most one came before the recording started, so the file holds
    // a key frame (the stream's first may arrive before SaveRealData).
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(sink.mutex);
        return sink.video >= 6 && sink.audio >= 1 && sink.keys >= 2 &&
               TESSERA_GetPlayCounter(play, "decoded") >= 6;
    }));
    EXPECT_EQ(TESSERA_GetPlayCounter(play, "width"), 352);
    EXPECT_EQ(TESSERA_GetPlayCounter(play, "height"), 288);
    EXPECT_GT(TESSERA_GetPlayCounter(play, "audio.samples"), 0);
    // Snapshots of the decoded picture, in the format the name asks for.
    for (const char* name : {"live.jpg", "live.bmp"}) {
        const std::string pic = tmp.file(name);
        ASSERT_EQ(SDK_CapturePicture(play, pic.c_str()), 1) << name;
        auto v = orlextest::ffprobeValues(pic, {"-show_entries", "stream=width,height"});
        EXPECT_EQ(v["width"], "352") << name;
        EXPECT_EQ(v["height"], "288") << name;
    }
    EXPECT_EQ(SDK_StopSaveRealData(play), 1);
    EXPECT_EQ(SDK_StopSaveRealData(play), 0);
    EXPECT_EQ(SDK_OpenSound(play), 1);
    uint8_t off = 0, on = 1;
    EXPECT_EQ(SDK_SetPlayOption(play, 1, SDK_PLAYOPT_SOUND, &off), 1);
    EXPECT_EQ(SDK_SetPlayOption(play, 1, SDK_PLAYOPT_SOUND, &on), 1);
    EXPECT_EQ(SDK_SetPlayOption(play, 2, SDK_PLAYOPT_SOUND, &on), 0);  // not a playback
    EXPECT_EQ(SDK_SetPlayOption(play, 1, 99, &on), 0);
    EXPECT_EQ(SDK_AdjustFluency(play, 6), 1);
    EXPECT_EQ(SDK_AdjustFluency(play, 7), 0);
    EXPECT_TRUE(waitFor([&] { return TESSERA_GetPlayCounter(play, "audio.played") > 0; }));
    EXPECT_EQ(SDK_CloseSound(), 1);
    EXPECT_EQ(SDK_CloseSound(), 0);
    EXPECT_EQ(SDK_StopRealPlay(play), 1);
    EXPECT_EQ(SDK_StopRealPlay(play), 0);
    EXPECT_EQ(SDK_CapturePicture(play, tmp.file("gone.bmp").c_str()), 0);
    // The recording is the device's own stream: whole frames from the first key frame on.
    FrameCount n = countFrames(orlextest::readFile(rec));
    EXPECT_GE(n.video, 6);
    EXPECT_GE(n.key, 1);
    EXPECT_GE(n.audio, 1);
    // Channel 1 does not exist on a one-channel device.
    EXPECT_EQ(SDK_RealPlay(id, 1, nullptr, 2, 0), 0);
}

struct PosSink {
    std::atomic<uint32_t> total{0}, done{0};
    std::atomic<int> calls{0};
};

void onPos(int32_t, uint32_t total, uint32_t done, void* user) {
    auto* s = static_cast<PosSink*>(user);
    s->total = total;
    s->done = done;
    ++s->calls;
}

TEST_F(TesseraClientTest, PlaybackDownloadAndFileSearch) {
    int32_t id = login();
    SDK_TIME from{2026, 1, 1, 0, 0, 0}, to{2026, 1, 1, 2, 30, 0};
    int32_t find = SDK_FindFile(id, 0, 0, nullptr, &from, &to, 0, 5000);
    ASSERT_NE(find, 0);
    SDK_FILEINFO f{};
    int files = 0;
    SDK_TIME expectedStart = from;  // back to back from midnight
    while (SDK_FindNextFile(find, &f) == 1 && files < 100) {
        EXPECT_EQ(std::memcmp(&f.startTime, &expectedStart, sizeof expectedStart), 0) << files;
        expectedStart = f.endTime;
        ++files;
    }
    EXPECT_EQ(files, 30);  // two and a half hours of files of three to seven minutes
    EXPECT_EQ(SDK_FindClose(find), 1);
    EXPECT_EQ(SDK_FindNextFile(find, &f), -1);

    SDK_TIME shortTo{2026, 1, 1, 0, 0, 4};  // 4 s: 100 frames
    PosSink pos;
    int32_t play =
        SDK_PlayBackByTime(id, 0, &from, &shortTo, nullptr, onPos, &pos, nullptr, 0, nullptr);
    ASSERT_NE(play, 0);
    EXPECT_EQ(SDK_FastPlayBack(play), 1);
    EXPECT_EQ(SDK_FastPlayBack(play), 1);
    ASSERT_TRUE(waitFor([&] { return pos.total > 0 && pos.done >= pos.total; }, 10000));
    EXPECT_EQ(SDK_GetPlayedTime(play), 4u);
    EXPECT_TRUE(waitFor([&] { return TESSERA_GetPlayCounter(play, "decoded") == 100; }));
    EXPECT_EQ(SDK_PausePlayBack(play, 1), 1);
    EXPECT_EQ(SDK_StopPlayBack(play), 1);
    EXPECT_EQ(SDK_PausePlayBack(play, 0), 0);

    orlextest::TempDir tmp("tessera");
    std::string file = tmp.file("download.dav");
    int32_t dl = SDK_DownloadByTime(id, 0, 0, &from, &shortTo, file.c_str(), nullptr, nullptr);
    ASSERT_NE(dl, 0);
    int32_t total = 0, done = 0;
    ASSERT_TRUE(waitFor(
        [&] { return SDK_GetDownloadPos(dl, &total, &done) == 1 && total > 0 && done == total; }));
    EXPECT_EQ(static_cast<uint32_t>(total), pos.total.load());  // the same recording
    EXPECT_EQ(SDK_StopDownload(dl), 1);
    EXPECT_EQ(SDK_GetDownloadPos(dl, &total, &done), 0);
    const orlextest::Bytes bytes = orlextest::readFile(file);
    EXPECT_EQ(bytes.size(), static_cast<size_t>(total));
    FrameCount n = countFrames(bytes);
    EXPECT_EQ(n.video, 100);
    EXPECT_EQ(n.key, 2);
    EXPECT_EQ(n.audio, 100);
}

struct SeekSink {
    std::mutex mutex;
    bool record = false;
    std::vector<std::string> video;  // video frames while recording
};

void onPlaybackData(int32_t, uint32_t type, uint8_t* buf, uint32_t size, void* user) {
    auto* s = static_cast<SeekSink*>(user);
    std::lock_guard<std::mutex> lock(s->mutex);
    if (s->record && type == SDK_DATA_VIDEO) {
        s->video.emplace_back(reinterpret_cast<char*>(buf), size);
    }
}

// Key frames come every 2 s: a seek to second 3 goes on at second 2, with a key frame.
TEST_F(TesseraClientTest, PlaybackSeeksToAKeyFrameAndSteps) {
    int32_t id = login();
    SDK_TIME from{2026, 1, 1, 0, 0, 0}, to{2026, 1, 1, 0, 0, 8};
    SeekSink sink;
    int32_t play =
        SDK_PlayBackByTime(id, 0, &from, &to, nullptr, nullptr, nullptr, onPlaybackData, 0, &sink);
    ASSERT_NE(play, 0);
    ASSERT_EQ(SDK_PausePlayBack(play, 1), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));  // frames on the way arrive
    {
        std::lock_guard<std::mutex> lock(sink.mutex);
        sink.record = true;
    }
    ASSERT_EQ(SDK_SetPlayPos(play, 3, 0), 1);
    ASSERT_EQ(SDK_StepPlayBack(play, 1), 1);
    ASSERT_EQ(SDK_StepPlayBack(play, 1), 1);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(sink.mutex);
        return sink.video.size() >= 2;
    }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::vector<std::string> video;
    {
        std::lock_guard<std::mutex> lock(sink.mutex);
        video = sink.video;
    }
    ASSERT_EQ(video.size(), 2u);  // paused: one frame per step
    const auto* key = reinterpret_cast<const uint8_t*>(video[0].data());
    EXPECT_EQ(key[3], 0xAD);  // a key frame
    const std::time_t start = [] {
        std::tm tm{};
        tm.tm_year = 126;
        tm.tm_mday = 1;
        return ::timegm(&tm);
    }();
    EXPECT_EQ(ORLEX::Bytes::loadLE32(key + 12), devsim::xm::dateWord(start + 2));
    EXPECT_EQ(static_cast<uint8_t>(video[1][3]), 0xAC);  // the next, predicted frame
    EXPECT_EQ(SDK_NormalPlayBack(play), 1);
    EXPECT_EQ(SDK_StopPlayBack(play), 1);
}

// The simulator's stream faults, as a viewer sees them: frames left out, damaged frames
// dropped until the next key frame, a stream that stops while the connection stays.
TEST_F(TesseraClientTest, StreamFaultsReachTheDecoder) {
    struct Case {
        const char* fault;
        bool (*check)(int64_t received, int64_t decoded, int64_t dropped);
    } cases[] = {
        {"drop-frames=5",
         [](int64_t received, int64_t decoded, int64_t) { return received >= 20 && decoded > 0; }},
        // Frame 6 is damaged: frames 0..5 show, then nothing until the key frame at 2 s.
        {"corrupt-frame=7",
         [](int64_t, int64_t decoded, int64_t dropped) { return decoded == 6 && dropped >= 10; }},
        // The callback is set after the play starts, so it may miss the first frames.
        {"stall-stream=8",
         [](int64_t received, int64_t decoded, int64_t) {
             return received >= 1 && received <= 8 && decoded == 8;
         }},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(m_sim->faults().replace({c.fault}, &error)) << error;
        int32_t id = login();
        LiveSink sink;
        int32_t play = SDK_RealPlay(id, 0, nullptr, 3, 0);
        ASSERT_NE(play, 0);
        SDK_SetRealDataCB(play, onLive, &sink);
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        int64_t received;
        {
            std::lock_guard<std::mutex> lock(sink.mutex);
            received = sink.video;
        }
        EXPECT_TRUE(c.check(received, TESSERA_GetPlayCounter(play, "decoded"),
                            TESSERA_GetPlayCounter(play, "dropped")))
            << c.fault << ": received " << received << " decoded "
            << TESSERA_GetPlayCounter(play, "decoded") << " dropped "
            << TESSERA_GetPlayCounter(play, "dropped");
        EXPECT_EQ(SDK_StopRealPlay(play), 1);
        EXPECT_EQ(SDK_Logout(id), 1);
    }
}

struct TalkSink {
    std::atomic<int> fromDevice{0}, captured{0};
    std::atomic<int32_t> handle{0};
};

void onTalk(int32_t talk, char* data, int32_t len, uint8_t kind, void* user) {
    auto* s = static_cast<TalkSink*>(user);
    if (kind == 1) {
        ++s->fromDevice;
        SDK_AudioDecode(data, len);
    } else if (kind == 0) {
        ++s->captured;
        SDK_TalkSendData(talk, data, len);
    }
}

TEST_F(TesseraClientTest, TalkBothWays) {
    int32_t id = login();
    TalkSink sink;
    int32_t talk = SDK_StartTalk(id, onTalk, &sink);
    ASSERT_NE(talk, 0);
    ASSERT_EQ(SDK_StartAudioCapture(), 1);
    ASSERT_TRUE(waitFor([&] { return sink.fromDevice >= 3 && sink.captured >= 3; }));
    EXPECT_EQ(SDK_StopAudioCapture(), 1);
    EXPECT_EQ(SDK_StopTalk(talk), 1);
    EXPECT_GT(TESSERA_GetCounter("audio.decoded"), 0);
    EXPECT_GT(TESSERA_GetCounter("talk.sent"), 0);
    auto& dev = m_sim->device(0);
    EXPECT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(dev.mutex);
        return dev.talkBytes > 0;
    }));
    EXPECT_EQ(SDK_TalkSendData(talk, "x", 1), -1);

    ASSERT_EQ(TESSERA_SetOption("audio.capture", "0"), 1);
    EXPECT_EQ(SDK_StartAudioCapture(), 0);
    EXPECT_EQ(SDK_GetLastError(), SDK_ERR_NO_DEVICE);
    ASSERT_EQ(TESSERA_SetOption("audio.capture", "1"), 1);
    EXPECT_EQ(TESSERA_SetOption("no.such.option", "1"), 0);
}

TEST_F(TesseraClientTest, AlarmsAndDisconnectReachTheMessageCallback) {
    int32_t id = login();
    ASSERT_EQ(SDK_StartListen(id), 1);
    // The simulator raises a motion alarm on channel 0 as soon as the client listens.
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m_messages.mutex);
        return !m_messages.got.empty();
    }));
    EXPECT_EQ(m_sim->raiseAlarm(0, SDK_MSG_VIDEO_LOSS, 3), 1);
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m_messages.mutex);
        return m_messages.got.size() >= 2;
    }));
    {
        std::lock_guard<std::mutex> lock(m_messages.mutex);
        EXPECT_EQ(m_messages.got[0].first, SDK_MSG_MOTION);
        ASSERT_EQ(m_messages.got[0].second.size(), 32u);
        EXPECT_EQ(m_messages.got[0].second[0], 1);
        EXPECT_EQ(m_messages.got[1].first, SDK_MSG_VIDEO_LOSS);
        EXPECT_EQ(m_messages.got[1].second[3], 1);
    }
    ASSERT_EQ(SDK_StopListen(id), 1);
    EXPECT_EQ(m_sim->raiseAlarm(0, SDK_MSG_MOTION, 0), 0);

    EXPECT_EQ(m_sim->dropSessions(0), 1);
    ASSERT_TRUE(waitFor([&] { return m_messages.disconnects == 1; }));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m_messages.mutex);
        return m_messages.got.back().first == SDK_MSG_DISCONNECT;
    }));
    // A lost login fails its requests at once and can still be logged out.
    char buf[64];
    EXPECT_EQ(SDK_GetDevConfig(id, 231, 0, buf, sizeof buf, nullptr, 5000, 0, 0), 0);
    EXPECT_EQ(SDK_GetLastError(), SDK_ERR_DISCONNECTED);
    EXPECT_EQ(SDK_Logout(id), 1);
}

TEST_F(TesseraClientTest, StopFromInsideItsOwnCallbackDoesNotHang) {
    int32_t id = login();
    struct Ctx {
        std::atomic<int32_t> play{0};
        std::atomic<int> calls{0};
    } ctx;
    auto cb = [](int32_t handle, uint32_t, uint8_t*, uint32_t, void* user) {
        auto* c = static_cast<Ctx*>(user);
        if (++c->calls == 3) {
            SDK_StopRealPlay(handle);
        }
    };
    int32_t play = SDK_RealPlay(id, 0, nullptr, 3, 0);
    ASSERT_NE(play, 0);
    ASSERT_EQ(SDK_SetRealDataCB(play, cb, &ctx), 1);
    ASSERT_TRUE(waitFor([&] { return ctx.calls >= 3; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_EQ(ctx.calls.load(), 3);  // nothing after the stop
    EXPECT_EQ(SDK_StopRealPlay(play), 0);
}

}  // namespace
