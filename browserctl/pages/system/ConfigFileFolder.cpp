#include "browserctl/pages/system/ConfigFileFolder.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "bedrock/Config.h"
#include "platform/tessera/TesseraConfigFile.h"

namespace syspages {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolderSetting = "browserctl.configFileDir";
constexpr const char* kMaxBytesSetting = "browserctl.configFileMaxBytes";
constexpr unsigned kDefaultMaxBytes = 16u << 20;

std::string DefaultFolder() {
    if (const char* docs = std::getenv("XDG_DOCUMENTS_DIR"); docs && docs[0] == '/') {
        return std::string(docs) + "/orlex/browserctl";
    }
    if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
        return std::string(home) + "/Documents/orlex/browserctl";
    }
    return {};
}

}  // namespace

std::string ConfigFileFolder() {
    return SettingFolder(kFolderSetting);
}

std::string LogFileFolder() {
    return SettingFolder("browserctl.logFileDir");
}

std::string SettingFolder(const char* setting) {
    std::string folder = ORLEX::Config::getString(setting, "");
    if (folder.empty() || folder[0] != '/') {
        folder = DefaultFolder();
    }
    if (folder.empty()) {
        return {};
    }
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        fs::create_directories(folder, ec);
        ::chmod(folder.c_str(), 0700);
    }
    return fs::is_directory(folder, ec) ? folder : std::string();
}

uint64_t ConfigFileMaxBytes() {
    return ORLEX::Config::getUint(kMaxBytesSetting, kDefaultMaxBytes);
}

bool PathInsideFolder(const std::string& path, const std::string& folder) {
    if (path.empty() || folder.empty()) {
        return false;
    }
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) {
        return false;
    }
    const fs::path target = fs::weakly_canonical(path, ec);
    if (ec) {
        return false;
    }
    // The file must lie below the folder, not be the folder itself.
    auto b = base.begin();
    auto t = target.begin();
    for (; b != base.end(); ++b, ++t) {
        if (t == target.end() || *t != *b) {
            return false;
        }
    }
    return t != target.end() && !t->empty();
}

bool ConfigFileAcceptable(const std::string& path, uint64_t maxBytes) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) ||
        static_cast<uint64_t>(st.st_size) > maxBytes) {
        return false;
    }
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        return false;
    }
    uint8_t header[tessera_file::kConfigFileHeaderSize] = {};
    const size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    return tessera_file::ConfigFileHeaderOk(header, got, static_cast<uint64_t>(st.st_size));
}

}  // namespace syspages
