#include <gtest/gtest.h>

#include <stdlib.h>

#include "testing/FfmpegStreams.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using namespace orlextest;

namespace {

// Each test gets its own cache, so it sees the set being made.
class FfmpegStreamsTest : public ::testing::Test {
protected:
    void SetUp() override { setenv("ORLEX_TEST_CACHE", m_cache.path().c_str(), 1); }
    void TearDown() override { unsetenv("ORLEX_TEST_CACHE"); }
    TempDir m_cache{"testsupport-cache"};
};

const std::vector<std::vector<std::string>> kCommands = {
    {"-f", "lavfi", "-i", "testsrc=size=64x48:rate=25", "-frames:v", "5", "-c:v", "libx264", "-bf",
     "0", "-f", "h264", "a.h264"},
    {"-i", "a.h264", "-c", "copy", "-f", "mpegts", "a.ts"},  // reads the first output
};

}  // namespace

TEST_F(FfmpegStreamsTest, SetIsMadeOnceAndReused) {
    StreamSet a = makeStreams("tiny", kCommands);
    ASSERT_TRUE(a.ok()) << a.error();
    EXPECT_EQ(0u, a.dir().find(m_cache.path() + "/tiny-"));
    EXPECT_FALSE(a.read("a.h264").empty());
    EXPECT_FALSE(a.read("a.ts").empty());
    // A reused set is the same folder, not encoded again.
    ASSERT_TRUE(writeFile(a.path("marker"), std::string("kept")));
    StreamSet b = makeStreams("tiny", kCommands);
    ASSERT_TRUE(b.ok());
    EXPECT_EQ(a.dir(), b.dir());
    EXPECT_EQ("kept", readText(b.path("marker")));
    // Other commands: another set.
    auto other = kCommands;
    other[0][5] = "3";  // -frames:v
    StreamSet c = makeStreams("tiny", other);
    ASSERT_TRUE(c.ok()) << c.error();
    EXPECT_NE(a.dir(), c.dir());
}

TEST_F(FfmpegStreamsTest, FailedSetReportsAndIsNotKept) {
    StreamSet s = makeStreams("bad", {{"-i", "missing.h264", "out.ts"}});
    EXPECT_FALSE(s.ok());
    EXPECT_NE(std::string::npos, s.error().find("missing.h264")) << s.error();
    StreamSet again = makeStreams("bad", {{"-i", "missing.h264", "out.ts"}});
    EXPECT_FALSE(again.ok());
}

TEST_F(FfmpegStreamsTest, ProbeAsValuesAndJson) {
    StreamSet s = makeStreams("tiny", kCommands);
    ASSERT_TRUE(s.ok()) << s.error();
    auto kv =
        ffprobeValues(s.path("a.ts"), {"-count_frames", "-select_streams", "v:0", "-show_entries",
                                       "stream=codec_name,width,height,nb_read_frames"});
    EXPECT_EQ("h264", kv["codec_name"]) << kv["error"];
    EXPECT_EQ("64", kv["width"]);
    EXPECT_EQ("48", kv["height"]);
    EXPECT_EQ("5", kv["nb_read_frames"]);
    EXPECT_EQ(0u, kv.count("error"));
    std::string json = ffprobeJson(s.path("a.ts"), {"-show_entries", "stream=codec_name"});
    EXPECT_NE(std::string::npos, json.find("\"codec_name\": \"h264\"")) << json;
    EXPECT_NE("",
              ffprobeValues(s.path("missing"), {"-show_entries", "stream=codec_name"})["error"]);
    EXPECT_EQ("", decodeMessages(s.path("a.ts")));
    EXPECT_NE("", decodeMessages(s.path("missing")));
}
