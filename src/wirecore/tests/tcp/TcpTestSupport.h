#pragma once

// Shared pieces of the TCP transport tests: a recording callback object,
// loopback helpers, a length-prefix analyzer and a fixture that stops the
// module timer so each test drives the connection table's tick itself.

#include "bedrock/ByteOrder.h"
#include "bedrock/Logging.h"
#include "wirecore/CConnectionManager.h"
#include "wirecore/CIMessageAnalyzer.h"
#include "wirecore/CITCPManager.h"
#include "wirecore/CSimpleTimer.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/CWirecoreManager.h"
#include "testing/Ports.h"
#include "testing/Wait.h"

#include <Poco/Channel.h>
#include <Poco/Logger.h>
#include <Poco/Message.h>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tcptest {

using namespace ORLEX::Net;

// A free loopback port (bound once and released).
inline int freePort() {
    return orlextest::freeLoopbackPort(SOCK_STREAM);
}

inline CNetAddr loop(int port) {
    return CNetAddr("127.0.0.1", static_cast<unsigned>(port));
}

using orlextest::waitFor;

// Records every callback; optionally echoes what it receives.
class Recorder : public CAbstractTCPHandler {
public:
    explicit Recorder(bool echo = false) : m_echo(echo) {}

    int OnCmdCome(const char* data, int len, const _SockInfo& info) override {
        if (m_echo) {
            GetTCPManager()->Send(info.tcpHandle, data, len, 1);
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        m_data.append(data, static_cast<size_t>(len));
        m_messages.emplace_back(data, static_cast<size_t>(len));
        m_lastHandle = info.tcpHandle;
        return 0;
    }
    int OnClose(const _SockInfo& info) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_closes;
        m_events.push_back("close");
        m_lastHandle = info.tcpHandle;
        return 0;
    }
    int OnConnect(const _SockInfo& info) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_connects;
        m_events.push_back("connect");
        m_lastHandle = info.tcpHandle;
        return 0;
    }
    int OnError(int code, const _SockInfo& info) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_errors;
        m_lastError = code;
        m_events.push_back("error");
        m_lastHandle = info.tcpHandle;
        m_errorThread = std::this_thread::get_id();
        return 0;
    }
    CITCPHandler* OnAccept(const _SockInfo& info) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_accepts;
        m_events.push_back("accept");
        m_accepted.push_back(info.tcpHandle);
        return nullptr;
    }

    int connects() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_connects;
    }
    int closes() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_closes;
    }
    int errors() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_errors;
    }
    int accepts() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_accepts;
    }
    int lastError() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_lastError;
    }
    std::thread::id errorThread() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_errorThread;
    }
    size_t bytes() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_data.size();
    }
    std::string data() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_data;
    }
    std::vector<std::string> messages() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_messages;
    }
    std::vector<std::string> events() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_events;
    }
    std::vector<uint64_t> accepted() {
        std::lock_guard<std::mutex> l(m_mutex);
        return m_accepted;
    }

private:
    bool m_echo;
    std::mutex m_mutex;
    std::string m_data;
    std::vector<std::string> m_messages;
    std::vector<std::string> m_events;
    std::vector<uint64_t> m_accepted;
    int m_connects = 0;
    int m_closes = 0;
    int m_errors = 0;
    int m_accepts = 0;
    int m_lastError = 0;
    uint64_t m_lastHandle = 0;
    std::thread::id m_errorThread;
};

// A recorder that outlives the process's exit: connections of a finished
// test (and its listeners) may still call back into it until wirecore's exit
// handler has stopped the loops, and that handler runs after the destructors
// of statics made later than it. So the recorders are never destroyed (the
// list stays reachable, so no leak is reported).
inline Recorder& keepRecorder(bool echo = false) {
    static std::mutex* mutex = new std::mutex;
    static auto* kept = new std::vector<std::unique_ptr<Recorder>>;
    std::lock_guard<std::mutex> lock(*mutex);
    kept->emplace_back(new Recorder(echo));
    return *kept->back();
}

// Frames "4-byte big-endian length + body"; each newInstance is a new object.
class LengthPrefixAnalyzer : public CIMessageAnalyzer {
public:
    CIMessageAnalyzer* newInstance() override {
        std::lock_guard<std::mutex> l(mutex());
        ++instances();
        return new LengthPrefixAnalyzer();
    }
    bool findHeader(const char* data, unsigned len, unsigned& skip, unsigned& headerLen,
                    unsigned& bodyLen) override {
        skip = 0;
        if (len < 4) {
            return false;
        }
        headerLen = 4;
        bodyLen = ORLEX::Bytes::loadBE32(data);
        return true;
    }
    void release() override { delete this; }
    static int& instances() {
        static int n = 0;
        return n;
    }
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
};

// Never finds a boundary: bytes pile up in the receive buffer.
class NeverAnalyzer : public CIMessageAnalyzer {
public:
    CIMessageAnalyzer* newInstance() override { return new NeverAnalyzer(); }
    bool findHeader(const char*, unsigned, unsigned& skip, unsigned&, unsigned&) override {
        skip = 0;
        return false;
    }
    void release() override { delete this; }
};

inline std::string frame(const std::string& body) {
    std::string out(4, '\0');
    ORLEX::Bytes::storeBE32(&out[0], static_cast<uint32_t>(body.size()));
    return out + body;
}

// Collects log lines (any thread).
class CaptureChannel : public Poco::Channel {
public:
    void log(const Poco::Message& msg) override {
        std::lock_guard<std::mutex> l(m_mutex);
        m_lines.push_back(msg.getText());
    }
    bool contains(const std::string& text) {
        std::lock_guard<std::mutex> l(m_mutex);
        for (const auto& s : m_lines) {
            if (s.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

// A plain loopback socket peer: listens, accepts one, reads only on demand.
class RawPeer {
public:
    RawPeer() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
        int small = 4096;
        ::setsockopt(m_listen, SOL_SOCKET, SO_RCVBUF, &small, sizeof(small));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof(a));
        ::listen(m_listen, 16);
        socklen_t len = sizeof(a);
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
    }
    ~RawPeer() {
        if (m_conn >= 0) {
            ::close(m_conn);
        }
        ::close(m_listen);
    }
    int port() const { return m_port; }
    // Accepts one connection, waiting at most ms; -1 when none came.
    int accept(int ms = 20000) {
        pollfd p{m_listen, POLLIN, 0};
        if (::poll(&p, 1, ms) != 1) {
            return -1;
        }
        m_conn = ::accept(m_listen, nullptr, nullptr);
        return m_conn;
    }
    int conn() const { return m_conn; }
    // Reads up to n bytes, waiting at most ms.
    std::string readSome(size_t n, int ms = 2000) {
        timeval tv{ms / 1000, (ms % 1000) * 1000};
        ::setsockopt(m_conn, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
        std::string out(n, '\0');
        ssize_t r = ::recv(m_conn, &out[0], n, 0);
        out.resize(r > 0 ? static_cast<size_t>(r) : 0);
        return out;
    }
    void closeConn(bool reset) {
        if (reset) {
            linger l{1, 0};
            ::setsockopt(m_conn, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
        }
        ::close(m_conn);
        m_conn = -1;
    }

private:
    int m_listen = -1;
    int m_conn = -1;
    int m_port = 0;
};

// A plain client socket connected to a loopback port.
inline int rawConnect(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Reads exactly n bytes from a blocking socket within about 10 s; what came.
inline std::string readExactly(int fd, size_t n) {
    timeval tv{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string got;
    char buf[4096];
    while (got.size() < n) {
        const ssize_t r = ::recv(fd, buf, std::min(sizeof buf, n - got.size()), 0);
        if (r <= 0) {
            break;
        }
        got.append(buf, static_cast<size_t>(r));
    }
    return got;
}

// Starts the module once, then stops its timer: ticks come from the tests
// only, with synthetic time.
class TcpTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ORLEX::CLog::Instance();
        Poco::Logger::root().setLevel(Poco::Message::PRIO_ERROR);
        GetTCPManager();
        CWirecoreManager* m = CWirecoreManager::existingInstance();
        if (m != nullptr) {
            m->stop();
        }
        // A short real grace: deletions still wait for it (drain does).
        CConnectionManager::instance()->setLoopGrace(std::chrono::milliseconds(10));
    }
    void SetUp() override { CTCPOption::setUserProactor(true); }
    void TearDown() override { CTCPOption::setUserProactor(true); }

    // One tick of the connection table at synthetic second t.
    static void tick(int64_t t) { CConnectionManager::instance()->onTimer(t); }

    // Ticks far enough ahead that every finished connection is deleted
    // (bounded: the table's real loop grace has to pass as well).
    void drain() {
        for (int i = 0; i < 3; ++i) {
            m_clock += 31;
            tick(m_clock);
        }
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (CConnectionManager::instance()->pendingCount() > 0 &&
               std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            m_clock += 31;
            tick(m_clock);
        }
    }

    static inline int64_t m_clock = 1000000;
};

// Ends the module before the process exits, so that no loop thread runs
// into objects that static destruction removes.
// Defined with the transport tests.
void racingSendersAndCloses(const std::function<void()>& drain);

inline void raiseFdLimit(rlim_t want) {
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    if (lim.rlim_cur < want) {
        lim.rlim_cur = std::min(want, lim.rlim_max);
        setrlimit(RLIMIT_NOFILE, &lim);
    }
}

}  // namespace tcptest
