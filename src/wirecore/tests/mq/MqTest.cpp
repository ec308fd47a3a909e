// Message queue: header format, socket queue rules, router dispatch, login
// and heartbeat with synthetic time, and real peers (python3-zmq DEALER and
// ROUTER sockets).

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include <zmq.h>

#include "bedrock/CCmdController.h"
#include "bedrock/CConfigApplication.h"
#include "bedrock/CIJsonRPCAsynchContext.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CMsgRouterImp.h"
#include "wirecore/CZMQClient.h"
#include "wirecore/CZMQMessage.h"
#include "wirecore/CZMQServer.h"
#include "wirecore/MQ_Service.h"
#include "wirecore/SecretRedaction.h"
#include "wirecore/UDPJsonRPC_Service.h"
#include "testing/Ports.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

using ORLEX::Net::CMsgRouterImp;
using ORLEX::Net::CZMQMsgHeader;

namespace {

ORLEX::CConfigApplication* g_app = nullptr;
MQ_Service* g_service = nullptr;
int g_port = 0;
std::unique_ptr<orlextest::TempDir> g_tmp;
std::string g_dir;
std::atomic<int64_t> g_now{100000};

// Runs a python3-zmq script (bounded by its own receive time-outs).
std::string python(const std::string& name, const std::string& script, const std::string& args) {
    const std::string path = g_dir + "/" + name + ".py";
    std::ofstream(path) << "import zmq,sys,json\n"
                           "ctx=zmq.Context()\n"
                        << script;
    return orlextest::runShell("timeout 40 /usr/bin/python3 " + path + " " + args + " 2>&1").output;
}

// A DEALER that sends each request body (argv[3:]) and prints header|body of
// each reply.
const char* kDealer =
    "s=ctx.socket(zmq.DEALER)\n"
    "s.setsockopt(zmq.LINGER,0)\n"
    "s.setsockopt(zmq.RCVTIMEO,5000)\n"
    "s.setsockopt_string(zmq.IDENTITY,sys.argv[2])\n"
    "s.connect(sys.argv[1])\n"
    "for i,b in enumerate(sys.argv[3:]):\n"
    "  s.send_multipart([('t=req\\r\\ni=%d\\r\\n'%(i+7)).encode(),b.encode()])\n"
    "  f=s.recv_multipart()\n"
    "  print(repr(f[0].decode())+'|'+f[1].decode())\n";

std::string endpoint() {
    return "tcp://127.0.0.1:" + std::to_string(g_port);
}

class MqEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        g_tmp = std::make_unique<orlextest::TempDir>("wirecore_mq");
        g_dir = g_tmp->path();
        g_app = new ORLEX::CConfigApplication;
        g_port = orlextest::freeLoopbackPort(SOCK_STREAM);
        g_app->set("mqsvr.port", std::to_string(g_port));
        g_app->set("mqsvr.login.secret", "shared-s3");
        g_app->set("mqsvr.msg.maxsize", "4096");
        g_service = new MQ_Service;
        g_service->init(0, nullptr);
        CMsgRouterImp::instance()->setClock([] { return g_now.load(); });
    }
    void TearDown() override {
        g_service->fini();
        delete g_service;
        delete g_app;
        g_tmp.reset();
    }
};

::testing::Environment* const g_env = ::testing::AddGlobalTestEnvironment(new MqEnvironment);

TEST(MqHeader, LinesTypesAndIds) {
    struct Row {
        const char* text;
        int type;
        int id;
    } rows[] = {
        {"t=req\r\ni=12\r\n", 1, 12},   {"t=rep\r\ni=3\r\n", 2, 3}, {"t=REQ\r\ni=1", 1, 1},
        {"T=req\r\ni=1\r\n", 0, 1},     {"t=request\r\ni=5", 0, 5}, {"i=4x2\r\nt=req", 1, 42},
        {"\r\n\n\rt=rep\n\ni=9", 2, 9}, {"x=1\r\ni=", 0, 0},        {"t=", 0, 0},
    };
    for (const Row& r : rows) {
        CZMQMsgHeader h;
        EXPECT_TRUE(h.parse(r.text, static_cast<int>(strlen(r.text)))) << r.text;
        EXPECT_EQ(h.type, r.type) << r.text;
        EXPECT_EQ(h.id, r.id) << r.text;
    }
    CZMQMsgHeader h;
    EXPECT_FALSE(h.parse(nullptr, 3));
    EXPECT_FALSE(h.parse("t=req", 0));
}

TEST(MqSocket, QueueLimitsAndSizes) {
    ORLEX::Net::CZMQClient client;  // not started: nothing drains the queue
    const std::string max(client.maxBodySize(), 'x');
    EXPECT_EQ(client.send(1, max.c_str(), static_cast<int>(max.size())), 0);
    EXPECT_EQ(client.send(1, max.c_str(), static_cast<int>(max.size()) + 1), -1);
    for (int i = 1; i < 1000; ++i) {
        ASSERT_EQ(client.send(i, "{}", 2), 0);
    }
    EXPECT_EQ(client.send(1001, "{}", 2), -2);
    EXPECT_EQ(client.queuedCount(), 1000u);
}

TEST(MqServer, AnswersJsonRpcToDealersWithHeaderAndId) {
    const std::string out = python("dealer1", kDealer,
                                   endpoint() +
                                       " peer1 "
                                       "'{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"no.such\"}' "
                                       "'not json'");
    EXPECT_NE(
        out.find("'t=rep\\r\\ni=7\\r\\n'|{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"no.such\","
                 "\"error\":{\"code\":-32601"),
        std::string::npos)
        << out;
    EXPECT_NE(out.find("'t=rep\\r\\ni=8\\r\\n'|"), std::string::npos) << out;
    EXPECT_NE(out.find("-32700"), std::string::npos) << out;
}

// A handler that answers later from another thread.
int deferred(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse&) {
    ORLEX::CIJsonRPCAsynchContext* ctx = req.startAsynch();
    std::thread([ctx] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ORLEX::CJsonRPCResponse resp;
        ctx->initResponse(resp);
        resp.writeSuccess();
        ctx->sendResponse(resp);
        ctx->release();
    }).detach();
    return 0;
}

TEST(MqServer, DeferredRepliesFromOtherThreadsReachThePeer) {
    static bool once =
        (ORLEX::CJsonRPCRegister::regFunction("test.defer", nullptr, deferred), true);
    (void)once;
    const auto start = std::chrono::steady_clock::now();
    const std::string out =
        python("dealer2", kDealer,
               endpoint() + " peer2 '{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"test.defer\"}'");
    EXPECT_NE(
        out.find("'t=rep\\r\\ni=7\\r\\n'|{\"jsonrpc\":\"2.0\",\"id\":5,\"method\":\"test.defer\","
                 "\"result\":\"success\"}"),
        std::string::npos)
        << out;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(MqServer, LoginNeedsTheSecretAndHeartbeatsCannotMoveTheRouterId) {
    CMsgRouterImp* router = CMsgRouterImp::instance();
    const std::string login =
        "'{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"server_login\","
        "\"params\":{\"cmsId\":42,\"serverId\":\"x\"%s}}'";
    auto body = [&](const char* extra) {
        char buf[256];
        std::snprintf(buf, sizeof buf, login.c_str(), extra);
        return std::string(buf);
    };
    const std::string hb =
        "'{\"jsonrpc\":\"2.0\",\"id\":2,\"method\":\"server_heartbeat\","
        "\"params\":{\"cmsId\":42}}'";
    std::string out = python(
        "login1", kDealer, endpoint() + " cms-a " + body("") + " " + body(",\"secret\":\"wrong\""));
    EXPECT_EQ(out.find("http_port"), std::string::npos) << out;
    EXPECT_NE(out.find("20203"), std::string::npos) << out;
    EXPECT_FALSE(router->isLogin(120));

    out = python("login2", kDealer, endpoint() + " cms-a " + body(",\"secret\":\"shared-s3\""));
    EXPECT_NE(out.find("\"result\":[{\"name\":\"http_port\",\"value\":\"80\"},{\"name\":"
                       "\"rtsp_port\",\"value\":\"554\"},{\"name\":\"rtmp_port\",\"value\":"
                       "\"1935\"}]"),
              std::string::npos)
        << out;
    EXPECT_TRUE(router->isLogin(120));
    EXPECT_EQ(router->serverId(), "42");

    // Another peer's heartbeat with the same cmsId is refused.
    g_now += 50;
    out = python("hb1", kDealer, endpoint() + " intruder " + hb);
    EXPECT_NE(out.find("\"code\":20203,\"message\":\"unlogin\""), std::string::npos) << out;
    EXPECT_TRUE(router->isLogin(120, g_now - 50 + 119));
    EXPECT_FALSE(router->isLogin(120, g_now - 50 + 120));
    // The logged-in peer's own heartbeat keeps it.
    out = python("hb2", kDealer, endpoint() + " cms-a " + hb);
    EXPECT_NE(out.find("\"result\":\"success\""), std::string::npos) << out;
    EXPECT_TRUE(router->isLogin(120, g_now + 119));
    EXPECT_FALSE(router->isLogin(120, g_now + 120));

    // Requests to the server go to the logged-in peer's identity.
    std::ostringstream route;
    router->toStream(route);
    EXPECT_NE(route.str().find("routerID : cms-a"), std::string::npos) << route.str();
}

struct Listener : ORLEX::Net::CIMsgRouterLoginListener {
    void onLogin(const char* id) override { events += std::string("in:") + id + ";"; }
    void onLogout(const char* id) override { events += std::string("out:") + id + ";"; }
    std::string events;
};

struct Ctx : ORLEX::Net::CIMsgResponseHandler {
    void onTimeout() override { ++timeouts; }
    void onResponse(ORLEX::CJsonRPCResponse& r) override {
        result = r.isError() ? "error" : "ok";
        ++responses;  // published after the result
    }
    void release() override { ++releases; }
    std::atomic<int> timeouts{0}, responses{0}, releases{0};
    std::string result;
};

TEST(MqRouter, LoginWatcherAndTimeoutsRunOnTicks) {
    CMsgRouterImp* router = CMsgRouterImp::instance();
    const int64_t t0 = g_now;
    // Log in (synthetic time t0) through a real peer.
    python("login3", kDealer,
           endpoint() +
               " cms-b '{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"server_login\","
               "\"params\":{\"cmsId\":7,\"secret\":\"shared-s3\"}}'");
    Listener l;
    router->onTick(t0 + 1);  // no listener: nothing reported yet
    ASSERT_EQ(router->addLoginListener(&l), 0);
    EXPECT_EQ(router->addLoginListener(&l), -1);
    router->onTick(t0 + 2);
    router->onTick(t0 + 119);
    router->onTick(t0 + 120);
    router->onTick(t0 + 121);
    EXPECT_EQ(router->removeLoginListener(&l), 0);
    EXPECT_EQ(l.events, "in:7;out:7;");

    // A request that nobody answers times out after its time-out, once.
    Ctx ctx;
    ASSERT_EQ(router->sendByServer("nobody", "{}", 2, &ctx, 5, 1), 0);
    router->onTick(g_now + 4);
    EXPECT_EQ(ctx.timeouts, 0);
    router->onTick(g_now + 5);
    router->onTick(g_now + 6);
    EXPECT_EQ(ctx.timeouts, 1);
    EXPECT_EQ(ctx.releases, 1);
    EXPECT_EQ(router->sendByClient("tcp://127.0.0.1:1", "{}", 2, &ctx, 5, 1), -1);
}

TEST(MqRouter, RequestsToPeersAndThroughClientsGetTheirReplies) {
    CMsgRouterImp* router = CMsgRouterImp::instance();
    // A python ROUTER answers our DEALER client's request and then asks our
    // client something; the client's reply must arrive as [id, header, body].
    const int port = orlextest::freeLoopbackPort(SOCK_STREAM);
    const std::string script =
        "s=ctx.socket(zmq.ROUTER)\n"
        "s.setsockopt(zmq.LINGER,0)\n"
        "s.setsockopt(zmq.RCVTIMEO,5000)\n"
        "s.bind(sys.argv[1])\n"
        "f=s.recv_multipart()\n"
        "print('got',len(f),f[1].decode().split('\\r\\n')[0])\n"
        "rid=f[1].decode().split('\\r\\n')[1][2:]\n"
        "s.send_multipart([f[0],('t=rep\\r\\ni='+rid+'\\r\\n').encode(),b'{\"jsonrpc\":\"2.0\","
        "\"id\":1,\"result\":\"ok\"}'])\n"
        "s.send_multipart([f[0],b't=req\\r\\ni=99\\r\\n',b'{\"jsonrpc\":\"2.0\",\"id\":3,"
        "\"method\":\"zz\"}'])\n"
        "g=s.recv_multipart()\n"
        "print('reply',len(g),repr(g[1].decode()))\n";
    const std::string ep = "tcp://127.0.0.1:" + std::to_string(port);
    std::string out;
    std::thread peer([&] { out = python("router1", script, ep); });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_EQ(router->addClient(ep.c_str(), -1, "our-client", nullptr), 0);
    EXPECT_EQ(router->addClient(ep.c_str(), -1, "again", nullptr), 0);
    Ctx ctx;
    ASSERT_EQ(router->sendByClient(ep.c_str(), "{\"jsonrpc\":\"2.0\",\"method\":\"a\",\"id\":1}",
                                   38, &ctx, 10, 1),
              0);
    peer.join();
    orlextest::waitFor([&] { return ctx.responses != 0; }, 2000);
    EXPECT_EQ(ctx.responses, 1);
    EXPECT_EQ(ctx.result, "ok");
    EXPECT_NE(out.find("got 3 t=req"), std::string::npos) << out;
    EXPECT_NE(out.find("reply 3 't=rep\\r\\ni=99\\r\\n'"), std::string::npos) << out;
    EXPECT_EQ(router->removeClient(ep.c_str()), 0);
    EXPECT_EQ(router->removeClient(ep.c_str()), -1);
}

TEST(MqServer, CurveKeyComesFromSettingOrFile) {
    const std::string key = "JTKVSB%%)wK0E.X)V>+}o?pNmC{O&4W4b!Ni{Lh6";
    g_app->set("mqsvr.security.secretkey", "");
    g_app->set("mqsvr.security.keyfile", "");
    EXPECT_EQ(ORLEX::Net::CZMQServerImp::configuredSecretKey(), "");
    g_app->set("mqsvr.security.secretkey", key);
    EXPECT_EQ(ORLEX::Net::CZMQServerImp::configuredSecretKey(), key);
    g_app->set("mqsvr.security.secretkey", "short");
    EXPECT_EQ(ORLEX::Net::CZMQServerImp::configuredSecretKey(), "");
    g_app->set("mqsvr.security.secretkey", "");
    std::ofstream(g_dir + "/mq.key") << key << "\n";
    g_app->set("mqsvr.security.keyfile", g_dir + "/mq.key");
    EXPECT_EQ(ORLEX::Net::CZMQServerImp::configuredSecretKey(), key);
    g_app->set("mqsvr.security.keyfile", "");
}

// Echoes every request's body as the reply.
class Echo : public ORLEX::Net::CZMQMsgHandler {
public:
    void onMessage(ORLEX::Net::CZMQMessage& msg) override { msg.reply(msg.body, msg.bodyLength); }
};

TEST(MqServer, CurveSecurityWithTheConfiguredKey) {
    char pub[41], sec[41];
    ASSERT_EQ(zmq_curve_keypair(pub, sec), 0);
    g_app->set("mqsvr.security.secretkey", sec);
    Echo echo;
    ORLEX::Net::CZMQServerImp server;
    server.setHandler(&echo);
    const int port = orlextest::freeLoopbackPort(SOCK_STREAM);
    const std::string ep = "tcp://127.0.0.1:" + std::to_string(port);
    ASSERT_EQ(server.start(ep.c_str(), true), 0);
    const std::string script =
        "s=ctx.socket(zmq.DEALER)\n"
        "s.setsockopt(zmq.LINGER,0)\n"
        "s.setsockopt(zmq.RCVTIMEO,int(sys.argv[3]))\n"
        "if sys.argv[2]!='-':\n"
        "  cp,cs=zmq.curve_keypair()\n"
        "  s.curve_serverkey=sys.argv[2].encode()\n"
        "  s.curve_publickey=cp\n"
        "  s.curve_secretkey=cs\n"
        "s.connect(sys.argv[1])\n"
        "s.send_multipart([b't=req\\r\\ni=1\\r\\n',b'secured'])\n"
        "try:\n"
        "  print(s.recv_multipart()[1].decode())\n"
        "except zmq.Again:\n"
        "  print('no reply')\n";
    EXPECT_EQ(python("curve1", script, ep + " '" + std::string(pub) + "' 20000"), "secured\n");
    EXPECT_EQ(python("curve2", script, ep + " - 700"), "no reply\n");
    server.stop();
    g_app->set("mqsvr.security.secretkey", "");
}

TEST(MqConsole, CommandsAndNoTargetAfterFini) {
    CCmd cmd("mqserver");
    ORLEX::CCmdController::Instance().onCommand(cmd);
    EXPECT_NE(cmd.sstr().find("message queue information"), std::string::npos);
    CCmd help("help");
    ORLEX::CCmdController::Instance().onCommand(help);
    EXPECT_NE(help.sstr().find("mqroute"), std::string::npos);

    void (*deleter)(void*) = nullptr;
    ACE_Service_Object* made = _make_MQ_Service(&deleter);
    ASSERT_NE(deleter, nullptr);
    deleter(made);  // deleted through its own type (ASan checks the size)
}

TEST(MqServer, BindsLoopbackByDefaultAndServesTheConsoleToLocalPeers) {
    ORLEX::Net::CZMQServer* server = CMsgRouterImp::instance()->server();
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(server->imp()->address(), endpoint());
    const std::string out =
        python("execmd", kDealer,
               endpoint() +
                   " console '{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"execmd\","
                   "\"params\":{\"cmdstr\":\"mqserver\"}}'");
    EXPECT_NE(out.find("message queue information"), std::string::npos) << out;
}

TEST(SecretRedaction, MemberValuesWithSecretNamesAreHidden) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {R"({"params":{"cmsId":42,"secret":"shared-s3"}})",
         R"({"params":{"cmsId":42,"secret":"<hidden>"}})"},
        {R"({"Password" : "a\"b", "user":"u"})", R"({"Password" : "<hidden>", "user":"u"})"},
        {R"({"pwd":1234,"x":[1,2]})", R"({"pwd":"<hidden>","x":[1,2]})"},
        {R"({"apiKey":"k","login_token":"t"})",
         R"({"apiKey":"<hidden>","login_token":"<hidden>"})"},
        {R"(["secret","value"])", R"(["secret","value"])"},  // a string, not a member name
        {R"({"secret":"never closed)", R"({"secret":"<hidden>")"},
        {"no json at all", "no json at all"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.out, ORLEX::Net::redactSecrets(c.in)) << c.in;
    }
}

namespace {

const char* const kLogin =
    "'{\"jsonrpc\":\"2.0\",\"id\":1,\"method\":\"server_login\","
    "\"params\":{\"cmsId\":77,\"serverId\":\"x\",\"secret\":\"shared-s3\"}}'";

std::string execmd(const char* command) {
    return std::string(
               "'{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"execmd\",\"params\":{\"cmdstr\":\"") +
           command + "\"}}'";
}

// execmd over a UDP JSON-RPC service of this program.
std::string udpExecmd(int port, const char* command) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    timeval tv{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string body = execmd(command);
    body = body.substr(1, body.size() - 2);  // without the shell quotes
    ::sendto(fd, body.data(), body.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    char buf[65536];
    const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
    ::close(fd);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

}  // namespace

// The login body holds the login secret: "mqmsg" shows it redacted over every
// console route (the console itself, execmd over the message queue and over
// UDP JSON-RPC; HTTP's /cmd/* and execmd run the same command).
TEST(MqConsole, LastMessageNeverShowsTheLoginSecret) {
    const int udpPort = orlextest::freeLoopbackPort(SOCK_DGRAM);
    g_app->set("jsonrpc.udp.port", std::to_string(udpPort));
    g_app->set("jsonrpc.udp.ip", "127.0.0.1");
    ORLEX::Net::UDPJsonRPC_Service udp;
    ASSERT_EQ(0, udp.init(0, nullptr));
    python("mqmsg-login", kDealer, endpoint() + " cms-m " + kLogin);

    CCmd console("mqmsg");
    ORLEX::CCmdController::Instance().onCommand(console);
    // Over the message queue the last message is the execmd request itself:
    // it carries a secret of its own.
    const std::string overMq =
        python("mqmsg-mq", kDealer,
               endpoint() +
                   " cms-n '{\"jsonrpc\":\"2.0\",\"id\":3,\"method\":\"execmd\","
                   "\"params\":{\"cmdstr\":\"mqmsg\",\"secret\":\"shared-s3\"}}'");
    // UDP's request is no MQ message: the login is last again.
    python("mqmsg-login2", kDealer, endpoint() + " cms-m " + kLogin);
    const std::string overUdp = udpExecmd(udpPort, "mqmsg");
    udp.fini();
    for (const std::string& out : {console.sstr(), overMq, overUdp}) {
        EXPECT_EQ(std::string::npos, out.find("shared-s3")) << out;
        EXPECT_NE(std::string::npos, out.find("<hidden>")) << out;
    }
}

// With web authentication on, execmd over the message queue runs for the
// peer logged in with the login secret, or for any local peer when
// "mqsvr.console.local" is set; a plain local peer gets "method not found".
TEST(MqConsole, ConsoleGateFollowsAuthenticationLoginAndSetting) {
    struct Row {
        const char* authentication;
        bool loggedIn;
        const char* localSetting;
        bool allowed;
    } rows[] = {
        {"NO", false, "false", true},
        {"DIGEST", false, "false", false},
        {"DIGEST", true, "false", true},
        {"BASIC", false, "true", true},
    };
    int n = 0;
    for (const Row& r : rows) {
        g_app->set("web.authentication", r.authentication);
        g_app->set("mqsvr.console.local", r.localSetting);
        const std::string identity = "gate" + std::to_string(n);
        const std::string bodies =
            r.loggedIn ? std::string(kLogin) + " " + execmd("mqserver") : execmd("mqserver");
        const std::string out = python("gate" + std::to_string(n++), kDealer,
                                       endpoint() + " " + identity + " " + bodies);
        EXPECT_EQ(r.allowed, out.find("message queue information") != std::string::npos)
            << r.authentication << " login=" << r.loggedIn << " setting=" << r.localSetting << "\n"
            << out;
        EXPECT_EQ(!r.allowed, out.find("-32601") != std::string::npos) << out;
    }
    g_app->set("web.authentication", "NO");
    g_app->set("mqsvr.console.local", "false");
}

// Last in this file: it closes the shared router.
TEST(MqServiceLifecycle, FiniLeavesNoConsoleTargetOnAFreedServer) {
    MQ_Service second;  // shares the process's router with the global service
    ASSERT_EQ(second.init(0, nullptr), 0);
    ASSERT_EQ(second.fini(), 0);  // closes the router and its server
    CCmd cmd("mqserver");
    ORLEX::CCmdController::Instance().onCommand(cmd);
    EXPECT_EQ(cmd.sstr(), "mq server is NULL");  // the global service's target
    CCmd route("mqroute");
    ORLEX::CCmdController::Instance().onCommand(route);
    EXPECT_EQ(route.sstr(), "");
}

}  // namespace
