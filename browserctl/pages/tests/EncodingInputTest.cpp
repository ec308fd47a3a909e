// The encoding page's arithmetic and input checks: the recommended range
// for both video standards, the size table's fallback row, the SVAC caps,
// the rounding, the custom bit-rate and I-frame normalisation, and the
// records of the small dialogs (extra OSD rows, audio settings, names).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/DialogRecords.h"
#include "browserctl/pages/media/EncodingInput.h"

namespace {

using namespace media;

TEST(EncodingInputTest, RecommendedRange) {
    struct Row {
        const char* name;
        const char* text;
        uint32_t fps;
        int standard;
        bool svac;
        uint32_t low, high, middle;
    };
    const Row rows[] = {
        // 704 x 576: 182 x 4 = 728 -> 768; 1040 x 4 = 4160 -> 4096; 2432 -> 2560.
        {"D1 at 25 fps, standard 0", "D1", 25, 0, false, 768, 4096, 2560},
        // 704 x 480: 182 x 3.33 = 606 -> 640; 3466 -> 3584; 2112 -> 2048.
        {"D1 at 25 fps, standard 1", "d1", 25, 1, false, 640, 3584, 2048},
        {"5MP has no row: D1's", "5MP", 25, 0, false, 768, 4096, 2560},
        // 1280 x 1024 at 30: 2818 -> 3072; 16137 -> 16384; 9728 -> 10240.
        {"1080P row at 30 fps", "1080P", 30, 0, false, 3072, 16384, 10240},
        {"SVAC caps high", "1080P", 30, 0, true, 3072, 10240, 10240},
        // 1920 x 1200: 4954 -> 5120; 28363 -> 28672; 16896 -> 16384 (the middle is not capped).
        {"SVAC caps low and high, not the middle", "3MP", 30, 0, true, 3072, 10240, 16384},
        {"3MP uncapped", "3MP", 30, 0, false, 5120, 28672, 16384},
        // Below 4 a value stays; with a step of 1 every value gains 1 (half a step is 0).
        {"1 fps", "QCIF", 1, 0, false, 1, 10, 6},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        BitRateRange got = RecommendBitRate(r.text, r.fps, r.standard, r.svac);
        EXPECT_EQ(got.low, r.low);
        EXPECT_EQ(got.high, r.high);
        EXPECT_EQ(got.middle, r.middle);
    }
}

TEST(EncodingInputTest, Rounding) {
    const std::pair<uint32_t, uint32_t> rows[] = {
        {0, 0},   {3, 3},     {4, 5},     {5, 6},       {7, 8},         {9, 10},
        {11, 12}, {728, 768}, {700, 640}, {4160, 4096}, {0xFFFFFFFF, 0}  // the top bit's step: the
                                                                         // sum wraps as unsigned
                                                                         // arithmetic does
    };
    for (auto [in, out] : rows) {
        EXPECT_EQ(RoundBitRate(in), out) << in;
    }
    EXPECT_EQ(AdviceRow("wuxga"), 15);
    EXPECT_EQ(AdviceRow(""), 0);
}

TEST(EncodingInputTest, CustomBitRateAndIFrame) {
    struct Row {
        std::string text;
        bool rewritten;
        std::string out;
        int value;
    };
    const Row bitRates[] = {
        {"0", true, "10", 10},
        {"99999", true, "16000", 16000},
        {"012", true, "12", 12},
        {"500", false, "500", 500},
        {"", true, "10", 10},
        {"5a", true, "10", 10},
        {"16000", false, "16000", 16000},
    };
    for (Row r : bitRates) {
        SCOPED_TRACE(r.text);
        int value = 0;
        EXPECT_EQ(NormaliseBitRateText(&r.text, &value), r.rewritten);
        EXPECT_EQ(r.text, r.out);
        EXPECT_EQ(value, r.value);
    }
    struct IFrame {
        std::string text;
        int minimum;
        std::string out;
        int value;
    };
    const IFrame iframes[] = {
        {"1", 2, "2", 2},       {"1", 1, "1", 1},  {"0", 1, "1", 1},
        {"150", 2, "100", 100}, {"07", 1, "7", 7},
    };
    for (IFrame r : iframes) {
        SCOPED_TRACE(r.text);
        int value = 0;
        NormaliseIFrameText(&r.text, r.minimum, &value);
        EXPECT_EQ(r.text, r.out);
        EXPECT_EQ(value, r.value);
    }
}

TEST(DialogRecordsTest, ExOsdRows) {
    std::vector<uint8_t> record(kExOsdSize, 0xEE);
    JoinExOsdRows({"", "", "", "", ""}, 3, record.data(), record.size());
    EXPECT_EQ(ORLEX::Bytes::loadLE32(record.data()), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(record.data() + 4)), ";;;;;");
    EXPECT_EQ(record[4 + 5], 0);
    EXPECT_EQ(record.back(), 0);

    const std::string stored = "a;b;c;d;e;f;g;";
    std::vector<uint8_t> six(kExOsdSize, 0);
    std::copy(stored.begin(), stored.end(), six.begin() + 4);
    auto rows = SplitExOsdRows(six.data(), six.size());
    EXPECT_EQ(rows[0], "a");
    EXPECT_EQ(rows[4], "e");
    // Five full rows of 62 bytes: 315 bytes with the separators, inside 320.
    JoinExOsdRows({std::string(62, 'x'), std::string(62, 'x'), std::string(62, 'x'),
                   std::string(62, 'x'), std::string(62, 'x')},
                  0, record.data(), record.size());
    EXPECT_EQ(SplitExOsdRows(record.data(), record.size())[4], std::string(62, 'x'));
    // A record whose text fills all 320 bytes without a terminator stays inside.
    std::vector<uint8_t> full(kExOsdSize, 'y');
    EXPECT_EQ(SplitExOsdRows(full.data(), full.size())[0].size(), 320u);
    EXPECT_EQ(SplitExOsdRows(full.data(), 3)[0], "");

    EXPECT_EQ(CutExOsdRow(std::string(70, 'a')).size(), 62u);
    EXPECT_EQ(CutExOsdRow(std::string(62, 'a')).size(), 62u);
    // "中" is 3 bytes: 20 of them are 60, the 21st would pass 62.
    std::string wide;
    for (int i = 0; i < 22; ++i) {
        wide += "中";
    }
    EXPECT_EQ(CutExOsdRow(wide).size(), 60u);
}

TEST(DialogRecordsTest, AudioSettingsAndNames) {
    std::vector<uint8_t> record(kAudioRecordSize, 0x11);
    ORLEX::Bytes::storeLE32(record.data() + 12, 150);
    ORLEX::Bytes::storeLE32(record.data() + 16, static_cast<uint32_t>(-5));
    AudioSettings s = DecodeAudioSettings(record.data(), record.size());
    EXPECT_EQ(s.volume1, 100);
    EXPECT_EQ(s.volume2, 0);
    s.volume1 = 150;
    EncodeAudioSettings(s, record.data(), record.size());
    EXPECT_EQ(ORLEX::Bytes::loadLE32(record.data() + 12), 100u);
    EXPECT_EQ(record[24], 0x11);  // the rest kept
    EXPECT_EQ(DecodeAudioSettings(record.data(), 10).volume1, 0);

    std::vector<uint8_t> names(kChannelNamesSize, 0x41);
    EXPECT_TRUE(SetChannelNameAt(names.data(), names.size(), 31, std::string(40, 'n')));
    EXPECT_EQ(ChannelNameAt(names.data(), names.size(), 31), std::string(31, 'n'));
    EXPECT_EQ(names[4 + 36 * 31 + 4 + 31], 0);
    EXPECT_EQ(ChannelNameAt(names.data(), names.size(), 0), std::string(32, 'A'));
    EXPECT_FALSE(SetChannelNameAt(names.data(), names.size(), 32, "x"));
    EXPECT_FALSE(SetChannelNameAt(names.data(), 100, 5, "x"));
    EXPECT_EQ(ChannelNameAt(names.data(), names.size(), -1), "");
}

}  // namespace
