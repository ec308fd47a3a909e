#include "browserctl/pages/system/UpgradeFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <system_error>
#include <filesystem>

namespace upgradefile {

namespace {

constexpr uint64_t kFlashSizes[] = {8388608, 16777216, 33554432};

bool Begins(const uint8_t* first, size_t count, std::initializer_list<uint8_t> bytes) {
    return count >= bytes.size() && std::equal(bytes.begin(), bytes.end(), first);
}

// count * scale / total in single precision, truncated toward zero.
int Share(int32_t count, int32_t total, float scale) {
    const float share = static_cast<float>(count) * scale / static_cast<float>(total);
    if (!(share > -2147483648.0F && share < 2147483647.0F)) {
        return share > 0 ? 2147483647 : -2147483647;
    }
    return static_cast<int>(share);
}

}  // namespace

Kind KindOfPath(const std::string& path) {
    if (path.size() < 4) {
        return Kind::None;
    }
    std::string tail = path.substr(path.size() - 4);
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".ufg" ? Kind::Package : tail == ".bmz" ? Kind::Flash : Kind::None;
}

bool Accepted(Kind kind, const uint8_t* first, size_t count, uint64_t fileSize) {
    if (!first || count < 4) {
        return false;
    }
    switch (kind) {
        case Kind::Package:
            if (first[0] == 0xAE) {
                return Begins(first, count, {0xAE, 0xB2, 0xB1, 0xF5});
            }
            return Begins(first, count, {0x44, 0x48}) || Begins(first, count, {0x50, 0x4B}) ||
                   Begins(first, count, {0x4B, 0x51}) || Begins(first, count, {0x55}) ||
                   Begins(first, count, {0xC0, 0x80});
        case Kind::Flash: {
            const bool sized = std::find(std::begin(kFlashSizes), std::end(kFlashSizes),
                                         fileSize) != std::end(kFlashSizes);
            const bool model = (first[1] == 0x00 && (first[0] == 0x12 || first[0] == 0x14 ||
                                                     first[0] == 0x15 || first[0] == 0x16)) ||
                               (first[0] == 0x18 && first[1] == 0x08);
            return sized && model && first[2] == 0x00 && first[3] == 0xEA;
        }
        case Kind::None:
            break;
    }
    return false;
}

FileCheck CheckFile(const std::string& path) {
    const Kind kind = KindOfPath(path);
    if (kind == Kind::None) {
        return FileCheck::Ignored;
    }
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return FileCheck::Ignored;
    }
    const uint64_t size = std::filesystem::file_size(path, ec);
    std::ifstream in(path, std::ios::binary);
    if (ec || !in) {
        return FileCheck::Ignored;
    }
    if (size < 4) {
        return FileCheck::Refused;
    }
    uint8_t first[4] = {};
    if (!in.read(reinterpret_cast<char*>(first), sizeof first)) {
        return FileCheck::Ignored;
    }
    return Accepted(kind, first, sizeof first, size) ? FileCheck::Acceptable : FileCheck::Refused;
}

Report DialogReport(int32_t total, int32_t count) {
    if (total == 0) {
        return {count, 0};
    }
    if (total == -1) {
        return {1, std::min(count, 100)};
    }
    return {0, Share(count, total, 100.0F)};
}

Report PageReport(int32_t total, int32_t count) {
    if (total == 0) {
        return {count, 0};
    }
    if (total == -1) {
        return {1, std::min(count / 2 + 50, 100)};
    }
    return {0, Share(count, total, 50.0F)};
}

}  // namespace upgradefile
