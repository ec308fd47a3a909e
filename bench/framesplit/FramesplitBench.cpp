// framesplit throughput: each format's stream (8 MB of synthetic frames of
// 1-60 KB) fed in 4 KiB, 64 KiB and 1 MiB pieces. Baseline: a memchr scan
// for 00 00 01 over the same pieces. Counter copied_per_byte: bytes of
// frames reported from the library's own buffers per input byte.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

#include "framesplit/tests/FrameGen.h"

using namespace fstest;

namespace {

constexpr size_t kStreamBytes = 8 << 20;

// Bytes copied per input byte of each parser case, printed after the run.
std::map<std::string, double>& copiedPerByte() {
    static std::map<std::string, double> m;
    return m;
}

Frame frameAt(unsigned i, std::mt19937& rng) {
    Frame f;
    if (i % 3 == 2) {
        f.kind = Frame::Audio;
        f.payload = noise(320, i);
    } else {
        f.kind = i % 50 == 0 ? Frame::Key : Frame::P;
        f.payload = noise(f.kind == Frame::Key ? 60000 : 1000 + rng() % 20000, i);
    }
    f.seq = i & 0xFF;
    return f;
}

Bytes aviStream() {
    Bytes s{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' ',
            'L', 'I', 'S', 'T', 0, 0, 0, 0, 'm', 'o', 'v', 'i'};
    std::mt19937 rng(1);
    for (unsigned i = 0; s.size() < kStreamBytes; ++i) {
        Frame f = frameAt(i, rng);
        Bytes c{'0', f.kind == Frame::Audio ? uint8_t('1') : uint8_t('0'),
                f.kind == Frame::Audio ? uint8_t('w') : uint8_t('d'),
                f.kind == Frame::Audio ? uint8_t('b') : uint8_t('c')};
        put32(c, uint32_t(f.payload.size()));
        append(s, c);
        append(s, f.payload);
        if (f.payload.size() & 1) {
            s.push_back(0);
        }
    }
    return s;
}

Bytes psStream() {
    Bytes s;
    std::mt19937 rng(2);
    for (unsigned i = 0; s.size() < kStreamBytes; ++i) {
        Bytes pack{0, 0, 1, 0xBA, 0x44, 0, 4, 0, 4, 1, 0, 0, 3, 0xF8};
        const bool audio = i % 4 == 3;
        Bytes payload = noise(audio ? 288 : 1000 + rng() % 60000, i);
        const uint32_t len = uint32_t(payload.size() + 8);
        Bytes pes{0, 0, 1, uint8_t(audio ? 0xC0 : 0xE0)};
        putBe16(pes, len);
        append(pes, {0x80, 0x80, 5, 0x21, 0, 1, 0, 1});
        append(s, pack);
        append(s, pes);
        append(s, payload);
    }
    return s;
}

template <typename Enc>
Bytes framed(Enc enc) {
    Bytes s;
    std::mt19937 rng(3);
    for (unsigned i = 0; s.size() < kStreamBytes; ++i) {
        append(s, enc(frameAt(i, rng)));
    }
    return s;
}

const Bytes& stream(const std::string& name) {
    static std::map<std::string, Bytes> cache;
    auto it = cache.find(name);
    if (it != cache.end()) {
        return it->second;
    }
    Bytes s;
    if (name == "device") {
        s = framed(deviceFrame);
    } else if (name == "xm") {
        s = framed(xmFrame);
    } else if (name == "dhav") {
        s = framed([](const Frame& f) { return dhavFrame(f); });
    } else if (name == "svac") {
        s = framed([](const Frame& f) { return svacFrame(f); });
    } else if (name == "avi") {
        s = aviStream();
    } else {
        s = psStream();
    }
    return cache.emplace(name, std::move(s)).first->second;
}

void runParser(benchmark::State& state, const std::string& name) {
    const Bytes& s = stream(name);
    const size_t piece = size_t(state.range(0));
    void* h = YTSP_Init();
    uint64_t copied = 0, input = 0, frames = 0;
    for (auto _ : state) {
        for (size_t at = 0; at < s.size(); at += piece) {
            const size_t n = std::min(piece, s.size() - at);
            const uint8_t* p = s.data() + at;
            YTSP_InputData(h, p, int32_t(n));
            while (DH_FRAME_INFO* r = YTSP_GetNextFrame(h)) {
                ++frames;
                if (r->header < p || r->header >= p + n) {
                    copied += r->frameLength;
                }
            }
        }
        input += s.size();
    }
    YTSP_Free(h);
    state.SetBytesProcessed(int64_t(input));
    const double perByte = input ? double(copied) / double(input) : 0;
    state.counters["copied_per_byte"] = perByte;
    copiedPerByte()[name + "/" + std::to_string(piece)] = perByte;
    state.counters["frames"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
}

void runBaseline(benchmark::State& state, const std::string& name) {
    const Bytes& s = stream(name);
    const size_t piece = size_t(state.range(0));
    uint64_t input = 0, hits = 0;
    for (auto _ : state) {
        for (size_t at = 0; at < s.size(); at += piece) {
            const size_t n = std::min(piece, s.size() - at);
            const uint8_t* p = s.data() + at;
            const uint8_t* end = p + n;
            for (const uint8_t* q = p + 2; q < end;) {
                q = static_cast<const uint8_t*>(std::memchr(q, 1, size_t(end - q)));
                if (!q) {
                    break;
                }
                hits += q[-1] == 0 && q[-2] == 0;
                ++q;
            }
        }
        input += s.size();
    }
    benchmark::DoNotOptimize(hits);
    state.SetBytesProcessed(int64_t(input));
}

#define FRAMESPLIT_BENCH(Name, key)                                                           \
    void BM_##Name(benchmark::State& st) {                                                    \
        runParser(st, key);                                                                   \
    }                                                                                         \
    void BM_##Name##_Baseline(benchmark::State& st) {                                         \
        runBaseline(st, key);                                                                 \
    }                                                                                         \
    BENCHMARK(BM_##Name)->Arg(4096)->Arg(65536)->Arg(1 << 20)->Unit(benchmark::kMillisecond); \
    BENCHMARK(BM_##Name##_Baseline)                                                           \
        ->Arg(4096)                                                                           \
        ->Arg(65536)                                                                          \
        ->Arg(1 << 20)                                                                        \
        ->Unit(benchmark::kMillisecond);

FRAMESPLIT_BENCH(Device, "device")
FRAMESPLIT_BENCH(Xm, "xm")
FRAMESPLIT_BENCH(Dhav, "dhav")
FRAMESPLIT_BENCH(Svac, "svac")
FRAMESPLIT_BENCH(ProgramStream, "ps")
FRAMESPLIT_BENCH(Avi, "avi")

}  // namespace

// scripts/bench reads the results from stdout; the copy figures go to stderr.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const auto& [name, perByte] : copiedPerByte()) {
        std::fprintf(stderr, "copied per input byte  %-22s %.4f\n", name.c_str(), perByte);
    }
    return 0;
}
