// playcore channels on real streams: ffmpeg-made H.264 and H.265, the faults a device stream
// brings (P-frames first, damaged and cut frames, a new resolution), closing under load,
// snapshots, colour, display region, the draw hook and G.711 audio.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "playcore/CPlayManager.h"
#include "playcore/FrameCounterTarget.h"
#include "playcore/PlaycoreApi.h"
#include "playcore/tests/AccessUnits.h"
#include "testing/FfmpegStreams.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

namespace {

using orlextest::waitFor;
using playcoretest::AccessUnit;

const orlextest::StreamSet& streams() {
    static const orlextest::StreamSet set = orlextest::makeStreams(
        "playcore",
        {{"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-frames:v", "50", "-c:v", "libx264",
          "-g", "25", "-bf", "0", "-preset", "ultrafast", "-f", "h264", "a.h264"},
         {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-frames:v", "50", "-c:v", "libx265",
          "-x265-params", "log-level=none:bframes=0:keyint=25:min-keyint=25", "-preset",
          "ultrafast", "-f", "hevc", "a.hevc"},
         {"-f", "lavfi", "-i", "testsrc=size=176x144:rate=25", "-frames:v", "25", "-c:v", "libx264",
          "-g", "25", "-bf", "0", "-preset", "ultrafast", "-f", "h264", "small.h264"},
         {"-f", "lavfi", "-i", "color=c=gray:s=8448x4352:r=25", "-frames:v", "1", "-c:v",
          "libx264", "-preset", "ultrafast", "-f", "h264", "huge.h264"},
         {"-f", "lavfi", "-i", "sine=frequency=400:duration=1", "-ar", "8000", "-ac", "1", "-f",
          "alaw", "tone.al"}});
    return set;
}

std::vector<AccessUnit> units(const char* name, bool hevc = false) {
    auto aus = playcoretest::accessUnits(streams().read(name), hevc);
    EXPECT_FALSE(aus.empty()) << name;
    return aus;
}

// Records what it is shown: count, size and the picture's centre sample.
class RecordingTarget : public playcore::DisplayTarget {
public:
    bool present(const playcore::Picture& p) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_frames;
        m_width = p.width;
        m_height = p.height;
        m_centreY = p.planes[0][static_cast<ptrdiff_t>(p.height / 2) * p.strides[0] + p.width / 2];
        playcore::DrawHook hook = m_hook;
        if (hook) {
            hook(this);
        }
        return true;
    }
    void size(int* w, int* h) const override {
        *w = m_targetW;
        *h = m_targetH;
    }
    void setDrawHook(playcore::DrawHook hook) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hook = std::move(hook);
    }
    int frames() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    void last(int* w, int* h, int* y) {
        std::lock_guard<std::mutex> lock(m_mutex);
        *w = m_width;
        *h = m_height;
        *y = m_centreY;
    }
    int m_targetW = 0, m_targetH = 0;  // set before the channel opens

private:
    std::mutex m_mutex;
    int m_frames = 0, m_width = 0, m_height = 0, m_centreY = 0;
    playcore::DrawHook m_hook;
};

class PlayChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(streams().ok()) << streams().error();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    void TearDown() override {
        for (int h : m_handles) {
            CPlayManager::instance().close(h);
        }
    }
    std::shared_ptr<CPlayChannel> open(std::shared_ptr<playcore::DisplayTarget> target) {
        const int h = CPlayManager::instance().openChannel(std::move(target));
        m_handles.push_back(h);
        return CPlayManager::instance().channel(h);
    }
    static void push(CPlayChannel& c, const std::vector<AccessUnit>& aus, size_t from = 0,
                     playcore::VideoCodec codec = playcore::VideoCodec::Unknown) {
        for (size_t i = from; i < aus.size(); ++i) {
            ASSERT_TRUE(c.pushVideo(aus[i].bytes.data(), aus[i].bytes.size(), i * 3600, aus[i].key,
                                    codec, 5000));
        }
    }
    static bool settled(CPlayChannel& c, uint64_t decodedPlusDropped) {
        return waitFor(
            [&] {
                auto s = c.stats();
                return s.decoded + s.dropped >= decodedPlusDropped && c.idle();
            },
            20000);
    }
    std::vector<int> m_handles;
};

TEST_F(PlayChannelTest, DecodesH264AndH265FromTheStreamAlone) {
    for (bool hevc : {false, true}) {
        auto aus = units(hevc ? "a.hevc" : "a.h264", hevc);
        ASSERT_EQ(aus.size(), 50u);
        auto target = std::make_shared<RecordingTarget>();
        auto c = open(target);
        push(*c, aus);
        ASSERT_TRUE(settled(*c, 50)) << hevc;
        auto s = c->stats();
        EXPECT_EQ(s.decoded, 50u) << hevc;
        EXPECT_EQ(s.dropped, 0u) << hevc;
        EXPECT_EQ(s.keyFrames, 2u) << hevc;
        EXPECT_EQ(target->frames(), 50) << hevc;
        int w = 0, h = 0, y = 0;
        target->last(&w, &h, &y);
        EXPECT_EQ(w, 320);
        EXPECT_EQ(h, 240);
    }
}

// Each damage hits frame 30 (a P-frame of the second half): the channel drops what it cannot
// show and shows pictures again from the next key frame on.
TEST_F(PlayChannelTest, DamagedFramesAreDroppedUntilTheNextKeyFrame) {
    auto aus = units("a.h264");
    ASSERT_EQ(aus.size(), 50u);
    ASSERT_TRUE(aus[25].key);
    struct Case {
        const char* name;
        size_t from;                            // first frame pushed
        void (*damage)(std::vector<uint8_t>&);  // applied to frame 10
        uint64_t minDecoded;
    } cases[] = {
        {"starts with P-frames", 5, nullptr, 25},
        {"truncated NAL unit", 0, [](std::vector<uint8_t>& b) { b.resize(b.size() / 2); }, 35},
        {"too short to be a frame", 0, [](std::vector<uint8_t>& b) { b.resize(3); }, 35},
        {"garbage inside", 0,
         [](std::vector<uint8_t>& b) {
             for (size_t i = 6; i < b.size(); i += 3) {
                 b[i] = static_cast<uint8_t>(~b[i]);
             }
         },
         35},
        {"garbage appended", 0, [](std::vector<uint8_t>& b) { b.insert(b.end(), 4000, 0xA5); }, 35},
    };
    for (const auto& k : cases) {
        auto damaged = aus;
        if (k.damage) {
            k.damage(damaged[10].bytes);
        }
        auto target = std::make_shared<RecordingTarget>();
        auto c = open(target);
        push(*c, damaged, k.from);
        ASSERT_TRUE(settled(*c, 50 - k.from)) << k.name;
        auto s = c->stats();
        EXPECT_GE(s.decoded, k.minDecoded) << k.name;
        EXPECT_EQ(s.decoded + s.dropped, 50 - k.from) << k.name;
        EXPECT_EQ(static_cast<uint64_t>(target->frames()), s.decoded) << k.name;
    }
}

// A picture beyond the largest level's (8448 x 4352 here) is dropped, not decoded.
TEST_F(PlayChannelTest, FollowsAResolutionChange) {
    auto target = std::make_shared<RecordingTarget>();
    auto c = open(target);
    push(*c, units("a.h264"));
    push(*c, units("huge.h264"));
    push(*c, units("small.h264"));
    ASSERT_TRUE(settled(*c, 76));
    EXPECT_EQ(c->stats().decoded, 75u);
    EXPECT_EQ(c->stats().dropped, 1u);
    int w = 0, h = 0, y = 0;
    target->last(&w, &h, &y);
    EXPECT_EQ(w, 176);
    EXPECT_EQ(h, 144);
}

TEST_F(PlayChannelTest, SnapshotsColourRegionAndDrawHook) {
    auto aus = units("a.h264");
    auto target = std::make_shared<RecordingTarget>();
    auto c = open(target);
    std::atomic<int> hooks{0};
    c->setDrawHook([&](void* ctx) {
        EXPECT_EQ(ctx, target.get());
        ++hooks;
    });
    orlextest::TempDir tmp("playcore");
    EXPECT_FALSE(c->capture(tmp.file("none.bmp"), playcore::SnapshotFormat::Bmp));
    push(*c, aus, 0);
    ASSERT_TRUE(settled(*c, 50));
    EXPECT_EQ(hooks.load(), 50);
    for (auto format : {playcore::SnapshotFormat::Bmp, playcore::SnapshotFormat::Jpeg}) {
        const std::string path =
            tmp.file(format == playcore::SnapshotFormat::Bmp ? "shot.bmp" : "shot.jpg");
        ASSERT_TRUE(c->capture(path, format));
        auto v = orlextest::ffprobeValues(
            path, {"-show_entries", "stream=width,height,codec_name", "-select_streams", "v"});
        EXPECT_EQ(v["width"], "320");
        EXPECT_EQ(v["height"], "240");
        EXPECT_EQ(v["codec_name"], format == playcore::SnapshotFormat::Bmp ? "bmp" : "mjpeg");
    }
    int w = 0, h = 0, plainY = 0, brightY = 0;
    target->last(&w, &h, &plainY);
    // Brighter picture, shown again at once; then only a corner of it.
    c->setColour(playcore::Colour{110, 64, 64, 64});
    c->refresh();
    ASSERT_TRUE(waitFor([&] { return target->frames() == 51; }));
    target->last(&w, &h, &brightY);
    EXPECT_GT(brightY, plainY);
    c->setColour(playcore::Colour{});
    c->setRegion(playcore::Region{10, 20, 170, 140});
    c->refresh();
    ASSERT_TRUE(waitFor([&] { return target->frames() == 52; }));
    target->last(&w, &h, &brightY);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
}

TEST_F(PlayChannelTest, ScalesToTheTargetsSize) {
    auto target = std::make_shared<RecordingTarget>();
    target->m_targetW = 160;
    target->m_targetH = 96;
    auto c = open(target);
    push(*c, units("a.hevc", true));
    ASSERT_TRUE(settled(*c, 50));
    int w = 0, h = 0, y = 0;
    target->last(&w, &h, &y);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 96);
}

TEST_F(PlayChannelTest, DecodesAndPlaysG711) {
    auto c = open(nullptr);
    const auto tone = streams().read("tone.al");
    ASSERT_EQ(tone.size(), 8000u);
    ASSERT_TRUE(c->setAudioFormat(playcore::AudioCodec::G711A, 8000, 1));
    EXPECT_FALSE(c->setAudioFormat(playcore::AudioCodec::G711A, 0, 1));
    for (size_t at = 0; at < 4000; at += 320) {
        c->pushAudioFrame(tone.data() + at, 320);
    }
    ASSERT_TRUE(waitFor([&] { return c->stats().audioSamples >= 4000 && c->idle(); }));
    EXPECT_EQ(c->stats().audioPlayed, 0u);  // sound is off
    c->setSound(true);
    for (size_t at = 4000; at + 320 <= tone.size(); at += 320) {
        c->pushAudioFrame(tone.data() + at, 320);
    }
    ASSERT_TRUE(waitFor([&] { return c->stats().audioSamples >= 7840 && c->idle(); }));
    EXPECT_EQ(c->stats().audioPlayed, 3840u * 2);
}

// Another thread closes channels while their frames decode; 36 channels open and close in
// rounds. ASan finds leaks and use after free, TSan races.
TEST_F(PlayChannelTest, ChannelsCloseWhileDecodingAndReopenInRounds) {
    auto aus = units("a.h264");
    for (int round = 0; round < 3; ++round) {
        std::vector<int> handles;
        for (int i = 0; i < 36; ++i) {
            handles.push_back(CPlayManager::instance().openChannel(
                std::make_shared<playcore::FrameCounterTarget>()));
            ASSERT_GT(handles.back(), 0);
        }
        std::atomic<bool> run{true};
        std::thread pusher([&] {
            for (size_t i = 0; run && i < aus.size(); ++i) {
                for (int h : handles) {
                    pushFrameData(h, aus[i].bytes.data(), static_cast<int>(aus[i].bytes.size()),
                                  static_cast<unsigned>(i * 3600), aus[i].key ? 0 : 1);
                }
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int h : handles) {
            closeStream(h);
        }
        run = false;
        pusher.join();
        for (int h : handles) {
            EXPECT_FALSE(CPlayManager::instance().channel(h)) << h;
        }
    }
    EXPECT_EQ(CPlayManager::instance().openCount(), 0);
}

}  // namespace
