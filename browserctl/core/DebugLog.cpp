#include "browserctl/core/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "bedrock/Config.h"
#include "browserctl/core/ControlPaths.h"

namespace {

std::mutex g_logLock;
std::function<DebugLogTime()> g_clock;  // @GuardedBy g_logLock; empty: local time

DebugLogTime LocalTimeNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        now.time_since_epoch()) %
                    1000;
    std::tm tm {};
    localtime_r(&seconds, &tm);
    DebugLogTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;
    t.millisecond = static_cast<int>(ms.count());
    return t;
}

void RotateWhenFull(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size >= kDebugLogRotateBytes) {
        ::rename(path.c_str(), (path + ".1").c_str());
    }
}

}  // namespace

std::string FormatDebugLogLine(const DebugLogTime& t, const std::string& text) {
    return std::to_string(t.year) + "-" + std::to_string(t.month) + "-" + std::to_string(t.day) +
           " " + std::to_string(t.hour) + ":" + std::to_string(t.minute) + ":" +
           std::to_string(t.second) + ":" + std::to_string(t.millisecond) + " : " + text + "\n";
}

void SetDebugLogClock(std::function<DebugLogTime()> clock) {
    std::lock_guard<std::mutex> lock(g_logLock);
    g_clock = std::move(clock);
}

void WriteDebugLog(const std::string& text) {
    if (!ORLEX::Config::getBool(kDebugLogSetting, false)) {
        return;
    }
    const std::string path = DataFilePath(kDebugLogFile);
    std::lock_guard<std::mutex> lock(g_logLock);
    int fd = -1;
    if (!path.empty()) {
        RotateWhenFull(path);
        fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    }
    if (fd < 0) {
        std::fputs("open File Failed.\n", stdout);
        std::fflush(stdout);
        return;
    }
    const std::string line = FormatDebugLogLine(g_clock ? g_clock() : LocalTimeNow(), text);
    // One write per line, so lines of two writers never interleave.
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}
