#include "bedrock/CLogUDPChannel.h"

#include <Poco/AutoPtr.h>
#include <Poco/Message.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

using ORLEX::CLogUDPChannel;
using ORLEX::startLogSend;

namespace {

// A UDP receiver on a loopback address with a system-chosen port.
class Receiver {
public:
    explicit Receiver(const char* ip = "127.0.0.1") : m_ip(ip) {
        m_fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, ip, &a.sin_addr);
        EXPECT_EQ(0, ::bind(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a));
        socklen_t len = sizeof a;
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~Receiver() { ::close(m_fd); }
    int port() const { return m_port; }
    const char* ip() const { return m_ip; }
    // Every datagram that arrives within the wait, one string each.
    std::vector<std::string> receive(int waitMs = 200) {
        std::vector<std::string> out;
        timeval tv{0, waitMs * 1000};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        char buf[2048];
        for (int i = 0; i < 100; ++i) {
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n < 0) {
                break;
            }
            out.emplace_back(buf, static_cast<size_t>(n));
            tv = timeval{0, 20 * 1000};  // the rest arrives right behind
            ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        }
        return out;
    }

private:
    const char* m_ip;
    int m_fd = -1;
    int m_port = 0;
};

class LogUDPChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        CLogUDPChannel::clearSubscribers();
        channel = new CLogUDPChannel;
        channel->open();
    }
    void TearDown() override { CLogUDPChannel::clearSubscribers(); }
    Poco::AutoPtr<CLogUDPChannel> channel;
};

using Lines = std::vector<std::string>;

TEST_F(LogUDPChannelTest, OneDatagramPerLineWithoutTerminator) {
    Receiver r;
    ASSERT_TRUE(startLogSend("127.0.0.1", r.port()));
    channel->log(Poco::Message("", "12:00:00.000 [1] I - hello", Poco::Message::PRIO_INFORMATION));
    channel->log(Poco::Message("", "second", Poco::Message::PRIO_INFORMATION));
    EXPECT_EQ((Lines{"12:00:00.000 [1] I - hello", "second"}), r.receive());
}

TEST_F(LogUDPChannelTest, NoSubscriberSendsNothing) {
    Receiver r;
    channel->logText("unheard", 0);
    EXPECT_TRUE(r.receive(50).empty());
}

TEST_F(LogUDPChannelTest, FiveSubscribersAtMost) {
    std::vector<std::unique_ptr<Receiver>> rs;
    const char* hosts[] = {"127.0.0.1", "127.0.0.2", "127.0.0.3", "127.0.0.4", "127.0.0.5"};
    for (const char* h : hosts) {
        rs.push_back(std::make_unique<Receiver>(h));
        ASSERT_TRUE(startLogSend(h, rs.back()->port(), 100)) << h;
    }
    Receiver sixth("127.0.0.6");
    EXPECT_FALSE(startLogSend("127.0.0.6", sixth.port(), 100));
    EXPECT_EQ(5, CLogUDPChannel::subscriberCount());
    // A known host with another port replaces that subscriber's port.
    Receiver moved("127.0.0.3");
    EXPECT_TRUE(startLogSend("127.0.0.3", moved.port(), 100));
    EXPECT_EQ(5, CLogUDPChannel::subscriberCount());
    channel->logText("line", 100);
    EXPECT_EQ(Lines{"line"}, moved.receive());
    EXPECT_TRUE(rs[2]->receive(50).empty());
    EXPECT_TRUE(sixth.receive(50).empty());
    EXPECT_EQ(Lines{"line"}, rs[0]->receive());
    EXPECT_FALSE(startLogSend("no-such-host.invalid", 1, 100));
    EXPECT_FALSE(startLogSend("127.0.0.1", 70000, 100));
}

TEST_F(LogUDPChannelTest, ExpiryAfterThreeHundredSeconds) {
    Receiver keeps;
    Receiver stops;
    ASSERT_TRUE(startLogSend("127.0.0.1", keeps.port(), 1000));
    ASSERT_TRUE(startLogSend("127.0.0.1", stops.port(), 1000));
    channel->logText("at 300", 1300);
    EXPECT_EQ(Lines{"at 300"}, stops.receive());
    ASSERT_TRUE(startLogSend("127.0.0.1", keeps.port(), 1299));  // registers again every 299 s
    channel->logText("at 301", 1301);
    EXPECT_TRUE(stops.receive(50).empty());
    EXPECT_EQ(1, CLogUDPChannel::subscriberCount());
    ASSERT_TRUE(startLogSend("127.0.0.1", keeps.port(), 1598));
    channel->logText("at 598", 1598);
    EXPECT_EQ((Lines{"at 300", "at 301", "at 598"}), keeps.receive());
}

TEST_F(LogUDPChannelTest, ExpiredNeighboursAreRemovedInOnePass) {
    Receiver a("127.0.0.1");
    Receiver b("127.0.0.2");
    Receiver c("127.0.0.3");
    Receiver d("127.0.0.4");
    ASSERT_TRUE(startLogSend(a.ip(), a.port(), 500));
    ASSERT_TRUE(startLogSend(b.ip(), b.port(), 0));
    ASSERT_TRUE(startLogSend(c.ip(), c.port(), 0));
    ASSERT_TRUE(startLogSend(d.ip(), d.port(), 500));
    channel->logText("x", 600);
    EXPECT_EQ(2, CLogUDPChannel::subscriberCount());
    EXPECT_EQ(Lines{"x"}, a.receive());
    EXPECT_EQ(Lines{"x"}, d.receive());
    EXPECT_TRUE(b.receive(50).empty());
    EXPECT_TRUE(c.receive(50).empty());
    // The freed places take new hosts.
    EXPECT_TRUE(startLogSend("127.0.0.7", 9, 600));
}

TEST_F(LogUDPChannelTest, FailedSendDropsTheSubscriber) {
    Receiver r;
    ASSERT_TRUE(startLogSend("127.0.0.1", r.port(), 10));
    channel->close();  // sending on a closed socket fails
    testing::internal::CaptureStdout();
    channel->logText("lost", 10);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(0u, out.find("log udp remove :127.0.0.1:" + std::to_string(r.port()) + ",exception:"))
        << out;
    EXPECT_EQ(0, CLogUDPChannel::subscriberCount());
}

}  // namespace
