#include <gtest/gtest.h>

#include <stdexcept>

#include "testing/Bytes.h"

using namespace orlextest;

TEST(Bytes, ReadersTakeTheByteOrderNamedAndStopAtTheEnd) {
    const Bytes b = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};
    EXPECT_EQ(0x0201u, le16(b, 0));
    EXPECT_EQ(0x05040302u, le32(b, 1));
    EXPECT_EQ(0x0807060504030201ull, le64(b, 0));
    EXPECT_EQ(0x0708u, be16(b, 6));
    EXPECT_EQ(0x01020304u, be32(b, 0));
    const std::string s("\xAF\xE0\x01\x20", 4);
    EXPECT_EQ(0xE0AFu, le16(s, 0));
    EXPECT_EQ(0x2001E0AFu, le32(s, 0));
    EXPECT_EQ(0x0120u, be16(s, 2));
    EXPECT_THROW(le16(b, 7), std::out_of_range);
    EXPECT_THROW(le32(b, 5), std::out_of_range);
    EXPECT_THROW(be32(s, 1), std::out_of_range);
    EXPECT_THROW(le16(b, SIZE_MAX), std::out_of_range);  // no wrap-around
}

TEST(Bytes, WritersRoundTripThroughTheReaders) {
    Bytes b;
    putLe16(b, 0xBEEF);
    putLe32(b, 0x12345678);
    putBe16(b, 0xCAFE);
    putBe32(b, 0x9ABCDEF0);
    ASSERT_EQ(12u, b.size());
    EXPECT_EQ(0xBEEFu, le16(b, 0));
    EXPECT_EQ(0x12345678u, le32(b, 2));
    EXPECT_EQ(0xCAFEu, be16(b, 6));
    EXPECT_EQ(0x9ABCDEF0u, be32(b, 8));
}

TEST(Bytes, HexBothWays) {
    const Bytes b = {0x00, 0x0a, 0xff, 0x5C};
    EXPECT_EQ("000aff5c", toHex(b));
    EXPECT_EQ(b, fromHex("000aff5c"));
    EXPECT_EQ(b, fromHex("00 0A\nFF 5c"));
    EXPECT_EQ(Bytes{}, fromHex(""));
    EXPECT_THROW(fromHex("abc"), std::invalid_argument);
    EXPECT_THROW(fromHex("zz"), std::invalid_argument);
    EXPECT_THROW(fromHex("a b"), std::invalid_argument);  // a pair is not split
}
