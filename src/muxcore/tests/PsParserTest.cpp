#include <gtest/gtest.h>

#include "TestBits.h"
#include "bedrock/CDataBuffer.h"
#include "muxcore/CPSStreamParser.h"
#include "testing/Bytes.h"

using namespace ORLEX::Media;
using namespace muxtest;

namespace {

Bytes packHeader(uint64_t scr) {
    Bytes b = {0, 0, 1, 0xBA};
    b.push_back(static_cast<unsigned char>(0x44 | ((scr >> 27) & 0x38) | ((scr >> 28) & 3)));
    b.push_back(static_cast<unsigned char>(scr >> 20));
    b.push_back(static_cast<unsigned char>(((scr >> 12) & 0xF8) | 4 | ((scr >> 13) & 3)));
    b.push_back(static_cast<unsigned char>(scr >> 5));
    b.push_back(static_cast<unsigned char>(((scr << 3) & 0xF8) | 4));
    b.push_back(0x01);
    append(b, {0x01, 0x89, 0xC3, 0xF8});  // mux rate, stuffing 0
    return b;
}

Bytes pes(int id, const Bytes& payload, bool bounded = true) {
    Bytes b = {0, 0, 1, static_cast<unsigned char>(id)};
    int len = bounded ? static_cast<int>(payload.size()) + 8 : 0;
    orlextest::putBe16(b, static_cast<uint16_t>(len));
    append(b, {0x80, 0x80, 0x05, 0x21, 0x00, 0x07, 0xD8, 0x61});
    append(b, payload);
    return b;
}

}  // namespace

TEST(PsParser, WalksPacksPaddingAndPes) {
    Bytes s = packHeader(123456789);
    append(s, {0, 0, 1, 0xBE, 0x00, 0x04, 0xFF, 0xFF, 0xFF, 0xFF});
    append(s, pes(0xE0, {0x00, 0x00, 0x00, 0x01, 0x09, 0xF0}));
    append(s, pes(0xC0, {0xAA, 0xBB}));
    CPSStreamParser p;
    p.load(s.data(), static_cast<int>(s.size()));
    AV_PES_Pakcet pk;
    ASSERT_EQ(p.readPESPacket(pk), 0);
    EXPECT_EQ(pk.stream_id, 0xE0);
    EXPECT_EQ(pk.PTS_DTS_flags, 2);
    EXPECT_EQ(pk.payload_length, 6);
    EXPECT_EQ(pk.expected_payload_length, 6);
    EXPECT_EQ(CPSStreamParser::readTimeStamp(pk.optional_fields), 126000u);  // 1.4 s
    EXPECT_EQ(p.getPackHeader().system_clock_reference_base, 123456789u);
    ASSERT_EQ(p.readPESPacket(pk), 0);
    EXPECT_EQ(pk.stream_id, 0xC0);
    EXPECT_EQ(Bytes(pk.payload, pk.payload + pk.payload_length), (Bytes{0xAA, 0xBB}));
    EXPECT_EQ(p.readPESPacket(pk), -1);
}

TEST(PsParser, PesLengths) {
    AV_PES_Pakcet pk;
    Bytes unbounded = pes(0xE0, Bytes(50, 7), false);
    ASSERT_EQ(
        CPSStreamParser::readPESPacket(pk, unbounded.data(), static_cast<int>(unbounded.size())),
        0);
    EXPECT_EQ(pk.stream_id, 0xE0);
    EXPECT_EQ(pk.payload_length, 50);

    Bytes full = pes(0xE0, Bytes(100, 7));
    ASSERT_EQ(CPSStreamParser::readPESPacket(pk, full.data(), 60), 1);
    EXPECT_EQ(pk.payload_length, 60 - 14);
    EXPECT_EQ(pk.expected_payload_length, 100);

    Bytes shortLen = full;
    shortLen[5] = 7;  // PES_packet_length smaller than its header
    shortLen[4] = 0;
    EXPECT_EQ(
        CPSStreamParser::readPESPacket(pk, shortLen.data(), static_cast<int>(shortLen.size())), -1);
    // The walk passes over such a damaged packet and finds the next one.
    Bytes walk = shortLen;
    append(walk, pes(0xE0, {1, 2, 3}));
    CPSStreamParser p(walk.data(), static_cast<int>(walk.size()));
    ASSERT_EQ(p.readPESPacket(pk), 0);
    EXPECT_EQ(pk.payload_length, 3);

    // A header length beyond the bytes present: 1, no payload.
    Bytes cut = {0x00, 0x20, 0x80, 0x80, 0x30, 0x21};
    EXPECT_EQ(CPSStreamParser::readPESPacket(pk, cut.data(), static_cast<int>(cut.size())), 1);
    EXPECT_EQ(pk.payload, nullptr);
    EXPECT_EQ(CPSStreamParser::readPESPacket(pk, cut.data(), 5), -1);

    const unsigned char prefix[3] = {0, 0, 1};
    EXPECT_EQ(CPSStreamParser::findStartPrefix(prefix, 3), -1);
    const unsigned char code[5] = {9, 0, 0, 1, 0xE0};
    EXPECT_EQ(CPSStreamParser::findStartPrefix(code, 5), 1);
    EXPECT_EQ(CPSStreamParser::readStartCode(code + 1), 0xE0);
    EXPECT_EQ(CPSStreamParser::readStartCode(code), -1);
}

TEST(PsParser, SystemHeaderAndPsm) {
    Bytes s = packHeader(0);
    append(s, {0, 0, 1, 0xBB, 0x00, 0x0C, 0x80, 0x01, 0x01, 0x04, 0xE1, 0xFF, 0xE0, 0xE0, 0xE8,
               0xC0, 0xC0, 0x20});
    append(s, {0,    0,    1,    0xBC, 0x00, 0x12, 0x81, 0xFF, 0x00, 0x00, 0x00, 0x08,
               0x1B, 0xE0, 0x00, 0x00, 0x90, 0xC0, 0x00, 0x00, 0x12, 0x34, 0x56, 0x78});
    append(s, pes(0xE0, {5, 6}));
    CPSStreamParser p;
    p.load(s.data(), static_cast<int>(s.size()));
    AV_PES_Pakcet pk;
    ASSERT_EQ(p.readPESPacket(pk), 0);
    EXPECT_EQ(p.getSystemHeader().stream_count, 2);
    EXPECT_EQ(p.getSystemHeader().streams[1].stream_id, 0xC0);
    ASSERT_TRUE(p.hasPSM());
    const PSM_Header& m = p.getPSMHeader();
    EXPECT_EQ(m.entry_count, 2);
    EXPECT_EQ(m.program_stream_map_version, 1);
    EXPECT_EQ(m.entries[0].stream_type, 0x1B);
    EXPECT_EQ(m.entries[0].elementary_stream_id, 0xE0);
    EXPECT_EQ(m.entries[1].stream_type, 0x90);
    EXPECT_EQ(m.entries[1].elementary_stream_id, 0xC0);
    EXPECT_EQ(m.CRC_32, 0x12345678);

    // A PSM whose map length points past the buffer is refused and nothing is kept.
    Bytes cut = {0, 0, 1, 0xBC, 0x7F, 0xFF, 0x81, 0xFF, 0, 0, 0, 8, 0x1B, 0xE0, 0, 0};
    p.load(cut.data(), static_cast<int>(cut.size()));
    EXPECT_EQ(p.readPESPacket(pk), -1);
    EXPECT_FALSE(p.hasPSM());
}

TEST(PsParser, WritesPesHeaderAndTimeStamps) {
    ORLEX::CDataBuffer buf(32);
    AV_PES_Pakcet pk;
    pk.stream_id = 0xE0;
    pk.marker_bits = 2;
    pk.PTS_DTS_flags = 2;
    pk.PES_header_data_length = 5;
    ASSERT_EQ(CPSStreamParser::writePESPacket(pk, buf), 0);
    ASSERT_EQ(CPSStreamParser::writePTSDTS(2, 0, 0, buf), 0);
    EXPECT_EQ(Bytes(buf.rd_ptr(), buf.wr_ptr()),
              (Bytes{0, 0, 1, 0xE0, 0, 0, 0x80, 0x80, 0x05, 0x21, 0x00, 0x01, 0x00, 0x01}));
    buf.reset();
    ASSERT_EQ(CPSStreamParser::writePTSDTS(3, 0x1FFFFFFFFull, 12345, buf), 0);
    EXPECT_EQ(buf.rd_ptr()[0] >> 4, 3);
    EXPECT_EQ(buf.rd_ptr()[5] >> 4, 1);
    EXPECT_EQ(CPSStreamParser::readTimeStamp(buf.rd_ptr()), 0x1FFFFFFFFull);
    EXPECT_EQ(CPSStreamParser::readTimeStamp(buf.rd_ptr() + 5), 12345u);
    EXPECT_EQ(CPSStreamParser::writePTSDTS(1, 0, 0, buf), -1);
    ORLEX::CDataBuffer tiny(8);
    EXPECT_EQ(CPSStreamParser::writePESPacket(pk, tiny), -1);
    EXPECT_EQ(CPSStreamParser::writePTSDTS(3, 0, 0, tiny), -1);
}
