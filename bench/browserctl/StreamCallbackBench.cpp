// 36 live panes of devsim's 1280x720 clip through the engine's stream-data
// callback, 16 of them recording to ".dav" files, against a plain copy of
// the same packets into one buffer. Each pass feeds the whole clip (two
// groups of pictures) to every pane; afterwards the files must hold every
// packet of the recording panes.

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "browserctl/core/CCtl.h"
#include "testing/TempDir.h"
#include "tools/devsim/MediaClip.h"

namespace {

constexpr int kPanes = 36;
constexpr int kFirstPlay = 501;

struct Packet {
    std::string bytes;
    uint8_t info[12] = {0};
};

const std::vector<Packet>& ClipPackets() {
    static const std::vector<Packet> packets = [] {
        devsim::ClipProfile profile;
        profile.width = 1280;
        profile.height = 720;
        std::string error;
        auto clip = devsim::MediaClip::encode(profile, 0, 0, &error);
        if (!clip) {
            std::fprintf(stderr, "no clip: %s\n", error.c_str());
            std::exit(1);
        }
        std::vector<Packet> all;
        for (size_t i = 0; i < clip->frameCount(); ++i) {
            Packet p;
            p.bytes = clip->frame(i);
            p.info[1] = clip->key(i) ? 0 : 1;
            all.push_back(std::move(p));
        }
        return all;
    }();
    return packets;
}

uint64_t FolderBytes(const std::string& path) {
    uint64_t total = 0;
    DIR* d = ::opendir(path.c_str());
    if (d == nullptr) {
        return 0;
    }
    while (dirent* e = ::readdir(d)) {
        if (e->d_name[0] == '.') {
            continue;
        }
        const std::string child = path + "/" + e->d_name;
        struct stat st {};
        if (::stat(child.c_str(), &st) == 0) {
            total += S_ISDIR(st.st_mode) ? FolderBytes(child) : static_cast<uint64_t>(st.st_size);
        }
    }
    ::closedir(d);
    return total;
}

void StreamCallback(benchmark::State& state) {
    const int kRecording = static_cast<int>(state.range(0));
    const auto& packets = ClipPackets();
    orlextest::TempDir dir("kq410-bench");
    uint64_t clipBytes = 0;
    for (const Packet& p : packets) {
        clipBytes += p.bytes.size();
    }
    uint64_t passes = 0;
    {
        CCtl engine(nullptr, CtlAdapterFactory{});
        engine.Recorder().SetRecordFolder(dir.path() + "/");
        engine.Recorder().SetFileSize(1024);
        for (int pane = 0; pane < kRecording; ++pane) {
            engine.Recorder().Add(pane, kFirstPlay + pane, 1001, "10.0.0.5", 37777, pane);
        }
        // The first pass opens the files at the first key frame.
        for (auto _ : state) {
            for (const Packet& p : packets) {
                for (int pane = 0; pane < kPanes; ++pane) {
                    CCtl::OnRealData(kFirstPlay + pane, 1, p.bytes.data(),
                                     static_cast<uint32_t>(p.bytes.size()), p.info, &engine);
                }
            }
            ++passes;
        }
        for (int pane = 0; pane < kRecording; ++pane) {
            engine.Recorder().Remove(kFirstPlay + pane);
        }
    }
    const uint64_t expected = passes * clipBytes * kRecording;
    const uint64_t written = FolderBytes(dir.path());
    if (written != expected) {
        state.SkipWithError("packets were lost from the recordings");
    }
    state.counters["lost_bytes"] = static_cast<double>(expected - std::min(expected, written));
    state.SetItemsProcessed(static_cast<int64_t>(passes * packets.size() * kPanes));
    state.SetBytesProcessed(static_cast<int64_t>(passes * clipBytes * kPanes));
}

void StreamCallback_Baseline(benchmark::State& state) {
    const auto& packets = ClipPackets();
    uint64_t clipBytes = 0;
    for (const Packet& p : packets) {
        clipBytes += p.bytes.size();
    }
    std::vector<char> buffer(64u << 20);
    size_t at = 0;
    uint64_t passes = 0;
    for (auto _ : state) {
        for (const Packet& p : packets) {
            for (int pane = 0; pane < kPanes; ++pane) {
                if (at + p.bytes.size() > buffer.size()) {
                    at = 0;
                }
                std::memcpy(buffer.data() + at, p.bytes.data(), p.bytes.size());
                at += p.bytes.size();
                benchmark::DoNotOptimize(buffer.data());
            }
        }
        ++passes;
    }
    state.SetItemsProcessed(static_cast<int64_t>(passes * packets.size() * kPanes));
    state.SetBytesProcessed(static_cast<int64_t>(passes * clipBytes * kPanes));
}

// A bounded number of passes: the recordings stay a few hundred MiB. The
// argument is the number of recording panes (16; 0 shows the callback alone).
BENCHMARK(StreamCallback)->Arg(16)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(StreamCallback_Baseline)->Arg(16)->Arg(0)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
