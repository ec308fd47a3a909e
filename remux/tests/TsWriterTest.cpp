// Transport-stream writer: golden packets of the fixed single-program layout.

#include <gtest/gtest.h>

#include "remux/CPacketTS.h"
#include "testing/Bytes.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using ORLEX::Media::CPacketTS;
using ORLEX::Media::PcrClock;
using orlextest::Bytes;
using orlextest::readFile;
using orlextest::TempDir;

namespace {

using Packet = Bytes;

Bytes frameOf(int n) {
    Bytes f(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        f[size_t(i)] = static_cast<unsigned char>(i * 13 + 5);
    }
    return f;
}

std::vector<Packet> packets(CPacketTS& w) {
    unsigned char* data = nullptr;
    int length = 0;
    std::vector<Packet> out;
    if (w.getFrame(&data, &length) != 0) {
        return out;
    }
    EXPECT_EQ(0, length % 188);
    for (int at = 0; at + 188 <= length; at += 188) {
        out.emplace_back(data + at, data + at + 188);
    }
    return out;
}

Packet psi(Bytes head) {
    head.resize(188, 0xFF);
    return head;
}

uint64_t pcrBase(const Packet& p) {
    return uint64_t(p[6]) << 25 | uint64_t(p[7]) << 17 | uint64_t(p[8]) << 9 | uint64_t(p[9]) << 1 |
           p[10] >> 7;
}

uint64_t pesTime(const unsigned char* p) {
    return uint64_t(p[0] & 0x0E) << 29 | uint64_t(p[1]) << 22 | uint64_t(p[2] & 0xFE) << 14 |
           uint64_t(p[3]) << 7 | p[4] >> 1;
}

// Frame bytes a packet carries (after the adaptation field and the PES header).
size_t carried(const Packet& p) {
    size_t pos = 5 + p[4];
    if (p[1] & 0x40) {
        pos += 9 + p[pos + 8];
    }
    return 188 - pos;
}

TEST(RemuxTsWriter, FirstIFrameBringsPatPmtAndTimedPes) {
    CPacketTS w;
    w.setVideoInfo(0, 25, 320, 240);
    w.setAudioInfo(3, 8000, 1, 16);  // AAC: listed with stream_type 0x0F
    Bytes f = frameOf(157);
    ASSERT_EQ(0, w.writeVideo(f.data(), 157, 1000, 0));
    auto ps = packets(w);
    ASSERT_EQ(3u, ps.size());
    EXPECT_EQ(psi({0x47, 0x40, 0x00, 0x10, 0x00, 0x00, 0x80, 0x0D, 0x00, 0x01, 0x01,
                   0x00, 0x00, 0x00, 0x01, 0x00, 0x62, 0x26, 0xBF, 0xAF, 0x76}),
              ps[0]);
    EXPECT_EQ(psi({0x47, 0x40, 0x62, 0x10, 0x00, 0x02, 0x80, 0x17, 0x00, 0x01, 0x01,
                   0x00, 0x00, 0x00, 0x65, 0x00, 0x00, 0x1B, 0x00, 0x65, 0x00, 0x00,
                   0x0F, 0x00, 0x84, 0x00, 0x00, 0xF5, 0x92, 0xA4, 0xB4}),
              ps[1]);
    // 157 bytes fill the first packet exactly: PCR, random access, no stuffing;
    // PTS and DTS 200 ms (18000) ahead of the PCR.
    Bytes head = {0x47, 0x40, 0x65, 0x30, 0x07, 0x70, 0x00, 0x00, 0xAF, 0xC8, 0x00,
                  0x00, 0x00, 0x00, 0x01, 0xE0, 0x00, 0x00, 0x80, 0xC0, 0x0A, 0x31,
                  0x00, 0x07, 0x4B, 0xC1, 0x11, 0x00, 0x07, 0x4B, 0xC1};
    head.insert(head.end(), f.begin(), f.end());
    EXPECT_EQ(head, ps[2]);
}

TEST(RemuxTsWriter, PmtTypesFollowTheCodecs) {
    struct {
        int video;
        int audio;
        Bytes streams;
    } cases[] = {
        {0, -1, {0x1B, 0x00, 0x65, 0x00, 0x00}},
        {3, -1, {0x24, 0x00, 0x65, 0x00, 0x00}},
        {3, 1, {0x24, 0x00, 0x65, 0x00, 0x00, 0x90, 0x00, 0x84, 0x00, 0x00}},
        {0, 2, {0x1B, 0x00, 0x65, 0x00, 0x00, 0x91, 0x00, 0x84, 0x00, 0x00}},
        {0, 0, {0x1B, 0x00, 0x65, 0x00, 0x00, 0x06, 0x00, 0x84, 0x00, 0x00}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.video * 10 + c.audio);
        CPacketTS w;
        w.setVideoInfo(c.video, 0, 0, 0);
        if (c.audio >= 0) {
            w.setAudioInfo(c.audio, 8000, 1, 16);
        }
        Bytes f = frameOf(10);
        ASSERT_EQ(0, w.writeVideo(f.data(), 10, 0, 0));
        Packet pmt = packets(w).at(1);
        size_t sectionLength = 9 + c.streams.size() + 4;
        EXPECT_EQ(sectionLength, pmt[7]);
        EXPECT_EQ(c.streams, Bytes(pmt.begin() + 17, pmt.begin() + 17 + long(c.streams.size())));
        EXPECT_EQ(0xFF, pmt[8 + sectionLength]);
        if (c.video == 0 && c.audio == -1) {
            EXPECT_EQ((Bytes{0xD6, 0x3F, 0xCD, 0x10}), Bytes(pmt.begin() + 22, pmt.begin() + 26));
        }
    }
}

// FNV-1a over the PAT and PMT packets of every codec pairing, 17 I frames each
// (the PSI counter wraps).
uint64_t psiHash() {
    uint64_t h = 1469598103934665603ull;
    for (int video : {0, 3}) {
        for (int audio : {-1, 0, 1, 2, 3}) {
            CPacketTS w;
            w.setVideoInfo(video, 25, 320, 240);
            if (audio >= 0) {
                w.setAudioInfo(audio, 8000, 1, 16);
            }
            for (int i = 0; i < 17; ++i) {
                Bytes f = frameOf(50 + 97 * i);
                EXPECT_EQ(0, w.writeVideo(f.data(), int(f.size()), 1000 + 40 * uint64_t(i), 0));
                for (const Packet& p : packets(w)) {
                    const int pid = orlextest::be16(p, 1) & 0x1FFF;
                    if (pid == 0 || pid == CPacketTS::kPmtPid) {
                        for (unsigned char c : p) {
                            h = (h ^ c) * 1099511628211ull;
                        }
                    }
                }
            }
        }
    }
    return h;
}

TEST(RemuxTsWriter, PsiPacketsAreTheBytesOfTheFixedLayout) {
    // The hash of the PAT and PMT packets as the writer made them from its own
    // byte tables, before it wrote them through muxcore's section writers.
    EXPECT_EQ(9647932789300657155ull, psiHash());
}

TEST(RemuxTsWriter, StuffingPadsTheLastPacket) {
    struct {
        int length;
        int type;
        std::vector<size_t> carry;
        std::vector<int> afl;
        std::vector<int> flags;
    } cases[] = {
        {100, 0, {100}, {64}, {0x70}},
        {157, 1, {157}, {7}, {0x30}},
        {156, 1, {156}, {8}, {0x30}},
        {340, 1, {157, 182, 1}, {7, 1, 182}, {0x30, 0x20, 0x20}},
        {339, 1, {157, 182}, {7, 1}, {0x30, 0x20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        CPacketTS w;
        Bytes f = frameOf(c.length);
        ASSERT_EQ(0, w.writeVideo(f.data(), c.length, 500, c.type));
        auto ps = packets(w);
        if (c.type == 0) {
            ps.erase(ps.begin(), ps.begin() + 2);
        }
        ASSERT_EQ(c.carry.size(), ps.size());
        Bytes payload;
        for (size_t i = 0; i < ps.size(); ++i) {
            EXPECT_EQ(c.carry[i], carried(ps[i])) << i;
            EXPECT_EQ(c.afl[i], ps[i][4]) << i;
            EXPECT_EQ(c.flags[i], ps[i][5]) << i;
            EXPECT_EQ(0x30 | (i & 0x0F), ps[i][3]);  // counter per packet
            size_t stuffEnd = 5 + ps[i][4];
            for (size_t k = (i == 0 ? 12 : 6); k < stuffEnd; ++k) {
                EXPECT_EQ(0xFF, ps[i][k]);
            }
            payload.insert(payload.end(), ps[i].end() - long(c.carry[i]), ps[i].end());
        }
        EXPECT_EQ(f, payload);
    }
}

TEST(RemuxTsWriter, ClocksFollowThePtsSteps) {
    CPacketTS w;
    Bytes f = frameOf(20);
    struct {
        uint64_t pts;
        uint64_t clock;
    } steps[] = {{1000, 90000}, {1040, 93600}, {900, 97200}, {3000, 100800}, {3040, 104400}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pts);
        ASSERT_EQ(0, w.writeVideo(f.data(), 20, s.pts, 1));
        Packet p = packets(w).at(0);
        EXPECT_EQ(s.clock, pcrBase(p));
        size_t pes = 5 + p[4];
        EXPECT_EQ(s.clock + PcrClock::kPtsLead, pesTime(&p[pes + 9]));
        EXPECT_EQ(s.clock + PcrClock::kPtsLead, pesTime(&p[pes + 14]));
    }
    // Audio keeps its own clock.
    ASSERT_EQ(0, w.writeAudio(f.data(), 20, 5000));
    Packet a = packets(w).at(0);
    EXPECT_EQ(450000u, pcrBase(a));
}

TEST(RemuxTsWriter, AudioHasNoPsiAndNoRandomAccess) {
    CPacketTS w;
    w.setAudioInfo(1, 8000, 1, 16);
    Bytes f = frameOf(320);
    ASSERT_EQ(0, w.writeAudio(f.data(), 320, 1000));
    auto ps = packets(w);  // the audio buffer: no video output waits
    ASSERT_EQ(2u, ps.size());
    Bytes head = {0x47, 0x40, 0x84, 0x30, 0x07, 0x30, 0x00, 0x00, 0xAF, 0xC8, 0x00, 0x00, 0x00,
                  0x00, 0x01, 0xC0, 0x00, 0x00, 0x80, 0x80, 0x05, 0x21, 0x00, 0x07, 0x4B, 0xC1};
    EXPECT_EQ(head, Bytes(ps[0].begin(), ps[0].begin() + long(head.size())));
    EXPECT_EQ(162u, carried(ps[0]));
    EXPECT_EQ(0x00, ps[1][1]);
    EXPECT_EQ(0x31, ps[1][3]);
    EXPECT_EQ(0x20, ps[1][5]);
    EXPECT_EQ(158u, carried(ps[1]));
}

TEST(RemuxTsWriter, PsiCounterIsSharedByPatAndPmt) {
    CPacketTS w;
    Bytes f = frameOf(10);
    for (int i = 0; i < 18; ++i) {
        ASSERT_EQ(0, w.writeVideo(f.data(), 10, 40 * uint64_t(i), 0));
        auto ps = packets(w);
        ASSERT_EQ(3u, ps.size());
        EXPECT_EQ(0x10 | (i & 0x0F), ps[0][3]);
        EXPECT_EQ(ps[0][3], ps[1][3]);
        EXPECT_EQ(0x30 | (i & 0x0F), ps[2][3]);
    }
}

TEST(RemuxTsWriter, GetFrameHandsOutVideoThenWaitingAudio) {
    CPacketTS w;
    Bytes f = frameOf(10);
    ASSERT_EQ(0, w.writeVideo(f.data(), 10, 1000, 1));
    ASSERT_EQ(0, w.writeAudio(f.data(), 10, 1000));
    auto v = packets(w);
    ASSERT_EQ(1u, v.size());
    EXPECT_EQ(0x65, v[0][2]);
    auto a = packets(w);
    ASSERT_EQ(1u, a.size());
    EXPECT_EQ(0x84, a[0][2]);
    EXPECT_TRUE(packets(w).empty());
}

TEST(RemuxTsWriter, RefusesWhatDoesNotFitAndReportsWriteErrors) {
    CPacketTS w;
    Bytes big(CPacketTS::kVideoBufferSize, 1);
    EXPECT_EQ(-1, w.writeVideo(big.data(), int(big.size()), 0, 0));
    EXPECT_EQ(-1, w.writeAudio(big.data(), CPacketTS::kAudioBufferSize, 0));
    // 348 audio packets fill the 64 KB buffer: 157 + 347 * 182 bytes... minus the PES header.
    int audioFits = 162 + (CPacketTS::kAudioBufferSize / 188 - 1) * 182;
    EXPECT_EQ(0, w.writeAudio(big.data(), audioFits, 0));
    EXPECT_EQ(-1, w.writeAudio(big.data(), audioFits + 1, 0));
    EXPECT_EQ(-1, w.writeVideo(nullptr, 5, 0, 0));
    CPacketTS full;
    ASSERT_EQ(0, full.open("/dev/full"));
    EXPECT_EQ(-1, full.writeVideo(big.data(), 200000, 0, 0));
}

TEST(RemuxTsWriter, FileGetsVideoAndAudioPackets) {
    TempDir dir;
    std::string path = dir.file("out.ts");
    Bytes f = frameOf(400);
    {
        CPacketTS w;
        ASSERT_EQ(0, w.open(path.c_str()));
        ASSERT_EQ(0, w.writeVideo(f.data(), 400, 0, 0));
        ASSERT_EQ(0, w.writeAudio(f.data(), 100, 0));
    }
    Bytes file = readFile(path);
    ASSERT_EQ(size_t(2 + 3 + 1) * 188, file.size());
    EXPECT_EQ(0x84, file[5 * 188 + 2]);
}

}  // namespace
