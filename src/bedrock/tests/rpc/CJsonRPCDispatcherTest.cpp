#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <Poco/Exception.h>

#include "RpcTestUtil.h"
#include "bedrock/CJsonRPCDispatcher.h"
#include "bedrock/CJsonRPCRegHelper.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"

using namespace ORLEX;

namespace {

// "subtract" of the examples of the JSON-RPC 2.0 standard (jsonrpc.org): positional or
// named params.
int subtract(CJsonRPCRequest& request, CJsonRPCResponse& response) {
    const rapidjson::Value& p = request.params();
    int minuend = 0, subtrahend = 0;
    if (p.IsArray() && p.Size() == 2 && p[0].IsInt() && p[1].IsInt()) {
        minuend = p[0].GetInt();
        subtrahend = p[1].GetInt();
    } else if (!request.getParamInt("minuend", minuend) ||
               !request.getParamInt("subtrahend", subtrahend)) {
        response.writeError(CJsonRPCResponse::kInvalidParams);
        return 0;
    }
    response.beginWrite().Int(minuend - subtrahend);
    response.endWrite();
    return 0;
}

int update(CJsonRPCRequest&, CJsonRPCResponse& response) {
    response.writeSuccess();
    return 0;
}

int echoMethod(CJsonRPCRequest& request, CJsonRPCResponse& response) {
    response.beginWrite().String(request.method());
    response.endWrite();
    return 0;
}

int throwsStd(CJsonRPCRequest&, CJsonRPCResponse&) {
    throw std::runtime_error("boom");
}

int throwsPoco(CJsonRPCRequest&, CJsonRPCResponse&) {
    throw Poco::IOException("io");
}

int throwsInt(CJsonRPCRequest&, CJsonRPCResponse&) {
    throw 42;
}

int throwsHalfway(CJsonRPCRequest&, CJsonRPCResponse& response) {
    CJsonWriter& w = response.beginWrite();
    w.StartObject();
    w.Key("partial");
    w.StartArray();
    throw std::runtime_error("halfway");
}

int leavesOpen(CJsonRPCRequest&, CJsonRPCResponse& response) {
    response.beginWrite().Int(1);  // never closed
    return 0;
}

int writesNothing(CJsonRPCRequest&, CJsonRPCResponse&) {
    return 0;
}

int binaryOutput(CJsonRPCRequest&, CJsonRPCResponse& response) {
    response.beginWrite().String(CData("ok\xff\x80", 4));
    response.endWrite();
    return 0;
}

class JsonRPCDispatch : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static CJsonRPCRegHelper regs[] = {
            {"subtract", nullptr, subtract},          {"update", nullptr, update},
            {"echo", "/ORLEX/test/echo", echoMethod}, {"测试", nullptr, echoMethod},
            {"throws.std", nullptr, throwsStd},       {"throws.poco", nullptr, throwsPoco},
            {"throws.int", nullptr, throwsInt},       {"throws.halfway", nullptr, throwsHalfway},
            {"leaves.open", nullptr, leavesOpen},     {"writes.nothing", nullptr, writesNothing},
            {"binary.output", nullptr, binaryOutput},
        };
        (void)regs;
    }

    static std::string dispatch(const std::string& text, const char* uri = nullptr) {
        CJsonRPCRequest request;
        CJsonRPCResponse response;
        EXPECT_EQ(CJsonRPCDispatcher::kReply,
                  CJsonRPCDispatcher::dispatch(request, text.c_str(), response, uri));
        std::string reply(response.msgstr(), response.msglen());
        CJsonRPCResponse check;
        EXPECT_EQ(0, check.parse(reply.c_str())) << "reply is not JSON: " << reply;
        return reply;
    }
};

struct Row {
    const char* name;
    std::string request;
    std::string reply;
};

// The single-request examples of the JSON-RPC 2.0 standard (jsonrpc.org), with this
// system's reply layout ("method" after "id"; members in fixed order). A
// notification gets a reply with a null id: requests are always answered.
TEST_F(JsonRPCDispatch, JsonRpc20StandardExamples) {
    const Row rows[] = {
        {"positional params",
         R"({"jsonrpc": "2.0", "method": "subtract", "params": [42, 23], "id": 1})",
         R"({"jsonrpc":"2.0","id":1,"method":"subtract","result":19})"},
        {"positional params reversed",
         R"({"jsonrpc": "2.0", "method": "subtract", "params": [23, 42], "id": 2})",
         R"({"jsonrpc":"2.0","id":2,"method":"subtract","result":-19})"},
        {"named params",
         R"({"jsonrpc": "2.0", "method": "subtract", "params": {"subtrahend": 23, "minuend": 42}, "id": 3})",
         R"({"jsonrpc":"2.0","id":3,"method":"subtract","result":19})"},
        {"named params other order",
         R"({"jsonrpc": "2.0", "method": "subtract", "params": {"minuend": 42, "subtrahend": 23}, "id": 4})",
         R"({"jsonrpc":"2.0","id":4,"method":"subtract","result":19})"},
        {"notification", R"({"jsonrpc": "2.0", "method": "update", "params": [1,2,3,4,5]})",
         R"({"jsonrpc":"2.0","id":null,"method":"update","result":"success"})"},
        {"non-existent method", R"({"jsonrpc": "2.0", "method": "foobar", "id": "1"})",
         R"({"jsonrpc":"2.0","id":"1","method":"foobar","error":{"code":-32601,"message":"Method not found"}})"},
        {"invalid JSON", R"({"jsonrpc": "2.0", "method": "foobar, "params": "bar", "baz])",
         R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32700,"message":"Parse error"}})"},
        {"invalid request object", R"({"jsonrpc": "2.0", "method": 1, "params": "bar"})",
         R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32600,"message":"Invalid Request"}})"},
        {"batch, invalid JSON",
         R"([{"jsonrpc": "2.0", "method": "sum", "params": [1,2,4], "id": "1"},{"jsonrpc": "2.0", "method")",
         R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32700,"message":"Parse error"}})"},
        {"empty array", "[]",
         R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32600,"message":"Invalid Request"}})"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.reply, dispatch(row.request));
    }
}

TEST_F(JsonRPCDispatch, SystemRepliesAndHostileInput) {
    const std::string deep = R"({"method":"echo","id":1,"params":)" +
                             std::string(CJsonRPCMessage::kMaxDepth - 1, '[') +
                             std::string(CJsonRPCMessage::kMaxDepth - 1, ']') + "}";
    const std::string tooDeep = R"({"method":"echo","id":1,"params":)" +
                                std::string(CJsonRPCMessage::kMaxDepth, '[') +
                                std::string(CJsonRPCMessage::kMaxDepth, ']') + "}";
    const std::string parseError =
        R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32700,"message":"Parse error"}})";
    const std::string internal = R"("error":{"code":-32603,"message":"Internal error"}})";
    const Row rows[] = {
        {"no jsonrpc member", R"({"method":"echo","id":5})",
         R"({"jsonrpc":"2.0","id":5,"method":"echo","result":"echo"})"},
        {"missing method", R"({"id":7})",
         R"({"jsonrpc":"2.0","id":7,"method":"","error":{"code":-32601,"message":"Method not found"}})"},
        {"fractional id echoed as null", R"({"method":"echo","id":2.5})",
         R"({"jsonrpc":"2.0","id":null,"method":"echo","result":"echo"})"},
        {"string id", R"({"method":"echo","id":"x-1","params":{}})",
         R"({"jsonrpc":"2.0","id":"x-1","method":"echo","result":"echo"})"},
        {"method names are case-sensitive", R"({"method":"ECHO","id":1})",
         R"({"jsonrpc":"2.0","id":1,"method":"ECHO","error":{"code":-32601,"message":"Method not found"}})"},
        {"nul inside the method", R"({"method":"echo\u0000x","id":1})",
         R"({"jsonrpc":"2.0","id":1,"method":"echo\u0000x","error":{"code":-32601,"message":"Method not found"}})"},
        {"unicode method", R"({"method":"\u6d4b\u8bd5","id":1})",
         R"({"jsonrpc":"2.0","id":1,"method":"测试","result":"测试"})"},
        {"invalid params", R"({"method":"subtract","id":1,"params":{"minuend":1}})",
         R"({"jsonrpc":"2.0","id":1,"method":"subtract","error":{"code":-32602,"message":"Invalid params"}})"},
        {"scalar root", "42",
         R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32600,"message":"Invalid Request"}})"},
        {"string root", R"("echo")",
         R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32600,"message":"Invalid Request"}})"},
        {"batch", R"([{"method":"echo","id":1}])",
         R"({"jsonrpc":"2.0","id":null,"method":"","error":{"code":-32600,"message":"Invalid Request"}})"},
        {"empty text", "", parseError},
        {"non-utf-8", "{\"method\":\"echo\",\"id\":1,\"params\":\"\xc3\x28\"}", parseError},
        {"nesting at the limit", deep,
         R"({"jsonrpc":"2.0","id":1,"method":"echo","result":"echo"})"},
        {"nesting beyond the limit", tooDeep, parseError},
        {"handler throws std", R"({"method":"throws.std","id":1})",
         R"({"jsonrpc":"2.0","id":1,"method":"throws.std",)" + internal},
        {"handler throws Poco", R"({"method":"throws.poco","id":"p"})",
         R"({"jsonrpc":"2.0","id":"p","method":"throws.poco",)" + internal},
        {"handler throws int", R"({"method":"throws.int","id":1})",
         R"({"jsonrpc":"2.0","id":1,"method":"throws.int",)" + internal},
        {"handler throws halfway", R"({"method":"throws.halfway","id":"h"})",
         R"({"jsonrpc":"2.0","id":"h","method":"throws.halfway",)" + internal},
        {"handler leaves reply open", R"({"method":"leaves.open","id":1})",
         R"({"jsonrpc":"2.0","id":1,"method":"leaves.open",)" + internal},
        {"handler writes nothing", R"({"method":"writes.nothing","id":1})",
         R"({"jsonrpc":"2.0","id":1,"method":"writes.nothing",)" + internal},
        {"non-utf-8 output replaced", R"({"method":"binary.output","id":1})",
         "{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"binary.output\",\"result\":"
         "\"ok\xef\xbf\xbd\xef\xbf\xbd\"}"},
    };
    rpctest::LogCapture log;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.reply, dispatch(row.request));
    }
    EXPECT_TRUE(log.contains("jsonrpc handler exception, method:throws.std, boom", 3));

    // Lookup by URI (case-blind); the method name then plays no part.
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":1,"method":"other","result":"other"})",
              dispatch(R"({"method":"other","id":1})", "/orlex/TEST/echo"));
    EXPECT_EQ(
        R"({"jsonrpc":"2.0","id":1,"method":"echo","error":{"code":-32601,"message":"Method not found"}})",
        dispatch(R"({"method":"echo","id":1})", "/ORLEX/test/echo/"));

    CJsonRPCRequest request;
    CJsonRPCResponse response;
    EXPECT_EQ(CJsonRPCDispatcher::kReply, CJsonRPCDispatcher::dispatch(request, nullptr, response));
    EXPECT_EQ(parseError, std::string(response.msgstr()));
}

}  // namespace
