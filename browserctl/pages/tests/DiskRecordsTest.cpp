// The disk records' decoders: counts clamped to what the records hold, the
// partitions that exist, and the rebuild of the shared disk state from the
// newer disk information (at most 16 entries).

#include <gtest/gtest.h>

#include "browserctl/pages/system/DiskRecords.h"
#include "browserctl/pages/tests/DiskTestRecords.h"

namespace {

using namespace syspages;
using pagestest::DiskInfoRecord;
using pagestest::TestDisk;

TEST(DiskRecords, DecodesDisksAndTheirExistingPartitions) {
    TestDisk d{3, 2, 1, 0x32, {{0, 100, 50, 0x22, 0, 1}, {2, 200, 20, 0x22, 1, 0}}};
    d.remote = 1;
    d.faulty = 1;
    d.abilities = 0x1F;
    d.workMode = 2;
    std::vector<uint8_t> r = DiskInfoRecord({d});
    r[8 + 20 + 16] = 0;  // partition slot 1 absent: slot 2 is the second partition found
    r[8 + 20 + 32] = 1;
    r[8 + 20 + 33] = 7;
    std::vector<DiskInfo> disks = DecodeDiskInfo(r.data(), r.size());
    ASSERT_EQ(disks.size(), 1u);
    EXPECT_EQ(disks[0].number, 3);
    EXPECT_EQ(disks[0].remote, 1);
    EXPECT_EQ(disks[0].units, 0x32);
    EXPECT_EQ(disks[0].workMode, 2);
    ASSERT_EQ(disks[0].partitions.size(), 2u);
    EXPECT_EQ(disks[0].partitions[0].use, 1);
    EXPECT_EQ(disks[0].partitions[1].number, 7);
    EXPECT_EQ(disks[0].FirstPartitionKind(), 0);
}

TEST(DiskRecords, CountsAreClampedToTheRecord) {
    struct Case {
        const char* name;
        uint32_t count;
        size_t size;
        size_t disks;
    };
    const Case cases[] = {
        {"count above 16", 1000, 2376, 16},
        {"a record cut inside disk 2", 5, 8 + 148 + 100, 1},
        {"a record shorter than the count", 3, 6, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> r(2376, 0);
        r[4] = static_cast<uint8_t>(c.count);
        r[5] = static_cast<uint8_t>(c.count >> 8);
        EXPECT_EQ(DecodeDiskInfo(r.data(), c.size).size(), c.disks);
    }
    std::vector<uint8_t> state(388, 0);
    state[0] = 0xFF;
    EXPECT_EQ(DecodeDiskState(state.data(), state.size()).size(), 32u);
    EXPECT_EQ(DecodeDiskState(state.data(), 10).size(), 32u);  // past the end reads 0
    EXPECT_TRUE(DecodeDiskInfo(nullptr, 100).empty());
}

TEST(DiskRecords, RebuildKeepsTheFirstSixteenPartitions) {
    std::vector<TestDisk> disks;
    for (uint8_t k = 0; k < 5; ++k) {  // 20 partitions
        TestDisk d{k, 4, 2, 0x22, {}};
        for (uint8_t p = 0; p < 4; ++p) {
            d.partitions.push_back({p, 1000u + 10u * k + p, 500u + p, 0x22});
        }
        d.active = k == 1 ? 0 : 1;
        d.faulty = k == 2 ? 1 : 0;
        d.remote = k == 3 ? 1 : 0;
        disks.push_back(d);
    }
    std::vector<uint8_t> r = DiskInfoRecord(disks);
    std::vector<uint8_t> state(388, 0xAA);
    RebuildDiskState(DecodeDiskInfo(r.data(), r.size()), state.data(), state.size());
    std::vector<DiskStateEntry> entries = DecodeDiskState(state.data(), state.size());
    ASSERT_EQ(entries.size(), 16u);
    EXPECT_EQ(entries[0].total, 1000u);
    EXPECT_EQ(entries[5].state, 0);    // disk 1 sleeping
    EXPECT_EQ(entries[9].state, 2);    // disk 2 faulty
    EXPECT_EQ(entries[13].remote, 1);  // disk 3 remote
    EXPECT_EQ(entries[15].disk, 3);
    EXPECT_EQ(entries[15].partition, 3);
    EXPECT_EQ(entries[15].free, 503u);
    EXPECT_EQ(state[4 + 16 * 12], 0);  // the entries after the 16th are cleared

    RebuildDiskState({}, state.data(), state.size());
    EXPECT_TRUE(DecodeDiskState(state.data(), state.size()).empty());
}

}  // namespace
