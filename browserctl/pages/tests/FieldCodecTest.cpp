// The field codec: every type code both ways, the record bounds, texts cut
// at character boundaries with their terminator, and the page base's rules
// for unknown types, null fields and numbers into small text fields.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/engine/tagCfgField.h"

namespace {

using namespace pages;

FieldRef Ref(std::vector<uint8_t>& rec, size_t offset, int type, int size = 0) {
    return FieldRef{rec.data(), rec.size(), offset, type, size};
}

struct IntCase {
    const char* name;
    int type;
    std::vector<uint8_t> bytes;  // the field's bytes at offset 2
    const char* text;            // FieldToText
    int value;                   // FieldToInt
};

TEST(FieldCodec, IntegerTypesReadLittleEndian) {
    const IntCase cases[] = {
        {"i32", 0, {0xFE, 0xFF, 0xFF, 0xFF}, "-2", -2},
        {"i32 alt 4", 4, {0x10, 0x27, 0, 0}, "10000", 10000},
        {"u32 shows %d", 5, {0xFF, 0xFF, 0xFF, 0xFF}, "-1", -1},
        {"i32 alt 6", 6, {1, 0, 0, 0x80}, "-2147483647", -2147483647},
        {"i8 of 200", 1, {200}, "-56", -56},
        {"u8 of 200", 2, {200}, "200", 200},
        {"u16", 3, {0x34, 0x12}, "4660", 0x1234},
        {"u16 alt 7", 7, {0xFF, 0xFF}, "65535", 65535},
    };
    for (const IntCase& c : cases) {
        std::vector<uint8_t> rec(8, 0xAA);
        std::memcpy(rec.data() + 2, c.bytes.data(), c.bytes.size());
        FieldRef f = Ref(rec, 2, c.type);
        EXPECT_EQ(FieldToText(f).str(), c.text) << c.name;
        EXPECT_EQ(FieldToInt(f), c.value) << c.name;
    }
}

struct StoreCase {
    const char* name;
    int type;
    const char* text;
    std::vector<uint8_t> bytes;  // what lands at offset 1 (the neighbours stay 0xAA)
};

TEST(FieldCodec, TextsStoreIntoTheFieldWidthOnly) {
    const StoreCase cases[] = {
        {"i32 negative", 0, "-5", {0xFB, 0xFF, 0xFF, 0xFF}},
        {"i32 saturates like atoi", 0, "99999999999", {0xFF, 0xFF, 0xFF, 0x7F}},
        {"leading blanks and junk", 4, "  42abc", {42, 0, 0, 0}},
        {"no digits", 6, "x", {0, 0, 0, 0}},
        {"u8 keeps the low 8 bits", 2, "300", {44}},
        {"i8 of -1", 1, "-1", {0xFF}},
        {"u16 keeps the low 16 bits", 3, "65537", {1, 0}},
        {"u32", 5, "7", {7, 0, 0, 0}},
    };
    for (const StoreCase& c : cases) {
        std::vector<uint8_t> rec(8, 0xAA);
        FieldRef f = Ref(rec, 1, c.type);
        EXPECT_EQ(FieldFromText(f, CString(c.text)), 1) << c.name;
        std::vector<uint8_t> expected(8, 0xAA);
        std::memcpy(expected.data() + 1, c.bytes.data(), c.bytes.size());
        EXPECT_EQ(rec, expected) << c.name;
    }
}

TEST(FieldCodec, FloatsTruncateTowardZeroAndSurviveAnyBits) {
    std::vector<uint8_t> rec(4, 0);
    FieldRef f = Ref(rec, 0, kFieldFloat);
    ASSERT_EQ(FieldFromText(f, "-2.75"), 1);
    EXPECT_EQ(FieldToText(f).str(), "-2.750000");
    EXPECT_EQ(FieldToInt(f), -2);
    ASSERT_EQ(FieldFromInt(f, 3), 1);
    EXPECT_EQ(FieldToText(f).str(), "3.000000");
    ASSERT_EQ(FieldFromText(f, "1e300"), 1);  // beyond float: infinity
    EXPECT_EQ(FieldToInt(f), 2147483647);
    rec = {0x00, 0x00, 0xC0, 0x7F};  // NaN
    EXPECT_EQ(FieldToInt(f), 0);
}

TEST(FieldCodec, TextFieldsEndAtTheirFirstZeroOrTheirSize) {
    std::vector<uint8_t> rec = {'a', 'b', 0, 'c', 'd', 'e', 'f', 'g'};
    EXPECT_EQ(FieldToText(Ref(rec, 0, kFieldUtf8, 8)).str(), "ab");
    // No terminator inside the size: the size ends the text, never the record.
    EXPECT_EQ(FieldToText(Ref(rec, 3, kFieldUtf8, 3)).str(), "cde");
    std::vector<uint8_t> digits = {'1', '2', 'x', 0};
    EXPECT_EQ(FieldToInt(Ref(digits, 0, kFieldAnsi, 4)), 12);
    // Invalid UTF-8 shows as U+FFFD; ANSI (GBK) bytes convert.
    std::vector<uint8_t> bad = {0xFF, 'a', 0};
    EXPECT_EQ(FieldToText(Ref(bad, 0, kFieldUtf8, 3)).str(),
              "\xEF\xBF\xBD"
              "a");
    std::vector<uint8_t> gbk = {0xD6, 0xD0, 0xCE, 0xC4, 0};
    EXPECT_EQ(FieldToText(Ref(gbk, 0, kFieldAnsi, 5)).str(), "中文");
}

TEST(FieldCodec, StoredTextsAreCutAtACharacterAndKeepTheirTerminator) {
    struct Case {
        const char* name;
        int type;
        int size;
        const char* text;
        std::vector<uint8_t> bytes;  // the whole 6-byte record after the store
    };
    const Case cases[] = {
        {"fits", kFieldUtf8, 6, "abc", {'a', 'b', 'c', 0, 0, 0}},
        {"exactly the size is too long", kFieldUtf8, 3, "abc", {'a', 'b', 0, 0xAA, 0xAA, 0xAA}},
        {"UTF-8 cut before a whole character", kFieldUtf8, 4, "a中b", {'a', 0, 0, 0, 0xAA, 0xAA}},
        {"ANSI counts GBK bytes", kFieldAnsi, 4, "中文", {0xD6, 0xD0, 0, 0, 0xAA, 0xAA}},
        {"a one-byte field holds only the terminator",
         kFieldAnsi,
         1,
         "x",
         {0, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> rec(6, 0xAA);
        FieldRef f = Ref(rec, 0, c.type, c.size);
        EXPECT_EQ(FieldFromText(f, CString(c.text)), 1) << c.name;
        EXPECT_EQ(rec, c.bytes) << c.name;
    }
}

TEST(FieldCodec, NumbersIntoTextFieldsNeedFourBytesAndRoomForTheDigits) {
    std::vector<uint8_t> rec(8, 0xAA);
    FieldRef wide = Ref(rec, 0, kFieldAnsi, 8);
    EXPECT_EQ(FieldFromInt(wide, -1234), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec.data())), "-1234");
    FieldRef three = Ref(rec, 0, kFieldUtf8, 3);
    std::vector<uint8_t> before = rec;
    EXPECT_EQ(FieldFromInt(three, 1), 0);  // smaller than 4 bytes: left
    FieldRef four = Ref(rec, 0, kFieldUtf8, 4);
    EXPECT_EQ(FieldFromInt(four, 12345), 0);  // digits and terminator need 6: left
    EXPECT_EQ(rec, before);
    EXPECT_EQ(FieldFromInt(four, 123), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(rec.data())), "123");
}

TEST(FieldCodec, FieldsOutsideTheirRecordAreMissing) {
    std::vector<uint8_t> rec(6, 0x11);
    struct Case {
        const char* name;
        FieldRef f;
    };
    const Case cases[] = {
        {"i32 past the end", Ref(rec, 3, kFieldI32)},
        {"offset at the end", Ref(rec, 6, kFieldU8)},
        {"text longer than the rest", Ref(rec, 2, kFieldUtf8, 5)},
        {"huge offset", Ref(rec, static_cast<size_t>(-2), kFieldU16)},
        {"null record", FieldRef{nullptr, 0, 0, kFieldI32, 0}},
    };
    for (Case c : cases) {
        EXPECT_EQ(FieldToText(c.f).str(), "") << c.name;
        EXPECT_EQ(FieldToInt(c.f), 0) << c.name;
        EXPECT_EQ(FieldFromText(c.f, "5"), 0) << c.name;
        EXPECT_EQ(FieldFromInt(c.f, 5), 0) << c.name;
    }
    EXPECT_EQ(rec, std::vector<uint8_t>(6, 0x11));
}

TEST(FieldCodec, UnknownTypesConvertNothing) {
    std::vector<uint8_t> rec(8, 0x22);
    for (int type : {10, 11, 13, -1}) {
        tagCfgField f{rec.data(), type, 0, 8};
        EXPECT_EQ(f.ToText().str(), "") << type;
        EXPECT_EQ(f.ToInt(), 0) << type;
        EXPECT_EQ(f.FromText("5"), 0) << type;  // not stored, 0
        EXPECT_EQ(f.FromInt(5), 1) << type;     // not stored, yet 1
    }
    EXPECT_EQ(rec, std::vector<uint8_t>(8, 0x22));
    tagCfgField none{nullptr, kFieldI32, 0, 4};
    EXPECT_EQ(none.FromInt(5), 0);
    EXPECT_EQ(none.ToText().str(), "");
}

TEST(FieldCodec, ParseDecimalReadsAsAtoiDoes) {
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {{"", 0},
                          {"007", 7},
                          {" -12x", -12},
                          {"+3", 3},
                          {"--3", 0},
                          {"2147483648", 2147483647},
                          {"-2147483649", -2147483647 - 1},
                          {"12 34", 12},
                          {"\t9", 9}};
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDecimal(c.text), c.value) << c.text;
    }
}

}  // namespace
