// The adapter end to end on loopback: live video of two channels and a second view in test
// windows (screenshot), a local recording through the player, the drawing, first-picture,
// overlay and packet callbacks; then a file search, playback by name, a download, talk, an
// SDK upgrade, alarms, and a device that goes offline and comes back.

#include <gtest/gtest.h>

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "bridgeplug/tests/AdapterLab.h"
#include "platform/qxplayer/tests/VideoPanes.h"
#include "testing/Files.h"
#include "testing/Wait.h"
#include "tools/devsim/MediaClip.h"

namespace {

using orlextest::waitFor;

// What the callbacks saw; they run on the libraries' and the UI's threads.
struct Events {
    std::mutex mutex;
    int draws = 0;
    int drawsWithContext = 0;
    std::vector<std::pair<int, std::vector<int>>> notices;  // kind, {a, b, c, user}
    std::vector<std::pair<int32_t, std::string>> messages;  // type, payload
    int packets[8] = {};
    int keyPackets = 0;
    std::vector<std::pair<int32_t, int32_t>> upgrade;  // total, count
    int disconnects = 0;
    int reconnects = 0;

    template <typename F>
    auto with(F f) {
        std::lock_guard<std::mutex> lock(mutex);
        return f();
    }
};

void onDraw(int32_t, int32_t, void* dc, void* user) {
    auto* e = static_cast<Events*>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    ++e->draws;
    e->drawsWithContext += dc ? 1 : 0;
}

int32_t onNotify(int32_t, int32_t kind, int32_t a, int32_t b, int32_t c, void* user) {
    auto* e = static_cast<Events*>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->notices.push_back({kind, {a, b, c}});
    return 0;
}

int32_t onMessage(int32_t type, int32_t, char* data, uint32_t length, char*, int32_t, void* user) {
    auto* e = static_cast<Events*>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->messages.push_back({type, std::string(data, length)});
    return 1;
}

void onPacket(int32_t, int32_t type, const void*, uint32_t, const uint8_t* info, void* user) {
    auto* e = static_cast<Events*>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    if (type >= 0 && type < 8) {
        ++e->packets[type];
    }
    // A packet that starts a key frame: frame information byte 1 is 0.
    if (type == SDK_PACKET_VIDEO && info && info[1] == 0) {
        ++e->keyPackets;
    }
}

void onUpgrade(int32_t, int32_t, int32_t total, int32_t count, void* user) {
    auto* e = static_cast<Events*>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    e->upgrade.push_back({total, count});
}

void onDisconnect(int32_t, char*, int32_t, void* user) {
    auto* e = static_cast<Events*>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    ++e->disconnects;
}

void onReconnect(int32_t, char*, int32_t, void* user) {
    auto* e = static_cast<Events*>(user);
    std::lock_guard<std::mutex> lock(e->mutex);
    ++e->reconnects;
}

const SDK_TIME kFrom = {2026, 3, 4, 5, 0, 0};
const SDK_TIME kFourSeconds = {2026, 3, 4, 5, 0, 4};

class LoopbackTest : public videotest::PanesTest, public adaptertest::AdapterRig {
protected:
    void SetUp() override {
        videotest::PanesTest::SetUp();
        m_onDisconnect = onDisconnect;
        m_onReconnect = onReconnect;
        m_initUser = &m_events;
        startRig();
        ASSERT_FALSE(HasFatalFailure());
        ASSERT_EQ(m_sdk->SetMessageCallBack(onMessage, &m_events), 1);
    }
    void TearDown() override {
        stopRig();
        videotest::PanesTest::TearDown();
    }
    // Waits while the UI thread runs (pictures are attached and painted there).
    bool pumpUntil(const std::function<bool()>& pred, int ms = 15000) {
        return waitFor(
            [&] {
                driver.PumpUntilIdle();
                return pred();
            },
            ms);
    }
    void expectChannel(const QImage& shot, int pane, int channel) {
        const devsim::Rgb c = devsim::patternColour(0, channel);
        const QRgb got = paneColour(shot, pane);
        EXPECT_TRUE(videotest::near(got, c.r, c.g, c.b))
            << "pane " << pane << ": " << qRed(got) << "," << qGreen(got) << "," << qBlue(got)
            << " for channel " << channel;
    }

    Events m_events;
};

TEST_F(LoopbackTest, LiveVideoSecondViewAndLocalFileInWindows) {
    const std::string local = m_tmp->file("ch2.dav");
    ASSERT_TRUE(download(2, kFrom, kFourSeconds, local));
    ASSERT_EQ(m_sdk->SetNotifyCallBack(onDraw, &m_events), 1);
    int p0 = 0, p1 = 0;
    ASSERT_EQ(m_sdk->RealPlay(m_login, 0, 2, dlg.pane(0), &p0, 25, 0), 1);
    ASSERT_EQ(m_sdk->RealPlay(m_login, 1, 3, dlg.pane(1), &p1, 25, 0), 1);
    // Pane 2 shows channel 0 as the second view; channel 0 reports its first picture and the
    // overlay reports.
    SDK_SECONDVIEW second{1, dlg.pane(2)};
    EXPECT_EQ(m_sdk->SetPlayOption(p0, 1, SDK_PLAYOPT_SECOND_VIEW, &second), 1);
    SDK_PLAYNOTIFY notify{0, nullptr, onNotify, &m_events};
    EXPECT_EQ(m_sdk->SetPlayOption(p0, 1, SDK_PLAYOPT_OVERLAY, &notify), 1);
    EXPECT_EQ(m_sdk->SetRealDataCallBack(p1, onPacket, &m_events, 50), 1);
    ASSERT_EQ(m_sdk->LocalOpenFile(9, local.c_str(), dlg.pane(3)), 1);
    // Key frames come every two seconds: the packet callback, set after the stream started,
    // sees one within a few seconds.
    ASSERT_TRUE(pumpUntil([&] {
        return presented(0) > 10 && presented(1) > 10 && presented(2) > 10 && presented(3) > 10 &&
               m_events.with([&] { return m_events.keyPackets > 0; });
    })) << presented(0)
        << " " << presented(1) << " " << presented(2) << " " << presented(3);
    EXPECT_EQ(m_sim->sendAnalysis(0, 0, 11, 22, 33), 1);
    ASSERT_TRUE(
        pumpUntil([&] { return m_events.with([&] { return m_events.notices.size() >= 2; }); }));

    const QImage shot = screenshot("bridgeplug_live_panes");
    expectChannel(shot, 0, 0);
    expectChannel(shot, 1, 1);
    expectChannel(shot, 2, 0);  // the second view
    expectChannel(shot, 3, 2);  // the local recording of channel 2
    {
        std::lock_guard<std::mutex> lock(m_events.mutex);
        EXPECT_GT(m_events.drawsWithContext, 10);
        // One first-picture notice, then the overlay report with its values.
        EXPECT_EQ(m_events.notices.size(), 2u);
        if (m_events.notices.size() == 2) {
            EXPECT_EQ(m_events.notices[0].first, 1);
            EXPECT_EQ(m_events.notices[1].first, 0);
            EXPECT_EQ(m_events.notices[1].second, (std::vector<int>{11, 22, 33}));
        }
        EXPECT_GT(m_events.packets[SDK_PACKET_VIDEO], 10);
        EXPECT_GT(m_events.packets[SDK_PACKET_AUDIO_ALAW], 10);
        EXPECT_GE(m_events.keyPackets, 1);
    }
    // The second view ends; its window keeps nothing new.
    second.enabled = 0;
    EXPECT_EQ(m_sdk->SetPlayOption(p0, 1, SDK_PLAYOPT_SECOND_VIEW, &second), 1);
    EXPECT_EQ(m_sdk->StopRealPlay(p0), 1);
    EXPECT_EQ(m_sdk->StopRealPlay(p1), 1);
    EXPECT_EQ(m_sdk->LocalStop(9), 1);
    m_sdk->SetNotifyCallBack(nullptr, nullptr);
}

TEST_F(LoopbackTest, RecordsTalkUpgradeAlarmsAndReconnect) {
    // The login sent the 52-byte network parameter record first.
    sdkCalls();
    ASSERT_NE(login(0), 0);
    const auto calls = sdkCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].rfind("SDK_SetNetParam param=52:", 0), 0u) << calls[0];

    // A search, and the second file played back by name and downloaded by name.
    int find = 0;
    bool end = false;
    const SDK_TIME to = {2026, 3, 4, 7, 0, 0};
    ASSERT_EQ(m_sdk->FindFileV2(m_login, 1, 0, &kFrom, &to, 0, &find), 1);
    SDK_FILEINFO file{};
    ASSERT_EQ(m_sdk->FindNextFileV2(find, &file, &end), 1);
    ASSERT_EQ(m_sdk->FindNextFileV2(find, &file, &end), 1);
    EXPECT_FALSE(end);
    // Files of a few minutes: the second starts five minutes after the first.
    EXPECT_EQ(file.startTime.hour, 5);
    EXPECT_EQ(file.startTime.minute, 5);
    EXPECT_EQ(m_sdk->FindCloseV2(find), 1);
    file.endTime = file.startTime;
    file.endTime.second = 3;  // three seconds of it
    int play = 0;
    ASSERT_EQ(
        m_sdk->PlayBackByNameV2(m_login, &file, nullptr, nullptr, nullptr, &play, nullptr, nullptr),
        1);
    SDK_TIME current{};
    ASSERT_TRUE(
        waitFor([&] { return m_sdk->GetPlayPos(play, &current, nullptr, nullptr) == 1; }, 10000));
    EXPECT_EQ(current.hour, 5);
    EXPECT_EQ(current.minute, 5);
    EXPECT_EQ(m_sdk->StopPlayBackV2(play), 1);
    const std::string path = m_tmp->file("byname.dav");
    int dl = 0, total = 0, done = -1;
    ASSERT_EQ(m_sdk->DownloadByNameV2(m_login, &file, path.c_str(), nullptr, nullptr, &dl), 1);
    ASSERT_TRUE(waitFor(
        [&] {
            return m_sdk->GetDownloadPosV2(dl, &total, &done) == 1 && total > 0 && done == total;
        },
        20000));
    EXPECT_EQ(m_sdk->StopDownloadV2(dl), 1);
    EXPECT_EQ(orlextest::readFile(path).size(), static_cast<size_t>(total));

    // Talk: the library's captured audio goes to the device, the device's to the decoder.
    const SDK_TALKFORMAT g711 = {2, 16, 8000};
    ASSERT_EQ(m_sdk->SetTalkFormat(m_login, 2, &g711), 1);
    int talk = 0;
    const int64_t sent = TESSERA_GetCounter("talk.sent"),
                  decoded = TESSERA_GetCounter("audio.decoded");
    ASSERT_EQ(m_sdk->StartTalk(m_login, 0, nullptr, &talk), 1);
    EXPECT_TRUE(waitFor([&] {
        auto& dev = m_sim->device(0);
        std::lock_guard<std::mutex> lock(dev.mutex);
        return dev.talkBytes > 0 && TESSERA_GetCounter("audio.decoded") > decoded &&
               TESSERA_GetCounter("talk.sent") > sent;
    }));
    EXPECT_EQ(m_sdk->StopTalk(talk), 1);

    // An SDK upgrade: both phases reported, the file stored with its SHA-256.
    std::string firmware(300 * 1024, '\0');
    for (size_t i = 0; i < firmware.size(); ++i) {
        firmware[i] = static_cast<char>(i * 31 + i / 997);
    }
    const std::string fw = m_tmp->file("firmware.ufg");
    ASSERT_TRUE(orlextest::writeFile(fw, firmware));
    int upgrade = 0;
    ASSERT_EQ(m_sdk->StartUpgrade(m_login, fw.c_str(), onUpgrade, &m_events, &upgrade), 1);
    ASSERT_TRUE(waitFor(
        [&] {
            return m_events.with(
                [&] { return !m_events.upgrade.empty() && m_events.upgrade.back().first == 0; });
        },
        20000));
    EXPECT_EQ(m_sdk->StopUpgrade(upgrade), 1);
    {
        std::lock_guard<std::mutex> lock(m_events.mutex);
        const auto& u = m_events.upgrade;
        EXPECT_EQ(u.back(), std::make_pair(0, SDK_UPGRADE_DONE));
        size_t i = 0;
        int32_t last = 0;
        for (; i < u.size() && u[i].first > 0; ++i) {
            EXPECT_EQ(u[i].first, static_cast<int32_t>(firmware.size()));
            EXPECT_GT(u[i].second, last);
            last = u[i].second;
        }
        EXPECT_EQ(last, static_cast<int32_t>(firmware.size()));
        std::vector<int32_t> writing;
        for (; i < u.size() && u[i].first == -1; ++i) {
            writing.push_back(u[i].second);
        }
        EXPECT_EQ(writing, (std::vector<int32_t>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
        EXPECT_EQ(i + 1, u.size());
    }
    Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
    sha.update(firmware.data(), firmware.size());
    {
        auto& dev = m_sim->device(0);
        std::lock_guard<std::mutex> lock(dev.mutex);
        EXPECT_EQ(dev.lastUpgradeSha256, Poco::DigestEngine::digestToHex(sha.digest()));
        EXPECT_EQ(dev.lastUpgradeName, "firmware.ufg");
        EXPECT_EQ(orlextest::readFile(dev.lastUpgradeFile).size(), firmware.size());
    }

    // Alarms from control lines: a channel mask, the one-byte disk-full alarm, a malformed
    // payload (passed on as it came).
    ASSERT_EQ(m_sdk->StartListen(m_login), 1);
    // The control file as it grows: each new line runs once.
    std::string control = "alarm 0 0x2103 5\nalarm 0 0x2106 1\nmalformed 0 0x2102 5\n";
    size_t executed = 0;
    std::string error;
    ASSERT_TRUE(m_sim->applyControl(control, &executed, &error)) << error;
    ASSERT_TRUE(
        waitFor([&] { return m_events.with([&] { return m_events.messages.size() >= 3; }); }));
    {
        std::lock_guard<std::mutex> lock(m_events.mutex);
        const auto& m = m_events.messages;
        EXPECT_EQ(m[0].first, 0x2103);
        EXPECT_EQ(m[0].second.size(), 32u);
        EXPECT_EQ(m[0].second.substr(0, 4), std::string("\1\0\1\0", 4));
        EXPECT_EQ(m[1].first, 0x2106);
        EXPECT_EQ(m[1].second, std::string("\1"));
        EXPECT_EQ(m[2].first, 0x2102);
        EXPECT_EQ(m[2].second.size(), 5u);
        m_events.messages.clear();
    }

    // Offline for a while: the login is lost, logged in again, and listens again.
    control += "offline 0 400\n";
    ASSERT_TRUE(m_sim->applyControl(control, &executed, &error)) << error;
    ASSERT_TRUE(waitFor([&] { return m_events.with([&] { return m_events.disconnects >= 2; }); }));
    std::vector<uint8_t> buf(212);
    unsigned returned = 0;
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 1, 0, buf.data(), 212, &returned, 0, 0, 0), -1);
    ASSERT_TRUE(waitFor([&] { return m_events.with([&] { return m_events.reconnects >= 2; }); }));
    EXPECT_EQ(m_sdk->GetDevConfig(m_login, 1, 0, buf.data(), 212, &returned, 0, 0, 0), 1);
    EXPECT_EQ(buf[181], 4);
    control += "alarm 0 0x2101 2\n";
    ASSERT_TRUE(m_sim->applyControl(control, &executed, &error)) << error;
    ASSERT_TRUE(waitFor([&] {
        return m_events.with([&] {
            for (const auto& m : m_events.messages) {
                if (m.first == 0x2101) {
                    return true;
                }
            }
            return false;
        });
    }));
    {
        std::lock_guard<std::mutex> lock(m_events.mutex);
        EXPECT_EQ(m_events.messages[0].first, SDK_MSG_DISCONNECT);
    }
    EXPECT_GE(TESSERA_GetCounter("reconnects"), 2);
}

}  // namespace
