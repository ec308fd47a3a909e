// The simulated device log: the day's seed, range queries (both ends included, a
// start after the end answers nothing), the answer cut to the newest 32768 bytes,
// appends beyond the cap dropping the oldest, and clearing.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/ByteOrder.h"
#include "tools/devsim/DeviceLog.h"

namespace {

using devsim::DeviceLog;

std::tm Day(int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 29;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// A query: filter, then start and end as six words each.
std::string Query(const std::tm& from, const std::tm& to) {
    std::string q(4 + 48, '\0');
    const std::tm* times[2] = {&from, &to};
    for (int k = 0; k < 2; ++k) {
        const int words[6] = {times[k]->tm_year + 1900, times[k]->tm_mon + 1, times[k]->tm_mday,
                              times[k]->tm_hour,        times[k]->tm_min,     times[k]->tm_sec};
        for (int i = 0; i < 6; ++i) {
            ORLEX::Bytes::storeLE32(&q[4 + 24 * k + 4 * i], static_cast<uint32_t>(words[i]));
        }
    }
    return q;
}

uint16_t CodeAt(const std::string& answer, size_t entry) {
    return ORLEX::Bytes::loadLE16(answer.data() + entry * DeviceLog::kEntrySize + 4);
}

TEST(DeviceLog, SeedAnswersByRange) {
    DeviceLog log;
    log.seed(Day(0, 0, 0));
    ASSERT_GT(log.size(), 20u);
    const std::string all = log.query(Query(Day(0, 0, 0), Day(23, 59, 59)));
    EXPECT_EQ(all.size(), log.size() * DeviceLog::kEntrySize);
    // The 07:30 login, both ends included.
    const std::string one = log.query(Query(Day(7, 30, 0), Day(7, 30, 0)));
    ASSERT_EQ(one.size(), DeviceLog::kEntrySize);
    EXPECT_EQ(CodeAt(one, 0), DeviceLog::kLogin);
    EXPECT_EQ(one.substr(8, 5), std::string("admin"));
    EXPECT_TRUE(log.query(Query(Day(7, 31, 0), Day(7, 30, 0))).empty());
    EXPECT_TRUE(log.query(std::string(51, '\0')).empty());
    // Out-of-range words clamp to the field: the lowest year is 2000.
    std::string wide = Query(Day(0, 0, 0), Day(23, 59, 59));
    ORLEX::Bytes::storeLE32(&wide[4], 0x80000000u);
    EXPECT_EQ(log.query(wide), all);
}

TEST(DeviceLog, AnswersAreOneBufferOfTheNewest) {
    DeviceLog log;
    for (int i = 0; i < 3000; ++i) {
        log.append(DeviceLog::pack(Day(1, i / 60 % 60, i % 60)), static_cast<uint16_t>(i), 0,
                   "a-very-long-name");
    }
    const std::string answer = log.query(Query(Day(0, 0, 0), Day(23, 59, 59)));
    ASSERT_EQ(answer.size(), DeviceLog::kAnswerBytes);
    const size_t last = answer.size() / DeviceLog::kEntrySize - 1;
    EXPECT_EQ(CodeAt(answer, last), 2999);
    EXPECT_EQ(answer.substr(8, 8), "a-very-l");
}

TEST(DeviceLog, CapAndClear) {
    DeviceLog log;
    for (size_t i = 0; i < DeviceLog::kMaxEntries + 3; ++i) {
        log.append(0, static_cast<uint16_t>(i), 0, "");
    }
    EXPECT_EQ(log.size(), DeviceLog::kMaxEntries);
    log.clear();
    EXPECT_EQ(log.size(), 0u);
    EXPECT_TRUE(log.query(Query(Day(0, 0, 0), Day(23, 59, 59))).empty());
}

}  // namespace
