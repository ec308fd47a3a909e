#include <gtest/gtest.h>

#include <string>

#include "TestBits.h"
#include "muxcore/BitReader.h"
#include "muxcore/CAVIOBuffer.h"
#include "muxcore/CH264ParserHelper.h"
#include "muxcore/CHevcParserHelper.h"

using namespace ORLEX::Media;
using namespace muxtest;

TEST(BitReader, ReadsBitsAndExpGolomb) {
    const unsigned char word[4] = {0xDE, 0xAD, 0xBE, 0xEF};
    T_BitReader br;
    bitInit(br, word, 4);
    EXPECT_EQ(readBits(br, 32), 0xDEADBEEFu);
    EXPECT_EQ(bitsLeft(br), 0);
    EXPECT_EQ(readBits(br, 8), 0u);  // past the end: zero bits
    EXPECT_EQ(readBit(br), 0u);

    struct Case {
        const char* name;
        unsigned char byte;
        uint32_t ue;
        int32_t se;
    } cases[] = {
        {"1", 0x80, 0, 0},
        {"010", 0x40, 1, 1},
        {"011", 0x60, 2, -1},
        {"00111", 0x38, 6, -3},
    };
    for (const Case& c : cases) {
        T_BitReader a;
        bitInit(a, &c.byte, 1);
        EXPECT_EQ(readUE(a), c.ue) << c.name;
        T_BitReader b;
        bitInit(b, &c.byte, 1);
        EXPECT_EQ(readSE(b), c.se) << c.name;
    }
    // 32 leading zeros and nothing after them: no overflow, no overrun.
    const unsigned char zeros[4] = {0, 0, 0, 0};
    T_BitReader z;
    bitInit(z, zeros, 4);
    readUE(z);
    EXPECT_EQ(bitsLeft(z), 0);
}

TEST(BitReader, WritesAndSkips) {
    unsigned char out[3] = {0xFF, 0xFF, 0xFF};
    T_BitReader bw;
    bitInitWrite(bw, out, 2);
    writeBits(bw, 4, 0x2);
    writeBits(bw, 8, 0x5A);
    writeBits(bw, 8, 0xFF);  // only 4 bits are left: the rest is dropped
    EXPECT_EQ(out[0], 0x25);
    EXPECT_EQ(out[1], 0xAF);
    EXPECT_EQ(out[2], 0xFF);  // never written past the end

    T_BitReader br;
    bitInit(br, out, 2);
    skipBits(br, 4);
    EXPECT_EQ(readBits(br, 8), 0x5Au);
    skipBits(br, 100);
    EXPECT_EQ(bitsLeft(br), 0);
}

TEST(CAVIOBuffer, CursorMoves) {
    // The buffer covers the first 6 bytes; the spare two let the test name a
    // position past its end without leaving the array.
    const unsigned char backing[8] = {1, 2, 3, 4, 5, 6, 0, 0};
    const unsigned char* d = backing;
    CAVIOBuffer c(d, 6);
    EXPECT_EQ(c.readint(2), 0x0102u);
    EXPECT_EQ(c.getReaded(), 2);
    EXPECT_EQ(c.readint(5), 0u);  // not enough: no move
    EXPECT_EQ(c.getUnRead(), 4);
    EXPECT_EQ(c.moveForward(2), 2);
    EXPECT_EQ(c.moveForward(10), 2);
    EXPECT_TRUE(c.eof());
    EXPECT_EQ(c.moveNext(), -1);
    EXPECT_EQ(c.moveBack(3), 3);
    EXPECT_EQ(c.moveBack(10), 0);
    EXPECT_EQ(c.currPtr(), d);
    EXPECT_EQ(c.moveTo(d + 7), -1);
    EXPECT_EQ(c.moveTo(d + 6), 0);
    c.set(d, 6);
    const unsigned char pat[2] = {4, 5};
    EXPECT_EQ(c.findNext(pat, 2), 0);
    EXPECT_EQ(c.currPtr(), d + 3);
    const unsigned char tail[2] = {6, 7};
    EXPECT_EQ(c.findNext(tail, 2), -1);
    c.set(d, 6);
    EXPECT_EQ(c.findNextByte(5), 0);
    EXPECT_EQ(c.currPtr(), d + 4);
    EXPECT_EQ(c.findNextByte(9), -1);
    EXPECT_TRUE(c.eof());
}

TEST(CAVIOBuffer, StartCodesOfThreeAndFourBytes) {
    // Encoders write 00 00 01 before SEI and slices: both forms are start codes,
    // and a zero in front of 00 00 01 belongs to the start code.
    Bytes s;
    append(s, nal({0x67}, {0x11, 0x22}));         // 4-byte SPS
    append(s, nal({0x06}, {0x33}, false));        // 3-byte SEI
    append(s, nal({0x65}, {0x44, 0x55}, false));  // 3-byte IDR
    CAVIOBuffer c(s.data(), static_cast<int>(s.size()));
    _NaluUnit u;
    ASSERT_EQ(c.readOneNal(2, u, true, false), 0);
    EXPECT_EQ(u.type, 7);
    EXPECT_EQ(u.data, s.data());
    EXPECT_EQ(u.length, 7);
    ASSERT_EQ(c.readOneNal(2, u, true, false), 0);
    EXPECT_EQ(u.type, 6);
    EXPECT_EQ(u.length, 5);
    ASSERT_EQ(c.readOneNal(2, u, true, false), 0);
    EXPECT_EQ(u.type, 5);
    EXPECT_EQ(u.length, 6);  // the slice runs to the end
    EXPECT_EQ(c.readOneNal(2, u, true, false), -1);

    // Without VCL-to-end the last slice is incomplete: -1, cursor stays on it.
    c.set(s.data(), static_cast<int>(s.size()));
    EXPECT_EQ(c.readOneNal(2, u, false, false), 0);
    EXPECT_EQ(c.readOneNal(2, u, false, false), 0);
    const unsigned char* before = c.currPtr();
    EXPECT_EQ(c.readOneNal(2, u, false, false), -1);
    EXPECT_EQ(c.currPtr(), before);
    EXPECT_EQ(c.readOneNal(2, u, false, true), 0);  // tail-to-end takes it
    EXPECT_EQ(u.length, 6);

    // A 00 before a 3-byte code makes a 4-byte code, not a trailing byte.
    Bytes t = {0, 0, 0, 1, 0x09, 0xF0, 0x00, 0x00, 0x00, 0x01, 0x41, 0x9A};
    c.set(t.data(), static_cast<int>(t.size()));
    ASSERT_EQ(c.readOneNal(2, u, true, false), 0);
    EXPECT_EQ(u.length, 6);

    EXPECT_EQ(c.readOneNal(1, u, true, true), -1);  // unknown encode type
    EXPECT_EQ(c.findNextStartCode(0x000001BA), -1);
}

TEST(H264Helper, FindsUnits) {
    Bytes s = {0xAA};
    append(s, nal({0x06}, {0x01}, false));
    append(s, nal({0x67}, {0x42}));
    append(s, nal({0x41}, {0x9A, 0x00}, false));
    EXPECT_EQ(CH264ParserHelper::findStartCode(s.data(), static_cast<int>(s.size())), 1);
    _NaluUnit u;
    ASSERT_TRUE(CH264ParserHelper::ReadOneNaluFromBuf(s.data(), static_cast<int>(s.size()), u));
    EXPECT_EQ(u.type, 6);
    EXPECT_EQ(u.data, s.data() + 4);
    EXPECT_EQ(u.length, 2);
    const unsigned char* out = nullptr;
    int outLen = 0;
    ASSERT_TRUE(
        CH264ParserHelper::ParseRealNal(s.data(), static_cast<int>(s.size()), &out, &outLen));
    EXPECT_EQ(out, s.data() + 12);
    EXPECT_EQ(outLen, 6);
    EXPECT_TRUE(CH264ParserHelper::isHasSPS(s.data(), static_cast<int>(s.size())));
    Bytes noSps = nal({0x41}, {0x9A, 0, 0, 0});
    EXPECT_FALSE(CH264ParserHelper::isHasSPS(noSps.data(), static_cast<int>(noSps.size())));
    const unsigned char onlyCode[4] = {0, 0, 0, 1};
    EXPECT_FALSE(CH264ParserHelper::ReadOneNaluFromBuf(onlyCode, 4, u));

    struct {
        int sliceType;
        int expected;
    } slices[] = {{0, 1}, {5, 1}, {1, 2}, {6, 2}, {2, 0}, {7, 0}, {9, 0}};
    for (auto c : slices) {
        Bytes sl = h264Slice(c.sliceType);
        EXPECT_EQ(CH264ParserHelper::ParseSlice(sl.data(), static_cast<int>(sl.size())), c.expected)
            << c.sliceType;
    }
    Bytes fn = nal({0x41}, h264Slice(0, 9));
    EXPECT_EQ(CH264ParserHelper::ParseFrameNum(fn.data(), static_cast<int>(fn.size()), 0), 9);
    Bytes sei = nal({0x06}, {0x05, 0x01});
    EXPECT_EQ(CH264ParserHelper::ParseFrameNum(sei.data(), static_cast<int>(sei.size()), 0), -1);
}

TEST(H264Helper, ParseNalBlockReadsSps) {
    struct Case {
        const char* name;
        Bytes sps;
        int width, height, rate;
    } cases[] = {
        {"baseline 320x240 25fps", h264Sps(66, 20, 15, false, false, true, 1, 50), 320, 240, 25},
        {"high with scaling lists", h264Sps(100, 40, 30, true, false, false), 640, 480, 0},
        {"1080p coded 1088, cropped", h264Sps(100, 120, 68, false, true, false), 1920, 1088, 0},
        // Found by fuzzing: 2 * num_units_in_tick must not wrap to a division by zero.
        {"tick 0x80000000", h264Sps(66, 20, 15, false, false, true, 0x80000000u, 50), 320, 240, 0},
    };
    for (const Case& c : cases) {
        Bytes au;
        append(au, nal({0x06}, {0x05, 0x01, 0x00, 0x80}));
        append(au, nal({0x67}, c.sps));
        append(au, nal({0x68}, {0xCE, 0x3C, 0x80}, false));
        append(au, nal({0x65}, h264Slice(7), false));
        T_H264PicParserType out;
        out.flag = 1;
        ASSERT_EQ(CH264ParserHelper::ParseNalBlock(au.data(), static_cast<int>(au.size()), out), 0)
            << c.name;
        EXPECT_EQ(out.spsFound, 1) << c.name;
        EXPECT_EQ(out.width, c.width) << c.name;
        EXPECT_EQ(out.height, c.height) << c.name;
        EXPECT_EQ(out.frameRate, c.rate) << c.name;
        EXPECT_EQ(out.frameType, 0) << c.name;
        EXPECT_EQ(out.flag, 1) << c.name;
    }
    // The coded size stays as it is; the facts behind the shown size come apart.
    CH264ParserHelper::SpsFacts facts;
    Bytes cropped = h264Sps(100, 120, 68, false, true, false);
    ASSERT_EQ(CH264ParserHelper::readSps(cropped.data(), static_cast<int>(cropped.size()), facts),
              0);
    EXPECT_EQ(facts.height, 1088);
    EXPECT_EQ(facts.chroma_format_idc, 1);
    EXPECT_TRUE(facts.frame_mbs_only_flag);
    EXPECT_EQ(facts.frame_crop_bottom_offset, 4u);
    EXPECT_EQ(facts.frame_crop_left_offset + facts.frame_crop_right_offset, 0u);
    Bytes p = nal({0x41}, h264Slice(0));
    T_H264PicParserType out;
    ASSERT_EQ(CH264ParserHelper::ParseNalBlock(p.data(), static_cast<int>(p.size()), out), 0);
    EXPECT_EQ(out.frameType, 1);
    EXPECT_EQ(out.spsFound, -1);
    // An SPS whose size fields are absurd is not taken.
    Bytes bad = nal({0x67}, h264Sps(66, 100000, 15, false, false, false));
    append(bad, nal({0x65}, h264Slice(7)));
    ASSERT_EQ(CH264ParserHelper::ParseNalBlock(bad.data(), static_cast<int>(bad.size()), out), 0);
    EXPECT_EQ(out.spsFound, -1);
}

TEST(H264Helper, NalToRbsp) {
    struct Case {
        const char* name;
        Bytes in;
        int result;
        Bytes out;
    } cases[] = {
        {"escape dropped", {0, 0, 3, 1}, 3, {0, 0, 1}},
        {"start code inside", {0, 0, 1}, -1, {}},
        {"escape before big byte", {0, 0, 3, 4}, -1, {}},
        {"escape at end", {0x11, 0, 0, 3}, 3, {0x11, 0, 0}},
    };
    for (const Case& c : cases) {
        unsigned char dst[16];
        int dstSize = sizeof(dst);
        int end = static_cast<int>(c.in.size());
        int r = CH264ParserHelper::nal_to_rbsp(0, c.in.data(), &end, dst, &dstSize);
        EXPECT_EQ(r, c.result) << c.name;
        if (r >= 0) {
            EXPECT_EQ(Bytes(dst, dst + dstSize), c.out) << c.name;
        }
    }
    unsigned char small[2];
    int size = 2;
    const unsigned char in[4] = {1, 2, 3, 4};
    int end = 4;
    EXPECT_EQ(CH264ParserHelper::nal_to_rbsp(0, in, &end, small, &size), -1);
}

namespace {

Bytes hevcSps(int subLayersMinus1, int profile, int level, int tier, uint32_t w, uint32_t h) {
    BitWriter b;
    b.u(4, 0);
    b.u(3, subLayersMinus1);
    b.u(1, 1);
    b.u(2, 0);
    b.u(1, tier);
    b.u(5, profile);
    b.u(32, 0x60000000);
    b.u(4, 0xB);
    b.u(44, 0);
    b.u(8, level);
    for (int i = 0; i < subLayersMinus1; ++i) {
        b.u(2, 0);
    }
    if (subLayersMinus1 > 0) {
        for (int i = subLayersMinus1; i < 8; ++i) {
            b.u(2, 0);
        }
    }
    b.ue(0);
    b.ue(1);
    b.ue(w);
    b.ue(h);
    return b.finish();
}

}  // namespace

TEST(HevcHelper, ParsesSpsAndDescribesIt) {
    Bytes sps = hevcSps(0, 1, 93, 0, 1920, 1080);
    T_SPSInfo info;
    ASSERT_EQ(CHevcParserHelper::hevc_parse_sps(sps.data(), static_cast<int>(sps.size()), info), 0);
    EXPECT_EQ(info.profile_idc, 1);
    EXPECT_EQ(info.level_idc, 93);
    EXPECT_EQ(info.chroma_format_idc, 1);
    EXPECT_EQ(info.width, 1920);
    EXPECT_EQ(info.height, 1080);
    EXPECT_EQ(CHevcParserHelper::toStrng(info),
              "profile : Main(1)\nlevel : 3.1(93)\ntier : Tier Main(0)\n"
              "chroma format : YUV420(1)\nresolution : 1920 * 1080\n");

    Bytes two = hevcSps(2, 2, 120, 1, 640, 480);
    ASSERT_EQ(CHevcParserHelper::hevc_parse_sps(two.data(), static_cast<int>(two.size()), info), 0);
    EXPECT_EQ(info.width, 640);
    EXPECT_EQ(info.tier_flag, 1);

    Bytes six = hevcSps(6, 1, 93, 0, 1920, 1080);
    EXPECT_EQ(CHevcParserHelper::hevc_parse_sps(six.data(), static_cast<int>(six.size()), info),
              -1);
    // Cut before the profile_tier_level is complete.
    EXPECT_EQ(CHevcParserHelper::hevc_parse_sps(sps.data(), 8, info), -1);
    Bytes huge = hevcSps(0, 1, 93, 0, 1u << 30, 1080);
    EXPECT_EQ(CHevcParserHelper::hevc_parse_sps(huge.data(), static_cast<int>(huge.size()), info),
              -1);

    Bytes s;
    append(s, nal({0x40, 0x01}, {0x0C}));
    append(s, nal({0x26, 0x01}, {0xAF, 0x00}, false));
    _NaluUnit u;
    ASSERT_TRUE(CHevcParserHelper::ReadOneNaluFromBuf(s.data(), static_cast<int>(s.size()), u));
    EXPECT_EQ(u.type, 32);
    EXPECT_EQ(u.data, s.data() + 6);
    EXPECT_EQ(u.length, 1);
    EXPECT_TRUE(CHevcParserHelper::isVCLNal(19));
    EXPECT_FALSE(CHevcParserHelper::isVCLNal(32));
}
