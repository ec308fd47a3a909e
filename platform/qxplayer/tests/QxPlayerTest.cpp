// The player stand-in on files of the device format: playing into a window to the file-end
// message, the speed steps, pause and single frames, position, file time, sound, snapshots,
// colour, display region, the draw callback, files that are not of the format or cut short,
// H.265, and a device download played with the frame count ffprobe gives.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <memory>

#include "framesplit/Framesplit.h"
#include "platform/qxplayer/QxPlayer.h"
#include "platform/qxplayer/tests/VideoPanes.h"
#include "platform/tessera/TesseraSdk.h"
#include "testing/FfmpegStreams.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tools/devsim/MediaClip.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/XmFrames.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

using videotest::near;

constexpr UINT kFileEnd = WM_USER + 2;

// A recording of `seconds` of device 0's channel `channel` pattern, as the device sends it.
std::string writeDav(const std::string& path, int seconds, bool h265, int channel = 0) {
    devsim::ClipProfile p{352, 288, 25, h265};
    std::string error;
    auto clip = devsim::MediaClip::encode(p, 0, channel, &error);
    EXPECT_TRUE(clip) << error;
    std::string bytes;
    for (uint32_t n = 0; clip && n < static_cast<uint32_t>(seconds * p.fps); ++n) {
        const size_t k = n % clip->frameCount();
        bytes += devsim::xm::videoFrame(clip->frame(k), clip->key(k), h265, p.width, p.height,
                                        p.fps, 1767225600 + n / 25, static_cast<uint8_t>(n));
        bytes += devsim::xm::audioFrame(devsim::g711Block(false), false);
    }
    std::ofstream(path, std::ios::binary) << bytes;
    return bytes;
}

// Whole video frames in a device-format byte string.
uint64_t videoFrames(const std::string& bytes) {
    uint64_t n = 0;
    void* split = YTSP_Init();
    YTSP_InputData(split, reinterpret_cast<const unsigned char*>(bytes.data()),
                   static_cast<int32_t>(bytes.size()));
    while (DH_FRAME_INFO* f = YTSP_GetNextFrame(split)) {
        n += f->type == 1 && f->dataLength > 0;
    }
    YTSP_Free(split);
    return n;
}

class QxPlayerTest : public videotest::PanesTest {
protected:
    void SetUp() override {
        videotest::PanesTest::SetUp();
        ASSERT_EQ(QXP_Init(dlg.m_hWnd), 1);
    }
    void TearDown() override {
        EXPECT_EQ(QXP_Free(), 1);
        videotest::PanesTest::TearDown();
    }
    bool ended(int port) {
        for (const MSG& m : dlg.posted) {
            if (m.message == kFileEnd && m.wParam == static_cast<WPARAM>(port)) {
                return true;
            }
        }
        return false;
    }
    orlextest::TempDir m_tmp{"qxplayer"};
};

TEST_F(QxPlayerTest, PlaysAFileIntoAWindowToTheEnd) {
    const std::string file = m_tmp.file("four.dav");
    writeDav(file, 4, false, 2);
    ASSERT_EQ(QXP_OpenFile(85, file.c_str()), 1);
    EXPECT_EQ(QXP_OpenFile(85, file.c_str()), 0);  // the port is busy
    EXPECT_EQ(QXP_GetFileTime(85), 4);
    EXPECT_EQ(QXP_SetFileEndMsg(85, dlg.m_hWnd, kFileEnd), 1);
    ASSERT_EQ(QXP_Play(85, dlg.pane(0)), 1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QXP_Fast(85), 1) << i;
    }
    EXPECT_EQ(QXP_Fast(85), 0);  // 16x is the last step
    ASSERT_TRUE(driver.PumpUntil([&] { return ended(85); }, 30000));
    EXPECT_EQ(presented(0), 100u);
    EXPECT_FLOAT_EQ(QXP_GetPlayPos(85), 1.0f);
    const devsim::Rgb c = devsim::patternColour(0, 2);
    EXPECT_TRUE(near(paneColour(screenshot("qxplayer_file"), 0), c.r, c.g, c.b));
    EXPECT_EQ(QXP_Stop(85), 1);
    EXPECT_EQ(QXP_CloseFile(85), 1);
    EXPECT_EQ(QXP_GetFileTime(85), 0);
}

struct DrawCount {
    std::atomic<int> calls{0};
    std::atomic<int> withDc{0};
};

int onDraw(int32_t port, HDC dc, void* user) {
    auto* d = static_cast<DrawCount*>(user);
    ++d->calls;
    d->withDc += dc != nullptr && port == 86;
    return 0;
}

TEST_F(QxPlayerTest, PauseStepsPositionColourRegionSnapshotsAndDrawing) {
    const std::string file = m_tmp.file("eight.dav");
    writeDav(file, 8, false);
    ASSERT_EQ(QXP_OpenFile(86, file.c_str()), 1);
    DrawCount draws;
    ASSERT_EQ(QXP_SetDrawCallBack(86, onDraw, &draws), 1);
    uint8_t one = 1;
    EXPECT_EQ(QXP_SetOption(86, QXP_OPTION_FILE_MODE, &one), 1);
    EXPECT_EQ(QXP_SetOption(86, 77, &one), 0);
    ASSERT_EQ(QXP_Play(86, dlg.pane(1)), 1);
    ASSERT_TRUE(driver.PumpUntil([&] { return presented(1) >= 3; }, 20000));
    ASSERT_EQ(QXP_Pause(86, 1), 1);
    driver.PumpUntil([] { return false; }, 200);
    const uint64_t paused = presented(1);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(QXP_OneByOne(86), 1);
    }
    ASSERT_TRUE(driver.PumpUntil([&] { return presented(1) == paused + 3; }, 10000));
    driver.PumpUntil([] { return false; }, 200);
    EXPECT_EQ(presented(1), paused + 3);  // one picture per step, no more
    EXPECT_GT(draws.withDc.load(), 0);
    // Key frames every 2 s of 8: half way is a key frame.
    ASSERT_EQ(QXP_SetPlayPos(86, 0.5f), 1);
    EXPECT_EQ(QXP_SetPlayPos(86, 1.5f), 0);
    ASSERT_EQ(QXP_OneByOne(86), 1);
    ASSERT_TRUE(driver.PumpUntil([&] { return QXP_GetPlayPos(86) > 0.49f; }, 10000));
    EXPECT_NEAR(QXP_GetPlayPos(86), 0.505f, 0.006f);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QXP_Slow(86), 1) << i;
    }
    EXPECT_EQ(QXP_Slow(86), 0);
    // Colour round trip and a brighter picture.
    EXPECT_EQ(QXP_SetColor(86, 0, 129, 64, 64, 64), 0);
    ASSERT_EQ(QXP_SetColor(86, 0, 100, 70, 80, 64), 1);
    int32_t b = 0, k = 0, s = 0, h = 0;
    ASSERT_EQ(QXP_GetColor(86, 0, &b, &k, &s, &h), 1);
    EXPECT_EQ(b, 100);
    EXPECT_EQ(k, 70);
    EXPECT_EQ(s, 80);
    EXPECT_EQ(h, 64);
    // Snapshots are the decoded picture, whole.
    for (const char* name : {"shot.bmp", "shot.jpg"}) {
        const std::string pic = m_tmp.file(name);
        ASSERT_EQ(QXP_CapturePicture(86, pic.c_str()), 1) << name;
        auto v = orlextest::ffprobeValues(pic, {"-show_entries", "stream=width,height"});
        EXPECT_EQ(v["width"], "352") << name;
        EXPECT_EQ(v["height"], "288") << name;
    }
    int32_t w = 0, ht = 0;
    ASSERT_EQ(QXP_GetPictureSize(86, &w, &ht), 1);
    EXPECT_EQ(w, 352);
    EXPECT_EQ(ht, 288);
    // The white square's row only: the pane then shows grey-white where the colour was.
    RECT middle{0, 120, 352, 168};
    const uint64_t before = presented(1);
    ASSERT_EQ(QXP_SetDisplayRegion(86, 0, nullptr, &middle, 1), 1);
    ASSERT_TRUE(driver.PumpUntil([&] { return presented(1) > before; }, 10000));
    EXPECT_EQ(QXP_Refresh(86), 1);
    screenshot("qxplayer_region");
    EXPECT_EQ(QXP_PlaySound(86), 1);
    EXPECT_EQ(QXP_StopSound(), 1);
    EXPECT_EQ(QXP_SetDrawCallBack(86, nullptr, nullptr), 1);
    EXPECT_EQ(QXP_CloseFile(86), 1);
    EXPECT_EQ(QXP_CapturePicture(86, m_tmp.file("none.bmp").c_str()), 0);
    EXPECT_EQ(QXP_Pause(86, 0), 0);
}

TEST_F(QxPlayerTest, FilesNotOfTheFormatFailToOpen) {
    const std::string good = m_tmp.file("good.dav");
    const std::string bytes = writeDav(good, 2, false);
    struct Case {
        const char* name;
        std::string content;
    } cases[] = {
        {"empty", ""},
        {"text", "not a recording at all\n"},
        {"random",
         [] {
             std::string r(50000, '\0');
             uint32_t x = 12345;
             for (char& ch : r) {
                 x = x * 1103515245u + 12345u;
                 ch = static_cast<char>(x >> 24);
             }
             return r;
         }()},
        {"audio only", devsim::xm::audioFrame(devsim::g711Block(true), true)},
        {"start codes without frames", std::string("\0\0\1\xAD\0\0\1\xAC\0\0\1\xA0", 12)},
    };
    for (const auto& c : cases) {
        const std::string path = m_tmp.file(std::string(c.name) + ".dav");
        std::ofstream(path, std::ios::binary) << c.content;
        EXPECT_EQ(QXP_OpenFile(87, path.c_str()), 0) << c.name;
    }
    EXPECT_EQ(QXP_OpenFile(87, m_tmp.file("missing.dav").c_str()), 0);
    EXPECT_EQ(QXP_OpenFile(87, nullptr), 0);
    EXPECT_EQ(QXP_OpenFile(-1, good.c_str()), 0);
    EXPECT_EQ(QXP_OpenFile(QXP_MAX_PORT + 1, good.c_str()), 0);
    // Forty failures leave the port usable.
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(QXP_OpenFile(87, m_tmp.file("text.dav").c_str()), 0);
    }
    ASSERT_EQ(QXP_OpenFile(87, good.c_str()), 1);
    EXPECT_EQ(QXP_GetFileTime(87), 2);
    EXPECT_EQ(QXP_CloseFile(87), 1);
}

TEST_F(QxPlayerTest, CutFileAndH265PlayWhatTheyHold) {
    const std::string cut = m_tmp.file("cut.dav");
    std::string bytes = writeDav(cut, 4, false);
    bytes.resize(bytes.size() * 6 / 10);  // ends in the middle of a frame
    std::ofstream(cut, std::ios::binary | std::ios::trunc) << bytes;
    const std::string hevc = m_tmp.file("hevc.dav");
    writeDav(hevc, 2, true, 1);
    for (int port : {88, 89}) {
        ASSERT_EQ(QXP_OpenFile(port, port == 88 ? cut.c_str() : hevc.c_str()), 1) << port;
        ASSERT_EQ(QXP_SetFileEndMsg(port, dlg.m_hWnd, kFileEnd), 1);
        ASSERT_EQ(QXP_Play(port, dlg.pane(port - 86)), 1);
        QXP_Fast(port);
        QXP_Fast(port);
    }
    ASSERT_TRUE(driver.PumpUntil([&] { return ended(88) && ended(89); }, 30000));
    EXPECT_EQ(presented(2), videoFrames(bytes));  // every whole frame before the cut
    EXPECT_LT(presented(2), 100u);
    EXPECT_EQ(presented(3), 50u);
    const devsim::Rgb c = devsim::patternColour(0, 1);
    EXPECT_TRUE(near(paneColour(screenshot("qxplayer_cut_hevc"), 3), c.r, c.g, c.b));
}

// A device download, unwrapped to its H.264 frames, counts as many frames for ffprobe as
// the player shows.
TEST_F(QxPlayerTest, DownloadPlaysWithTheFrameCountFfprobeGives) {
    devsim::SimOptions o = devsim_test::loopbackOptions(1);
    o.upgradeDir = m_tmp.path();
    devsim::Simulator sim(o);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    ASSERT_EQ(SDK_Init(nullptr, nullptr), 1);
    const int32_t id =
        SDK_Login("127.0.0.1", sim.device(0).port, "admin", "admin", nullptr, nullptr, 0, nullptr);
    ASSERT_NE(id, 0);
    SDK_TIME from{2026, 3, 1, 10, 0, 0}, to{2026, 3, 1, 10, 0, 3};
    const std::string file = m_tmp.file("download.dav");
    const int32_t dl = SDK_DownloadByTime(id, 0, 0, &from, &to, file.c_str(), nullptr, nullptr);
    ASSERT_NE(dl, 0);
    int32_t total = 0, done = 0;
    ASSERT_TRUE(driver.PumpUntil(
        [&] { return SDK_GetDownloadPos(dl, &total, &done) == 1 && total > 0 && done == total; },
        20000));
    EXPECT_EQ(SDK_StopDownload(dl), 1);
    SDK_Cleanup();

    const orlextest::Bytes bytes = orlextest::readFile(file);
    std::string h264;
    void* split = YTSP_Init();
    YTSP_InputData(split, bytes.data(), static_cast<int32_t>(bytes.size()));
    while (DH_FRAME_INFO* f = YTSP_GetNextFrame(split)) {
        if (f->type == 1) {
            h264.append(reinterpret_cast<const char*>(f->data), f->dataLength);
        }
    }
    YTSP_Free(split);
    const std::string es = m_tmp.file("download.h264");
    std::ofstream(es, std::ios::binary) << h264;
    auto v = orlextest::ffprobeValues(
        es, {"-count_frames", "-select_streams", "v", "-show_entries", "stream=nb_read_frames"});
    ASSERT_EQ(v["nb_read_frames"], "75");

    ASSERT_EQ(QXP_OpenFile(90, file.c_str()), 1);
    EXPECT_EQ(QXP_GetFileTime(90), 3);
    ASSERT_EQ(QXP_SetFileEndMsg(90, dlg.m_hWnd, kFileEnd), 1);
    ASSERT_EQ(QXP_Play(90, dlg.pane(0)), 1);
    for (int i = 0; i < 4; ++i) {
        QXP_Fast(90);
    }
    ASSERT_TRUE(driver.PumpUntil([&] { return ended(90); }, 30000));
    EXPECT_EQ(std::to_string(presented(0)), v["nb_read_frames"]);
}

}  // namespace
