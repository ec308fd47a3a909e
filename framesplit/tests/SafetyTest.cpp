// Untrusted input: every length, count and offset taken from a header is
// checked against the bytes present, and the buffers keep their limits.
// One case per rule; ASan reports any access outside.

#include <gtest/gtest.h>

#include "FrameGen.h"
#include "framesplit/DhStreamParser.h"
#include "framesplit/PSStream.h"

using namespace fstest;

namespace {

void setDhavLength(Bytes& b, uint32_t total) {
    ORLEX::Bytes::storeLE32(&b[12], total);
    unsigned sum = 0;
    for (int i = 0; i < 23; ++i) {
        sum += b[size_t(i)];
    }
    b[23] = uint8_t(sum);
}

// Checks every record of a stream fed whole and in small pieces (feed()
// reads all bytes each record claims).
std::vector<Got> feedBoth(const Bytes& s) {
    auto whole = feedFixed(s, s.size());
    auto small = feedRandom(s, 7, 64);
    for (const auto& g : whole) {
        EXPECT_NE(-1, g.type) << "input was written";
    }
    for (const auto& g : small) {
        EXPECT_NE(-1, g.type) << "input was written";
    }
    return whole;
}

}  // namespace

TEST(FramesplitSafety, TextLengthBeyondTheFrameIsCutToThePayload) {
    Frame t;
    t.kind = Frame::Text;
    t.payload = {'a', 'b', 'c', 'd'};
    Bytes text = dhavFrame(t);
    text[24 + 8] = 0xFF;  // text length 0x...FF: far beyond the frame
    text[24 + 9] = 0xFF;
    Bytes s = dhavFrame(make(Frame::Key, 40, 1, 1));
    append(s, text);
    append(s, dhavFrame(make(Frame::P, 20, 2, 2)));
    auto got = feedBoth(s);
    ASSERT_EQ(3u, got.size());
    EXPECT_EQ(5, got[1].subType);
    EXPECT_EQ(Bytes({'a', 'b', 'c', 'd'}), got[1].payload);
}

TEST(FramesplitSafety, DhavFrameLengthShorterThanItsHeaderIsRejected) {
    for (uint32_t total : {0u, 10u, 24u, 31u}) {
        Bytes bad = dhavFrame(make(Frame::P, 40, 3, 2));
        setDhavLength(bad, total);
        Bytes s = dhavFrame(make(Frame::Key, 40, 1, 1));
        append(s, bad);
        append(s, dhavFrame(make(Frame::P, 20, 4, 2)));
        append(s, dhavFrame(make(Frame::P, 20, 5, 3)));
        auto got = feedBoth(s);
        ASSERT_EQ(3u, got.size()) << total;
        EXPECT_EQ(20u, got[2].dataLength) << total;
    }
}

TEST(FramesplitSafety, SvacExtensionBeyondThePieceWaitsAndNeverReadsOutside) {
    Frame k = make(Frame::Key, 30, 1, 1);
    k.width = 704;
    k.height = 576;
    Bytes key = svacFrame(k, {4000, 60000, 9});
    Bytes s = key;
    append(s, svacFrame(make(Frame::P, 30, 2, 2)));
    auto got = feedBoth(s);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(key, got[0].frame);
    // Truncated inside the extension: nothing is reported, nothing read outside.
    Bytes cut(key.begin(), key.begin() + 5000);
    EXPECT_TRUE(feedBoth(cut).empty());
    // 255 blocks announcing 65535 bytes each: held until the limit drops them.
    Bytes huge = svacFrame(k);
    huge[18] = 255;
    huge.resize(24);
    huge[22] = 0xFF;
    huge[23] = 0xFF;
    EXPECT_TRUE(feedBoth(huge).empty());
}

TEST(FramesplitSafety, AviChunkLargerThanTheRebuildAreaKeepsItsBounds) {
    // One 1 MiB piece holding a 900,000-byte video chunk: the rebuilt frame
    // would pass the end of the holder's area, so its payload is not copied.
    Bytes s{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ',
            'L', 'I', 'S', 'T', 4, 0, 0, 0, 'm', 'o', 'v', 'i'};
    const uint32_t big = 900000;
    Bytes chunk{'0', '0', 'd', 'c'};
    put32(chunk, big);
    Bytes payload = noise(big, 3);
    append(chunk, payload);
    append(s, chunk);
    Bytes small{'0', '0', 'd', 'c'};
    put32(small, 100);
    append(small, noise(100, 4));
    append(s, small);
    append(s, small);
    void* h = YTSP_Init();
    YTSP_InputData(h, s.data(), int32_t(s.size()));
    DH_FRAME_INFO* r = YTSP_GetNextFrame(h);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(0u, r->dataLength);
    EXPECT_EQ(8u, r->frameLength);  // a P-frame header alone
    r = YTSP_GetNextFrame(h);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(100u, r->dataLength);
    EXPECT_EQ(Bytes(small.begin() + 8, small.end()), Bytes(r->data, r->data + r->dataLength));
    YTSP_Free(h);
}

namespace {

Bytes pesVideo(const Bytes& payload, uint32_t pesLength) {
    return pes(0xE0, payload, pesLength);
}
Bytes vopPayload(size_t n, unsigned seed) {
    Bytes p = noise(n, seed);
    const uint8_t vop[] = {0, 0, 1, 0xB6};
    std::copy(vop, vop + 4, p.begin() + 20);
    p[12] = 0x20;  // the byte that marks a frame continued in more packets
    return p;
}

}  // namespace

TEST(FramesplitSafety, SplitKeyFrameIsReassembledWithinItsBuffer) {
    const uint32_t kSplit = framesplit::PSStream::kSplitPesLength;
    const size_t full = kSplit - 8;  // payload of a maximum-size packet
    for (int pieces : {2, 5}) {      // 3 and 6 packets: the second overflows 204,800 bytes
        Bytes s = pack(true);
        Bytes first = vopPayload(full, 1);
        append(s, pesVideo(first, kSplit));
        Bytes all = first;
        for (int i = 0; i < pieces; ++i) {
            Bytes mid = noise(full, 10 + unsigned(i));
            append(s, pesVideo(mid, kSplit));
            append(all, mid);
        }
        Bytes last = noise(1000, 99);
        append(s, pesVideo(last, 1000 + 8));
        append(all, last);
        append(s, pack(false));
        append(s, pesVideo(noise(100, 5), 108));
        append(s, pack(false));
        auto got = feedBoth(s);
        ASSERT_GE(got.size(), 4u) << pieces;
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(3, got[size_t(i)].type) << i;
            EXPECT_EQ(0u, got[size_t(i)].frameLength) << i;
        }
        if (pieces == 2) {
            ASSERT_EQ(5u, got.size());
            EXPECT_EQ(1, got[3].type);
            EXPECT_EQ(0, got[3].subType);
            EXPECT_EQ(all, got[3].payload);  // data points at the reassembled payload
            EXPECT_EQ(all.size(), got[3].frameLength);
        } else {
            // Given up at the packet that would pass the buffer's end.
            for (const auto& g : got) {
                EXPECT_LE(g.payload.size(), framesplit::PSStream::kReassemblySize);
            }
        }
        EXPECT_EQ(100u, got.back().dataLength);
    }
}

TEST(FramesplitSafety, WorkBufferLimitsHold) {
    using framesplit::DhStreamParser;
    EXPECT_EQ(2457600u, DhStreamParser::kWorkBufferSize);
    EXPECT_EQ(1638400u, DhStreamParser::kAviAreaOffset);
    // A stream of large frames in small and large pieces never makes the
    // parser keep more than its limit (ASan guards the rest of the buffer).
    Bytes s;
    for (unsigned i = 0; i < 12; ++i) {
        append(s, deviceFrame(make(i % 4 ? Frame::P : Frame::Key, 300000 + i * 50000, i)));
    }
    auto* holder = new DhStreamParser();
    std::mt19937 rng(3);
    size_t at = 0;
    while (at < s.size()) {
        size_t n = std::min<size_t>(s.size() - at, 1 + rng() % 700000);
        Bytes piece(s.begin() + long(at), s.begin() + long(at + n));
        holder->inputData(piece.data(), int32_t(n));
        while (DH_FRAME_INFO* r = holder->getNextFrame()) {
            ASSERT_LE(r->frameLength, 1638400u);
        }
        ASSERT_LE(holder->parser()->heldBytes(), framesplit::StreamParser::kHoldLimit);
        at += n;
    }
    delete holder;
}

TEST(FramesplitSafety, PackWithALongWayToItsPacketCostsLinearTime) {
    // 300 KB of padding between a pack header and its video packet, fed one
    // byte at a time: each retry goes on where the last one stopped.
    Bytes s = pack(true);
    const size_t pad = 300000;
    for (size_t left = pad; left > 0;) {
        const size_t n = std::min<size_t>(left, 60000);
        Bytes p{0, 0, 1, 0xBE};
        putBe16(p, uint32_t(n));
        p.resize(p.size() + n, 0xFF);
        append(s, p);
        left -= n;
    }
    Bytes vop = vopPayload(500, 7);
    append(s, pesVideo(vop, uint32_t(vop.size() + 8)));
    append(s, pack(false));
    append(s, pesVideo(noise(100, 8), 108));
    append(s, pack(false));
    auto got = feedFixed(s, 1);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(0, got[0].subType);
    EXPECT_EQ(vop, got[0].payload);
    EXPECT_EQ(got, feedFixed(s, s.size()));
}
