#include "testing/FfmpegStreams.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <system_error>

#include "testing/Files.h"

#ifndef ORLEX_TEST_CACHE_DIR
#define ORLEX_TEST_CACHE_DIR "/tmp/orlex-test-cache"
#endif

namespace orlextest {

namespace fs = std::filesystem;

namespace {

// Bump when the way a set is made changes, so old cached sets are not reused.
constexpr const char* kCacheFormat = "1";
constexpr const char* kCompleteMark = ".complete";

std::string commandKey(const std::string& name,
                       const std::vector<std::vector<std::string>>& commands) {
    uint64_t h = 1469598103934665603ull;  // FNV-1a
    auto mix = [&h](const std::string& s) {
        for (unsigned char c : s) {
            h = (h ^ c) * 1099511628211ull;
        }
        h = (h ^ 0xFF) * 1099511628211ull;  // separator: ("ab","c") != ("a","bc")
    };
    mix(kCacheFormat);
    mix(name);
    for (const auto& cmd : commands) {
        for (const auto& a : cmd) {
            mix(a);
        }
        mix("\n");
    }
    char hex[17];
    snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return name + "-" + hex;
}

// Holds an exclusive lock on a file while it lives, so that parallel test
// processes wait for the one making a set instead of all encoding it.
class FileLock {
public:
    explicit FileLock(const std::string& path)
        : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (m_fd >= 0) {
            while (::flock(m_fd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }
    ~FileLock() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_fd;
};

}  // namespace

Bytes StreamSet::read(const std::string& name) const {
    return readFile(path(name));
}

std::string streamCacheDir() {
    const char* env = getenv("ORLEX_TEST_CACHE");
    const std::string dir = env && *env ? env : ORLEX_TEST_CACHE_DIR;
    std::error_code ec;
    fs::create_directories(dir, ec);
    return dir;
}

StreamSet makeStreams(const std::string& name,
                      const std::vector<std::vector<std::string>>& commands) {
    StreamSet set;
    const std::string cache = streamCacheDir();
    const std::string final = cache + "/" + commandKey(name, commands);
    std::error_code ec;
    if (fs::exists(final + "/" + kCompleteMark, ec)) {
        set.m_dir = final;
        return set;
    }
    FileLock lock(final + ".lock");
    if (fs::exists(final + "/" + kCompleteMark, ec)) {
        set.m_dir = final;
        return set;
    }
    std::string tmpl = final + ".tmp-XXXXXX";
    if (mkdtemp(&tmpl[0]) == nullptr) {
        set.m_error = "cannot create a folder in " + cache;
        return set;
    }
    std::string messages;
    for (const auto& args : commands) {
        std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "error", "-y"};
        argv.insert(argv.end(), args.begin(), args.end());
        RunOptions o;
        o.workDir = tmpl;
        o.timeoutMs = 120000;
        RunResult r = run(argv, o);
        if (!r.ok() || !r.output.empty()) {
            std::string line;
            for (const auto& a : argv) {
                line += a + " ";
            }
            messages +=
                line + "-> status " + std::to_string(r.status) + ": " + r.output + r.errors + "\n";
        }
    }
    if (!messages.empty()) {
        fs::remove_all(tmpl, ec);
        set.m_error = messages;
        return set;
    }
    writeFile(tmpl + "/" + kCompleteMark, std::string_view());
    // Without the lock (a file system without flock) another process may have
    // published the same set first: keep theirs.
    if (::rename(tmpl.c_str(), final.c_str()) != 0) {
        fs::remove_all(tmpl, ec);
        if (!fs::exists(final + "/" + kCompleteMark, ec)) {
            set.m_error = "cannot publish " + final;
            return set;
        }
    }
    set.m_dir = final;
    return set;
}

RunResult ffprobe(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"ffprobe", "-v", "error"};
    argv.insert(argv.end(), args.begin(), args.end());
    argv.push_back(path);
    RunOptions o;
    o.mergeStderr = false;
    return run(argv, o);
}

std::map<std::string, std::string> ffprobeValues(const std::string& path,
                                                 const std::vector<std::string>& args) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"-of", "default=nw=1"});
    RunResult r = ffprobe(path, a);
    std::map<std::string, std::string> kv;
    std::istringstream lines(r.output);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos) {
            kv[line.substr(0, eq)] = line.substr(eq + 1);
        } else if (!line.empty()) {
            kv["error"] += line;
        }
    }
    if (!r.errors.empty()) {
        kv["error"] += r.errors;
    }
    return kv;
}

std::string ffprobeJson(const std::string& path, const std::vector<std::string>& args) {
    std::vector<std::string> a = args;
    a.insert(a.end(), {"-of", "json"});
    RunResult r = ffprobe(path, a);
    return r.ok() ? r.output : std::string();
}

std::string decodeMessages(const std::string& path, const std::vector<std::string>& extra) {
    std::vector<std::string> argv = {"ffmpeg", "-nostdin", "-v", "warning", "-i", path};
    argv.insert(argv.end(), extra.begin(), extra.end());
    argv.insert(argv.end(), {"-f", "null", "-"});
    const std::string out = run(argv).output;
    std::string clean;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out.compare(i, 4, " @ 0") == 0) {
            while (i < out.size() && out[i] != ']') {
                ++i;
            }
        }
        if (i < out.size()) {
            clean += out[i];
        }
    }
    return clean;
}

}  // namespace orlextest
