#include "prodtest/ProgramPaths.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <mutex>

#include "bedrock/Logging.h"
#include "platform/win32/WinBase.h"

std::string g_ModuleDir;
std::string g_IniPath;

namespace QCHELPER {

namespace {
std::mutex g_pathLock;
std::string g_testPath;  // @GuardedBy g_pathLock

// Creates path with mode 0700 when it is missing; true when it is a folder.
bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) {
        return true;
    }
    struct stat st {};
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
}  // namespace

std::string GetModuleFileName() {
    {
        std::lock_guard<std::mutex> lock(g_pathLock);
        if (!g_testPath.empty()) {
            return g_testPath;
        }
    }
    return win32::ModulePath();
}

void SetModuleFileNameForTest(const std::string& path) {
    std::lock_guard<std::mutex> lock(g_pathLock);
    g_testPath = path;
}

std::string IniPathOf(const std::string& programPath) {
    if (programPath.empty()) {
        return {};
    }
    auto slash = programPath.rfind('/');
    auto dot = programPath.rfind('.');
    bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash + 1);
    return (hasExtension ? programPath.substr(0, dot) : programPath) + ".ini";
}

std::string DirectoryOf(const std::string& programPath) {
    auto slash = programPath.rfind('/');
    return slash == std::string::npos ? programPath : programPath.substr(0, slash + 1);
}

std::string GetModuleDirectory() {
    return DirectoryOf(GetModuleFileName());
}

std::string GetConfigIniPath() {
    return IniPathOf(GetModuleFileName());
}

std::string ProgramDataFolder() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        base = std::string(home) + "/.local/share";
    } else {
        return {};
    }
    std::string folder = base + "/corvala";
    // Missing folders on the way are made private too, as the XDG rules ask.
    for (size_t slash = base.find('/', 1); slash != std::string::npos;
         slash = base.find('/', slash + 1)) {
        MakePrivateFolder(base.substr(0, slash));
    }
    if (!MakePrivateFolder(base) || !MakePrivateFolder(folder)) {
        ORLEX_LOG_ERROR("cannot create the data folder " << folder);
        return {};
    }
    return folder + "/";
}

}  // namespace QCHELPER

void InitModuleDirectory() {
    g_ModuleDir = QCHELPER::GetModuleDirectory();
}

void InitIniPath() {
    g_IniPath = QCHELPER::IniPathOf(QCHELPER::GetModuleFileName());
}
