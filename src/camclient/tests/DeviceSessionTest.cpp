// The device session stack end to end against devsim's session port on
// loopback: login, keepalive, re-login, the picture channel, live media into
// playcore and talk into SDL's dummy audio driver, and the peer's faults.

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SessionTestUtil.h"
#include "camclient/CAudioCodecAACDec.h"
#include "camclient/CHI_PLAY_AudioIn.h"
#include "camclient/CQELSdkAudioSession.h"
#include "camclient/CQELSdkDevice.h"
#include "camclient/CQELSdkMediaSession.h"
#include "camclient/CQELSdkSnapSession.h"
#include "playcore/CPlayManager.h"
#include "testing/Bytes.h"
#include "testing/FfmpegStreams.h"
#include "testing/Wait.h"
#include "tools/devsim/dvrip/DvripServer.h"

using orlextest::Bytes;
using orlextest::waitFor;

namespace {

const char* const kUser = "operator";
const char* const kPassword = "s3cret!x";

class DeviceSession : public sessiontest::DummyAudioSuite {
protected:
    void TearDown() override {
        device.reset();
        if (server) {
            server->stop();
        }
    }
    // Starts devsim's session port with config (account filled in).
    void startServer(devsim::DvripConfig config = {}) {
        config.user = kUser;
        config.password = kPassword;
        server.reset(new devsim::DvripServer(config));
        ASSERT_TRUE(server->start());
    }
    void makeDevice(const std::string& password = kPassword) {
        device.reset(new CQELSdkDevice(5, ORLEX::Net::CNetAddr("127.0.0.1", server->port()), kUser,
                                       password));
    }
    void loggedIn() {
        makeDevice();
        ASSERT_EQ(device->ReLogin(), 0);
    }

    // Devices are given up as their owners do: closed, then deleted later
    // on the task schedule's thread (a callback may still be running).
    struct GiveUp {
        void operator()(CQELSdkDevice* d) const {
            d->Close();
            d->release(1);
        }
    };
    std::unique_ptr<devsim::DvripServer> server;
    std::unique_ptr<CQELSdkDevice, GiveUp> device;
};

TEST_F(DeviceSession, LoginThenTheDeviceCheckKeepsItAliveAndOpensThePictureChannel) {
    devsim::DvripConfig config;
    config.token = 0xABCD0042;
    startServer(config);
    loggedIn();
    EXPECT_TRUE(device->IsLoggedIn());
    EXPECT_EQ(device->pictureToken(), 0xABCD0042u);
    EXPECT_EQ(server->logins(), 1);
    device->CheckDevice();  // keepalive; no picture session yet
    EXPECT_TRUE(waitFor([&] { return server->keepalives() == 1; }));
    EXPECT_EQ(device->snapSession(), nullptr);
    ASSERT_EQ(device->SetupAlarmChan(0), 0);
    EXPECT_TRUE(waitFor([&] { return server->snapConnects() == 1; }));
    EXPECT_TRUE(waitFor([&] { return server->alarmSubscriptions() == 1; }));
    ASSERT_NE(device->snapSession(), nullptr);
    EXPECT_TRUE(device->snapSession()->isEstablished());
    device->CheckDevice();  // keepalive and the picture session's first heartbeat check
    EXPECT_TRUE(waitFor([&] { return server->keepalives() == 2; }));
    EXPECT_TRUE(device->snapSession()->isEstablished());
    EXPECT_EQ(device->_AddSession(kSessionSnap), nullptr) << "established: no second one";
    EXPECT_EQ(device->_AddSession(5), nullptr);
}

TEST_F(DeviceSession, WrongPasswordAndNoListenerFail) {
    startServer();
    makeDevice("wrong");
    EXPECT_EQ(device->ReLogin(), -1);
    EXPECT_EQ(device->state(), kLOGIN_NEEDRECONNECT);
    EXPECT_EQ(server->refusedLogins(), 1);
    EXPECT_EQ(server->logins(), 0);
    EXPECT_EQ(device->SetupAlarmChan(0), -1) << "not logged in: nothing opened";
    EXPECT_EQ(server->snapConnects(), 0);

    const uint16_t port = server->port();
    server->stop();
    device.reset(new CQELSdkDevice(5, ORLEX::Net::CNetAddr("127.0.0.1", port), kUser, kPassword));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(device->ReLogin(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_EQ(device->state(), kLOGIN_NEEDRECONNECT);
}

TEST_F(DeviceSession, ReLoginAfterTheDeviceDropsTheSession) {
    startServer();
    loggedIn();
    server->dropAll();
    ASSERT_TRUE(waitFor([&] { return device->state() == kLOGIN_NEEDRECONNECT; }));
    device->CheckDevice();
    EXPECT_TRUE(device->IsLoggedIn());
    EXPECT_EQ(server->logins(), 2);
}

TEST_F(DeviceSession, PicturesAndHeartbeatsSplitAtEveryByte) {
    devsim::DvripConfig config;
    config.pieceSize = 1;
    startServer(config);
    loggedIn();
    ASSERT_EQ(device->SetupAlarmChan(0), 0);
    CQELSdkSnapSession* snap = device->snapSession();
    ASSERT_TRUE(waitFor([&] { return server->snapConnects() == 1; }));
    std::mutex m;
    std::vector<Bytes> got;
    snap->setPictureReceiver([&](const QELSnapPicturePair& p, const QELSnapEvent&) {
        std::lock_guard<std::mutex> lock(m);
        got.emplace_back(p.bigData, p.bigData + p.bigLength);
        got.emplace_back(p.smallData, p.smallData + p.smallLength);
    });
    ASSERT_TRUE(server->sendHeartbeats(3));
    EXPECT_TRUE(waitFor([&] { return snap->heartbeatCount() == 3; }));
    Bytes big(700), small(90);
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<uint8_t>(i * 7);
    }
    for (size_t i = 0; i < small.size(); ++i) {
        small[i] = static_cast<uint8_t>(i * 13 + 1);
    }
    ASSERT_TRUE(server->sendPictures(big, small, 2, 4));
    ASSERT_TRUE(waitFor([&] {
        std::lock_guard<std::mutex> lock(m);
        return got.size() == 2;
    }));
    EXPECT_TRUE(got[0] == big);
    EXPECT_TRUE(got[1] == small);
    EXPECT_EQ(snap->heartbeatCount(), 3);

    // Heartbeats stopped: the second check finds none and the third sets the channel up again.
    device->CheckSnapSession();
    device->CheckSnapSession();
    EXPECT_EQ(snap->state(), kLOGIN_NEEDRECONNECT);
    device->CheckSnapSession();
    EXPECT_TRUE(waitFor([&] { return server->snapConnects() == 2; }));
}

// Key frames of the clip as ffprobe flags them.
int ffprobeKeyFrames(const std::string& path) {
    orlextest::RunResult r = orlextest::ffprobe(
        path, {"-select_streams", "v:0", "-show_entries", "frame=key_frame", "-of", "csv=p=0"});
    EXPECT_TRUE(r.ok()) << r.output;
    int n = 0;
    for (char c : r.output) {
        n += c == '1' ? 1 : 0;
    }
    return n;
}

class DeviceMedia : public DeviceSession {
protected:
    static const orlextest::StreamSet& clip() {
        static const orlextest::StreamSet set = orlextest::makeStreams(
            "camclient-clip",
            {{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2", "-pix_fmt", "yuv420p",
              "-c:v", "libx264", "-bf", "0", "-g", "12", "-f", "h264", "clip.h264"}});
        return set;
    }
};

TEST_F(DeviceMedia, FramesFromDevsimReachPlaycoreAsFfprobeCountsThem) {
    ASSERT_TRUE(clip().ok()) << clip().error();
    const std::string path = clip().path("clip.h264");
    const int frames = std::stoi(
        orlextest::ffprobeValues(path, {"-select_streams", "v:0", "-count_frames", "-show_entries",
                                        "stream=nb_read_frames"})["nb_read_frames"]);
    const int keys = ffprobeKeyFrames(path);
    ASSERT_EQ(frames, 50);
    devsim::DvripConfig config;
    const Bytes stream = clip().read("clip.h264");
    config.mediaStream = stream;
    config.mediaAudio = true;
    config.fragmentSize = 1500;
    startServer(config);
    ASSERT_EQ(server->mediaFrames(), static_cast<size_t>(frames));
    loggedIn();
    const int handle = CPlayManager::instance().openChannel();
    ASSERT_GT(handle, 0);
    CQELSdkMediaSession* media = device->StartMedia(0, handle, 9000);
    ASSERT_NE(media, nullptr);
    EXPECT_EQ(device->sessionCount(), 1u);
    int64_t got = 0, gotKeys = 0, audio = 0;
    auto read = [&] {
        CPlayManager::instance().withChannel(handle, [&](CPlayChannel& c) {
            got = c.videoFrames();
            gotKeys = c.keyFrames();
            audio = c.audioBytes();
        });
        return got == frames;
    };
    ASSERT_TRUE(waitFor(read, 10000)) << got << " of " << frames;
    EXPECT_EQ(gotKeys, keys);
    EXPECT_TRUE(waitFor([&] {
        read();
        return audio == 320 * frames;
    }));
    device->StopSession(media);  // the stream closes when the session is deleted
    EXPECT_EQ(device->sessionCount(), 0u);
    CPlayManager::instance().close(handle);
}

TEST_F(DeviceMedia, OversizedLengthAndCloseMidMessageEndTheSession) {
    ASSERT_TRUE(clip().ok()) << clip().error();
    for (int fault = 0; fault < 2; ++fault) {
        devsim::DvripConfig config;
        config.mediaStream = clip().read("clip.h264");
        config.oversizedLength = fault == 0;
        config.closeMidMessage = fault == 1;
        startServer(config);
        loggedIn();
        const int handle = CPlayManager::instance().openChannel();
        CQELSdkMediaSession* media = device->StartMedia(0, handle, 0);
        ASSERT_NE(media, nullptr);
        EXPECT_TRUE(waitFor([&] { return media->getHandle() == ORLEX::Net::INVALID_TCP_HANDLE; }))
            << "fault " << fault;
        int64_t got = -1;
        CPlayManager::instance().withChannel(handle,
                                             [&](CPlayChannel& c) { got = c.videoFrames(); });
        EXPECT_EQ(got, 0);
        device.reset();
        server->stop();
        CPlayManager::instance().close(handle);
    }
}

TEST_F(DeviceSession, TalkFramesOfEveryCodecArePlayed) {
    orlextest::StreamSet set = orlextest::makeStreams(
        "camclient-talk-aac",
        {{"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=32000:duration=0.3", "-ac", "2",
          "-c:a", "aac", "-f", "adts", "talk.aac"}});
    ASSERT_TRUE(set.ok()) << set.error();
    devsim::DvripConfig config;
    config.pieceSize = 0;
    uint64_t expected = 0;
    config.talkFrames.push_back({14, 2, Bytes(160, 0xD5), -1});  // A-law
    expected += 320;
    config.talkFrames.push_back({14, 2, Bytes(160, 0x55), -1});
    expected += 320;
    config.talkFrames.push_back({3, 2, Bytes(160, 0xFF), -1});  // µ-law bytes: raw PCM here
    expected += 160;
    config.talkFrames.push_back({0, 4, Bytes(400, 0x10), -1});  // PCM
    expected += 400;
    config.talkFrames.push_back({0, 12, Bytes(400, 0x10), -1});  // bad rate index: refused
    config.talkFrames.push_back({0, 4, Bytes(400, 0x10), 399});  // length mismatch: dropped
    CAudioCodecAACDec reference;
    ASSERT_EQ(reference.init(), 0);
    std::vector<uint8_t> pcm;
    for (const Bytes& f : sessiontest::adtsFrames(set.read("talk.aac"))) {
        config.talkFrames.push_back({20, 7, f, -1});
        int bytes = 0;
        ASSERT_EQ(reference.decode(f.data(), static_cast<int>(f.size()), pcm, &bytes), 0);
        expected += static_cast<uint64_t>(bytes);
    }
    startServer(config);
    loggedIn();
    CQELSdkAudioSession* talk = device->StartTalk(1, 16);
    ASSERT_NE(talk, nullptr);
    EXPECT_TRUE(talk->isTalkActive());
    EXPECT_TRUE(waitFor([&] { return talk->audio().queuedTotal() == expected; }))
        << talk->audio().queuedTotal() << " of " << expected;
    EXPECT_TRUE(waitFor([&] { return talk->codec() == 20; }));
    EXPECT_EQ(talk->audio().openCount(), 4) << "A-law, codec 3, PCM, AAC";
    // Captured audio joins the playback while the connection is live; the
    // session given up closes the capture with the talk.
    win32::SetWaveInFeedMode(true);
    ASSERT_EQ(talk->startCapture(2, 32000), 0);
    win32::SetWaveInFeedMode(false);
    const Bytes block(CHI_PLAY_AudioIn::kHeaderBytes, 0x5A);
    EXPECT_EQ(
        win32::FeedWaveIn(talk->audioIn().handle(), block.data(), static_cast<DWORD>(block.size())),
        block.size());
    EXPECT_TRUE(waitFor([&] { return talk->audio().queuedTotal() == expected + block.size(); }));
    device->StopSession(talk);
}

}  // namespace
