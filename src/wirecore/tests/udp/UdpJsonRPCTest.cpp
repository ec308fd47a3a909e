#include "UdpTestSupport.h"

#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CUDPJsonRPCServer.h"
#include "wirecore/CUDPManager.h"
#include "wirecore/CUDPSockBase.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/UDPJsonRPC_Service.h"
#include "testing/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <mutex>
#include <string>

using namespace ORLEX::Net;
using udptest::Peer;

namespace {

std::mutex g_ctxMutex;
ORLEX::CIJsonRPCAsynchContext* g_ctx = nullptr;

int echoName(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse& resp) {
    CData name;
    req.getParamString("name", name);
    resp.beginWrite().String(name);
    resp.endWrite();
    return 0;
}

int deferReply(ORLEX::CJsonRPCRequest& req, ORLEX::CJsonRPCResponse&) {
    std::lock_guard<std::mutex> lock(g_ctxMutex);
    g_ctx = req.startAsynch();
    // A request is deferred once.
    if (req.startAsynch() != nullptr) {
        g_ctx = nullptr;
    }
    return 0;
}

int throwing(ORLEX::CJsonRPCRequest&, ORLEX::CJsonRPCResponse&) {
    throw std::runtime_error("boom");
}

ORLEX::CIJsonRPCAsynchContext* takeContext() {
    std::lock_guard<std::mutex> lock(g_ctxMutex);
    ORLEX::CIJsonRPCAsynchContext* c = g_ctx;
    g_ctx = nullptr;
    return c;
}

class UdpJsonRPC : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ORLEX::CJsonRPCRegister::regFunction("udptest.echo", nullptr, &echoName);
        ORLEX::CJsonRPCRegister::regFunction("udptest.defer", nullptr, &deferReply);
        ORLEX::CJsonRPCRegister::regFunction("udptest.throw", nullptr, &throwing);
        ORLEX::CCmdController::Instance();  // registers "execmd"
    }
    void SetUp() override {
        m_port = udptest::unusedPort();
        udptest::setConfig("jsonrpc.udp.port", std::to_string(m_port));
        udptest::setConfig("jsonrpc.udp.ip", "127.0.0.1");
        ASSERT_EQ(0, m_service.init(0, nullptr));
    }
    void TearDown() override {
        m_service.fini();
        wirecore_cleanup();
    }

    std::string call(const std::string& request) {
        Peer peer;
        peer.sendTo(request, m_port);
        return peer.recv();
    }

    int m_port = 0;
    UDPJsonRPC_Service m_service;
};

}  // namespace

TEST_F(UdpJsonRPC, AnswersEachDatagramWithOneReply) {
    struct Case {
        const char* request;
        const char* reply;
    } cases[] = {
        {R"({"jsonrpc":"2.0","id":7,"method":"udptest.echo","params":{"name":"cam"}})",
         R"({"jsonrpc":"2.0","id":7,"method":"udptest.echo","result":"cam"})"},
        {R"({"jsonrpc":"2.0","method":"udptest.echo","params":{"name":"n"}})",
         R"({"jsonrpc":"2.0","id":null,"method":"udptest.echo","result":"n"})"},
        {"not json", nullptr},
        {R"({"jsonrpc":"2.0","id":2,"method":"no.such"})", nullptr},
        {R"({"jsonrpc":"2.0","id":3,"method":"udptest.throw"})", nullptr},
    };
    const int codes[] = {0, 0, -32700, -32601, -32603};
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
        const std::string reply = call(cases[i].request);
        if (cases[i].reply != nullptr) {
            EXPECT_EQ(cases[i].reply, reply) << cases[i].request;
        } else {
            EXPECT_NE(std::string::npos, reply.find(std::to_string(codes[i])))
                << cases[i].request << " -> " << reply;
        }
    }
}

TEST_F(UdpJsonRPC, DeferredReplyComesLaterToTheSender) {
    Peer peer;
    peer.sendTo(R"({"jsonrpc":"2.0","id":11,"method":"udptest.defer"})", m_port);
    EXPECT_EQ("", peer.recv(300));  // nothing right away
    ORLEX::CIJsonRPCAsynchContext* ctx = takeContext();
    ASSERT_NE(nullptr, ctx);
    ORLEX::CJsonRPCResponse resp;
    ctx->initResponse(resp);
    resp.writeSuccess();
    EXPECT_EQ(0, ctx->sendResponse(resp));
    ctx->release();
    EXPECT_EQ(R"({"jsonrpc":"2.0","id":11,"method":"udptest.defer","result":"success"})",
              peer.recv());
    EXPECT_EQ("", peer.recv(200));  // exactly one datagram
}

TEST_F(UdpJsonRPC, DeferredContextOutlivesTheStoppedServer) {
    Peer peer;
    peer.sendTo(R"({"jsonrpc":"2.0","id":12,"method":"udptest.defer"})", m_port);
    ORLEX::CIJsonRPCAsynchContext* ctx = nullptr;
    orlextest::waitFor([&] { return (ctx = takeContext()) != nullptr; }, 10000);
    ASSERT_NE(nullptr, ctx);
    m_service.fini();  // socket closed
    CUDPManager* mgr = CUDPManager::instance();
    mgr->setLoopGrace(std::chrono::milliseconds(0));  // the synthetic clock alone
    for (int64_t t = 0; t < 100; t += 5) {
        mgr->OnTimer(ORLEX::Net::CSimpleTimer::nowt() + 1000 + t);
    }
    EXPECT_EQ(1u, mgr->pendingCount());  // held by the context
    ORLEX::CJsonRPCResponse resp;
    ctx->initResponse(resp);
    resp.writeSuccess();
    EXPECT_EQ(-1, ctx->sendResponse(resp));  // socket closed, not freed
    ctx->release();
    mgr->OnTimer(ORLEX::Net::CSimpleTimer::nowt() + 2000);
    EXPECT_EQ(0u, mgr->pendingCount());
}

TEST_F(UdpJsonRPC, ContextHeldAtCleanupIsFreedByItsRelease) {
    Peer peer;
    peer.sendTo(R"({"jsonrpc":"2.0","id":13,"method":"udptest.defer"})", m_port);
    ORLEX::CIJsonRPCAsynchContext* ctx = nullptr;
    orlextest::waitFor([&] { return (ctx = takeContext()) != nullptr; }, 10000);
    ASSERT_NE(nullptr, ctx);
    m_service.fini();
    wirecore_cleanup();
    ORLEX::CJsonRPCResponse resp;
    ctx->initResponse(resp);
    resp.writeSuccess();
    EXPECT_EQ(-1, ctx->sendResponse(resp));
    ctx->release();  // deletes the orphaned socket (LeakSanitizer checks)
}

TEST_F(UdpJsonRPC, InitTwiceKeepsTheFirstServer) {
    CUDPJsonRPCServer* first = m_service.server();
    EXPECT_EQ(-1, m_service.init(0, nullptr));
    EXPECT_EQ(first, m_service.server());
    char buf[64] = {0};
    char* p = buf;
    EXPECT_EQ(0, m_service.info(&p, sizeof(buf)));
    EXPECT_EQ(0, strncmp(buf, "V1.0.001 build ", 15)) << buf;
}

TEST_F(UdpJsonRPC, StartFailures) {
    CUDPJsonRPCServer server;
    EXPECT_EQ(-1, server.start(m_port, nullptr));
    EXPECT_EQ(-1, server.start(m_port, "192.0.2.1"));  // not a local address
}

TEST_F(UdpJsonRPC, PeerRulesWhenBoundBeyondLoopback) {
    udptest::setConfig("jsonrpc.udp.allow", "10.1.2.3, 192.0.2.9");
    CUDPJsonRPCServer server;
    const int port = udptest::unusedPort();
    ASSERT_EQ(0, server.start(port, "0.0.0.0"));
    struct Case {
        const char* host;
        bool answered;
    } cases[] = {{"127.0.0.1", true},
                 {"10.1.2.3", true},
                 {"192.0.2.9", true},
                 {"10.1.2.4", false},
                 {"198.51.100.7", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.answered, server.acceptsPeer(ACE_INET_Addr(static_cast<u_short>(4000), c.host)))
            << c.host;
    }
    // Loopback-bound servers answer everyone that can reach them.
    CUDPJsonRPCServer local;
    ASSERT_EQ(0, local.start(udptest::unusedPort(), "127.0.0.1"));
    EXPECT_TRUE(local.acceptsPeer(ACE_INET_Addr(static_cast<u_short>(4000), "198.51.100.7")));
    // A loopback sender is answered on the wildcard-bound server, console included.
    Peer peer;
    peer.sendTo(R"({"jsonrpc":"2.0","id":5,"method":"execmd","params":{"cmdstr":"help"}})", port);
    EXPECT_EQ(std::string::npos, peer.recv().find("-32601"));
    server.stop();
    local.stop();
    udptest::setConfig("jsonrpc.udp.allow", "");
}

// With web authentication on, "execmd" from a loopback peer needs
// "jsonrpc.udp.console.local"; a remote peer never gets it.
TEST_F(UdpJsonRPC, ConsoleGateFollowsAuthenticationAndItsSetting) {
    struct Row {
        const char* authentication;
        const char* peer;
        const char* localSetting;
        bool allowed;
    } rows[] = {
        {"NO", "127.0.0.1", "false", true},      {"NO", "198.51.100.7", "false", false},
        {"DIGEST", "127.0.0.1", "false", false}, {"basic", "127.0.0.1", "false", false},
        {"DIGEST", "127.0.0.1", "true", true},   {"DIGEST", "198.51.100.7", "true", false},
    };
    for (const Row& r : rows) {
        udptest::setConfig("web.authentication", r.authentication);
        udptest::setConfig("jsonrpc.udp.console.local", r.localSetting);
        EXPECT_EQ(r.allowed, CUDPJsonRPCServer::consoleAllowed(
                                 ACE_INET_Addr(static_cast<u_short>(4000), r.peer)))
            << r.authentication << " " << r.peer << " " << r.localSetting;
    }
    // On the wire: refused as "method not found", other methods still answered.
    udptest::setConfig("web.authentication", "DIGEST");
    udptest::setConfig("jsonrpc.udp.console.local", "false");
    EXPECT_NE(std::string::npos,
              call(R"({"jsonrpc":"2.0","id":5,"method":"execmd","params":{"cmdstr":"help"}})")
                  .find("-32601"));
    EXPECT_NE(std::string::npos,
              call(R"({"jsonrpc":"2.0","id":6,"method":"udptest.echo","params":{"name":"a"}})")
                  .find("\"result\":\"a\""));
    udptest::setConfig("web.authentication", "NO");
    udptest::setConfig("jsonrpc.udp.console.local", "false");
}

// A burst of requests waits in the socket's receive buffer (4 MiB, or the
// system's limit) instead of being dropped while the loop threads catch up.
TEST_F(UdpJsonRPC, BurstOfRequestsIsAnswered) {
    int rmemMax = 0;
    std::ifstream("/proc/sys/net/core/rmem_max") >> rmemMax;
    int granted = 0;
    int length = sizeof(granted);
    CIUDPSocket* sock = m_service.server()->socket();
    ASSERT_EQ(0, sock->GetOption(SOL_SOCKET, SO_RCVBUF, &granted, &length));
    EXPECT_GE(granted / 2, std::min(CUDPJsonRPCServer::DEFAULT_RECEIVE_BUFFER, rmemMax));
    if (rmemMax < 1024 * 1024) {
        GTEST_SKIP() << "net.core.rmem_max " << rmemMax << " is too small for the burst";
    }
    const int kBurst = 2000;
    Peer peer;
    peer.setReceiveBuffer(4 * 1024 * 1024);
    const std::string request =
        R"({"jsonrpc":"2.0","id":1,"method":"udptest.echo","params":{"name":"b"}})";
    for (int i = 0; i < kBurst; ++i) {
        peer.sendTo(request, m_port);
    }
    int replies = 0;
    while (replies < kBurst && !peer.recv(2000).empty()) {
        ++replies;
    }
    EXPECT_GE(replies, kBurst * 99 / 100);
}

TEST_F(UdpJsonRPC, RealClientsPython3AndSocat) {
    const std::string py =
        "/usr/bin/python3 -c \"import socket,sys;s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM);"
        "s.settimeout(3);s.sendto(b'{\\\"jsonrpc\\\":\\\"2.0\\\",\\\"id\\\":1,\\\"method\\\":"
        "\\\"udptest.echo\\\",\\\"params\\\":{\\\"name\\\":\\\"py\\\"}}',('127.0.0.1'," +
        std::to_string(m_port) +
        "));d=s.recv(4096);sys.exit(0 if b'\\\"result\\\":\\\"py\\\"' in d else 1)\"";
    EXPECT_EQ(0, udptest::runShell(py));
    if (!udptest::haveProgram("socat")) {
        GTEST_SKIP() << "socat not installed";
    }
    const std::string socat =
        "printf '%s' '{\"jsonrpc\":\"2.0\",\"id\":9,\"method\":\"udptest.echo\",\"params\":"
        "{\"name\":\"so\"}}' | timeout 5 socat -t2 - UDP:127.0.0.1:" +
        std::to_string(m_port) +
        " | grep -q '\"id\":9,\"method\":\"udptest.echo\",\"result\":\"so\"'";
    EXPECT_EQ(0, udptest::runShell(socat));
}
