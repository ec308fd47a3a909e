#include "browserctl/pages/media/DialogRecords.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace media {

namespace {

constexpr size_t kNamesFirst = 4;
constexpr size_t kNameEntrySize = 36;
constexpr size_t kNameField = 32;

// The length of the longest prefix of s made of whole UTF-8 characters within n bytes.
size_t Utf8Prefix(const std::string& s, size_t n) {
    if (s.size() <= n) {
        return s.size();
    }
    size_t end = n;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) {
        --end;
    }
    return end;
}

}  // namespace

std::array<std::string, kExOsdRows> SplitExOsdRows(const uint8_t* record, size_t size) {
    std::array<std::string, kExOsdRows> rows;
    if (!record || size <= kExOsdText) {
        return rows;
    }
    const size_t n = std::min(size - kExOsdText, kExOsdTextSize);
    const char* text = reinterpret_cast<const char*>(record + kExOsdText);
    const std::string all(text, strnlen(text, n));
    size_t start = 0;
    for (int r = 0; r < kExOsdRows && start <= all.size(); ++r) {
        const size_t end = all.find(';', start);
        rows[static_cast<size_t>(r)] =
            all.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return rows;
}

void JoinExOsdRows(const std::array<std::string, kExOsdRows>& rows, int channel, uint8_t* record,
                   size_t size) {
    if (!record || size < kExOsdSize) {
        return;
    }
    std::string joined;
    for (const std::string& row : rows) {
        joined += row;
        joined += ';';
    }
    std::memset(record + kExOsdText, 0, kExOsdTextSize);
    std::memcpy(record + kExOsdText, joined.data(), std::min(joined.size(), kExOsdTextSize));
    ORLEX::Bytes::storeLE32(record, static_cast<uint32_t>(channel));
}

std::string CutExOsdRow(const std::string& row) {
    return row.substr(0, Utf8Prefix(row, kExOsdRowLimit - 2));
}

AudioSettings DecodeAudioSettings(const uint8_t* record, size_t size) {
    AudioSettings s;
    uint32_t v = 0;
    if (!record) {
        return s;
    }
    s.source = ORLEX::Bytes::loadLE32(record, size, 4, v) ? v : 0;
    s.mute = ORLEX::Bytes::loadLE32(record, size, 8, v) ? v : 0;
    s.volume1 = std::clamp(
        ORLEX::Bytes::loadLE32(record, size, 12, v) ? static_cast<int32_t>(v) : 0, 0, 100);
    s.volume2 = std::clamp(
        ORLEX::Bytes::loadLE32(record, size, 16, v) ? static_cast<int32_t>(v) : 0, 0, 100);
    s.flag = ORLEX::Bytes::loadLE32(record, size, 20, v) ? v : 0;
    return s;
}

void EncodeAudioSettings(const AudioSettings& s, uint8_t* record, size_t size) {
    if (!record) {
        return;
    }
    ORLEX::Bytes::storeLE32(record, size, 4, s.source);
    ORLEX::Bytes::storeLE32(record, size, 8, s.mute);
    ORLEX::Bytes::storeLE32(record, size, 12, static_cast<uint32_t>(std::clamp(s.volume1, 0, 100)));
    ORLEX::Bytes::storeLE32(record, size, 16, static_cast<uint32_t>(std::clamp(s.volume2, 0, 100)));
    ORLEX::Bytes::storeLE32(record, size, 20, s.flag);
}

std::string ChannelNameAt(const uint8_t* record, size_t size, int e) {
    if (!record || e < 0 || e >= kChannelNameEntries) {
        return {};
    }
    const size_t at = kNamesFirst + static_cast<size_t>(e) * kNameEntrySize + 4;
    if (!ORLEX::Bytes::inBounds(size, at, kNameField)) {
        return {};
    }
    const char* name = reinterpret_cast<const char*>(record + at);
    return std::string(name, strnlen(name, kNameField));
}

bool SetChannelNameAt(uint8_t* record, size_t size, int e, const std::string& ansi) {
    if (!record || e < 0 || e >= kChannelNameEntries) {
        return false;
    }
    const size_t at = kNamesFirst + static_cast<size_t>(e) * kNameEntrySize + 4;
    if (!ORLEX::Bytes::inBounds(size, at, kNameField)) {
        return false;
    }
    std::memset(record + at, 0, kNameField);
    std::memcpy(record + at, ansi.data(), std::min(ansi.size(), kChannelNameBytes));
    return true;
}

}  // namespace media
