// The remote record dialog's records: the query block's layout, the
// description text as a file record (good and malformed texts), the type
// texts, the playback type codes and the download names.

#include <gtest/gtest.h>

#include <cstring>

#include "bedrock/ByteOrder.h"
#include "browserctl/dialogs/RecFileRecords.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using namespace recfile;

TEST(RecFileRecords, QueryBlockLayout) {
    SearchQuery q;
    q.mode = kPictures;
    q.typeCode = 4;
    q.channel = 3;
    q.start = SDK_TIME{2024, 5, 1, 10, 20, 30};
    q.end = SDK_TIME{2024, 5, 2, 23, 59, 59};
    const std::string block = BuildQueryBlock(q);
    ASSERT_EQ(block.size(), 164U);
    const auto* p = reinterpret_cast<const uint8_t*>(block.data());
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 4);
    EXPECT_EQ(p[2], 3);
    EXPECT_EQ(p[3], 0);
    const uint32_t start[8] = {2024, 5, 1, 0, 10, 20, 30, 0};
    const uint32_t end[8] = {2024, 5, 2, 0, 23, 59, 59, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(ORLEX::Bytes::loadLE32(p + 4 + 4 * i), start[i]) << i;
        EXPECT_EQ(ORLEX::Bytes::loadLE32(p + 36 + 4 * i), end[i]) << i;
    }
    EXPECT_EQ(block.find_first_not_of('\0', 68), std::string::npos);
}

TEST(RecFileRecords, DescriptionTexts) {
    const SDK_FILEINFO f =
        DescriptionToFileInfo("0_2024-5-1-0-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_2048");
    EXPECT_EQ(f.channel, 0U);
    EXPECT_EQ(ListTimeText(f.startTime), "2024-05-01 00:00:00");
    EXPECT_EQ(ListTimeText(f.endTime), "2024-05-01 01:00:00");
    EXPECT_EQ(f.frameNum, 2048U);   // 132: the size in KB
    EXPECT_EQ(f.startCluster, 1U);  // 192: the file type
    EXPECT_EQ(f.fileName[0], '\0');

    // The carried words land where the record keeps them.
    const SDK_FILEINFO c =
        DescriptionToFileInfo("2_2024-5-1-0-0-0_2024-5-1-0-5-0_11_12_13_14_99_5_7");
    EXPECT_EQ(c.channel, 2U);
    EXPECT_EQ(c.fileSize, 11U);  // 184
    EXPECT_EQ(c.hint, 12U);      // 196
    EXPECT_EQ(c.driveNo, 13U);   // 188
    EXPECT_EQ(c.flags, 14U);     // 200

    const SDK_FILEINFO zero{};
    for (const char* bad : {"", "0_2024-5-1-0-0-0_2024-5-1-1-0-0_0_0_0_0_0_1",     // nine fields
                            "0_2024-5-1-0-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_2048_9",  // eleven
                            "0_2024-5-1-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_2048",      // five numbers
                            "x_2024-5-1-0-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_2048",
                            "0_2024-5-1-0-0-0_2024-5-1-1-0-0_0_0_0_0_0_1_99999999999"}) {
        const SDK_FILEINFO r = DescriptionToFileInfo(bad);
        EXPECT_EQ(std::memcmp(&r, &zero, sizeof r), 0) << bad;
    }
}

TEST(RecFileRecords, EntryTextStaysInsideItsEntry) {
    std::string answer(2 * kEntrySize, 'x');  // no terminator anywhere
    EXPECT_EQ(EntryText(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), 1),
              std::string(80, 'x'));
    EXPECT_EQ(EntryText(reinterpret_cast<const uint8_t*>(answer.data()), answer.size(), 2), "");
    EXPECT_EQ(EntryText(reinterpret_cast<const uint8_t*>(answer.data()), kEntrySize - 1, 0), "");
}

TEST(RecFileRecords, TypeTextsAndPlayCodes) {
    struct Case {
        uint32_t type;
        const char* recordings;
        const char* pictures;
        int id;
        int code;
    };
    const Case cases[] = {
        {0, "strLuXiang", "strTupian", 1051, 5},
        {1, "str_WAIBUBAOJING", "str_WAIBUBAOJING", 1052, 3},
        {2, "str_DONGTAIJIANCERECORD", "str_DONGTAIJIANCE", 1053, 2},
        {3, "CardRecord", "strBaojing", 1050, 6},
        {4, "str_SHOUDONGLUXIANG", "ManualPic", 729, 4},
        {5, "pageSecondStream", "strTupian", 140, 7},
        {6, "strLuXiang", "strTupian", 140, 0},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(TypeTextKey(TypeTexts::CommandRecordings, c.type), c.recordings) << c.type;
        EXPECT_STREQ(TypeTextKey(TypeTexts::CommandPictures, c.type), c.pictures) << c.type;
        EXPECT_EQ(TypeTextId(c.type), c.id) << c.type;
        EXPECT_EQ(PlayTypeCode(c.type, true), c.code) << c.type;
        EXPECT_EQ(PlayTypeCode(c.type, false), 0) << c.type;
    }
}

TEST(RecFileRecords, DownloadNamesNeverOverwrite) {
    orlextest::TempDir dir;
    const std::string folder = dir.path() + "/";
    EXPECT_EQ(TimeDigits("2024-05-01 08:30:00"), "20240501083000");
    EXPECT_EQ(UniqueFilePath(folder, "20240501083000", ".dav"), folder + "20240501083000.dav");
    ASSERT_TRUE(orlextest::writeFile(folder + "20240501083000.dav", "a"));
    EXPECT_EQ(UniqueFilePath(folder, "20240501083000", ".dav"), folder + "20240501083000_1.dav");
    ASSERT_TRUE(orlextest::writeFile(folder + "20240501083000_1.dav", "b"));
    EXPECT_EQ(UniqueFilePath(folder, "20240501083000", ".dav"), folder + "20240501083000_2.dav");
}
