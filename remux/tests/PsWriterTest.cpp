// Program-stream writer: golden bytes of the pack layout.

#include <gtest/gtest.h>

#include "remux/CMpeg2psBuilder.h"
#include "testing/Bytes.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using ORLEX::Media::CMpeg2psBuilder;
using orlextest::Bytes;
using orlextest::readFile;
using orlextest::TempDir;

namespace {

// SCR base 90000 (pts 1000 ms) and the PES time fields of 90000.
const Bytes kPack1000 = {0x00, 0x00, 0x01, 0xBA, 0x44, 0x00, 0x16, 0xFC,
                         0x84, 0x01, 0x00, 0x00, 0x03, 0xFA, 0xFF, 0xFF};
const Bytes kSystemHeader = {0x00, 0x00, 0x01, 0xBB, 0x00, 0x0C, 0x80, 0x00, 0x01,
                             0x04, 0x21, 0x7F, 0xE0, 0xE0, 0x01, 0xC0, 0xC0, 0x48};
const Bytes kPsmV0H264 = {0x00, 0x00, 0x01, 0xBC, 0x00, 0x1E, 0xE0, 0xFF, 0x00, 0x00, 0x00, 0x14,
                          0x1B, 0xE0, 0x00, 0x0C, 0x2A, 0x0A, 0x7F, 0xFF, 0x00, 0x00, 0x07, 0x08,
                          0x1F, 0xFE, 0x2C, 0x00, 0x90, 0xC0, 0x00, 0x00, 0x4D, 0x7B, 0x45, 0x9F};
const Bytes kPtsDts1000 = {0x31, 0x00, 0x05, 0xBF, 0x21, 0x11, 0x00, 0x05, 0xBF, 0x21};

Bytes frameOf(int n) {
    Bytes f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        f[size_t(i)] = static_cast<unsigned char>(i * 7 + 1);
    }
    return f;
}

Bytes output(CMpeg2psBuilder& w) {
    unsigned char* data = nullptr;
    int length = 0;
    if (w.getFrame(&data, &length) != 0) {
        return {};
    }
    return Bytes(data, data + length);
}

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) {
        out.insert(out.end(), p.begin(), p.end());
    }
    return out;
}

// Offsets of the video PES packets and their payload sizes.
std::vector<std::pair<size_t, size_t>> videoPes(const Bytes& pack) {
    std::vector<std::pair<size_t, size_t>> out;
    for (size_t at = 16; at + 9 <= pack.size();) {
        size_t len = orlextest::be16(pack, at + 4);
        if (pack[at + 3] == 0xE0) {
            out.push_back({at, len + 6 - 9 - pack[at + 8]});
        }
        at += 6 + len;
    }
    return out;
}

uint32_t crcMpeg2(const unsigned char* p, size_t n) {
    uint32_t c = 0xFFFFFFFF;
    for (size_t i = 0; i < n; ++i) {
        c ^= uint32_t(p[i]) << 24;
        for (int k = 0; k < 8; ++k) {
            c = c & 0x80000000 ? (c << 1) ^ 0x04C11DB7 : c << 1;
        }
    }
    return c;
}

TEST(RemuxPsWriter, FirstIFrameIsPackSystemHeaderPsmAndPes) {
    CMpeg2psBuilder w;
    w.setVideoInfo(0, 0, 0, 0);
    unsigned version = CMpeg2psBuilder::psmVersion();
    Bytes f = frameOf(100);
    ASSERT_EQ(0, w.writeVideo(f.data(), 100, 1000, 0));
    Bytes psm = kPsmV0H264;
    psm[6] = static_cast<unsigned char>(0xE0 | version);
    uint32_t crc = crcMpeg2(psm.data(), 32);
    for (int i = 0; i < 4; ++i) {
        psm[size_t(32 + i)] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    }
    // 100 bytes get one stuffing byte: 19 + 1 + 100 = 120.
    Bytes pes = cat({{0x00, 0x00, 0x01, 0xE0, 0x00, 114, 0x8C, 0xC0, 11}, kPtsDts1000, {0xFF}, f});
    ASSERT_EQ(120u, pes.size());
    EXPECT_EQ(cat({kPack1000, kSystemHeader, psm, pes}), output(w));
    EXPECT_EQ(Bytes(), output(w));  // handed out once
    unsigned char* data = nullptr;
    int length = 5;
    EXPECT_EQ(-1, w.getFrame(&data, &length));
}

TEST(RemuxPsWriter, PsmMatchesTheTableAndItsCrc) {
    CMpeg2psBuilder w;
    w.setVideoInfo(0, 0, 0, 0);
    Bytes f = frameOf(8);
    if (CMpeg2psBuilder::psmVersion() != 0) {
        // Advance the process-wide counter to 0 so that the golden PSM applies.
        while (CMpeg2psBuilder::psmVersion() != 0) {
            w.writeVideo(f.data(), 8, 0, 0);
        }
        output(w);
    }
    ASSERT_EQ(0, w.writeVideo(f.data(), 8, 0, 0));
    Bytes out = output(w);
    Bytes psm(out.begin() + 34, out.begin() + 70);
    EXPECT_EQ(kPsmV0H264, psm);
    EXPECT_EQ(0x4D7B459Fu, crcMpeg2(psm.data(), 32));
}

TEST(RemuxPsWriter, PsmVersionAdvancesPerIFrameAndWraps) {
    CMpeg2psBuilder a;
    CMpeg2psBuilder b;  // the counter is shared by every writer
    Bytes f = frameOf(10);
    unsigned first = CMpeg2psBuilder::psmVersion();
    for (unsigned i = 0; i < 33; ++i) {
        CMpeg2psBuilder& w = i % 2 ? b : a;
        ASSERT_EQ(0, w.writeVideo(f.data(), 10, 40 * i, 0));
        Bytes out = output(w);
        ASSERT_GT(out.size(), 40u);
        EXPECT_EQ(0xE0 | ((first + i) & 0x1F), out[34 + 6]) << i;
        // A P frame in between takes no version.
        ASSERT_EQ(0, w.writeVideo(f.data(), 10, 40 * i + 20, 1));
        EXPECT_EQ(16u + 19 + 3 + 10, output(w).size());
    }
    EXPECT_EQ((first + 33) & 0x1F, CMpeg2psBuilder::psmVersion());
}

TEST(RemuxPsWriter, H265MapsVideoAsType24) {
    CMpeg2psBuilder w;
    w.setVideoInfo(3, 0, 0, 0);
    Bytes f = frameOf(4);
    ASSERT_EQ(0, w.writeVideo(f.data(), 4, 0, 0));
    Bytes out = output(w);
    ASSERT_GT(out.size(), 70u);
    EXPECT_EQ(0x24, out[34 + 12]);
    EXPECT_EQ(crcMpeg2(&out[34], 32), orlextest::be32(out, 66));
}

TEST(RemuxPsWriter, VideoSplitsInto65407ByteChunks) {
    struct {
        int length;
        std::vector<size_t> chunks;
    } cases[] = {
        {65407, {65407}}, {65408, {65407, 1}}, {65407 * 3 + 5, {65407, 65407, 65407, 5}}, {0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        CMpeg2psBuilder w;
        Bytes f = frameOf(c.length);
        ASSERT_EQ(0, w.writeVideo(f.data(), c.length, 2000, 1));
        Bytes out = output(w);
        auto pes = videoPes(out);
        ASSERT_EQ(c.chunks.size(), pes.size());
        Bytes payload;
        for (size_t i = 0; i < pes.size(); ++i) {
            size_t at = pes[i].first;
            EXPECT_EQ(c.chunks[i], pes[i].second);
            EXPECT_EQ(0u, (pes[i].second + 19 + out[at + 8] - 10) % 4);  // whole packet
            EXPECT_EQ(0xC0, out[at + 7]);
            EXPECT_EQ(out[at + 9], 0x31);  // every chunk carries the same PTS/DTS
            size_t start = at + 9 + out[at + 8];
            payload.insert(payload.end(), out.begin() + long(start),
                           out.begin() + long(start + pes[i].second));
        }
        EXPECT_EQ(f, payload);
    }
}

TEST(RemuxPsWriter, AudioIsOnePesWithPtsOnly) {
    CMpeg2psBuilder w;
    Bytes a = frameOf(320);
    ASSERT_EQ(0, w.writeAudio(a.data(), 320, 1000));
    Bytes pes = cat({{0x00, 0x00, 0x01, 0xC0, 0x01, 0x48, 0x8C, 0x80, 0x05},
                     {0x21, 0x00, 0x05, 0xBF, 0x21},
                     a});
    EXPECT_EQ(cat({kPack1000, pes}), output(w));
    ASSERT_EQ(0, w.writeAudio(a.data(), 0, 1000));
    EXPECT_EQ(kPack1000, output(w));
}

TEST(RemuxPsWriter, RefusesWhatDoesNotFit) {
    CMpeg2psBuilder w;
    Bytes big(CMpeg2psBuilder::kVideoBufferSize, 1);
    EXPECT_EQ(-1, w.writeVideo(big.data(), int(big.size()), 0, 0));
    EXPECT_EQ(-1, w.writeAudio(big.data(), CMpeg2psBuilder::kMaxAudioFrame + 1, 0));
    EXPECT_EQ(0, w.writeAudio(big.data(), CMpeg2psBuilder::kMaxAudioFrame, 0));
    EXPECT_EQ(-1, w.writeVideo(nullptr, 10, 0, 0));
    EXPECT_EQ(-1, w.writeVideo(big.data(), -1, 0, 0));
    // Largest frame that fits: 32 chunks of PES overhead plus the headers.
    int fits = CMpeg2psBuilder::kVideoBufferSize - 70 - 33 * 22;
    EXPECT_EQ(0, w.writeVideo(big.data(), fits, 0, 0));
}

TEST(RemuxPsWriter, FileGetsEveryPackAndWriteErrorsAreReported) {
    TempDir dir;
    std::string path = dir.file("out.mpg");
    Bytes f = frameOf(1000);
    Bytes expected;
    {
        CMpeg2psBuilder w;
        ASSERT_EQ(0, w.open(path.c_str()));
        ASSERT_EQ(0, w.open(dir.file("other.mpg").c_str()));  // keeps the first file
        for (int i = 0; i < 3; ++i) {
            CMpeg2psBuilder ref;
            ref.writeVideo(f.data(), 1000, 40 * i, 1);
            Bytes one = output(ref);
            expected.insert(expected.end(), one.begin(), one.end());
            ASSERT_EQ(0, w.writeVideo(f.data(), 1000, 40 * i, 1));
            unsigned char* data = nullptr;
            int length = 0;
            EXPECT_EQ(-1, w.getFrame(&data, &length));  // emptied after each frame
        }
        w.close();
    }
    EXPECT_EQ(expected, readFile(path));
    CMpeg2psBuilder full;
    ASSERT_EQ(0, full.open("/dev/full"));
    Bytes big(200000, 1);
    EXPECT_EQ(-1, full.writeVideo(big.data(), int(big.size()), 0, 1));
}

}  // namespace
