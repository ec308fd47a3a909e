// The encoding page's records in the device's store: the all-channel encoding
// record takes one channel's slices from a channel's write and everything
// from a write for -1; an extended-stream record written for -1 sets every
// channel.

#include <gtest/gtest.h>

#include <string>

#include "tools/devsim/RecordStore.h"

namespace {

using devsim::RecordStore;
using devsim::Space;

std::string Filled(size_t size, char c) {
    return std::string(size, c);
}

TEST(EncodeRecordsStore, AllChannelRecordTakesTheWrittenChannelsSlices) {
    RecordStore store(4);
    ASSERT_EQ(store.write(Space::kConfig, 87, -1, Filled(18364, 'a')), RecordStore::kOk);
    ASSERT_EQ(store.write(Space::kConfig, 87, 2, Filled(18364, 'b')), RecordStore::kOk);
    std::string out;
    ASSERT_EQ(store.read(Space::kConfig, 87, 0, &out), RecordStore::kOk);
    ASSERT_EQ(out.size(), 18364u);
    struct Row {
        size_t at;
        char expected;
    };
    const Row rows[] = {
        {4 + 32 * 2, 'b'},
        {4 + 32 * 3, 'a'},
        {1028 + 52 * 2 + 51, 'b'},
        {1028 + 52 * 1, 'a'},
        {2692 + 52 * 2, 'b'},
        {4356 + 112 * 2 + 111, 'b'},
        {7940 + 32 * 2, 'b'},
        {8964 + 32 * 2 + 31, 'b'},
        {9988 + 260 * 2 + 259, 'b'},
        {9988 + 260 * 3, 'a'},
        {18325, 'a'},
        {18348, 'b'},
        {18355, 'b'},
        {0, 'a'},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(out[r.at], r.expected) << r.at;
    }
    // Every channel argument reads the one record; a short write is refused.
    std::string other;
    store.read(Space::kConfig, 87, -1, &other);
    EXPECT_EQ(other, out);
    EXPECT_EQ(store.write(Space::kConfig, 87, 1, Filled(100, 'c')), RecordStore::kWrongSize);
    EXPECT_EQ(store.write(Space::kConfig, 87, 32, Filled(18364, 'c')), RecordStore::kBadChannel);
}

TEST(EncodeRecordsStore, ExtendedStreamRecordWrittenForAllSetsEveryChannel) {
    RecordStore store(3);
    ASSERT_EQ(store.write(Space::kConfig, 0x800002a8, 1, Filled(52, 'x')), RecordStore::kOk);
    ASSERT_EQ(store.write(Space::kConfig, 0x8000026a, -1, Filled(52, 'y')), RecordStore::kOk);
    std::string out;
    for (int ch = 0; ch < 3; ++ch) {
        ASSERT_EQ(store.read(Space::kConfig, 0x8000026a, ch, &out), RecordStore::kOk);
        EXPECT_EQ(out, Filled(52, 'y'));
        store.read(Space::kConfig, 0x800002a8, ch, &out);
        EXPECT_EQ(out, ch == 1 ? Filled(52, 'x') : Filled(52, '\0'));
    }
    EXPECT_EQ(store.write(Space::kConfig, 0x8000019c, 0, Filled(51, 'z')), RecordStore::kWrongSize);
    EXPECT_EQ(store.write(Space::kConfig, 0x8000019c, 3, Filled(52, 'z')),
              RecordStore::kBadChannel);
}

}  // namespace
