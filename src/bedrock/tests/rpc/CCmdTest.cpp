#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <Poco/Exception.h>

#include "RpcTestUtil.h"
#include "bedrock/CCmd.h"
#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCDispatcher.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"

using ORLEX::CCmdController;
using ORLEX::ICmdTarget;

namespace {

TEST(Cmd, NameValueAndOptions) {
    struct Case {
        const char* line;
        const char* name;
        const char* value;
        const char* opt;
        bool has;
        const char* optValue;
    } cases[] = {
        {"showtcp", "showtcp", "", "findstr", false, ""},
        {"  help  ", "help", "", "x", false, ""},
        {"showtcp -findstr 8080", "showtcp", "-findstr 8080", "findstr", true, "8080"},
        {"cmd -a", "cmd", "-a", "a", true, ""},
        {"cmd -ab 1", "cmd", "-ab 1", "a", true, "1"},
        {"log -n 5 -f \"a b\"", "log", "-n 5 -f \"a b\"", "n", true, "5"},
        {"log -n 5 -f \"a b\"", "log", "-n 5 -f \"a b\"", "f", true, "a b"},
        {"log -f \"  open", "log", "-f \"  open", "f", true, "open"},
        {"log -n    7   x", "log", "-n    7   x", "n", true, "7"},
        {"log -n   ", "log", "-n", "n", true, ""},
        {"log-n 5", "log-n", "5", "n", false, ""},
        // An option inside a quoted value is no option.
        {"x -a \"v -opt y\"", "x", "-a \"v -opt y\"", "opt", false, ""},
        {"x -a \"v -opt y\" -opt z", "x", "-a \"v -opt y\" -opt z", "opt", true, "z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " / " + c.opt);
        CCmd cmd(c.line);
        EXPECT_EQ(c.name, cmd.name().convertString());
        EXPECT_EQ(c.value, cmd.value().convertString());
        EXPECT_EQ(c.has, cmd.hasOpt(c.opt));
        EXPECT_EQ(c.optValue, cmd.getOpt(c.opt).convertString());
    }
    CCmd null(static_cast<const char*>(nullptr));
    EXPECT_EQ("", null.name().convertString());
    EXPECT_FALSE(null.hasOpt(nullptr));
    EXPECT_EQ("x", CCmd(std::string(" x ")).name().convertString());
    EXPECT_EQ("y", CCmd(CData("y -q")).name().convertString());
}

TEST(Cmd, OutputAndFilter) {
    CCmd plain("showtcp");
    EXPECT_EQ("", plain.sstr());
    plain.outHelpInfo("help", "show commands");
    plain.outHelpInfo("averylongname", "x");
    EXPECT_EQ(
        "help        show commands\naverylongname"
        "x\n",
        plain.sstr());

    CCmd filtered("showtcp -findstr 8080");
    filtered.stream() << "conn 127.0.0.1:8080\nconn 127.0.0.1:9000\n"
                      << std::string(3000, 'z') << "8080\nlast 8080";
    EXPECT_EQ("conn 127.0.0.1:8080\r\n" + std::string(3000, 'z') + "8080\r\nlast 8080\r\n",
              filtered.sstr());

    CCmd copy(filtered);  // owns its own output
    copy.stream() << "\nmore 8080";
    EXPECT_EQ(std::string::npos, filtered.sstr().find("more"));
    EXPECT_NE(std::string::npos, copy.sstr().find("more 8080\r\n"));
    CCmd assigned("x");
    assigned = copy;
    EXPECT_EQ(copy.sstr(), assigned.sstr());
}

class EchoTarget : public ICmdTarget {
public:
    explicit EchoTarget(std::string tag) : tag(std::move(tag)) {}
    void onCommand(CCmd& cmd) override {
        seen.push_back(cmd.line().convertString());
        if (cmd.name() == "help") {
            cmd.outHelpInfo(tag.c_str(), "help of target");
        } else if (cmd.name() == "fail") {
            throw Poco::IOException("disk gone", 5);
        } else if (cmd.name() == "failstd") {
            throw std::runtime_error("oops");
        } else {
            cmd.stream() << tag << ":" << cmd.name() << "\n";
        }
    }
    std::string tag;
    std::vector<std::string> seen;
};

class CmdController : public ::testing::Test {
protected:
    void TearDown() override {
        for (EchoTarget& t : targets) {
            CCmdController::Instance().removeTarget(&t);
        }
    }
    std::vector<EchoTarget> targets;
};

TEST_F(CmdController, EveryTargetSeesEveryCommand) {
    for (int i = 0; i < 52; ++i) {
        targets.emplace_back("t" + std::to_string(i));
    }
    CCmdController& c = CCmdController::Instance();
    for (EchoTarget& t : targets) {
        c.addTarget(&t);  // the 51st and 52nd do not fit
    }
    CCmd cmd("ping");
    c.onCommand(cmd);
    EXPECT_EQ(1u, targets[0].seen.size());
    EXPECT_EQ(1u, targets[49].seen.size());
    EXPECT_TRUE(targets[50].seen.empty());
    EXPECT_EQ(0u, cmd.sstr().find("t0:ping\nt1:ping\n"));

    c.removeTarget(&targets[3]);
    c.addTarget(&targets[50]);  // takes the freed slot 3
    CCmd second("pong");
    c.onCommand(second);
    EXPECT_EQ(1u, targets[3].seen.size());
    EXPECT_EQ(1u, targets[50].seen.size());
    EXPECT_EQ(0u, second.sstr().find("t0:pong\nt1:pong\nt2:pong\nt50:pong\nt4:pong\n"));
}

TEST_F(CmdController, ConsoleStep) {
    targets.emplace_back("a");
    CCmdController& c = CCmdController::Instance();
    c.addTarget(&targets[0]);
    std::istringstream in("  hello  \nfail now\n" + std::string(300, 'x') + "\n");
    std::ostringstream out;
    EXPECT_TRUE(c.consoleStep(in, out));
    EXPECT_EQ("a:hello\n\n", out.str());
    out.str("");
    EXPECT_TRUE(c.consoleStep(in, out));
    EXPECT_EQ("cmd: fail now execute exception: Poco::IOException disk gone\n", out.str());
    out.str("");
    EXPECT_TRUE(c.consoleStep(in, out));  // cut at 255 characters
    EXPECT_EQ("a:" + std::string(255, 'x') + "\n\n", out.str());
    EXPECT_TRUE(c.consoleStep(in, out));  // the rest of the long line
    out.str("");
    EXPECT_FALSE(c.consoleStep(in, out));  // end of input: nothing run
    EXPECT_EQ("", out.str());
}

std::string execmd(const std::string& text) {
    ORLEX::CJsonRPCRequest request;
    ORLEX::CJsonRPCResponse response;
    ORLEX::CJsonRPCDispatcher::dispatch(request, text.c_str(), response);
    return std::string(response.msgstr(), response.msglen());
}

TEST_F(CmdController, ExecmdOverJsonRPC) {
    targets.emplace_back("one");
    targets.emplace_back("two");
    CCmdController& c = CCmdController::Instance();
    c.addTarget(&targets[0]);
    c.addTarget(&targets[1]);
    EXPECT_NE(nullptr, ORLEX::CJsonRPCRegister::getHandler("execmd"));
    EXPECT_EQ(ORLEX::CJsonRPCRegister::getHandler("execmd"),
              ORLEX::CJsonRPCRegister::getHandlerByURI("/orlex/system/execmd"));

    EXPECT_EQ(
        R"({"jsonrpc":"2.0","id":1,"method":"execmd","error":{"code":20105,"message":"???"}})",
        execmd(R"({"jsonrpc":"2.0","method":"execmd","id":1,"params":{}})"));
    EXPECT_EQ(
        R"({"jsonrpc":"2.0","id":2,"method":"execmd","error":{"code":20105,"message":"???"}})",
        execmd(R"({"jsonrpc":"2.0","method":"execmd","id":2,"params":{"cmdstr":5}})"));

    const std::string timing =
        R"(\\n\[  executed time:\d{4}-\d\d-\d\d \d\d:\d\d:\d\d  time used:\d+ ms  \]\\n)";
    const std::string help = execmd(R"({"method":"execmd","id":3,"params":{"cmdstr":" help "}})");
    EXPECT_TRUE(std::regex_match(
        help,
        std::regex(
            R"(\{"jsonrpc":"2\.0","id":3,"method":"execmd","result":"one         help of target\\ntwo         help of target\\n)" +
            timing + R"("\})")))
        << help;

    rpctest::LogCapture log;
    const std::string failed = execmd(R"({"method":"execmd","id":4,"params":{"cmdstr":"fail"}})");
    EXPECT_TRUE(std::regex_match(
        failed,
        std::regex(
            R"(\{"jsonrpc":"2\.0","id":4,"method":"execmd","error":\{"code":-32603,"message":"Internal error","data":"server exception Poco::IOException, 5:disk gone)" +
            timing + R"("\}\})")))
        << failed;
    EXPECT_TRUE(log.contains("onJsonRPCCmd exception Poco::IOException, 5:disk gone", 3));

    const std::string other = execmd(R"({"method":"execmd","id":5,"params":{"cmdstr":"failstd"}})");
    EXPECT_TRUE(std::regex_match(
        other,
        std::regex(
            R"(\{"jsonrpc":"2\.0","id":5,"method":"execmd","error":\{"code":-32603,"message":"Internal error","data":"server exception )" +
            timing + R"("\}\})")))
        << other;
    EXPECT_TRUE(log.contains("onJsonRPCCmd exception", 3));

    // -findstr filters the output lines (the timing block included).
    const std::string found =
        execmd(R"({"method":"execmd","id":6,"params":{"cmdstr":"show -findstr two"}})");
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":6,"method":"execmd","result":"two:show\r\n"})", found);
}

}  // namespace
