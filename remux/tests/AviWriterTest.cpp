// AVI writer: RIFF structure, stream headers and formats, index flags, frame
// rate sources and the refusals.

#include <gtest/gtest.h>

#include <map>

#include "TestStreams.h"
#include "remux/CAviFile.h"
#include "testing/Bytes.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using namespace remuxtest;
using ORLEX::Media::CAviFile;
using orlextest::le16;
using orlextest::le32;
using orlextest::readFile;
using orlextest::TempDir;

namespace {

struct Chunk {
    std::string id;
    size_t at;  // offset of the data
    uint32_t size;
};

// A parsed AVI: the chunks in file order, lists entered.
struct Avi {
    Bytes file;
    std::vector<Chunk> chunks;
    std::string error;

    explicit Avi(const std::string& path) : file(readFile(path)) {
        if (file.size() < 12 || std::string(file.begin(), file.begin() + 4) != "RIFF" ||
            le32(file, 4) != file.size() - 8) {
            error = "bad RIFF header";
            return;
        }
        walk(12, file.size());
    }
    void walk(size_t at, size_t end) {
        while (at + 8 <= end) {
            std::string id(file.begin() + long(at), file.begin() + long(at + 4));
            uint32_t size = le32(file, at + 4);
            if (at + 8 + size > end) {
                error = "chunk " + id + " passes its parent";
                return;
            }
            if (id == "LIST") {
                chunks.push_back(
                    {std::string(file.begin() + long(at + 8), file.begin() + long(at + 12)), at + 8,
                     size});
                walk(at + 12, at + 8 + size);
            } else {
                chunks.push_back({id, at + 8, size});
            }
            at += 8 + size + (size & 1);
        }
    }
    std::vector<const Chunk*> all(const std::string& id) const {
        std::vector<const Chunk*> out;
        for (const Chunk& c : chunks) {
            if (c.id == id) {
                out.push_back(&c);
            }
        }
        return out;
    }
    uint32_t u32(const Chunk* c, size_t off) const { return le32(file, c->at + off); }
    uint16_t u16(const Chunk* c, size_t off) const { return le16(file, c->at + off); }
};

class RemuxAviWriter : public ::testing::Test {
protected:
    std::string path(const char* name = "out.avi") const { return m_dir.file(name); }
    TempDir m_dir;
};

TEST_F(RemuxAviWriter, VideoWaitsForTheFirstSps) {
    CAviFile w;
    w.setVideoInfo(0, 0, 0, 0);
    ASSERT_EQ(0, w.open(path().c_str()));
    Bytes p = h264P();
    Bytes key = cat({h264Sps(320, 240, 1, 50), nal({0x68}, {0xCE, 0x38, 0x80}), h264Idr()});
    EXPECT_EQ(-1, w.writeVideo(p.data(), int(p.size()), 0, 1));
    EXPECT_EQ(0, w.writeVideo(key.data(), int(key.size()), 40, 0));
    EXPECT_EQ(0, w.writeVideo(p.data(), int(p.size()), 80, 1));
    EXPECT_EQ(0, w.writeVideo(p.data(), int(p.size()), 120, 0));  // the data says: no IDR
    w.close();

    Avi avi(path());
    ASSERT_EQ("", avi.error);
    auto avih = avi.all("avih");
    ASSERT_EQ(1u, avih.size());
    EXPECT_EQ(40000u, avi.u32(avih[0], 0));  // 25 fps from the SPS timing
    EXPECT_EQ(3u, avi.u32(avih[0], 16));     // total frames
    EXPECT_EQ(1u, avi.u32(avih[0], 24));     // streams: no empty audio stream
    EXPECT_EQ(320u, avi.u32(avih[0], 32));
    EXPECT_EQ(240u, avi.u32(avih[0], 36));
    auto strh = avi.all("strh");
    ASSERT_EQ(1u, strh.size());
    EXPECT_EQ("vids", std::string(avi.file.begin() + long(strh[0]->at),
                                  avi.file.begin() + long(strh[0]->at + 4)));
    EXPECT_EQ(1u, avi.u32(strh[0], 20));   // dwScale
    EXPECT_EQ(25u, avi.u32(strh[0], 24));  // dwRate
    EXPECT_EQ(3u, avi.u32(strh[0], 32));   // dwLength
    auto strf = avi.all("strf");
    ASSERT_EQ(1u, strf.size());
    ASSERT_EQ(40u, strf[0]->size);
    EXPECT_EQ(40u, avi.u32(strf[0], 0));
    EXPECT_EQ(320u, avi.u32(strf[0], 4));
    EXPECT_EQ(240u, avi.u32(strf[0], 8));
    EXPECT_EQ(1u, avi.u16(strf[0], 12));
    EXPECT_EQ(24u, avi.u16(strf[0], 14));
    EXPECT_EQ("H264", std::string(avi.file.begin() + long(strf[0]->at + 16),
                                  avi.file.begin() + long(strf[0]->at + 20)));
    auto strn = avi.all("strn");
    ASSERT_EQ(1u, strn.size());
    EXPECT_EQ(path().substr(0, 63),
              std::string(reinterpret_cast<const char*>(&avi.file[strn[0]->at])));

    // One chunk per frame; idx1 points at each, only the IDR frame is key.
    auto movi = avi.all("movi");
    auto frames = avi.all("00dc");
    auto idx = avi.all("idx1");
    ASSERT_EQ(1u, movi.size());
    ASSERT_EQ(3u, frames.size());
    ASSERT_EQ(1u, idx.size());
    ASSERT_EQ(3u * 16, idx[0]->size);
    EXPECT_EQ(CAviFile::kMoviOffset, movi[0]->at - 8);
    const uint32_t flags[] = {0x10, 0, 0};
    const Bytes* data[] = {&key, &p, &p};
    for (size_t i = 0; i < 3; ++i) {
        size_t e = idx[0]->at + 16 * i;
        EXPECT_EQ("00dc", std::string(avi.file.begin() + long(e), avi.file.begin() + long(e + 4)));
        EXPECT_EQ(flags[i], le32(avi.file, e + 4)) << i;
        EXPECT_EQ(frames[i]->at - 8, movi[0]->at + le32(avi.file, e + 8));
        EXPECT_EQ(data[i]->size(), le32(avi.file, e + 12));
        EXPECT_EQ(*data[i], Bytes(avi.file.begin() + long(frames[i]->at),
                                  avi.file.begin() + long(frames[i]->at + frames[i]->size)));
    }
}

TEST_F(RemuxAviWriter, SpsBehindAnAccessUnitDelimiterIsFound) {
    CAviFile w;
    w.setVideoInfo(0, 0, 0, 0);
    ASSERT_EQ(0, w.open(path().c_str()));
    Bytes key = cat({nal({0x09}, {0xF0}), h264Sps(176, 144, 1, 30), h264Idr()});
    EXPECT_EQ(0, w.writeVideo(key.data(), int(key.size()), 0, 0));
    Bytes spsAfterSlice = cat({h264P(), h264Sps(64, 64)});
    CAviFile late;
    late.setVideoInfo(0, 0, 0, 0);
    ASSERT_EQ(0, late.open(path("late.avi").c_str()));
    EXPECT_EQ(-1, late.writeVideo(spsAfterSlice.data(), int(spsAfterSlice.size()), 0, 1));
    w.close();
    Avi avi(path());
    ASSERT_EQ("", avi.error);
    auto strf = avi.all("strf");
    ASSERT_EQ(1u, strf.size());
    EXPECT_EQ(176u, avi.u32(strf[0], 4));
    EXPECT_EQ(144u, avi.u32(strf[0], 8));
    EXPECT_EQ(15u, avi.u32(avi.all("strh")[0], 24));  // 30 / (2 x 1)
}

TEST_F(RemuxAviWriter, UnreadableSpsIsReportedAndRefused) {
    CAviFile w;
    w.setVideoInfo(0, 0, 0, 0);
    ASSERT_EQ(0, w.open(path().c_str()));
    Bytes bad = cat({h264Sps(320, 240, 0, 0, 40), h264Idr()});
    testing::internal::CaptureStdout();
    EXPECT_EQ(-1, w.writeVideo(bad.data(), int(bad.size()), 0, 0));
    EXPECT_EQ("with :0heigt :0\n", testing::internal::GetCapturedStdout());
    EXPECT_EQ(0, w.videoFrames());
}

TEST_F(RemuxAviWriter, H265StreamTakesItsSizeAndVpsRate) {
    {
        CAviFile w;
        w.setVideoInfo(3, 0, 0, 0);
        ASSERT_EQ(0, w.open(path().c_str()));
        Bytes key = cat({h265Vps(1001, 30000), h265Sps(352, 288), h265Pps(), h265Idr()});
        Bytes trail = h265Trail();
        EXPECT_EQ(-1, w.writeVideo(trail.data(), int(trail.size()), 0, 1));
        EXPECT_EQ(0, w.writeVideo(key.data(), int(key.size()), 0, 0));
        EXPECT_EQ(0, w.writeVideo(trail.data(), int(trail.size()), 33, 1));
    }  // the destructor finishes the file
    Avi avi(path());
    ASSERT_EQ("", avi.error);
    auto strf = avi.all("strf");
    ASSERT_EQ(1u, strf.size());
    EXPECT_EQ(352u, avi.u32(strf[0], 4));
    EXPECT_EQ(288u, avi.u32(strf[0], 8));
    EXPECT_EQ("HEVC", std::string(avi.file.begin() + long(strf[0]->at + 16),
                                  avi.file.begin() + long(strf[0]->at + 20)));
    auto strh = avi.all("strh");
    EXPECT_EQ(1001u, avi.u32(strh[0], 20));
    EXPECT_EQ(30000u, avi.u32(strh[0], 24));
    auto idx = avi.all("idx1");
    ASSERT_EQ(32u, idx[0]->size);
    EXPECT_EQ(0x10u, le32(avi.file, idx[0]->at + 4));
    EXPECT_EQ(0u, le32(avi.file, idx[0]->at + 20));
}

TEST_F(RemuxAviWriter, FrameRateFromStreamCallerOrPts) {
    struct {
        const char* name;
        uint32_t tick, scale;
        int value;
        int frames;
        uint32_t rate, rscale;
    } cases[] = {
        {"sps timing", 1001, 60000, 12, 3, 30000, 1001},
        {"caller value", 0, 0, 12, 3, 12, 1},
        {"pts spacing", 0, 0, 0, 5, 25, 1},
        {"nothing known", 0, 0, 0, 1, 30, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = path(c.name);
        {
            CAviFile w;
            w.setVideoInfo(0, c.value, 0, 0);
            ASSERT_EQ(0, w.open(file.c_str()));
            Bytes key = cat({h264Sps(64, 48, c.tick, c.scale), h264Idr()});
            for (int i = 0; i < c.frames; ++i) {
                ASSERT_EQ(0, w.writeVideo(key.data(), int(key.size()), 5000 + 40 * uint64_t(i), 0));
            }
        }
        Avi avi(file);
        ASSERT_EQ("", avi.error);
        auto strh = avi.all("strh");
        ASSERT_EQ(1u, strh.size());
        EXPECT_EQ(c.rscale, avi.u32(strh[0], 20));
        EXPECT_EQ(c.rate, avi.u32(strh[0], 24));
    }
}

TEST_F(RemuxAviWriter, AudioFormatOfTheRealCodec) {
    struct {
        const char* name;
        int codec, rate, channels, bits;
        uint16_t tag;
        uint32_t avgBytes;
        uint16_t align, bitsOut;
    } cases[] = {
        {"pcm", 0, 8000, 1, 16, 1, 16000, 2, 16},
        {"alaw", 1, 8000, 1, 16, 6, 8000, 1, 8},
        {"ulaw stereo", 2, 8000, 2, 16, 7, 16000, 2, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file = path(c.name);
        {
            CAviFile w;
            w.setVideoInfo(0, 0, 0, 0);
            w.setAudioInfo(c.codec, c.rate, c.channels, c.bits);
            ASSERT_EQ(0, w.open(file.c_str()));
            Bytes a(640, 0x55);
            Bytes key = cat({h264Sps(64, 48, 1, 50), h264Idr()});
            ASSERT_EQ(0, w.writeAudio(a.data(), 640, 0));  // before the video: stream 0
            ASSERT_EQ(0, w.writeVideo(key.data(), int(key.size()), 0, 0));
            ASSERT_EQ(0, w.writeAudio(a.data(), 640, 40));
        }
        Avi avi(file);
        ASSERT_EQ("", avi.error);
        auto strh = avi.all("strh");
        auto strf = avi.all("strf");
        ASSERT_EQ(2u, strh.size());
        ASSERT_EQ(2u, strf.size());
        EXPECT_EQ("auds", std::string(avi.file.begin() + long(strh[0]->at),
                                      avi.file.begin() + long(strh[0]->at + 4)));
        EXPECT_EQ(c.align, avi.u32(strh[0], 20));          // dwScale
        EXPECT_EQ(c.avgBytes, avi.u32(strh[0], 24));       // dwRate
        EXPECT_EQ(1280u / c.align, avi.u32(strh[0], 32));  // dwLength in blocks
        EXPECT_EQ(10240u, avi.u32(strh[0], 28 + 8));       // dwSuggestedBufferSize
        EXPECT_EQ(c.align, avi.u32(strh[0], 44));          // dwSampleSize
        ASSERT_EQ(18u, strf[0]->size);
        EXPECT_EQ(c.tag, avi.u16(strf[0], 0));
        EXPECT_EQ(c.channels, avi.u16(strf[0], 2));
        EXPECT_EQ(uint32_t(c.rate), avi.u32(strf[0], 4));
        EXPECT_EQ(c.avgBytes, avi.u32(strf[0], 8));
        EXPECT_EQ(c.align, avi.u16(strf[0], 12));
        EXPECT_EQ(c.bitsOut, avi.u16(strf[0], 14));
        EXPECT_EQ(2u, avi.all("00wb").size());
        EXPECT_EQ(1u, avi.all("01dc").size());
        auto idx = avi.all("idx1");
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(0x10u, le32(avi.file, idx[0]->at + 16 * i + 4));  // audio and the IDR
        }
    }
}

TEST_F(RemuxAviWriter, RefusalsLeaveNoEmptyStream) {
    std::string file = path();
    {
        CAviFile w;
        w.setVideoInfo(1, 0, 0, 0);  // a codec the writer cannot size
        Bytes key = cat({h264Sps(64, 48), h264Idr()});
        EXPECT_EQ(-1, w.writeVideo(key.data(), int(key.size()), 0, 0));  // no file yet
        ASSERT_EQ(0, w.open(file.c_str()));
        EXPECT_EQ(-1, w.writeVideo(key.data(), int(key.size()), 0, 0));
        Bytes a(100, 1);
        EXPECT_EQ(-1, w.writeAudio(a.data(), 100, 0));  // no audio set up
        w.setAudioInfo(0, 8000, 1, 0);
        EXPECT_EQ(-1, w.writeAudio(a.data(), 100, 0));  // PCM without a bit depth
        EXPECT_EQ(-1, w.writeAudio(nullptr, 100, 0));
    }
    Avi avi(file);
    ASSERT_EQ("", avi.error);
    EXPECT_TRUE(avi.all("strl").empty());
    EXPECT_EQ(0u, avi.all("idx1").at(0)->size);
    CAviFile closed;
    Bytes a(10, 1);
    EXPECT_EQ(-1, closed.writeAudio(a.data(), 10, 0));
    EXPECT_EQ(-1, closed.open((m_dir.file("missing") + "/x.avi").c_str()));
}

TEST_F(RemuxAviWriter, StopsBeforeTheSizeLimitWithAValidFile) {
    std::string file = path();
    int written = 0;
    {
        CAviFile w(8192);
        w.setVideoInfo(0, 25, 0, 0);
        ASSERT_EQ(0, w.open(file.c_str()));
        Bytes key = cat({h264Sps(64, 48), h264Idr(), Bytes(1000, 0x11)});
        for (int i = 0; i < 20; ++i) {
            if (w.writeVideo(key.data(), int(key.size()), 40 * uint64_t(i), 0) == 0) {
                ++written;
            }
        }
    }
    EXPECT_EQ(6, written);
    Avi avi(file);
    ASSERT_EQ("", avi.error);
    EXPECT_LE(avi.file.size(), 8192u);
    EXPECT_EQ(size_t(written), avi.all("00dc").size());
}

TEST_F(RemuxAviWriter, WriteErrorsAreReported) {
    CAviFile w;
    w.setVideoInfo(0, 0, 0, 0);
    ASSERT_EQ(0, w.open("/dev/full"));
    Bytes key = cat({h264Sps(64, 48), h264Idr(), Bytes(100000, 0x11)});
    EXPECT_EQ(-1, w.writeVideo(key.data(), int(key.size()), 0, 0));
    EXPECT_EQ(-1, w.writeVideo(key.data(), 100, 0, 0));  // no chunk after a broken one
}

}  // namespace
