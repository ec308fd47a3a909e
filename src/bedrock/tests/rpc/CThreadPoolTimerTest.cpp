#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "RpcTestUtil.h"
#include "bedrock/CClockTimerTask.h"
#include "bedrock/CFixedThreadPool.h"
#include "bedrock/CRunnable.h"

using ORLEX::CClockTimerTask;
using ORLEX::CFixedThreadPool;

namespace {

// Each thread stores its own marker and checks that it reads it back.
class MarkerPool : public CFixedThreadPool {
public:
    void run() override {
        int marker = 0;
        if (get() != nullptr) {
            wrong++;
        }
        set(&marker);
        if (get() != &marker) {
            wrong++;
        }
        ran++;
        set(nullptr);
    }
    std::atomic<int> ran{0};
    std::atomic<int> wrong{0};
};

TEST(FixedThreadPool, StartCountsAndSlots) {
    MarkerPool refused;
    EXPECT_EQ(-1, refused.start(501));
    EXPECT_EQ(-1, refused.start(-1));
    EXPECT_EQ(0, refused.ran.load());

    MarkerPool none;
    EXPECT_EQ(0, none.start(0));
    EXPECT_EQ(0, none.joinAll());
    EXPECT_EQ(0, none.ran.load());

    MarkerPool full;
    ASSERT_EQ(0, full.start(500));
    EXPECT_EQ(nullptr, full.get());  // the starting thread is not a pool thread
    int p = 0;
    full.set(&p);  // changes nothing for a foreign thread
    EXPECT_EQ(nullptr, full.get());
    EXPECT_EQ(0, full.joinAll());
    EXPECT_EQ(500, full.ran.load());
    EXPECT_EQ(0, full.wrong.load());
}

TEST(FixedThreadPool, SecondStart) {
    MarkerPool pool;
    ASSERT_EQ(0, pool.start(3));
    pool.joinAll();
    EXPECT_EQ(-1, pool.start(4));  // the tables do not grow
    ASSERT_EQ(0, pool.start(2));
    pool.joinAll();
    EXPECT_EQ(5, pool.ran.load());
    EXPECT_EQ(0, pool.wrong.load());
}

// A clock task whose local time the test sets.
class CountingTask : public CClockTimerTask {
public:
    CountingTask() {
        setClock([this] { return now; });
    }
    void execute(int64_t tick) override {
        runs++;
        lastTick = tick;
    }
    void at(int day, int h, int m, int s) { now = Poco::LocalDateTime(2026, 3, day, h, m, s); }

    Poco::LocalDateTime now{2026, 3, 1, 0, 0, 0};
    int runs = 0;
    int64_t lastTick = -1;
};

TEST(ClockTimerTask, RunsOnceADayWithinTimeout) {
    CountingTask task;
    task.setClockTime(8, 0, 0);
    task.setTimeout(60);
    task.at(1, 7, 59, 59);
    task.onTimer(1);
    EXPECT_EQ(0, task.runs);
    task.at(1, 8, 0, 30);
    task.onTimer(2);
    EXPECT_EQ(1, task.runs);
    EXPECT_EQ(2, task.lastTick);
    task.at(1, 8, 0, 40);
    task.onTimer(3);
    EXPECT_EQ(1, task.runs);

    // Next day, first tick exactly `timeout` late still runs.
    task.at(2, 8, 1, 0);
    task.onTimer(4);
    EXPECT_EQ(2, task.runs);

    // A day whose first tick after the time is too late is skipped.
    task.at(3, 8, 5, 0);
    task.onTimer(5);
    task.at(3, 8, 5, 1);
    task.onTimer(6);
    EXPECT_EQ(2, task.runs);

    // A new clock time later the same day runs that day.
    task.setClockTime("09:00:00");
    task.at(3, 9, 0, 10);
    task.onTimer(7);
    EXPECT_EQ(3, task.runs);
}

TEST(ClockTimerTask, DisabledAndUnsetTasksDoNothing) {
    CountingTask task;
    task.at(1, 12, 0, 0);
    task.onTimer(1);  // never set
    EXPECT_EQ(0, task.runs);

    task.setClockTime(12, 0, 0);
    task.enable(false);
    task.onTimer(2);
    EXPECT_EQ(0, task.runs);
    task.enable(true);
    task.onTimer(3);  // state untouched while disabled: runs now
    EXPECT_EQ(1, task.runs);

    CountingTask invalid;
    invalid.setClockTime("25:00:00");
    invalid.at(1, 23, 59, 59);
    invalid.onTimer(1);
    EXPECT_EQ(0, invalid.runs);

    CountingTask copy(task);  // copies state: already done today
    copy.setClock([&copy] { return copy.now; });
    copy.onTimer(4);
    EXPECT_EQ(1, copy.runs);
    EXPECT_EQ(CClockTimerTask::kDefaultTimeout, CClockTimerTask().getTimeout());
}

TEST(ClockTimerTask, ParseTimeText) {
    struct Case {
        const char* text;
        int result, hour, minute, second;
    } cases[] = {
        {"08:30:15", 0, 8, 30, 15}, {"7:5", 0, 7, 5, 0},        {"1:2:3:4", 0, 1, 2, 3},
        {"", 0, 0, 0, 0},           {"25:00:00", -1, 25, 0, 0}, {"12:60", -1, 12, 60, 0},
        {"-1:0:0", -1, -1, 0, 0},   {" 9: 8 :7x", 0, 9, 8, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int h = 99, m = 99, s = 99;
        EXPECT_EQ(c.result, CClockTimerTask::paserTimestr(c.text, h, m, s));
        EXPECT_EQ(c.hour, h);
        EXPECT_EQ(c.minute, m);
        EXPECT_EQ(c.second, s);
    }
    int h = 5, m = 6, s = 7;
    EXPECT_EQ(-1, CClockTimerTask::paserTimestr(nullptr, h, m, s));
    EXPECT_EQ(5, h);

    rpctest::LogCapture log;
    CClockTimerTask::paserTimestr("25:00:00", h, m, s);
    EXPECT_TRUE(log.contains("invalid snap time,hour:25 minute:0 second:0", 4));
}

}  // namespace
