// The computed file index: files back to back from midnight, the type and time filters,
// days that run into each other, and the bounds of a search.

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <string>

#include "bedrock/ByteOrder.h"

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
    // Type codes: 1 external alarm, 2 motion, 3 both, 4 manual, 5 timer, 6 card, 7 sub stream.
    const uint32_t typesOfCode[8][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 2},
                                        {4, 4}, {0, 0}, {3, 3}, {5, 5}};
    for (uint32_t code = 1; code <= 7; ++code) {
        const auto files = devsim::findRecordFiles(0, code, day, day + 86400);
        EXPECT_FALSE(files.empty()) << code;
        for (const SDK_FILEINFO& f : files) {
            EXPECT_TRUE(f.startCluster == typesOfCode[code][0] ||
                        f.startCluster == typesOfCode[code][1])
                << code << " " << f.startCluster;
        }
    }
    // Across midnight: the next day starts again at 00:00:00.
    const auto two = devsim::findRecordFiles(0, 0, day + 86400 - 1, day + 86400 + 1);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(Seconds(two[1].startTime), day + 86400);
}

// A 164-byte query: mode, type code, channel, start and end as eight u32.
std::string Query(uint8_t mode, uint8_t code, uint8_t channel, const SDK_TIME& from,
                  const SDK_TIME& to) {
    std::string q(devsim::kSearchEntrySize, '\0');
    q[0] = static_cast<char>(mode);
    q[1] = static_cast<char>(code);
    q[2] = static_cast<char>(channel);
    for (int k = 0; k < 2; ++k) {
        const SDK_TIME& t = k == 0 ? from : to;
        const int32_t words[8] = {t.year, t.month, t.day, 0, t.hour, t.minute, t.second, 0};
        for (size_t i = 0; i < 8; ++i) {
            ORLEX::Bytes::storeLE32(&q[4 + 32 * k + 4 * i], static_cast<uint32_t>(words[i]));
        }
    }
    return q;
}

TEST(RecordIndex, SearchByCommandAnswersPagesOfDescribedEntries) {
    const SDK_TIME from{2026, 3, 4, 0, 0, 0};
    const SDK_TIME to{2026, 3, 4, 23, 0, 0};
    const std::string page = devsim::searchRecordsByCommand(Query(0, 0, 2, from, to));
    ASSERT_EQ(page.size(), 16 * devsim::kSearchEntrySize);
    // The first entry: channel 2, 00:00:00 to 00:05:00, the carried words, type, size in KB.
    const char* text = page.data() + 68;
    EXPECT_STREQ(text, "2_2026-3-4-0-0-0_2026-3-4-0-5-0_0_1960000_1_2000000_0_2_38400");
    EXPECT_EQ(page[2], 2);
    EXPECT_EQ(ORLEX::Bytes::loadLE32(page.data() + 4 + 16), 0u);   // start hour
    EXPECT_EQ(ORLEX::Bytes::loadLE32(page.data() + 36 + 20), 5u);  // end minute
    // The next page starts at the end of the last entry: no entry twice.
    const uint8_t* last =
        reinterpret_cast<const uint8_t*>(page.data()) + 15 * devsim::kSearchEntrySize;
    const SDK_TIME next{static_cast<int32_t>(ORLEX::Bytes::loadLE32(last + 36)),
                        static_cast<int32_t>(ORLEX::Bytes::loadLE32(last + 40)),
                        static_cast<int32_t>(ORLEX::Bytes::loadLE32(last + 44)),
                        static_cast<int32_t>(ORLEX::Bytes::loadLE32(last + 52)),
                        static_cast<int32_t>(ORLEX::Bytes::loadLE32(last + 56)),
                        static_cast<int32_t>(ORLEX::Bytes::loadLE32(last + 60))};
    const std::string second = devsim::searchRecordsByCommand(Query(0, 0, 2, next, to));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(std::memcmp(second.data() + 4, last + 36, 32), 0);
    // Pictures (mode 1): one every two minutes, start and end at its time, marked words.
    const std::string pictures = devsim::searchRecordsByCommand(Query(1, 0, 2, from, to));
    ASSERT_EQ(pictures.size(), 16 * devsim::kSearchEntrySize);
    EXPECT_EQ(pictures[0], 1);
    EXPECT_STREQ(pictures.data() + 68,
                 "2_2026-3-4-0-0-0_2026-3-4-0-0-0_0_436207616_1_536870912_0_4_40");
    EXPECT_STREQ(pictures.data() + devsim::kSearchEntrySize + 68,
                 "2_2026-3-4-0-2-0_2026-3-4-0-2-0_1_436207617_1_536870913_0_0_40");
    // Manual pictures (code 4) only.
    const std::string manual = devsim::searchRecordsByCommand(Query(1, 4, 2, from, to));
    ASSERT_FALSE(manual.empty());
    EXPECT_NE(std::string(manual.data() + 68).find("_0_4_40"), std::string::npos);
    // Refused queries answer nothing.
    EXPECT_TRUE(devsim::searchRecordsByCommand(Query(2, 0, 2, from, to)).empty());  // no mode 2
    EXPECT_TRUE(devsim::searchRecordsByCommand(Query(0, 0, 2, from, to).substr(1)).empty());
    EXPECT_TRUE(devsim::searchRecordsByCommand(Query(0, 0, 2, {2026, 13, 1, 0, 0, 0}, to)).empty());
}

}  // namespace
