#include "prodtest/UpgradeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "prodtest/CConfigIni.h"

namespace QCHELPER {

namespace {

constexpr int kDefaultMaxFileMB = 512;
constexpr uint64_t kMiB = 1024 * 1024;

bool EndsWithBin(const std::string& path) {
    static const char kExtension[] = ".bin";
    const size_t n = sizeof kExtension - 1;
    if (path.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        char c =
            static_cast<char>(std::tolower(static_cast<unsigned char>(path[path.size() - n + i])));
        if (c != kExtension[i]) {
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Whether the file at path starts with prefix.
bool StartsWith(const std::string& path, const std::string& prefix) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    std::string head(prefix.size(), '\0');
    size_t got = 0;
    while (got < head.size()) {
        ssize_t n = ::read(fd, &head[got], head.size() - got);
        if (n <= 0) {
            break;
        }
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    return got == head.size() && head == prefix;
}

}  // namespace

UpgradeFileRules ReadUpgradeFileRules() {
    const CConfigIni* ini = CConfigIni::Instance();
    int mb = ini->ReadInt("upgrade", "MaxFileMB", kDefaultMaxFileMB);
    UpgradeFileRules rules;
    rules.maxBytes = static_cast<uint64_t>(mb >= 1 ? mb : kDefaultMaxFileMB) * kMiB;
    rules.magicHex = ini->ReadString("upgrade", "FileMagic", "");
    return rules;
}

bool ParseHexBytes(const std::string& hex, std::string* bytes) {
    bytes->clear();
    int high = -1;
    for (char c : hex) {
        if (c == ' ' || c == '\t') {
            continue;
        }
        int digit = HexDigit(c);
        if (digit < 0) {
            return false;
        }
        if (high < 0) {
            high = digit;
        } else {
            bytes->push_back(static_cast<char>(high * 16 + digit));
            high = -1;
        }
    }
    return high < 0;
}

UpgradeFileCheck CheckUpgradeFile(const std::string& path, const UpgradeFileRules& rules) {
    if (!EndsWithBin(path)) {
        return UpgradeFileCheck::WrongExtension;
    }
    struct stat st;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return UpgradeFileCheck::NotRegular;
    }
    if (st.st_size <= 0) {
        return UpgradeFileCheck::Empty;
    }
    if (static_cast<uint64_t>(st.st_size) > rules.maxBytes) {
        return UpgradeFileCheck::TooLarge;
    }
    std::string magic;
    if (!ParseHexBytes(rules.magicHex, &magic)) {
        return UpgradeFileCheck::BadMagicSetting;
    }
    if (!magic.empty() && !StartsWith(path, magic)) {
        return UpgradeFileCheck::MagicMismatch;
    }
    return UpgradeFileCheck::Ok;
}

QELSDK::qel_IPCAMIFNO MakeUpgradeTarget(const QELSDK::QELDEVPAYLOAD& payload,
                                        const std::string& userAnsi,
                                        const std::string& passwordAnsi) {
    QELSDK::qel_IPCAMIFNO target;
    std::memset(&target, 0, sizeof target);
    // The target's first word is the payload's 32-bit port word as it is.
    static_assert(sizeof payload.port == 4, "port word");
    std::memcpy(&target, &payload.port, sizeof payload.port);
    std::memcpy(target.ip, payload.ip, sizeof target.ip);
    std::memcpy(target.user, userAnsi.data(), std::min(userAnsi.size(), sizeof target.user));
    std::memcpy(target.password, passwordAnsi.data(),
                std::min(passwordAnsi.size(), sizeof target.password));
    return target;
}

}  // namespace QCHELPER
