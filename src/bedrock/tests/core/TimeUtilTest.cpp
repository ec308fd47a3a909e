#include "bedrock/TimeUtil.h"

#include <cstdlib>
#include <ctime>
#include <string>

#include <Poco/DateTimeParser.h>
#include <Poco/LocalDateTime.h>
#include <gtest/gtest.h>

namespace {

// Pins the process time zone to a fixed offset (no tzdata needed) for the
// duration of a test.
class FixedZone {
public:
    explicit FixedZone(const char* tz) {
        const char* old = std::getenv("TZ");
        m_had = old != nullptr;
        if (m_had) {
            m_old = old;
        }
        ::setenv("TZ", tz, 1);
        ::tzset();
    }
    ~FixedZone() {
        if (m_had) {
            ::setenv("TZ", m_old.c_str(), 1);
        } else {
            ::unsetenv("TZ");
        }
        ::tzset();
    }

private:
    bool m_had = false;
    std::string m_old;
};

TEST(TimeUtil, EpochTexts) {
    FixedZone zone("CST-8");
    EXPECT_EQ(ORLEX::timetToString(0), "1970-01-01 00:00:00");
    EXPECT_EQ(ORLEX::timeToString(0), "1970-01-01 08:00:00");
    EXPECT_EQ(ORLEX::timetToString(86400 + 61, "%d %H:%M"), "02 00:01");
    EXPECT_EQ(ORLEX::stampToString(Poco::Timestamp::fromEpochTime(0), "%H"), "08");
}

TEST(TimeUtil, ParsersRoundTripAndDifferByTheZone) {
    FixedZone zone("CST-8");
    const std::string now = ORLEX::nowToString();
    const int64_t local = ORLEX::StringToTime(now);
    EXPECT_LE(std::llabs(local - ORLEX::nowTimet()), 2);
    EXPECT_EQ(ORLEX::StringToTimet(now) - local, 8 * 3600);
    EXPECT_EQ(ORLEX::StringToTimet("1970-01-02 00:00:00"), 86400);
    EXPECT_EQ(ORLEX::StringToTimet("2018-06-20T10:00:00Z"), 1529488800);
    for (const char* bad : {"", "not a date", "2018-13-45 99:99:99"}) {
        EXPECT_EQ(ORLEX::StringToTimet(bad), 0) << bad;
        EXPECT_EQ(ORLEX::StringToTime(bad), 0) << bad;
    }
}

TEST(TimeUtil, ClockTextsShowWallClockOfTheInstant) {
    FixedZone zone("UTC0");
    Poco::Clock now;
    const std::string text = ORLEX::clockToString(now, "%Y-%m-%d %H:%M");
    EXPECT_EQ(text, ORLEX::nowToString().substr(0, 16));
    // An instant 3600 s before now on the monotonic clock shows an hour ago.
    Poco::Clock hourAgo(now.raw() - 3600 * Poco::Clock::resolution());
    EXPECT_LE(std::llabs(ORLEX::StringToTimet(ORLEX::clockToString(hourAgo)) -
                         (ORLEX::nowTimet() - 3600)),
              2);
    const unsigned nowSeconds = static_cast<unsigned>(now.raw() / Poco::Clock::resolution());
    EXPECT_LE(std::llabs(ORLEX::StringToTimet(ORLEX::clockSecondToString(nowSeconds)) -
                         ORLEX::nowTimet()),
              2);
}

TEST(TimeUtil, CompileDate) {
    struct Row {
        const char* in;
        const char* out;
    } rows[] = {
        {"Jun 20 2018", "2018-06-20"},
        {"Jun  5 2018", "2018-06-05"},
        {"Dec 31 1999", "1999-12-31"},
        {"Xyz 01 2020", "2020-00-01"},
        {"Jun 20", ""},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ORLEX::compileDataFormat(r.in), r.out) << r.in;
    }
    EXPECT_EQ(ORLEX::compileDataFormat(nullptr), "");
    EXPECT_EQ(ORLEX::compileDataFormat(__DATE__).size(), 10u);
}

}  // namespace
