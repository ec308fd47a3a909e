// Writer throughput of remux's PS, TS and AVI writers against
// `ffmpeg -c copy -f mpeg|mpegts|avi` of the same H.264 frames, both writing a
// file on tmpfs (/dev/shm), in the same run. ffmpeg reads the frames from a NUT
// file on tmpfs (frames already delimited, no parser); remux's side reads the
// elementary stream from tmpfs and pushes the same frames through the exports.
// Prints, per format, both times (median of runs) and ratio = ffmpeg / remux,
// also with ffmpeg's fixed start-up (a one-frame copy) taken off its time: the
// kernel's tmpfs page work dominates both sides once start-up is left out.

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "remux/RemuxExport.h"

namespace {

using Clock = std::chrono::steady_clock;

const std::string kData = REMUX_BENCH_DATA;
constexpr int kRuns = 7;

std::string run(const std::string& cmd) {
    std::string out;
    FILE* p = popen((cmd + " 2>&1").c_str(), "r");
    if (p == nullptr) {
        return "popen failed";
    }
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof(buf), p)) > 0) {
        out.append(buf, n);
    }
    pclose(p);
    return out;
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

// The input file mapped read-only (tmpfs pages, no copy).
class Mapped {
public:
    explicit Mapped(const std::string& path) {
        int fd = open(path.c_str(), O_RDONLY);
        struct stat st;
        if (fd >= 0 && fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = mmap(nullptr, size_t(st.st_size), PROT_READ, MAP_SHARED, fd, 0);
            if (p != MAP_FAILED) {
                m_data = static_cast<const unsigned char*>(p);
                m_size = size_t(st.st_size);
            }
        }
        if (fd >= 0) {
            close(fd);
        }
    }
    ~Mapped() {
        if (m_data != nullptr) {
            munmap(const_cast<unsigned char*>(m_data), m_size);
        }
    }
    const unsigned char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    const unsigned char* m_data = nullptr;
    size_t m_size = 0;
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Frame {
    size_t size;
    bool key;
};

// remux: read the stream from tmpfs, push every frame, close the file.
double timeRemux(int kind, const std::string& es, const std::vector<Frame>& frames,
                 const std::string& out) {
    auto t0 = Clock::now();
    Mapped data(es);
    const int h = 1;
    OpenConvert(h, kind);
    SetVideoInfo(h, 0, 25, 0, 0);
    SetRecordFile(h, out.c_str());
    size_t at = 0;
    uint64_t pts = 0;
    for (const Frame& f : frames) {
        if (at + f.size > data.size() ||
            PushVideoFrame(h, data.data() + at, int(f.size), pts, f.key ? 0 : 1) != 0) {
            fprintf(stderr, "push failed\n");
            exit(1);
        }
        at += f.size;
        pts += 40;
    }
    CloseConvert(h);
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

double timeFfmpeg(const std::string& args) {
    auto t0 = Clock::now();
    std::string out = run("ffmpeg -v error -y " + args);
    double t = std::chrono::duration<double>(Clock::now() - t0).count();
    if (!out.empty()) {
        fprintf(stderr, "ffmpeg: %s\n", out.c_str());
    }
    return t;
}

}  // namespace

int main() {
    run("mkdir -p '" + kData + "'");
    std::string cached = kData + "/bench.h264";
    if (!exists(cached)) {
        // 40 s of 720p at 25 fps, about 10 Mbit/s, no B-frames.
        std::string out =
            run("ffmpeg -v error -y -f lavfi -i testsrc2=size=1280x720:rate=25 -frames:v 1000 "
                "-c:v libx264 -preset ultrafast -bf 0 -g 50 -b:v 10M -pix_fmt yuv420p '" +
                cached + "'");
        if (!exists(cached)) {
            fprintf(stderr, "cannot make the input: %s\n", out.c_str());
            return 1;
        }
    }
    std::vector<Frame> frames;
    {
        std::istringstream lines(
            run("ffprobe -v error -show_entries packet=size,flags -of csv=p=0 '" + cached + "'"));
        std::string line;
        while (std::getline(lines, line)) {
            size_t comma = line.find(',');
            if (comma != std::string::npos) {
                frames.push_back({std::stoul(line.substr(0, comma)), line[comma + 1] == 'K'});
            }
        }
    }
    std::string shm = "/dev/shm/remux-bench-" + std::to_string(getpid());
    run("mkdir -p '" + shm + "'");
    std::string es = shm + "/in.h264";
    std::string nut = shm + "/in.nut";
    run("cp '" + cached + "' '" + es + "'");
    run("ffmpeg -v error -y -i '" + es + "' -c copy '" + nut + "'");
    size_t bytes = 0;
    for (const Frame& f : frames) {
        bytes += f.size;
    }
    printf("input: %zu H.264 frames, %.1f MB, 1280x720\n", frames.size(), bytes / 1e6);
    // ffmpeg's own start-up, to read the ratios with: a copy of one frame.
    std::vector<double> startup;
    for (int r = 0; r < kRuns; ++r) {
        startup.push_back(
            timeFfmpeg("-i '" + nut + "' -frames:v 1 -c copy -f mpegts '" + shm + "/one.ts'"));
    }
    double start = median(startup);

    struct Format {
        const char* name;
        int kind;
        const char* ff;
        const char* ext;
    } formats[] = {{"ps", 1, "mpeg", "mpg"}, {"ts", 2, "mpegts", "ts"}, {"avi", 3, "avi", "avi"}};
    for (const Format& f : formats) {
        std::vector<double> ours, theirs;
        std::string outOurs = shm + "/ours." + f.ext;
        std::string outTheirs = shm + "/ffmpeg." + f.ext;
        for (int r = 0; r < kRuns; ++r) {
            // Fresh outputs: neither side pays for truncating the last run's file.
            unlink(outOurs.c_str());
            unlink(outTheirs.c_str());
            ours.push_back(timeRemux(f.kind, es, frames, outOurs));
            theirs.push_back(
                timeFfmpeg("-i '" + nut + "' -c copy -f " + f.ff + " '" + outTheirs + "'"));
        }
        double o = median(ours);
        double t = median(theirs);
        double tNoStart = std::max(t - start, 1e-6);
        printf(
            "BM_Remux_%-4s remux %8.2f ms (%7.1f MB/s)   ffmpeg %8.2f ms   ratio %.2f"
            "   (ffmpeg without its %.1f ms start-up: ratio %.2f)\n",
            f.name, o * 1e3, bytes / o / 1e6, t * 1e3, t / o, start * 1e3, tNoStart / o);
    }
    run("rm -rf '" + shm + "'");
    return 0;
}
