#include <gtest/gtest.h>

#include <sstream>

#include "FrameSink.h"
#include "TestBits.h"
#include "muxcore/CDemuxBase.h"

using namespace ORLEX::Media;
using namespace muxtest;

namespace {

// Exposes the gathering and flush operations a derived demultiplexer uses.
class TestDemux : public CDemuxBase {
public:
    int input(const unsigned char*, int) override { return 0; }
    int add(const Bytes& b) {
        return copyToVideoBuf(reinterpret_cast<const char*>(b.data()),
                              static_cast<unsigned>(b.size()));
    }
    int addAudio(const Bytes& b) {
        return copyToAudioBuf(reinterpret_cast<const char*>(b.data()),
                              static_cast<unsigned>(b.size()));
    }
    void flush(int enc, uint64_t pts, int nal) { handleFrame(enc, pts, nal); }
    void flushAudio(int enc, uint64_t pts) { handleAudioFrame(enc, pts); }
    std::string stats() const {
        std::ostringstream os;
        toStream(os);
        return os.str();
    }
};

Bytes spsPpsIdr() {
    Bytes b;
    append(b, nal({0x67}, {0x42, 0x00, 0x1F}));
    append(b, nal({0x68}, {0xCE, 0x3C}));
    append(b, nal({0x65}, {0x88, 0x84, 0x00, 0x33}));
    return b;
}

}  // namespace

TEST(DemuxBase, FrameTypes) {
    struct {
        int enc, nal;
        FrameType type;
    } cases[] = {{2, 5, FRAME_TYPE_I},     {2, 1, FRAME_TYPE_P},      {2, 3, FRAME_TYPE_B},
                 {2, 7, FRAME_TYPE_OTHER}, {2, -1, FRAME_TYPE_OTHER}, {3, 19, FRAME_TYPE_I},
                 {3, 1, FRAME_TYPE_P},     {3, 32, FRAME_TYPE_OTHER}, {3, -1, FRAME_TYPE_P},
                 {3, 48, FRAME_TYPE_P},    {4, 5, FRAME_TYPE_OTHER}};
    for (auto c : cases) {
        EXPECT_EQ(CDemuxBase::getVideoFrameType(c.enc, c.nal), c.type) << c.enc << "/" << c.nal;
    }
    Bytes two = spsPpsIdr();
    EXPECT_TRUE(CDemuxBase::isMutiNal(two.data(), static_cast<unsigned>(two.size())));
    Bytes one = nal({0x65}, {0x88}, false);
    EXPECT_FALSE(CDemuxBase::isMutiNal(one.data(), static_cast<unsigned>(one.size())));
}

TEST(DemuxBase, FlushWholeOrSplit) {
    TestDemux d;
    FrameSink sink;
    d.setOwner(&sink);
    d.flush(2, 1, 5);
    EXPECT_TRUE(sink.frames.empty());

    Bytes au = spsPpsIdr();
    ASSERT_EQ(d.add(au), 0);
    d.flush(2, 900, 5);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0].bytes, au);
    EXPECT_EQ(sink.frames[0].info.frameType, FRAME_TYPE_I);
    EXPECT_EQ(sink.frames[0].info.pts, 900u);
    EXPECT_EQ(sink.frames[0].info.stream, 1);
    EXPECT_EQ(d.getVideodataSize(), 0);

    sink.frames.clear();
    d.add(au);
    d.flush(2, 900, -1);
    ASSERT_EQ(sink.frames.size(), 3u);
    EXPECT_EQ(sink.frames[0].info.nal, 7);
    EXPECT_EQ(sink.frames[1].info.nal, 8);
    EXPECT_EQ(sink.frames[2].info.nal, 5);
    EXPECT_EQ(sink.frames[2].info.frameType, FRAME_TYPE_I);
    EXPECT_EQ(sink.frames[2].bytes, Bytes(au.end() - 9, au.end()));
    EXPECT_EQ(d.maxFrameSize(), static_cast<int>(au.size()));  // never decreases

    // Parameter sets only, delivered at once: both units come out, the trailing
    // PPS (no start code behind it) included.
    sink.frames.clear();
    d.setNoVclNalCache(false);
    Bytes ps(au.begin(), au.end() - 8);
    d.add(ps);
    d.flush(2, 0, 8);
    ASSERT_EQ(sink.frames.size(), 2u);
    EXPECT_EQ(sink.frames[0].info.nal, 7);
    EXPECT_EQ(sink.frames[1].info.nal, 8);

    // H.265: VPS and a slice with a 3-byte start code; the slice runs to the end.
    sink.frames.clear();
    Bytes h;
    append(h, nal({0x40, 0x01}, {0x0C, 0x01}));
    append(h, nal({0x26, 0x01}, {0xAF, 0x00, 0x00, 0x00, 0x00, 0x01, 0x99}, false));
    d.add(h);
    d.flush(3, 7, -1);
    ASSERT_EQ(sink.frames.size(), 2u);
    EXPECT_EQ(sink.frames[0].info.nal, 32);
    EXPECT_EQ(sink.frames[1].info.nal, 19);
    EXPECT_EQ(sink.frames[1].info.length, 12);
}

TEST(DemuxBase, FilterNonVclUnits) {
    Bytes au;
    append(au, nal({0x09}, {0xF0}));
    append(au, nal({0x06}, {0x05, 0x80}, false));
    append(au, nal({0x41}, {0x9A, 0x11}, false));
    for (bool filter : {false, true}) {
        TestDemux d;
        FrameSink sink;
        d.setOwner(&sink);
        d.setFilterNoVclNal(filter);
        d.add(au);
        d.flush(2, 0, -1);
        ASSERT_EQ(sink.frames.size(), filter ? 1u : 3u);
        EXPECT_EQ(sink.frames.back().info.nal, 1);
    }
}

TEST(DemuxBase, BufferGrowthAndLimits) {
    TestDemux d;
    EXPECT_EQ(d.add(Bytes()), 0);
    Bytes big(204800, 0x11);
    ASSERT_EQ(d.add(big), 0);
    EXPECT_NE(d.stats().find("currert buffer size : 204800"), std::string::npos);
    ASSERT_EQ(d.add(Bytes(1, 0x22)), 0);
    EXPECT_NE(d.stats().find("currert buffer size : 212992"), std::string::npos);
    d.flush(2, 0, 5);  // no owner: dropped, buffer emptied
    EXPECT_EQ(d.getVideodataSize(), 0);

    TestDemux e;
    ASSERT_EQ(e.add(Bytes(204801, 0x33)), 0);
    // 204800 + 25 * 8192 + 8192: the length rounded down to 8192s, plus one step.
    EXPECT_NE(e.stats().find("currert buffer size : 417792"), std::string::npos);
    ASSERT_EQ(e.add(Bytes(417792 - 204801, 0x33)), 0);  // fills it exactly
    // 417792 + 12 * 8192 + 8192 = 524288: a capacity equal to the maximum is allowed.
    ASSERT_EQ(e.add(Bytes(12 * 8192, 0x44)), 0);
    int before = e.getVideodataSize();
    EXPECT_EQ(e.add(Bytes(9000, 0x55)), -1);
    EXPECT_EQ(e.getVideodataSize(), before);
    EXPECT_EQ(e.stats(),
              "\nmax video buffer size : 524288\ncurrert buffer size : 524288\nmax frame size : 0");

    EXPECT_EQ(d.addAudio(Bytes()), -1);
    EXPECT_EQ(d.addAudio(Bytes(8000, 1)), 0);
    EXPECT_EQ(d.addAudio(Bytes(200, 1)), -1);  // the audio buffer never grows
    FrameSink sink;
    d.setOwner(&sink);
    d.flushAudio(7, 33);
    ASSERT_EQ(sink.frames.size(), 1u);
    EXPECT_EQ(sink.frames[0].info.frameType, FRAME_TYPE_AUDIO);
    EXPECT_EQ(sink.frames[0].info.stream, 2);
    EXPECT_EQ(sink.frames[0].info.length, 8000);
    EXPECT_EQ(d.getAudiodataSize(), 0);
}
