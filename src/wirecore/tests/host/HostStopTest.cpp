// orlexhost under shutdown, load and misuse, driven by plain loopback
// sockets: stops under keep-alive JSON-RPC load, stops with slow and idle
// clients, a second host on a taken port, and the start-up texts.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "testing/Files.h"
#include "testing/Ports.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string binDir() {
    char buf[PATH_MAX] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return p.substr(0, p.rfind('/'));
}

// One orlexhost child with its own folder and configuration; its standard
// input is /dev/null (no console), its output goes to out.txt.
class Host {
public:
    explicit Host(const std::string& settings) : m_dir("wirecore_hoststop") {
        std::ofstream(m_dir.file("host.properties"))
            << "host.database = " << m_dir.file("data.db") << "\n"
            << "logger.level = error\n"
            << settings;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, m_dir.file("out.txt").c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        const std::string program = binDir() + "/orlexhost";
        const std::string conf = m_dir.file("host.properties");
        char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(conf.c_str()),
                        nullptr};
        if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argv, environ) != 0) {
            m_pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Host() {
        if (m_pid > 0 && !m_reaped) {
            ::kill(m_pid, SIGKILL);
            orlextest::waitForExit(m_pid, 5000);
        }
    }

    bool started() const { return m_pid > 0; }
    std::string output() const { return orlextest::readText(m_dir.file("out.txt")); }
    bool waitForOutput(const std::string& text, int ms = 20000) const {
        return orlextest::waitFor([&] { return output().find(text) != std::string::npos; }, ms);
    }
    void signal(int sig) const { ::kill(m_pid, sig); }
    // How the child ended, waiting at most ms.
    orlextest::ChildExit wait(int ms) {
        m_reaped = true;
        return orlextest::waitForExit(m_pid, ms);
    }
    const orlextest::TempDir& dir() const { return m_dir; }

private:
    orlextest::TempDir m_dir;
    pid_t m_pid = -1;
    bool m_reaped = false;
};

// A blocking loopback TCP client with a receive time-out.
class Client {
public:
    explicit Client(int port) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval tv{2, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        m_ok = ::connect(m_fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~Client() { ::close(m_fd); }
    bool ok() const { return m_ok; }
    bool send(const std::string& data) {
        return ::send(m_fd, data.data(), data.size(), MSG_NOSIGNAL) ==
               static_cast<ssize_t>(data.size());
    }
    // One HTTP response (header and Content-Length body); "" on close or time-out.
    std::string response() {
        while (true) {
            const size_t end = m_buffer.find("\r\n\r\n");
            if (end != std::string::npos) {
                size_t length = 0;
                const size_t at = m_buffer.find("Content-Length: ");
                if (at != std::string::npos && at < end) {
                    length = std::stoul(m_buffer.substr(at + 16));
                }
                if (m_buffer.size() >= end + 4 + length) {
                    std::string one = m_buffer.substr(0, end + 4 + length);
                    m_buffer.erase(0, one.size());
                    return one;
                }
            }
            char buf[4096];
            const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
            if (n <= 0) {
                return "";
            }
            m_buffer.append(buf, static_cast<size_t>(n));
        }
    }
    // True once the server closed the connection (within ms).
    bool closedWithin(int ms) {
        pollfd p{m_fd, POLLIN, 0};
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            if (::poll(&p, 1, 50) > 0) {
                char c;
                const ssize_t n = ::recv(m_fd, &c, 1, MSG_DONTWAIT);
                if (n == 0 || (n < 0 && errno != EAGAIN)) {
                    return true;
                }
            }
        }
        return false;
    }

private:
    int m_fd;
    bool m_ok = false;
    std::string m_buffer;
};

std::string post(const std::string& body) {
    return "POST /ORLEX/rpc HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
           "Content-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

const char* const kRouteRequest = R"({"jsonrpc":"2.0","id":1,"method":"no.such.method"})";
const char* const kConsoleRequest =
    R"({"jsonrpc":"2.0","id":2,"method":"execmd","params":{"cmdstr":"help"}})";

std::string httpSettings(int port, int graceMs) {
    return "host.services = HTTP\nweb.port = " + std::to_string(port) +
           "\nweb.bind = 127.0.0.1\nweb.stop.grace = " + std::to_string(graceMs) + "\n";
}

bool clean(const std::string& output) {
    return output.find("Sanitizer") == std::string::npos &&
           output.find("runtime error") == std::string::npos;
}

// A stop (SIGTERM or SIGINT) while keep-alive clients keep posting JSON-RPC
// requests: the process ends with 0 every time, with no sanitizer report.
// Thirty stops, ten hosts at a time.
TEST(HostStop, StopUnderKeepAliveLoadAlwaysEndsCleanly) {
    const int kRounds = 3;
    const int kHostsPerRound = 10;
    const int kClientsPerHost = 4;
    for (int round = 0; round < kRounds; ++round) {
        std::vector<std::unique_ptr<Host>> hosts;
        std::vector<int> ports;
        for (int h = 0; h < kHostsPerRound; ++h) {
            ports.push_back(orlextest::freeLoopbackPort(SOCK_STREAM));
            hosts.push_back(std::make_unique<Host>(httpSettings(ports.back(), 300)));
            ASSERT_TRUE(hosts.back()->started());
        }
        std::atomic<bool> stop{false};
        std::atomic<int> replies{0};
        std::vector<std::thread> clients;
        for (int h = 0; h < kHostsPerRound; ++h) {
            ASSERT_TRUE(hosts[h]->waitForOutput("orlexhost: services started")) << hosts[h]->output();
            for (int c = 0; c < kClientsPerHost; ++c) {
                clients.emplace_back([&, port = ports[h], c] {
                    // Bounded: each client stops after 2000 requests at most.
                    for (int reconnect = 0; reconnect < 2000 && !stop; ++reconnect) {
                        Client client(port);
                        if (!client.ok()) {
                            std::this_thread::sleep_for(std::chrono::milliseconds(5));
                            continue;
                        }
                        for (int i = 0; i < 50 && !stop; ++i, ++reconnect) {
                            if (!client.send(post(c % 2 == 0 ? kRouteRequest : kConsoleRequest)) ||
                                client.response().empty()) {
                                break;
                            }
                            ++replies;
                        }
                    }
                });
            }
        }
        // Thirty instrumented hosts on a loaded machine may take a while to answer.
        const bool served = orlextest::waitFor(
            [&] { return replies.load() > kHostsPerRound * kClientsPerHost * 5; }, 60000);
        if (!served) {
            stop = true;
            for (auto& t : clients) {
                t.join();
            }
        }
        ASSERT_TRUE(served);
        for (int h = 0; h < kHostsPerRound; ++h) {
            hosts[h]->signal(h % 2 == 0 ? SIGTERM : SIGINT);
        }
        for (int h = 0; h < kHostsPerRound; ++h) {
            const orlextest::ChildExit e = hosts[h]->wait(20000);
            EXPECT_TRUE(e.exited && e.code == 0)
                << "round " << round << " host " << h << "\n" << hosts[h]->output();
            EXPECT_TRUE(clean(hosts[h]->output())) << hosts[h]->output();
        }
        stop = true;
        for (std::thread& t : clients) {
            t.join();
        }
    }
}

// Slow clients inside a request and idle keep-alive connections (an open
// browser) do not hold a stop: what is still open after the grace period is
// cut. Uncut, the idle ones would hold it for the 10 s keep-alive time and the
// slow ones for ever; the bound leaves a loaded sanitizer build some seconds.
TEST(HostStop, SlowAndIdleClientsDoNotHoldTheStop) {
    const int port = orlextest::freeLoopbackPort(SOCK_STREAM);
    const int graceMs = 500;
    Host host(httpSettings(port, graceMs));
    ASSERT_TRUE(host.started());
    ASSERT_TRUE(host.waitForOutput("orlexhost: services started")) << host.output();
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<Client>(port));
        ASSERT_TRUE(idle.back()->send(post(kRouteRequest)));
        ASSERT_NE("", idle.back()->response());
    }
    std::vector<std::unique_ptr<Client>> slow;
    for (int i = 0; i < 3; ++i) {
        slow.push_back(std::make_unique<Client>(port));
        // A header that promises a body that never comes.
        ASSERT_TRUE(slow.back()->send(
            "POST /ORLEX/rpc HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n{\"json"));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the slow ones are inside
    const auto t0 = Clock::now();
    host.signal(SIGTERM);
    const orlextest::ChildExit e = host.wait(20000);
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
    EXPECT_TRUE(e.exited && e.code == 0) << host.output();
    EXPECT_LE(took, graceMs + 4000) << host.output();
    for (auto& c : idle) {
        EXPECT_TRUE(c->closedWithin(1000));
    }
    for (auto& c : slow) {
        EXPECT_TRUE(c->closedWithin(1000));
    }
    EXPECT_TRUE(clean(host.output())) << host.output();
}

// A port another process holds ends the host with code 2, for HTTP (two
// hosts) and for the WebSocket service (a holder that allows port reuse, as
// the HTTP listener once did).
TEST(HostStop, TakenPortEndsTheHostWithCode2) {
    const int httpPort = orlextest::freeLoopbackPort(SOCK_STREAM);
    Host first(httpSettings(httpPort, 300));
    ASSERT_TRUE(first.waitForOutput("orlexhost: services started")) << first.output();
    Host second(httpSettings(httpPort, 300));
    orlextest::ChildExit e = second.wait(20000);
    EXPECT_TRUE(e.exited && e.code == 2) << second.output();
    EXPECT_EQ(std::string::npos, second.output().find("services started")) << second.output();

    const int wsPort = orlextest::freeLoopbackPort(SOCK_STREAM);
    const int holder = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(holder, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    ::setsockopt(holder, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(wsPort));
    ASSERT_EQ(0, ::bind(holder, reinterpret_cast<sockaddr*>(&a), sizeof a));
    ASSERT_EQ(0, ::listen(holder, 4));
    Host ws("host.services = WS_RTSP\nrtsp.websocket.port = " + std::to_string(wsPort) + "\n");
    e = ws.wait(20000);
    EXPECT_TRUE(e.exited && e.code == 2) << ws.output();
    EXPECT_EQ(std::string::npos, ws.output().find("services started")) << ws.output();
    ::close(holder);

    first.signal(SIGTERM);
    e = first.wait(20000);
    EXPECT_TRUE(e.exited && e.code == 0) << first.output();
}

// Services on ports the system chooses log the real port, and the host says
// once which database it uses, making its folder; a folder it cannot make
// ends the start with one line.
TEST(HostStop, StartupTextsNameRealPortsAndTheDatabase) {
    orlextest::TempDir spare("wirecore_hostdb");
    const std::string db = spare.file("new/sub/data.db");
    Host host("host.services = MQ, UDPJsonRPC, SIP, WS_RTSP\nhost.database = " + db +
              "\nlogger.level = information\nmqsvr.port = 0\njsonrpc.udp.port = 0\n"
              "jsonrpc.udp.ip = 127.0.0.1\nsip.port = 0\nsip.localip = 127.0.0.1\n"
              "rtsp.websocket.port = 0\n");
    ASSERT_TRUE(host.waitForOutput("orlexhost: services started")) << host.output();
    const std::string out = host.output();
    struct Line {
        const char* pattern;
    } lines[] = {
        {R"(MQ Service start success on:tcp://127\.0\.0\.1:([0-9]+))"},
        {R"(UDPJsonRPCService start success on port:127\.0\.0\.1:([0-9]+))"},
        {R"(SIP service start success on 127\.0\.0\.1:([0-9]+))"},
        {R"(WebSocket Service start success on:0\.0\.0\.0:([0-9]+))"},
    };
    for (const Line& l : lines) {
        std::smatch m;
        ASSERT_TRUE(std::regex_search(out, m, std::regex(l.pattern))) << l.pattern << "\n" << out;
        EXPECT_NE("0", m[1].str()) << l.pattern;
    }
    EXPECT_NE(std::string::npos, out.find("orlexhost: database " + db)) << out;
    struct stat st{};
    EXPECT_EQ(0, ::stat(spare.file("new/sub").c_str(), &st));
    EXPECT_EQ(std::string::npos, out.find("SQL")) << out;
    host.signal(SIGTERM);
    EXPECT_TRUE(host.wait(20000).exited);

    std::ofstream(spare.file("plain")) << "a file, not a folder";
    Host refused("host.services = MQ\nhost.database = " + spare.file("plain/data.db") +
                 "\nmqsvr.port = 0\n");
    const orlextest::ChildExit e = refused.wait(20000);
    EXPECT_TRUE(e.exited && e.code == 1) << refused.output();
    EXPECT_NE(std::string::npos, refused.output().find("orlexhost: cannot use database"))
        << refused.output();
}

}  // namespace
