#include "bedrock/CLog.h"
#include "bedrock/Logging.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Message.h>
#include <Poco/SplitterChannel.h>
#include <Poco/Runnable.h>
#include <Poco/Thread.h>
#include <Poco/Util/Application.h>
#include <gtest/gtest.h>

#include "testing/Files.h"
#include "testing/TempDir.h"

namespace {

// Collects every message handed to it, so tests check log lines directly.
class TestChannel : public Poco::Channel {
public:
    void log(const Poco::Message& msg) override {
        std::lock_guard<std::mutex> lock(mutex);
        messages.push_back(msg);
    }
    std::vector<Poco::Message> take() {
        std::lock_guard<std::mutex> lock(mutex);
        return messages;
    }

private:
    std::mutex mutex;
    std::vector<Poco::Message> messages;
};

// Fails every line with a nested exception chain.
class ThrowingChannel : public Poco::Channel {
public:
    void log(const Poco::Message&) override {
        throw Poco::IOException("disk gone", Poco::FileException("inner"));
    }
};

// A hosting program's configuration; only one may exist at a time.
class HostApp : public Poco::Util::Application {
public:
    HostApp() = default;
};

class CLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        channel = new TestChannel;
        log().getLogger().setChannel(channel);
        log().SetLevel("information");
        ORLEX::CLog::m_bEnable = true;
        tmp = std::make_unique<orlextest::TempDir>("clogtest");
        dir = tmp->path();
    }
    void TearDown() override {
        log().getLogger().setChannel(nullptr);
        log().SetLevel("information");
        ORLEX::CLog::m_bEnable = true;
        tmp.reset();
    }
    static ORLEX::CLog& log() { return ORLEX::CLog::Instance(); }

    Poco::AutoPtr<TestChannel> channel;
    std::unique_ptr<orlextest::TempDir> tmp;
    std::string dir;
};

TEST_F(CLogTest, LogEnableFollowsLevelAndMasterSwitch) {
    EXPECT_TRUE(ORLEX::logEnable(6));
    EXPECT_FALSE(ORLEX::logEnable(7));
    log().SetLevel("trace");
    EXPECT_TRUE(ORLEX::logEnable(8));
    ORLEX::CLog::m_bEnable = false;
    EXPECT_FALSE(ORLEX::logEnable(1));
}

TEST_F(CLogTest, LogMsgPassesTextLevelFileLine) {
    ORLEX::logMsg("hello", 4, "src/x.cpp", 12);
    ORLEX::logMsg("hidden", 7, "src/x.cpp", 13);
    auto msgs = channel->take();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].getText(), "hello");
    EXPECT_EQ(msgs[0].getPriority(), Poco::Message::PRIO_WARNING);
    EXPECT_STREQ(msgs[0].getSourceFile(), "src/x.cpp");
    EXPECT_EQ(msgs[0].getSourceLine(), 12);
    EXPECT_EQ(msgs[0].getSource(), "");

    // Levels outside 1..8 stay valid priorities.
    ORLEX::logMsg("too low", 0, __FILE__, __LINE__);
    ORLEX::logMsg("too high", 100, __FILE__, __LINE__);
    msgs = channel->take();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[1].getPriority(), Poco::Message::PRIO_FATAL);
}

TEST_F(CLogTest, MacroBuildsTheTextOnlyWhenTheLevelIsOn) {
    int built = 0;
    auto text = [&built](const char* t) {
        ++built;
        return t;
    };
    ORLEX_LOG_WARNING("port " << 80 << ' ' << text("w"));
    ORLEX_LOG_DEBUG("hidden " << text("d"));
    const int line = __LINE__ + 1;
    ORLEX_LOG(ORLEX::LOG_ERROR, text("runtime level"));
    EXPECT_EQ(built, 2);
    auto msgs = channel->take();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].getText(), "port 80 w");
    EXPECT_EQ(msgs[0].getPriority(), Poco::Message::PRIO_WARNING);
    EXPECT_EQ(msgs[1].getPriority(), Poco::Message::PRIO_ERROR);
    EXPECT_STREQ(msgs[1].getSourceFile(), __FILE__);
    EXPECT_EQ(msgs[1].getSourceLine(), line);
}

TEST_F(CLogTest, ThreadsPocoDidNotCreateAreNamedMain) {
    ORLEX::logMsg("from main", 6, __FILE__, __LINE__);
    std::thread([] { ORLEX::logMsg("from std", 6, __FILE__, __LINE__); }).join();
    struct Job : Poco::Runnable {
        void run() override { ORLEX::logMsg("from poco", 6, __FILE__, __LINE__); }
    } job;
    Poco::Thread worker("worker");
    worker.start(job);
    worker.join();
    auto msgs = channel->take();
    ASSERT_EQ(msgs.size(), 3u);
    EXPECT_EQ(msgs[0].getThread(), "main");
    EXPECT_EQ(msgs[1].getThread(), "main");
    EXPECT_EQ(msgs[2].getThread(), "worker");
}

TEST_F(CLogTest, LevelNames) {
    struct Row {
        const char* name;
        int level;
        const char* back;
    } rows[] = {
        {"warn", 4, "warning"},      {"info", 6, "information"}, {"fatal", 1, "fatal"},
        {"critical", 2, "critical"}, {"notice", 5, "notice"},    {"debug", 7, "debug"},
        {"trace", 8, "trace"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(log().SetLevel(r.name), 0);
        EXPECT_EQ(log().GetLevel(), r.level) << r.name;
        EXPECT_EQ(log().GetLevelString(), r.back) << r.name;
    }
    EXPECT_THROW(log().SetLevel("Warn"), Poco::InvalidArgumentException);
    EXPECT_EQ(ORLEX::CLog::GetLevelString(0), "");
    EXPECT_EQ(ORLEX::CLog::GetLevelString(9), "");
    EXPECT_EQ(ORLEX::CLog::GetLevelString(8), "trace");
}

TEST_F(CLogTest, LoggingFailureIsReportedNotThrown) {
    log().getLogger().setChannel(new ThrowingChannel);
    testing::internal::CaptureStdout();
    EXPECT_NO_THROW(ORLEX::logMsg("x", 3, __FILE__, __LINE__));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out,
              "!!!!!!!![LOG ERROR], exception:I/O error: disk gone, cause by: File access error: "
              "inner\n");
}

TEST_F(CLogTest, InitWithoutHostConfigurationGivesConsoleOnlyAtInformation) {
    log().SetLevel("trace");
    testing::internal::CaptureStdout();
    EXPECT_EQ(log().init(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "not write to file\n");
    EXPECT_EQ(log().GetLevel(), 6);
    EXPECT_TRUE(ORLEX::logEnable(6));
    EXPECT_FALSE(ORLEX::logEnable(7));
    EXPECT_FALSE(ORLEX::rterrEnable());
    auto* splitter = dynamic_cast<Poco::SplitterChannel*>(log().getLogger().getChannel().get());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->count(), 1);
}

TEST_F(CLogTest, InitReadsHostSettingsAndWritesPlainFile) {
    Poco::AutoPtr<HostApp> app(new HostApp);
    auto& cfg = app->config();
    cfg.setString("logger.level", "warning");
    cfg.setBool("logger.rterror", true);
    cfg.setBool("logger.console.enable", false);
    cfg.setBool("logger.file.enable", true);
    cfg.setBool("logger.file.simple", true);
    cfg.setString("application.dir", dir + "/");
    cfg.setString("logger.file", "server.log");
    cfg.setString("logger.pattern", "%p|%t");
    EXPECT_EQ(log().init(), 0);
    EXPECT_TRUE(ORLEX::rterrEnable());
    EXPECT_EQ(log().GetLevel(), 4);
    ORLEX::logMsg("to file", 3, __FILE__, __LINE__);
    ORLEX::logMsg("filtered", 6, __FILE__, __LINE__);
    log().getLogger().setChannel(nullptr);  // closes the file
    EXPECT_EQ(orlextest::readText(dir + "/server.log"), "Error|to file\n");
    ORLEX::CLog::m_brterrEnable = false;
}

TEST_F(CLogTest, InitReportsAFileThatCannotBeCreated) {
    Poco::AutoPtr<HostApp> app(new HostApp);
    app->config().setBool("logger.file.enable", true);
    app->config().setBool("logger.console.enable", false);
    app->config().setString("logger.file.dir", dir + "/missing/");
    testing::internal::CaptureStdout();
    EXPECT_EQ(log().init(), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("create log file error:", 0), 0u) << out;
    auto* splitter = dynamic_cast<Poco::SplitterChannel*>(log().getLogger().getChannel().get());
    ASSERT_NE(splitter, nullptr);
    EXPECT_EQ(splitter->count(), 0);
}

TEST_F(CLogTest, InitRejectsUnknownLevel) {
    Poco::AutoPtr<HostApp> app(new HostApp);
    app->config().setString("logger.level", "loud");
    testing::internal::CaptureStdout();
    EXPECT_THROW(log().init(), Poco::InvalidArgumentException);
    testing::internal::GetCapturedStdout();
}

TEST_F(CLogTest, FlushWritesTheCachedFileAtOnce) {
    Poco::AutoPtr<HostApp> app(new HostApp);
    app->config().setBool("logger.file.enable", true);
    app->config().setBool("logger.console.enable", false);
    app->config().setString("logger.file.dir", dir + "/");
    app->config().setString("logger.file", "cached.log");
    app->config().setString("logger.pattern", "%t");
    EXPECT_EQ(log().init(), 0);
    ORLEX::logMsg("cached line", 6, __FILE__, __LINE__);
    log().flush();
    EXPECT_NE(orlextest::readText(dir + "/cached.log").find("cached line"), std::string::npos);
    log().getLogger().setChannel(nullptr);
}

}  // namespace
