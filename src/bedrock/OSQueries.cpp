#include "bedrock/OSQueries.h"

#include "bedrock/CFormatMessage.h"
#include "bedrock/Logging.h"

#include <Poco/Clock.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <time.h>
#include <vector>

namespace ORLEX_OS {

namespace {

thread_local int t_lastError = 0;

struct CpuSample {
    uint64_t total = 0;
    uint64_t idle = 0;
};

struct NetSample {
    uint64_t rx = 0;
    uint64_t tx = 0;
    int64_t whenUs = 0;
};

struct Collector {
    std::mutex mutex;
    std::string procRoot = "/proc";
    bool initialised = false;
    int cores = 1;
    CpuSample cpu;
    int64_t wallUs = 0;
    int64_t processUs = 0;
    NetSample net;
    bool netValid = false;
};

Collector& collector() {
    static Collector* c = new Collector;
    return *c;
}

int64_t monotonicUs() {
    return Poco::Clock().raw();
}

int64_t wallClockUs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

int64_t processCpuUs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (static_cast<int64_t>(ru.ru_utime.tv_sec) + ru.ru_stime.tv_sec) * 1000000 +
           ru.ru_utime.tv_usec + ru.ru_stime.tv_usec;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path);
    if (!in) {
        return false;
    }
    std::ostringstream os;
    os << in.rdbuf();
    out = os.str();
    return true;
}

// First line of /proc/stat: "cpu user nice system idle iowait irq softirq steal ...".
bool readCpu(const std::string& root, CpuSample& s) {
    std::string text;
    if (!readFile(root + "/stat", text)) {
        return false;
    }
    std::istringstream in(text);
    std::string label;
    in >> label;
    if (label != "cpu") {
        return false;
    }
    std::vector<uint64_t> v;
    uint64_t x = 0;
    while (v.size() < 8 && in >> x) {
        v.push_back(x);
    }
    if (v.size() < 4) {
        return false;
    }
    s.total = 0;
    for (uint64_t f : v) {
        s.total += f;
    }
    s.idle = v[3] + (v.size() > 4 ? v[4] : 0);  // idle + iowait
    return true;
}

// Interfaces that carry no real traffic: the loopback and IPv6 tunnels.
bool skippedInterface(const std::string& name) {
    return name == "lo" || name.find("Teredo Tunneling") != std::string::npos ||
           name.find("isatap") != std::string::npos;
}

// Sums received and sent bytes of /proc/net/dev over the counted interfaces.
bool readNet(const std::string& root, NetSample& s, std::vector<std::string>* names) {
    std::string text;
    if (!readFile(root + "/net/dev", text)) {
        return false;
    }
    std::istringstream in(text);
    std::string line;
    s.rx = 0;
    s.tx = 0;
    while (std::getline(in, line)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;  // the two header lines
        }
        std::string name = line.substr(0, colon);
        name.erase(0, name.find_first_not_of(' '));
        if (skippedInterface(name)) {
            continue;
        }
        std::istringstream fields(line.substr(colon + 1));
        uint64_t v[9] = {0};
        for (auto& f : v) {
            fields >> f;
        }
        if (!fields) {
            continue;
        }
        s.rx += v[0];
        s.tx += v[8];
        if (names != nullptr) {
            names->push_back(name);
        }
    }
    return true;
}

uint64_t meminfoBytes(const std::string& text, const char* key) {
    const std::string k = std::string("\n") + key + ":";
    size_t p = ("\n" + text).find(k);
    if (p == std::string::npos) {
        return 0;
    }
    std::istringstream in(text.substr(p + k.size() - 1));
    uint64_t kb = 0;
    in >> kb;
    return kb * 1024;
}

int networkRatesLocked(Collector& c, double& receive, double& send) {
    NetSample now;
    if (!readNet(c.procRoot, now, nullptr)) {
        return -1;
    }
    now.whenUs = monotonicUs();
    double rx = 0;
    double tx = 0;
    if (c.netValid && now.whenUs > c.net.whenUs) {
        const double seconds = static_cast<double>(now.whenUs - c.net.whenUs) / 1e6;
        // Counters that went back (interface reset) count as no traffic.
        rx = now.rx >= c.net.rx ? static_cast<double>(now.rx - c.net.rx) / seconds : 0;
        tx = now.tx >= c.net.tx ? static_cast<double>(now.tx - c.net.tx) / seconds : 0;
    }
    c.net = now;
    c.netValid = true;
    receive = rx * 8;
    send = tx * 8;
    return 0;
}

}  // namespace

double processCpuPercent(int64_t wallDeltaUs, int64_t cpuDeltaUs, int cores) {
    if (wallDeltaUs == 0 || cores <= 0) {
        return 0;
    }
    return static_cast<double>(cpuDeltaUs) / static_cast<double>(wallDeltaUs) / cores * 100;
}

void setProcRoot(const std::string& root) {
    Collector& c = collector();
    std::lock_guard<std::mutex> lock(c.mutex);
    c.procRoot = root;
    c.netValid = false;
    c.initialised = false;
}

void initCollect() {
    Collector& c = collector();
    std::lock_guard<std::mutex> lock(c.mutex);
    if (c.initialised) {
        return;
    }
    readCpu(c.procRoot, c.cpu);
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    c.cores = n > 0 ? static_cast<int>(n) : 1;
    c.wallUs = wallClockUs();
    c.processUs = processCpuUs();
    std::vector<std::string> names;
    NetSample first;
    if (!readNet(c.procRoot, first, &names)) {
        return;  // stays uninitialised; a later call tries again
    }
    for (const std::string& name : names) {
        ORLEX_LOG_DEBUG("network interface : " << name);
    }
    double rx = 0;
    double tx = 0;
    networkRatesLocked(c, rx, tx);
    c.initialised = true;
}

double getCPUUsed() {
    Collector& c = collector();
    std::lock_guard<std::mutex> lock(c.mutex);
    CpuSample now;
    if (!readCpu(c.procRoot, now)) {
        return 0;
    }
    double result = 0;
    if (now.total > c.cpu.total && now.idle >= c.cpu.idle) {
        const uint64_t total = now.total - c.cpu.total;
        const uint64_t idle = now.idle - c.cpu.idle;
        result = idle >= total ? 0 : static_cast<double>(total - idle) / total * 100;
    }
    c.cpu = now;
    return result;
}

double getCPUUsedByProcess() {
    Collector& c = collector();
    std::lock_guard<std::mutex> lock(c.mutex);
    const int64_t wall = wallClockUs();
    const int64_t cpu = processCpuUs();
    const double result = processCpuPercent(wall - c.wallUs, cpu - c.processUs, c.cores);
    c.wallUs = wall;
    c.processUs = cpu;
    return result;
}

int getNetworkRates(double& receive, double& send) {
    Collector& c = collector();
    std::lock_guard<std::mutex> lock(c.mutex);
    return networkRatesLocked(c, receive, send);
}

bool getsysInfo(_SysInfo& info) {
    std::string root;
    {
        Collector& c = collector();
        std::lock_guard<std::mutex> lock(c.mutex);
        root = c.procRoot;
    }
    std::string mem;
    readFile(root + "/meminfo", mem);
    const uint64_t total = meminfoBytes(mem, "MemTotal");
    const uint64_t available = meminfoBytes(mem, "MemAvailable");
    const uint64_t commitLimit = meminfoBytes(mem, "CommitLimit");
    const uint64_t committed = meminfoBytes(mem, "Committed_AS");
    info.uptime = static_cast<uint32_t>(Poco::Clock().raw() / Poco::Clock::resolution());
    info.totalPhys = total;
    info.usedPhys = total >= available ? total - available : 0;
    info.totalPageFile = commitLimit;
    info.usedPageFile = committed;
    info.cpuUsed = static_cast<float>(getCPUUsed());
    info.processCpuUsed = static_cast<float>(getCPUUsedByProcess());
    info.memoryUsed =
        total >= 100 ? static_cast<float>(static_cast<double>(info.usedPhys) / (total / 100)) : 0;
    double rx = 0;
    double tx = 0;
    if (getNetworkRates(rx, tx) == 0) {
        info.netReceiveRate = rx;
        info.netSendRate = tx;
    }
    return false;
}

unsigned getFileSize(const char* path) {
    struct stat st {};
    if (path == nullptr || ::stat(path, &st) != 0) {
        return 0xFFFFFFFFu;
    }
    return static_cast<unsigned>(static_cast<uint64_t>(st.st_size) & 0xFFFFFFFFu);
}

std::string getIPaddr(std::string) {
    return std::string();
}

std::string msgText(int code) {
    return ORLEX::CFormatMessage::format(code);
}

int lastError() {
    return errno != 0 ? errno : t_lastError;
}

void setLastError(int code) {
    t_lastError = code;
    errno = code;
}

}  // namespace ORLEX_OS
