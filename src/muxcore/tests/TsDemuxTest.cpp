#include <gtest/gtest.h>

#include "FrameSink.h"
#include "TestBits.h"
#include "TestTs.h"
#include "muxcore/CDemux.h"
#include "testing/TsStreams.h"

using namespace ORLEX::Media;
using namespace muxtest;

namespace {

Bytes h264Au(int n, bool idr, size_t sliceBytes) {
    Bytes au;
    append(au, nal({0x09}, {0xF0}));
    if (idr) {
        append(au, nal({0x67}, {0x42, 0x00, 0x1F, 0xAB}));
        append(au, nal({0x68}, {0xCE, 0x3C, 0x80}));
    }
    append(au, nal({0x06}, {0x05, 0x01, static_cast<unsigned char>(n), 0x80}, false));
    Bytes slice(sliceBytes, static_cast<unsigned char>(0x10 + n));
    append(au, nal({static_cast<unsigned char>(idr ? 0x65 : 0x41)}, slice, false));
    return au;
}

Bytes unitsOf(const std::vector<Frame>& frames) {
    Bytes all;
    for (const Frame& f : frames) {
        append(all, f.bytes);
    }
    return all;
}

}  // namespace

TEST(TsDemux, InitNames) {
    CDemux d;
    FrameSink sink;
    EXPECT_EQ(d.init(nullptr), -1);
    EXPECT_EQ(d.init("MPEGPS", &sink), -1);
    EXPECT_EQ(d.init("mpegts", &sink), -1);
    EXPECT_FALSE(d.getNoVclNalCache());
    EXPECT_EQ(d.flush(), -1);
    TsWriter w;
    w.pat(0x1000);
    w.pmt(0x1000, 0x100, {{0x1B, 0x100}});
    w.pes(0x100, 0, h264Au(0, true, 300));
    w.pes(0x100, 3600, h264Au(1, false, 300));
    EXPECT_EQ(d.inputData(w.out.data(), static_cast<int>(w.out.size())), 0);
    EXPECT_TRUE(sink.frames.empty());

    ASSERT_EQ(d.init("MPEGTS", &sink), 0);
    d.setNoVclNalCache(false);
    EXPECT_FALSE(d.getNoVclNalCache());
    d.setNoVclNalCache(true);
    EXPECT_TRUE(d.getNoVclNalCache());
}

TEST(TsDemux, DeliversUnitsWithTheirPtsAndFlushesAtEnd) {
    TsWriter w;
    w.pat(0x1000);
    // Audio listed first: the video entry is still chosen.
    w.pmt(0x1000, 0x100, {{0x0F, 0x101}, {0x1B, 0x100}});
    std::vector<Bytes> aus = {h264Au(0, true, 1000), h264Au(1, false, 183), h264Au(2, false, 5)};
    for (size_t i = 0; i < aus.size(); ++i) {
        w.pes(0x100, 9000 + 3600 * i, aus[i]);
    }
    CDemux d;
    FrameSink sink;
    ASSERT_EQ(d.init("MPEGTS", &sink), 0);
    ASSERT_EQ(d.inputData(w.out.data(), static_cast<int>(w.out.size())), 0);
    // Two access units out; the third waits for the next PES start or the flush.
    ASSERT_EQ(sink.frames.size(), 5u + 3u);
    int nals0[] = {9, 7, 8, 6, 5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(sink.frames[i].info.nal, nals0[i]);
        EXPECT_EQ(sink.frames[i].info.pts, 9000u);
        EXPECT_EQ(sink.frames[i].info.encodeType, 2);
    }
    EXPECT_EQ(sink.frames[7].info.pts, 12600u);
    EXPECT_EQ(sink.frames[7].info.frameType, FRAME_TYPE_P);
    ASSERT_EQ(d.flush(), 0);
    ASSERT_EQ(sink.frames.size(), 11u);
    EXPECT_EQ(sink.frames[10].info.pts, 16200u);
    Bytes expected;
    for (const Bytes& au : aus) {
        append(expected, au);
    }
    EXPECT_EQ(unitsOf(sink.frames), expected);
    ASSERT_EQ(d.flush(), 0);  // nothing left
    EXPECT_EQ(sink.frames.size(), 11u);
}

TEST(TsDemux, HevcSlicesRunToTheEnd) {
    Bytes au;
    append(au, nal({0x46, 0x01}, {0x50}));
    append(au, nal({0x40, 0x01}, {0x0C, 0x01}));
    append(au, nal({0x42, 0x01}, {0x01, 0x01}));
    append(au, nal({0x44, 0x01}, {0xC1}));
    append(au, nal({0x26, 0x01}, Bytes(400, 0xAB), false));
    append(au, nal({0x02, 0x01}, Bytes(50, 0xCD), false));  // second slice
    TsWriter w;
    w.pat(0x1000);
    w.pmt(0x1000, 0x100, {{0x24, 0x100}});
    w.pes(0x100, 0, au);
    CDemux d;
    FrameSink sink;
    ASSERT_EQ(d.init("MPEGTS", &sink), 0);
    d.inputData(w.out.data(), static_cast<int>(w.out.size()));
    d.flush();
    ASSERT_EQ(sink.frames.size(), 5u);
    EXPECT_EQ(sink.frames[1].info.nal, 32);
    EXPECT_EQ(sink.frames[4].info.nal, 19);
    EXPECT_EQ(sink.frames[4].info.encodeType, 3);
    EXPECT_EQ(sink.frames[4].info.frameType, FRAME_TYPE_I);
    EXPECT_EQ(sink.frames[4].bytes.size(), 3u + 2 + 400 + 3 + 2 + 50);
}

TEST(TsDemux, DamagedAndPartialInput) {
    TsWriter w;
    w.pat(0x1000);
    w.pmt(0x1000, 0x100, {{0x1B, 0x100}});
    Bytes au0 = h264Au(0, true, 500);
    Bytes au1 = h264Au(1, false, 20);
    w.pes(0x100, 0, au0);
    w.pes(0x100, 3600, au1);
    Bytes in = w.out;
    // A packet with a bad adaptation field length, between good ones: only it is lost.
    Bytes bad(188, 0xFF);
    bad[0] = 0x47;
    bad[1] = 0x01;
    bad[2] = 0x00;
    bad[3] = 0x30;
    bad[4] = 200;
    in.insert(in.begin() + 2 * 188, bad.begin(), bad.end());
    in.resize(in.size() + 100, 0x47);  // not a whole packet at the end
    CDemux d;
    FrameSink sink;
    ASSERT_EQ(d.init("MPEGTS", &sink), 0);
    d.inputData(in.data(), static_cast<int>(in.size()));
    d.flush();
    Bytes expected = au0;
    append(expected, au1);
    EXPECT_EQ(unitsOf(sink.frames), expected);
}

TEST(TsDemux, OversizedUnitIsDroppedWhole) {
    TsWriter w;
    w.pat(0x1000);
    w.pmt(0x1000, 0x100, {{0x1B, 0x100}});
    Bytes huge = h264Au(0, true, 600000);  // beyond the 512 KiB buffer limit
    Bytes next = h264Au(1, false, 100);
    w.pes(0x100, 0, huge);
    w.pes(0x100, 3600, next);
    CDemux d;
    FrameSink sink;
    ASSERT_EQ(d.init("MPEGTS", &sink), 0);
    d.inputData(w.out.data(), static_cast<int>(w.out.size()));
    d.flush();
    // No truncated or gapped unit: only the next access unit comes out.
    EXPECT_EQ(unitsOf(sink.frames), next);
    for (const Frame& f : sink.frames) {
        EXPECT_EQ(f.info.pts, 3600u);
    }
}

TEST(TsDemux, ProgramChoiceFollowsPatOrderAndStays) {
    const Bytes a = h264Au(0, true, 300);
    const Bytes b = h264Au(1, true, 300);
    struct Case {
        const char* name;
        bool firstPmtSent;  // program 1's PMT is in the stream
        int setting;        // setProgram
        Bytes expected;
    } cases[] = {
        {"first program in PAT order, its PMT coming second", true, 0, a},
        {"the program named", true, 2, b},
        {"the first program's PMT never comes", false, 0, b},
    };
    for (const Case& c : cases) {
        TsWriter w;
        w.pat({{0, 0x10}, {1, 0x1000}, {2, 0x1001}});  // program 0: the network PID
        for (int round = 0; round < 2; ++round) {
            w.pmt(0x1001, 0x200, {{0x1B, 0x200}}, 2);
            if (c.firstPmtSent) {
                w.pmt(0x1000, 0x100, {{0x1B, 0x100}}, 1);
            }
        }
        // A PMT on the first program's PID that names another program is not kept.
        w.pmt(0x1000, 0x300, {{0x1B, 0x300}}, 7);
        for (uint64_t t = 0; t < 3; ++t) {
            w.pes(0x100, 3600 * t, a);
            w.pes(0x200, 3600 * t, b);
            w.pes(0x300, 3600 * t, a);
        }
        CDemux d;
        FrameSink sink;
        ASSERT_EQ(d.init("MPEGTS", &sink), 0);
        d.setProgram(c.setting);
        d.inputData(w.out.data(), static_cast<int>(w.out.size()));
        d.flush();
        Bytes expected;
        for (int i = 0; i < 3; ++i) {
            append(expected, c.expected);
        }
        EXPECT_EQ(unitsOf(sink.frames), expected) << c.name;
    }
}

TEST(TsDemux, InputCutAnywhereAndPesHeaderOverTwoPackets) {
    TsWriter w;
    w.pat(0x1000);
    w.pmt(0x1000, 0x100, {{0x1B, 0x100}});
    std::vector<Bytes> aus = {h264Au(0, true, 700), h264Au(1, false, 90), h264Au(2, false, 400)};
    for (size_t i = 0; i < aus.size(); ++i) {
        w.pes(0x100, 9000 + 3600 * i, aus[i]);
    }
    auto demux = [](const Bytes& ts, size_t piece) {
        CDemux d;
        FrameSink sink;
        EXPECT_EQ(d.init("MPEGTS", &sink), 0);
        for (size_t at = 0; at < ts.size(); at += piece) {
            d.inputData(ts.data() + at, static_cast<int>(std::min(piece, ts.size() - at)));
        }
        d.flush();
        std::vector<std::pair<uint64_t, Bytes>> out;
        for (const Frame& f : sink.frames) {
            out.push_back({f.info.pts, f.bytes});
        }
        return out;
    };
    const auto whole = demux(w.out, w.out.size());
    ASSERT_EQ(whole.size(), 5u + 3u + 3u);
    EXPECT_EQ(whole.back().first, 16200u);
    for (size_t piece : {size_t(1), size_t(7), size_t(188), size_t(189), size_t(500)}) {
        EXPECT_EQ(demux(w.out, piece), whole) << piece;
    }
    // Garbage without a sync byte in front and between two packets.
    Bytes dirty(37, 0x11);
    append(dirty, Bytes(w.out.begin(), w.out.begin() + 2 * 188));
    dirty.insert(dirty.end(), 100, 0x22);
    dirty.insert(dirty.end(), w.out.begin() + 2 * 188, w.out.end());
    EXPECT_EQ(demux(dirty, 64), whole);
    // The PES header of every unit split after 12 bytes (inside its PTS).
    EXPECT_EQ(demux(orlextest::splitPesHeaders(w.out, 0x100, 12), 188), whole);
}
