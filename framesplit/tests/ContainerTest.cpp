// AVI chunks rebuilt as device frames, program-stream packs with MPEG-4
// Visual, and the record pool.

#include <gtest/gtest.h>

#include "FrameGen.h"
#include "framesplit/CFrameList.h"
#include "framesplit/VolHeader.h"

using namespace fstest;

namespace {

Bytes aviFile(uint32_t sampleRate, const std::vector<Bytes>& videoChunks, size_t audioChunks) {
    Bytes b{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ', 'a', 'v', 'i', 'h', 56, 0, 0, 0};
    put32(b, 40000);
    b.resize(b.size() + 28, 0);
    put32(b, 640);
    put32(b, 480);
    b.resize(b.size() + 16, 0);
    Bytes aud{'s', 't', 'r', 'h', 8,   0,   0,  0, 'a', 'u', 'd', 's', 0, 0,
              0,   0,   's', 't', 'r', 'f', 18, 0, 0,   0,   7,   0,   1, 0};
    append(b, aud);
    put32(b, sampleRate);
    put32(b, sampleRate);
    put16(b, 1);
    put16(b, 8);
    put16(b, 0);
    Bytes movi{'L', 'I', 'S', 'T', 0, 0, 0, 0, 'm', 'o', 'v', 'i'};
    append(b, movi);
    for (size_t i = 0; i < videoChunks.size(); ++i) {
        Bytes c{'0', '0', 'd', 'c'};
        put32(c, uint32_t(videoChunks[i].size()));
        append(c, videoChunks[i]);
        if (c.size() & 1) {
            c.push_back(0);
        }
        append(b, c);
        if (i < audioChunks) {
            Bytes a{'0', '1', 'w', 'b'};
            put32(a, 160);
            append(a, noise(160, unsigned(i)));
            append(b, a);
        }
    }
    return b;
}

Bytes h264(uint8_t nal, size_t n, unsigned seed) {
    Bytes b{0, 0, 0, 1, nal};
    append(b, noise(n, seed));
    return b;
}

}  // namespace

TEST(FramesplitAvi, ChunksComeAsDeviceFramesWithACounter) {
    std::vector<Bytes> video;
    for (unsigned i = 0; i < 300; ++i) {
        video.push_back(h264(i % 100 == 0 ? 0x67 : 0x41, 100 + i, i));
    }
    Bytes f = aviFile(16000, video, 3);
    void* h = YTSP_Init();
    std::vector<Got> got;
    for (size_t at = 0; at < f.size(); at += 4096) {
        const size_t n = std::min<size_t>(4096, f.size() - at);
        YTSP_InputData(h, f.data() + at, int32_t(n));
        while (DH_FRAME_INFO* r = YTSP_GetNextFrame(h)) {
            got.push_back(snapshot(*r));
        }
    }
    YTSP_Free(h);
    ASSERT_EQ(303u, got.size());
    int expectCounter = 0;
    size_t v = 0;
    for (const auto& g : got) {
        if (g.type == 2) {
            EXPECT_EQ(0xF0, g.frame[3]);
            EXPECT_EQ(4, g.frame[5]);  // not 8000 samples per second
            EXPECT_EQ(16000, g.rate);
            EXPECT_EQ(8u, g.frame.size() - g.payload.size());
            continue;
        }
        const bool key = v % 100 == 0;
        EXPECT_EQ(key ? 0 : 1, g.subType) << v;
        EXPECT_EQ(video[v], g.payload) << v;
        if (key) {
            EXPECT_EQ(0xFD, g.frame[3]);
            EXPECT_EQ(25, g.frame[5]);
            EXPECT_EQ(80, g.frame[6]);
            EXPECT_EQ(60, g.frame[7]);
            EXPECT_EQ(g.dataLength, ORLEX::Bytes::loadLE24(&g.frame[12]));
            EXPECT_EQ(expectCounter, g.frame[15]);
        } else {
            EXPECT_EQ(0xFC, g.frame[3]);
            EXPECT_EQ(expectCounter, g.frame[7]);
        }
        expectCounter = (expectCounter + 1) & 0xFF;  // wraps after 255
        ++v;
    }
}

TEST(FramesplitAvi, TheRebuildAreaHoldsOneFrame) {
    Bytes f = aviFile(8000, {h264(0x67, 50, 1), h264(0x41, 60, 2), h264(0x41, 70, 3)}, 0);
    void* h = YTSP_Init();
    YTSP_InputData(h, f.data(), int32_t(f.size()));
    DH_FRAME_INFO* first = YTSP_GetNextFrame(h);
    ASSERT_NE(nullptr, first);
    DH_FRAME_INFO* second = YTSP_GetNextFrame(h);
    ASSERT_NE(nullptr, second);
    EXPECT_EQ(first->header, second->header);  // the first now shows the second frame
    EXPECT_EQ(0xFC, first->header[3]);
    EXPECT_EQ(0x41, second->data[4]);
    YTSP_Free(h);
}

namespace {

// A VOL header (176 x 144, rectangular) or with a non-rectangular shape, a
// group-of-VOP header for 10:20:30 and a VOP.
Bytes mpeg4Key(bool rectangular) {
    Bytes b{0, 0, 1, 0x20};
    if (rectangular) {
        Bytes vol{0x00, 0xC4, 0x8D, 0x88, 0x00, 0xCD, 0x05, 0x84, 0x12, 0x14, 0x43};
        append(b, vol);
    } else {
        Bytes vol{0x00, 0xC4, 0x8D, 0x98, 0x00, 0xCD, 0x05, 0x84, 0x12, 0x14, 0x43};
        append(b, vol);
    }
    // hour 10, minute 20, closed/marker, second 30
    Bytes gov{0,
              0,
              1,
              0xB3,
              uint8_t(10 << 3 | 20 >> 3),
              uint8_t((20 & 7) << 5 | 1 << 4 | 30 >> 2),
              uint8_t((30 & 3) << 6)};
    append(b, gov);
    Bytes vop{0, 0, 1, 0xB6, 0x10, 0x60, 0x91, 0x82};
    append(b, vop);
    append(b, noise(200, 1));
    return b;
}

}  // namespace

TEST(FramesplitPs, PacksBecomeFrames) {
    Bytes s = pack(true);
    append(s, pes(0xE0, mpeg4Key(true)));
    append(s, pack(false));
    append(s, pes(0xC0, noise(288, 2)));
    append(s, pack(false));
    append(s, pes(0xE0, noise(500, 3)));
    append(s, pack(true));
    append(s, pes(0xE0, mpeg4Key(false)));
    append(s, pack(true));
    Bytes h264Key{0, 0, 0, 1, 0x67, 1, 2, 3};
    append(h264Key, noise(100, 4));
    append(s, pes(0xE0, h264Key));
    append(s, pack(false));
    append(s, pes(0xC0, noise(300, 5)));
    append(s, pack(false));
    auto got = feedFixed(s, s.size());
    EXPECT_EQ(got, feedFixed(s, 1));
    ASSERT_EQ(6u, got.size());
    EXPECT_EQ(1, got[0].type);
    EXPECT_EQ(0, got[0].subType);
    EXPECT_EQ(176, got[0].width);
    EXPECT_EQ(144, got[0].height);
    EXPECT_EQ(1, got[0].videoMode);
    EXPECT_EQ(10, got[0].hour);
    EXPECT_EQ(20, got[0].minute);
    EXPECT_EQ(30, got[0].second);
    EXPECT_EQ(10 * 3600 + 20 * 60 + 30, got[0].timeStamp);
    EXPECT_EQ(mpeg4Key(true), got[0].payload);
    EXPECT_EQ(2, got[1].type);
    EXPECT_EQ(21, got[1].encode);
    EXPECT_EQ(32000, got[1].rate);
    EXPECT_EQ(16, got[1].bits);
    EXPECT_EQ(1, got[2].subType);
    EXPECT_EQ(500u, got[2].dataLength);
    EXPECT_EQ(352, got[3].width);  // non-rectangular shape
    EXPECT_EQ(288, got[3].height);
    EXPECT_EQ(3, got[4].type);  // a key pack without a VOP
    EXPECT_EQ(0u, got[4].frameLength);
    EXPECT_EQ(16000, got[5].rate);
}

TEST(FramesplitPs, VolHeaderEndingEarlyFails) {
    const Bytes vol{0x00, 0xC4, 0x8D, 0x88, 0x00, 0xCD, 0x05, 0x84, 0x12, 0x14, 0x43};  // ffmpeg's
    int32_t w = 0, h = 0;
    ASSERT_TRUE(framesplit::parseVolSize(vol.data(), vol.size(), &w, &h));
    EXPECT_EQ(176, w);
    EXPECT_EQ(144, h);
    for (size_t n = 0; n < 9; ++n) {
        Bytes cut(vol.begin(), vol.begin() + long(n));
        EXPECT_FALSE(framesplit::parseVolSize(cut.data(), cut.size(), &w, &h)) << n;
    }
}

TEST(FramesplitFrameList, PoolIsFifoAndOnlyGrows) {
    framesplit::CFrameList<DH_FRAME_INFO> list;
    EXPECT_EQ(100u, list.freeCount());
    std::vector<DH_FRAME_INFO*> taken;
    for (int i = 0; i < 101; ++i) {
        taken.push_back(list.getFree());
        EXPECT_EQ(0, taken.back()->width);
    }
    EXPECT_EQ(101u, list.totalCount());
    EXPECT_EQ(0u, list.freeCount());
    for (auto* r : taken) {
        list.pushReady(r);
    }
    EXPECT_EQ(taken[0], list.takeReady());
    list.recycleReady();
    EXPECT_EQ(0u, list.readyCount());
    EXPECT_EQ(100u, list.freeCount());
    EXPECT_EQ(taken[1], list.getFree());  // oldest first
    EXPECT_EQ(nullptr, list.takeReady());
}
