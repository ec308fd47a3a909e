#include "bedrock/CCacheFileChannel.h"

#include "StorageTestUtil.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Message.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>
#include <vector>

using ORLEX::CCacheFileChannel;

namespace {

void logLine(CCacheFileChannel& ch, const std::string& text) {
    ch.log(Poco::Message("", text, Poco::Message::PRIO_INFORMATION));
}

TEST(CacheFileChannel, LinesReachTheFileTogetherWithNewlines) {
    orlextest::TempDir dir;
    const std::string path = dir.file("a.log");
    Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(path));
    logLine(*ch, "first");
    logLine(*ch, "second");
    EXPECT_EQ("", orlextest::readText(path)) << "still cached";
    ch->flush();
    EXPECT_EQ("first\nsecond\n", orlextest::readText(path));
    logLine(*ch, "third");
    ch->flush();
    EXPECT_EQ("first\nsecond\nthird\n", orlextest::readText(path));
}

TEST(CacheFileChannel, DestructionAndCloseWriteTheCache) {
    orlextest::TempDir dir;
    const std::string path = dir.file("b.log");
    {
        Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(path));
        logLine(*ch, "kept at close");
        ch->close();
        EXPECT_EQ("kept at close\n", orlextest::readText(path));
        logLine(*ch, "kept at destruction");
    }
    EXPECT_EQ("kept at close\nkept at destruction\n", orlextest::readText(path));
}

TEST(CacheFileChannel, FullCacheIsWrittenBeforeTheNextLine) {
    orlextest::TempDir dir;
    const std::string path = dir.file("c.log");
    Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(path));
    const std::string line(1000, 'x');
    for (int i = 0; i < 17; ++i) {
        logLine(*ch, line);
    }
    // 16 lines and their separators pass 16384 only with the 17th line.
    EXPECT_EQ(16u * 1001u, orlextest::readText(path).size());
    const std::string huge(40000, 'y');  // longer than the cache: kept whole
    logLine(*ch, huge);
    ch->flush();
    EXPECT_EQ(17u * 1001u + 40001u, orlextest::readText(path).size());
}

TEST(CacheFileChannel, FlushThreadWritesWithinThreeSeconds) {
    orlextest::TempDir dir;
    const std::string path = dir.file("t.log");
    Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(path));
    logLine(*ch, "by the thread");
    EXPECT_TRUE(orlextest::waitFor([&] { return orlextest::readText(path) == "by the thread\n"; },
                                   std::chrono::seconds(4), std::chrono::milliseconds(50)));
}

TEST(CacheFileChannel, RotationAlternatesBetweenTheTwoFiles) {
    orlextest::TempDir dir;
    const std::string path = dir.file("r.log");
    orlextest::writeFile(path + ".0", "stale");  // older than the primary
    orlextest::writeFile(path, "");
    Poco::File(path + ".0").setLastModified(Poco::Timestamp(0));
    Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(path));
    ch->setProperty("rotation", "1K");
    EXPECT_EQ(1024u, ch->rotationLimit());
    const std::string line(600, 'a');
    logLine(*ch, line);
    ch->flush();
    logLine(*ch, line);
    ch->flush();  // primary now holds 1202 bytes
    EXPECT_EQ(path, ch->currentPath());
    logLine(*ch, "to the secondary");
    ch->flush();
    EXPECT_EQ(path + ".0", ch->currentPath());
    EXPECT_EQ("to the secondary\n", orlextest::readText(path + ".0")) << "deleted first";
    EXPECT_EQ(1202u, orlextest::readText(path).size());
    logLine(*ch, std::string(1100, 'b'));
    ch->flush();
    logLine(*ch, "back to the primary");
    ch->flush();
    EXPECT_EQ(path, ch->currentPath());
    EXPECT_EQ("back to the primary\n", orlextest::readText(path));
}

TEST(CacheFileChannel, NewerSecondaryFileIsContinued) {
    orlextest::TempDir dir;
    const std::string path = dir.file("n.log");
    orlextest::writeFile(path, "old\n");
    orlextest::writeFile(path + ".0", "new\n");
    Poco::File(path).setLastModified(Poco::Timestamp(0));
    {
        Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(path));
        logLine(*ch, "more");
    }
    EXPECT_EQ("new\nmore\n", orlextest::readText(path + ".0"));
    EXPECT_EQ("old\n", orlextest::readText(path));
}

TEST(CacheFileChannel, Properties) {
    orlextest::TempDir dir;
    Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(dir.file("p.log")));
    struct Case {
        const char* value;
        uint64_t limit;
    };
    const Case ok[] = {
        {"500K", 512000}, {"1M", 1048576}, {"100", 100}, {" 2 K", 2048}, {"never", 0}};
    for (const Case& c : ok) {
        ch->setProperty("rotation", c.value);
        EXPECT_EQ(c.limit, ch->rotationLimit()) << c.value;
        EXPECT_EQ(c.value, ch->getProperty("rotation"));
    }
    for (const char* bad : {"1k", "10G", "5 kilo"}) {
        EXPECT_THROW(ch->setProperty("rotation", bad), Poco::InvalidArgumentException) << bad;
        EXPECT_EQ("never", ch->getProperty("rotation"));
    }
    EXPECT_EQ(dir.file("p.log") + ".0", ch->getProperty("secondaryPath"));
    ch->setProperty("path", dir.file("q.log"));
    EXPECT_EQ(dir.file("p.log") + ".0", ch->getProperty("secondaryPath"));
    EXPECT_EQ("true", ch->getProperty("flush"));
    ch->setProperty("flush", "no");
    EXPECT_EQ("false", ch->getProperty("flush"));
    EXPECT_ANY_THROW(ch->setProperty("bogus", "1"));
}

TEST(CacheFileChannel, ConcurrentWritersLoseNoLine) {
    orlextest::TempDir dir;
    const std::string path = dir.file("m.log");
    {
        Poco::AutoPtr<CCacheFileChannel> ch(new CCacheFileChannel(path));
        ch->setProperty("rotation", "never");
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&ch, t] {
                for (int i = 0; i < 500; ++i) {
                    logLine(*ch, "thread " + std::to_string(t) + " line " + std::to_string(i));
                }
            });
        }
        for (auto& th : threads) {
            th.join();
        }
    }
    const std::string text = orlextest::readText(path);
    EXPECT_EQ(2000, std::count(text.begin(), text.end(), '\n'));
    EXPECT_EQ(std::string::npos, text.find("\r"));
}

}  // namespace
