#include <gtest/gtest.h>

#include <cstring>

#include "TestBits.h"
#include "bedrock/ByteOrder.h"
#include "bedrock/CDataBuffer.h"
#include "muxcore/CTSAdaptationField.h"
#include "muxcore/CTSStreamParser.h"
#include "muxcore/StreamType.h"
#include "muxcore/TsCrc32.h"

using namespace ORLEX::Media;
using namespace muxtest;

namespace {

Bytes packet(int pid, int afc, int afLength = -1, bool pusi = false) {
    Bytes p(188, 0xFF);
    p[0] = 0x47;
    ORLEX::Bytes::storeBE16(&p[1], static_cast<uint16_t>((pusi ? 0x4000 : 0) | (pid & 0x1FFF)));
    p[3] = static_cast<unsigned char>(afc << 4);
    if (afLength >= 0) {
        p[4] = static_cast<unsigned char>(afLength);
    }
    return p;
}

}  // namespace

TEST(TsCrc32, CheckValue) {
    const char* check = "123456789";
    EXPECT_EQ(tsCrc32(reinterpret_cast<const unsigned char*>(check), 9), 0x0376E6E7u);
    EXPECT_EQ(tsCrc32(nullptr, 0), 0xFFFFFFFFu);
}

TEST(StreamType, MapsBothWays) {
    EXPECT_EQ(getStreamType(1, 2), 0x1B);
    EXPECT_EQ(getStreamType(1, 3), 0x24);
    EXPECT_EQ(getStreamType(2, 2), 0x90);
    EXPECT_EQ(getStreamType(2, 10), 0x81);
    EXPECT_EQ(getStreamType(1, 5), -1);
    EXPECT_EQ(getStreamType(3, 1), -1);
    EXPECT_EQ(getVideoEncodeType(0x1B), 2);
    EXPECT_EQ(getVideoEncodeType(0x24), 3);
    EXPECT_EQ(getVideoEncodeType(0x0F), 0);
    EXPECT_EQ(getAudioEncodeType(0x90), 1);
    EXPECT_EQ(getAudioEncodeType(0x0F), 9);
}

TEST(TsParser, ReadsPackets) {
    Bytes in = {0x00, 0x12, 0x34};  // garbage before the sync byte
    Bytes a = packet(0x100, 1);
    append(in, a);
    append(in, packet(0x101, 2, 183));
    Bytes partial = packet(0x102, 1);
    partial.resize(187);
    append(in, partial);
    CTSStreamParser p;
    p.load(in.data(), static_cast<int>(in.size()));
    T_TSPack pk;
    ASSERT_EQ(p.readTSPack(pk), 0);
    EXPECT_EQ(pk.PID, 0x100);
    EXPECT_EQ(pk.payload, in.data() + 3 + 4);
    EXPECT_EQ(pk.payload_length, 184);
    ASSERT_EQ(p.readTSPack(pk), 0);
    EXPECT_EQ(pk.PID, 0x101);
    EXPECT_EQ(pk.payload_length, 0);
    EXPECT_EQ(p.readTSPack(pk), 1);
    EXPECT_EQ(p.readTSPack(pk), 1);  // stays on the sync byte

    Bytes bad = packet(0x100, 3, 184);
    p.load(bad.data(), static_cast<int>(bad.size()));
    EXPECT_EQ(p.readTSPack(pk), -1);
    T_Adaptation_Field af;
    Bytes withAf = packet(0x100, 3, 7);
    withAf[5] = 0x50;
    p.load(withAf.data(), 188);
    ASSERT_EQ(p.readTSPack(pk), 0);
    ASSERT_EQ(CTSStreamParser::parseAdaptationField(pk, af), 0);
    EXPECT_EQ(af.random_access_indicator, 1);
    EXPECT_EQ(af.PCR_flag, 1);
    EXPECT_EQ(pk.payload_length, 188 - 12);
}

TEST(TsParser, PatRoundTripAndBounds) {
    T_TS_PAT pat;
    pat.transport_stream_id = 1;
    pat.programs.push_back({1, 0x1000});
    pat.section_length = 13;
    ORLEX::CDataBuffer buf(188);
    buf.write(static_cast<unsigned char>(0));  // pointer_field
    ASSERT_EQ(CTSStreamParser::writePAT(pat, buf), 0);
    EXPECT_EQ(buf.length(), 17u);
    Bytes pkt = packet(0, 1, -1, true);
    std::memcpy(pkt.data() + 4, buf.rd_ptr(), buf.length());
    CTSStreamParser p;
    p.load(pkt.data(), 188);
    T_TSPack pk;
    ASSERT_EQ(p.readTSPack(pk), 0);
    T_TS_PAT got;
    ASSERT_EQ(CTSStreamParser::parseTSPAT(pk, got), 0);
    ASSERT_EQ(got.programs.size(), 1u);
    EXPECT_EQ(got.programs[0].program_number, 1);
    EXPECT_EQ(got.programs[0].PID, 0x1000);
    EXPECT_EQ(got.CRC_32, tsCrc32(buf.rd_ptr() + 1, 12));

    // pointer_field 3: three filler bytes before the section.
    Bytes shifted = packet(0, 1, -1, true);
    shifted[4] = 3;
    std::memcpy(shifted.data() + 8, buf.rd_ptr() + 1, 16);
    p.load(shifted.data(), 188);
    ASSERT_EQ(p.readTSPack(pk), 0);
    ASSERT_EQ(CTSStreamParser::parseTSPAT(pk, got), 0);
    EXPECT_EQ(got.programs.size(), 1u);

    // section_length 12 is refused; a huge one only takes entries really present.
    pkt[4 + 3] = 12;
    p.load(pkt.data(), 188);
    ASSERT_EQ(p.readTSPack(pk), 0);
    EXPECT_EQ(CTSStreamParser::parseTSPAT(pk, got), -1);
    Bytes big = packet(0, 1, -1, true);
    big[4] = 0;
    big[5] = 0;
    big[6] = 0xB3;
    big[7] = 0xFD;  // section_length 1021
    p.load(big.data(), 188);
    ASSERT_EQ(p.readTSPack(pk), 0);
    ASSERT_EQ(CTSStreamParser::parseTSPAT(pk, got), 0);
    EXPECT_LE(got.programs.size(), 44u);
    pat.section_length = 12;
    EXPECT_EQ(CTSStreamParser::writePAT(pat, buf), -1);
}

TEST(TsParser, PmtRoundTrip) {
    T_TS_PMT pmt;
    pmt.program_number = 1;
    pmt.PCR_PID = 0x100;
    pmt.streams.push_back({0x0F, 0x101, 0});
    pmt.streams.push_back({0x1B, 0x100, 0});
    ORLEX::CDataBuffer buf(188);
    buf.write(static_cast<unsigned char>(0));
    ASSERT_EQ(CTSStreamParser::writePMT(pmt, buf), 0);
    EXPECT_EQ(pmt.section_length, 23);
    Bytes pkt = packet(0x1000, 1, -1, true);
    std::memcpy(pkt.data() + 4, buf.rd_ptr(), buf.length());
    CTSStreamParser p;
    p.load(pkt.data(), 188);
    T_TSPack pk;
    ASSERT_EQ(p.readTSPack(pk), 0);
    T_TS_PMT got;
    ASSERT_EQ(CTSStreamParser::parseTSPMT(pk, got), 0);
    EXPECT_EQ(got.PCR_PID, 0x100);
    ASSERT_EQ(got.streams.size(), 2u);
    EXPECT_EQ(got.streams[1].stream_type, 0x1B);
    EXPECT_EQ(got.streams[1].elementary_PID, 0x100);
    EXPECT_EQ(got.CRC_32, tsCrc32(buf.rd_ptr() + 1, 22));
    ORLEX::CDataBuffer small(20);
    EXPECT_EQ(CTSStreamParser::writePMT(pmt, small), -1);
    EXPECT_EQ(small.length(), 0u);
}

TEST(TsAdaptationField, SizesWritesAndParses) {
    CTSAdaptationField af;
    af.getAdaptationField().PCR_flag = 1;
    af.getPCR().base = 0x1FFFFFFFFull;
    af.getPCR().reserved = 63;
    af.getPCR().extension = 300;
    af.setStuffingByteSize(10);
    EXPECT_EQ(af.calcFieldLength(), 17u);
    unsigned char out[32];
    EXPECT_EQ(af.writeTo(out, 17), -1);
    ASSERT_EQ(af.writeTo(out, sizeof(out)), 18);
    EXPECT_EQ(out[0], 17);
    for (int i = 8; i < 18; ++i) {
        EXPECT_EQ(out[i], 0xFF);
    }
    CTSAdaptationField back;
    ASSERT_EQ(back.parse(out + 1, 17), 0);
    EXPECT_EQ(back.getPCR().base, 0x1FFFFFFFFull);
    EXPECT_EQ(back.getPCR().extension, 300);

    CTSAdaptationField flagsOnly;
    EXPECT_EQ(flagsOnly.calcFieldLength(), 1u);
    ORLEX::CDataBuffer buf(4);
    ASSERT_EQ(flagsOnly.writeTo(buf), 2);
    EXPECT_EQ(buf.length(), 2u);

    CTSAdaptationField all;
    Bytes priv(182, 1);
    EXPECT_EQ(all.setTransportPrivateData(priv.data(), 182), -1);
    ASSERT_EQ(all.setTransportPrivateData(priv.data(), 3), 0);
    T_Adaptation_Field& f = all.getAdaptationField();
    f.splicing_point_flag = 1;
    f.transport_private_data_flag = 1;
    f.adaptation_field_extension_flag = 1;
    all.setSpliceCountdown(5);
    auto& e = all.getAdaptationFieldExtension();
    e.adaptation_field_extension_length = 11;
    e.ltw_flag = e.piecewise_rate_flag = e.seamless_splice_flag = 1;
    e.ltw_valid_flag = 1;
    e.ltw_offset = 1234;
    e.piecewise_rate = 99999;
    e.splice_type = 3;
    e.DTS_next_AU = 0x123456789ull;
    unsigned len = all.calcFieldLength();
    EXPECT_EQ(len, 1u + 1 + 4 + 12);
    ASSERT_EQ(all.writeTo(out, sizeof(out)), static_cast<int>(len) + 1);
    CTSAdaptationField r;
    ASSERT_EQ(r.parse(out + 1, static_cast<int>(len)), 0);
    EXPECT_EQ(r.getSpliceCountdown(), 5);
    EXPECT_EQ(r.getTransportPrivateDataLength(), 3u);
    EXPECT_EQ(r.getAdaptationFieldExtension().ltw_offset, 1234);
    EXPECT_EQ(r.getAdaptationFieldExtension().piecewise_rate, 99999);
    EXPECT_EQ(r.getAdaptationFieldExtension().DTS_next_AU, 0x123456789ull);
    std::string text = r.toString();
    EXPECT_NE(text.find("\n splice_countdown = 5"), std::string::npos);
    EXPECT_NE(text.find("\n piecewise_rate99999"), std::string::npos);
    const std::string last =
        "\n-------------------------TS Adaptation Field end--------------------------";
    EXPECT_EQ(text.substr(text.size() - last.size()), last);

    // A private data length that points past the bytes present is refused.
    unsigned char cut[3] = {0x02, 0x50, 0x01};
    CTSAdaptationField c;
    EXPECT_EQ(c.parse(cut, 3), -1);
}
