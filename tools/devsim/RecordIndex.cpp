#include "tools/devsim/RecordIndex.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>

namespace devsim {

namespace {

constexpr int64_t kDay = 86400;
// File lengths in seconds, in turn; one round covers kRound seconds.
constexpr std::array<int64_t, 5> kLengths = {300, 180, 420, 240, 360};
constexpr int64_t kRound = 1500;
constexpr size_t kFilesPerRound = kLengths.size();
// Record types in turn (mostly plain recordings, now and then an alarm or motion).
constexpr std::array<uint32_t, 12> kTypes = {0, 0, 2, 0, 1, 0, 0, 3, 4, 0, 5, 0};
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

}  // namespace

std::vector<SDK_FILEINFO> findRecordFiles(int32_t channel, uint32_t type, int64_t from, int64_t to,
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
        if (end > from && (type == 0 || type == fileType)) {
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

}  // namespace devsim
