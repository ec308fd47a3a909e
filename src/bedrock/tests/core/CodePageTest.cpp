#include "bedrock/CodePage.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// "中文" in UTF-8 and in GBK.
const std::string kUtf8 = "\xE4\xB8\xAD\xE6\x96\x87";
const std::string kGbk = "\xD6\xD0\xCE\xC4";

class CodePageTest : public ::testing::Test {
protected:
    void TearDown() override { ORLEX::setAnsiCodePage("GBK"); }
};

TEST_F(CodePageTest, GbkIsTheDefaultAndRoundTrips) {
    EXPECT_EQ(ORLEX::ansiCodePage(), "GBK");
    EXPECT_EQ(ORLEX::toAnsi(kUtf8), kGbk);
    EXPECT_EQ(ORLEX::fromAnsi(kGbk), kUtf8);
    EXPECT_EQ(ORLEX::toAnsi("plain ascii"), "plain ascii");
    EXPECT_EQ(ORLEX::toAnsi(""), "");
}

TEST_F(CodePageTest, UnconvertibleInputBecomesQuestionMarks) {
    struct Row {
        const char* name;
        std::string in;
        std::string ansi;
    } rows[] = {
        {"emoji GBK lacks",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"stray continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"cut sequence at the end", "a\xE4\xB8", "a?"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ORLEX::toAnsi(r.in), r.ansi) << r.name;
    }
    EXPECT_EQ(ORLEX::fromAnsi("x\xD6"), "x?");  // lead byte without its trail
}

TEST_F(CodePageTest, CodePageIsSettable) {
    EXPECT_FALSE(ORLEX::setAnsiCodePage("NO-SUCH-CODEPAGE"));
    EXPECT_EQ(ORLEX::ansiCodePage(), "GBK");
    ASSERT_TRUE(ORLEX::setAnsiCodePage("ISO-8859-1"));
    EXPECT_EQ(ORLEX::toAnsi("\xC3\xA9"), "\xE9");
    EXPECT_EQ(ORLEX::fromAnsi("\xE9"), "\xC3\xA9");
}

TEST_F(CodePageTest, Utf8Validity) {
    struct Row {
        const char* name;
        std::string bytes;
        bool valid;
    } rows[] = {
        {"ascii", "abc", true},
        {"chinese", kUtf8, true},
        {"four bytes", "\xF0\x9F\x98\x80", true},
        {"gbk bytes", kGbk, false},
        {"overlong slash", "\xC0\xAF", false},
        {"overlong three", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"truncated", "\xE4\xB8", false},
        {"embedded zero", std::string("a\0b", 3), true},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ORLEX::isValidUtf8(r.bytes), r.valid) << r.name;
    }
    EXPECT_EQ(ORLEX::toUtf8Auto(kUtf8), kUtf8);
    EXPECT_EQ(ORLEX::toUtf8Auto(kGbk), kUtf8);
}

}  // namespace
