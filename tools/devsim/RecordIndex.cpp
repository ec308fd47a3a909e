#include "tools/devsim/RecordIndex.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

#include "bedrock/ByteOrder.h"

namespace devsim {

namespace {

constexpr int64_t kDay = 86400;
// File lengths in seconds, in turn; one round covers kRound seconds.
constexpr std::array<int64_t, 5> kLengths = {300, 180, 420, 240, 360};
constexpr int64_t kRound = 1500;
constexpr size_t kFilesPerRound = kLengths.size();
// Record types in turn (mostly plain recordings, now and then an alarm or motion).
constexpr std::array<uint32_t, 12> kTypes = {0, 0, 2, 0, 1, 0, 0, 3, 4, 0, 5, 0};
// Picture types in turn (mostly timed snapshots, now and then manual or alarm ones).
constexpr std::array<uint32_t, 10> kPictureTypes = {0, 0, 4, 0, 2, 0, 1, 0, 3, 0};
constexpr uint32_t kPictureKB = 40;
constexpr uint32_t kFramesPerSecond = 25;
constexpr uint32_t kBytesPerSecond = 128 * 1024;

void putTime(SDK_TIME* out, int64_t t) {
    const auto tt = static_cast<std::time_t>(t);
    std::tm tm{};
    ::gmtime_r(&tt, &tm);
    *out = SDK_TIME{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

// File n of the day that starts at `day`: its start and end.
void fileTimes(int64_t day, int64_t n, int64_t* start, int64_t* end) {
    int64_t at = day + (n / static_cast<int64_t>(kFilesPerRound)) * kRound;
    for (size_t k = 0; k < static_cast<size_t>(n % static_cast<int64_t>(kFilesPerRound)); ++k) {
        at += kLengths[k];
    }
    *start = at;
    *end = std::min(at + kLengths[static_cast<size_t>(n % static_cast<int64_t>(kFilesPerRound))],
                    day + kDay);
}

// Eight u32 (year, month, day, 0, hour, minute, second, 0) as calendar seconds; -1 when not
// a time.
int64_t searchTime(const uint8_t* p) {
    std::tm tm{};
    tm.tm_year = static_cast<int>(ORLEX::Bytes::loadLE32(p)) - 1900;
    tm.tm_mon = static_cast<int>(ORLEX::Bytes::loadLE32(p + 4)) - 1;
    tm.tm_mday = static_cast<int>(ORLEX::Bytes::loadLE32(p + 8));
    tm.tm_hour = static_cast<int>(ORLEX::Bytes::loadLE32(p + 16));
    tm.tm_min = static_cast<int>(ORLEX::Bytes::loadLE32(p + 20));
    tm.tm_sec = static_cast<int>(ORLEX::Bytes::loadLE32(p + 24));
    if (tm.tm_year < 70 || tm.tm_year > 1100 || tm.tm_mon < 0 || tm.tm_mon > 11 || tm.tm_mday < 1 ||
        tm.tm_mday > 31 || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 ||
        tm.tm_sec < 0 || tm.tm_sec > 59) {
        return -1;
    }
    return static_cast<int64_t>(::timegm(&tm));
}

void putSearchTime(uint8_t* p, const SDK_TIME& t) {
    const int32_t words[8] = {t.year, t.month, t.day, 0, t.hour, t.minute, t.second, 0};
    for (size_t i = 0; i < 8; ++i) {
        ORLEX::Bytes::storeLE32(p + 4 * i, static_cast<uint32_t>(words[i]));
    }
}

}  // namespace

bool typeCodeFinds(uint32_t code, uint32_t fileType) {
    switch (code) {
        case 0:
            return true;
        case 1:
        case 2:
        case 4:
            return fileType == code;
        case 3:
            return fileType == 1 || fileType == 2;
        case 5:
            return fileType == 0;
        case 6:
            return fileType == 3;
        case 7:
            return fileType == 5;
        default:
            return false;
    }
}

std::string searchRecordsByCommand(const std::string& query) {
    std::string answer;
    if (query.size() != kSearchEntrySize) {
        return answer;
    }
    const auto* q = reinterpret_cast<const uint8_t*>(query.data());
    const int64_t from = searchTime(q + 4);
    const int64_t to = searchTime(q + 36);
    if (q[0] > 1 || from < 0 || to < 0) {
        return answer;
    }
    const std::vector<SDK_FILEINFO> found =
        q[0] == 1 ? findPictures(q[2], q[1], from, to, kSearchPageEntries)
                  : findRecordFiles(q[2], q[1], from, to, kSearchPageEntries);
    for (const SDK_FILEINFO& f : found) {
        std::string entry(kSearchEntrySize, '\0');
        auto* e = reinterpret_cast<uint8_t*>(&entry[0]);
        e[0] = q[0];
        e[1] = q[1];
        e[2] = q[2];
        putSearchTime(e + 4, f.startTime);
        putSearchTime(e + 36, f.endTime);
        const SDK_TIME& a = f.startTime;
        const SDK_TIME& b = f.endTime;
        // Recordings carry small numbers along; a picture carries its marked words.
        const bool picture = isPictureRecord(f);
        const uint32_t number = picture ? f.hint - kPictureMark : f.hint - 0x19600000u;
        const uint32_t carried4 = picture ? f.hint : 1960000u + number;
        const uint32_t carried6 = picture ? f.flags : 2000000u + number;
        // Fits the 80 bytes: at most 77 with the terminator.
        std::snprintf(reinterpret_cast<char*>(e + 68), 80,
                      "%u_%d-%d-%d-%d-%d-%d_%d-%d-%d-%d-%d-%d_%u_%u_%u_%u_0_%u_%u", f.channel,
                      a.year, a.month, a.day, a.hour, a.minute, a.second, b.year, b.month, b.day,
                      b.hour, b.minute, b.second, number, carried4, f.driveNo, carried6,
                      f.startCluster, f.fileSize / 1024);
        answer += entry;
    }
    return answer;
}

std::vector<SDK_FILEINFO> findRecordFiles(int32_t channel, uint32_t code, int64_t from, int64_t to,
                                          size_t max) {
    std::vector<SDK_FILEINFO> files;
    if (from < 0 || to <= from) {
        return files;
    }
    int64_t day = from - from % kDay;
    // The first file that may overlap: the round that holds `from`.
    int64_t n = ((from - day) / kRound) * static_cast<int64_t>(kFilesPerRound);
    while (files.size() < max) {
        int64_t start = 0;
        int64_t end = 0;
        fileTimes(day, n, &start, &end);
        if (start >= day + kDay) {
            day += kDay;
            n = 0;
            continue;
        }
        if (start >= to) {
            break;
        }
        const uint32_t fileType =
            kTypes[static_cast<size_t>((n + channel) % static_cast<int64_t>(kTypes.size()))];
        if (end > from && typeCodeFinds(code, fileType)) {
            SDK_FILEINFO f{};
            f.channel = static_cast<uint32_t>(channel);
            const auto tt = static_cast<std::time_t>(start);
            std::tm tm{};
            ::gmtime_r(&tt, &tm);
            std::snprintf(f.fileName, sizeof f.fileName, "ch%02d_%04d%02d%02d_%02d%02d%02d.dav",
                          channel, tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                          tm.tm_min, tm.tm_sec);
            const auto seconds = static_cast<uint32_t>(end - start);
            f.frameNum = seconds * kFramesPerSecond;
            putTime(&f.startTime, start);
            putTime(&f.endTime, end);
            f.fileSize = seconds * kBytesPerSecond;
            f.driveNo = 1;
            f.startCluster = fileType;
            // The words a client only carries along: recognisable, so one that drops them shows.
            const auto number = static_cast<uint32_t>(n);
            f.hint = 0x19600000u + number;
            f.flags = 0x20000000u + number;
            files.push_back(f);
        }
        ++n;
    }
    return files;
}

std::vector<SDK_FILEINFO> findPictures(int32_t channel, uint32_t code, int64_t from, int64_t to,
                                       size_t max) {
    std::vector<SDK_FILEINFO> pictures;
    if (from < 0 || to <= from) {
        return pictures;
    }
    // The first picture at or after from.
    for (int64_t at = (from + kPictureEvery - 1) / kPictureEvery * kPictureEvery;
         at < to && pictures.size() < max; at += kPictureEvery) {
        const auto n = static_cast<uint32_t>((at % kDay) / kPictureEvery);
        const uint32_t type =
            kPictureTypes[(n + static_cast<uint32_t>(channel)) % kPictureTypes.size()];
        if (!typeCodeFinds(code, type)) {
            continue;
        }
        SDK_FILEINFO f{};
        f.channel = static_cast<uint32_t>(channel);
        putTime(&f.startTime, at);
        f.endTime = f.startTime;
        f.fileSize = kPictureKB * 1024;
        f.driveNo = 1;
        f.startCluster = type;
        f.hint = kPictureMark + n;
        f.flags = 0x20000000u + n;
        pictures.push_back(f);
    }
    return pictures;
}

}  // namespace devsim
