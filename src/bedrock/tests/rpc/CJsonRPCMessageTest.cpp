#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "RpcTestUtil.h"
#include "bedrock/CFormatMessage.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "bedrock/CProperties.h"
#include "testing/Files.h"
#include "testing/TempDir.h"

using ORLEX::CFormatMessage;
using ORLEX::CJsonRPCMessage;
using ORLEX::CJsonRPCRequest;
using ORLEX::CJsonRPCResponse;

namespace {

std::string text(const CJsonRPCMessage& m) {
    return std::string(m.msgstr(), m.msglen());
}

TEST(JsonRPCRequest, ParseMembers) {
    struct Case {
        const char* name;
        const char* text;
        int result;
        const char* method;
        uint32_t id;
        const char* replyHead;  // reply built from the request
    } cases[] = {
        {"string id", R"({"jsonrpc":"2.0","method":"m","params":{},"id":"abc"})", 0, "m", 0,
         R"({"jsonrpc":"2.0","id":"abc","method":"m")"},
        {"no jsonrpc member", R"({"method":"m","id":5})", 0, "m", 5,
         R"({"jsonrpc":"2.0","id":5,"method":"m")"},
        {"fractional id", R"({"method":"m","id":2.5})", 0, "m", 0,
         R"({"jsonrpc":"2.0","id":null,"method":"m")"},
        {"id beyond int32", R"({"method":"m","id":4294967296})", 0, "m", 0,
         R"({"jsonrpc":"2.0","id":null,"method":"m")"},
        {"negative id", R"({"method":"m","id":-7})", 0, "m", 0xFFFFFFF9u,
         R"({"jsonrpc":"2.0","id":-7,"method":"m")"},
        {"object id", R"({"method":"m","id":{"a":1}})", 0, "m", 0,
         R"({"jsonrpc":"2.0","id":null,"method":"m")"},
        {"method not a string", R"({"method":7,"id":1})", 0, "", 1,
         R"({"jsonrpc":"2.0","id":1,"method":"")"},
        {"root is an array", R"([{"method":"m","id":1}])", 0, "", 0,
         R"({"jsonrpc":"2.0","id":null,"method":"")"},
        {"not json", R"({"method":"m")", -1, "", 0, R"({"jsonrpc":"2.0","id":null,"method":"")"},
        {"escaped method", R"({"method":"\u6d4b\u8bd5","id":1})", 0, "测试", 1,
         R"({"jsonrpc":"2.0","id":1,"method":"测试")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJsonRPCRequest request;
        EXPECT_EQ(c.result, request.parse(c.text));
        EXPECT_EQ(std::string(c.method), request.method().convertString());
        EXPECT_EQ(c.id, request.intID());
        CJsonRPCResponse response(request);
        EXPECT_EQ(c.replyHead, text(response));
    }
}

TEST(JsonRPCRequest, FailedParseKeepsPreviousContent) {
    CJsonRPCRequest request;
    ASSERT_EQ(0, request.parse(R"({"method":"first","id":3,"params":{"a":1}})"));
    EXPECT_EQ(-1, request.parse(R"({"method":"second","id":4)"));
    EXPECT_EQ(-1, request.parse(nullptr));
    EXPECT_EQ("first", request.method().convertString());
    EXPECT_EQ(3u, request.intID());
    EXPECT_EQ(3, request.id().GetInt());
    EXPECT_EQ(1, request.getParamValue("a", 0));
}

TEST(JsonRPCRequest, ParamGetters) {
    CJsonRPCRequest request;
    ASSERT_EQ(0, request.parse(R"({"method":"m","params":{"s":"text","big":4294967295,
        "neg":-3,"i":7,"d":2.5,"n":null,"z":"a\u0000b"}})"));
    int i = 11;
    unsigned u = 12;
    double d = 0;
    CData s("untouched");
    EXPECT_FALSE(request.getParamInt("big", i));
    EXPECT_EQ(11, i);
    EXPECT_TRUE(request.getParamUInt("big", u));
    EXPECT_EQ(4294967295u, u);
    EXPECT_FALSE(request.getParamUInt("neg", u));
    EXPECT_TRUE(request.getParamInt("neg", i));
    EXPECT_EQ(-3, i);
    EXPECT_TRUE(request.getParamDouble("i", d));
    EXPECT_EQ(7.0, d);
    EXPECT_FALSE(request.getParamInt("d", i));
    EXPECT_FALSE(request.getParamString("i", s));
    EXPECT_EQ("untouched", s.convertString());
    EXPECT_TRUE(request.getParamString("s", s));
    EXPECT_EQ("text", s.convertString());
    EXPECT_TRUE(request.getParamString("z", s));
    EXPECT_EQ(3, s.length());
    EXPECT_FALSE(request.getParamString(nullptr, s));
    EXPECT_EQ(5, request.getParamValue("missing", 5));
    EXPECT_EQ(9u, request.getParamValue("n", 9u));
    EXPECT_EQ(2.5, request.getParamValue("d", 1.0));

    CJsonRPCRequest arrayParams;
    ASSERT_EQ(0, arrayParams.parse(R"({"method":"m","params":[1,2]})"));
    EXPECT_EQ(4, arrayParams.getParamValue("0", 4));
}

TEST(JsonRPCRequest, CreateAndWrite) {
    std::unique_ptr<CJsonRPCRequest> a(CJsonRPCRequest::createRequest("get"));
    std::unique_ptr<CJsonRPCRequest> b(CJsonRPCRequest::createRequest(nullptr));
    EXPECT_GE(a->intID(), 1u);
    EXPECT_EQ(a->intID() + 1, b->intID());
    EXPECT_EQ("", b->method().convertString());
    EXPECT_EQ(nullptr, a->startAsynch());
    EXPECT_FALSE(a->isAsnych());

    ORLEX::CJsonWriter& w = a->beginWrite();
    w.StartObject();
    w.Key("k");
    w.String("v");
    w.EndObject();
    a->endWrite();
    EXPECT_EQ(R"({"jsonrpc":"2.0","method":"get","id":)" + std::to_string(a->intID()) +
                  R"(,"params":{"k":"v"}})",
              text(*a));
    EXPECT_TRUE(a->isComplete());

    // The written text parses back as the same request.
    CJsonRPCRequest back;
    ASSERT_EQ(0, back.parse(a->msgstr()));
    EXPECT_EQ("get", back.method().convertString());
    EXPECT_EQ(a->intID(), back.intID());
}

TEST(JsonRPCResponse, ReplyTexts) {
    CJsonRPCRequest request;
    ASSERT_EQ(0, request.parse(R"({"jsonrpc":"2.0","method":"m","id":3})"));

    struct Case {
        const char* name;
        void (*write)(CJsonRPCResponse&);
        const char* reply;
    } cases[] = {
        {"method not found", [](CJsonRPCResponse& r) { r.writeError(-32601); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":-32601,"message":"Method not found"}})"},
        {"parse error", [](CJsonRPCResponse& r) { r.writeError(-32700); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":-32700,"message":"Parse error"}})"},
        {"invalid request", [](CJsonRPCResponse& r) { r.writeError(-32600); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":-32600,"message":"Invalid Request"}})"},
        {"invalid params", [](CJsonRPCResponse& r) { r.writeError(-32602); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":-32602,"message":"Invalid params"}})"},
        {"internal error", [](CJsonRPCResponse& r) { r.writeError(-32603); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":-32603,"message":"Internal error"}})"},
        {"success", [](CJsonRPCResponse& r) { r.writeSuccess(); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","result":"success"})"},
        {"null text", [](CJsonRPCResponse& r) { r.writeError(5, nullptr); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":5,"message":""}})"},
        {"with data", [](CJsonRPCResponse& r) { r.writeError(-32603, "Internal error", "out\n"); },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":-32603,"message":"Internal error","data":"out\n"}})"},
        {"result value",
         [](CJsonRPCResponse& r) {
             ORLEX::CJsonWriter& w = r.beginWrite();
             w.StartArray();
             w.Int(1);
             w.Double(0.5);
             w.Bool(true);
             w.EndArray();
             r.endWrite();
         },
         R"({"jsonrpc":"2.0","id":3,"method":"m","result":[1,0.5,true]})"},
        {"raw result text",
         [](CJsonRPCResponse& r) {
             r.beginWrite();
             r.writeBuffer(R"({"raw":[1,2]})");
             r.endWrite();
         },
         R"({"jsonrpc":"2.0","id":3,"method":"m","result":{"raw":[1,2]}})"},
        {"error after a begun result",
         [](CJsonRPCResponse& r) {
             ORLEX::CJsonWriter& w = r.beginWrite();
             w.StartObject();
             w.Key("half");
             r.writeError(-32603);
         },
         R"({"jsonrpc":"2.0","id":3,"method":"m","error":{"code":-32603,"message":"Internal error"}})"},
        {"second close ignored",
         [](CJsonRPCResponse& r) {
             r.writeSuccess();
             r.endWrite();
         },
         R"({"jsonrpc":"2.0","id":3,"method":"m","result":"success"})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJsonRPCResponse response(request);
        c.write(response);
        EXPECT_EQ(c.reply, text(response));
        EXPECT_TRUE(response.isComplete());
        CJsonRPCResponse parsed;
        EXPECT_EQ(0, parsed.parse(response.msgstr()));  // always valid JSON
    }

    CJsonRPCResponse nullText(request);
    nullText.writeError(9, nullptr);
    EXPECT_TRUE(nullText.isError());
    EXPECT_EQ(9, nullText.errorCode());
    EXPECT_EQ("", nullText.errorMessag().convertString());
}

TEST(JsonRPCResponse, WithoutRequest) {
    CJsonRPCResponse empty;
    EXPECT_STREQ("", empty.msgstr());
    EXPECT_EQ(0u, empty.msglen());

    CJsonRPCResponse ok;
    ok.beginWrite().Int(42);
    ok.endWrite();
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":null,"result":42})", text(ok));

    CJsonRPCResponse err;
    err.writeError(-32700);
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})",
              text(err));

    CJsonRPCRequest request;
    CJsonRPCResponse fromRequest(request);
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":null,"method":"")", text(fromRequest));
}

TEST(JsonRPCResponse, ParseReply) {
    CJsonRPCResponse r;
    ASSERT_EQ(
        0, r.parse(
               R"({"jsonrpc":"2.0","id":1,"error":{"code":-32601,"message":"Method not found"}})"));
    EXPECT_TRUE(r.isError());
    EXPECT_EQ(-32601, r.errorCode());
    EXPECT_EQ("Method not found", r.errorMessag().convertString());

    CJsonRPCResponse ok;
    ASSERT_EQ(0, ok.parse(R"({"jsonrpc":"2.0","id":1,"result":{"v":[1,2]}})"));
    EXPECT_FALSE(ok.isError());
    EXPECT_EQ(R"({"v":[1,2]})", CJsonRPCMessage::encoder(ok.result()).convertString());
    CData all;
    ok.encoder(all);
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":1,"result":{"v":[1,2]}})", all.convertString());

    CJsonRPCResponse odd;
    ASSERT_EQ(0, odd.parse(R"({"error":{"code":"x","message":5}})"));
    EXPECT_TRUE(odd.isError());
    EXPECT_EQ(0, odd.errorCode());
    EXPECT_EQ(-1, odd.parse("nonsense"));
}

TEST(JsonRPCMessage, HostileTextsAreParseErrors) {
    auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    std::string deepInString = R"({"method":"m","x":")" + std::string(200, '[') + R"("})";
    std::string huge =
        R"({"method":"m","x":")" + std::string(CJsonRPCMessage::kMaxTextLength, 'a') + R"("})";
    struct Case {
        const char* name;
        std::string text;
        int result;
    } cases[] = {
        {"empty", "", -1},
        {"blank", "   ", -1},
        {"trailing garbage", R"({"method":"m"} x)", -1},
        {"two roots", R"({"method":"m"}{"method":"n"})", -1},
        {"invalid utf-8 in string", "{\"method\":\"\xff\xfe\"}", -1},
        {"overlong utf-8", "{\"method\":\"\xc0\xaf\"}", -1},
        {"surrogate escape alone", R"({"method":"\ud800"})", -1},
        {"unterminated string", R"({"method":"m)", -1},
        {"number too big", R"({"id":1e400})", -1},
        {"nan literal", R"({"id":NaN})", -1},
        {"depth at limit", nested(CJsonRPCMessage::kMaxDepth), 0},
        {"depth beyond limit", nested(CJsonRPCMessage::kMaxDepth + 1), -1},
        {"very deep", nested(100000), -1},
        {"brackets inside strings do not count", deepInString, 0},
        {"longer than the limit", huge, -1},
        {"valid utf-8", "{\"method\":\"\xe6\xb5\x8b\xf0\x9f\x98\x80\"}", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CJsonRPCRequest request;
        EXPECT_EQ(c.result, request.parse(c.text.c_str()));
    }
}

TEST(JsonWriter, GuardsAndEncoding) {
    rapidjson::StringBuffer buffer;
    ORLEX::CJsonWriter w(buffer);
    EXPECT_FALSE(w.EndObject());
    EXPECT_FALSE(w.Key("k"));  // no object open
    EXPECT_TRUE(w.StartObject());
    EXPECT_FALSE(w.Int(1));  // a member name is due
    EXPECT_FALSE(w.EndArray());
    EXPECT_TRUE(w.Key("bad"));
    EXPECT_FALSE(w.EndObject());  // value missing
    EXPECT_TRUE(
        w.String("\xff"
                 "a\xe6\xb5"));
    EXPECT_TRUE(w.Key("nan"));
    EXPECT_TRUE(w.Double(std::nan("")));
    EXPECT_TRUE(w.EndObject());
    EXPECT_TRUE(w.IsComplete());
    EXPECT_FALSE(w.Null());  // a second root
    EXPECT_FALSE(w.StartObject());
    EXPECT_EQ(
        "{\"bad\":\"\xef\xbf\xbd"
        "a\xef\xbf\xbd\xef\xbf\xbd\",\"nan\":null}",
        std::string(buffer.GetString()));
    EXPECT_TRUE(ORLEX::CJsonWriter::isValidUtf8("\xf4\x8f\xbf\xbf", 4));
    EXPECT_FALSE(ORLEX::CJsonWriter::isValidUtf8("\xf4\x90\x80\x80", 4));
    EXPECT_FALSE(ORLEX::CJsonWriter::isValidUtf8("\xed\xa0\x80", 3));
}

TEST(JsonRPCMessage, ParseParamsArray) {
    CJsonRPCRequest request;
    ASSERT_EQ(0, request.parse(R"({"params":[{"name":"a","value":"1"},{"name":"b"},5,
        {"name":"a","value":"2"},{"name":"c","value":3},{"name":"d","value":"x"}]})"));
    ORLEX::CProperties props;
    EXPECT_EQ(6, CJsonRPCMessage::parseParamsArray(request.params(), props));
    EXPECT_EQ(2, props.size());
    EXPECT_STREQ("2", props.getProperty("a", ""));
    EXPECT_STREQ("x", props.getProperty("d", ""));
    EXPECT_EQ(-1, CJsonRPCMessage::parseParamsArray(request.id(), props));
}

class FormatMessageTest : public ::testing::Test {
protected:
    void TearDown() override { CFormatMessage::clear(); }
    orlextest::TempDir dir;
};

TEST_F(FormatMessageTest, MessageFileAndSystemTexts) {
    {
        CJsonRPCResponse r;
        r.writeError(20105);
        EXPECT_EQ("???", r.errorMessag().convertString());
    }
    std::string path = dir.file("msg.txt");
    orlextest::writeFile(path,
                         "  20042 = Device busy  \n"
                         "# 20105 = commented out\n"
                         "! 20106 = also a comment\n"
                         "\n"
                         "20105=缺少参数 cmdstr\r\n"
                         "-5 = negative\n"
                         "20107\n"
                         "20108 = first\n"
                         "20108 = second = part\n" +
                             std::string("20109 = ") + std::string(400, 'x') + "\n");
    EXPECT_EQ(0, CFormatMessage::loadMsgResource(path.c_str()));
    EXPECT_EQ("Device busy", CFormatMessage::format(20042));
    EXPECT_EQ("缺少参数 cmdstr", CFormatMessage::format(20105));
    EXPECT_EQ("???", CFormatMessage::format(20106));
    EXPECT_EQ("negative", CFormatMessage::format(-5));
    EXPECT_EQ("", CFormatMessage::format(20107));
    EXPECT_EQ("second = part", CFormatMessage::format(20108));
    EXPECT_EQ(255u - 8u, CFormatMessage::format(20109).size());
    EXPECT_EQ(-1, CFormatMessage::loadMsgResource(dir.file("missing.txt").c_str()));
    EXPECT_EQ("second = part", CFormatMessage::format(20108));  // table kept

    CJsonRPCResponse r;
    r.writeError(20105);
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":null,"error":{"code":20105,"message":"缺少参数 cmdstr"}})",
              text(r));
    CJsonRPCResponse unknownTableCode;
    unknownTableCode.writeError(20107);  // an empty entry reads as "???"
    EXPECT_EQ("???", unknownTableCode.errorMessag().convertString());

    // Codes 1..19999 are system error codes; the table is not consulted.
    EXPECT_EQ("No such file or directory", CFormatMessage::format(2));
    EXPECT_EQ("", CFormatMessage::format(19999));
    CJsonRPCResponse sys;
    sys.writeError(19999);
    EXPECT_EQ("???", sys.errorMessag().convertString());
    EXPECT_EQ("???", CFormatMessage::format(0));
}

}  // namespace
