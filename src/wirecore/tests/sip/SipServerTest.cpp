#include "bedrock/CConfigApplication.h"
#include "bedrock/CLog.h"
#include "wirecore/CSIPServer.h"
#include "wirecore/CUDPSockBase.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/SIP_Service.h"
#include "testing/Ports.h"
#include "testing/Wait.h"

#include <Poco/AutoPtr.h>
#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

using namespace ORLEX::SIP;

namespace {

class Capture : public Poco::Channel {
public:
    void log(const Poco::Message& msg) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text += msg.getText() + "\n";
    }
    std::string text() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    std::mutex m_mutex;
    std::string m_text;
};

void sendUdp(const std::string& data, int port) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::close(fd);
}

int run(const std::string& cmd) {
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

class SipServer : public ::testing::Test {
protected:
    void SetUp() override {
        static ORLEX::CConfigApplication* app = new ORLEX::CConfigApplication;
        m_port = orlextest::freeLoopbackPort(SOCK_DGRAM);
        app->set("sip.port", std::to_string(m_port));
        app->set("sip.localip", "127.0.0.1");
        m_capture = new Capture;
        Poco::Logger::root().setChannel(m_capture);
        Poco::Logger::root().setLevel(Poco::Message::PRIO_DEBUG);
        ASSERT_EQ(0, m_service.init(0, nullptr));
    }
    void TearDown() override {
        m_service.fini();
        ::wirecore_cleanup();
        Poco::Logger::root().setChannel(nullptr);
    }

    ORLEX::Net::CUDPSockBase* sock() {
        return dynamic_cast<ORLEX::Net::CUDPSockBase*>(CSIPServer::instance()->imp()->socket());
    }
    // Waits (bounded) until the socket counted n received bytes and the log
    // shows every needle (the bytes are counted before the message is handled).
    bool waitReceived(uint64_t n, const std::vector<std::string>& needles = {}) {
        const bool seen = orlextest::waitFor(
            [&] {
                const std::string log = m_capture->text();
                bool all = sock()->receivedBytes() >= n;
                for (const std::string& needle : needles) {
                    all = all && log.find(needle) != std::string::npos;
                }
                return all;
            },
            10000);
        if (seen) {
            // A little longer, for what must not be logged.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return seen;
    }

    int m_port = 0;
    Poco::AutoPtr<Capture> m_capture;
    SIP_Service m_service;
};

}  // namespace

TEST_F(SipServer, ParsesAndNeverAnswers) {
    const std::string bad = "SUBSCRIBE sip:x@127.0.0.1 SIP/2.0\r\nCSeq: 1 SUBSCRIBE\r\n\r\n";
    sendUdp(bad, m_port);
    sendUdp("SIP/2.0 this is not sip", m_port);
    ASSERT_TRUE(waitReceived(bad.size() + 23,
                             {"invalid or unrecognizable sip message", "SIP/2.0 this is not sip"}));
    const std::string log = m_capture->text();
    EXPECT_NE(std::string::npos, log.find("invalid or unrecognizable sip message"));
    EXPECT_NE(std::string::npos, log.find("SIP/2.0 this is not sip"));
    // Only the request was reported as invalid, not the response.
    EXPECT_EQ(log.find("invalid or unrecognizable"), log.rfind("invalid or unrecognizable"));
    EXPECT_EQ(0u, sock()->sentBytes());
}

TEST_F(SipServer, AuthorizationValuesNeverReachTheLog) {
    const std::string reg =
        "REGISTER sip:127.0.0.1 SIP/2.0\r\n"
        "Authorization: Digest username=\"u\", response=\"6629fae49393a05397450978507c4ef1\"\r\n"
        "proxy-authorization: Digest nonce=\"n0nce-secret\"\r\n"
        "CSeq: 2 REGISTER\r\n\r\n";
    sendUdp(reg, m_port);
    ASSERT_TRUE(waitReceived(reg.size(), {"REGISTER sip:127.0.0.1 SIP/2.0"}));
    const std::string log = m_capture->text();
    EXPECT_NE(std::string::npos, log.find("REGISTER sip:127.0.0.1 SIP/2.0"));
    EXPECT_NE(std::string::npos, log.find("Authorization: <hidden>"));
    EXPECT_EQ(std::string::npos, log.find("6629fae4"));
    EXPECT_EQ(std::string::npos, log.find("n0nce-secret"));
}

TEST_F(SipServer, RealClientsSippAndSipsak) {
    const std::string port = std::to_string(m_port);
    // Neither tool gets an answer, so both give up after their time-out.
    run("timeout 2 sipsak -s sip:probe@127.0.0.1:" + port + " >/dev/null 2>&1");
    run("timeout 3 sipp -sn uac 127.0.0.1:" + port + " -m 1 -i 127.0.0.1 -nostdin >/dev/null 2>&1");
    ASSERT_TRUE(
        waitReceived(100, {"OPTIONS sip:probe@127.0.0.1", "INVITE sip:service@127.0.0.1:" + port}));
    const std::string log = m_capture->text();
    EXPECT_NE(std::string::npos, log.find("OPTIONS sip:probe@127.0.0.1"));
    EXPECT_NE(std::string::npos, log.find("INVITE sip:service@127.0.0.1:" + port));
    EXPECT_EQ(std::string::npos, log.find("invalid or unrecognizable sip message"));
    EXPECT_EQ(0u, sock()->sentBytes());
}

TEST(SipServerLifecycle, StartTwiceAnswersOneAndStopFrees) {
    CSIPServer server;
    const int port = orlextest::freeLoopbackPort(SOCK_DGRAM);
    EXPECT_EQ(0, server.start(port, "127.0.0.1"));
    EXPECT_EQ(1, server.start(port, "127.0.0.1"));
    EXPECT_EQ(0, server.stop());
    EXPECT_EQ(nullptr, server.imp()->socket());
    CSIPServer other;
    EXPECT_EQ(-1, other.start(port, "192.0.2.1"));
    ::wirecore_cleanup();
}

TEST(SipServerLifecycle, RedactKeepsOtherLinesByteForByte) {
    const std::string in = "A: 1\r\nAuthorization : Basic dXNlcjpwYXNz\r\nB: 2\n";
    EXPECT_EQ("A: 1\r\nAuthorization : <hidden>\r\nB: 2\n", CSIPServer::redactForLog(in));
}

TEST(SipServerLifecycle, FactoryHandsTheTypedDeleter) {
    void (*deleter)(void*) = nullptr;
    ACE_Service_Object* s = _make_SIP_Service(&deleter);
    ASSERT_NE(nullptr, s);
    ASSERT_NE(nullptr, deleter);
    char buf[40] = {0};
    char* p = buf;
    EXPECT_EQ(0, s->info(&p, sizeof(buf)));
    EXPECT_EQ(0, strncmp(buf, "V1.0.001 build", 14));
    deleter(s);
}
