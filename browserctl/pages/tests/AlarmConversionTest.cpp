// The alarm records' conversions between the full and the compact form: the
// cases the device's rules single out, and random records of both forms.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>

#include "browserctl/pages/alarm/AlarmConversion.h"

using namespace pages::alarm;

namespace {

template <class Record>
std::unique_ptr<Record> Zeroed() {
    auto r = std::make_unique<Record>();
    std::memset(r.get(), 0, sizeof(Record));
    return r;
}

template <class Record>
std::unique_ptr<Record> Random(uint32_t seed) {
    auto r = std::make_unique<Record>();
    std::mt19937 random(seed);
    auto* bytes = reinterpret_cast<uint8_t*>(r.get());
    for (size_t i = 0; i < sizeof(Record); ++i) {
        bytes[i] = static_cast<uint8_t>(random());
    }
    return r;
}

template <class Record>
bool SameBytes(const Record& a, const Record& b) {
    return std::memcmp(&a, &b, sizeof(Record)) == 0;
}

std::unique_ptr<SDK_ALARM_CFG_EX> AllToCompact(const SDK_ALARM_CFG_ALL& full,
                                               const SDK_EXCEPTION_CFG& kind4) {
    auto compact = Zeroed<SDK_ALARM_CFG_EX>();
    AlarmInputsToCompact(full, *compact);
    DetectionToCompact(full, *compact);
    ExceptionsToCompact(full, kind4, *compact);
    return compact;
}

void AllToFull(const SDK_ALARM_CFG_EX& compact, SDK_ALARM_CFG_ALL& full, SDK_EXCEPTION_CFG& kind4,
               FlagWord form) {
    AlarmInputsToFull(compact, full, form);
    DetectionToFull(compact, full, form);
    ExceptionsToFull(compact, full, kind4, form);
}

}  // namespace

TEST(AlarmConversionTest, ListsBecomeMasksOfTheirFirstSixteenChannels) {
    auto full = Zeroed<SDK_ALARM_CFG_ALL>();
    uint8_t* records = full->inputs[0].handler.records;
    records[0] = 1;
    records[1] = 0;
    records[2] = 2;
    auto compact = Zeroed<SDK_ALARM_CFG_EX>();
    AlarmInputsToCompact(*full, *compact);
    EXPECT_EQ(compact->inputs[0].handler.recordMask, 0b101u);

    compact->inputs[0].handler.tourMask = (1u << 20) | (1u << 15);
    auto back = Zeroed<SDK_ALARM_CFG_ALL>();
    AlarmInputsToFull(*compact, *back, FlagWord::Rebuild);
    const SDK_EVENT_HANDLER& h = back->inputs[0].handler;
    EXPECT_EQ(h.records[0], 1);
    EXPECT_EQ(h.records[1], 0);
    EXPECT_EQ(h.records[2], 1);
    // Bit 20 has no byte in the full form; bit 15 is channel 16.
    EXPECT_EQ(h.tours[15], 1);
    AlarmInputsToCompact(*back, *compact);
    EXPECT_EQ(compact->inputs[0].handler.tourMask, 1u << 15);
}

TEST(AlarmConversionTest, MotionGridKeepsItsSizeButCopiesOnlyCellsInsideThirtyTwo) {
    auto full = Zeroed<SDK_MOTION_CFG>();
    full->rows = 40;
    full->columns = 10;
    std::memset(full->grid, 1, sizeof(full->grid));
    auto compact = Zeroed<SDK_MOTION_CFG_EX>();
    MotionToCompact(*full, *compact);
    EXPECT_EQ(compact->rows, 40);
    EXPECT_EQ(compact->columns, 10);
    struct Cell {
        int row, column, expected;
    } cells[] = {{0, 0, 1}, {31, 9, 1}, {31, 10, 0}, {5, 31, 0}};
    for (const Cell& c : cells) {
        EXPECT_EQ(compact->grid[c.row][c.column], c.expected) << c.row << "," << c.column;
    }
    // Back: a compact size beyond the grid (or below zero) copies within it.
    compact->rows = -3;
    auto back = Zeroed<SDK_MOTION_CFG>();
    MotionToFull(*compact, *back, FlagWord::Rebuild);
    EXPECT_EQ(back->grid[0][0], 0);
    compact->rows = 1000;
    compact->columns = 1000;
    std::memset(compact->grid, 1, sizeof(compact->grid));
    MotionToFull(*compact, *back, FlagWord::Rebuild);
    EXPECT_EQ(back->rows, 1000);
    EXPECT_EQ(back->grid[31][31], 1);
}

TEST(AlarmConversionTest, FlagBitsTheCompactFormCannotHoldDependOnTheForm) {
    struct Case {
        const char* name;
        FlagWord form;
        uint32_t targetFlags;  // the full record converted into
        uint32_t inputFlags;   // alarm input 0 after the round trip
        uint32_t motionFlags;  // motion 0 after the round trip
    } cases[] = {
        // A zeroed target: only the bits with action words come back, never FTP.
        {"zeroed target", FlagWord::Rebuild, 0, kActRecord | kActMail, kActRecord | kActMail},
        // Merging into the record as read: bits 0, 9, 31 stay; motion's FTP from its word.
        {"merge", FlagWord::Merge, 0x80000201u | kActFtp,
         0x80000201u | kActFtp | kActRecord | kActMail,
         0x80000201u | kActFtp | kActRecord | kActMail},
    };
    for (const Case& c : cases) {
        auto full = Zeroed<SDK_ALARM_CFG_ALL>();
        uint32_t flags = 0x80000201u | kActFtp | kActRecord | kActMail;
        full->inputs[0].handler.flags = flags;
        full->motion[0].handler.flags = flags;
        auto compact = Zeroed<SDK_ALARM_CFG_EX>();
        AlarmInputsToCompact(*full, *compact);
        DetectionToCompact(*full, *compact);
        EXPECT_EQ(compact->motion[0].handler.ftp, 1) << c.name;
        EXPECT_EQ(compact->inputs[0].handler.ftp, 0) << c.name;  // inputs leave it alone

        auto back = Zeroed<SDK_ALARM_CFG_ALL>();
        back->inputs[0].handler.flags = c.targetFlags;
        back->motion[0].handler.flags = c.targetFlags;
        AlarmInputsToFull(*compact, *back, c.form);
        DetectionToFull(*compact, *back, c.form);
        EXPECT_EQ(back->inputs[0].handler.flags, c.inputFlags) << c.name;
        EXPECT_EQ(back->motion[0].handler.flags, c.motionFlags) << c.name;
    }
    // Merge: a cleared FTP word clears bit 7 of a detection entry, not of an input.
    auto compact = Zeroed<SDK_ALARM_CFG_EX>();
    auto back = Zeroed<SDK_ALARM_CFG_ALL>();
    back->blind[2].handler.flags = kActFtp;
    back->inputs[2].handler.flags = kActFtp;
    DetectionToFull(*compact, *back, FlagWord::Merge);
    AlarmInputsToFull(*compact, *back, FlagWord::Merge);
    EXPECT_EQ(back->blind[2].handler.flags, 0u);
    EXPECT_EQ(back->inputs[2].handler.flags, kActFtp);
}

TEST(AlarmConversionTest, EntryFieldsGoToTheirWordsByRole) {
    auto full = Zeroed<SDK_ALARM_CFG_ALL>();
    auto kind4 = Zeroed<SDK_EXCEPTION_CFG>();
    full->inputs[1].byte0 = 1;  // sensor type
    full->inputs[1].byte1 = 1;  // enable
    full->videoLoss[3].byte0 = 1;
    full->videoLoss[3].byte1 = 9;  // not carried
    full->blind[4].byte0 = 1;
    full->blind[4].byte1 = 5;
    full->exception2.byte0 = 1;
    full->exception2.byte1 = 80;
    full->exception1.byte0 = 1;
    full->exception3.enable = 1;
    kind4->enable = 1;
    full->inputs[1].schedule[41].endHour = 300;
    full->inputs[1].schedule[41].flags = -1;
    full->inputs[1].handler.byte228 = 0xA5;
    full->inputs[1].handler.debounce = 600;
    full->inputs[1].handler.ptz.links[15] = {3, 255};

    auto compact = Zeroed<SDK_ALARM_CFG_EX>();
    compact->exceptions[3].word12 = 7;  // kinds 3 and 4 keep word 12 and schedule
    compact->exceptions[4].schedule[0].endHour = 23;
    compact->inputs[1].word12 = 7;  // the other entries' word 12 becomes 0
    AlarmInputsToCompact(*full, *compact);
    DetectionToCompact(*full, *compact);
    ExceptionsToCompact(*full, *kind4, *compact);

    EXPECT_EQ(compact->inputs[1].enable, 1);
    EXPECT_EQ(compact->inputs[1].level, 1);
    EXPECT_EQ(compact->inputs[1].word12, 0u);
    EXPECT_EQ(compact->inputs[1].schedule[41].endHour, 44);  // 300 stored as its low 8 bits
    EXPECT_EQ(compact->inputs[1].schedule[41].flags, 0xFFFFFFFFu);
    EXPECT_EQ(compact->inputs[1].handler.word216, 0xA5u);
    EXPECT_EQ(compact->inputs[1].handler.debounce, 600);
    EXPECT_EQ(compact->inputs[1].handler.ptz.links[15].number, 255);
    EXPECT_EQ(compact->videoLoss[3].enable, 1);
    EXPECT_EQ(compact->videoLoss[3].level, 0);
    EXPECT_EQ(compact->blind[4].level, 5);
    EXPECT_EQ(compact->exceptions[2].level, 80);
    EXPECT_EQ(compact->exceptions[1].enable, 1);
    EXPECT_EQ(compact->exceptions[0].enable, 0);
    EXPECT_EQ(compact->exceptions[3].enable, 1);
    EXPECT_EQ(compact->exceptions[3].word12, 7u);
    EXPECT_EQ(compact->exceptions[4].enable, 1);
    EXPECT_EQ(compact->exceptions[4].schedule[0].endHour, 23);

    auto back = Zeroed<SDK_ALARM_CFG_ALL>();
    auto back4 = Zeroed<SDK_EXCEPTION_CFG>();
    AllToFull(*compact, *back, *back4, FlagWord::Rebuild);
    EXPECT_EQ(back->inputs[1].schedule[41].endHour, 44);
    EXPECT_EQ(back->exception2.byte1, 80);
    EXPECT_EQ(back->exception1.byte0, 1);
    EXPECT_EQ(back->videoLoss[3].byte1, 0);
    EXPECT_EQ(back->exception3.enable, 1);
    EXPECT_EQ(back4->enable, 1);
    EXPECT_EQ(back->inputs[1].handler.byte228, 0xA5);
}

// A converted record converts back to itself: every field both forms hold
// survives, whatever the bytes were.
TEST(AlarmConversionTest, RandomRecordsSurviveTheRoundTripInEveryFieldBothFormsHold) {
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        auto full = Random<SDK_ALARM_CFG_ALL>(seed);
        auto kind4 = Random<SDK_EXCEPTION_CFG>(seed + 100);
        auto compact = AllToCompact(*full, *kind4);

        // Into a zeroed target and into the record as read, both give the same compact form.
        for (FlagWord form : {FlagWord::Rebuild, FlagWord::Merge}) {
            auto back = form == FlagWord::Merge ? std::make_unique<SDK_ALARM_CFG_ALL>(*full)
                                                : Zeroed<SDK_ALARM_CFG_ALL>();
            auto back4 = form == FlagWord::Merge ? std::make_unique<SDK_EXCEPTION_CFG>(*kind4)
                                                 : Zeroed<SDK_EXCEPTION_CFG>();
            AllToFull(*compact, *back, *back4, form);
            auto again = AllToCompact(*back, *back4);
            if (form == FlagWord::Rebuild) {
                // Without the FTP bit the detection entries' FTP words come back 0.
                for (int c = 0; c < kFullChannels; ++c) {
                    compact->motion[c].handler.ftp = again->motion[c].handler.ftp;
                    compact->videoLoss[c].handler.ftp = again->videoLoss[c].handler.ftp;
                    compact->blind[c].handler.ftp = again->blind[c].handler.ftp;
                }
            }
            EXPECT_TRUE(SameBytes(*compact, *again)) << "seed " << seed;
            compact = AllToCompact(*full, *kind4);
        }

        // Merging into the record as read leaves every byte a page does not own.
        auto merged = std::make_unique<SDK_ALARM_CFG_ALL>(*full);
        auto merged4 = std::make_unique<SDK_EXCEPTION_CFG>(*kind4);
        AllToFull(*compact, *merged, *merged4, FlagWord::Merge);
        EXPECT_EQ(merged->reserved0, full->reserved0);
        EXPECT_TRUE(SameBytes(merged->inputs[20], full->inputs[20]));
        EXPECT_EQ(merged->inputs[3].reserved2[1], full->inputs[3].reserved2[1]);
        EXPECT_EQ(merged->motion[7].handler.reserved229[50],
                  full->motion[7].handler.reserved229[50]);
        EXPECT_EQ(merged->motion[7].handler.flags, full->motion[7].handler.flags);
        EXPECT_EQ(merged->exception3.handler.flags, full->exception3.handler.flags);
        EXPECT_EQ(merged4->reserved0, kind4->reserved0);
        EXPECT_EQ(merged->videoLoss[5].byte1, full->videoLoss[5].byte1);
    }
}

TEST(AlarmConversionTest, CodecRefusesShortImages) {
    std::vector<uint8_t> image(sizeof(SDK_ALARM_CFG_EX) - 1, 0xFF);
    auto compact = Zeroed<SDK_ALARM_CFG_EX>();
    EXPECT_FALSE(DecodeRecord(image.data(), image.size(), *compact));
    EXPECT_EQ(compact->inputs[0].enable, 0);
    EXPECT_FALSE(EncodeRecord(*compact, image.data(), image.size()));
    image.push_back(0xFF);
    EXPECT_TRUE(DecodeRecord(image.data(), image.size(), *compact));
    EXPECT_EQ(compact->reserved134636, 0xFFFFFFFFu);
}
