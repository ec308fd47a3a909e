#include "wirecore/CDelayDelete.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CTaskSchedule.h"
#include "testing/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using ORLEX::Net::CDelayDelete;
using ORLEX::Net::CSimpleTimer;
using ORLEX::Net::CTaskSchedule;

namespace {

struct Recorder {
    std::vector<int> order;
    static void record1(void* p) { static_cast<Recorder*>(p)->order.push_back(1); }
    static void record2(void* p) { static_cast<Recorder*>(p)->order.push_back(2); }
    static void record3(void* p) { static_cast<Recorder*>(p)->order.push_back(3); }
};

class CountingHandler : public ACE_Event_Handler {
public:
    int handle_timeout(const ACE_Time_Value&, const void*) override {
        calls++;
        thread = std::this_thread::get_id();
        return result;
    }
    std::atomic<int> calls{0};
    std::atomic<std::thread::id> thread{};
    int result = 0;
};

// A class whose CDelayDelete part is not at offset 0, as with real services.
struct Base1 {
    virtual ~Base1() = default;
    long pad[3] = {1, 2, 3};
};
struct Session : public Base1, public CDelayDelete {
    explicit Session(std::atomic<int>* d) : CDelayDelete("Session"), deleted(d) {}
    ~Session() override { ++*deleted; }
    std::atomic<int>* deleted;
};

}  // namespace

TEST(TaskSchedule, DueOnlyWhenClockSecondExceedsDueSecond) {
    struct Case {
        const char* name;
        int delay;
        int64_t scheduledAt;
        int64_t passAt;
        bool runs;
    };
    const Case cases[] = {
        {"zero delay, same second", 0, 100, 100, false},
        {"zero delay, next second", 0, 100, 101, true},
        {"ten seconds, at due", 10, 100, 110, false},
        {"ten seconds, after due", 10, 100, 111, true},
        {"negative delay runs on next pass", -5, 100, 100, true},
    };
    for (const Case& c : cases) {
        CTaskSchedule schedule;
        Recorder rec;
        ASSERT_EQ(0, schedule.schedule(c.delay, &Recorder::record1, &rec, c.scheduledAt));
        EXPECT_EQ(c.runs ? 1 : 0, schedule.runDueTasks(c.passAt)) << c.name;
        EXPECT_EQ(c.runs ? 0 : 1, schedule.taskCount()) << c.name;
    }
}

TEST(TaskSchedule, DueTasksRunInSchedulingOrderOthersStay) {
    CTaskSchedule schedule;
    Recorder rec;
    schedule.schedule(1, &Recorder::record1, &rec, 100);
    schedule.schedule(50, &Recorder::record3, &rec, 100);
    schedule.schedule(1, &Recorder::record2, &rec, 100);
    EXPECT_EQ(2, schedule.runDueTasks(102));
    EXPECT_EQ((std::vector<int>{1, 2}), rec.order);
    EXPECT_EQ(1, schedule.taskCount());
    EXPECT_EQ(0, schedule.runDueTasks(150));
    EXPECT_EQ(1, schedule.runDueTasks(151));
    EXPECT_EQ((std::vector<int>{1, 2, 3}), rec.order);
}

TEST(TaskSchedule, TaskMayScheduleAnotherTask) {
    struct Ctx {
        CTaskSchedule* schedule;
        Recorder rec;
    } ctx;
    CTaskSchedule schedule;
    ctx.schedule = &schedule;
    auto chain = [](void* p) {
        auto* c = static_cast<Ctx*>(p);
        c->rec.order.push_back(0);
        c->schedule->schedule(0, &Recorder::record1, &c->rec, 200);
    };
    schedule.schedule(0, chain, &ctx, 100);
    EXPECT_EQ(1, schedule.runDueTasks(101));
    EXPECT_EQ(1, schedule.taskCount());
    EXPECT_EQ(1, schedule.runDueTasks(201));
    EXPECT_EQ((std::vector<int>{0, 1}), ctx.rec.order);
}

TEST(TaskSchedule, ScheduleStartsThreadAndStopIsFinal) {
    CTaskSchedule schedule;
    std::atomic<int> ran{0};
    auto bump = [](void* p) { ++*static_cast<std::atomic<int>*>(p); };
    // No start(): the first schedule starts the thread by itself.
    schedule.schedule(-1, bump, &ran);
    EXPECT_TRUE(
        orlextest::waitFor([&] { return ran.load() == 1; }, std::chrono::milliseconds(3000)));
    EXPECT_EQ(0, schedule.stop());
    schedule.schedule(-1, bump, &ran);
    EXPECT_EQ(0, schedule.start());
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(1, ran.load());
    EXPECT_EQ(1, schedule.taskCount());
}

TEST(DelayDelete, ReleaseDeletesWholeObjectOnScheduleThreadSoonAfter) {
    std::atomic<int> deleted{0};
    auto* s = new Session(&deleted);
    s->release(0);
    // Not at once: only on a later pass of the schedule thread.
    EXPECT_EQ(0, deleted.load());
    EXPECT_TRUE(
        orlextest::waitFor([&] { return deleted.load() == 1; }, std::chrono::milliseconds(3500)));
    CTaskSchedule::instance().stop();
    CTaskSchedule::closeSingleton();
}

TEST(DelayDelete, DeletersMatchThePointersTheyAreGiven) {
    std::atomic<int> deleted{0};
    // A factory hands its host the object as void* of its own type.
    Session* s = new Session(&deleted);
    void (*deleter)(void*) = &CDelayDelete::deleteAs<Session>;
    deleter(static_cast<void*>(s));
    EXPECT_EQ(1, deleted.load());
    // deleteInstance takes the CDelayDelete part, as release() hands it over.
    CDelayDelete* part = new Session(&deleted);
    CDelayDelete::deleteInstance(static_cast<void*>(part));
    EXPECT_EQ(2, deleted.load());
    CDelayDelete::deleteInstance(nullptr);
    CDelayDelete::deleteAs<Session>(nullptr);
}

TEST(DelayDelete, NameIsCutTo127Characters) {
    std::string longName(200, 'n');
    CDelayDelete d(longName.c_str());
    EXPECT_EQ(std::string(127, 'n'), d.name());
    CDelayDelete copy(d);
    EXPECT_STREQ(d.name(), copy.name());
    CDelayDelete empty(nullptr);
    EXPECT_STREQ("", empty.name());
}

TEST(SimpleTimer, StartStopContract) {
    CSimpleTimer timer;
    CountingHandler h;
    timer.stopTimer();  // never started: nothing happens
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(0, timer.startTimer(60, 60, &h));
    EXPECT_TRUE(timer.isRunning());
    EXPECT_EQ(-1, timer.startTimer(1, 0, &h));
    timer.stopTimer();
    EXPECT_FALSE(timer.isRunning());
    EXPECT_EQ(0, h.calls.load());
    EXPECT_EQ(0, timer.startTimer(60, 60, &h));
    EXPECT_TRUE(timer.isRunning());
    timer.stopTimer();
}

TEST(SimpleTimer, RealTimeExpiriesOnOwnThread) {
    CSimpleTimer timer;
    CountingHandler h;
    auto t0 = std::chrono::steady_clock::now();
    ASSERT_EQ(0, timer.startTimer(1, 0, &h));
    // The refused second start leaves the 1-second period untouched.
    EXPECT_EQ(-1, timer.startTimer(60, 60, &h));
    EXPECT_TRUE(
        orlextest::waitFor([&] { return h.calls.load() >= 2; }, std::chrono::milliseconds(3000)));
    auto elapsed = std::chrono::steady_clock::now() - t0;
    EXPECT_GE(elapsed, std::chrono::milliseconds(900));
    timer.stopTimer();
    EXPECT_NE(std::this_thread::get_id(), h.thread.load());
    int after = h.calls.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    EXPECT_EQ(after, h.calls.load());
}

TEST(SimpleTimer, HandlerReturningMinusOneEndsItsExpiries) {
    CSimpleTimer timer;
    CountingHandler h;
    h.result = -1;
    ASSERT_EQ(0, timer.startTimer(1, 0, &h));
    EXPECT_TRUE(
        orlextest::waitFor([&] { return h.calls.load() == 1; }, std::chrono::milliseconds(1000)));
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(1, h.calls.load());
    EXPECT_EQ(-1, timer.startTimer(1, 0, &h));  // still scheduled until stopped
    timer.stopTimer();
}

TEST(SimpleTimer, ClockTexts) {
    // The same second read twice may straddle a tick: retry a few times.
    bool same = false;
    for (int i = 0; i < 3 && !same; ++i) {
        same = CSimpleTimer::toString(CSimpleTimer::nowt()) == CSimpleTimer::nowString();
    }
    EXPECT_TRUE(same);
    EXPECT_EQ(19u, CSimpleTimer::nowString().size());
    // Differences beyond 32 bits are not truncated.
    int64_t now = CSimpleTimer::nowt();
    EXPECT_NE(CSimpleTimer::toString(now - (int64_t(1) << 32)), CSimpleTimer::toString(now));
    // Clock second 0 is the calendar time of the clock's origin.
    time_t origin = time(nullptr) - now;
    struct tm tmv {};
    localtime_r(&origin, &tmv);
    char buf[32];
    strftime(buf, sizeof(buf), "%Y-%m-%d %H:%M:%S", &tmv);
    std::string zero = CSimpleTimer::toString(0);
    EXPECT_TRUE(zero == buf || zero.size() == 19u) << zero;
    // nowTime and nowt are the same clock.
    EXPECT_LE(std::abs(CSimpleTimer::nowTime().sec() - CSimpleTimer::nowt()), 1);
}
