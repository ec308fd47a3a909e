// Routing, JSON-RPC and console routes against the running service, with
// curl as the client.

#include <gtest/gtest.h>

#include <mutex>
#include <utility>

#include "HttpTestSupport.h"
#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "bedrock/ICmdTarget.h"
#include "wirecore/CHTTPAuthentication.h"
#include "wirecore/CHTTPCmdHandler.h"
#include "wirecore/IURIHandlerWrapper.h"

using namespace httptest;
using ORLEX::Net::CHTTPAuthentication;

namespace {

int echoParams(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse& resp) {
    CData text;
    req.getParamString("text", text);
    ORLEX::CJsonWriter& w = resp.beginWrite();
    w.String(text);
    resp.endWrite();
    return 0;
}

// Records the options the console saw (on an HTTP worker thread).
class RecordingTarget : public ORLEX::ICmdTarget {
public:
    void onCommand(CCmd& cmd) override {
        if (cmd.name() == "probe") {
            std::lock_guard<std::mutex> lock(mutex);
            remoteip = cmd.getOpt("remoteip").convertString();
            line = cmd.line().convertString();
            cmd.stream() << "probe ok";
        }
    }
    std::pair<std::string, std::string> seen() {
        std::lock_guard<std::mutex> lock(mutex);
        return {remoteip, line};
    }
    std::mutex mutex;
    std::string remoteip;
    std::string line;
};

class HttpRouting : public ::testing::Test {
protected:
    void SetUp() override {
        CHTTPAuthentication::instance()->setAuthenticateType(ORLEX::Net::AUTH_NONE);
        CHTTPAuthentication::instance()->setCheckAll(false);
    }
};

TEST(UriMatch, PatternsAreCaseBlindPrefixes) {
    struct Row {
        const char* path;
        const char* pattern;
        bool match;
    } rows[] = {
        {"/cmd/help", "/cmd/*", true},    {"/CMD/help", "/cmd/*", true},
        {"/cm", "/cmd/*", false},         {"/orlex/a/b", "/orlex/*", true},
        {"/ORLEX/x", "/orlex/*", true},   {"/exact", "/exact", true},
        {"/exact/more", "/exact", false}, {"/anything", "", false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(ORLEX::Net::IURIHandlerWrapper::isMatch(r.path, r.pattern), r.match) << r.path;
    }
}

TEST_F(HttpRouting, RootServesDefaultPageAndUnknownPathsGet404) {
    Reply root = curl(base() + "/");
    EXPECT_EQ(root.code, 200);
    EXPECT_EQ(root.body, "<html>main</html>");
    EXPECT_EQ(header(root, "Content-Type"), "text/html");
    EXPECT_EQ(header(root, "Server"), "QDV Halyard 1.0");

    CHTTPAuthentication::instance()->setAuthenticateType(ORLEX::Net::AUTH_BASIC);
    for (const char* path : {"/nothing/here", "/favicon.ico", "/data.json"}) {
        Reply r = curl(base() + path);
        EXPECT_EQ(r.code, 404) << path;
        EXPECT_TRUE(r.body.empty()) << path;
        EXPECT_EQ(header(r, "WWW-Authenticate"), "") << path;
    }
    // A malformed escape is refused before any credential check.
    Reply bad = curl("--path-as-is '" + base() + "/cmd/%zz'");
    EXPECT_EQ(bad.code, 400);
    EXPECT_EQ(header(bad, "WWW-Authenticate"), "");
}

TEST_F(HttpRouting, JsonRpcRouteRepliesWithJsonRpcErrorsAsHttp200) {
    static bool registered = false;
    if (!registered) {
        ORLEX::CJsonRPCRegister::regFunction("test.echo", "/ORLEX/test/echo", echoParams);
        registered = true;
    }
    const std::string post = "-H 'Content-Type: application/json' --data-binary ";
    Reply ok = curl(post +
                    "'{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"test.echo\",\"params\":"
                    "{\"text\":\"hi\"}}' " +
                    base() + "/orlex/TEST/echo");
    EXPECT_EQ(ok.code, 200);
    EXPECT_EQ(header(ok, "Content-Type"), "application/json");
    EXPECT_EQ(ok.body, "{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"test.echo\",\"result\":\"hi\"}");

    Reply missing = curl(post + "'{\"jsonrpc\":\"2.0\",\"id\":4,\"method\":\"x\"}' " + base() +
                         "/ORLEX/no/such");
    EXPECT_EQ(missing.code, 200);
    EXPECT_NE(missing.body.find("-32601"), std::string::npos);

    Reply garbage = curl(post + "'not json' " + base() + "/ORLEX/test/echo");
    EXPECT_EQ(garbage.code, 200);
    EXPECT_NE(garbage.body.find("-32700"), std::string::npos);
    EXPECT_EQ(header(garbage, "Content-Length"), std::to_string(garbage.body.size()));
}

TEST_F(HttpRouting, ConsoleRouteRunsCommandsWithServerSetRemoteIp) {
    RecordingTarget target;
    ORLEX::CCmdController::Instance().addTarget(&target);
    Reply r = curl("'" + base() + "/cmd/probe?remoteip=10.9.9.9&x=1&bad%20name=2&y=a%22b'");
    ORLEX::CCmdController::Instance().removeTarget(&target);
    EXPECT_EQ(r.code, 200);
    EXPECT_EQ(header(r, "Content-Type"), "text/plain");
    EXPECT_EQ(r.body.find("probe ok"), 0u);
    EXPECT_NE(r.body.find("executed time:"), std::string::npos);
    EXPECT_NE(r.body.find(" ms  ]\n"), std::string::npos);
    EXPECT_EQ(target.seen().first, "127.0.0.1");
    EXPECT_EQ(target.seen().second, "probe -remoteip 127.0.0.1 -x \"1\"");

    // The command text itself cannot carry options.
    Reply inject = curl("'" + base() + "/cmd/probe%20-remoteip%201.2.3.4'");
    EXPECT_EQ(inject.code, 400);
}

TEST_F(HttpRouting, ExecmdOverJsonRpcReachesTheConsoleFromLoopback) {
    Reply r = curl(
        "--data-binary '{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"execmd\","
        "\"params\":{\"cmdstr\":\"help\"}}' " +
        base() + "/ORLEX/system/execmd");
    EXPECT_EQ(r.code, 200);
    EXPECT_NE(r.body.find("\"result\":"), std::string::npos) << r.body;
    EXPECT_NE(r.body.find("executed time:"), std::string::npos) << r.body;
}

TEST(CmdLine, ParametersAreFilteredAndQuoted) {
    struct Row {
        const char* name;
        const char* path;
        Poco::URI::QueryParameters query;
        bool ok;
        const char* line;
    } rows[] = {
        {"plain",
         "/cmd/help",
         {{"x", "1"}, {"y", "2"}},
         true,
         "help -remoteip 9.9.9.9 -x \"1\" -y \"2\""},
        {"empty command", "/cmd/", {}, true, " -remoteip 9.9.9.9"},
        {"remoteip dropped",
         "/cmd/help",
         {{"RemoteIP", "1.1.1.1"}, {"remoteipx", "2"}},
         true,
         "help -remoteip 9.9.9.9"},
        {"bad names dropped",
         "/cmd/help",
         {{"a b", "1"}, {"-findstr", "x"}, {"", "v"}},
         true,
         "help -remoteip 9.9.9.9"},
        {"values quoted",
         "/cmd/help",
         {{"f", "a -remoteip 5.5.5.5"}},
         true,
         "help -remoteip 9.9.9.9 -f \"a -remoteip 5.5.5.5\""},
        {"quote in value dropped",
         "/cmd/help",
         {{"f", "a\" -x"}, {"g", "l\nf"}},
         true,
         "help -remoteip 9.9.9.9"},
        {"option in command text", "/cmd/help -x", {}, false, ""},
    };
    for (const Row& r : rows) {
        std::string line;
        EXPECT_EQ(ORLEX::Net::CHTTPCmdHandler::buildCommandLine(r.path, r.query, "9.9.9.9", line),
                  r.ok)
            << r.name;
        if (r.ok) {
            EXPECT_EQ(line, r.line) << r.name;
            // Whatever a client sends, the console reads the server's address
            // (with no command name the trimmed line starts with the option).
            if (r.path != std::string("/cmd/")) {
                EXPECT_EQ(CCmd(line).getOpt("remoteip"), "9.9.9.9") << r.name;
            }
        }
    }
}

}  // namespace
