#include "bedrock/ByteOrder.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace ORLEX::Bytes;

const uint8_t kBytes[8] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x88};

TEST(ByteOrder, RawLoadsReadBothOrdersAtEveryWidth) {
    EXPECT_EQ(loadLE16(kBytes), 0x0201u);
    EXPECT_EQ(loadBE16(kBytes), 0x0102u);
    EXPECT_EQ(loadLE24(kBytes), 0x030201u);
    EXPECT_EQ(loadBE24(kBytes), 0x010203u);
    EXPECT_EQ(loadLE32(kBytes), 0x04030201u);
    EXPECT_EQ(loadBE32(kBytes), 0x01020304u);
    EXPECT_EQ(loadLE64(kBytes), 0x8807060504030201ull);
    EXPECT_EQ(loadBE64(kBytes), 0x0102030405060788ull);
    // Unaligned start.
    EXPECT_EQ(loadLE32(kBytes + 1), 0x05040302u);
}

TEST(ByteOrder, StoresRoundTripAndTouchOnlyTheirBytes) {
    std::vector<uint8_t> b(10, 0xEE);
    storeLE32(b.data() + 1, 0xA1B2C3D4u);
    EXPECT_EQ(b, (std::vector<uint8_t>{0xEE, 0xD4, 0xC3, 0xB2, 0xA1, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE}));
    storeBE16(b.data() + 5, 0x1234);
    EXPECT_EQ(b[5], 0x12);
    EXPECT_EQ(b[6], 0x34);
    storeBE64(b.data() + 2, 0x1122334455667788ull);
    EXPECT_EQ(loadBE64(b.data() + 2), 0x1122334455667788ull);
    storeLE24(b.data(), 0xFFABCDEFu);  // the top byte does not fit and is dropped
    EXPECT_EQ(loadLE24(b.data()), 0xABCDEFu);
}

TEST(ByteOrder, CheckedAccessRefusesFieldsPastTheEnd) {
    struct Row {
        size_t size, offset;
        bool ok;
    };
    const Row rows[] = {
        {8, 0, true}, {8, 4, true}, {8, 5, false}, {8, 8, false},
        {3, 0, false}, {0, 0, false}, {8, SIZE_MAX - 1, false},
    };
    for (const Row& r : rows) {
        uint32_t v = 0xDEADBEEF;
        EXPECT_EQ(loadLE32(kBytes, r.size, r.offset, v), r.ok) << r.size << "/" << r.offset;
        if (!r.ok) {
            EXPECT_EQ(v, 0xDEADBEEFu) << "a refused read leaves the output alone";
        }
        uint8_t out[8] = {};
        EXPECT_EQ(storeBE32(out, r.size, r.offset, 1), r.ok);
    }
    uint16_t s = 0;
    ASSERT_TRUE(loadBE16(kBytes, sizeof kBytes, 6, s));
    EXPECT_EQ(s, 0x0788);
    EXPECT_TRUE(inBounds(8, 8, 0));
    EXPECT_FALSE(inBounds(8, 9, 0));
}

}  // namespace
