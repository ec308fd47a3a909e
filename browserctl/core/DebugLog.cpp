#include "browserctl/core/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "bedrock/Config.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/LocalTime.h"

namespace {

std::mutex g_logLock;
std::function<SYSTEMTIME()> g_clock;  // @GuardedBy g_logLock; empty: local time

void RotateWhenFull(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && st.st_size >= kDebugLogRotateBytes) {
        ::rename(path.c_str(), (path + ".1").c_str());
    }
}

}  // namespace

std::string FormatDebugLogLine(const SYSTEMTIME& t, const std::string& text) {
    return std::to_string(t.wYear) + "-" + std::to_string(t.wMonth) + "-" + std::to_string(t.wDay) +
           " " + std::to_string(t.wHour) + ":" + std::to_string(t.wMinute) + ":" +
           std::to_string(t.wSecond) + ":" + std::to_string(t.wMilliseconds) + " : " + text + "\n";
}

void SetDebugLogClock(std::function<SYSTEMTIME()> clock) {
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
    const std::string line = FormatDebugLogLine(g_clock ? g_clock() : GetLocalSystemTime(), text);
    // One write per line, so lines of two writers never interleave.
    ssize_t written = ::write(fd, line.data(), line.size());
    (void)written;
    ::close(fd);
}
