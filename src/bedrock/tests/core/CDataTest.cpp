#include "bedrock/CData.h"

#include <climits>
#include <cstring>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::string bytes(const CData& d) {
    return std::string(d.c_str(), d.length());
}

TEST(CDataConstruct, CapacityAfterConstruction) {
    struct Row {
        const char* name;
        CData value;
        std::string text;
        int capacity;
    };
    const Row rows[] = {
        {"default", CData(), "", 127},
        {"capacity ctor", CData(10, false), "", 10},
        {"pointer and count", CData("abcdef", 3), "abc", 3},
        {"null pointer and count", CData(nullptr, 2), std::string(2, '\0'), 2},
        {"c string", CData("hello"), "hello", 5},
        {"null c string", CData(static_cast<const char*>(nullptr)), "", 0},
        {"std::string", CData(std::string("a\0b", 3)), std::string("a\0b", 3), 3},
        {"int zero", CData(0), "0", 1},
        {"int64 zero", CData(0LL), "0", 1},
        {"unsigned long zero", CData(0UL), "0", 1},
        {"int min", CData(INT_MIN), "-2147483648", 11},
        {"int64 min", CData(LLONG_MIN), "-9223372036854775808", 20},
        {"unsigned long max", CData(4294967295UL), "4294967295", 10},
        {"char", CData('x'), "x", 1},
        {"bool true", CData(true), "true", 4},
        {"bool false", CData(false), "false", 5},
        {"copy", CData(CData("abc")), "abc", 3},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(bytes(r.value), r.text) << r.name;
        EXPECT_EQ(r.value.capacity(), r.capacity) << r.name;
        EXPECT_EQ(r.value.c_str()[r.value.length()], '\0') << r.name;
    }
}

TEST(CDataConstruct, FixedPointText) {
    struct Row {
        double x;
        int decimals;
        const char* text;
    } rows[] = {
        {2.0, 4, "2.0"},  {-0.5, 1, "-0.5"},  {3.14159, 2, "3.14"},    {0.999, 2, "1.0"},
        {7.25, 0, "7.0"}, {-1.25, 1, "-1.3"}, {1.05, 2, "1.05"},       {1.5, 2, "1.5"},
        {5.0, 12, ""},    {5.0, 10, ""},      {123.456, 3, "123.456"},
    };
    for (const Row& r : rows) {
        CData d(r.x, r.decimals);
        EXPECT_EQ(bytes(d), r.text) << r.x << " " << r.decimals;
        EXPECT_EQ(d.capacity(), d.length());
    }
}

TEST(CDataGrowth, DefaultTakes127CharsThenGrowsExactly) {
    CData d;
    const char* before = d.c_str();
    for (int i = 0; i < 127; ++i) {
        d += 'a';
    }
    EXPECT_EQ(d.c_str(), before);
    EXPECT_EQ(d.capacity(), 127);
    d += 'b';
    EXPECT_EQ(d.capacity(), 128);
    EXPECT_EQ(d.length(), 128);
    d += "cd";
    EXPECT_EQ(d.capacity(), 130);
}

TEST(CDataGrowth, AppendingToItselfDoubles) {
    CData d("abc");
    d += d;
    EXPECT_EQ(bytes(d), "abcabc");
    // A pointer into the text's own buffer stays valid across the growth.
    CData e("xyz");
    e += e.c_str() + 1;
    EXPECT_EQ(bytes(e), "xyzyz");
    e = e.c_str() + 2;
    EXPECT_EQ(bytes(e), "zyz");
}

TEST(CDataAccess, GetCharSetCharAndGetCData) {
    CData d("abc");
    EXPECT_EQ(d[0], 'a');
    EXPECT_EQ(d.getChar(3), 0);
    EXPECT_EQ(d.getChar(-1), 0);
    d.setchar(5, 'z');
    EXPECT_EQ(d.length(), 6);
    EXPECT_EQ(d.getChar(5), 'z');
    EXPECT_EQ(d.c_str()[6], 0);

    char out[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(CData("abcdef").getCData(out, 4), out);
    EXPECT_STREQ(out, "abc");
    char small[4] = {'x', 'x', 'x', 'x'};
    CData("a").getCData(small, 4);
    EXPECT_EQ(std::memcmp(small, "a\0\0\0", 4), 0);
    EXPECT_EQ(CData("a").getCData(small, 0), nullptr);

    CData g("ab");
    g.setBufferSize(50);
    EXPECT_EQ(g.capacity(), 50);
    EXPECT_EQ(bytes(g), "ab");
    g.setBufferSize(10);
    EXPECT_EQ(g.capacity(), 50);
}

TEST(CDataAssign, NullAndCopies) {
    CData d("abc");
    d = static_cast<const char*>(nullptr);
    EXPECT_EQ(d.length(), 0);
    EXPECT_EQ(d.capacity(), 3);
    d = "a much longer text";
    EXPECT_EQ(bytes(d), "a much longer text");
    CData e;
    e = d;
    EXPECT_EQ(e.capacity(), 127);
    EXPECT_EQ(e, d);
    e = e;
    EXPECT_EQ(bytes(e), "a much longer text");
}

TEST(CDataCompare, EqualityOrderAndPrefixCompare) {
    const CData abc("abc");
    EXPECT_TRUE(abc == "abc");
    EXPECT_FALSE(abc == static_cast<const char*>(nullptr));
    EXPECT_TRUE(abc != static_cast<const char*>(nullptr));
    EXPECT_TRUE(abc < CData("abd"));
    EXPECT_FALSE(abc < "abc");
    EXPECT_FALSE(abc > "abc");
    EXPECT_TRUE(CData("\xff") > "a");  // unsigned bytes
    EXPECT_EQ(abc.compare(CData("ab")), 0);
    EXPECT_LT(abc.compare(CData("abcd")), 0);
    EXPECT_EQ(abc.compare(CData("")), 0);
    EXPECT_EQ(abc.compare("abX", 2), 0);
    EXPECT_EQ(CData("ABC").compareNoCase(CData("ab")), 0);
    EXPECT_GT(CData("b").compareNoCase("A", 1), 0);

    std::map<CData, int> keys{{"a", 1}, {"ATask", 2}};
    EXPECT_EQ(keys.begin()->first, "ATask");
}

TEST(CDataCompare, EmbeddedZeroBytes) {
    CData d("a\0b", 3);
    EXPECT_EQ(d.length(), 3);
    EXPECT_TRUE(d == "a");
    EXPECT_EQ(d.find(CData("b"), 0), 2);
    EXPECT_EQ(d.convertString(), "a");
    std::ostringstream os;
    os << d;
    EXPECT_EQ(os.str(), "a");
    CData copy(d);
    EXPECT_EQ(bytes(copy), std::string("a\0b", 3));
}

TEST(CDataConcat, OperatorsAllocateExactly) {
    CData a("ab");
    CData r = a + CData("cd");
    EXPECT_EQ(bytes(r), "abcd");
    EXPECT_EQ(r.capacity(), 4);
    EXPECT_EQ(bytes(a + 'x'), "abx");
    CData n = a + static_cast<const char*>(nullptr);
    EXPECT_EQ(bytes(n), "ab");
    EXPECT_EQ(n.capacity(), 2);
    EXPECT_EQ(bytes("<" + a), "<ab");
    a += std::string("!");
    a += static_cast<const char*>(nullptr);
    EXPECT_EQ(bytes(a), "ab!");
}

TEST(CDataEdit, CaseTrimLwsErase) {
    CData d("  a b  ");
    d.removeSpaces();
    EXPECT_EQ(bytes(d), "a b");
    CData t("\t a ");
    t.removeSpaces();
    EXPECT_EQ(bytes(t), "\t a");
    CData s("    ");
    s.removeSpaces();
    EXPECT_EQ(bytes(s), "");
    EXPECT_EQ(s.capacity(), 4);

    CData lws("a\r\n b");
    lws.removeLWS();
    EXPECT_EQ(bytes(lws), "a   b");
    CData tab("a\r\n\tb\r\n");
    tab.removeLWS();
    EXPECT_EQ(bytes(tab), "a  \tb\r\n");

    CData c("MiXeD");
    EXPECT_EQ(bytes(c.lowercase()), "mixed");
    EXPECT_EQ(bytes(c.uppercase()), "MIXED");
    c.erase();
    EXPECT_TRUE(c.empty());
    EXPECT_EQ(c.capacity(), 5);
}

TEST(CDataSearch, Find) {
    struct Row {
        const char* hay;
        const char* needle;
        int start;
        int expect;
    } rows[] = {
        {"abc", "", 3, 0},
        {"", "", 0, CData::npos},
        {"abc", "", 1, 1},
        {"abc", "c", 4, CData::npos},
        {"abc", "c", -1, CData::npos},
        {"abcabc", "bc", 2, 4},
        {"abc", "abcd", 0, CData::npos},
        {"abc", "c", 3, CData::npos},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(CData(r.hay).find(r.needle, r.start), r.expect) << r.hay << "/" << r.needle;
        EXPECT_EQ(CData(r.hay).find(CData(r.needle), r.start), r.expect) << r.hay;
    }
    EXPECT_EQ(CData::npos, 0x7fffffff);
}

TEST(CDataSearch, FindFirstLastOf) {
    const CData d("a,b;c");
    EXPECT_EQ(d.find_first_of(",;"), 1);
    EXPECT_EQ(d.find_first_of(",;", 2), 3);
    EXPECT_EQ(d.find_first_of(",;", 5), CData::npos);
    EXPECT_EQ(d.find_first_of(",;", -1), CData::npos);
    EXPECT_EQ(d.find_first_of(""), CData::npos);
    EXPECT_EQ(d.find_first_not_of(""), 0);
    EXPECT_EQ(d.find_first_not_of("a,"), 2);
    EXPECT_EQ(d.find_last_of(",;"), 3);
    EXPECT_EQ(d.find_last_of(",;", 2), 1);
    EXPECT_EQ(d.find_last_of(""), CData::npos);
    EXPECT_EQ(d.find_last_not_of("c;"), 2);
    EXPECT_EQ(d.find_last_not_of(""), 4);
    EXPECT_EQ(CData("").find_last_of("a"), CData::npos);
    EXPECT_TRUE(CData::isIn(';', ",;"));
    EXPECT_FALSE(CData::isIn('\0', ",;"));
}

TEST(CDataPieces, SubstringSubstrReplace) {
    const CData h("hello");
    struct Row {
        CData got;
        const char* expect;
    } rows[] = {
        {h.substring(2, -1), "llo"}, {h.substring(2, CData::npos), "llo"},
        {h.substring(3, 2), ""},     {h.substring(-1, 2), ""},
        {h.substring(0, 6), ""},     {h.substr(1, 2), "el"},
        {h.substr(1, -1), ""},       {h.substr(1, CData::npos), "ello"},
        {h.substring(5, 5), ""},     {h.substr(2, INT_MAX - 1), ""},  // pos + count would wrap
    };
    for (const Row& r : rows) {
        EXPECT_EQ(bytes(r.got), r.expect);
    }

    CData abc("abc");
    abc.replace(1, 1, CData("XYZ"));
    EXPECT_EQ(bytes(abc), "aXYZc");
    abc.replace(1, 0, CData("Q"));
    EXPECT_EQ(bytes(abc), "aXYZc");
    abc.replace(4, 2, CData("Q"));
    EXPECT_EQ(bytes(abc), "aXYZc");
    abc.replace(2, INT_MAX - 1, CData("Q"));
    EXPECT_EQ(bytes(abc), "aXYZc");
    abc.replace(0, 5, abc);
    EXPECT_EQ(bytes(abc), "aXYZc");
}

TEST(CDataParse, TokensAndLines) {
    struct Row {
        const char* text;
        const char* delims;
        const char* token;
        const char* rest;
        bool notFound;
    } rows[] = {
        {"GET /a x", " ", "GET", "/a x", false},
        {"a  b", " ", "a", "b", false},
        {"a,,b", ",", "a", "b", false},
        {"ab", ",", "", "ab", true},
        {",x", ",", "", "x", false},
    };
    for (const Row& r : rows) {
        CData d(r.text);
        bool notFound = !r.notFound;
        CData token = d.parse(r.delims, &notFound);
        EXPECT_EQ(bytes(token), r.token) << r.text;
        EXPECT_EQ(bytes(d), r.rest) << r.text;
        EXPECT_EQ(notFound, r.notFound) << r.text;
    }
    CData d("ab");
    EXPECT_TRUE(d.parse(nullptr).empty());
    EXPECT_EQ(bytes(d), "ab");

    struct LineRow {
        const char* text;
        const char* line;
        const char* rest;
        bool noLine;
    } lines[] = {
        {"x\r\ny", "x", "y", false}, {"x\ny", "x", "y", false},       {"x\ry", "", "x\ry", true},
        {"\n", "", "", false},       {"a\r\r\nb", "a\r", "b", false},
    };
    for (const LineRow& r : lines) {
        CData t(r.text);
        bool noLine = !r.noLine;
        CData line = t.getLine(&noLine);
        EXPECT_EQ(bytes(line), r.line) << r.text;
        EXPECT_EQ(bytes(t), r.rest) << r.text;
        EXPECT_EQ(noLine, r.noLine) << r.text;
    }
}

TEST(CDataConvert, Numbers) {
    struct IntRow {
        const char* text;
        int expect;
    } ints[] = {
        {" 42", 42},  {"-7x", -7},   {"+5", 0},         {"abc", 0},
        {"12ab", 12}, {"\t\n 9", 9}, {"4294967297", 1}, {"", 0},
    };
    for (const IntRow& r : ints) {
        EXPECT_EQ(CData(r.text).convertInt(), r.expect) << r.text;
        EXPECT_EQ(CData(r.text).convertLong(), r.expect) << r.text;
    }
    EXPECT_EQ(CData("-9000000000").convertInt64(), -9000000000LL);
    // The length bounds the scan, not the terminator.
    EXPECT_EQ(CData("12\0"
                    "34",
                    5)
                  .convertInt(),
              12);

    struct DoubleRow {
        const char* text;
        double expect;
    } doubles[] = {
        {"3.25", 3.25}, {"1e5", 1.0}, {"-0.5", -0.5}, {" 7", 7.0}, {"+1", 0.0}, {"2.", 2.0},
    };
    for (const DoubleRow& r : doubles) {
        EXPECT_DOUBLE_EQ(CData(r.text).convertDouble(), r.expect) << r.text;
    }
}

}  // namespace
