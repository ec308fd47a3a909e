// framesplit on real streams: ffmpeg makes H.264 video, G.711 audio, AVI
// files and MPEG-2 program streams with MPEG-4 Visual; the test wraps the
// H.264 access units and G.711 blocks into device, XM, DHAV and SVAC frames
// and compares what comes out, fed whole and in pieces of every size.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "FrameGen.h"
#include "framesplit/PSStream.h"
#include "framesplit/StreamParser.h"
#include "testing/Bytes.h"
#include "testing/FfmpegStreams.h"
#include "testing/Files.h"

using namespace fstest;

namespace {

struct Media {
    orlextest::StreamSet set;  // made once, shared by the test processes
    std::string error;
    std::vector<Bytes> units;  // H.264 access units
    std::vector<bool> keys;
    std::vector<Bytes> audio;  // 40 ms G.711 blocks
    Bytes avi, vob, m4v, mp2;
};

Media* g_media = nullptr;

// Access units begin at their access unit delimiter (NAL type 9).
void splitUnits(const Bytes& es, Media& m) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 4 < es.size(); ++i) {
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 0 && es[i + 3] == 1 &&
            (es[i + 4] & 0x1F) == 9) {
            starts.push_back(i);
        }
    }
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] : es.size();
        Bytes u(es.begin() + long(starts[k]), es.begin() + long(end));
        bool key = false;
        for (size_t i = 0; i + 3 < u.size(); ++i) {
            if (u[i] == 0 && u[i + 1] == 0 && u[i + 2] == 1 && (u[i + 3] & 0x1F) == 5) {
                key = true;
            }
        }
        m.units.push_back(u);
        m.keys.push_back(key);
    }
}

class FramesplitInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_media = new Media;
        Media& m = *g_media;
        const std::vector<std::string> video = {"-f", "lavfi", "-i",
                                                "testsrc=size=320x240:rate=25"};
        const std::vector<std::string> tone = {"-f", "lavfi", "-i",
                                               "sine=frequency=1000:sample_rate=8000"};
        const std::vector<std::string> h264 = {"-t",        "2",  "-c:v", "libx264", "-preset",
                                               "ultrafast", "-g", "25",   "-bf",     "0"};
        auto cat = [](std::initializer_list<std::vector<std::string>> parts) {
            std::vector<std::string> out;
            for (const auto& p : parts) {
                out.insert(out.end(), p.begin(), p.end());
            }
            return out;
        };
        m.set = orlextest::makeStreams(
            "framesplit-interop",
            {cat({video, h264, {"-x264-params", "aud=1", "-f", "h264", "es.h264"}}),
             cat({tone, {"-t", "2", "-f", "mulaw", "a.ul"}}),
             cat({video, tone, h264, {"-c:a", "pcm_mulaw", "-f", "avi", "t.avi"}}),
             {"-f",   "lavfi", "-i",   "testsrc=size=176x144:rate=25",
              "-f",   "lavfi", "-i",   "sine=frequency=1000:sample_rate=16000",
              "-t",   "2",     "-c:v", "mpeg4",
              "-g",   "25",    "-bf",  "0",
              "-c:a", "mp2",   "-b:a", "64k",
              "-f",   "vob",   "t.vob"},
             {"-i", "t.vob", "-c:v", "copy", "-f", "m4v", "t.m4v"},
             {"-i", "t.vob", "-c:a", "copy", "-f", "mp2", "t.mp2"}});
        m.error = m.set.error();
        splitUnits(m.set.read("es.h264"), m);
        Bytes ul = m.set.read("a.ul");
        for (size_t i = 0; i + 320 <= ul.size(); i += 320) {
            m.audio.emplace_back(ul.begin() + long(i), ul.begin() + long(i + 320));
        }
        m.avi = m.set.read("t.avi");
        m.vob = m.set.read("t.vob");
        m.m4v = m.set.read("t.m4v");
        m.mp2 = m.set.read("t.mp2");
    }
    static void TearDownTestSuite() {
        delete g_media;
        g_media = nullptr;
    }
    void SetUp() override {
        ASSERT_GE(g_media->units.size(), 40u) << g_media->error;
        ASSERT_GE(g_media->audio.size(), 40u) << g_media->error;
        ASSERT_TRUE(g_media->keys[0]);
    }
};

// Expected frames of the wrapped stream: one per access unit and G.711 block.
struct Wrapped {
    Bytes stream;
    std::vector<Got> expect;  // type, subType, payload only
};

Wrapped wrap(const std::function<Bytes(const Frame&)>& enc, int audioCodec) {
    Wrapped w;
    const Media& m = *g_media;
    uint32_t seq = 1;
    for (size_t i = 0; i < m.units.size(); ++i) {
        Frame v;
        v.kind = m.keys[i] ? Frame::Key : Frame::P;
        v.payload = m.units[i];
        v.seq = seq++ & 0xFF;
        if (v.seq == 0) {
            v.seq = seq++ & 0xFF;
        }
        v.width = 320;
        v.height = 240;
        append(w.stream, enc(v));
        Got g;
        g.type = 1;
        g.subType = m.keys[i] ? 0 : 1;
        g.payload = v.payload;
        w.expect.push_back(g);
        if (i < m.audio.size()) {
            Frame a;
            a.kind = Frame::Audio;
            a.codec = audioCodec;
            a.audioRate = 2;
            a.payload = m.audio[i];
            append(w.stream, enc(a));
            Got ga;
            ga.type = 2;
            ga.payload = a.payload;
            w.expect.push_back(ga);
        }
    }
    return w;
}

void expectSameFrames(const Wrapped& w, const char* name) {
    auto whole = feedFixed(w.stream, w.stream.size());
    ASSERT_EQ(w.expect.size(), whole.size()) << name;
    for (size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(w.expect[i].type, whole[i].type) << name << " " << i;
        if (whole[i].type == 1) {
            EXPECT_EQ(w.expect[i].subType, whole[i].subType) << name << " " << i;
        }
        EXPECT_EQ(w.expect[i].payload, whole[i].payload) << name << " " << i;
        if (whole[i].type == 2) {
            EXPECT_EQ(8000, whole[i].rate) << name;
        }
    }
    EXPECT_EQ(whole, feedFixed(w.stream, 1)) << name;
    EXPECT_EQ(whole, feedFixed(w.stream, 4096)) << name;
    EXPECT_EQ(whole, feedFixed(w.stream, 1 << 20)) << name;
    for (unsigned seed = 1; seed <= 3; ++seed) {
        EXPECT_EQ(whole, feedRandom(w.stream, seed, 9000)) << name << " seed " << seed;
    }
}

}  // namespace

TEST_F(FramesplitInterop, H264AndG711InDeviceXmDhavAndSvacFrames) {
    expectSameFrames(wrap(deviceFrame, 14), "device");
    expectSameFrames(wrap(xmFrame, 14), "xm");
    expectSameFrames(wrap([](const Frame& f) { return dhavFrame(f); }, 14), "dhav");
    expectSameFrames(wrap([](const Frame& f) { return svacFrame(f); }, 14), "svac");
}

namespace {

// The movi chunks of an AVI file, with what the parser must make of each:
// a chunk passes its next-start-code check when a media chunk, the index, a
// list or filler follows it (behind its pad byte).
std::vector<Got> aviChunks(const Bytes& f) {
    std::vector<Got> out;
    size_t movi = 0;
    for (size_t i = 12; i + 12 <= f.size(); ++i) {
        if (std::memcmp(&f[i], "LIST", 4) == 0 && std::memcmp(&f[i + 8], "movi", 4) == 0) {
            movi = i + 12;
            break;
        }
    }
    const size_t end = movi + [&] {
        size_t s = movi - 8;
        return size_t(orlextest::le32(f, s)) - 4;
    }();
    auto isMedia = [&](size_t at) {
        return at + 4 <= f.size() &&
               (std::memcmp(&f[at], "00dc", 4) == 0 || std::memcmp(&f[at], "01wb", 4) == 0);
    };
    auto follows = [&](size_t at) {
        return at == f.size() || isMedia(at) ||
               (at + 4 <= f.size() &&
                (std::memcmp(&f[at], "idx1", 4) == 0 || std::memcmp(&f[at], "LIST", 4) == 0 ||
                 std::memcmp(&f[at], "JUNK", 4) == 0));
    };
    for (size_t at = movi; at + 8 <= end;) {
        const uint32_t size = orlextest::le32(f, at + 4);
        if (isMedia(at)) {
            Got g;
            g.type = f[at + 1] == '0' ? 1 : 2;
            const bool passes = follows(at + 8 + size + (size & 1));
            if (passes) {
                g.payload.assign(f.begin() + long(at + 8), f.begin() + long(at + 8 + size));
            }
            out.push_back(g);
        }
        at += 8 + size + (size & 1);
    }
    return out;
}

// The rebuilt device header carries the time of the call: blank it.
std::vector<Got> withoutClock(std::vector<Got> v) {
    for (auto& g : v) {
        if (g.frame.size() >= 16 && g.frame[3] == 0xFD) {
            std::fill(g.frame.begin() + 8, g.frame.begin() + 12, 0);
        }
    }
    return v;
}

}  // namespace

TEST_F(FramesplitInterop, AviFromFfmpegIsRebuiltAsDeviceFrames) {
    const Bytes& f = g_media->avi;
    auto chunks = aviChunks(f);
    ASSERT_GE(chunks.size(), 50u);
    auto got = withoutClock(feedFixed(f, 4096));
    // ffmpeg's reserved index and its idx1 entries also begin with "00dc" /
    // "01wb": records before the movi chunks fail their check (dataLength 0),
    // and the idx1 entries come after them.
    size_t k0 = 0;
    while (k0 < chunks.size() && chunks[k0].payload.empty()) {
        ++k0;
    }
    ASSERT_LT(k0, chunks.size());
    size_t j = 0;
    while (j < got.size() && got[j].payload != chunks[k0].payload) {
        ++j;
    }
    ASSERT_GE(j, k0);
    const size_t lead = j - k0;
    for (size_t i = 0; i < lead; ++i) {
        EXPECT_EQ(0u, got[i].dataLength);
    }
    ASSERT_LE(lead, 2u);
    ASSERT_GE(got.size(), lead + chunks.size());
    int counter = -1;
    for (size_t i = 0; i < chunks.size(); ++i) {
        const Got& g = got[lead + i];
        ASSERT_EQ(chunks[i].type, g.type) << i;
        EXPECT_EQ(chunks[i].payload, g.payload) << i;
        ASSERT_GE(g.frame.size(), 8u);
        EXPECT_EQ(Bytes({0, 0, 1}), Bytes(g.frame.begin(), g.frame.begin() + 3));
        if (g.type == 2) {
            EXPECT_EQ(0xF0, g.frame[3]);
            EXPECT_EQ(15, g.frame[4]);
            EXPECT_EQ(2, g.frame[5]);  // 8000 samples per second
            EXPECT_EQ(g.dataLength, orlextest::le16(g.frame, 6));
            continue;
        }
        const bool key = g.subType == 0;
        EXPECT_EQ(key ? 0xFD : 0xFC, g.frame[3]) << i;
        const int c = key ? g.frame[15] : g.frame[7];
        if (counter >= 0) {
            EXPECT_EQ((counter + 1) & 0xFF, c) << i;
        }
        counter = c;
        if (key && g.dataLength > 0) {
            EXPECT_EQ(25, g.frame[5]);
            EXPECT_EQ(320 / 8, g.frame[6]);
            EXPECT_EQ(240 / 8, g.frame[7]);
            EXPECT_EQ(Bytes({0, 0, 0, 1, 0x67}), Bytes(g.payload.begin(), g.payload.begin() + 5));
        }
    }
    // The same movi frames however the file is cut (the idx1 entries are not
    // frames; their records are left out of the comparison).
    got.resize(lead + chunks.size());
    for (auto other : {feedFixed(f, 1), feedFixed(f, 1 << 20), feedRandom(f, 4, 7000)}) {
        other = withoutClock(other);
        ASSERT_GE(other.size(), got.size());
        other.resize(got.size());
        EXPECT_EQ(got, other);
    }
}

TEST_F(FramesplitInterop, Mpeg4ProgramStreamFromFfmpeg) {
    const Bytes& s = g_media->vob;
    ASSERT_FALSE(s.empty());
    auto got = feedFixed(s, s.size());
    Bytes video, audio;
    bool sawSize = false;
    for (const auto& g : got) {
        if (g.type == 2) {
            append(audio, g.payload);
            EXPECT_EQ(16000, g.rate) << g.dataLength;
            EXPECT_EQ(21, g.encode);
        } else {
            append(video, g.payload);
            if (g.type == 1 && g.subType == 0 && g.width == 176 && g.height == 144) {
                sawSize = true;
            }
        }
    }
    EXPECT_TRUE(sawSize);
    EXPECT_EQ(g_media->m4v, video);
    EXPECT_EQ(g_media->mp2, audio);
    EXPECT_EQ(got, feedFixed(s, 1));
    EXPECT_EQ(got, feedFixed(s, 4096));
    EXPECT_EQ(got, feedRandom(s, 5, 3000));
}

namespace {

// MPEG-4 Visual as ffmpeg encodes a still picture of noise: key frames of about
// a megabyte (far above the 204,800-byte reassembly area) and P frames of a few
// hundred bytes; two seconds of it are above the 1,638,400 bytes a handle keeps.
struct Noise {
    orlextest::StreamSet set;
    std::vector<Bytes> frames;  // from each VOP start code (the first with its headers)
    std::vector<bool> keys;
};

Noise* g_noise = nullptr;

class FramesplitFieldStreams : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_noise = new Noise;
        Noise& n = *g_noise;
        n.set = orlextest::makeStreams(
            "framesplit-field",
            {{"-f", "lavfi", "-i", "color=c=gray:s=1280x720:d=1,noise=alls=100:allf=u", "-frames:v",
              "1", "noise.png"},
             {"-loop", "1", "-i", "noise.png", "-t", "2", "-r", "25", "-c:v", "mpeg4", "-q:v", "2",
              "-g", "25", "-bf", "0", "-f", "m4v", "noise.m4v"}});
        const Bytes es = n.set.read("noise.m4v");
        std::vector<size_t> vops;
        for (size_t i = 0; i + 4 < es.size(); ++i) {
            if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1 && es[i + 3] == 0xB6) {
                vops.push_back(i);
            }
        }
        for (size_t k = 0; k < vops.size(); ++k) {
            const size_t from = k == 0 ? 0 : vops[k];
            const size_t to = k + 1 < vops.size() ? vops[k + 1] : es.size();
            n.frames.emplace_back(es.begin() + long(from), es.begin() + long(to));
            n.keys.push_back((es[vops[k] + 4] >> 6) == 0);  // vop_coding_type I
        }
    }
    static void TearDownTestSuite() {
        delete g_noise;
        g_noise = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(g_noise->set.ok()) << g_noise->set.error();
        ASSERT_EQ(50u, g_noise->frames.size());
        ASSERT_TRUE(g_noise->keys[0]);
    }
};

// The device's program stream: a pack per frame (with a system header before
// key frames); a frame above one PES packet goes in packets of 65,532 bytes and
// a last shorter one, the first marking the split in its 13th payload byte.
// Beside it, the records the parser must give.
struct DevicePs {
    Bytes stream;
    std::vector<Got> expect;  // type, frameLength, payload
};

DevicePs devicePs(const Noise& n) {
    const size_t piece = framesplit::PSStream::kSplitPesLength - 8;
    DevicePs out;
    for (size_t f = 0; f < n.frames.size(); ++f) {
        const Bytes& frame = n.frames[f];
        append(out.stream, pack(n.keys[f]));
        if (frame.size() <= piece) {
            append(out.stream, pes(0xE0, frame));
            Got g;
            g.type = 1;
            g.subType = n.keys[f] ? 0 : 1;
            g.frameLength = uint32_t(pack(n.keys[f]).size() + 14 + frame.size());
            g.payload = frame;
            out.expect.push_back(g);
            continue;
        }
        for (size_t at = 0; at < frame.size(); at += piece) {
            Bytes part(frame.begin() + long(at),
                       frame.begin() + long(std::min(frame.size(), at + piece)));
            if (at == 0) {
                part[12] = 0x20;
            }
            const bool last = at + piece >= frame.size();
            append(out.stream,
                   pes(0xE0, part,
                       last ? uint32_t(part.size() + 8) : framesplit::PSStream::kSplitPesLength));
            Got g;
            g.type = 3;  // too large to reassemble: every piece is passed over
            out.expect.push_back(g);
        }
    }
    append(out.stream, pack(false));
    return out;
}

void expectRecords(const std::vector<Got>& expect, const std::vector<Got>& got, const char* how) {
    ASSERT_EQ(expect.size(), got.size()) << how;
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(expect[i].type, got[i].type) << how << " " << i;
        EXPECT_EQ(expect[i].frameLength, got[i].frameLength) << how << " " << i;
        if (expect[i].type == 1) {
            EXPECT_EQ(expect[i].subType, got[i].subType) << how << " " << i;
            EXPECT_TRUE(expect[i].payload == got[i].payload) << how << " " << i;
        }
    }
}

}  // namespace

TEST_F(FramesplitFieldStreams, FramesAfterAnOversizedSplitKeyFrameKeepTheirLengths) {
    const DevicePs ps = devicePs(*g_noise);
    ASSERT_GT(g_noise->frames[0].size(), framesplit::PSStream::kReassemblySize);
    expectRecords(ps.expect, feedFixed(ps.stream, 1 << 20), "1 MiB pieces");
    expectRecords(ps.expect, feedFixed(ps.stream, 4096), "4 KiB pieces");
    expectRecords(ps.expect, feedRandom(ps.stream, 7, 100000), "random pieces");
}

TEST_F(FramesplitFieldStreams, PieceAboveWhatAHandleKeepsIsRefused) {
    const DevicePs ps = devicePs(*g_noise);
    ASSERT_GT(ps.stream.size(), framesplit::StreamParser::kHoldLimit);
    void* h = YTSP_Init();
    EXPECT_EQ(-1, YTSP_InputData(h, ps.stream.data(), int32_t(ps.stream.size())));
    EXPECT_EQ(nullptr, YTSP_GetNextFrame(h));
    // Fed again in pieces that fit, it gives every frame.
    std::vector<Got> got;
    for (size_t at = 0; at < ps.stream.size(); at += 1 << 20) {
        const size_t n = std::min<size_t>(1 << 20, ps.stream.size() - at);
        EXPECT_EQ(0, YTSP_InputData(h, ps.stream.data() + at, int32_t(n)));
        while (DH_FRAME_INFO* r = YTSP_GetNextFrame(h)) {
            got.push_back(snapshot(*r));
        }
    }
    YTSP_Free(h);
    expectRecords(ps.expect, got, "after the refusal");
}
