#include "bedrock/CConfigApplication.h"
#include "bedrock/CLog.h"
#include "bedrock/CLogUDPChannel.h"
#include "bedrock/CodePage.h"
#include "bedrock/Logging.h"

#include "StorageTestUtil.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using ORLEX::CConfigApplication;
using ORLEX::CLog;

namespace {

// The hosting program's side: a configuration file, init, and teardown of
// the logger and the application object after each case.
class CLogInitTest : public ::testing::Test {
protected:
    void TearDown() override {
        CLog::CloseSingleton();
        app.reset();
        ORLEX::CLogUDPChannel::clearSubscribers();
    }
    void start(const std::string& properties) {
        orlextest::writeFile(dir.file("host.properties"), properties);
        app = std::make_unique<CConfigApplication>(dir.file("host.properties"));
        testing::internal::CaptureStdout();
        ASSERT_EQ(0, CLog::Instance().init());
        stdoutText = testing::internal::GetCapturedStdout();
    }
    void logLine(const std::string& text, int level = 6) { ORLEX_LOG(level, text); }

    orlextest::TempDir dir;
    std::unique_ptr<CConfigApplication> app;
    std::string stdoutText;
};

TEST_F(CLogInitTest, CachedFileGetsPatternedLinesAndTheLastOnesAtClose) {
    start("logger.console.enable = false\nlogger.file.enable = true\nlogger.file.dir = " +
          dir.path() +
          "/\nlogger.file = server.log\nlogger.pattern = %p|%t\nlogger.level = debug\n");
    EXPECT_TRUE(ORLEX::logEnable(7));
    EXPECT_FALSE(ORLEX::logEnable(8));
    logLine("one");
    logLine("two", 7);
    logLine("not logged", 8);
    CLog::Instance().flush();
    EXPECT_EQ("Information|one\nDebug|two\n", orlextest::readText(dir.file("server.log")));
    logLine("last words", 3);
    CLog::CloseSingleton();  // the cache reaches the file without a flush
    EXPECT_EQ("Information|one\nDebug|two\nError|last words\n",
              orlextest::readText(dir.file("server.log")));
}

TEST_F(CLogInitTest, SmallLimitRotatesToTheAlternateFile) {
    start("logger.console.enable = false\nlogger.file.enable = true\nlogger.file.dir = " +
          dir.path() + "/\nlogger.file = r.log\nlogger.pattern = %t\nlogger.file.limit = 1K\n");
    const std::string line(300, 'x');
    for (int i = 0; i < 4; ++i) {
        logLine(line);
        CLog::Instance().flush();
    }
    logLine("rotated");
    CLog::Instance().flush();
    EXPECT_EQ(4u * 301u, orlextest::readText(dir.file("r.log")).size());
    EXPECT_EQ("rotated\n", orlextest::readText(dir.file("r.log.0")));
}

TEST_F(CLogInitTest, PlainFileChannelWhenSimple) {
    start("logger.console.enable = false\nlogger.file.enable = true\nlogger.file.dir = " +
          dir.path() + "/\nlogger.file = s.log\nlogger.file.simple = true\nlogger.pattern = %t\n");
    logLine("direct");
    EXPECT_EQ("direct\n", orlextest::readText(dir.file("s.log")));
}

TEST_F(CLogInitTest, MissingLogDirectoryLeavesTheFileOut) {
    start("logger.console.enable = false\nlogger.file.enable = true\nlogger.file.dir = " +
          dir.path() + "/no/such/\n");
    EXPECT_EQ(0u, stdoutText.find("create log file error:")) << stdoutText;
    logLine("goes nowhere");  // must not throw
}

TEST_F(CLogInitTest, DefaultsWithoutFileOrUdp) {
    start("logger.console.enable = false\n");
    EXPECT_EQ("not write to file\n", stdoutText);
    EXPECT_EQ(0, ORLEX::rterrEnable());
}

TEST_F(CLogInitTest, UdpSubscribersReceiveFormattedLines) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    timeval tv{2, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);

    start(
        "logger.console.enable = false\nlogger.udp.enable = true\nlogger.pattern = [%p] %t\n"
        "logger.rterror = true\n");
    EXPECT_TRUE(ORLEX::rterrEnable());
    ASSERT_TRUE(ORLEX::startLogSend("127.0.0.1", ntohs(a.sin_port)));
    logLine("over udp", 4);
    char buf[256];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ::close(fd);
    ASSERT_GT(n, 0);
    EXPECT_EQ("[Warning] over udp", std::string(buf, static_cast<size_t>(n)));
}

TEST_F(CLogInitTest, CodePageSettingReachesTheHelper) {
    start("logger.console.enable = false\nansi.codepage = BIG5\n");
    EXPECT_EQ("BIG5", ORLEX::ansiCodePage());
    app->set("ansi.codepage", "no-such-code-page");
    EXPECT_EQ("BIG5", ORLEX::ansiCodePage());
    app->set("ansi.codepage", "GBK");
    EXPECT_EQ("GBK", ORLEX::ansiCodePage());
}

}  // namespace
