#include <gtest/gtest.h>

#include "platform/mfc/CString.h"

namespace {

TEST(CStringTest, CharacterIndexedOperationsOnChineseText) {
    CString s("网卡ab中文");
    EXPECT_EQ(s.GetLength(), 6);
    EXPECT_EQ(s.GetByteLength(), 14);
    struct Case {
        const char* name;
        CString got;
        const char* expected;
    } cases[] = {
        {"Left", s.Left(3), "网卡a"},        {"Right", s.Right(2), "中文"},
        {"Mid from", s.Mid(2), "ab中文"},    {"Mid count", s.Mid(1, 2), "卡a"},
        {"Mid past end", s.Mid(5, 9), "文"}, {"Left beyond", s.Left(99), "网卡ab中文"},
        {"GetAt", s.GetAt(4), "中"},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(c.got.GetString(), c.expected) << c.name;
    }
    EXPECT_EQ(s.Find("中"), 4);
    EXPECT_EQ(s.Find('b'), 3);
    EXPECT_EQ(s.Find("x"), -1);
    EXPECT_EQ(s.Find("a", 3), -1);
    EXPECT_EQ(s[1], 0x5361u);  // 卡
}

TEST(CStringTest, EditingAndComparing) {
    CString s("  Hello World  ");
    s.Trim();
    EXPECT_EQ(s, "Hello World");
    EXPECT_EQ(s.Replace("o", "0"), 2);
    EXPECT_EQ(s, "Hell0 W0rld");
    EXPECT_EQ(s.CompareNoCase("HELL0 w0RLD"), 0);
    EXPECT_LT(s.Compare("Z"), 0);
    s.MakeUpper();
    EXPECT_EQ(s, "HELL0 W0RLD");
    s.Delete(0, 6);
    s.Insert(0, "中");
    EXPECT_EQ(s, "中W0RLD");
    s.MakeReverse();
    EXPECT_EQ(s, "DLR0W中");
    CString f;
    f.Format("%d%%-%s", 50, "x");
    EXPECT_EQ(f, "50%-x");
    f.AppendFormat("[%05.1f]", 2.5);
    EXPECT_EQ(f, "50%-x[002.5]");
    CString big;
    big.Format("%s", std::string(1000, 'z').c_str());
    EXPECT_EQ(big.GetLength(), 1000);
    CString t("a,b,,c");
    int pos = 0;
    std::string parts;
    for (CString tok = t.Tokenize(",", pos); pos >= 0; tok = t.Tokenize(",", pos)) {
        parts += tok.str() + "|";
    }
    EXPECT_EQ(parts, "a|b|c|");
    char* buf = f.GetBuffer(64);
    std::snprintf(buf, 64, "raw");
    f.ReleaseBuffer();
    EXPECT_EQ(f, "raw");
    EXPECT_EQ(f.GetLength(), 3);
}

}  // namespace
