#include "bedrock/OSQueries.h"

#include "StorageTestUtil.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

#include <Poco/File.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace OS = ORLEX_OS;

namespace {

// A fake /proc with the three files the collector reads.
class FakeProc {
public:
    FakeProc() {
        Poco::File(dir.file("net")).createDirectories();
        setStat(100, 0, 100, 800, 0);
        setNet(0, 0, 0, 0);
        orlextest::writeFile(dir.file("meminfo"),
                             "MemTotal:        1000 kB\nMemFree:          100 kB\n"
                             "MemAvailable:     250 kB\nCommitLimit:      2000 kB\n"
                             "Committed_AS:      500 kB\n");
        OS::setProcRoot(dir.path());
    }
    ~FakeProc() { OS::setProcRoot("/proc"); }
    void setStat(int user, int nice, int system, int idle, int iowait) {
        orlextest::writeFile(dir.file("stat"),
                             "cpu  " + std::to_string(user) + " " + std::to_string(nice) + " " +
                                 std::to_string(system) + " " + std::to_string(idle) + " " +
                                 std::to_string(iowait) + " 0 0 0 0 0\ncpu0 1 2 3 4\n");
    }
    void setNet(uint64_t loBytes, uint64_t ethRx, uint64_t ethTx, uint64_t tunnelRx) {
        orlextest::writeFile(
            dir.file("net/dev"),
            "Inter-|   Receive                                                |  Transmit\n"
            " face |bytes    packets errs drop fifo frame compressed multicast|bytes    packets "
            "errs "
            "drop fifo colls carrier compressed\n"
            "    lo: " +
                std::to_string(loBytes) + " 10 0 0 0 0 0 0 " + std::to_string(loBytes) +
                " 10 0 0 0 0 0 0\n"
                "  eth0: " +
                std::to_string(ethRx) + " 5 0 0 0 0 0 0 " + std::to_string(ethTx) +
                " 5 0 0 0 0 0 0\n"
                "isatap0: " +
                std::to_string(tunnelRx) + " 1 0 0 0 0 0 0 " + std::to_string(tunnelRx) +
                " 1 0 0 0 0 0 0\n");
    }
    orlextest::TempDir dir;
};

TEST(OSQueries, ProcessorUseFromStatDeltas) {
    FakeProc proc;
    OS::initCollect();
    proc.setStat(150, 0, 150, 850, 50);  // +100 busy, +50 idle, +50 iowait
    EXPECT_DOUBLE_EQ(50.0, OS::getCPUUsed());
    EXPECT_DOUBLE_EQ(0.0, OS::getCPUUsed()) << "no time passed";
}

TEST(OSQueries, NetworkRatesSkipLoopbackAndTunnels) {
    FakeProc proc;
    OS::initCollect();
    proc.setNet(1000000, 0, 0, 1000000);  // only loopback and tunnel traffic
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    double rx = -1;
    double tx = -1;
    ASSERT_EQ(0, OS::getNetworkRates(rx, tx));
    EXPECT_EQ(0.0, rx);
    EXPECT_EQ(0.0, tx);
    proc.setNet(0, 1000, 500, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(0, OS::getNetworkRates(rx, tx));
    EXPECT_GT(rx, 0.0);
    EXPECT_NEAR(2.0, rx / tx, 1e-9) << "bits of eth0 only";
    Poco::File(proc.dir.file("net/dev")).remove();
    rx = tx = 7;
    EXPECT_EQ(-1, OS::getNetworkRates(rx, tx));
    EXPECT_EQ(7.0, rx);
}

TEST(OSQueries, SystemInformation) {
    FakeProc proc;
    OS::initCollect();
    OS::_SysInfo info;
    info.platform1 = 11;
    info.platform2 = 22;
    EXPECT_FALSE(OS::getsysInfo(info));
    EXPECT_EQ(1000u * 1024, info.totalPhys);
    EXPECT_EQ(750u * 1024, info.usedPhys);
    EXPECT_EQ(2000u * 1024, info.totalPageFile);
    EXPECT_EQ(500u * 1024, info.usedPageFile);
    EXPECT_NEAR(75.0f, info.memoryUsed, 0.01f);
    EXPECT_EQ(11u, info.platform1);
    EXPECT_EQ(22u, info.platform2);
}

TEST(OSQueries, RealProcReadings) {
    OS::setProcRoot("/proc");
    OS::initCollect();
    OS::_SysInfo info;
    OS::getsysInfo(info);
    EXPECT_GT(info.totalPhys, 0u);
    EXPECT_GT(info.uptime, 0u);
    EXPECT_GE(info.cpuUsed, 0.0f);
    EXPECT_LE(info.cpuUsed, 100.0f);
    EXPECT_GE(OS::getCPUUsedByProcess(), 0.0);
}

TEST(OSQueries, ProcessShareIsDividedByCores) {
    EXPECT_DOUBLE_EQ(0.0, OS::processCpuPercent(0, 500, 4));
    EXPECT_DOUBLE_EQ(25.0, OS::processCpuPercent(1000, 1000, 4));
    EXPECT_DOUBLE_EQ(50.0, OS::processCpuPercent(2000, 1000, 1));
}

TEST(OSQueries, FileSizeAndErrorTexts) {
    orlextest::TempDir dir;
    orlextest::writeFile(dir.file("f"), "12345");
    EXPECT_EQ(5u, OS::getFileSize(dir.file("f").c_str()));
    EXPECT_EQ(0xFFFFFFFFu, OS::getFileSize(dir.file("missing").c_str()));
    EXPECT_EQ(0xFFFFFFFFu, OS::getFileSize(nullptr));
    EXPECT_EQ("No such file or directory", OS::msgText(ENOENT));
    EXPECT_EQ("", OS::msgText(19999));
    EXPECT_EQ("", OS::getIPaddr("eth0"));
}

TEST(OSQueries, LastErrorIsPerThread) {
    OS::setLastError(5);
    EXPECT_EQ(5, OS::lastError());
    OS::setLastError(2);
    errno = 0;
    EXPECT_EQ(2, OS::lastError()) << "the thread's own code when errno is 0";
    int other = -1;
    std::thread([&other] {
        errno = 0;
        other = OS::lastError();
    }).join();
    EXPECT_EQ(0, other);
}

}  // namespace
