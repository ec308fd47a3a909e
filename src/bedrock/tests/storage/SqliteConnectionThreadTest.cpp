#include "bedrock/CSqliteConnectionThread.h"

#include "StorageTestUtil.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using ORLEX::CQueryHandler;
using ORLEX::CSqliteConnectionThread;
using ORLEX::CSqlQueryResult;
using orlextest::waitFor;

namespace {

// Collects statement results delivered on the worker thread.
struct Results {
    std::mutex mutex;
    std::vector<int> codes;
    static int callback(void* ctx, int columns, char**, char**) {
        auto* r = static_cast<Results*>(ctx);
        std::lock_guard<std::mutex> lock(r->mutex);
        r->codes.push_back(columns);
        return 0;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return codes.size();
    }
    std::vector<int> snapshot() {
        std::lock_guard<std::mutex> lock(mutex);
        return codes;
    }
};

class CountingHandler : public CQueryHandler {
public:
    int onRecord(int, char** values, char**) override {
        rows.push_back(values[0] ? values[0] : "");
        return 0;
    }
    void beforeQuery() override { ++before; }
    void endQuery() override { ++ends; }
    std::vector<std::string> rows;
    int before = 0;
    std::atomic<int> ends{0};
};

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = dir.file("w.db");
        worker = std::make_unique<CSqliteConnectionThread>(db.c_str());
        ASSERT_EQ(0, worker->getDBObj().Exce("create table t (n integer primary key, v text)"));
    }
    void TearDown() override {
        worker->stop();
        worker.reset();
    }
    std::string count() { return storage_test::sqliteCli(db, "select count(*) from t"); }

    orlextest::TempDir dir;
    std::string db;
    std::unique_ptr<CSqliteConnectionThread> worker;
};

TEST_F(WorkerTest, QueryNumbersHandlerAndListResults) {
    ASSERT_EQ(0, worker->getDBObj().Exce("insert into t values (1,'a'),(2,'b')"));
    CountingHandler h;
    std::list<CSqlQueryResult> rows;
    EXPECT_EQ(1, worker->Query(CData("select v from t order by n"), &h));
    EXPECT_EQ(1, h.before);
    EXPECT_EQ(2, worker->Query(CData("select * from t order by n"), rows));
    worker->start();
    EXPECT_TRUE(h.wait(5));
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), h.rows);
    EXPECT_EQ(1, h.ends.load());
    ASSERT_TRUE(waitFor([&] { return worker->getQueryCount() == 0; }));
    worker->stop();
    ASSERT_EQ(3u, rows.size());  // two rows and the empty end row
    EXPECT_EQ(CData("b"), std::next(rows.begin())->GetValue("v"));
    EXPECT_EQ(0, rows.back().GetColumCount());
}

TEST_F(WorkerTest, StatementsAreBatchedAndReportedTruthfully) {
    Results r;
    worker->setCycle(60);  // only setSignal runs the batch
    worker->start();
    EXPECT_EQ(0, worker->Exec(CData("insert into t values (1,'a')"), Results::callback, &r));
    EXPECT_EQ(0, worker->Exec(CData("insert into t values (1,'dup')"), Results::callback, &r));
    EXPECT_EQ(0, worker->Exec(CData("insert into t values (2,'b')"), Results::callback, &r));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(0u, r.size()) << "statements wait for the batch";
    worker->setSignal();
    ASSERT_TRUE(waitFor([&] { return r.size() == 3; }));
    EXPECT_EQ((std::vector<int>{0, -1, 0}), r.snapshot());
    EXPECT_EQ("2\n", count()) << "the failing statement does not undo the others";
}

TEST_F(WorkerTest, StatementThatEndsTheTransactionKeepsResultsTrue) {
    Results r;
    worker->setCycle(60);
    worker->start();
    worker->Exec(CData("insert into t values (1,'a')"), Results::callback, &r);
    worker->Exec(CData("commit transaction"), Results::callback, &r);
    worker->Exec(CData("insert into t values (2,'b')"), Results::callback, &r);
    worker->setSignal();
    ASSERT_TRUE(waitFor([&] { return r.size() == 3; }));
    EXPECT_EQ((std::vector<int>{0, 0, 0}), r.snapshot());
    EXPECT_EQ("2\n", count());
    // The worker goes on with a usable connection.
    worker->Exec(CData("insert into t values (3,'c')"), Results::callback, &r);
    worker->setSignal();
    ASSERT_TRUE(waitFor([&] { return r.size() == 4; }));
    EXPECT_EQ(0, r.snapshot()[3]);
    EXPECT_FALSE(worker->getDBObj().IsInTransaction());
}

TEST_F(WorkerTest, LowIdleCountRunsTheBatchAtOnce) {
    Results r;
    worker->setCycle(60);
    worker->start();
    // 141 statements leave 59 of 200 records idle, below the threshold of 60.
    for (int i = 0; i < 141; ++i) {
        ASSERT_EQ(
            0, worker->Exec(CData(("insert into t values (" + std::to_string(i) + ",'x')").c_str()),
                            Results::callback, &r));
    }
    ASSERT_TRUE(waitFor([&] { return r.size() == 141; }));
    EXPECT_EQ("141\n", count());
}

TEST_F(WorkerTest, PoolLimitRefusesWork) {
    worker->setMaxCacheSize(3);
    EXPECT_EQ(3u, worker->getIdleCount());
    EXPECT_EQ(0, worker->Exec(CData("insert into t values (1,'a')")));
    EXPECT_EQ(1, worker->Query(CData("select 1"), nullptr, nullptr));
    EXPECT_EQ(0, worker->Exec(CData("insert into t values (2,'b')")));
    {
        storage_test::LogCapture log;
        EXPECT_EQ(-1, worker->Exec(CData("insert into t values (3,'c')")));
        EXPECT_TRUE(log.contains("CSqliteConnectionThread no idle task", 4));
    }
    CountingHandler h;
    EXPECT_EQ(-1, worker->Query(CData("select 1"), &h));
    EXPECT_EQ(1, h.before) << "beforeQuery runs also for a refused query";
    EXPECT_EQ(3u, worker->getAvaliableCount());
    worker->start();
    worker->setSignal();
    ASSERT_TRUE(waitFor([&] { return worker->getIdleCount() == 3; }));
    EXPECT_EQ(2, worker->Query(CData("select 1"), nullptr, nullptr))
        << "a refused query takes no number";
}

TEST_F(WorkerTest, CancelledQueryStillEndsAndStopsRunning) {
    CountingHandler h;
    const int q = worker->Query(CData("select v from t"), &h);
    EXPECT_EQ(-1, worker->cancelQuery(q + 100));
    EXPECT_EQ(0, worker->cancelQuery(q));
    worker->start();
    EXPECT_TRUE(h.wait(5)) << "a cancelled query still gets its end signal";
    EXPECT_TRUE(h.rows.empty());

    // A running query is stopped at its next row.
    for (int i = 0; i < 50; ++i) {
        worker->getDBObj().Exce(("insert into t values (" + std::to_string(i) + ",'x')").c_str());
    }
    struct Ctx {
        CSqliteConnectionThread* w;
        int id = 0;
        std::atomic<int> rows{0};
        std::atomic<int> ends{0};
    } ctx;
    ctx.w = worker.get();
    auto cb = [](void* c, int columns, char**, char**) -> int {
        auto* x = static_cast<Ctx*>(c);
        if (columns == -1) {
            ++x->ends;
        } else if (++x->rows == 1) {
            x->w->cancelQuery(x->id);
        }
        return 0;
    };
    worker->stop();
    ctx.id = worker->Query(CData("select * from t"), cb, &ctx);
    worker->start();
    ASSERT_TRUE(waitFor([&] { return ctx.ends.load() == 1; }));
    EXPECT_EQ(1, ctx.rows.load());
}

TEST_F(WorkerTest, StopRunsEverythingStillQueued) {
    Results r;
    worker->setCycle(60);
    worker->start();
    for (int i = 0; i < 5; ++i) {
        worker->Exec(CData(("insert into t values (" + std::to_string(i) + ",'x')").c_str()),
                     Results::callback, &r);
    }
    CountingHandler h;
    worker->Query(CData("select v from t"), &h);
    worker->stop();
    EXPECT_EQ(5u, r.size());
    EXPECT_EQ((std::vector<int>(5, 0)), r.snapshot());
    EXPECT_EQ(1, h.ends.load());
    EXPECT_EQ("5\n", count());
    EXPECT_FALSE(worker->IsStarted());
}

TEST_F(WorkerTest, DestructionFailsWorkThatNeverRan) {
    Results r;
    CountingHandler h;
    worker->Exec(CData("insert into t values (1,'x')"), Results::callback, &r);
    worker->Query(CData("select v from t"), &h);
    worker.reset();  // never started
    EXPECT_EQ((std::vector<int>{-1}), r.snapshot());
    EXPECT_EQ(1, h.ends.load());
    worker = std::make_unique<CSqliteConnectionThread>(db.c_str());
}

TEST_F(WorkerTest, StatusText) {
    worker->Exec(CData("insert into t values (1,'x')"));
    std::ostringstream os;
    worker->toStream(os);
    const std::string s = os.str();
    EXPECT_EQ(0u, s.find("sqlite connection thread information: \ndb file name : " + db +
                         "\nwait time out : 5\nquery handle : 1\nmax task count : 200\n"
                         "pending query count : 0\npending exec count : 1\navaliable count : 1\n"
                         "idle count : 199\nidle count : 199\ndb execute start time: "))
        << s;
    EXPECT_NE(std::string::npos, s.rfind("\ncurrent sql : not sql"));
    EXPECT_FALSE(worker->setDBName("x"));
}

}  // namespace
