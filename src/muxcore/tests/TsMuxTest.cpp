#include <gtest/gtest.h>

#include "FrameSink.h"
#include "TestBits.h"
#include "bedrock/CDataBuffer.h"
#include "muxcore/CDemux.h"
#include "muxcore/CMpegTSMuxImp.h"
#include "muxcore/CMux.h"
#include "muxcore/CTSAdaptationField.h"
#include "muxcore/CTSStreamParser.h"
#include "testing/Bytes.h"

using namespace ORLEX::Media;
using namespace muxtest;

namespace {

// Gathers every packet the multiplexer emits as one 188-byte block.
class PacketSink : public CIMuxOwner {
public:
    void onMuxPacket(ORLEX::CDataBuffer* first) override {
        Bytes p;
        for (ORLEX::CDataBuffer* b = first; b != nullptr; b = b->next()) {
            p.insert(p.end(), b->rd_ptr(), b->wr_ptr());
        }
        packets.push_back(p);
    }
    Bytes all() const {
        Bytes a;
        for (const Bytes& p : packets) {
            append(a, p);
        }
        return a;
    }
    std::vector<Bytes> packets;
};

int pidOf(const Bytes& p) {
    return orlextest::be16(p, 1) & 0x1FFF;
}
int ccOf(const Bytes& p) {
    return p[3] & 0x0F;
}

struct Fixture {
    CMux mux;
    PacketSink sink;
    Fixture() {
        EXPECT_EQ(mux.init("MPEGTS"), 0);
        mux.setOwner(&sink);
        T_MediaInfo v{1, 1, 2};
        EXPECT_EQ(mux.addMedia(v), 0);
    }
    int send(const Bytes& data, int nal, uint64_t pts, int encodeType = 2, int stream = 1) {
        T_MediaFrameInfo f;
        f.data = data.data();
        f.length = static_cast<int>(data.size());
        f.nal = nal;
        f.pts = pts;
        f.encodeType = encodeType;
        f.stream = stream;
        return mux.inputData(f);
    }
};

}  // namespace

TEST(TsMux, InitAndStreamKinds) {
    CMux m;
    EXPECT_EQ(m.init("MPEGPS"), -1);
    T_MediaInfo v{1, 1, 2};
    EXPECT_EQ(m.addMedia(v), -1);  // no implementation
    ASSERT_EQ(m.init("MPEGTS"), 0);
    // Only H.264 video can be carried: the others are refused, not announced.
    struct {
        int kind, encode, result;
    } cases[] = {{1, 2, 0}, {1, 3, -1}, {2, 1, -1}, {1, 9, -1}, {3, 2, -1}};
    for (auto c : cases) {
        T_MediaInfo info{7, c.kind, c.encode};
        EXPECT_EQ(m.addMedia(info), c.result) << c.kind << "/" << c.encode;
    }
}

TEST(TsMux, IdrFrameLayout) {
    Fixture fx;
    Bytes idr(1000, 0x5A);
    ASSERT_EQ(fx.send(idr, 5, 90000), 0);
    auto& ps = fx.sink.packets;
    ASSERT_GE(ps.size(), 3u);
    for (const Bytes& p : ps) {
        ASSERT_EQ(p.size(), 188u);
        EXPECT_EQ(p[0], 0x47);
    }
    EXPECT_EQ(pidOf(ps[0]), 0);
    EXPECT_EQ(pidOf(ps[1]), 0x1000);
    // PAT and PMT parse back, and the PMT names the video PID as PCR PID.
    CTSStreamParser parser;
    Bytes psi = ps[0];
    append(psi, ps[1]);
    parser.load(psi.data(), static_cast<int>(psi.size()));
    T_TSPack pk;
    ASSERT_EQ(parser.readTSPack(pk), 0);
    T_TS_PAT pat;
    ASSERT_EQ(CTSStreamParser::parseTSPAT(pk, pat), 0);
    ASSERT_EQ(pat.programs.size(), 1u);
    EXPECT_EQ(pat.programs[0].PID, 0x1000);
    ASSERT_EQ(parser.readTSPack(pk), 0);
    T_TS_PMT pmt;
    ASSERT_EQ(CTSStreamParser::parseTSPMT(pk, pmt), 0);
    EXPECT_EQ(pmt.PCR_PID, 0x100);
    ASSERT_EQ(pmt.streams.size(), 1u);
    EXPECT_EQ(pmt.streams[0].stream_type, 0x1B);

    int expectCc = 0;
    size_t payload = 0;
    for (size_t i = 2; i < ps.size(); ++i) {
        EXPECT_EQ(pidOf(ps[i]), 0x100);
        EXPECT_EQ(ccOf(ps[i]), expectCc++);
    }
    // First packet: random access, PCR = frame time, PTS 200 ms ahead of it.
    const Bytes& first = ps[2];
    parser.load(first.data(), 188);
    ASSERT_EQ(parser.readTSPack(pk), 0);
    EXPECT_EQ(pk.payload_unit_start_indicator, 1);
    CTSAdaptationField af;
    ASSERT_EQ(af.parse(pk), 0);
    EXPECT_EQ(af.getAdaptationField().random_access_indicator, 1);
    EXPECT_EQ(af.getAdaptationField().PCR_flag, 1);
    EXPECT_EQ(af.getPCR().base, 90000u);
    EXPECT_EQ(af.getPCR().reserved, 63);
    AV_PES_Pakcet pes;
    ASSERT_EQ(CPSStreamParser::readPESPacket(pes, pk.payload, pk.payload_length), 0);
    EXPECT_EQ(pes.stream_id, 0xE0);
    EXPECT_EQ(pes.PES_packet_length, 0);
    EXPECT_EQ(CPSStreamParser::readTimeStamp(pes.optional_fields),
              90000u + CMpegTSMuxImp::kPtsDelay);
    EXPECT_EQ(Bytes(pes.payload, pes.payload + 6), (Bytes{0, 0, 0, 1, 0x09, 0xF0}));
    payload += pes.payload_length - 6;
    for (size_t i = 3; i < ps.size(); ++i) {
        parser.load(ps[i].data(), 188);
        ASSERT_EQ(parser.readTSPack(pk), 0);
        payload += pk.payload_length;
    }
    EXPECT_EQ(payload, idr.size());
}

TEST(TsMux, SmallFramesAndStuffing) {
    Fixture fx;
    ASSERT_EQ(fx.send(Bytes(10, 0x67), 7, 0), 0);  // SPS: no PCR, 153-byte field
    auto& ps = fx.sink.packets;
    ASSERT_EQ(ps.size(), 3u);  // PAT, PMT, SPS
    EXPECT_EQ(ps[2][3] >> 4, 3);
    EXPECT_EQ(ps[2][4], 153);
    EXPECT_EQ(ps[2][5], 0x00);  // flags: no PCR
    EXPECT_EQ(ps[2][6], 0xFF);

    ps.clear();
    ASSERT_EQ(fx.send(Bytes(100, 0x41), 1, 3600), 0);  // P frame: PCR and 56 stuffing bytes
    ASSERT_EQ(ps.size(), 1u);
    EXPECT_EQ(ps[0][4], 7 + 56);
    EXPECT_EQ(ps[0][5], 0x10);
    EXPECT_EQ(ps[0][4 + 1 + 7 + 55], 0xFF);
    EXPECT_EQ(ps[0][4 + 1 + 7 + 56], 0x00);  // PES start right after the stuffing

    ps.clear();
    ASSERT_EQ(fx.send(Bytes(156 + 183, 0x41), 1, 7200), 0);  // last chunk exactly 183
    ASSERT_EQ(ps.size(), 2u);
    EXPECT_EQ(ps[1][3] >> 4, 3);
    EXPECT_EQ(ps[1][4], 0);  // the one-byte adaptation field

    ps.clear();
    EXPECT_EQ(fx.send(Bytes(10, 1), 1, 0, 3), -1);     // H.265 frame
    EXPECT_EQ(fx.send(Bytes(10, 1), 1, 0, 2, 9), -1);  // unknown stream
    EXPECT_EQ(fx.send(Bytes(), 1, 0), -1);
    EXPECT_TRUE(ps.empty());
}

TEST(TsMux, PsiRepeatsAndRoundTrip) {
    Fixture fx;
    Bytes idr;
    append(idr, nal({0x67}, {0x42, 0x00, 0x1F}));
    append(idr, nal({0x68}, {0xCE, 0x3C}));
    append(idr, nal({0x65}, Bytes(3000, 0x22)));
    ASSERT_EQ(fx.send(idr, 5, 0), 0);
    std::vector<Bytes> ps;
    for (int i = 1; i <= 30; ++i) {
        ASSERT_EQ(fx.send(nal({0x41}, Bytes(400, static_cast<unsigned char>(i))), 1, 3600 * i), 0);
    }
    ps = fx.sink.packets;
    // PAT/PMT pairs at packet 0 and after every 40 frame packets, with the next
    // PSI continuity counter.
    std::vector<size_t> patAt;
    for (size_t i = 0; i < ps.size(); ++i) {
        if (pidOf(ps[i]) == 0) {
            patAt.push_back(i);
            EXPECT_EQ(pidOf(ps[i + 1]), 0x1000);
            EXPECT_EQ(ccOf(ps[i]), static_cast<int>(patAt.size() - 1) & 15);
        }
    }
    ASSERT_GE(patAt.size(), 2u);
    EXPECT_EQ(patAt[0], 0u);
    EXPECT_EQ(patAt[1], 42u);
    int cc = 0;
    for (const Bytes& p : ps) {
        if (pidOf(p) == 0x100) {
            EXPECT_EQ(ccOf(p), cc);
            cc = (cc + 1) & 15;
        }
    }
    // Our demultiplexer reads it back: each frame behind its delimiter.
    Bytes ts = fx.sink.all();
    CDemux d;
    FrameSink frames;
    ASSERT_EQ(d.init("MPEGTS", &frames), 0);
    d.inputData(ts.data(), static_cast<int>(ts.size()));
    d.flush();
    ASSERT_EQ(frames.frames.size(), 4u + 30 * 2);
    EXPECT_EQ(frames.frames[0].info.nal, 9);
    EXPECT_EQ(frames.frames[3].info.nal, 5);
    EXPECT_EQ(frames.frames[3].bytes, Bytes(idr.end() - 3005, idr.end()));
    EXPECT_EQ(frames.frames[3].info.pts, CMpegTSMuxImp::kPtsDelay);
    EXPECT_EQ(frames.frames.back().info.pts, 3600u * 30 + CMpegTSMuxImp::kPtsDelay);
}

TEST(TsMux, PcrFollowsTheLargestTimeAndStartsAgainAfterAJumpBack) {
    // Decode order of I P B B P B B, a step forward, then the source starts again
    // at 0 (more than a second back: no reordering).
    struct {
        uint64_t pts;
        uint64_t pcr;
        bool discontinuity;
    } frames[] = {{7200, 7200, false},   {18000, 18000, false},   {10800, 18000, false},
                  {14400, 18000, false}, {28800, 28800, false},   {21600, 28800, false},
                  {25200, 28800, false}, {200000, 200000, false}, {0, 0, true},
                  {3600, 3600, false}};
    Fixture fx;
    Bytes slice(50, 0x21);
    for (const auto& f : frames) {
        SCOPED_TRACE(f.pts);
        fx.sink.packets.clear();
        ASSERT_EQ(fx.send(slice, f.pts == 7200 ? 5 : 1, f.pts), 0);
        const Bytes& p = fx.sink.packets.back();
        CTSStreamParser parser;
        parser.load(p.data(), 188);
        T_TSPack pk;
        ASSERT_EQ(parser.readTSPack(pk), 0);
        CTSAdaptationField af;
        ASSERT_EQ(af.parse(pk), 0);
        ASSERT_EQ(af.getAdaptationField().PCR_flag, 1);
        EXPECT_EQ(af.getPCR().base, f.pcr);
        EXPECT_EQ(af.getAdaptationField().discontinuity_indicator, f.discontinuity ? 1 : 0);
        AV_PES_Pakcet pes;
        ASSERT_EQ(CPSStreamParser::readPESPacket(pes, pk.payload, pk.payload_length), 0);
        EXPECT_EQ(CPSStreamParser::readTimeStamp(pes.optional_fields),
                  f.pts + CMpegTSMuxImp::kPtsDelay);
    }
}
