#include "browserctl/core/ControlPaths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>

#include "bedrock/Config.h"
#include "bedrock/Logging.h"

namespace {

// $XDG_DATA_HOME (when absolute), else $HOME/.local/share; empty when neither.
std::string XdgDataHome() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return xdg;
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/share";
    }
    return {};
}

std::string ControlHome() {
    const std::string base = XdgDataHome();
    return base.empty() ? std::string() : base + "/orlex/browserctl";
}

std::string WithoutTrailingSlash(std::string path) {
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// Creates path with mode 0700 when missing; true when it is a folder.
bool MakePrivateFolder(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) == 0) {
        return true;
    }
    struct stat st {};
    return errno == EEXIST && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::filesystem::path Canonical(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::weakly_canonical(path, ec);
    if (ec) {
        return {};
    }
    return p.lexically_normal();
}

bool Inside(const std::filesystem::path& candidate, const std::filesystem::path& root) {
    const std::string c = WithoutTrailingSlash(candidate.string());
    const std::string r = WithoutTrailingSlash(root.string());
    if (r.empty() || c.empty()) {
        return false;
    }
    if (r == "/") {
        return c[0] == '/';
    }
    return c == r || (c.size() > r.size() && c.compare(0, r.size(), r) == 0 && c[r.size()] == '/');
}

bool IsDriveForm(const std::string& p) {
    return p.size() >= 2 && std::isalpha(static_cast<unsigned char>(p[0])) && p[1] == ':' &&
           (p.size() == 2 || p[2] == '/');
}

}  // namespace

int GetDataFolder(std::string& folder) {
    std::string path = ORLEX::Config::getString(kDataDirSetting, "");
    if (path.empty()) {
        path = ControlHome();
    }
    path = WithoutTrailingSlash(path);
    if (path.empty() || path[0] != '/') {
        ORLEX_LOG_ERROR("no data folder for the control (" << kDataDirSetting << " = \"" << path
                                                           << "\")");
        return -1;
    }
    // Missing folders on the way are made private too, as the XDG rules ask.
    for (size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        MakePrivateFolder(path.substr(0, slash));
    }
    if (!MakePrivateFolder(path)) {
        ORLEX_LOG_ERROR("cannot create the data folder " << path);
        return -1;
    }
    folder = path == "/" ? path : path + "/";
    return 1;
}

std::string DataFilePath(const std::string& name) {
    std::string folder;
    return GetDataFolder(folder) == 1 ? folder + name : std::string();
}

std::string GetMediaRoot() {
    std::string root = ORLEX::Config::getString(kMediaRootSetting, "");
    if (root.empty()) {
        const std::string home = ControlHome();
        root = home.empty() ? std::string() : home + "/media";
    }
    return WithoutTrailingSlash(root);
}

std::vector<std::string> GetMediaRoots() {
    std::vector<std::string> roots;
    const std::string main = GetMediaRoot();
    if (!main.empty()) {
        roots.push_back(main);
    }
    const std::string extra = ORLEX::Config::getString(kMediaRootsSetting, "");
    size_t start = 0;
    while (start <= extra.size()) {
        size_t end = extra.find(';', start);
        if (end == std::string::npos) {
            end = extra.size();
        }
        std::string root = WithoutTrailingSlash(extra.substr(start, end - start));
        if (!root.empty() && root[0] == '/') {
            roots.push_back(root);
        }
        start = end + 1;
    }
    return roots;
}

bool MapMediaPath(const std::string& given, std::string& local) {
    if (given.empty() || given.find('\0') != std::string::npos) {
        return false;
    }
    std::string p = given;
    std::replace(p.begin(), p.end(), '\\', '/');
    if (p.compare(0, 2, "//") == 0) {
        return false;  // network path
    }
    const std::vector<std::string> roots = GetMediaRoots();
    if (roots.empty()) {
        return false;
    }
    std::string candidate;
    const bool drive = IsDriveForm(p);
    if (drive) {
        candidate = roots.front() + "/" + p.substr(2);
    } else if (p[0] == '/') {
        candidate = p;
    } else {
        return false;  // relative, or another form
    }
    const std::filesystem::path canonical = Canonical(candidate);
    if (canonical.empty()) {
        return false;
    }
    // The drive stands for the media root alone.
    const size_t usable = drive ? 1 : roots.size();
    for (size_t i = 0; i < usable; ++i) {
        const std::string& root = roots[i];
        const std::filesystem::path canonicalRoot = Canonical(root);
        if (!canonicalRoot.empty() && Inside(canonical, canonicalRoot)) {
            local = WithoutTrailingSlash(canonical.string());
            return true;
        }
    }
    return false;
}

std::string StoredFolderForm(const std::string& folder) {
    std::string s = folder;
    std::replace(s.begin(), s.end(), '\\', '/');
    s = WithoutTrailingSlash(s);
    if (!s.empty() && s != "/") {
        s += '/';
    }
    return s;
}
