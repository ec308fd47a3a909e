// Opening the configuration window on a recorder (devsim profile recorder with
// mask rights, in-process on loopback) until its first page has shown its
// records: the tree's ability queries, the 0x80000261 read and the version
// page's three abilities through the engine, the adapter and the SDK
// stand-in, plus building every control. The baseline makes the same device
// requests, in the same order and sizes, straight through platform/tessera.
// The argument is the device's answer time in milliseconds (devsim's
// sdk-late): 0 is loopback at once, 1 a device on the station's LAN.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "browserctl/core/CCtl.h"
#include "browserctl/pages/engine/CCtlPageControl.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/tessera/TesseraSdk.h"
#include "testing/DevsimLab.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

// One device request of the window's opening.
struct Request {
    bool ability = true;
    uint32_t number = 0;
    int size = 0;
};

struct Bench {
    std::unique_ptr<devsim::Simulator> sim;
    std::unique_ptr<CCtl> engine;
    std::unique_ptr<CCtlPageControl> control;
    CDialog host{9991};
    int login = 0;
    int port = 0;
    std::vector<Request> requests;
};


// Opens the window until its version page is current; false when it did not.
bool OpenWindow(Bench& b) {
    CDlgConfig window;
    window.SetLogin(b.login);
    uint8_t info[53] = {};
    SDK_DEVICEINFO di{};
    b.engine->GetDeviceInfoCopy(b.login, &di);
    std::memcpy(info, &di, sizeof(info));
    window.SetDeviceInfo(info);
    window.SetControl(b.control.get());
    uint8_t rights[32] = {};
    int returned = 0;
    b.engine->QueryDevAbility(b.login, 51, rights, sizeof(rights), &returned);
    window.SetMaskMode(rights);
    if (!window.Create(CDlgConfig::IDD)) {
        return false;
    }
    bool shown = window.CurrentPageId() == 2;
    window.DestroyWindow();
    // What the UI thread's loop does next: the posted start message, the
    // deferred deletions of the destroyed widgets.
    static mfc::CUiDriver driver;
    driver.PumpUntilIdle();
    return shown;
}

Bench& Setup() {
    static Bench* bench = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static char data[] = "/tmp/kq410-bench-XXXXXX";
        ::setenv("XDG_DATA_HOME", ::mkdtemp(data), 1);
        mfc::CUiDriver::EnsureApplication();
        auto* b = new Bench;
        std::string list = std::string(data) + "/devices.txt";
        if (FILE* f = std::fopen(list.c_str(), "w")) {
            std::fputs("name=bench channels=8 profile=recorder,mask-rights\n", f);
            std::fclose(f);
        }
        devsim::SimOptions o = devsim_test::loopbackOptions(1);
        o.devicesFile = list;
        o.recordsFile = std::string(ORLEX_SOURCE_DIR) + "/tools/devsim/profiles/kq410.txt";
        o.alarmOnListen = false;
        o.upgradeDir = data;
        b->sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        if (!b->sim->start(&error)) {
            std::fprintf(stderr, "devsim: %s\n", error.c_str());
            std::exit(1);
        }
        b->port = b->sim->device(0).port;
        b->host.Create(9991);
        HWND w = b->host.GetSafeHwnd();
        std::vector<HWND> table(kPaneWindowTableSize, w);
        b->engine = std::make_unique<CCtl>();
        int channels = 0;
        if (b->engine->Init(w, w, w, table.data(), 0, CRect(0, 0, 10, 10)) != 1 ||
            b->engine->Login("bench", "127.0.0.1", b->port, "admin", "admin", &b->login,
                             &channels) != 1) {
            std::fprintf(stderr, "no login to devsim\n");
            std::exit(1);
        }
        b->engine->LoadLanguage(0);
        b->control = std::make_unique<CCtlPageControl>(*b->engine, nullptr, [](int) {});
        // One opening tells the requests the baseline makes.
        {
            std::lock_guard<std::mutex> lock(b->sim->device(0).mutex);
            b->sim->device(0).sdkRequests.clear();
        }
        if (!OpenWindow(*b)) {
            std::fprintf(stderr, "the window did not open its first page\n");
            std::exit(1);
        }
        std::lock_guard<std::mutex> lock(b->sim->device(0).mutex);
        for (const std::string& line : b->sim->device(0).sdkRequests) {
            Request r;
            if (line.compare(0, 8, "ability ") == 0) {
                r.number = static_cast<uint32_t>(std::stoul(orlextest::devsimWord(line, "type")));
                r.size = r.number == 49 ? 48 : r.number == 50 ? 64 : 8328;
            } else if (line.compare(0, 11, "get-config ") == 0) {
                r.ability = false;
                r.number = static_cast<uint32_t>(std::stoul(orlextest::devsimWord(line, "command")));
                r.size = 34;
            } else {
                continue;
            }
            b->requests.push_back(r);
        }
        return b;
    }();
    return *bench;
}

// Sets the device's answer time.
void AnswerTime(Bench& b, int64_t ms) {
    std::string error;
    b.sim->faults().replace(ms > 0 ? std::vector<std::string>{"sdk-late=" + std::to_string(ms)}
                                   : std::vector<std::string>{},
                            &error);
}

void OpenConfigWindow(benchmark::State& state) {
    Bench& b = Setup();
    AnswerTime(b, state.range(0));
    for (auto _ : state) {
        if (!OpenWindow(b)) {
            state.SkipWithError("the window did not open its first page");
            break;
        }
    }
    state.counters["requests"] = static_cast<double>(b.requests.size());
}
BENCHMARK(OpenConfigWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void OpenConfigWindow_Baseline(benchmark::State& state) {
    Bench& b = Setup();
    AnswerTime(b, state.range(0));
    int32_t error = 0;
    int32_t login = SDK_Login("127.0.0.1", static_cast<uint16_t>(b.port), "admin", "admin", nullptr,
                              &error, 0, nullptr);
    std::vector<uint8_t> buffer(8328);
    for (auto _ : state) {
        for (const Request& r : b.requests) {
            int32_t returned = 0;
            if (r.ability) {
                SDK_QueryAbility(login, static_cast<int32_t>(r.number), buffer.data(), r.size,
                                 &returned, 3000);
            } else {
                SDK_GetDevConfig(login, r.number, -1, buffer.data(), r.size, &returned, 5000, 0, 0);
            }
        }
    }
    SDK_Logout(login);
    state.counters["requests"] = static_cast<double>(b.requests.size());
}
BENCHMARK(OpenConfigWindow_Baseline)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
