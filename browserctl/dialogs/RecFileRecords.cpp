#include "browserctl/dialogs/RecFileRecords.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bedrock/ByteOrder.h"

namespace recfile {

namespace {

void PutTime(uint8_t* p, const SDK_TIME& t) {
    const int32_t words[8] = {t.year, t.month, t.day, 0, t.hour, t.minute, t.second, 0};
    for (size_t i = 0; i < 8; ++i) {
        ORLEX::Bytes::storeLE32(p + 4 * i, static_cast<uint32_t>(words[i]));
    }
}

std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t from = 0;
    while (true) {
        const size_t at = text.find(separator, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos) {
            return parts;
        }
        from = at + 1;
    }
}

// A decimal number of at most nine digits (an optional leading "-").
bool Number(const std::string& text, int64_t* out) {
    size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    if (text.size() <= i || text.size() - i > 9) {
        return false;
    }
    int64_t value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return false;
        }
        value = value * 10 + (text[i] - '0');
    }
    *out = text[0] == '-' ? -value : value;
    return true;
}

bool Word(const std::string& text, uint32_t* out) {
    int64_t v = 0;
    if (!Number(text, &v)) {
        return false;
    }
    *out = static_cast<uint32_t>(v);
    return true;
}

bool Time(const std::string& text, SDK_TIME* out) {
    const std::vector<std::string> parts = Split(text, '-');
    if (parts.size() != 6) {
        return false;
    }
    std::array<int64_t, 6> v{};
    for (size_t i = 0; i < 6; ++i) {
        if (!Number(parts[i], &v[i])) {
            return false;
        }
    }
    *out = SDK_TIME{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                    static_cast<int32_t>(v[2]), static_cast<int32_t>(v[3]),
                    static_cast<int32_t>(v[4]), static_cast<int32_t>(v[5])};
    return true;
}

}  // namespace

std::string BuildQueryBlock(const SearchQuery& query) {
    std::string block(kEntrySize, '\0');
    auto* p = reinterpret_cast<uint8_t*>(&block[0]);
    p[0] = query.mode;
    p[1] = query.typeCode;
    p[2] = query.channel;
    PutTime(p + 4, query.start);
    PutTime(p + 36, query.end);
    return block;
}

std::string EntryText(const uint8_t* answer, size_t size, size_t index) {
    if (answer == nullptr || index >= size / kEntrySize) {
        return std::string();
    }
    const auto* text = reinterpret_cast<const char*>(answer + index * kEntrySize + kTextOffset);
    return std::string(text, ::strnlen(text, kTextSize));
}

SDK_FILEINFO DescriptionToFileInfo(const std::string& text) {
    SDK_FILEINFO file{};
    const std::vector<std::string> f = Split(text, '_');
    if (f.size() != 10) {
        return SDK_FILEINFO{};
    }
    uint32_t unused = 0;
    const bool ok = Word(f[0], &file.channel) && Time(f[1], &file.startTime) &&
                    Time(f[2], &file.endTime) && Word(f[3], &file.fileSize) &&
                    Word(f[4], &file.hint) && Word(f[5], &file.driveNo) &&
                    Word(f[6], &file.flags) && Word(f[7], &unused) &&
                    Word(f[8], &file.startCluster) && Word(f[9], &file.frameNum);
    return ok ? file : SDK_FILEINFO{};
}

const char* TypeTextKey(TypeTexts table, uint32_t fileType) {
    static const std::array<const char*, 6> kRecordings = {
        "strLuXiang", "str_WAIBUBAOJING",    "str_DONGTAIJIANCERECORD",
        "CardRecord", "str_SHOUDONGLUXIANG", "pageSecondStream"};
    static const std::array<const char*, 6> kPictures = {"strTupian",         "str_WAIBUBAOJING",
                                                         "str_DONGTAIJIANCE", "strBaojing",
                                                         "ManualPic",         "strTupian"};
    if (table == TypeTexts::CommandPictures) {
        return fileType < kPictures.size() ? kPictures[fileType] : "strTupian";
    }
    return fileType < kRecordings.size() ? kRecordings[fileType] : "strLuXiang";
}

int TypeTextId(uint32_t fileType) {
    static const std::array<int, 6> kIds = {1051, 1052, 1053, 1050, 729, 140};
    return fileType < kIds.size() ? kIds[fileType] : 140;
}

int PlayTypeCode(uint32_t fileType, bool streamsApart) {
    static const std::array<int, 6> kCodes = {5, 3, 2, 6, 4, 7};
    if (!streamsApart) {
        return 0;
    }
    return fileType < kCodes.size() ? kCodes[fileType] : 0;
}

std::string TimeDigits(const std::string& listTime) {
    std::string out;
    for (char c : listTime) {
        if (c != ' ' && c != '-' && c != ':') {
            out += c;
        }
    }
    return out;
}

std::string ListTimeText(const SDK_TIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

std::string UniqueFilePath(const std::string& folder, const std::string& name,
                           const std::string& extension) {
    struct stat st {};
    for (int n = 0; n < 10000; ++n) {
        std::string path = folder + name + (n == 0 ? "" : "_" + std::to_string(n)) + extension;
        if (::lstat(path.c_str(), &st) != 0) {
            return path;
        }
    }
    return std::string();
}

}  // namespace recfile
