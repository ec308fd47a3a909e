#include "testing/CupsQueue.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "testing/Files.h"
#include "testing/Process.h"
#include "testing/Wait.h"

namespace orlextest {

namespace {

// Called by cupsd with (job, user, title, copies, options, file); the device
// URI names the folder that keeps the jobs. The file appears by a rename, so
// a waiting test never reads half of it.
const char kBackend[] = R"(#!/bin/sh
[ $# -eq 0 ] && { echo 'file testjobs "Unknown" "Test job folder"'; exit 0; }
out=${DEVICE_URI#testjobs:}
name=$(printf 'job-%06d' "$1")
if [ -n "$6" ]; then cat "$6" > "$out/$name.tmp"; else cat > "$out/$name.tmp"; fi
echo "$4" > "$out/$name.copies"
mv "$out/$name.tmp" "$out/$name.pdf"
)";

}  // namespace

CupsQueue::CupsQueue(const std::string& name) : m_name(name) {
    namespace fs = std::filesystem;
    const std::string d = m_dir.path();
    for (const char* sub : {"root", "spool", "tmp", "state", "cache", "jobs", "log", "bin/backend"}) {
        fs::create_directories(d + "/" + sub);
    }
    // The server's programs are Debian's, plus the backend above.
    for (const char* sub : {"filter", "daemon", "cgi-bin", "monitor", "notifier", "driver"}) {
        std::error_code ec;
        fs::create_symlink(std::string("/usr/lib/cups/") + sub, d + "/bin/" + sub, ec);
    }
    const std::string backend = d + "/bin/backend/testjobs";
    writeFile(backend, std::string_view(kBackend));
    ::chmod(backend.c_str(), 0700);  // mode 0700: cupsd runs it as root, like its own file writers
    writeFile(d + "/cupsd.conf",
              "Listen " + server() +
                  "\nLogLevel warn\nBrowsing Off\nDefaultAuthType None\nWebInterface No\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                  "  </Limit>\n</Policy>\n");
    writeFile(d + "/cups-files.conf",
              "ServerRoot " + d + "/root\nServerBin " + d + "/bin\nRequestRoot " + d +
                  "/spool\nTempDir " + d + "/tmp\nStateDir " + d + "/state\nCacheDir " + d +
                  "/cache\nErrorLog " + d + "/log/error_log\nAccessLog " + d +
                  "/log/access_log\nPageLog " + d + "/log/page_log\nSystemGroup root\n");
    if (::geteuid() != 0) {
        m_error = "a private cupsd needs root to run its backends";
        return;
    }
    const std::string conf = d + "/cupsd.conf";
    const std::string files = d + "/cups-files.conf";
    m_pid = ::fork();
    if (m_pid == 0) {
        ::setpgid(0, 0);
        const int null = ::open("/dev/null", O_RDWR);  // its messages go to its error log
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execlp("cupsd", "cupsd", "-f", "-c", conf.c_str(), "-s", files.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (m_pid < 0) {
        m_error = "cannot fork cupsd";
        return;
    }
    if (!waitFor([&] { return fs::exists(server()); }, 10000)) {
        m_error = "cupsd did not open its socket: " + readText(d + "/log/error_log");
        return;
    }
    RunOptions options;
    options.timeoutMs = 20000;
    const auto added = run({"lpadmin", "-h", server(), "-p", m_name, "-E", "-v",
                            "testjobs:" + d + "/jobs"},
                           options);
    if (!added.ok()) {
        m_error = "lpadmin: " + added.output;
    }
}

CupsQueue::~CupsQueue() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        const ChildExit end = waitForExit(m_pid, 5000);
        (void)end;  // killed after the time-out
    }
}

std::vector<std::string> CupsQueue::waitForJobs(size_t count, int timeoutMs) const {
    namespace fs = std::filesystem;
    std::vector<std::string> jobs;
    auto scan = [&] {
        jobs.clear();
        for (const auto& entry : fs::directory_iterator(m_dir.file("jobs"))) {
            if (entry.path().extension() == ".pdf") {
                jobs.push_back(entry.path().string());
            }
        }
        std::sort(jobs.begin(), jobs.end());
        return jobs.size() >= count;
    };
    waitFor(scan, timeoutMs);
    if (jobs.size() > count) {
        jobs.resize(count);
    }
    return jobs;
}

int CupsQueue::copiesOf(const std::string& jobFile) const {
    const std::string copies = jobFile.substr(0, jobFile.size() - 4) + ".copies";
    return std::atoi(readText(copies).c_str());
}

}  // namespace orlextest
