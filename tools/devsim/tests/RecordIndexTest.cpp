// The computed file index: files back to back from midnight, the type and time filters,
// days that run into each other, and the bounds of a search.

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "tools/devsim/RecordIndex.h"

namespace {

int64_t At(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    return static_cast<int64_t>(::timegm(&tm));
}

int64_t Seconds(const SDK_TIME& t) {
    return At(t.year, t.month, t.day, t.hour, t.minute, t.second);
}

TEST(RecordIndex, ADayOfFilesBackToBackWithEveryType) {
    const int64_t day = At(2026, 3, 4, 0, 0, 0);
    const auto files = devsim::findRecordFiles(1, 0, day, day + 86400);
    ASSERT_FALSE(files.empty());
    EXPECT_EQ(Seconds(files.front().startTime), day);
    EXPECT_EQ(Seconds(files.back().endTime), day + 86400);  // the last file ends at midnight
    bool types[6] = {false};
    int64_t at = day;
    for (const SDK_FILEINFO& f : files) {
        const int64_t length = Seconds(f.endTime) - Seconds(f.startTime);
        EXPECT_EQ(Seconds(f.startTime), at);
        EXPECT_TRUE(length > 0 && length <= 420) << f.fileName;
        EXPECT_EQ(f.frameNum, static_cast<uint32_t>(length) * 25);
        EXPECT_EQ(f.channel, 1u);
        ASSERT_LE(f.startCluster, 5u);
        types[f.startCluster] = true;
        at = Seconds(f.endTime);
    }
    for (bool seen : types) {
        EXPECT_TRUE(seen);
    }
    EXPECT_STREQ(files[1].fileName, "ch01_20260304_000500.dav");
}

TEST(RecordIndex, FiltersAndBounds) {
    const int64_t day = At(2026, 3, 4, 0, 0, 0);
    struct Row {
        const char* what;
        uint32_t type;
        int64_t from, to;
        size_t max;
        size_t count;
    };
    const Row rows[] = {
        {"a range inside one file finds that file", 0, day + 10, day + 20, 1024, 1},
        {"a range across two files", 0, day + 299, day + 301, 1024, 2},
        {"the end is not included", 0, day, day + 300, 1024, 1},
        {"an empty range", 0, day + 5, day + 5, 1024, 0},
        {"a reversed range", 0, day + 5, day, 1024, 0},
        {"a negative start", 0, -5, day, 1024, 0},
        {"a type no file has", 9, day, day + 86400, 1024, 0},
        {"a week stops at the limit", 0, day, day + 7 * 86400, 1024, 1024},
        {"the caller's limit", 0, day, day + 86400, 3, 3},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(devsim::findRecordFiles(0, row.type, row.from, row.to, row.max).size(), row.count)
            << row.what;
    }
    for (uint32_t type = 1; type <= 5; ++type) {
        const auto files = devsim::findRecordFiles(0, type, day, day + 86400);
        EXPECT_FALSE(files.empty()) << type;
        for (const SDK_FILEINFO& f : files) {
            EXPECT_EQ(f.startCluster, type);
        }
    }
    // Across midnight: the next day starts again at 00:00:00.
    const auto two = devsim::findRecordFiles(0, 0, day + 86400 - 1, day + 86400 + 1);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(Seconds(two[1].startTime), day + 86400);
}

}  // namespace
