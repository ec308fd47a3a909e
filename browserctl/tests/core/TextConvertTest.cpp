// The text converters (ANSI code page and UTF-8, UI texts) and the
// character tests.

#include <gtest/gtest.h>

#include <string>

#include "bedrock/CodePage.h"
#include "browserctl/core/CharTests.h"
#include "browserctl/core/TextConvert.h"

namespace {

// "中文" in GBK and UTF-8.
const std::string kGbk = "\xD6\xD0\xCE\xC4";
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";

TEST(AnsiUtf8BytesTest, RoundTripsAndBadInput) {
    ASSERT_EQ(ORLEX::ansiCodePage(), "GBK");
    struct Case {
        const char* name;
        std::string ansi;
        std::string utf8;
    } cases[] = {
        {"ASCII", "abc 123", "abc 123"},
        {"GBK Chinese", kGbk, kUtf8},
        {"mixed", "IPC-" + kGbk + "-1", "IPC-" + kUtf8 + "-1"},
        // Two-byte UTF-8 (é, U+00E9) is GBK A8A6; no three bytes for it.
        {"two-byte UTF-8", "caf\xA8\xA6", "caf\xC3\xA9"},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        std::string out = "stale";
        AnsiToUtf8Bytes(out, c.ansi.data(), static_cast<int>(c.ansi.size()));
        EXPECT_EQ(out, c.utf8) << c.name;
        out = "stale";
        Utf8BytesToAnsi(out, c.utf8.data(), static_cast<int>(c.utf8.size()));
        EXPECT_EQ(out, c.ansi) << c.name;
    }
    std::string out;
    // A four-byte character GBK lacks (U+1F600) becomes '?'.
    const std::string emoji =
        "a\xF0\x9F\x98\x80"
        "b";
    Utf8BytesToAnsi(out, emoji.data(), static_cast<int>(emoji.size()));
    EXPECT_EQ(out, "a?b");
    // Truncated input: a lead byte at the end never reads past it.
    const std::string cutUtf8 = "ab\xE4\xB8";
    Utf8BytesToAnsi(out, cutUtf8.data(), static_cast<int>(cutUtf8.size()));
    EXPECT_EQ(out.substr(0, 2), "ab");
    EXPECT_TRUE(out.find('?') != std::string::npos);
    const std::string cutGbk = "ab\xD6";
    AnsiToUtf8Bytes(out, cutGbk.data(), static_cast<int>(cutGbk.size()));
    EXPECT_EQ(out, "ab?");
    // The count bounds the input; the text ends at its first NUL.
    AnsiToUtf8Bytes(out, "abcdef", 3);
    EXPECT_EQ(out, "abc");
    AnsiToUtf8Bytes(out, "ab\0cd", 5);
    EXPECT_EQ(out, "ab");
    Utf8BytesToAnsi(out, "ab\0cd", 5);
    EXPECT_EQ(out, "ab");
    AnsiToUtf8Bytes(out, nullptr, 5);
    EXPECT_EQ(out, "");
    Utf8BytesToAnsi(out, "abc", -1);
    EXPECT_EQ(out, "");
}

TEST(UiTextConvertTest, WideForms) {
    std::string narrow;
    CString wide;
    EXPECT_TRUE(CStringToStdUtf8(CString(kUtf8), narrow));
    EXPECT_EQ(narrow, kUtf8);
    EXPECT_TRUE(StdUtf8ToCString(wide, kUtf8));
    EXPECT_EQ(wide.str(), kUtf8);
    EXPECT_TRUE(StdUtf8ToCString(wide,
                                 "a\xFF"
                                 "b\xC0\x80"));
    EXPECT_EQ(wide.str(),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD\xEF\xBF\xBD");
    EXPECT_TRUE(StdUtf8ToCString(wide, ""));
    EXPECT_TRUE(wide.IsEmpty());
    EXPECT_TRUE(CStringToStdAnsi(CString(kUtf8), narrow));
    EXPECT_EQ(narrow, kGbk);
    EXPECT_TRUE(StdAnsiToCString(wide, kGbk));
    EXPECT_EQ(wide.str(), kUtf8);
    // Longer than 32009 characters: cut to that many.
    std::string many;
    for (int i = 0; i < kAnsiConvertChars + 5; ++i) {
        many += kUtf8.substr(0, 3);
    }
    EXPECT_TRUE(CStringToStdAnsi(CString(many), narrow));
    EXPECT_EQ(narrow.size(), static_cast<size_t>(kAnsiConvertChars) * 2);
    EXPECT_TRUE(StdAnsiToCString(wide, std::string(kAnsiConvertChars + 7, 'x')));
    EXPECT_EQ(wide.GetLength(), kAnsiConvertChars);
}

TEST(CharTestsTest, HexAndAlnum) {
    struct Hex {
        char high;
        char low;
        uint8_t value;
    } hex[] = {
        {'f', 'G', 0xF0}, {'0', '0', 0x00}, {'F', 'f', 0xFF}, {'9', 'a', 0x9A},
        {'A', '1', 0xA1}, {'g', 'z', 0x00}, {' ', '7', 0x07}, {'\0', 'B', 0x0B},
    };
    for (const auto& h : hex) {
        EXPECT_EQ(HexCharsToByte(h.high, h.low), h.value) << h.high << h.low;
    }
    struct Alnum {
        const char* text;
        bool result;
    } alnum[] = {
        {"ab_1", false}, {"", true},          {"abcXYZ019", true}, {"a b", false},
        {"a-b", false},  {"\xC3\xA9", false}, {"Z", true},
    };
    for (const auto& a : alnum) {
        EXPECT_EQ(IsAlnumString(a.text), a.result) << a.text;
    }
    EXPECT_FALSE(IsAlnumString(nullptr));
}

}  // namespace
