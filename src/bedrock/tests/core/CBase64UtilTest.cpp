#include "bedrock/CBase64Util.h"
#include "bedrock/CElementPath.h"
#include "bedrock/CElementValue.h"
#include "bedrock/CJsonNode.h"

#include <string>

#include <Poco/Exception.h>
#include <gtest/gtest.h>

namespace {

using ORLEX::CBase64Util;
using ORLEX::CDataBuffer;

std::string str(const CData& d) {
    return std::string(d.c_str(), d.length());
}

TEST(CBase64Util, Encode) {
    EXPECT_EQ(str(CBase64Util::encode("abc", 3)), "YWJj");
    EXPECT_EQ(str(CBase64Util::encode("ab", 2)), "YWI=");
    EXPECT_EQ(str(CBase64Util::encode("", 0)), "");
    const std::string raw(54, 'x');
    const std::string text = str(CBase64Util::encode(raw.data(), 54));
    EXPECT_EQ(text.size(), 74u);
    EXPECT_EQ(text.substr(72), "\r\n");
    const std::string longer(60, 'x');
    const std::string two = str(CBase64Util::encode(longer.data(), 60));
    EXPECT_EQ(two.substr(72, 2), "\r\n");
    EXPECT_EQ(two.size(), 82u);
    CData out("old");
    EXPECT_EQ(CBase64Util::encode("\0\xff", 2, out), 0);
    EXPECT_EQ(str(out), "AP8=");
}

TEST(CBase64Util, DecodeIntoBuffers) {
    CDataBuffer grow;  // no memory: grows to the text length
    EXPECT_EQ(CBase64Util::decode("YW Jj", grow), 3);
    EXPECT_EQ(grow.toCData(), "abc");

    CDataBuffer some(16);
    some.write(reinterpret_cast<const unsigned char*>("12"), 2);
    EXPECT_EQ(CBase64Util::decode(std::string("YWJj\r\nZGVm"), some), 8);
    EXPECT_EQ(some.toCData(), "12abcdef");

    // Foreign memory keeps its size; what does not fit is dropped.
    unsigned char mem[2];
    CDataBuffer small;
    small.set(mem, sizeof(mem), false);
    EXPECT_EQ(CBase64Util::decode(CData("YWJj"), small), 2);
    EXPECT_EQ(small.toCData(), "ab");

    CDataBuffer bad(16);
    EXPECT_EQ(CBase64Util::decode("YWJj!!!!ZGVm", bad), 3);
    EXPECT_EQ(CBase64Util::decode(static_cast<const char*>(nullptr), bad), -1);
}

TEST(CBase64Util, DecodeToText) {
    const CData zeros = CBase64Util::decode("AAEA");
    EXPECT_EQ(str(zeros), std::string("\0\x01\0", 3));
    EXPECT_TRUE(CBase64Util::decode(static_cast<const char*>(nullptr)).empty());
    const std::string raw = "any bytes \x01\x02 here, long enough to wrap the encoder's lines!!";
    const CData text = CBase64Util::encode(raw.data(), static_cast<int>(raw.size()));
    EXPECT_EQ(str(CBase64Util::decode(text.c_str())), raw);
}

TEST(CElementPath, Steps) {
    struct Row {
        const char* path;
        std::vector<std::string> steps;
    } rows[] = {
        {"a/b", {"a", "b", ""}},
        {"/a", {"", "a", ""}},
        {"a//b", {"a", "", "b", ""}},
        {"", {"", ""}},
    };
    for (const Row& r : rows) {
        CElementPath p;
        p.split(CData(r.path));
        EXPECT_EQ(p.count(), static_cast<int>(r.steps.size())) << r.path;
        for (const std::string& s : r.steps) {
            CData step;
            EXPECT_TRUE(p.next(step));
            EXPECT_EQ(str(step), s) << r.path;
        }
        CData past("x");
        EXPECT_FALSE(p.next(past));
        EXPECT_TRUE(past.empty());
    }
}

TEST(CElementValue, Conversions) {
    const ORLEX::CElementValue empty;
    try {
        empty.ConvertToInt();
        FAIL() << "empty value converted";
    } catch (const Poco::InvalidAccessException& e) {
        EXPECT_EQ(e.message(), "Can not convert empty value.");
    }
    EXPECT_THROW(empty.ConvertToFloat(), Poco::InvalidAccessException);
    EXPECT_EQ(empty.ConvertToStdString(), "");
    EXPECT_EQ(ORLEX::CElementValue(Poco::Dynamic::Var("42")).ConvertToInt(), 42);
    EXPECT_DOUBLE_EQ(ORLEX::CElementValue(Poco::Dynamic::Var(2.5)).ConvertToFloat(), 2.5);
    EXPECT_EQ(ORLEX::CElementValue(Poco::Dynamic::Var(7)).ConvertToString(), "7");
    EXPECT_THROW(ORLEX::CElementValue(Poco::Dynamic::Var("x1")).ConvertToInt(),
                 Poco::SyntaxException);
}

TEST(CJsonNode, TypedMembers) {
    rapidjson::Document doc;
    doc.Parse(R"({"s":"text","i":-5,"big":4294967295,"d":1.25,"seven":7})");
    const ORLEX::CJsonNode node(&doc);
    CData s;
    EXPECT_TRUE(node.getParamString("s", s));
    EXPECT_EQ(s, "text");
    int i = 0;
    EXPECT_TRUE(node.getParamInt("i", i));
    EXPECT_EQ(i, -5);
    EXPECT_FALSE(node.getParamInt("big", i));
    EXPECT_EQ(i, -5);
    unsigned u = 0;
    EXPECT_TRUE(node.getParamUInt("big", u));
    EXPECT_EQ(u, 4294967295u);
    EXPECT_FALSE(node.getParamUInt("i", u));
    double d = 0;
    EXPECT_TRUE(node.getParamDouble("seven", d));
    EXPECT_DOUBLE_EQ(d, 7.0);
    EXPECT_FALSE(node.getParamString("i", s));
    EXPECT_FALSE(node.getParamInt("missing", i));
    EXPECT_EQ(node.getParamValue("missing", 9), 9);
    EXPECT_EQ(node.getParamValue("i", 9), -5);
    EXPECT_EQ(node.getParamValue("big", 1u), 4294967295u);
    EXPECT_DOUBLE_EQ(node.getParamValue("d", 0.0), 1.25);

    rapidjson::Document arr;
    arr.Parse("[1,2]");
    EXPECT_FALSE(ORLEX::CJsonNode(&arr).getParamInt("0", i));
    EXPECT_FALSE(ORLEX::CJsonNode(nullptr).getParamInt("x", i));
}

}  // namespace
