// Device, XM, DHAV and SVAC frames: the fields each format fills, its
// sequence rules, and cut independence.

#include <gtest/gtest.h>

#include <functional>

#include "FrameGen.h"
#include "framesplit/FrameDate.h"

using namespace fstest;

namespace {

using Encoder = std::function<Bytes(const Frame&)>;

Bytes build(const std::vector<Frame>& frames, const Encoder& enc) {
    Bytes s;
    for (const auto& f : frames) {
        append(s, enc(f));
    }
    return s;
}

// Whole-stream frames, checked against the same stream cut every other way.
std::vector<Got> sliceEveryWay(const Bytes& s) {
    auto whole = feedFixed(s, s.size());
    EXPECT_EQ(whole, feedFixed(s, 1));
    EXPECT_EQ(whole, feedFixed(s, 4096));
    for (unsigned seed = 1; seed <= 3; ++seed) {
        EXPECT_EQ(whole, feedRandom(s, seed, 3000)) << seed;
    }
    return whole;
}

}  // namespace

TEST(FramesplitDevice, KeyFrameAndAudioFields) {
    Frame k = make(Frame::Key, 100, 1);
    k.rate = 15;
    k.mode = 5;
    k.width = 704;
    k.height = 576;
    k.iFrameByte = 0x67;
    Frame a = make(Frame::Audio, 320, 2);
    a.codec = 31;
    a.audioRate = 9;
    Frame a2 = make(Frame::Audio, 160, 3);
    a2.codec = 7;
    a2.audioRate = 3;
    auto got = sliceEveryWay(build({k, a, a2, make(Frame::P, 50, 4)}, deviceFrame));
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ(1, got[0].type);
    EXPECT_EQ(0, got[0].subType);
    EXPECT_EQ(2, got[0].encode);
    EXPECT_EQ(15, got[0].frameRate);
    EXPECT_EQ(5, got[0].videoMode);
    EXPECT_EQ(704, got[0].width);
    EXPECT_EQ(576, got[0].height);
    EXPECT_EQ(0x67, got[0].iFrameByte);
    EXPECT_EQ(2024, got[0].year);
    EXPECT_EQ(5, got[0].month);
    EXPECT_EQ(17, got[0].day);
    EXPECT_EQ(13, got[0].hour);
    EXPECT_EQ(45, got[0].minute);
    EXPECT_EQ(30, got[0].second);
    EXPECT_EQ(framesplit::localSeconds(2024, 5, 17, 13, 45, 30), got[0].timeStamp);
    EXPECT_EQ(2, got[1].type);
    EXPECT_EQ(31, got[1].encode);
    EXPECT_EQ(2, got[1].channels);
    EXPECT_EQ(48000, got[1].rate);
    EXPECT_EQ(16, got[1].bits);
    EXPECT_EQ(1, got[2].channels);
    EXPECT_EQ(11025, got[2].rate);
    EXPECT_EQ(8, got[2].bits);  // codec 7 is 8-bit
}

TEST(FramesplitXm, CodecFlagCarriesToPFramesAndKeyCodesMix) {
    Frame k = make(Frame::Key, 80, 5);
    k.codec = 40;
    k.width = 3840;  // 480 in the 16-bit field
    k.height = 2160;
    Bytes s = build({make(Frame::P, 40, 6), k, make(Frame::P, 40, 7)}, xmFrame);
    Bytes ae = xmFrame(make(Frame::Key, 60, 8));
    ae[3] = 0xAE;
    append(s, ae);
    append(s, xmFrame(make(Frame::P, 30, 9)));
    // Detection needs an AD key frame with a valid size; the leading P frame
    // is still sliced because the piece holds the key frame.
    auto got = sliceEveryWay(s);
    ASSERT_EQ(5u, got.size());
    EXPECT_EQ(0, got[0].encode);  // P frame before any key frame
    EXPECT_EQ(40, got[1].encode);
    EXPECT_EQ(3840, got[1].width);
    EXPECT_EQ(2160, got[1].height);
    EXPECT_EQ(40, got[2].encode);
    EXPECT_EQ(40u, got[2].dataLength);  // followed by an AE key frame: check passes
    EXPECT_EQ(0, got[3].subType);
    EXPECT_EQ(2, got[3].encode);
    EXPECT_EQ(2, got[4].encode);
}

TEST(FramesplitDhav, SequenceGapFailsTheFrame) {
    auto got = sliceEveryWay(
        build({make(Frame::Key, 100, 1, 6), make(Frame::P, 50, 2, 7), make(Frame::P, 50, 3, 8),
               make(Frame::P, 50, 4, 10), make(Frame::P, 50, 5, 11), make(Frame::B, 50, 6, 12)},
              [](const Frame& f) { return dhavFrame(f); }));
    ASSERT_EQ(6u, got.size());
    EXPECT_EQ(50u, got[1].dataLength);
    EXPECT_EQ(50u, got[2].dataLength);
    EXPECT_EQ(0u, got[3].dataLength);  // 10 after 8
    EXPECT_EQ(50u, got[4].dataLength);
    EXPECT_EQ(2, got[5].subType);
    EXPECT_EQ(2, got[5].encode);  // codec of the key frame
}

TEST(FramesplitDhav, KeyBlocksInEitherOrderAndAudio) {
    Frame k = make(Frame::Key, 100, 1, 1);
    k.width = 1280;
    k.height = 720;
    k.rate = 30;
    k.mode = 0;
    k.codec = 2;
    Frame a = make(Frame::Audio, 320, 2);
    a.codec = 14;
    a.channels = 1;
    a.audioRate = 3;
    Bytes s = dhavFrame(k);
    append(s, dhavFrame(k, true));
    append(s, dhavFrame(a));
    auto got = sliceEveryWay(s);
    ASSERT_EQ(3u, got.size());
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(1280, got[i].width) << i;
        EXPECT_EQ(720, got[i].height) << i;
        EXPECT_EQ(30, got[i].frameRate) << i;
        EXPECT_EQ(2, got[i].encode) << i;
        EXPECT_EQ(2, got[i].iFrameByte) << i;
        EXPECT_EQ(2, got[i].videoMode) << i;  // mode byte 0
        EXPECT_EQ(k.payload, got[i].payload) << i;
        EXPECT_EQ(dhavFrame(k, i == 1), got[i].frame) << i;
    }
    EXPECT_EQ(2, got[2].type);
    EXPECT_EQ(14, got[2].encode);
    EXPECT_EQ(11025, got[2].rate);
    EXPECT_EQ(1, got[2].channels);
}

TEST(FramesplitDhav, TextAndAuxiliaryFrames) {
    Frame t;
    t.kind = Frame::Text;
    const std::string text = "camera 3: motion";
    t.payload.assign(text.begin(), text.end());
    Frame aux = make(Frame::Aux, 30, 3);
    Bytes s = build({make(Frame::Key, 60, 1, 1), t, aux, make(Frame::P, 20, 2, 2)},
                    [](const Frame& f) { return dhavFrame(f); });
    void* h = YTSP_Init();
    const Bytes before = s;
    YTSP_InputData(h, s.data(), int32_t(s.size()));
    std::vector<DH_FRAME_INFO*> got;
    while (DH_FRAME_INFO* r = YTSP_GetNextFrame(h)) {
        got.push_back(r);
    }
    ASSERT_EQ(4u, got.size());
    EXPECT_EQ(3, got[1]->type);
    EXPECT_EQ(5, got[1]->subType);
    ASSERT_EQ(text.size(), got[1]->dataLength);
    EXPECT_EQ(text, std::string(reinterpret_cast<char*>(got[1]->data), got[1]->dataLength));
    EXPECT_EQ(0, got[1]->data[got[1]->dataLength]);
    EXPECT_EQ(before, s);  // terminated in a copy, the input is untouched
    EXPECT_EQ(3, got[2]->type);
    EXPECT_EQ(6, got[2]->subType);
    EXPECT_EQ(30u, got[2]->dataLength);
    YTSP_Free(h);
}

TEST(FramesplitDhav, DamagedHeadersAreSkippedWithoutStalling) {
    Bytes bad = dhavFrame(make(Frame::P, 40, 9, 2));
    bad[23] ^= 0x5A;  // wrong checksum
    Bytes odd = dhavFrame(make(Frame::P, 40, 10, 3));
    odd[7] = 1;  // byte 7 must be 0
    odd[23] = uint8_t(odd[23] + 1);
    Bytes weird = dhavFrame(make(Frame::Key, 40, 11, 4));
    weird[24] = 0x82;  // neither block arrangement
    Bytes s = dhavFrame(make(Frame::Key, 60, 1, 1));
    append(s, bad);
    append(s, odd);
    append(s, weird);
    append(s, dhavFrame(make(Frame::P, 30, 12, 2)));
    append(s, dhavFrame(make(Frame::P, 30, 13, 3)));
    auto got = sliceEveryWay(s);
    // The damaged headers yield nothing and hold nothing up; the good frames
    // around them come.
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(60u, got[0].dataLength);
    EXPECT_EQ(30u, got[1].dataLength);
    EXPECT_EQ(30u, got[2].dataLength);
}

TEST(FramesplitSvac, ExtensionBlocksAndFields) {
    Frame k = make(Frame::Key, 100, 1, 1);
    k.codec = 4;
    k.width = 1920;
    k.height = 1080;
    k.rate = 25;
    Bytes key = svacFrame(k, {8, 12});
    EXPECT_EQ(100u, key[48]);  // payload length behind 12 + 16 extension bytes
    Frame a = make(Frame::Audio, 320, 2);
    a.codec = 22;
    a.channels = 1;
    a.audioRate = 4;
    a.iFrameByte = 0;  // sample-size flag 0
    Bytes s = key;
    append(s, svacFrame(a));
    append(s, svacFrame(make(Frame::P, 40, 3, 2)));
    auto got = sliceEveryWay(s);
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(k.payload, got[0].payload);
    EXPECT_EQ(key, got[0].frame);
    EXPECT_EQ(152u, got[0].frameLength);  // 52 + 100
    EXPECT_EQ(5, got[0].encode);
    EXPECT_EQ(1920, got[0].width);
    EXPECT_EQ(25, got[0].frameRate);
    EXPECT_EQ(2, got[1].type);
    EXPECT_EQ(22, got[1].encode);
    EXPECT_EQ(1, got[1].channels);
    EXPECT_EQ(16000, got[1].rate);
    EXPECT_EQ(8, got[1].bits);
}

TEST(FramesplitSvac, SequenceNumbersWrapAfter255) {
    std::vector<Frame> frames{make(Frame::Key, 50, 1, 253)};
    for (uint32_t seq : {254u, 255u, 0u, 1u, 3u, 4u}) {
        frames.push_back(make(Frame::P, 30, seq + 10, seq));
    }
    auto got = sliceEveryWay(build(frames, [](const Frame& f) { return svacFrame(f); }));
    ASSERT_EQ(7u, got.size());
    const uint32_t want[] = {50, 30, 30, 30, 30, 0, 30};  // 3 after 1 fails
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(want[i], got[i].dataLength) << i;
    }
}
