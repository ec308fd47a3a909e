#include "browserctl/core/EngineUtils.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

int GetModuleFolder(std::string& folder) {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&GetModuleFolder), &info) == 0 ||
        info.dli_fname == nullptr) {
        return -1;
    }
    // The loader may hand out the name as it was found (relative to the
    // working folder); the folder must stay right when that changes.
    std::string path;
    if (char* real = realpath(info.dli_fname, nullptr)) {
        path = real;
        std::free(real);
    } else {
        path = info.dli_fname;
    }
    const auto slash = path.rfind('/');
    if (path.empty() || slash == std::string::npos) {
        return -1;
    }
    folder = path.substr(0, slash + 1);
    return 1;
}

bool IsDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DirectoryExists(const char* path) {
    return path != nullptr && IsDirectory(path);
}

namespace {

bool CreateTree(std::string dir) {
    if (!dir.empty() && dir.back() == '/') {
        dir.pop_back();
    }
    if (dir.empty()) {
        return IsDirectory("/");
    }
    if (IsDirectory(dir)) {
        return true;
    }
    const auto slash = dir.rfind('/');
    if (slash != std::string::npos && slash > 0 && !CreateTree(dir.substr(0, slash))) {
        return false;
    }
    return ::mkdir(dir.c_str(), 0777) == 0 || (errno == EEXIST && IsDirectory(dir));
}

}  // namespace

bool CreateDirectoryTree(const std::string& path) {
    if (path.size() < 2) {
        return false;
    }
    return CreateTree(path);
}

bool HasFreeSpace(const char* directory, unsigned bytes) {
    struct statvfs vfs {};
    if (directory == nullptr || ::statvfs(directory, &vfs) != 0) {
        return false;
    }
    const unsigned long long available =
        static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    return available > bytes;
}

std::string IntToString(int value) {
    return std::to_string(value);
}

std::string LongToString(long value) {
    return std::to_string(value);
}
