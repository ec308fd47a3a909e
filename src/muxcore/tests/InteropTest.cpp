// muxcore against ffmpeg: ffmpeg encodes test streams (libx264 / libx265, no
// B-frames) and wraps them as TS and PS; our readers must give back the NAL
// units of the elementary stream, and ffprobe judges what we multiplex.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "FrameSink.h"
#include "TestBits.h"
#include "bedrock/CDataBuffer.h"
#include "muxcore/CDemux.h"
#include "muxcore/CH264ParserHelper.h"
#include "muxcore/CHevcParserHelper.h"
#include "muxcore/CMediaFileReader.h"
#include "muxcore/CMux.h"
#include "muxcore/CMpegTSMuxImp.h"
#include "muxcore/CPSStreamParser.h"
#include "muxcore/CTSAdaptationField.h"
#include "muxcore/CTSStreamParser.h"
#include "testing/FfmpegStreams.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "testing/TsStreams.h"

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

// Demultiplexes ts handed over in pieces of `piece` bytes (several packets per
// call, as a network reader would hand them over), or of random sizes from 1 to
// 5,000 bytes when piece is 0.
std::vector<Frame> demuxTs(const Bytes& ts, size_t piece = 188 * 7, int program = 0) {
    CDemux d;
    FrameSink sink;
    EXPECT_EQ(d.init("MPEGTS", &sink), 0);
    d.setProgram(program);
    std::mt19937 rng(static_cast<unsigned>(ts.size()));
    for (size_t pos = 0; pos < ts.size();) {
        size_t n = std::min(piece > 0 ? piece : 1 + rng() % 5000, ts.size() - pos);
        d.inputData(ts.data() + pos, static_cast<int>(n));
        pos += n;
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

// Our multiplexer writing one H.264 stream into a file (closed with the object).
struct MuxToFile {
    CMux mux;
    FileSink sink;
    explicit MuxToFile(const std::string& path) : sink(path) {
        EXPECT_EQ(mux.init("MPEGTS"), 0);
        mux.setOwner(&sink);
        T_MediaInfo video{1, 1, 2};
        EXPECT_EQ(mux.addMedia(video), 0);
    }
    // One access unit; 0 or -1 as inputData.
    int send(const Bytes& au, int nal, uint64_t pts) {
        T_MediaFrameInfo frame;
        frame.data = au.data();
        frame.length = static_cast<int>(au.size());
        frame.nal = nal;
        frame.encodeType = 2;
        frame.stream = 1;
        frame.pts = pts;
        return mux.inputData(frame);
    }
};

}  // namespace

TEST_F(FfmpegStreams, MuxOutputPassesFfprobe) {
    std::string outPath = g_streams->out.file("out.ts");
    {
        CMediaFileReader r;
        ASSERT_EQ(r.open(g_streams->path("h264.es").c_str(), "H264", false, true, 65536), 0);
        MuxToFile mux(outPath);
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
                ASSERT_EQ(mux.send(au, f.nal, 3600u * pictures++), 0);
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

// Streams as recorders and encoders make them in the field: High profile with
// B-frames, two programs in one transport stream, access units larger than a
// reader's buffer.
namespace {

struct FieldSet {
    orlextest::StreamSet set;
    orlextest::TempDir out{"muxcore-field"};
};

FieldSet* g_field = nullptr;

class FieldStreams : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        g_field = new FieldSet();
        const std::vector<std::string> x264 = {"-c:v",     "libx264",      "-preset",
                                               "veryfast", "-x264-params", "aud=1"};
        auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
            a.insert(a.end(), b.begin(), b.end());
            return a;
        };
        g_field->set = orlextest::makeStreams(
            "muxcore-field", {with({"-f", "lavfi", "-i", "testsrc2=size=640x360:rate=25:duration=2",
                                    "-map", "0:v", "-profile:v", "high", "-bf", "3", "-g", "50"},
                                   with(x264, {"-f", "tee", "[f=h264]hi.h264|[f=mpegts]hi.ts"})),
                              with({"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25:duration=2",
                                    "-map", "0:v", "-bf", "0"},
                                   with(x264, {"-f", "tee", "[f=h264]lo.h264|[f=mpegts]lo.ts"})),
                              {"-i", "hi.ts", "-i", "lo.ts", "-map", "0:v", "-map", "1:v", "-c",
                               "copy", "-program", "program_num=1:title=a:st=0", "-program",
                               "program_num=2:title=b:st=1", "-f", "mpegts", "two.ts"},
                              {"-f", "lavfi", "-i", "testsrc2=size=960x540:rate=25:duration=1",
                               "-map", "0:v", "-c:v", "libx264", "-preset", "ultrafast", "-crf",
                               "4", "-g", "12", "-bf", "0", "-f", "h264", "big.h264"}});
    }
    static void TearDownTestSuite() {
        delete g_field;
        g_field = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(g_field->set.ok()) << g_field->set.error(); }
    static Bytes read(const std::string& name) { return g_field->set.read(name); }
    static std::string path(const std::string& name) { return g_field->set.path(name); }
};

// What the tests compare of a delivered unit.
struct Unit {
    Bytes bytes;
    uint64_t pts;
    int nal;
    bool operator==(const Unit& o) const {
        return bytes == o.bytes && pts == o.pts && nal == o.nal;
    }
};

std::vector<Unit> unitsOf(const std::vector<Frame>& frames) {
    std::vector<Unit> out;
    for (const Frame& f : frames) {
        out.push_back({f.bytes, f.info.pts, f.info.nal});
    }
    return out;
}

std::vector<Bytes> bytesOf(const std::vector<Frame>& frames) {
    std::vector<Bytes> out;
    for (const Frame& f : frames) {
        out.push_back(withoutStartCode(f.bytes));
    }
    return out;
}

// The PTS of each access unit (its first slice) in stream order.
std::vector<uint64_t> pictureTimes(const std::vector<Frame>& frames) {
    std::vector<uint64_t> out;
    bool inPicture = false;
    for (const Frame& f : frames) {
        const bool vcl = CH264ParserHelper::isVCLNal(f.info.nal);
        if (vcl && !inPicture) {
            out.push_back(f.info.pts);
        }
        inPicture = vcl;
    }
    return out;
}

}  // namespace

TEST_F(FieldStreams, TsCutAnywhereGivesTheSameUnits) {
    const Bytes ts = read("hi.ts");
    const std::vector<Unit> whole = unitsOf(demuxTs(ts, ts.size()));
    ASSERT_TRUE(bytesOf(demuxTs(ts, ts.size())) == referenceUnits(read("hi.h264")));
    for (size_t piece : {size_t(188), size_t(1316), size_t(1), size_t(0)}) {
        EXPECT_TRUE(unitsOf(demuxTs(ts, piece)) == whole) << "pieces of " << piece;
    }
    // Garbage between two packets: reading resumes at the next packet.
    Bytes dirty = ts;
    dirty.insert(dirty.begin() + 188 * 300, 1000, 0x5A);
    EXPECT_TRUE(unitsOf(demuxTs(dirty, 0)) == whole);
    // A stream that begins inside a packet: the units from the first PES start
    // on are those of the whole stream.
    for (size_t cut : {size_t(1), size_t(50001), ts.size() / 2 + 7}) {
        Bytes tail(ts.begin() + long(cut), ts.end());
        std::vector<Unit> got = unitsOf(demuxTs(tail, 0));
        ASSERT_FALSE(got.empty()) << cut;
        auto first = std::find(whole.begin(), whole.end(), got.front());
        ASSERT_NE(first, whole.end()) << cut;
        EXPECT_EQ(size_t(whole.end() - first), got.size()) << cut;
        EXPECT_TRUE(std::equal(got.begin(), got.end(), first, whole.end())) << cut;
    }
}

TEST_F(FieldStreams, TwoProgramsFollowTheFirstWithVideoOrTheOneNamed) {
    const Bytes two = read("two.ts");
    EXPECT_TRUE(bytesOf(demuxTs(two)) == referenceUnits(read("hi.h264")));
    EXPECT_TRUE(bytesOf(demuxTs(two, 0, 2)) == referenceUnits(read("lo.h264")));
    EXPECT_TRUE(bytesOf(demuxTs(two, 0, 1)) == referenceUnits(read("hi.h264")));
    EXPECT_TRUE(demuxTs(two, 0, 3).empty());  // no such program
}

TEST_F(FieldStreams, PesHeaderSplitOverTwoPacketsKeepsItsTime) {
    const Bytes ts = read("hi.ts");
    const std::vector<uint64_t> probed = orlextest::probePacketTimes(path("hi.ts"));
    const std::vector<Unit> whole = unitsOf(demuxTs(ts));
    ASSERT_EQ(pictureTimes(demuxTs(ts)), probed);
    // 5: inside the fixed part; 12 and 18: inside the PTS and the DTS.
    for (size_t head : {size_t(5), size_t(12), size_t(18)}) {
        const Bytes split = orlextest::splitPesHeaders(ts, 0x100, head);
        const std::string file = g_field->out.file("split" + std::to_string(head) + ".ts");
        ASSERT_TRUE(orlextest::writeFile(file, split));
        EXPECT_EQ(orlextest::probePacketTimes(file), probed)
            << head;  // the rewrite keeps every time stamp
        EXPECT_TRUE(unitsOf(demuxTs(split)) == whole) << head;
        EXPECT_TRUE(unitsOf(demuxTs(split, 0)) == whole) << head;
    }
}

TEST_F(FieldStreams, RawReaderSkipsOnlyTheUnitLargerThanItsBuffer) {
    const std::vector<Bytes> ref = referenceUnits(read("big.h264"));
    // A buffer between the largest P picture and the smallest IDR picture of the
    // stream, well away from both.
    size_t maxP = 0;
    size_t minIdr = SIZE_MAX;
    for (const Bytes& u : ref) {
        const int type = CH264ParserHelper::readNalType(u[0]);
        if (type == 1) {
            maxP = std::max(maxP, u.size());
        } else if (type == 5) {
            minIdr = std::min(minIdr, u.size());
        }
    }
    ASSERT_LT(maxP + 4096, minIdr);
    const int buffer = static_cast<int>((maxP + minIdr) / 2);
    std::vector<Bytes> expected;
    for (const Bytes& u : ref) {
        if (u.size() < size_t(buffer) - 8) {
            expected.push_back(u);
        }
    }
    ASSERT_LT(expected.size(), ref.size());
    CMediaFileReader r;
    ASSERT_EQ(r.open(path("big.h264").c_str(), "H264", false, false, buffer), 0);
    std::vector<Bytes> got;
    int skipped = 0;
    T_MediaFrameInfo f;
    for (int i = 0; i < 1000; ++i) {
        const int rc = r.readFrame(f);
        if (rc < 0) {
            break;
        }
        if (rc == 1) {
            ++skipped;
            continue;
        }
        got.push_back(withoutStartCode(Bytes(f.data, f.data + f.length)));
    }
    EXPECT_EQ(size_t(skipped), ref.size() - expected.size());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_TRUE(got == expected);
}

namespace {

// Access units of an Annex B stream with delimiters, each without its delimiter
// (the multiplexer writes its own), with the type of its first slice.
std::vector<std::pair<Bytes, int>> accessUnits(const Bytes& es) {
    std::vector<std::pair<Bytes, int>> out;
    std::vector<Bytes> units = referenceUnits(es);
    Bytes au;
    int nal = -1;
    for (const Bytes& u : units) {
        const int type = CH264ParserHelper::readNalType(u[0]);
        if (type == 9) {
            if (!au.empty()) {
                out.push_back({au, nal});
            }
            au.clear();
            nal = -1;
            continue;
        }
        if (nal < 0 && CH264ParserHelper::isVCLNal(type)) {
            nal = type;
        }
        append(au, {0, 0, 0, 1});
        append(au, u);
    }
    if (!au.empty()) {
        out.push_back({au, nal});
    }
    return out;
}

}  // namespace

TEST_F(FieldStreams, TsMuxPcrNeverGoesBackWithBFrames) {
    const auto aus = accessUnits(read("hi.h264"));
    const std::vector<uint64_t> pts = orlextest::probePacketTimes(path("hi.ts"));  // decode order
    ASSERT_EQ(aus.size(), pts.size());
    ASSERT_FALSE(std::is_sorted(pts.begin(), pts.end()));  // B-frames
    const std::string out = g_field->out.file("bframes.ts");
    {
        MuxToFile mux(out);
        for (size_t i = 0; i < aus.size(); ++i) {
            ASSERT_EQ(mux.send(aus[i].first, aus[i].second, pts[i]), 0);
        }
    }
    // Our check: every PCR at least the one before, every PTS ahead of the PCR
    // sent with it by no more than the lead and the B-frame reordering.
    const Bytes ts = readFile(out);
    CTSStreamParser parser;
    parser.load(ts.data(), static_cast<int>(ts.size()));
    T_TSPack pk;
    uint64_t lastPcr = 0;
    int pcrs = 0;
    while (parser.readTSPack(pk) == 0) {
        CTSAdaptationField af;
        if (pk.PID != 0x100 || af.parse(pk) != 0 || af.getAdaptationField().PCR_flag != 1) {
            continue;
        }
        const uint64_t pcr = af.getPCR().base;
        EXPECT_GE(pcr, lastPcr) << "PCR " << pcrs;
        lastPcr = pcr;
        ++pcrs;
        AV_PES_Pakcet pes;
        ASSERT_EQ(CPSStreamParser::readPESPacket(pes, pk.payload, pk.payload_length), 0);
        const uint64_t t = CPSStreamParser::readTimeStamp(pes.optional_fields);
        EXPECT_GT(t, pcr);
        EXPECT_LE(t, pcr + CMpegTSMuxImp::kPtsDelay);
    }
    EXPECT_EQ(size_t(pcrs), aus.size());
    // ffprobe's view: every picture with its time, 200 ms later.
    std::vector<uint64_t> expected;
    for (uint64_t t : pts) {
        expected.push_back(t + CMpegTSMuxImp::kPtsDelay);
    }
    EXPECT_EQ(orlextest::probePacketTimes(out), expected);
}
