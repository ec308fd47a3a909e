// Throughput of muxcore's TS demultiplexer, PS reader and TS multiplexer,
// each beside libavformat doing the same work on the same bytes in memory.
// The TS multiplexer also reports its heap allocations per frame.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <new>
#include <string>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "bedrock/CDataBuffer.h"
#include "muxcore/CDemux.h"
#include "muxcore/CH264ParserHelper.h"
#include "muxcore/CMux.h"
#include "muxcore/CPSStreamParser.h"

using namespace ORLEX::Media;
using Bytes = std::vector<unsigned char>;

// GCC sees the replaced operators below inlined into each other and takes
// malloc/free pairs for a mismatch.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Counts operator new calls, to show that multiplexing allocates nothing per frame.
static std::atomic<long> g_allocs{0};

void* operator new(size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}

namespace {

struct Data {
    Bytes ts, ps, es;
    std::vector<std::pair<size_t, size_t>> aus;  // offset, length in es
    std::vector<int> auNal;
};

Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const Data& data() {
    static Data d = [] {
        Data x;
        std::string dir = MUXCORE_BENCH_DATA;
        std::string es = dir + "/h264_1080p_60s.es";
        if (readFile(dir + "/done").empty()) {
            std::string cmd = "mkdir -p '" + dir +
                              "' && ffmpeg -nostdin -v error -y -f lavfi "
                              "-i testsrc2=size=1920x1080:rate=25:duration=60 -map 0:v "
                              "-c:v libx264 -preset veryfast -bf 0 -x264-params aud=1 "
                              "-b:v 8M -maxrate 8M -bufsize 8M -pix_fmt yuv420p -f tee \"[f=h264]" +
                              es + "|[f=mpegts]" + dir + "/h264_1080p_60s.ts|[f=vob]" + dir +
                              "/h264_1080p_60s.mpg\" && echo ok > '" + dir + "/done'";
            std::fprintf(stderr, "making the benchmark stream once (60 s 1080p)...\n");
            if (std::system(cmd.c_str()) != 0) {
                std::fprintf(stderr, "ffmpeg failed\n");
                std::exit(1);
            }
        }
        x.ts = readFile(dir + "/h264_1080p_60s.ts");
        x.ps = readFile(dir + "/h264_1080p_60s.mpg");
        x.es = readFile(es);
        // Access units: everything up to and including each slice, delimiters dropped.
        const unsigned char* base = x.es.data();
        int len = static_cast<int>(x.es.size());
        size_t auStart = SIZE_MAX;
        int pos = 0;
        while (pos < len) {
            _NaluUnit u;
            if (!CH264ParserHelper::ReadOneNaluFromBuf(base + pos, len - pos, u)) {
                break;
            }
            size_t sc = static_cast<size_t>(u.data - base);
            size_t start = sc >= 4 && base[sc - 4] == 0 ? sc - 4 : sc - 3;
            if (u.type != 9 && auStart == SIZE_MAX) {
                auStart = start;
            }
            if (CH264ParserHelper::isVCLNal(u.type)) {
                x.aus.push_back({auStart, sc + u.length - auStart});
                x.auNal.push_back(u.type);
                auStart = SIZE_MAX;
            }
            pos = static_cast<int>(sc + u.length);
        }
        return x;
    }();
    return d;
}

class CountOwner : public CIFrameOwner {
public:
    void onMediaFrame(T_MediaFrameInfo& f) override { bytes += f.length; }
    long long bytes = 0;
};

void BM_TsDemux(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        CDemux demux;
        CountOwner owner;
        demux.init("MPEGTS", &owner);
        // Hand it over in network-sized pieces of 7 packets.
        const size_t chunk = 188 * 7;
        for (size_t pos = 0; pos < d.ts.size(); pos += chunk) {
            size_t n = std::min(chunk, d.ts.size() - pos);
            demux.inputData(d.ts.data() + pos, static_cast<int>(n));
        }
        demux.flush();
        benchmark::DoNotOptimize(owner.bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.ts.size()));
}

struct MemReader {
    const Bytes* data;
    size_t pos = 0;
};

int readMem(void* opaque, uint8_t* buf, int size) {
    auto* r = static_cast<MemReader*>(opaque);
    size_t left = r->data->size() - r->pos;
    if (left == 0) {
        return AVERROR_EOF;
    }
    size_t n = std::min(left, size_t(size));
    std::memcpy(buf, r->data->data() + r->pos, n);
    r->pos += n;
    return static_cast<int>(n);
}

// libavformat demultiplexing from memory through av_read_frame.
void avDemux(benchmark::State& state, const Bytes& in, const char* format) {
    for (auto _ : state) {
        MemReader r{&in};
        const int ioSize = 188 * 7 * 16;
        auto* ioBuf = static_cast<unsigned char*>(av_malloc(ioSize));
        AVIOContext* io = avio_alloc_context(ioBuf, ioSize, 0, &r, readMem, nullptr, nullptr);
        AVFormatContext* fmt = avformat_alloc_context();
        fmt->pb = io;
        if (avformat_open_input(&fmt, nullptr, av_find_input_format(format), nullptr) < 0) {
            state.SkipWithError("avformat_open_input failed");
            break;
        }
        AVPacket* pkt = av_packet_alloc();
        long long bytes = 0;
        while (av_read_frame(fmt, pkt) >= 0) {
            bytes += pkt->size;
            av_packet_unref(pkt);
        }
        benchmark::DoNotOptimize(bytes);
        av_packet_free(&pkt);
        avformat_close_input(&fmt);
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(in.size()));
}

void BM_TsDemux_Baseline(benchmark::State& state) {
    avDemux(state, data().ts, "mpegts");
}

void BM_PsRead(benchmark::State& state) {
    const Data& d = data();
    // The payloads are copied out, as a consumer gathering the stream would;
    // libavformat hands out copies too.
    Bytes out(d.ps.size());
    for (auto _ : state) {
        CPSStreamParser parser;
        parser.load(d.ps.data(), static_cast<int>(d.ps.size()));
        AV_PES_Pakcet pes;
        size_t bytes = 0;
        while (parser.readPESPacket(pes) >= 0) {
            std::memcpy(out.data() + bytes, pes.payload, static_cast<size_t>(pes.payload_length));
            bytes += static_cast<size_t>(pes.payload_length);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.ps.size()));
}

void BM_PsRead_Baseline(benchmark::State& state) {
    avDemux(state, data().ps, "mpeg");
}

class NullMuxOwner : public CIMuxOwner {
public:
    void onMuxPacket(ORLEX::CDataBuffer* first) override {
        for (ORLEX::CDataBuffer* b = first; b != nullptr; b = b->next()) {
            bytes += b->wr_ptr() - b->rd_ptr();
        }
    }
    long long bytes = 0;
};

long g_muxAllocs = -1;
long g_muxFrames = 0;

void BM_TsMux(benchmark::State& state) {
    const Data& d = data();
    NullMuxOwner owner;
    CMux mux;
    mux.init("MPEGTS");
    mux.setOwner(&owner);
    T_MediaInfo video{1, 1, 2};
    mux.addMedia(video);
    uint64_t pts = 0;
    long allocs = 0;
    long frames = 0;
    for (auto _ : state) {
        long before = g_allocs.load(std::memory_order_relaxed);
        for (size_t i = 0; i < d.aus.size(); ++i) {
            T_MediaFrameInfo f;
            f.data = d.es.data() + d.aus[i].first;
            f.length = static_cast<int>(d.aus[i].second);
            f.nal = d.auNal[i];
            f.encodeType = 2;
            f.stream = 1;
            f.pts = pts;
            pts += 3600;
            mux.inputData(f);
        }
        allocs += g_allocs.load(std::memory_order_relaxed) - before;
        frames += static_cast<long>(d.aus.size());
    }
    benchmark::DoNotOptimize(owner.bytes);
    state.counters["allocs_per_frame"] = frames ? double(allocs) / double(frames) : 0.0;
    g_muxAllocs = allocs;
    g_muxFrames = frames;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.es.size()));
}

int writeNull(void* opaque, uint8_t*, int size) {
    *static_cast<long long*>(opaque) += size;
    return size;
}

// libavformat's mpegts muxer on the same access units, written to nowhere.
void BM_TsMux_Baseline(benchmark::State& state) {
    const Data& d = data();
    for (auto _ : state) {
        long long written = 0;
        const int ioSize = 65536;
        auto* ioBuf = static_cast<unsigned char*>(av_malloc(ioSize));
        AVIOContext* io =
            avio_alloc_context(ioBuf, ioSize, 1, &written, nullptr, writeNull, nullptr);
        AVFormatContext* fmt = nullptr;
        avformat_alloc_output_context2(&fmt, nullptr, "mpegts", nullptr);
        fmt->pb = io;
        AVStream* st = avformat_new_stream(fmt, nullptr);
        st->codecpar->codec_type = AVMEDIA_TYPE_VIDEO;
        st->codecpar->codec_id = AV_CODEC_ID_H264;
        st->codecpar->width = 1920;
        st->codecpar->height = 1080;
        st->time_base = AVRational{1, 90000};
        if (avformat_write_header(fmt, nullptr) < 0) {
            state.SkipWithError("avformat_write_header failed");
            break;
        }
        AVPacket* pkt = av_packet_alloc();
        for (size_t i = 0; i < d.aus.size(); ++i) {
            // Borrowed data, as our multiplexer gets it (no copy into the packet).
            pkt->data = const_cast<unsigned char*>(d.es.data() + d.aus[i].first);
            pkt->size = static_cast<int>(d.aus[i].second);
            pkt->pts = pkt->dts = int64_t(i) * 3600;
            pkt->stream_index = 0;
            pkt->flags = d.auNal[i] == 5 ? AV_PKT_FLAG_KEY : 0;
            av_write_frame(fmt, pkt);
        }
        av_write_trailer(fmt);
        av_packet_free(&pkt);
        av_freep(&io->buffer);
        avio_context_free(&io);
        avformat_free_context(fmt);
        benchmark::DoNotOptimize(written);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(d.es.size()));
}

}  // namespace

BENCHMARK(BM_TsDemux)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsDemux_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsRead)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PsRead_Baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsMux)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TsMux_Baseline)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    av_log_set_level(AV_LOG_ERROR);
    benchmark::Initialize(&argc, argv);
    data();  // make or load the stream before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (g_muxAllocs >= 0) {
        std::fprintf(stderr, "TS mux heap allocations per frame: %.3f (%ld in %ld frames)\n",
                     g_muxFrames ? double(g_muxAllocs) / double(g_muxFrames) : 0.0, g_muxAllocs,
                     g_muxFrames);
    }
    return 0;
}
