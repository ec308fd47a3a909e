// remux against ffmpeg: ffmpeg encodes small test streams (libx264 / libx265
// without B-frames, G.711 audio); their frames go through the eight exported
// functions, and ffprobe / ffmpeg judge every recording.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "remux/RemuxExport.h"
#include "testing/Bytes.h"
#include "testing/FfmpegStreams.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "testing/TsStreams.h"

using orlextest::Bytes;
using orlextest::readFile;
using orlextest::TempDir;

namespace {

constexpr int kFrames = 50;       // 2 s at 25 fps
constexpr int kAudioFrame = 320;  // 40 ms of 8 kHz G.711

struct Frame {
    Bytes data;
    bool key = false;
};

struct Inputs {
    orlextest::StreamSet set;  // made once, shared by the test processes
    std::string error;
    std::vector<Frame> h264;
    std::vector<Frame> h265;
    Bytes alaw;
    Bytes ulaw;
    std::vector<Bytes> aac;  // ADTS frames of 1024 samples (128 ms at 8 kHz)
    Bytes aacStream;
};

// Splits an elementary stream into access units by the packet sizes ffprobe
// reports; `expected` of them (any number for 0).
bool split(const std::string& path, std::vector<Frame>& frames, std::string& error,
           size_t expected = kFrames) {
    Bytes es = readFile(path);
    orlextest::RunResult probe =
        orlextest::ffprobe(path, {"-show_entries", "packet=size,flags", "-of", "compact=p=0"});
    std::string out = probe.output + probe.errors;
    std::istringstream lines(out);
    std::string line;
    size_t at = 0;
    while (std::getline(lines, line)) {
        size_t s = line.find("size=");
        size_t f = line.find("flags=");
        if (s == std::string::npos || f == std::string::npos) {
            continue;
        }
        size_t size = std::stoul(line.substr(s + 5));
        if (at + size > es.size()) {
            error = "packet sizes pass the stream end";
            return false;
        }
        Frame fr;
        fr.data.assign(es.begin() + at, es.begin() + at + size);
        fr.key = line[f + 6] == 'K';
        frames.push_back(std::move(fr));
        at += size;
    }
    if (at != es.size() || (expected != 0 && frames.size() != expected)) {
        error = "split failed: " + out;
        return false;
    }
    return true;
}

Inputs* makeInputs() {
    auto* in = new Inputs;
    const std::vector<std::string> src = {"-f",        "lavfi",
                                          "-i",        "testsrc=size=320x240:rate=25",
                                          "-frames:v", std::to_string(kFrames),
                                          "-pix_fmt",  "yuv420p"};
    const std::vector<std::string> sine = {
        "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000", "-t", "2"};
    auto with = [](const std::vector<std::string>& input, std::vector<std::string> args) {
        args.insert(args.begin(), input.begin(), input.end());
        return args;
    };
    in->set = orlextest::makeStreams(
        "remux-interop", {with(src, {"-c:v", "libx264", "-bf", "0", "-g", "25", "in.h264"}),
                          with(src, {"-c:v", "libx265", "-x265-params",
                                     "bframes=0:keyint=25:log-level=error", "in.h265"}),
                          with(sine, {"-c:a", "pcm_alaw", "-f", "alaw", "in.alaw"}),
                          with(sine, {"-c:a", "pcm_mulaw", "-f", "mulaw", "in.ulaw"}),
                          with(sine, {"-c:a", "aac", "-b:a", "32k", "-f", "adts", "in.aac"})});
    if (!in->set.ok()) {
        in->error = in->set.error();
        return in;
    }
    std::string h264 = in->set.path("in.h264");
    std::string h265 = in->set.path("in.h265");
    std::string alaw = in->set.path("in.alaw");
    std::string ulaw = in->set.path("in.ulaw");
    if (!split(h264, in->h264, in->error) || !split(h265, in->h265, in->error)) {
        return in;
    }
    in->alaw = readFile(alaw);
    in->ulaw = readFile(ulaw);
    if (in->alaw.size() != size_t(kFrames * kAudioFrame)) {
        in->error = "unexpected audio size";
    }
    in->aacStream = readFile(in->set.path("in.aac"));
    const Bytes& a = in->aacStream;
    for (size_t at = 0; at + 7 <= a.size();) {
        size_t len = size_t(a[at + 3] & 3) << 11 | size_t(a[at + 4]) << 3 | a[at + 5] >> 5;
        if (a[at] != 0xFF || len < 7 || at + len > a.size()) {
            in->error = "bad ADTS stream";
            break;
        }
        in->aac.emplace_back(a.begin() + at, a.begin() + at + len);
        at += len;
    }
    return in;
}

// Payloads of the PES packets of one stream of a transport stream.
Bytes tsPayload(const Bytes& ts, int pid) {
    Bytes out;
    for (size_t at = 0; at + 188 <= ts.size(); at += 188) {
        const unsigned char* p = &ts[at];
        if (p[0] != 0x47 || (orlextest::be16(ts, at + 1) & 0x1FFF) != pid) {
            continue;
        }
        size_t pos = 4;
        if (p[3] & 0x20) {
            pos += 1 + p[4];
        }
        if (p[1] & 0x40) {
            pos += 9 + p[pos + 8];
        }
        out.insert(out.end(), p + pos, p + 188);
    }
    return out;
}

// Payloads of the PES packets with stream id sid of a program stream.
Bytes psPayload(const Bytes& ps, unsigned char sid) {
    Bytes out;
    for (size_t at = 0; at + 9 <= ps.size();) {
        if (ps[at] != 0 || ps[at + 1] != 0 || ps[at + 2] != 1) {
            ++at;
            continue;
        }
        unsigned char id = ps[at + 3];
        if (id == 0xBA) {
            at += 14 + (ps[at + 13] & 7);
            continue;
        }
        size_t len = orlextest::be16(ps, at + 4);
        if (id == sid) {
            size_t start = at + 9 + ps[at + 8];
            out.insert(out.end(), ps.begin() + start, ps.begin() + at + 6 + len);
        }
        at += 6 + len;
    }
    return out;
}

class RemuxInterop : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_in = makeInputs(); }
    static void TearDownTestSuite() {
        delete s_in;
        s_in = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_in->error.empty()) << s_in->error; }

    // Records the video frames (and one audio frame of 40 ms with each) through
    // the exports, as the playback library does.
    std::string record(int kind, int codec, int audioCodec, const Bytes* audio,
                       const std::string& name) {
        const std::vector<Frame>& frames = codec == 3 ? s_in->h265 : s_in->h264;
        std::string path = m_dir.file(name);
        const int h = 77;
        EXPECT_EQ(0, OpenConvert(h, kind));
        SetVideoInfo(h, codec, 0, 320, 240);
        if (audio) {
            SetAudioInfo(h, audioCodec, 8000, 1, 16);
        }
        EXPECT_EQ(0, SetRecordFile(h, path.c_str()));
        for (int i = 0; i < kFrames; ++i) {
            const Frame& f = frames[size_t(i)];
            uint64_t pts = 1000 + uint64_t(i) * 40;
            EXPECT_EQ(0, PushVideoFrame(h, f.data.data(), int(f.data.size()), pts, f.key ? 0 : 1))
                << i;
            if (audio) {
                EXPECT_EQ(0, PushAudioFrame(h, audio->data() + i * kAudioFrame, kAudioFrame, pts));
            }
        }
        CloseConvert(h);
        return path;
    }

    // ffprobe's view of the selected stream (key=value lines) and of the format.
    static std::map<std::string, std::string> probe(const std::string& path,
                                                    const std::string& select) {
        return orlextest::ffprobeValues(
            path, {"-count_frames", "-select_streams", select, "-show_entries",
                   "stream=codec_name,width,height,nb_read_frames,r_frame_rate,sample_rate,"
                   "channels:format=nb_streams"});
    }

    static Bytes elementary(const std::vector<Frame>& frames) {
        Bytes es;
        for (const Frame& f : frames) {
            es.insert(es.end(), f.data.begin(), f.data.end());
        }
        return es;
    }

    // Codec, size, frame count and rate as ffprobe reads them, and the elementary
    // stream that ffmpeg copies out of the recording.
    void checkVideo(const std::string& path, int codec) {
        auto kv = probe(path, "v:0");
        EXPECT_EQ(codec == 3 ? "hevc" : "h264", kv["codec_name"]) << kv["error"];
        EXPECT_EQ("320", kv["width"]);
        EXPECT_EQ("240", kv["height"]);
        EXPECT_EQ(std::to_string(kFrames), kv["nb_read_frames"]);
        EXPECT_EQ("25/1", kv["r_frame_rate"]);
        std::string back = path + (codec == 3 ? ".hevc" : ".h264");
        orlextest::run({"ffmpeg", "-v", "quiet", "-y", "-i", path, "-map", "0:v", "-c", "copy",
                        "-f", codec == 3 ? "hevc" : "h264", back});
        EXPECT_TRUE(readFile(back) == elementary(codec == 3 ? s_in->h265 : s_in->h264))
            << "elementary stream differs: " << path;
    }

    static Inputs* s_in;
    TempDir m_dir;
};

Inputs* RemuxInterop::s_in = nullptr;

struct Case {
    const char* name;
    int kind;
    int codec;
};

const Case kVideoCases[] = {
    {"ps-h264.mpg", 1, 0}, {"ps-h265.mpg", 1, 3},  {"ts-h264.ts", 2, 0},
    {"ts-h265.ts", 2, 3},  {"avi-h264.avi", 3, 0}, {"avi-h265.avi", 3, 3},
};

TEST_F(RemuxInterop, VideoRecordingsReadBackExactly) {
    for (const Case& c : kVideoCases) {
        SCOPED_TRACE(c.name);
        std::string path = record(c.kind, c.codec, -1, nullptr, c.name);
        checkVideo(path, c.codec);
        EXPECT_EQ("", orlextest::decodeMessages(path));
        // No audio was set up: the TS lists none and the AVI has no audio stream
        // (the PS map always names one, but the file holds no audio packet).
        EXPECT_EQ("1", probe(path, "v:0")["nb_streams"]);
    }
}

TEST_F(RemuxInterop, AviCarriesG711WithItsFormatTag) {
    struct AudioCase {
        const char* name;
        int audioCodec;
        const char* ffCodec;
        const char* rawFormat;
        const Bytes* data;
    };
    const AudioCase cases[] = {
        {"alaw.avi", 1, "pcm_alaw", "alaw", &s_in->alaw},
        {"ulaw.avi", 2, "pcm_mulaw", "mulaw", &s_in->ulaw},
    };
    for (const AudioCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = record(3, 0, c.audioCodec, c.data, c.name);
        checkVideo(path, 0);
        auto kv = probe(path, "a:0");
        EXPECT_EQ(c.ffCodec, kv["codec_name"]) << kv["error"];
        EXPECT_EQ("8000", kv["sample_rate"]);
        EXPECT_EQ("1", kv["channels"]);
        EXPECT_EQ("2", kv["nb_streams"]);
        std::string back = path + ".raw";
        EXPECT_EQ("", orlextest::run({"ffmpeg", "-v", "error", "-y", "-i", path, "-map", "0:a",
                                      "-c", "copy", "-f", c.rawFormat, back})
                          .output);
        EXPECT_TRUE(readFile(back) == *c.data);
        // ffmpeg guesses the channel layout of any G.711 AVI with video (it does so
        // for its own too): our file must draw exactly the messages ffmpeg's does.
        std::string ref = m_dir.file(std::string("ref-") + c.name);
        EXPECT_EQ("", orlextest::run({"ffmpeg", "-v", "error", "-y", "-i",
                                      m_dir.file(c.name) + ".h264", "-f", c.rawFormat, "-ar",
                                      "8000", "-ac", "1", "-i", back, "-c", "copy", ref})
                          .output);
        EXPECT_EQ(orlextest::decodeMessages(ref), orlextest::decodeMessages(path));
    }
}

// ffmpeg maps no G.711 stream type of PS or TS, so ffmpeg judges the video of
// these recordings and the audio bytes are read back from the PES packets.
TEST_F(RemuxInterop, PsAndTsCarryG711BesideTheVideo) {
    const Case cases[] = {{"ps-alaw.mpg", 1, 0}, {"ts-alaw.ts", 2, 0}, {"ts-alaw-h265.ts", 2, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = record(c.kind, c.codec, 1, &s_in->alaw, c.name);
        checkVideo(path, c.codec);
        // Every message is about the audio stream that ffmpeg cannot name.
        std::istringstream lines(orlextest::decodeMessages(path, {"-map", "0:v"}));
        std::string line;
        while (std::getline(lines, line)) {
            bool audio = line.find("stream 1") != std::string::npos ||
                         line.rfind("[mp2]", 0) == 0 || line.rfind("Consider increasing", 0) == 0;
            EXPECT_TRUE(audio) << line;
        }
        Bytes file = readFile(path);
        Bytes audio = c.kind == 1 ? psPayload(file, 0xC0) : tsPayload(file, 0x84);
        EXPECT_TRUE(audio == s_in->alaw);
    }
    // The PMT names the G.711 stream by its own type.
    orlextest::RunResult tags = orlextest::ffprobe(
        m_dir.file("ts-alaw.ts"), {"-show_entries", "stream=codec_tag", "-of", "csv=p=0"});
    std::string out = tags.output + tags.errors;
    EXPECT_NE(std::string::npos, out.find("0x0090")) << out;
}

TEST_F(RemuxInterop, TsAndAviCarryAacThatFfmpegReads) {
    for (int kind : {2, 3}) {
        SCOPED_TRACE(kind);
        const int h = 78;
        std::string path = m_dir.file(kind == 2 ? "aac.ts" : "aac.avi");
        ASSERT_EQ(0, OpenConvert(h, kind));
        SetVideoInfo(h, 3, 0, 320, 240);
        SetAudioInfo(h, 3, 8000, 1, 16);
        ASSERT_EQ(0, SetRecordFile(h, path.c_str()));
        size_t a = 0;
        for (int i = 0; i < kFrames; ++i) {
            uint64_t pts = 1000 + uint64_t(i) * 40;
            const Frame& f = s_in->h265[size_t(i)];
            EXPECT_EQ(0, PushVideoFrame(h, f.data.data(), int(f.data.size()), pts, f.key ? 0 : 1));
            while (a < s_in->aac.size() && 1000 + a * 128 <= pts) {
                EXPECT_EQ(0, PushAudioFrame(h, s_in->aac[a].data(), int(s_in->aac[a].size()),
                                            1000 + a * 128));
                ++a;
            }
        }
        CloseConvert(h);
        checkVideo(path, 3);
        EXPECT_EQ("", orlextest::decodeMessages(path));
        auto kv = probe(path, "a:0");
        EXPECT_EQ("aac", kv["codec_name"]) << kv["error"];
        EXPECT_EQ("8000", kv["sample_rate"]);
        EXPECT_EQ(std::to_string(a), kv["nb_read_frames"]);
        std::string back = path + ".aac";
        orlextest::run({"ffmpeg", "-v", "quiet", "-y", "-i", path, "-map", "0:a", "-c", "copy",
                        "-f", "adts", back});
        Bytes sent;
        for (size_t i = 0; i < a; ++i) {
            sent.insert(sent.end(), s_in->aac[i].begin(), s_in->aac[i].end());
        }
        EXPECT_TRUE(readFile(back) == sent);
    }
}

// The AVI frame rate comes from the stream's timing; key frames are the IDR ones.
TEST_F(RemuxInterop, AviIndexMarksOnlyKeyFrames) {
    for (int codec : {0, 3}) {
        SCOPED_TRACE(codec);
        std::string path = record(3, codec, -1, nullptr, "keys.avi");
        orlextest::RunResult flags = orlextest::ffprobe(
            path, {"-select_streams", "v:0", "-show_entries", "packet=flags", "-of", "csv=p=0"});
        std::string out = flags.output + flags.errors;
        std::string expected;
        const std::vector<Frame>& frames = codec == 3 ? s_in->h265 : s_in->h264;
        for (const Frame& f : frames) {
            expected += f.key ? "K_\n" : "__\n";
        }
        EXPECT_EQ(expected, out);
    }
}

// Streams as cameras and encoders make them: B-frames, 1080p (coded 1088 lines),
// interlaced 576 lines, sizes that need cropping, and H.265 with a conformance
// window.
struct FieldInputs {
    orlextest::StreamSet set;
    std::string error;
};

FieldInputs* makeFieldInputs() {
    auto* in = new FieldInputs;
    auto src = [](const char* size, int frames, std::vector<std::string> args) {
        std::vector<std::string> a = {
            "-f",        "lavfi",
            "-i",        std::string("testsrc2=size=") + size + ":rate=25",
            "-frames:v", std::to_string(frames),
            "-pix_fmt",  "yuv420p"};
        a.insert(a.end(), args.begin(), args.end());
        return a;
    };
    const std::vector<std::string> x264 = {"-c:v", "libx264", "-preset", "ultrafast"};
    auto cat = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    in->set = orlextest::makeStreams(
        "remux-field",
        {src("320x240", kFrames,
             {"-c:v", "libx264", "-profile:v", "high", "-bf", "3", "-g", "25", "-f", "tee", "-map",
              "0:v", "[f=h264]bf.h264|[f=mpegts]bf.ts"}),
         src("1920x1080", 3, cat(x264, {"hd.h264"})),
         src("720x576", 3, cat(x264, {"-flags", "+ildct+ilme", "int.h264"})),
         src("718x574", 3, cat(x264, {"odd.h264"})), src("16x16", 3, cat(x264, {"tiny.h264"})),
         src("1920x1080", 3,
             {"-c:v", "libx265", "-preset", "ultrafast", "-x265-params", "log-level=error",
              "hd.h265"})});
    in->error = in->set.error();
    return in;
}

class RemuxFieldStreams : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_in = makeFieldInputs(); }
    static void TearDownTestSuite() {
        delete s_in;
        s_in = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(s_in->error.empty()) << s_in->error; }
    static std::vector<Frame> frames(const std::string& name) {
        std::vector<Frame> out;
        std::string error;
        EXPECT_TRUE(split(s_in->set.path(name), out, error, 0)) << error;
        return out;
    }
    static FieldInputs* s_in;
    TempDir m_dir;
};

FieldInputs* RemuxFieldStreams::s_in = nullptr;

TEST_F(RemuxFieldStreams, AviHeaderHasThePictureSizeFfprobeShows) {
    const struct {
        const char* name;
        int codec;
        const char* width;
        const char* height;
    } cases[] = {
        {"hd.h264", 0, "1920", "1080"}, {"int.h264", 0, "720", "576"},
        {"odd.h264", 0, "718", "574"},  {"tiny.h264", 0, "16", "16"},
        {"hd.h265", 3, "1920", "1080"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto source = orlextest::ffprobeValues(s_in->set.path(c.name),
                                               {"-show_entries", "stream=width,height"});
        ASSERT_EQ(c.width, source["width"]) << source["error"];
        ASSERT_EQ(c.height, source["height"]);
        const std::string path = m_dir.file(std::string(c.name) + ".avi");
        const int h = 79;
        ASSERT_EQ(0, OpenConvert(h, 3));
        SetVideoInfo(h, c.codec, 25, 0, 0);
        ASSERT_EQ(0, SetRecordFile(h, path.c_str()));
        int i = 0;
        for (const Frame& f : frames(c.name)) {
            EXPECT_EQ(
                0, PushVideoFrame(h, f.data.data(), int(f.data.size()), 40 * i++, f.key ? 0 : 1));
        }
        CloseConvert(h);
        // The stream header's format and the main header both carry it.
        auto avi = orlextest::ffprobeValues(path, {"-show_entries", "stream=width,height"});
        EXPECT_EQ(source["width"], avi["width"]) << avi["error"];
        EXPECT_EQ(source["height"], avi["height"]);
        const Bytes file = readFile(path);
        ASSERT_GT(file.size(), 0x60u);
        EXPECT_EQ(std::stoul(c.width), orlextest::le32(file, 0x40));   // avih dwWidth
        EXPECT_EQ(std::stoul(c.height), orlextest::le32(file, 0x44));  // avih dwHeight
    }
}

// The 33-bit time of a 5-byte PES time field.
uint64_t pesTime(const unsigned char* p) {
    return uint64_t(p[0] & 0x0E) << 29 | uint64_t(p[1]) << 22 | uint64_t(p[2] & 0xFE) << 14 |
           uint64_t(p[3]) << 7 | p[4] >> 1;
}

TEST_F(RemuxFieldStreams, TsRecordingLeadsItsPcrBy200Ms) {
    const std::vector<Frame> au = frames("bf.h264");
    // The pictures' times in decode order, in milliseconds.
    std::vector<uint64_t> ms;
    for (uint64_t t : orlextest::probePacketTimes(s_in->set.path("bf.ts"))) {
        ms.push_back(1000 + t / 90);
    }
    ASSERT_EQ(au.size(), ms.size());
    ASSERT_FALSE(std::is_sorted(ms.begin(), ms.end()));  // B-frames
    const std::string path = m_dir.file("bf.ts");
    const int h = 80;
    ASSERT_EQ(0, OpenConvert(h, 2));
    SetVideoInfo(h, 0, 25, 320, 240);
    ASSERT_EQ(0, SetRecordFile(h, path.c_str()));
    for (size_t i = 0; i < au.size(); ++i) {
        EXPECT_EQ(0, PushVideoFrame(h, au[i].data.data(), int(au[i].data.size()), ms[i],
                                    au[i].key ? 0 : 1));
    }
    CloseConvert(h);
    const Bytes ts = readFile(path);
    uint64_t lastPcr = 0;
    size_t pictures = 0;
    for (size_t at = 0; at + 188 <= ts.size(); at += 188) {
        const unsigned char* p = &ts[at];
        if ((orlextest::be16(ts, at + 1) & 0x1FFF) != 0x65 || !(p[1] & 0x40)) {
            continue;
        }
        ASSERT_TRUE(p[5] & 0x10) << "no PCR in the first packet of picture " << pictures;
        const uint64_t pcr = uint64_t(orlextest::be32(ts, at + 6)) << 1 | p[10] >> 7;  // 33 bits
        const uint64_t pts = pesTime(p + 5 + p[4] + 9);
        EXPECT_GE(pcr, lastPcr) << pictures;
        EXPECT_EQ(pts, pcr + 18000) << pictures;
        lastPcr = pcr;
        ++pictures;
    }
    EXPECT_EQ(au.size(), pictures);
    auto kv = orlextest::ffprobeValues(path, {"-count_frames", "-select_streams", "v:0",
                                              "-show_entries", "stream=nb_read_frames"});
    EXPECT_EQ(std::to_string(au.size()), kv["nb_read_frames"]) << kv["error"];
}

}  // namespace
