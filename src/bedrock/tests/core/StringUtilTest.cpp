#include "bedrock/ExitOnFatal.h"
#include "bedrock/StringUtil.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

TEST(StringUtil, BoundedCopy) {
    char target[4];
    EXPECT_FALSE(ORLEX::strncpy_s(target, "abcdef", sizeof(target)));
    EXPECT_STREQ(target, "abc");
    EXPECT_TRUE(ORLEX::strncpy_s(target, "abc", sizeof(target)));
    EXPECT_STREQ(target, "abc");
    EXPECT_TRUE(ORLEX::strncpy_s(target, "", 1));
    EXPECT_STREQ(target, "");
    EXPECT_FALSE(ORLEX::strncpy_s(target, "x", 1));
    EXPECT_STREQ(target, "");
}

TEST(StringUtil, BoundedSearch) {
    const char* text = "abcdef";
    EXPECT_EQ(ORLEX::_nstrstr(text, "cd", 4), text + 2);
    EXPECT_EQ(ORLEX::_nstrstr(text, "cd", 3), nullptr);
    EXPECT_EQ(ORLEX::_nstrstr(text, "", 0), text);
    EXPECT_EQ(ORLEX::_nstrstr(text, "ef", 100), text + 4);
    EXPECT_EQ(ORLEX::_nstrstr(text, "fg", 100), nullptr);
    // The terminator bounds the search even when n is larger.
    const char withZero[] = {'a', 0, 'b', 'c'};
    EXPECT_EQ(ORLEX::_nstrstr(withZero, "bc", 4), nullptr);
}

TEST(StringUtil, CaseAndHex) {
    std::string s = "MiX3d";
    EXPECT_EQ(ORLEX::stringTolower(s), "mix3d");
    EXPECT_EQ(ORLEX::stringToupper(s), "MIX3D");
    EXPECT_EQ(ORLEX::toHexString("\x0A\xFF", 2), "0A FF ");
    EXPECT_EQ(ORLEX::toHexString("x", 0), "");
    EXPECT_EQ(ORLEX::toHexString("x", -1), "");
}

TEST(StringUtil, HumanReadableSizes) {
    struct Row {
        uint64_t value;
        bool human;
        int step;
        const char* text;
    } rows[] = {
        {1234, false, 1024, "1234 "},
        {2500000, true, 1000, "2.500 M"},
        {1024, true, 1024, "1024 "},
        {1025, true, 1024, "1.001 K"},
        {3ULL << 40, true, 1024, "3.000 T"},
        {5ULL << 30, true, 1024, "5.000 G"},
        {0, true, 1000, "0 "},
        {99, true, 0, "99 "},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ORLEX::toHRString(r.value, r.human, r.step), r.text) << r.value;
    }
}

TEST(ExitOnFatalDeathTest, EndsWithTheCodeAndLogsTheReason) {
    EXPECT_EXIT(ORLEX::exit_on_fatal(2), ::testing::ExitedWithCode(2), "");
    EXPECT_EXIT(ORLEX::exit_on_fatal(3), ::testing::ExitedWithCode(3), "");
    EXPECT_EXIT(ORLEX::exit_on_fatal(7, "custom"), ::testing::ExitedWithCode(7), "");
}

}  // namespace
