#include "bedrock/CProperties.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

using ORLEX::CProperties;

std::string dump(const CProperties& p) {
    return p.toString('|').c_str();
}

TEST(CProperties, SetReplacesInPlaceAndTypedValues) {
    CProperties p;
    p.setProperty("a", "1");
    p.setProperty("b", 5);
    p.setProperty("a", "2");
    p.setProperty("u", 4000000000u);
    p.setProperty("t", true);
    p.setProperty("d", 1.5);
    p.setProperty(static_cast<const char*>(nullptr), "x");
    p.setProperty("n", static_cast<const char*>(nullptr));
    EXPECT_EQ(dump(p), "a=2|b=5|u=4000000000|t=true|d=1.5");
    EXPECT_EQ(p.size(), 5);
    EXPECT_EQ(p.getInt("b", 0), 5);
    EXPECT_EQ(p.getUint("u", 0), 4000000000u);
    EXPECT_EQ(p.getInt("missing", -3), -3);
    EXPECT_TRUE(p.getBool("t", false));
    EXPECT_DOUBLE_EQ(p.getDouble("d", 0), 1.5);
    EXPECT_STREQ(p.getProperty("missing", nullptr), "");
    EXPECT_EQ(p.getProperty(CData("a"), CData("z")), "2");
    CData out;
    EXPECT_TRUE(p.hasProperty("a", out));
    EXPECT_EQ(out, "2");
    EXPECT_EQ(p.removeProperty("a"), 0);
    EXPECT_EQ(p.removeProperty(CData("a")), -1);
    std::vector<CData> names;
    p.names(names);
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "b");

    CProperties copy(p);
    p.clear();
    EXPECT_TRUE(p.empty());
    EXPECT_EQ(copy.size(), 4);
}

TEST(CProperties, BoolIsExactlyTrue) {
    CProperties p;
    p.setProperty("x", "TRUE");
    p.setProperty("y", "true");
    EXPECT_FALSE(p.getBool("x", true));
    EXPECT_TRUE(p.getBool("y", false));
    EXPECT_TRUE(p.getBool("z", true));
}

TEST(CProperties, LineForm) {
    CProperties p;
    EXPECT_EQ(p.setProperty("  key = value"), 0);
    EXPECT_EQ(p.setProperty("=x"), -1);
    EXPECT_EQ(p.setProperty(static_cast<const char*>(nullptr)), -1);
    EXPECT_EQ(dump(p), "key =value");
}

TEST(CProperties, FromStringCases) {
    struct Row {
        const char* text;
        char sep;
        bool lower;
        const char* pairs;
    } rows[] = {
        {"a=1&b=&c=3", '&', false, "a=1|b=|c=3"},
        {"=x&a=1", '&', false, "a=1"},
        {"a&b=2", '&', false, "a&b=2"},
        {"Content-Type=x", ';', true, "content-type=x"},
        {"  ;;a = 1 ; b=2", ';', false, "a=1|b=2"},
        {"a=1&a=2", '&', false, "a=2"},
        {"a=1&tail", '&', false, "a=1|tail="},
        {"", '&', false, ""},
    };
    for (const Row& r : rows) {
        CProperties p;
        EXPECT_EQ(p.fromString(r.text, r.sep, r.lower), 0) << r.text;
        EXPECT_EQ(dump(p), r.pairs) << r.text;
    }
    CProperties q;
    EXPECT_EQ(q.fromString(nullptr, '&', false), -1);
    EXPECT_EQ(q.fromQueryString("x=1&y=2", false), 0);
    EXPECT_EQ(dump(q), "x=1|y=2");
}

TEST(CProperties, IniFile) {
    orlextest::TempDir dir("cprops");
    const std::string path = dir.file("props.ini");
    ASSERT_TRUE(orlextest::writeFile(
        path, "  key = value  \r\n  # note\n[section]\n\n\tother=1\nkey=later\nnoequals\n"));
    CProperties p;
    EXPECT_EQ(p.fromIniFile(path.c_str()), 2);
    EXPECT_EQ(dump(p), "key=later|other=1");
    EXPECT_EQ(p.fromIniFile("/nonexistent/dir/file.ini"), -1);
}

TEST(CProperties, JsonForms) {
    CProperties p;
    EXPECT_EQ(
        p.fromJsonArrayString(
            R"([{"name":"a","value":"1"},{"name":"b","value":2},7,{"name":"c","value":"x\"y"}])"),
        2);
    EXPECT_EQ(dump(p), "a=1|c=x\"y");
    EXPECT_EQ(std::string(p.toJsonString().c_str()),
              R"([{"name":"a","value":"1"},{"name":"c","value":"x\"y"}])");
    p.setProperty("ctl", "\\\n\x01");
    EXPECT_NE(std::string(p.toJsonString().c_str()).find(R"("value":"\\\n\u0001")"),
              std::string::npos);
    EXPECT_EQ(std::string(CProperties().toJsonString().c_str()), "[]");
    EXPECT_EQ(p.fromJsonArrayString("{\"name\":\"a\"}"), -1);
    EXPECT_EQ(p.fromJsonArrayString("[1,"), -1);
    EXPECT_EQ(p.fromJsonArrayString(nullptr), -1);
}

TEST(CProperties, EncodeAndToString) {
    CProperties p;
    p.setProperty("a", "1");
    p.setProperty("b", "");
    std::ostringstream os;
    p.encode(os, ';');
    EXPECT_EQ(os.str(), "a=1;b");
    EXPECT_EQ(p.toString(';'), "a=1;b=");
    EXPECT_EQ(CProperties().toString(';'), "");
}

}  // namespace
