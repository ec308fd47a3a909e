#include "bedrock/CThreadMonitor.h"

#include <Poco/Thread.h>
#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

using ORLEX::CThreadMonitor;

namespace {

std::string table(int64_t now) {
    std::ostringstream os;
    CThreadMonitor::Instance().toStream(os, now);
    return os.str();
}

// Each case runs in a child process: the table is process-wide and keeps
// every record until the process ends.
class ThreadMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ThreadMonitorTest, EmptyTable) {
    EXPECT_EXIT(
        {
            const std::string t = table(100);
            const bool ok = CThreadMonitor::isAllLive(100) &&
                            t.rfind("threads information, now is ", 0) == 0 &&
                            t.find("\ntotal 0 monitored threads\n") != std::string::npos;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ThreadMonitorTest, TimeOutBoundaryAndNames) {
    EXPECT_EXIT(
        {
            bool ok = true;
            std::thread([] { CThreadMonitor::onHeardBeat("worker", 60, 1000); }).join();
            ok = ok && CThreadMonitor::isAllLive(1059) && !CThreadMonitor::isAllLive(1060);
            ok = ok &&
                 table(1059).find("thread 1 [running] name=[worker]; id=") != std::string::npos;
            ok =
                ok && table(1060).find("thread 1 [no response] name=[worker]") != std::string::npos;
            // A thread that beats again keeps its first name, takes the new time-out.
            std::thread([] {
                CThreadMonitor::onHeardBeat(nullptr, 60, 1000);
                CThreadMonitor::onHeardBeat("renamed", 10, 1050);
            }).join();
            const std::string t = table(1055);
            ok = ok && t.find("thread 2 [running] name=[no name]") != std::string::npos &&
                 t.find("; timeout=10\n") != std::string::npos &&
                 t.find("renamed") == std::string::npos;
            // A Poco thread without a name given takes its own.
            Poco::Thread pt("poco-named");
            struct Beat : Poco::Runnable {
                void run() override { CThreadMonitor::onHeardBeat(nullptr, 60, 1000); }
            } beat;
            pt.start(beat);
            pt.join();
            ok =
                ok && table(1000).find("thread 3 [running] name=[poco-named]") != std::string::npos;
            ok = ok && table(1000).find("total 3 monitored threads") != std::string::npos;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(ThreadMonitorTest, ThirtyFirstThreadIsNotMonitored) {
    EXPECT_EXIT(
        {
            for (int i = 0; i < 30; ++i) {
                std::thread([] { CThreadMonitor::onHeardBeat("t", 60, 1000); }).join();
            }
            std::thread([] { CThreadMonitor::onHeardBeat("late", 1, 0); }).join();
            const std::string t = table(1000);
            const bool ok = t.find("total 30 monitored threads") != std::string::npos &&
                            t.find("late") == std::string::npos && CThreadMonitor::isAllLive(1000);
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ThreadMonitor, ConcurrentBeatsAreSafe) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([] {
            for (int i = 0; i < 200; ++i) {
                CThreadMonitor::onHeardBeat("beater", 60);
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        CThreadMonitor::isAllLive();
        std::ostringstream os;
        CThreadMonitor::Instance().toStream(os);
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_TRUE(CThreadMonitor::isAllLive());
}

}  // namespace
