// The slicing engine and the exported functions, driven through the device
// frame format (00 00 01 FD / FC / F0).

#include <gtest/gtest.h>

#include <memory>

#include "FrameGen.h"
#include "framesplit/Framesplit.h"
#include "framesplit/NewStream.h"

using namespace fstest;

namespace {

Frame key(size_t n, unsigned seed) {
    Frame f;
    f.kind = Frame::Key;
    f.payload = noise(n, seed);
    return f;
}
Frame pframe(size_t n, unsigned seed) {
    Frame f;
    f.kind = Frame::P;
    f.payload = noise(n, seed);
    return f;
}
Frame audio(size_t n, unsigned seed) {
    Frame f;
    f.kind = Frame::Audio;
    f.codec = 14;
    f.payload = noise(n, seed);
    return f;
}

Bytes stream(const std::vector<Frame>& frames) {
    Bytes s;
    for (const auto& f : frames) {
        append(s, deviceFrame(f));
    }
    return s;
}

struct Handle {
    void* h = YTSP_Init();
    ~Handle() { YTSP_Free(h); }
    std::vector<DH_FRAME_INFO*> input(const Bytes& b) {
        YTSP_InputData(h, b.data(), int32_t(b.size()));
        std::vector<DH_FRAME_INFO*> out;
        while (DH_FRAME_INFO* r = YTSP_GetNextFrame(h)) {
            out.push_back(r);
        }
        return out;
    }
};

bool inside(const void* p, const Bytes& b) {
    auto* q = static_cast<const uint8_t*>(p);
    return q >= b.data() && q < b.data() + b.size();
}

}  // namespace

TEST(FramesplitEngine, NullHandleAndEmptyInput) {
    uint8_t b[4] = {0, 0, 1, 0xFD};
    EXPECT_EQ(0, YTSP_InputData(nullptr, b, 4));
    EXPECT_EQ(nullptr, YTSP_GetNextFrame(nullptr));
    EXPECT_EQ(0, YTSP_Free(nullptr));
    Handle h;
    EXPECT_EQ(nullptr, YTSP_GetNextFrame(h.h));
    EXPECT_EQ(0, YTSP_InputData(h.h, nullptr, 100));  // null with a length: not read
    EXPECT_EQ(0, YTSP_InputData(h.h, b, 0));
    EXPECT_EQ(0, YTSP_InputData(h.h, b, -5));
    EXPECT_EQ(nullptr, YTSP_GetNextFrame(h.h));
}

TEST(FramesplitEngine, PieceWithoutSignatureIsDiscardedAndNextExaminedAfresh) {
    Handle h;
    Bytes junk = noise(5000, 1);
    EXPECT_TRUE(h.input(junk).empty());
    Bytes s = stream({key(100, 2), pframe(50, 3), pframe(60, 4)});
    auto got = h.input(s);
    ASSERT_EQ(3u, got.size());
}

TEST(FramesplitEngine, WholeFramesInOnePieceAreReportedInPlace) {
    Frame k = key(300, 5), p = pframe(200, 6);
    Bytes s = stream({k, p, pframe(10, 7)});
    Handle h;
    auto got = h.input(s);
    ASSERT_EQ(3u, got.size());
    EXPECT_TRUE(inside(got[0]->header, s));
    EXPECT_EQ(s.data(), got[0]->header);
    EXPECT_EQ(s.data() + 16, got[0]->data);
    EXPECT_EQ(316u, got[0]->frameLength);
    EXPECT_EQ(300u, got[0]->dataLength);
    EXPECT_EQ(s.data() + 316, got[1]->header);
    EXPECT_EQ(1, got[1]->type);
    EXPECT_EQ(1, got[1]->subType);
    EXPECT_EQ(200u, got[1]->dataLength);
}

TEST(FramesplitEngine, FrameAcrossThreePiecesIsContiguousInTheWorkBuffer) {
    Frame k = key(3000, 8);
    Bytes s = stream({k, pframe(20, 9)});
    Bytes a(s.begin(), s.begin() + 1000), b(s.begin() + 1000, s.begin() + 2000),
        c(s.begin() + 2000, s.end());
    Handle h;
    EXPECT_TRUE(h.input(a).empty());
    EXPECT_TRUE(h.input(b).empty());
    auto got = h.input(c);
    ASSERT_GE(got.size(), 1u);
    EXPECT_FALSE(inside(got[0]->header, a) || inside(got[0]->header, b) ||
                 inside(got[0]->header, c));
    EXPECT_EQ(deviceFrame(k), Bytes(got[0]->header, got[0]->header + got[0]->frameLength));
    EXPECT_EQ(k.payload, Bytes(got[0]->data, got[0]->data + got[0]->dataLength));
}

TEST(FramesplitEngine, TenBytePieceEndingAHeaderWaitsForMore) {
    Bytes s = stream({key(40, 10), pframe(30, 11)});
    Handle h;
    EXPECT_TRUE(h.input(Bytes(s.begin(), s.begin() + 10)).empty());
    auto got = h.input(Bytes(s.begin() + 10, s.end()));
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(40u, got[0]->dataLength);
    EXPECT_EQ(0, got[0]->subType);
}

TEST(FramesplitEngine, KeyHeaderWithOnlyEightBytesBehindProducesNothing) {
    Bytes s = stream({key(40, 10)});
    Handle h;
    EXPECT_TRUE(h.input(Bytes(s.begin(), s.begin() + 12)).empty());
}

TEST(FramesplitEngine, StartCodeSplitTwoPlusTwoIsFound) {
    Bytes junk = {0x0D, 0x0E};  // the device signature must be in the first piece
    Bytes first = stream({key(100, 12)});
    Bytes s = first;
    append(s, stream({pframe(50, 13), pframe(50, 14)}));
    size_t cut = first.size() + 2;  // inside the second start code
    Handle h;
    auto g1 = h.input(Bytes(s.begin(), s.begin() + long(cut)));
    ASSERT_EQ(1u, g1.size());
    auto g2 = h.input(Bytes(s.begin() + long(cut), s.end()));
    ASSERT_EQ(2u, g2.size());
    EXPECT_EQ(50u, g2[0]->dataLength);
    EXPECT_EQ(50u, g2[1]->dataLength);
}

TEST(FramesplitEngine, FrameFollowedByGarbageFailsItsCheckAndScanningGoesOn) {
    Bytes s = stream({key(100, 15)});
    Bytes garbage = {0x11, 0x22, 0x33, 0x44, 0x55};
    append(s, garbage);
    append(s, stream({pframe(70, 16), pframe(80, 17)}));
    Handle h;
    auto got = h.input(s);
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(0u, got[0]->dataLength);
    EXPECT_EQ(70u, got[1]->dataLength);
    EXPECT_EQ(80u, got[2]->dataLength);
}

TEST(FramesplitEngine, UnfetchedFramesAreGoneAfterTheNextInput) {
    Bytes s1 = stream({key(100, 18), pframe(40, 19), pframe(40, 20)});
    Bytes s2 = stream({pframe(30, 21), pframe(30, 22)});
    Handle h;
    YTSP_InputData(h.h, s1.data(), int32_t(s1.size()));
    ASSERT_NE(nullptr, YTSP_GetNextFrame(h.h));  // one of three fetched
    auto got = h.input(s2);
    // Only the frames of s2 come; the two unfetched ones of s1 are gone.
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(30u, got[0]->dataLength);
    EXPECT_EQ(30u, got[1]->dataLength);
}

TEST(FramesplitEngine, MoreThanAHundredFramesComeInStreamOrder) {
    std::vector<Frame> frames{key(20, 1)};
    for (unsigned i = 0; i < 250; ++i) {
        frames.push_back(pframe(10 + i % 7, 100 + i));
    }
    frames.push_back(pframe(20, 999));
    Bytes s = stream(frames);
    Handle h;
    auto got = h.input(s);
    ASSERT_EQ(frames.size(), got.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(frames[i].payload, Bytes(got[i]->data, got[i]->data + got[i]->dataLength));
    }
}

TEST(FramesplitEngine, ReusedRecordKeepsFieldsTheFormatDoesNotSet) {
    std::vector<Frame> keys;
    for (unsigned i = 0; i < 100; ++i) {
        keys.push_back(key(20, i));
    }
    Handle h;
    Bytes s = stream(keys);
    s.push_back(0);  // ends the last frame's check inside the piece
    ASSERT_EQ(100u, h.input(s).size());
    Bytes s2 = stream({audio(320, 7), audio(320, 8)});
    auto got = h.input(s2);
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(2, got[0]->type);
    EXPECT_EQ(352, got[0]->width);  // from the record's earlier key frame
    EXPECT_EQ(288, got[0]->height);
}

TEST(FramesplitEngine, HeldTotalBeyondTheLimitDropsThePiece) {
    // A frame announcing 800,000 bytes stays pending; a piece that would pass
    // the 1,638,400-byte hold limit is dropped whole, frames and all, and
    // reported.
    Frame big = key(800000, 30);
    Bytes s = deviceFrame(big);
    Handle h;
    EXPECT_TRUE(h.input(Bytes(s.begin(), s.begin() + 4096)).empty());
    std::vector<Frame> many;
    for (unsigned i = 0; i < 2100; ++i) {
        many.push_back(pframe(800, i));
    }
    Bytes huge = stream(many);  // 1.6 MB of whole frames
    ASSERT_GT(4096 + huge.size(), 1638400u);
    EXPECT_EQ(-1, YTSP_InputData(h.h, huge.data(), int32_t(huge.size())));  // not taken
    EXPECT_EQ(nullptr, YTSP_GetNextFrame(h.h));
    // Slicing starts over with the next piece.
    auto got = h.input(stream({pframe(30, 1), pframe(30, 2)}));
    EXPECT_EQ(2u, got.size());
}

TEST(FramesplitEngine, HugeFrameAcrossPiecesIsGivenUp) {
    Frame big = key(900000, 31);
    Bytes s = deviceFrame(big);
    append(s, stream({pframe(100, 32), pframe(100, 33)}));
    std::vector<Got> got = feedFixed(s, 4096);
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(0u, got[0].dataLength);
    EXPECT_LE(got[0].frameLength, 4096u);  // never claims bytes that were not there
    // The rest of its payload is scanned as input; the later frames are found.
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(100u, got.back().dataLength);
}

TEST(FramesplitEngine, OutputDoesNotDependOnHowTheInputIsCut) {
    std::vector<Frame> frames;
    for (unsigned i = 0; i < 60; ++i) {
        frames.push_back(i % 10 == 0  ? key(3000 + i * 97, i)
                         : i % 3 == 0 ? audio(320, i)
                                      : pframe(700 + i * 31, i));
    }
    Bytes s = stream(frames);
    auto whole = feedFixed(s, s.size());
    ASSERT_EQ(frames.size(), whole.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].payload, whole[i].payload) << i;
        EXPECT_EQ(deviceFrame(frames[i]), whole[i].frame) << i;
    }
    EXPECT_EQ(whole, feedFixed(s, 1));
    EXPECT_EQ(whole, feedFixed(s, 4096));
    EXPECT_EQ(whole, feedFixed(s, 1 << 20));
    for (unsigned seed = 1; seed <= 5; ++seed) {
        EXPECT_EQ(whole, feedRandom(s, seed, 5000)) << seed;
        EXPECT_EQ(whole, feedRandom(s, seed, 20)) << seed;
    }
}

TEST(FramesplitEngine, GetNextKeyFrameSkipsToTheKeyFrame) {
    std::unique_ptr<uint8_t[]> work(new uint8_t[framesplit::StreamParser::kHoldLimit]);
    framesplit::NewStream p(work.get());
    Bytes only = stream({pframe(30, 1), pframe(30, 2), pframe(30, 3)});
    only.push_back(0);
    p.inputData(only.data(), int32_t(only.size()));
    EXPECT_EQ(nullptr, p.getNextKeyFrame());
    EXPECT_EQ(nullptr, p.getNextFrame());  // the ready list ran out
    Bytes mixed = stream({pframe(30, 4), key(50, 5), pframe(30, 6)});
    p.inputData(mixed.data(), int32_t(mixed.size()));
    DH_FRAME_INFO* k = p.getNextKeyFrame();
    ASSERT_NE(nullptr, k);
    EXPECT_EQ(50u, k->dataLength);
    ASSERT_NE(nullptr, p.getNextFrame());
    EXPECT_EQ(nullptr, p.getNextFrame());
    EXPECT_EQ(0, p.reset(0));
    EXPECT_EQ(0u, p.heldBytes());
}

TEST(FramesplitEngine, ShortPieceAfterACheckedFrameFindsNoFalseStartCode) {
    // A frame whose check fails restarts scanning at the piece start; bytes
    // left in the window from the check must not join the piece's first
    // bytes into a start code that is not in the stream.
    Bytes s = stream({key(100, 40)});
    Handle h;
    h.input(Bytes(s.begin(), s.begin() + 50));  // frame pending
    Bytes rest(s.begin() + 50, s.end());
    Bytes tail = {0x00, 0x00, 0x07};  // fails the check: 00 00 then not 01
    append(rest, tail);
    Bytes fake = {0x01, 0xFC, 4, 0, 0, 0};  // would make 00 00 01 FC with stale bytes
    Bytes piece = fake;
    append(piece, noise(30, 41));
    auto got = h.input(rest);
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(0u, got[0]->dataLength);
    for (DH_FRAME_INFO* r : h.input(piece)) {
        EXPECT_TRUE(inside(r->header, piece)) << "record outside its piece";
    }
}
