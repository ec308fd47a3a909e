// The eight exported functions: slots, handles, kinds and the refusals.

#include <gtest/gtest.h>

#include "TestStreams.h"
#include "remux/RemuxExport.h"
#include "testing/Bytes.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using namespace remuxtest;
using orlextest::le32;
using orlextest::readFile;
using orlextest::TempDir;

namespace {

TEST(RemuxConvertApi, SixtyFourSlots) {
    for (int h = 1; h <= 64; ++h) {
        ASSERT_EQ(0, OpenConvert(1000 + h, 1 + h % 3)) << h;
    }
    EXPECT_EQ(-1, OpenConvert(2000, 1));
    EXPECT_EQ(0, OpenConvert(1001, 2));  // an open handle keeps its slot
    CloseConvert(1010);
    EXPECT_EQ(0, OpenConvert(2000, 1));
    EXPECT_EQ(-1, OpenConvert(2001, 1));
    CloseConvert(2000);
    for (int h = 1; h <= 64; ++h) {
        CloseConvert(1000 + h);
    }
}

TEST(RemuxConvertApi, UnknownKindsAndHandlesAreRefused) {
    for (int kind : {0, 4, -1}) {
        EXPECT_EQ(-1, OpenConvert(5, kind)) << kind;
    }
    unsigned char b[8] = {0, 0, 0, 1, 0x41, 0, 0, 0};
    unsigned char* data = nullptr;
    int length = 0;
    // Handle 0 is the free-slot marker, never a writer; 9 was never opened.
    for (int h : {0, 9}) {
        SCOPED_TRACE(h);
        EXPECT_EQ(-1, OpenConvert(h, h == 0 ? 1 : 4));
        EXPECT_EQ(-1, SetRecordFile(h, "/tmp/never-written"));
        EXPECT_EQ(-1, PushVideoFrame(h, b, 8, 0, 0));
        EXPECT_EQ(-1, PushAudioFrame(h, b, 8, 0));
        EXPECT_EQ(-1, GetFrame(h, &data, &length));
        SetVideoInfo(h, 0, 0, 0, 0);
        SetAudioInfo(h, 1, 8000, 1, 16);
        CloseConvert(h);
    }
    ASSERT_EQ(0, OpenConvert(6, 2));
    CloseConvert(6);
    EXPECT_EQ(-1, PushVideoFrame(6, b, 8, 0, 0));
}

TEST(RemuxConvertApi, GetFrameServesPsAndTsButNotAvi) {
    unsigned char b[8] = {0, 0, 0, 1, 0x41, 1, 2, 3};
    struct {
        int kind;
        int result;
        int length;
    } cases[] = {{1, 0, 16 + 19 + 1 + 8}, {2, 0, 188}, {3, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_EQ(0, OpenConvert(7, c.kind));
        SetVideoInfo(7, 0, 0, 0, 0);
        PushVideoFrame(7, b, 8, 1000, 1);
        unsigned char* data = nullptr;
        int length = -1;
        EXPECT_EQ(c.result, GetFrame(7, &data, &length));
        if (c.result == 0) {
            EXPECT_EQ(c.length, length);
            EXPECT_NE(nullptr, data);
        }
        CloseConvert(7);
    }
}

TEST(RemuxConvertApi, RecordFileInAMissingFolderFailsThenAGoodOneWorks) {
    TempDir dir;
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(0, OpenConvert(8, kind));
        EXPECT_EQ(-1, SetRecordFile(8, dir.file("missing/out").c_str()));
        EXPECT_EQ(-1, SetRecordFile(8, nullptr));
        EXPECT_EQ(0, SetRecordFile(8, dir.file("out" + std::to_string(kind)).c_str()));
        CloseConvert(8);
    }
}

// Opening a handle again finishes the writer it had: its file is complete.
TEST(RemuxConvertApi, ReopenFinishesTheOldWriter) {
    TempDir dir;
    std::string ts = dir.file("first.ts");
    std::string avi = dir.file("first.avi");
    unsigned char p[8] = {0, 0, 0, 1, 0x41, 1, 2, 3};
    ASSERT_EQ(0, OpenConvert(9, 2));
    ASSERT_EQ(0, SetRecordFile(9, ts.c_str()));
    ASSERT_EQ(0, PushVideoFrame(9, p, 8, 0, 0));
    ASSERT_EQ(0, OpenConvert(9, 3));
    EXPECT_EQ(3u * 188, readFile(ts).size());
    SetVideoInfo(9, 0, 0, 0, 0);
    ASSERT_EQ(0, SetRecordFile(9, avi.c_str()));
    Bytes key = cat({h264Sps(64, 48, 1, 50), h264Idr()});
    ASSERT_EQ(0, PushVideoFrame(9, key.data(), int(key.size()), 0, 0));
    ASSERT_EQ(0, OpenConvert(9, 1));
    Bytes file = readFile(avi);
    ASSERT_GT(file.size(), 12u);
    EXPECT_EQ("RIFF", std::string(file.begin(), file.begin() + 4));
    EXPECT_EQ(file.size() - 8, le32(file, 4));
    // The new writer is a PS writer.
    ASSERT_EQ(0, PushVideoFrame(9, p, 8, 0, 1));
    unsigned char* data = nullptr;
    int length = 0;
    ASSERT_EQ(0, GetFrame(9, &data, &length));
    EXPECT_EQ(0xBA, data[3]);
    CloseConvert(9);
}

}  // namespace
