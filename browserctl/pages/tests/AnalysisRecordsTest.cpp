// The analysis-channel record: its layout, the entry bound, and the mask an
// arming writes (bits 0 to 7 only).

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>
#include <memory>
#include <vector>

#include "browserctl/pages/analysis/AnalysisRecords.h"

using namespace pages::analysis;

namespace {

TEST(AnalysisChannelRecord, LayoutAndEntries) {
    std::vector<uint8_t> image(sizeof(SDK_ANALYSIS_CFG), 0);
    auto cfg = std::make_unique<SDK_ANALYSIS_CFG>();
    ASSERT_TRUE(pages::alarm::DecodeRecord(image.data(), image.size(), *cfg));
    cfg->count = 3;
    in_addr a{};
    ASSERT_EQ(::inet_pton(AF_INET, "192.168.1.200", &a), 1);
    cfg->channels[2].moduleAddress = a.s_addr;
    cfg->channels[15].handler.flags = 0xA5A5A5A5;
    ASSERT_TRUE(pages::alarm::EncodeRecord(*cfg, image.data(), image.size()));
    const size_t entry2 = 4 + 2 * 1528;
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + entry2 + 4, image.begin() + entry2 + 8),
              (std::vector<uint8_t>{0xC0, 0xA8, 0x01, 0xC8}));
    EXPECT_EQ(offsetof(SDK_ANALYSIS_CFG, channels[15]), 22924u);
    EXPECT_EQ(image[22924 + 1192], 0xA5);
    EXPECT_EQ(image[0], 3);
    EXPECT_FALSE(pages::alarm::DecodeRecord(image.data(), image.size() - 1, *cfg));

    // Entries exist below the count and below 16, whatever the count says.
    EXPECT_TRUE(AnalysisEntryValid(*cfg, 2));
    EXPECT_FALSE(AnalysisEntryValid(*cfg, 3));
    EXPECT_FALSE(AnalysisEntryValid(*cfg, -1));
    cfg->count = 31;
    EXPECT_TRUE(AnalysisEntryValid(*cfg, 15));
    EXPECT_FALSE(AnalysisEntryValid(*cfg, 16));
}

TEST(AnalysisChannelRecord, ArmingChangesBitsZeroToSevenOnly) {
    struct Case {
        const char* name;
        uint32_t current;
        uint32_t armed;
        uint32_t written;
    };
    const Case cases[] = {
        {"checked rules 1 and 3", 0x00000000, 0x0B, 0x0B},
        {"all rules", 0x00000000, 0xFF, 0xFF},
        {"disarm keeps smoke and fire", 0x000001FF, 0x00, 0x100},
        {"device bits kept", 0xABCD0100, 0xFF, 0xABCD01FF},
        {"bit 0 alone is not armed", 0x00000000, 0x01, 0x00},
        {"bit 0 follows the rules", 0x00000000, 0x40, 0x41},
        {"rearm replaces rule bits", 0x0000017F, 0x0B, 0x10B},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ArmedMask(c.current, c.armed), c.written) << c.name;
    }
}

}  // namespace
