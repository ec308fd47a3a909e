// playcore macro benchmark: N live channels (16, then 36) of 704x576 H.264 at 25 fps from a
// devsim process, through tessera into N video surfaces of an offscreen dialog (decoding,
// conversion and painting all in this process), measured as CPU time per decoded frame;
// the baseline is `ffmpeg -threads 1 -i clip -f null -` decoding the same clip in the same
// run, CPU time per frame. Frames dropped are counted too (goal: 0).

#include <QEventLoop>
#include <QTimer>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/CVideoSurface.h"
#include "platform/mfc/WinUser.h"
#include "platform/tessera/TesseraSdk.h"
#include "testing/Files.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "tools/devsim/MediaClip.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the UI thread's event loop for ms, blocking between events as a program's loop does.
void runEvents(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds(const rusage& u) {
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

double selfCpu() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return cpuSeconds(u);
}

std::string binDir() {
    char path[4096];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    path[n > 0 ? n : 0] = 0;
    std::string p(path);
    return p.substr(0, p.rfind('/'));
}

// A dialog with a grid of `n` panes of 176 x 144 pixels (ids 2000 + i).
std::string panesScript(int n, int columns) {
    std::ostringstream s;
    const int rows = (n + columns - 1) / columns;
    s << "DIALOG 900 0 0 " << columns * 120 + 4 << " " << rows * 100 + 4 << "\n"
      << "CAPTION \"bench\"\nFONT 9 \"MS Shell Dlg\"\nSTYLE WS_POPUP | WS_CAPTION\nBEGIN\n";
    for (int i = 0; i < n; ++i) {
        s << "    CONTROL " << 2000 + i << " Static \"\" " << 4 + (i % columns) * 120 << " "
          << 4 + (i / columns) * 100 << " 116 96 SS_BLACKRECT\n";
    }
    s << "END\n";
    return s.str();
}

// ffmpeg's CPU seconds per frame decoding `frames` frames of file with one thread.
double ffmpegPerFrame(const std::string& file, int frames) {
    pid_t pid = fork();
    if (pid == 0) {
        execlp("ffmpeg", "ffmpeg", "-nostdin", "-v", "error", "-threads", "1", "-i", file.c_str(),
               "-f", "null", "-", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return -1;
    }
    return cpuSeconds(u) / frames;
}

struct Result {
    double perFrame = 0;  // CPU seconds per decoded frame
    uint64_t decoded = 0;
    uint64_t dropped = 0;
    uint64_t presented = 0;
    double seconds = 0;
};

bool run(int channels, int columns, Result* r) {
    orlextest::TempDir dir("benchplaycore");
    const std::string status = dir.file("status");
    pid_t sim = fork();
    if (sim == 0) {
        const std::string count = std::to_string(channels);
        execl((binDir() + "/devsim").c_str(), "devsim", "--count", count.c_str(), "--bind-ip",
              "127.0.0.1", "--port-base", "0", "--probe-port", "0", "--mcast-port", "0",
              "--mcast2-port", "0", "--bcast-port", "0", "--sub-clip", "704x576@25", "--status",
              status.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    std::vector<uint16_t> ports;
    for (int i = 0; i < 200 && ports.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(status);
        std::string line, text;
        while (std::getline(in, line)) {
            text += line + "\n";
        }
        if (text.find("ready") == std::string::npos) {
            continue;
        }
        std::istringstream lines(text);
        while (std::getline(lines, line)) {
            auto at = line.find(" port=");
            if (line.rfind("device ", 0) == 0 && at != std::string::npos) {
                ports.push_back(static_cast<uint16_t>(std::atoi(line.c_str() + at + 6)));
            }
        }
    }
    bool ok = static_cast<int>(ports.size()) == channels;
    std::string error;
    ok = ok && mfc::CResources::Instance().AddScript(panesScript(channels, columns), &error);
    CDialog dlg(900);
    mfc::CUiDriver driver;
    std::vector<int32_t> plays;
    std::vector<HWND> panes;
    if (ok && driver.OpenModeless(dlg, 900)) {
        SDK_Init(nullptr, nullptr);
        for (int i = 0; i < channels; ++i) {
            const int32_t id = SDK_Login("127.0.0.1", ports[static_cast<size_t>(i)], "admin",
                                         "admin", nullptr, nullptr, 0, nullptr);
            HWND pane = ::GetDlgItem(dlg.m_hWnd, 2000 + i);
            mfc::CVideoSurface::Attach(pane);
            panes.push_back(pane);
            plays.push_back(id ? SDK_RealPlay(id, 0, pane, 3, 0) : 0);
            ok = ok && plays.back() != 0;
        }
    }
    auto sum = [&](const char* key) {
        uint64_t n = 0;
        for (int32_t p : plays) {
            n += static_cast<uint64_t>(std::max<int64_t>(0, TESSERA_GetPlayCounter(p, key)));
        }
        return n;
    };
    if (ok) {
        // Every channel shows pictures (the simulator encodes its clips first).
        ok = driver.PumpUntil(
            [&] {
                for (int32_t p : plays) {
                    if (TESSERA_GetPlayCounter(p, "presented") < 25) {
                        return false;
                    }
                }
                return true;
            },
            120000);
        runEvents(1000);
    }
    if (ok) {
        const uint64_t decoded0 = sum("decoded"), dropped0 = sum("dropped");
        uint64_t painted0 = 0;
        for (HWND p : panes) {
            painted0 += mfc::CVideoSurface::Stats(p).presented;
        }
        const double cpu0 = selfCpu();
        const auto t0 = Clock::now();
        runEvents(10000);
        r->seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        const double cpu = selfCpu() - cpu0;
        r->decoded = sum("decoded") - decoded0;
        r->dropped = sum("dropped") - dropped0;
        for (HWND p : panes) {
            r->presented += mfc::CVideoSurface::Stats(p).presented;
        }
        r->presented -= painted0;
        r->perFrame = r->decoded ? cpu / static_cast<double>(r->decoded) : 0;
    }
    for (int32_t p : plays) {
        SDK_StopRealPlay(p);
    }
    SDK_Cleanup();
    if (dlg.m_hWnd) {
        dlg.DestroyWindow();
    }
    kill(sim, SIGTERM);
    waitpid(sim, nullptr, 0);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    mfc::CUiDriver::EnsureApplication();
    // The baseline: the same clip (device 0's pattern, 704x576, 25 fps) as one H.264 file,
    // looped to 2000 frames.
    std::string error;
    auto clip = devsim::MediaClip::encode(devsim::ClipProfile{704, 576, 25, false}, 0, 0, &error);
    if (!clip) {
        std::printf("clip: %s\n", error.c_str());
        return 1;
    }
    orlextest::TempDir dir("benchplaycore");
    const std::string file = dir.file("clip.h264");
    {
        std::ofstream out(file, std::ios::binary);
        for (int i = 0; i < 2000; ++i) {
            out << clip->frame(static_cast<size_t>(i) % clip->frameCount());
        }
    }
    const double base = ffmpegPerFrame(file, 2000);
    if (base <= 0) {
        std::printf("ffmpeg failed\n");
        return 1;
    }
    int status = 0;
    // Channel counts from the command line (default 16 and 36).
    std::vector<int> counts;
    for (int i = 1; i < argc; ++i) {
        counts.push_back(std::max(1, std::min(64, std::atoi(argv[i]))));
    }
    if (counts.empty()) {
        counts = {16, 36};
    }
    for (int channels : counts) {
        Result r;
        int columns = 1;
        while (columns * columns < channels) {
            ++columns;
        }
        if (!run(channels, columns, &r)) {
            std::printf("%d channels: did not run\n", channels);
            status = 1;
            continue;
        }
        std::printf(
            "%d channels 704x576 H.264 25 fps: %.1f us CPU per decoded frame "
            "(decoded %llu in %.1f s, %.1f fps per channel, painted %llu, dropped %llu); "
            "ffmpeg -threads 1: %.1f us per frame; ratio %.2f (goal 1.3)\n",
            channels, r.perFrame * 1e6, static_cast<unsigned long long>(r.decoded), r.seconds,
            static_cast<double>(r.decoded) / r.seconds / channels,
            static_cast<unsigned long long>(r.presented),
            static_cast<unsigned long long>(r.dropped), base * 1e6, r.perFrame / base);
    }
    mfc::CUiDriver::ShutdownApplication();
    return status;
}
