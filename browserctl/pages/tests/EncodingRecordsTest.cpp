// The encoding records: the stream-entry mappings field by field, the
// conversions of command 87 into the working layout and back (round trip,
// the channel's slices only, the gain word, the mask count, regions 8..15),
// the copy subset, and the ability decoders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <set>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/EncodingRecords.h"

namespace {

using namespace media;

std::vector<uint8_t> Pattern(int seed, size_t size) {
    std::vector<uint8_t> r(size);
    for (size_t i = 0; i < size; ++i) {
        r[i] = static_cast<uint8_t>((seed + 7 * i) & 0xFF);
    }
    return r;
}

Span S(std::vector<uint8_t>& v) {
    return Span{v.data(), v.size()};
}
ConstSpan C(const std::vector<uint8_t>& v) {
    return ConstSpan(v.data(), v.size());
}

struct Working {
    std::vector<uint8_t> channel = Named(Pattern(3, kChannelRecordSize), "Lobby");
    std::vector<uint8_t> mask = Pattern(5, kMaskRecordSize);
    std::vector<uint8_t> system = Pattern(9, kSystemInfoSize);

    static std::vector<uint8_t> Named(std::vector<uint8_t> r, const std::string& name) {
        std::fill(r.begin() + 4, r.begin() + 68, 0);
        std::copy(name.begin(), name.end(), r.begin() + 4);
        return r;
    }
};

// Entry offset, width in the entry, block offset (or extension offset), width in the block.
struct StreamField {
    const char* name;
    size_t entryAt;
    size_t blockAt;
    int blockWidth;
    bool extension;
};
constexpr StreamField kStreamFields[] = {
    {"video", 44, 0, 1, false},       {"control", 12, 1, 1, false},
    {"frame rate", 20, 2, 1, false},  {"resolution", 8, 4, 1, false},
    {"quality", 16, 5, 1, false},     {"bit rate", 24, 6, 2, false},
    {"audio", 48, 8, 1, false},       {"I-frame", 28, 20, 1, false},
    {"ext word 0", 32, 0, 4, true},   {"ext word 1", 36, 4, 4, true},
    {"capture left", 40, 8, 1, true}, {"capture right", 41, 9, 1, true},
    {"ext bytes", 42, 10, 2, true},
};

uint32_t Load(const std::vector<uint8_t>& r, size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) {
        v = (v << 8) | r.at(at + static_cast<size_t>(i));
    }
    return v;
}

TEST(EncodingRecordsTest, StreamEntryMapsEveryFieldOfBothStreams) {
    const std::vector<uint8_t> entry = Pattern(11, kStreamEntrySize);
    const std::pair<size_t, size_t> streams[] = {{cr::kMain, cr::kMainExtension},
                                                 {cr::kExtra, cr::kExtraExtension}};
    for (auto [blockAt, extAt] : streams) {
        SCOPED_TRACE(blockAt);
        std::vector<uint8_t> channel(kChannelRecordSize, 0xEE);
        EntryToBlock(C(entry), S(channel), blockAt, extAt);
        std::vector<uint8_t> back(kStreamEntrySize, 0xAA);
        BlockToEntry(C(channel), blockAt, extAt, Span{back.data(), back.size()});
        for (const StreamField& f : kStreamFields) {
            SCOPED_TRACE(f.name);
            const size_t at = (f.extension ? extAt : blockAt) + f.blockAt;
            // The working byte (or u16) is the entry's low part ...
            EXPECT_EQ(Load(channel, at, f.blockWidth), Load(entry, f.entryAt, f.blockWidth));
            // ... and goes back zero-extended into the u32; extensions byte for byte.
            const int entryWidth = f.extension ? f.blockWidth : 4;
            EXPECT_EQ(Load(back, f.entryAt, entryWidth), Load(channel, at, f.blockWidth));
        }
        // +0 and the codec stay as they were.
        EXPECT_EQ(Load(back, 0, 4), 0xAAAAAAAAu);
        EXPECT_EQ(Load(back, entry::kCodec, 4), 0xAAAAAAAAu);
    }
}

// The working layout written into command 87 and read back is the same
// layout; the write touches only channel ch's slices.
TEST(EncodingRecordsTest, WorkingLayoutRoundTripsThroughTheChannelsSlices) {
    for (int ch : {0, 5, 31}) {
        SCOPED_TRACE(ch);
        Working w;
        std::vector<uint8_t> all(kEncodeAllSize, 0);
        ASSERT_TRUE(WorkingToEncodeAll(C(w.channel), C(w.mask), ch, S(all)));

        const std::pair<size_t, size_t> slices[] = {
            {all::kNames, all::kNameSize},          {all::kMainEntries, kStreamEntrySize},
            {all::kColours, 2 * all::kColourSize},  {all::kTimeTitles, all::kTitleSize},
            {all::kChannelTitles, all::kTitleSize}, {all::kMasks, all::kMaskSize},
        };
        std::set<size_t> mine;
        for (auto [base, size] : slices) {
            for (size_t i = 0; i < size; ++i) {
                mine.insert(base + static_cast<size_t>(ch) * size + i);
            }
        }
        for (size_t i = 0; i < all.size(); ++i) {
            if (all[i] != 0 && mine.count(i) == 0) {
                ADD_FAILURE() << "byte " << i << " outside the channel's slices";
                break;
            }
        }

        Working r;
        std::vector<uint8_t> before = r.mask;
        ASSERT_TRUE(EncodeAllToWorking(C(all), ch, S(r.channel), S(r.mask), S(r.system)));
        std::vector<uint8_t> again(kEncodeAllSize, 0);
        WorkingToEncodeAll(C(r.channel), C(r.mask), ch, S(again));
        EXPECT_EQ(again, all);

        // What the conversion carries arrives unchanged.
        EXPECT_TRUE(
            std::equal(w.channel.begin() + 4, w.channel.begin() + 36, r.channel.begin() + 4));
        for (size_t at : {size_t{212}, size_t{248}}) {
            EXPECT_TRUE(std::equal(w.channel.begin() + static_cast<long>(at),
                                   w.channel.begin() + static_cast<long>(at) + 31,
                                   r.channel.begin() + static_cast<long>(at)));
            EXPECT_EQ(r.channel[at + colour::kGainEnable],
                      w.channel[at + colour::kGainEnable] ? 1 : 0);
            EXPECT_EQ(r.channel[at + colour::kGain], w.channel[at + colour::kGain] & 0x7F);
            EXPECT_EQ(r.channel[at + colour::kAperture], w.channel[at + colour::kAperture]);
        }
        EXPECT_TRUE(
            std::equal(w.channel.begin() + 284, w.channel.begin() + 309, r.channel.begin() + 284));
        EXPECT_TRUE(
            std::equal(w.channel.begin() + 312, w.channel.begin() + 337, r.channel.begin() + 312));
        // Regions 0..7 (their fields), regions 8..15 untouched.
        for (int reg = 0; reg < 16; ++reg) {
            const size_t at = mr::kRegions + static_cast<size_t>(reg) * mr::kRegionSize;
            const std::vector<uint8_t>& expected = reg < 8 ? w.mask : before;
            SCOPED_TRACE(reg);
            EXPECT_EQ(Load(r.mask, at, 4), Load(expected, at, 4));
            EXPECT_EQ(Load(r.mask, at + 12, 4), Load(expected, at + 12, 4));
            EXPECT_EQ(Load(r.mask, at + mr::kWord, 4), Load(expected, at + mr::kWord, 4));
            EXPECT_EQ(r.mask[at + mr::kShow], expected[at + mr::kShow]);
        }
        EXPECT_EQ(r.mask[mr::kSetting], ShownMaskRegions(C(w.mask)));
    }
}

TEST(EncodingRecordsTest, LongNamesAreCutWithTheirTerminator) {
    struct Row {
        const char* name;
        std::string ansi;
        std::string expected;
    };
    std::string wide;  // 16 GBK characters, 32 bytes
    for (int i = 0; i < 16; ++i) {
        wide += "\xD6\xD0";
    }
    const Row rows[] = {
        {"ends inside its 32 bytes", "Gate", "Gate"},
        {"40 bytes: 31 and the terminator", std::string(40, 'a'), std::string(31, 'a')},
        {"32 bytes of double-byte characters: 15 of them", wide, wide.substr(0, 30)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Working w;
        w.channel = Working::Named(w.channel, row.ansi);
        std::vector<uint8_t> all(kEncodeAllSize, 0xEE);
        WorkingToEncodeAll(C(w.channel), C(w.mask), 7, S(all));
        const char* slot = reinterpret_cast<const char*>(all.data() + all::kNames + 7 * 32);
        EXPECT_EQ(std::string(slot, strnlen(slot, 32)), row.expected);
        EXPECT_LT(strnlen(slot, 32), 32u);
    }
}

TEST(EncodingRecordsTest, GainWordReadsAndWritesBack) {
    struct Row {
        uint32_t word;
        uint8_t enable, gain;
    };
    const Row rows[] = {{0x85, 1, 5}, {0x05, 0, 5}, {0xFF, 1, 0x7F}, {0x80, 1, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.word);
        std::vector<uint8_t> all(kEncodeAllSize, 0);
        const size_t at = all::kColours + 2 * (2 * all::kColourSize) + 44;  // channel 2, block 0
        ORLEX::Bytes::storeLE32(all.data() + at, row.word);
        Working w;
        EncodeAllToWorking(C(all), 2, S(w.channel), S(w.mask), S(w.system));
        EXPECT_EQ(w.channel[cr::kColour + colour::kGainEnable], row.enable);
        EXPECT_EQ(w.channel[cr::kColour + colour::kGain], row.gain);
        std::vector<uint8_t> back(kEncodeAllSize, 0);
        WorkingToEncodeAll(C(w.channel), C(w.mask), 2, S(back));
        EXPECT_EQ(ORLEX::Bytes::loadLE32(back.data() + at), row.word);
    }
}

TEST(EncodingRecordsTest, MaskCountIsTheShownRegionsAmongTheFirstEight) {
    struct Row {
        const char* name;
        std::vector<int> shown;
        uint32_t count;
    };
    const Row rows[] = {
        {"all hidden", {}, 0}, {"two", {0, 7}, 2}, {"beyond 8 not counted", {3, 8, 15}, 1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Working w;
        for (int r = 0; r < 16; ++r) {
            w.mask[mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize + mr::kShow] = 0;
        }
        for (int r : row.shown) {
            w.mask[mr::kRegions + static_cast<size_t>(r) * mr::kRegionSize + mr::kShow] = 1;
        }
        std::vector<uint8_t> all(kEncodeAllSize, 0xCC);
        WorkingToEncodeAll(C(w.channel), C(w.mask), 1, S(all));
        EXPECT_EQ(ORLEX::Bytes::loadLE32(all.data() + all::kMasks + all::kMaskSize), row.count);
    }
}

TEST(EncodingRecordsTest, CopyCarriesTheSettingsAndKeepsCodecExtensionAndSections) {
    Working w;
    std::vector<uint8_t> all = Pattern(21, kEncodeAllSize);
    const std::vector<uint8_t> seed = all;
    ASSERT_TRUE(CopyToEncodeAll(C(w.channel), C(w.mask), 4, S(all)));
    const size_t entries[2][2] = {{all::kMainEntries, cr::kMain}, {all::kExtraEntries, cr::kExtra}};
    for (const auto& e : entries) {
        const size_t at = e[0] + 4 * kStreamEntrySize;
        EXPECT_EQ(Load(all, at + entry::kResolution, 4), w.channel[e[1] + block::kResolution]);
        EXPECT_EQ(Load(all, at + entry::kBitRate, 4), Load(w.channel, e[1] + block::kBitRate, 2));
        for (size_t kept : {size_t{0}, entry::kCodec, entry::kExtension, entry::kExtension + 4,
                            entry::kExtension + 8}) {
            EXPECT_EQ(Load(all, at + kept, 4), Load(seed, at + kept, 4)) << kept;
        }
    }
    const size_t colours = all::kColours + 4 * 2 * all::kColourSize;
    EXPECT_TRUE(std::equal(all.begin() + static_cast<long>(colours),
                           all.begin() + static_cast<long>(colours) + 28,
                           seed.begin() + static_cast<long>(colours)));  // time section
    EXPECT_EQ(Load(all, colours + 48, 4), Load(seed, colours + 48, 4));  // aperture
    EXPECT_EQ(Load(all, colours + 28, 4), w.channel[cr::kColour + colour::kBrightness]);
    // Names are not part of a copy.
    EXPECT_TRUE(std::equal(all.begin() + 4, all.begin() + 4 + 32 * 32, seed.begin() + 4));
}

TEST(EncodingRecordsTest, BadChannelsAndShortRecordsConvertNothingOutside) {
    Working w;
    std::vector<uint8_t> all(kEncodeAllSize, 0);
    for (int ch : {-1, 32, 1000}) {
        EXPECT_FALSE(WorkingToEncodeAll(C(w.channel), C(w.mask), ch, S(all)));
        EXPECT_FALSE(EncodeAllToWorking(C(all), ch, S(w.channel), S(w.mask), S(w.system)));
        EXPECT_FALSE(CopyToEncodeAll(C(w.channel), C(w.mask), ch, S(all)));
    }
    EXPECT_EQ(all, std::vector<uint8_t>(kEncodeAllSize, 0));
    // Records cut short: every field outside them reads 0 and stores nothing.
    std::vector<uint8_t> shortAll(100, 0x11), shortChannel(70, 0x22), shortMask(5, 0x33);
    EXPECT_TRUE(EncodeAllToWorking(C(shortAll), 31, S(shortChannel), S(shortMask), Span{}));
    EXPECT_TRUE(WorkingToEncodeAll(C(shortChannel), C(shortMask), 31, S(shortAll)));
    EXPECT_EQ(shortAll, std::vector<uint8_t>(100, 0x11));
}

TEST(EncodingRecordsTest, AbilitiesDecode) {
    std::vector<uint8_t> a55(kEncodeAbilitySize, 0);
    ORLEX::Bytes::storeLE16(a55.data() + 10, 0x1A);
    ORLEX::Bytes::storeLE32(a55.data() + 12, 0x4001);
    ORLEX::Bytes::storeLE32(a55.data() + 16 + 4 * 31, 0x8);
    a55[145] = 0x6;
    a55[146] = 0x2;
    EncodeAbility e = DecodeEncodeAbility(C(a55));
    EXPECT_EQ(e.kindMask, 0x1A);
    EXPECT_EQ(e.mainMask, 0x4001u);
    EXPECT_EQ(e.extraMasks[31], 0x8u);
    EXPECT_EQ(e.codecFlags, 6);
    EXPECT_EQ(e.rebootFlags, 2);

    std::vector<uint8_t> a61(kAudioAbilitySize, 0);
    a61[4] = 0x0D;
    a61[5] = 2;
    a61[7] = 2;
    ORLEX::Bytes::storeLE32(a61.data() + 8, 0x5);
    AudioAbility au = DecodeAudioAbility(C(a61));
    EXPECT_TRUE(au.captureVolume && au.mic && au.line);
    EXPECT_FALSE(au.volumeControls);
    EXPECT_EQ(au.captureChannels, 2);
    EXPECT_TRUE(au.twoVolumes);
    EXPECT_EQ(au.noAudioMask, 0x5u);

    std::vector<uint8_t> a131(kStreamResolutionAbilitySize, 0);
    ORLEX::Bytes::storeLE32(a131.data() + 4 * 0, 0x3);   // code 0: kinds 0 and 1
    ORLEX::Bytes::storeLE32(a131.data() + 4 * 14, 0x2);  // code 14: kind 1
    ORLEX::Bytes::storeLE32(a131.data() + 4 * 31, 0x8);  // code 31: kind 3
    EXPECT_EQ(KindResolutionMask(C(a131), 0), 0x1u);
    EXPECT_EQ(KindResolutionMask(C(a131), 1), 0x4001u);
    EXPECT_EQ(KindResolutionMask(C(a131), 3), 0x80000000u);
    EXPECT_EQ(KindResolutionMask(C(a131), 4), 0u);
    // A short answer reads as zeros beyond its end.
    EXPECT_EQ(DecodeEncodeAbility(ConstSpan(a55.data(), 12)).mainMask, 0u);

    EXPECT_STREQ(ResolutionText(0), "D1");
    EXPECT_STREQ(ResolutionText(25), "2688*1520P");
    EXPECT_EQ(ResolutionText(26), nullptr);
    EXPECT_EQ(ResolutionText(-1), nullptr);
}

}  // namespace
