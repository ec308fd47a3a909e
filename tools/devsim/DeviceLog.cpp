#include "tools/devsim/DeviceLog.h"

#include <algorithm>
#include <cstring>

#include "bedrock/ByteOrder.h"

namespace devsim {

namespace {

uint32_t packFields(int year, int month, int day, int hour, int minute, int second) {
    // Request times are any int32; 64-bit so that the year's offset cannot overflow.
    const auto field = [](int64_t v, int64_t lo, int64_t hi) {
        return static_cast<uint32_t>(std::min(std::max(v, lo), hi));
    };
    return (field(int64_t{year} - 2000, 0, 63) << 26) | (field(month, 0, 15) << 22) |
           (field(day, 0, 31) << 17) | (field(hour, 0, 31) << 12) | (field(minute, 0, 63) << 6) |
           field(second, 0, 63);
}

struct SeedEvent {
    int hour, minute;
    uint16_t code;
    uint8_t number;
    const char* name;
};

// A day of a recorder: boot, logins, a motion alarm, video loss, disk and recording events,
// a playback, a backup, a configuration change, a shutdown.
const SeedEvent kSeed[] = {
    {0, 5, 0x0000, 0, ""},       {0, 6, 0x0402, 0, ""},       {0, 7, 0x0400, 0, ""},
    {7, 30, 0x0500, 0, "admin"}, {7, 31, 0x0100, 0, ""},      {8, 2, 0x0305, 2, ""},
    {8, 3, 0x0306, 2, ""},       {9, 15, 0x0303, 4, ""},      {9, 16, 0x0304, 4, ""},
    {10, 0, 0x0300, 1, ""},      {10, 2, 0x0302, 1, ""},      {11, 40, 0x0301, 3, "net3"},
    {12, 0, 0x0205, 1, ""},      {12, 30, 0x0702, 0, ""},     {13, 10, 0x0701, 0, ""},
    {13, 45, 0x0502, 0, "oper"}, {13, 46, 0x0508, 0, "oper"}, {14, 20, 0x0501, 0, "admin"},
    {15, 0, 0x0401, 0, ""},      {15, 30, 0x030D, 2, ""},     {15, 31, 0x030E, 2, ""},
    {16, 5, 0x0500, 0, "guest"}, {16, 6, 0x050A, 0, "guest"}, {17, 0, 0x0700, 0, ""},
    {18, 0, 0x0001, 1, ""},      {18, 1, 0x0000, 0, ""},      {21, 12, 0x0200, 0, ""},
};

}  // namespace

uint32_t DeviceLog::pack(const std::tm& t) {
    return packFields(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
}

uint32_t DeviceLog::packWords(const uint8_t* w) {
    const auto word = [w](int i) {
        return static_cast<int32_t>(ORLEX::Bytes::loadLE32(w + 4 * i));
    };
    return packFields(word(0), word(1), word(2), word(3), word(4), word(5));
}

uint32_t DeviceLog::now() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return pack(local);
}

void DeviceLog::seed(const std::tm& day) {
    m_entries.clear();
    for (const SeedEvent& e : kSeed) {
        std::tm t = day;
        t.tm_hour = e.hour;
        t.tm_min = e.minute;
        t.tm_sec = 0;
        append(pack(t), e.code, e.number, e.name);
    }
    // A backup of the day before at noon: its second time and its number.
    std::tm t = day;
    t.tm_hour = 19;
    t.tm_min = 0;
    t.tm_sec = 0;
    append(pack(t), 0x0703, 0, std::string());
    std::tm before = day;
    before.tm_mday = std::max(1, day.tm_mday - 1);
    before.tm_hour = 12;
    before.tm_min = 0;
    before.tm_sec = 0;
    char* entry = &m_entries[m_entries.size() - kEntrySize];
    ORLEX::Bytes::storeLE32(entry + 8, pack(before));
    entry[12] = 2;
}

void DeviceLog::append(uint32_t when, uint16_t code, uint8_t number, const std::string& name) {
    char entry[kEntrySize] = {};
    ORLEX::Bytes::storeLE32(entry, when);
    ORLEX::Bytes::storeLE16(entry + 4, code);
    entry[7] = static_cast<char>(number);
    std::memcpy(entry + 8, name.data(), std::min<size_t>(name.size(), 8));
    if (size() >= kMaxEntries) {
        m_entries.erase(0, kEntrySize);
    }
    m_entries.append(entry, kEntrySize);
}

std::string DeviceLog::query(const std::string& request) const {
    if (request.size() < 4 + 48) {
        return std::string();
    }
    const auto* words = reinterpret_cast<const uint8_t*>(request.data());
    const uint32_t from = packWords(words + 4);
    const uint32_t to = packWords(words + 28);
    std::string answer;
    if (from > to) {
        return answer;
    }
    for (size_t at = 0; at < m_entries.size(); at += kEntrySize) {
        const uint32_t when = ORLEX::Bytes::loadLE32(m_entries.data() + at);
        if (when >= from && when <= to) {
            answer.append(m_entries, at, kEntrySize);
        }
    }
    if (answer.size() > kAnswerBytes) {
        answer.erase(0, answer.size() - kAnswerBytes);
    }
    return answer;
}

}  // namespace devsim
