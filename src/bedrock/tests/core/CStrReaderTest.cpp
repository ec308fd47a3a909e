#include "bedrock/CStrReader.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

using ORLEX::CStrReader;

std::string str(const CData& d) {
    return std::string(d.c_str(), d.length());
}

TEST(CStrReader, ReadsTokensByDelimiter) {
    CStrReader r("GET /x Y/1.0");
    const char* expect[] = {"GET", "/x", "Y/1.0"};
    for (const char* e : expect) {
        CData out;
        EXPECT_EQ(r.read(out, ' ', true), static_cast<int>(std::strlen(e)));
        EXPECT_EQ(str(out), e);
    }
    EXPECT_TRUE(r.eof());

    CStrReader set("a;,b;c");
    CData out;
    EXPECT_EQ(set.read(out, ";,", true), 1);
    EXPECT_EQ(set.currChar(), 'b');
    out += "|";
    set.read(out, ";,", false);
    EXPECT_EQ(str(out), "a|b");  // reads append
    EXPECT_EQ(set.currChar(), ';');
}

TEST(CStrReader, LengthLimitIsEndOfInput) {
    CStrReader r("abcdef", 3);
    CData out;
    EXPECT_EQ(r.read(out, -1), 3);
    EXPECT_EQ(str(out), "abc");
    EXPECT_TRUE(r.eof());
    EXPECT_EQ(r.currChar(), 0);
    EXPECT_EQ(r.skip(5), 0);
    EXPECT_FALSE(r.match('d'));
    EXPECT_EQ(r.getReaded(), 3);

    // A run without terminator is never read past its limit.
    const char raw[4] = {'1', '2', '.', '5'};
    CStrReader num(raw, 4);
    EXPECT_DOUBLE_EQ(num.readDouble(), 12.5);
    EXPECT_TRUE(num.eof());
    CStrReader cut(raw, 2);
    EXPECT_EQ(cut.readInt(), 12);
    CStrReader zero("ab\0cd", 5);
    CData z;
    EXPECT_EQ(zero.read(z, -1), 2);
    EXPECT_EQ(zero.indexOf('c'), -1);
}

TEST(CStrReader, ReadLineLineEnds) {
    for (const char* text : {"ab\r\ncd", "ab\ncd", "ab\rcd", "  ab\r\ncd"}) {
        CStrReader r(text);
        CData line;
        EXPECT_EQ(r.readLine(line), 2) << text;
        EXPECT_EQ(str(line), "ab");
        EXPECT_EQ(r.currChar(), 'c') << text;
    }
    CStrReader last("tail");
    CData line;
    EXPECT_EQ(last.readLine(line), 4);
    EXPECT_TRUE(last.eof());
}

TEST(CStrReader, NumbersSkipsAndMatches) {
    CStrReader r("  -42x");
    EXPECT_EQ(r.readInt(), -42);
    EXPECT_EQ(r.currChar(), 'x');
    CStrReader d(" -3.25;");
    EXPECT_DOUBLE_EQ(d.readDouble(), -3.25);
    EXPECT_EQ(d.currChar(), ';');

    CStrReader m("abc");
    EXPECT_TRUE(m.match('c'));
    EXPECT_EQ(m.currChar(), 'c');
    CStrReader s("a:b");
    EXPECT_TRUE(s.match(":"));
    EXPECT_EQ(s.currChar(), 'b');
    EXPECT_FALSE(s.match(":"));

    CStrReader w(" \t\r\nxx--y");
    EXPECT_EQ(w.skipLWS(), 4);
    EXPECT_EQ(w.skip('x'), 2);
    EXPECT_EQ(w.skip("-"), 2);
    EXPECT_EQ(w.indexOf('y'), 0);
    EXPECT_EQ(w.indexOf('q'), -1);
    w.resetPtr();
    EXPECT_EQ(w.getReaded(), 0);
    EXPECT_EQ(w.getCurrentPtr()[0], ' ');
    EXPECT_EQ(CStrReader::indexOf("abc", 'c'), 2);
    EXPECT_EQ(CStrReader::indexOf("abc", '\0'), -1);

    CStrReader n("abcdef");
    CData out;
    EXPECT_EQ(n.read(out, 2), 2);
    EXPECT_EQ(str(out), "ab");
}

}  // namespace
