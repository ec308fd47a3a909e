// muxcore against ffmpeg: ffmpeg encodes test streams (libx264 / libx265, no
// B-frames) and wraps them as TS and PS; our readers must give back the NAL
// units of the elementary stream, and ffprobe judges what we multiplex.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "FrameSink.h"
#include "TestBits.h"
#include "bedrock/CDataBuffer.h"
#include "muxcore/CDemux.h"
#include "muxcore/CH264ParserHelper.h"
#include "muxcore/CHevcParserHelper.h"
#include "muxcore/CMediaFileReader.h"
#include "muxcore/CMux.h"
#include "muxcore/CPSStreamParser.h"
#include "testing/FfmpegStreams.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using namespace ORLEX::Media;
using namespace muxtest;
using orlextest::readFile;

namespace {

constexpr int kFrames = 50;  // 2 s at 25 fps

// Reference split of an Annex B stream: every unit without its start code and
// without the zero bytes in front of the next one.
std::vector<Bytes> referenceUnits(const Bytes& es) {
    std::vector<size_t> starts;
    for (size_t i = 0; i + 2 < es.size(); ++i) {
        if (es[i] == 0 && es[i + 1] == 0 && es[i + 2] == 1) {
            starts.push_back(i + 3);
            i += 2;
        }
    }
    std::vector<Bytes> units;
    for (size_t k = 0; k < starts.size(); ++k) {
        size_t end = k + 1 < starts.size() ? starts[k + 1] - 3 : es.size();
        while (end > starts[k] && es[end - 1] == 0) {
            --end;
        }
        units.emplace_back(es.begin() + starts[k], es.begin() + end);
    }
    return units;
}

Bytes withoutStartCode(const Bytes& unit) {
    size_t sc = unit.size() >= 4 && unit[2] == 0 ? 4 : 3;
    return Bytes(unit.begin() + sc, unit.end());
}

// The encoded inputs are shared by every test process (made once, cached);
// what a test writes goes into its own folder.
struct Streams {
    orlextest::StreamSet set;
    orlextest::TempDir out{"muxcore"};
    std::string path(const std::string& n) const { return set.path(n); }
};

Streams* g_streams = nullptr;

class FfmpegStreams : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_streams = new Streams();
        const std::vector<std::string> src = {
            "-f",   "lavfi", "-i",       "testsrc=size=320x240:rate=25:duration=2",
            "-map", "0:v",   "-pix_fmt", "yuv420p"};
        auto with = [&src](std::vector<std::string> args) {
            args.insert(args.begin(), src.begin(), src.end());
            return args;
        };
        g_streams->set = orlextest::makeStreams(
            "muxcore-interop",
            {with({"-c:v", "libx264", "-bf", "0", "-x264-params", "aud=1", "-f", "tee",
                   "[f=h264]h264.es|[f=mpegts]h264.ts|[f=vob]h264.mpg"}),
             with({"-c:v", "libx265", "-x265-params", "bframes=0:aud=1:log-level=error", "-f",
                   "tee", "[f=hevc]h265.es|[f=mpegts]h265.ts|[f=vob]h265.mpg"})});
    }
    static void TearDownTestSuite() {
        delete g_streams;
        g_streams = nullptr;
    }
    void SetUp() override {
        ASSERT_TRUE(g_streams->set.ok()) << g_streams->set.error();
        ASSERT_FALSE(g_streams->set.read("h264.ts").empty());
        ASSERT_FALSE(g_streams->set.read("h265.ts").empty());
    }
};

std::vector<Frame> demuxTs(const Bytes& ts) {
    CDemux d;
    FrameSink sink;
    EXPECT_EQ(d.init("MPEGTS", &sink), 0);
    // Several packets per call, as a network reader would hand them over.
    const size_t chunk = 188 * 7;
    for (size_t pos = 0; pos < ts.size(); pos += chunk) {
        size_t n = std::min(chunk, ts.size() - pos);
        d.inputData(ts.data() + pos, static_cast<int>(n));
    }
    d.flush();
    return sink.frames;
}

}  // namespace

TEST_F(FfmpegStreams, TsDemuxDeliversTheElementaryStreamUnits) {
    for (const char* codec : {"h264", "h265"}) {
        Bytes es = readFile(g_streams->path(std::string(codec) + ".es"));
        Bytes ts = readFile(g_streams->path(std::string(codec) + ".ts"));
        std::vector<Bytes> ref = referenceUnits(es);
        std::vector<Frame> frames = demuxTs(ts);
        ASSERT_EQ(frames.size(), ref.size()) << codec;
        int vcl = 0;
        uint64_t lastPts = 0;
        const int enc = std::string(codec) == "h264" ? 2 : 3;
        for (size_t i = 0; i < ref.size(); ++i) {
            ASSERT_EQ(withoutStartCode(frames[i].bytes), ref[i]) << codec << " unit " << i;
            EXPECT_EQ(frames[i].info.encodeType, enc);
            bool isVcl = enc == 2 ? CH264ParserHelper::isVCLNal(frames[i].info.nal)
                                  : CHevcParserHelper::isVCLNal(frames[i].info.nal);
            if (isVcl) {
                if (vcl > 0) {
                    EXPECT_EQ(frames[i].info.pts - lastPts, 3600u) << codec << " unit " << i;
                }
                lastPts = frames[i].info.pts;
                ++vcl;
            }
        }
        EXPECT_EQ(vcl, kFrames) << codec;  // the last picture too (flush)
    }
}

TEST_F(FfmpegStreams, PsReaderDeliversTheElementaryStream) {
    for (const char* codec : {"h264", "h265"}) {
        Bytes es = readFile(g_streams->path(std::string(codec) + ".es"));
        Bytes ps = readFile(g_streams->path(std::string(codec) + ".mpg"));
        CPSStreamParser parser;
        parser.load(ps.data(), static_cast<int>(ps.size()));
        AV_PES_Pakcet pes;
        Bytes video;
        int packets = 0;
        int r;
        while ((r = parser.readPESPacket(pes)) >= 0) {
            EXPECT_EQ(r, 0);
            if ((pes.stream_id & 0xF0) == 0xE0) {  // ffmpeg puts H.264 on 0xE2
                video.insert(video.end(), pes.payload, pes.payload + pes.payload_length);
                ++packets;
            }
        }
        EXPECT_GT(packets, 0);
        EXPECT_GT(parser.getPackHeader().program_mux_rate, 0);
        EXPECT_TRUE(referenceUnits(video) == referenceUnits(es)) << codec;
    }
}

TEST_F(FfmpegStreams, RawReaderAndParameterSets) {
    Bytes es = readFile(g_streams->path("h264.es"));
    CMediaFileReader r;
    ASSERT_EQ(r.open(g_streams->path("h264.es").c_str(), "H264", false, true, 8192), 0);
    std::vector<Bytes> got;
    T_MediaFrameInfo f;
    int rc;
    bool sizeChecked = false;
    for (int i = 0; i < 10000 && (rc = r.readFrame(f)) >= 0; ++i) {
        ASSERT_EQ(rc, 0);
        Bytes unit(f.data, f.data + f.length);
        if (f.nal == 7 && !sizeChecked) {
            T_H264PicParserType pic;
            ASSERT_EQ(CH264ParserHelper::ParseNalBlock(f.data, f.length, pic), 0);
            EXPECT_EQ(pic.width, 320);
            EXPECT_EQ(pic.height, 240);
            EXPECT_EQ(pic.frameRate, 25);
            sizeChecked = true;
        }
        got.push_back(withoutStartCode(unit));
    }
    EXPECT_TRUE(sizeChecked);
    std::vector<Bytes> ref = referenceUnits(es);
    // The reader starts at the SPS: the delimiter in front of it is skipped.
    ASSERT_EQ(got.size() + 1, ref.size());
    EXPECT_TRUE(std::equal(got.begin(), got.end(), ref.begin() + 1));

    Bytes hevc = readFile(g_streams->path("h265.es"));
    bool parsed = false;
    for (const Bytes& u : referenceUnits(hevc)) {
        if (u.size() > 2 && CHevcParserHelper::readNalType(u[0]) == 33) {
            unsigned char rbsp[1024];
            int size = sizeof(rbsp);
            int end = static_cast<int>(u.size());
            ASSERT_GT(CH264ParserHelper::nal_to_rbsp(2, u.data(), &end, rbsp, &size), 0);
            T_SPSInfo info;
            ASSERT_EQ(CHevcParserHelper::hevc_parse_sps(rbsp, size, info), 0);
            EXPECT_EQ(info.profile_idc, 1);
            EXPECT_EQ(info.width, 320);
            EXPECT_EQ(info.height, 240);
            parsed = true;
            break;
        }
    }
    EXPECT_TRUE(parsed);
}

namespace {

class FileSink : public CIMuxOwner {
public:
    explicit FileSink(const std::string& path) : out(path, std::ios::binary) {}
    void onMuxPacket(ORLEX::CDataBuffer* first) override {
        for (ORLEX::CDataBuffer* b = first; b != nullptr; b = b->next()) {
            out.write(reinterpret_cast<const char*>(b->rd_ptr()), b->length());
        }
    }
    std::ofstream out;
};

}  // namespace

TEST_F(FfmpegStreams, MuxOutputPassesFfprobe) {
    std::string outPath = g_streams->out.file("out.ts");
    {
        CMediaFileReader r;
        ASSERT_EQ(r.open(g_streams->path("h264.es").c_str(), "H264", false, true, 65536), 0);
        CMux mux;
        ASSERT_EQ(mux.init("MPEGTS"), 0);
        FileSink sink(outPath);
        mux.setOwner(&sink);
        T_MediaInfo video{1, 1, 2};
        ASSERT_EQ(mux.addMedia(video), 0);
        // Group the units into access units: parameter sets and SEI go with the
        // picture that follows; the encoder's delimiters are replaced by ours.
        Bytes au;
        int pictures = 0;
        T_MediaFrameInfo f;
        for (int i = 0; i < 10000 && r.readFrame(f) == 0; ++i) {
            if (f.nal == 9) {
                continue;
            }
            au.insert(au.end(), f.data, f.data + f.length);
            if (CH264ParserHelper::isVCLNal(f.nal)) {
                T_MediaFrameInfo frame;
                frame.data = au.data();
                frame.length = static_cast<int>(au.size());
                frame.nal = f.nal;
                frame.encodeType = 2;
                frame.stream = 1;
                frame.pts = 3600u * pictures++;
                ASSERT_EQ(mux.inputData(frame), 0);
                au.clear();
            }
        }
        EXPECT_EQ(pictures, kFrames);
    }
    std::string probe =
        orlextest::ffprobe(outPath, {"-count_frames", "-select_streams", "v:0", "-show_entries",
                                     "stream=codec_name,width,height,nb_read_frames", "-of",
                                     "default=noprint_wrappers=1"})
            .output;
    EXPECT_NE(probe.find("codec_name=h264"), std::string::npos) << probe;
    EXPECT_NE(probe.find("width=320"), std::string::npos) << probe;
    EXPECT_NE(probe.find("height=240"), std::string::npos) << probe;
    EXPECT_NE(probe.find("nb_read_frames=" + std::to_string(kFrames)), std::string::npos) << probe;
    EXPECT_EQ(orlextest::decodeMessages(outPath), "");
}
