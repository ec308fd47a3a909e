#include "platform/win32/ShellExecute.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "platform/win32/CChildProcess.h"

namespace {

std::mutex g_openerLock;
std::vector<std::string>& Opener() {
    static std::vector<std::string> opener{"xdg-open"};
    return opener;
}

bool IsExecutableFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

}  // namespace

namespace win32 {

void SetDesktopOpener(const std::vector<std::string>& command) {
    std::lock_guard<std::mutex> g(g_openerLock);
    Opener() = command.empty() ? std::vector<std::string>{"xdg-open"} : command;
}

bool SpawnDetached(const std::vector<std::string>& argv, const std::string& dir) {
    auto child = std::make_shared<CChildProcess>();
    if (child->Start(argv, dir) != 0) {
        return false;
    }
    // The pipe is not read: a reaper thread drains it so the child never
    // blocks on a full pipe, then collects its exit status.
    std::thread([child] {
        char buf[512];
        while (child->Read(buf, sizeof(buf), 1000) >= 0) {
        }
        child->Wait(-1);
    }).detach();
    return true;
}

}  // namespace win32

HINSTANCE ShellExecute(HWND, LPCSTR verb, LPCSTR file, LPCSTR params, LPCSTR dir, int) {
    auto result = [](int code) {
        return reinterpret_cast<HINSTANCE>(static_cast<std::intptr_t>(code));
    };
    if (file == nullptr || *file == '\0') {
        return result(SE_ERR_FNF);
    }
    if (verb != nullptr && *verb != '\0' && std::strcmp(verb, "open") != 0) {
        return result(SE_ERR_NOASSOC);
    }
    std::string target = file;
    std::string workDir = dir ? dir : "";
    std::string resolved = target;
    if (target.find("://") == std::string::npos && target[0] != '/' && !workDir.empty()) {
        resolved = workDir + "/" + target;
    }
    std::vector<std::string> argv;
    if (target.find("://") == std::string::npos && IsExecutableFile(resolved)) {
        argv.push_back(resolved[0] == '/' || resolved.rfind("./", 0) == 0 ? resolved
                                                                          : "./" + resolved);
        std::istringstream words(params ? params : "");
        for (std::string w; words >> w;) {
            argv.push_back(w);
        }
    } else {
        if (target.find("://") == std::string::npos && ::access(resolved.c_str(), F_OK) != 0) {
            return result(SE_ERR_FNF);
        }
        {
            std::lock_guard<std::mutex> g(g_openerLock);
            argv = Opener();
        }
        argv.push_back(target.find("://") == std::string::npos ? resolved : target);
    }
    return win32::SpawnDetached(argv, workDir) ? result(42) : result(SE_ERR_NOASSOC);
}
