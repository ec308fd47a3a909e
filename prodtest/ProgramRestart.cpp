#include "prodtest/ProgramRestart.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "bedrock/Logging.h"

namespace {
std::function<bool(const std::vector<std::string>&)> g_restartHook;  // UI thread only

// Marks every descriptor above 2 close-on-exec: the exec closes them, and a
// failed exec leaves the running program's descriptors working.
void CloseOnExecAboveStderr() {
    DIR* dir = ::opendir("/proc/self/fd");
    if (dir == nullptr) {
        return;
    }
    int own = ::dirfd(dir);
    while (dirent* e = ::readdir(dir)) {
        int fd = std::atoi(e->d_name);
        if (fd > 2 && fd != own) {
            int flags = ::fcntl(fd, F_GETFD);
            if (flags >= 0) {
                ::fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
            }
        }
    }
    ::closedir(dir);
}
}  // namespace

std::vector<std::string> ProgramArguments() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::string> args;
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\0', start);
        if (end == std::string::npos) {
            end = all.size();
        }
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

void SetRestartHookForTest(std::function<bool(const std::vector<std::string>&)> hook) {
    g_restartHook = std::move(hook);
}

bool RestartProgram() {
    std::vector<std::string> args = ProgramArguments();
    if (args.empty()) {
        args.push_back("corvala");
    }
    if (g_restartHook) {
        return g_restartHook(args);
    }
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(&a[0]);
    }
    argv.push_back(nullptr);
    CloseOnExecAboveStderr();
    ::execv("/proc/self/exe", argv.data());
    ORLEX_LOG_ERROR("cannot start the program again: errno " << errno);
    return false;
}
