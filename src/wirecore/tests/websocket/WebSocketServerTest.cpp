#include "bedrock/CCmd.h"
#include "bedrock/CCmdController.h"
#include "bedrock/CConfigApplication.h"
#include "wirecore/CConnectionManager.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CWebSocketFrame.h"
#include "wirecore/CWebSocketInterface.h"
#include "wirecore/CWebSocketRTSPProxy.h"
#include "wirecore/CWebSocketServerImp.h"
#include "wirecore/CWebSocketSessionImp.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/CWSPSession.h"
#include "wirecore/WS_RTSP_Service.h"
#include "testing/Ports.h"
#include "testing/Wait.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

using namespace ORLEX::Net;

namespace {

ORLEX::CConfigApplication& app() {
    static ORLEX::CConfigApplication* a = new ORLEX::CConfigApplication;
    return *a;
}

// Echoes every message; accepts large messages.
class EchoHandler : public CIWebSocketHandler {
public:
    void onOpen(CWebSocketSession* s) override {
        m_session = s;
        s->setMaxBufferSize(200000);
    }
    void onClose() override { m_session = nullptr; }
    void onError() override {}
    void onText(const char* d, int n) override { m_session->sendText(d, n, 1); }
    void onBinary(const char* d, int n) override { m_session->sendBinary(d, n, 1); }
    void release() override { delete this; }

private:
    CWebSocketSession* m_session = nullptr;
};

class EchoFactory : public CIWebSocketHandlerFactory {
public:
    CIWebSocketHandler* createHandler() override { return new EchoHandler; }
    CData& path() override { return m_path; }
    CData m_path = "/echo";
};

// A blocking loopback client with bounded reads.
class RawClient {
public:
    explicit RawClient(int port) {
        m_fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0;
    }
    ~RawClient() { ::close(m_fd); }
    bool ok() const { return m_ok; }
    void send(const std::string& s) { ::send(m_fd, s.data(), s.size(), MSG_NOSIGNAL); }
    // Reads until `until` appears, n bytes came, the peer closed or ms passed.
    std::string read(const std::string& until, size_t n = 0, int ms = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            if ((!until.empty() && m_buf.find(until) != std::string::npos) ||
                (n > 0 && m_buf.size() >= n)) {
                break;
            }
            pollfd p{m_fd, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) {
                continue;
            }
            char tmp[4096];
            ssize_t got = ::recv(m_fd, tmp, sizeof(tmp), 0);
            if (got <= 0) {
                m_closed = true;
                break;
            }
            m_buf.append(tmp, static_cast<size_t>(got));
        }
        std::string out;
        out.swap(m_buf);
        return out;
    }
    // True when the server closed the connection within ms.
    bool closedWithin(int ms) {
        read("", 1u << 30, ms);
        return m_closed;
    }

private:
    int m_fd;
    bool m_ok = false;
    bool m_closed = false;
    std::string m_buf;
};

std::string upgrade(const std::string& path, const std::string& extra = "",
                    const std::string& version = "13",
                    const std::string& connection = "keep-alive, Upgrade") {
    return "GET " + path +
           " HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: " + connection +
           "\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: " + version +
           "\r\n" + extra + "\r\n";
}

std::string maskedFrame(int opcode, const std::string& payload, bool fin = true) {
    std::string out;
    out += static_cast<char>((fin ? 0x80 : 0) | opcode);
    out += static_cast<char>(0x80 | payload.size());  // short payloads only
    const char key[4] = {0x11, 0x22, 0x33, 0x44};
    out.append(key, 4);
    for (size_t i = 0; i < payload.size(); ++i) {
        out += static_cast<char>(payload[i] ^ key[i & 3]);
    }
    return out;
}

// Closes every connection and lets the table retire them (synthetic time)
// before the module is cleaned up, so nothing is left behind.
void shutdownTransport() {
    CConnectionManager::instance()->closeAll();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const int64_t t = CSimpleTimer::nowt() + 100000;
    for (int i = 0; i < 3; ++i) {
        CConnectionManager::instance()->onTimer(t + i * 100);
    }
    wirecore_cleanup();
}

class WebSocketServer : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        app();
        s_port = orlextest::freeLoopbackPort(SOCK_STREAM);
        static EchoFactory factory;
        ASSERT_EQ(0, CWebSocketServerImp::instance()->start(s_port, "127.0.0.1"));
        ASSERT_EQ(0, getWebSocketServer()->registerHandlerFactory(&factory));
    }
    static void TearDownTestSuite() { shutdownTransport(); }

    // An upgraded raw client.
    std::unique_ptr<RawClient> open(const std::string& extra = "") {
        auto c = std::make_unique<RawClient>(s_port);
        EXPECT_TRUE(c->ok());
        c->send(upgrade("/echo", extra));
        const std::string reply = c->read("\r\n\r\n");
        EXPECT_EQ(0u, reply.find("HTTP/1.1 101 Switching Protocols\r\n")) << reply;
        return c;
    }
    static int s_port;
};

int WebSocketServer::s_port = 0;

}  // namespace

TEST_F(WebSocketServer, HandshakeOfTheRfcSample) {
    auto c = std::make_unique<RawClient>(s_port);
    c->send(upgrade("/echo", "Sec-WebSocket-Protocol: chat, superchat\r\n"));
    const std::string reply = c->read("\r\n\r\n");
    EXPECT_EQ(
        "HTTP/1.1 101 Switching Protocols\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"
        "Sec-WebSocket-Protocol: chat\r\nUpgrade: websocket\r\n\r\n",
        reply);
    EXPECT_EQ("s3pPLMBiTxaQ9kYGzzhZRbK+xOo=",
              CWebSocketServerImp::computeAccept("dGhlIHNhbXBsZSBub25jZQ==").convertString());
}

TEST_F(WebSocketServer, RefusedUpgrades) {
    struct Case {
        std::string request;
        const char* status;
        bool closes;
    } cases[] = {
        {upgrade("/echo", "", "8"), "HTTP/1.1 426 Upgrade Required\r\n", false},
        {upgrade("/echo", "", "13", "keep-alive"), "HTTP/1.1 400 Bad Request\r\n", true},
        {upgrade("/nowhere"), "HTTP/1.1 404 Not Found\r\n", false},
        // Only "GET" and "HTTP" start a text message, so the method test sees GET-prefixed words.
        {"GETX /echo HTTP/1.1\r\nHost: x\r\n\r\n", "HTTP/1.1 405 Method Not Allowed\r\n", false},
    };
    for (const Case& c : cases) {
        RawClient client(s_port);
        client.send(c.request);
        const std::string reply = client.read("\r\n\r\n");
        EXPECT_EQ(0u, reply.find(c.status)) << c.status << " got: " << reply;
        EXPECT_NE(std::string::npos, reply.find("Server: ORLEX MediaServer\r\n")) << reply;
        EXPECT_NE(std::string::npos, reply.find("Content-Length: 0\r\n")) << reply;
        if (c.closes) {
            EXPECT_TRUE(client.closedWithin(5000)) << c.status;
        } else {
            // Still open: a correct upgrade on the same connection succeeds.
            client.send(upgrade("/echo"));
            EXPECT_EQ(0u, client.read("\r\n\r\n").find("HTTP/1.1 101")) << c.status;
        }
    }
}

TEST_F(WebSocketServer, OriginAllowListWhenSet) {
    app().set("websocket.origins", "http://cam.local");
    {
        RawClient c(s_port);
        c.send(upgrade("/echo", "Origin: http://evil.example\r\n"));
        EXPECT_EQ(0u, c.read("\r\n\r\n").find("HTTP/1.1 403"));
        EXPECT_TRUE(c.closedWithin(5000));
    }
    open("Origin: http://cam.local\r\n");
    app().set("websocket.origins", "");
    open("Origin: http://evil.example\r\n");
}

TEST_F(WebSocketServer, FramesPingsAndProtocolErrors) {
    auto c = open();
    c->send(maskedFrame(9, "abc"));  // ping: pong with the same bytes
    EXPECT_EQ(std::string("\x8a\x03"
                          "abc",
                          5),
              c->read("", 5));
    c->send(maskedFrame(1, "hel", false) + maskedFrame(0, "lo", true));
    EXPECT_EQ(std::string("\x81\x05"
                          "hello",
                          7),
              c->read("", 7));

    struct Case {
        std::string frame;
        std::string reply;
    } cases[] = {
        {maskedFrame(3, "x"), std::string("\x88\x02\x03\xea", 4)},           // unknown opcode
        {std::string("\x81\x02hi", 4), std::string("\x88\x02\x03\xea", 4)},  // unmasked
        {maskedFrame(0, "orphan"), std::string("\x88\x02\x03\xea", 4)},      // continuation first
        {maskedFrame(8, std::string("\x03\xe8", 2)), std::string("\x88\x02\x03\xe8", 4)},  // echo
    };
    for (const Case& k : cases) {
        auto client = open();
        client->send(k.frame);
        EXPECT_EQ(k.reply, client->read("", 4)) << k.frame.size();
        EXPECT_TRUE(client->closedWithin(5000));
    }
}

TEST_F(WebSocketServer, FragmentsAboveTheBufferAreRefused) {
    auto c = open();
    const std::string part(120, 'p');
    std::string frames = maskedFrame(1, part, false);
    // 200000 bytes of buffer: 1700 fragments of 120 pass it.
    for (int i = 0; i < 1700; ++i) {
        frames += maskedFrame(0, part, false);
    }
    c->send(frames);
    EXPECT_EQ(std::string("\x88\x02\x03\xf1", 4), c->read("", 4, 5000));  // 1009
    EXPECT_TRUE(c->closedWithin(5000));
}

// The module tick also sweeps with the real clock (first after 5 s): the
// synthetic times here are far ahead of it, so after the first synthetic
// sweep it pings no more; a ping of its own before that is allowed for.
TEST_F(WebSocketServer, HeartbeatPingsFromTheSweepAndIdleClose) {
    CWebSocketServerImp* server = CWebSocketServerImp::instance();
    // Sessions of earlier tests end on their loop threads: let them go first.
    ASSERT_TRUE(orlextest::waitFor([&] { return server->sessionCount() == 0; }));
    auto c = open();
    ASSERT_TRUE(orlextest::waitFor([&] { return server->sessionCount() == 1; }));
    const std::string ping(
        "\x89\x0a"
        "0123456789",
        12);
    const int64_t t = CSimpleTimer::nowt() + 100000;
    server->checkTimeout(t);  // first sweep: first ping
    std::string pings = c->read("", 12, 5000);
    // A ping the real tick sent before ours comes first on the stream: wait for ours too.
    pings += c->read("", 12, pings.size() == 12 ? 300 : 5000);
    ASSERT_TRUE(pings == ping || pings == ping + ping) << pings.size();
    server->checkTimeout(t + 30);  // within the interval: nothing
    EXPECT_EQ("", c->read("", 1, 300));
    server->checkTimeout(t + 60);
    EXPECT_EQ(ping, c->read("", 12, 5000));

    // Idle limit of the listener: 300 s without received bytes closes.
    CConnectionManager::instance()->onTimer(t);
    uint64_t received = 0;
    uint64_t sent = 0;
    CConnectionManager::instance()->getTotalBytes(received, sent);
    c->send(maskedFrame(10, "0123456789"));  // a pong counts as traffic
    const uint64_t withPong = received + 16;
    ASSERT_TRUE(orlextest::waitFor(
        [&] {
            CConnectionManager::instance()->getTotalBytes(received, sent);
            return received >= withPong;
        },
        10000));
    CConnectionManager::instance()->onTimer(t + 301);
    EXPECT_FALSE(c->closedWithin(300));
    CConnectionManager::instance()->onTimer(t + 602);
    EXPECT_TRUE(c->closedWithin(5000));
    EXPECT_TRUE(orlextest::waitFor([&] { return server->sessionCount() == 0; }, 10000));
}

TEST_F(WebSocketServer, ZeroIntervalSendsNoPing) {
    CWebSocketSessionImp s;
    s.setHeartbeatInterval(0);
    s.checkHeartbeat(1000);
    EXPECT_EQ(0, s.lastPing());
    EXPECT_EQ(-1, s.sendPing());  // detached: no connection
    EXPECT_EQ(-1, s.sendText("x", 1, 1));
}

TEST_F(WebSocketServer, SecondFactoryForAPathIsRefused) {
    EchoFactory again;
    EXPECT_EQ(-1, getWebSocketServer()->registerHandlerFactory(&again));
}

TEST_F(WebSocketServer, ShowwsConsoleCommand) {
    auto c = open();
    CCmd all("showws -all");
    ORLEX::CCmdController::Instance().onCommand(all);
    EXPECT_NE(std::string::npos, all.sstr().find("web socket session count : "));
    EXPECT_NE(std::string::npos, all.sstr().find("/echo"));
    CCmd missing("showws -id 987654321");
    ORLEX::CCmdController::Instance().onCommand(missing);
    EXPECT_NE(std::string::npos,
              missing.sstr().find("web socket session not found for : 987654321"));
}

TEST_F(WebSocketServer, Python3WebsocketsClient) {
    const std::string cmd = "timeout 30 /usr/bin/python3 " ORLEX_SOURCE_DIR
                            "/src/wirecore/tests/websocket/ws_client.py " +
                            std::to_string(s_port) + " 2>&1";
    const int rc = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 0);
}

TEST_F(WebSocketServer, RtspProxyOverWebSocket) {
    CWebSocketRTSPProxy* proxy = CWebSocketRTSPProxy::instance();
    EXPECT_EQ(proxy, CWebSocketRTSPProxy::instance());
    auto c = std::make_unique<RawClient>(s_port);
    c->send(upgrade("/ws/rtsp"));
    ASSERT_EQ(0u, c->read("\r\n\r\n").find("HTTP/1.1 101"));
    c->send(maskedFrame(1, "WSP/1.1 INIT\r\nproto: rtsp\r\nseq: 7\r\n\r\n"));
    CWSPSession* wsp = nullptr;
    ASSERT_TRUE(orlextest::waitFor([&] { return proxy->sessionCount() == 1; }, 10000));
    CWebSocketSessionImp* ws = nullptr;
    for (uint64_t h = 0; h < 1000 && ws == nullptr; ++h) {
        ws = CWebSocketServerImp::instance()->findSession(h);
        if (ws != nullptr && !(ws->endpoint() == "/ws/rtsp")) {
            ws = nullptr;
        }
    }
    ASSERT_NE(nullptr, ws);
    wsp = proxy->findSession(ws->id());
    ASSERT_NE(nullptr, wsp);
    EXPECT_EQ("7", wsp->sequence().convertString());
    CWebSocketInterface iface(wsp);
    EXPECT_EQ(2, iface.getType());
    EXPECT_EQ(0, iface.send("a=b", 3));
    const std::string expect = "WSP/1.1 200 OK\r\nseq: 7\r\n\r\na=b";
    EXPECT_EQ(std::string("\x81") + static_cast<char>(expect.size()) + expect,
              c->read("", expect.size() + 2));
    // Closing the WebSocket leaves the WSP session empty: the sweep frees it.
    c.reset();
    orlextest::waitFor([&] { return wsp->controlSession() == nullptr; }, 10000);
    proxy->checkTimeout(0);
    EXPECT_EQ(0u, proxy->sessionCount());
}

TEST(WebSocketService, InitStartsTheServerOnTheWebSocketPort) {
    app();
    const int port = orlextest::freeLoopbackPort(SOCK_STREAM);
    app().set("rtsp.port", std::to_string(port - 1));
    WS_RTSP_Service service;
    EXPECT_EQ(0, service.init(0, nullptr));
    RawClient c(port);
    EXPECT_TRUE(c.ok());
    c.send(upgrade("/ws/rtsp"));
    EXPECT_EQ(0u, c.read("\r\n\r\n").find("HTTP/1.1 101"));
    void (*deleter)(void*) = nullptr;
    ACE_Service_Object* made = _make_WS_RTSP_Service(&deleter);
    ASSERT_NE(nullptr, deleter);
    deleter(made);
    shutdownTransport();
}
