// Many connections on few loops: the receive buffer a loop lends to the
// connections that hold none, accepted sockets opened on their own loops,
// and callbacks that call the manager while the table is locked.

#include "TcpTestSupport.h"

#include "wirecore/CMTReactor.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/CTCPServiceHandler.h"
#include "wirecore/EpollLoop.h"

#include <ace/Message_Block.h>

#include <future>
#include <map>
#include <set>

using namespace tcptest;

namespace {

// Per connection: its messages, and the threads of its callbacks in order.
class PerConnection : public CAbstractTCPHandler {
public:
    int OnCmdCome(const char* data, int len, const _SockInfo& info) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        Conn& c = m_conns[info.tcpHandle];
        c.messages.emplace_back(data, static_cast<size_t>(len));
        c.events.push_back({"data", std::this_thread::get_id()});
        return 0;
    }
    CITCPHandler* OnAccept(const _SockInfo& info) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        Conn& c = m_conns[info.tcpHandle];
        c.events.push_back({"accept", std::this_thread::get_id()});
        m_byPeerPort[info.remoteAddr.GetPort()] = info.tcpHandle;
        return nullptr;
    }
    int OnClose(const _SockInfo&) override {
        std::lock_guard<std::mutex> lock(m_mutex);
        ++m_closes;
        return 0;
    }

    struct Event {
        std::string what;
        std::thread::id thread;
    };
    struct Conn {
        std::vector<std::string> messages;
        std::vector<Event> events;
    };
    // The server handle of the connection whose peer uses local port `port`.
    uint64_t handleOfPeer(int port) {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto it = m_byPeerPort.find(port);
        return it == m_byPeerPort.end() ? 0 : it->second;
    }
    Conn conn(uint64_t handle) {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_conns[handle];
    }
    size_t accepted() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_byPeerPort.size();
    }
    int closes() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_closes;
    }

private:
    std::mutex m_mutex;
    std::map<uint64_t, Conn> m_conns;
    std::map<int, uint64_t> m_byPeerPort;
    int m_closes = 0;
};

int localPort(int fd) {
    sockaddr_in a{};
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// The bytes the connection's socket handler holds in a receive buffer of
// its own, read on the handler's loop thread after the event it is
// handling; `has` tells whether it holds one at all.
std::string ownBufferOnItsLoop(CTCPServiceHandler* h, bool& has) {
    std::promise<std::pair<bool, std::string>> done;
    auto result = done.get_future();
    queueInLoop(h->reactor(), [h, &done] {
        ACE_Message_Block* b = h->ownReadBuffer();
        done.set_value(b == nullptr ? std::make_pair(false, std::string())
                                    : std::make_pair(true, std::string(b->rd_ptr(), b->length())));
    });
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        has = false;
        return "(loop did not answer)";
    }
    auto r = result.get();
    has = r.first;
    return r.second;
}

}  // namespace

class TcpScaleTest : public TcpTest {};

// 96 connections share the 4 loops, so each loop's lent buffer serves many
// of them in turn. Frames cut mid-way leave a part in the connection's own
// buffer (each holds exactly its own part), the rest arrives interleaved
// with the others, and every connection gets only its own messages, whole
// and in order. Raw connections whose bytes are all delivered hold none.
TEST_F(TcpScaleTest, LentReceiveBufferLeavesEachConnectionOnlyItsOwnBytes) {
    const int kConnections = 96;
    static LengthPrefixAnalyzer analyzer;  // listeners keep the pointer
    static PerConnection framed;           // loops may call it until the module stops
    Recorder& raw = keepRecorder(true);
    const int framedPort = freePort();
    const int rawPort = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(framedPort), &framed, &analyzer, nullptr));
    ASSERT_EQ(0, m->Listen(loop(rawPort), &raw, nullptr, nullptr));

    std::vector<int> fds;
    std::vector<std::vector<std::string>> bodies(kConnections);
    std::vector<std::string> streams(kConnections);
    for (int i = 0; i < kConnections; ++i) {
        fds.push_back(rawConnect(framedPort));
        ASSERT_GE(fds.back(), 0);
        for (int k = 0; k < 3; ++k) {
            bodies[i].push_back(
                std::string(500 + 97 * i + k, static_cast<char>('a' + (i + k) % 26)) + "#" +
                std::to_string(i) + "/" + std::to_string(k));
            streams[i] += frame(bodies[i].back());
        }
    }
    ASSERT_TRUE(waitFor([&] { return framed.accepted() == static_cast<size_t>(kConnections); }));
    std::vector<uint64_t> handles;
    for (int fd : fds) {
        handles.push_back(framed.handleOfPeer(localPort(fd)));
        ASSERT_NE(0u, handles.back());
    }

    // First pieces: each connection is left with part of its first frame.
    std::vector<size_t> cut(kConnections);
    for (int i = 0; i < kConnections; ++i) {
        cut[i] = 4 + bodies[i][0].size() / 2;
        ASSERT_EQ(static_cast<ssize_t>(cut[i]), ::send(fds[i], streams[i].data(), cut[i], 0));
    }
    for (int i = 0; i < kConnections; ++i) {
        CTCPConnection* c = CConnectionManager::instance()->find(handles[i]);
        ASSERT_NE(nullptr, c);
        ASSERT_TRUE(waitFor([&] { return c->receivedBytes() == cut[i]; })) << i;
        bool has = false;
        std::string held = ownBufferOnItsLoop(c->handler(), has);
        EXPECT_TRUE(has) << i;
        EXPECT_TRUE(held == streams[i].substr(0, cut[i])) << "connection " << i;
    }
    // The rest, in pieces taken from every connection in turn.
    std::vector<size_t> pos = cut;
    for (bool more = true; more;) {
        more = false;
        for (int i = 0; i < kConnections; ++i) {
            const size_t n = std::min<size_t>(333 + i, streams[i].size() - pos[i]);
            if (n == 0) {
                continue;
            }
            ASSERT_EQ(static_cast<ssize_t>(n), ::send(fds[i], streams[i].data() + pos[i], n, 0));
            pos[i] += n;
            more = true;
        }
    }
    for (int i = 0; i < kConnections; ++i) {
        ASSERT_TRUE(waitFor([&] { return framed.conn(handles[i]).messages.size() == 3; }))
            << "connection " << i;
        std::vector<std::string> got = framed.conn(handles[i]).messages;
        for (int k = 0; k < 3; ++k) {
            EXPECT_TRUE(got[k] == frame(bodies[i][k])) << "connection " << i << " message " << k;
        }
        ::close(fds[i]);
    }

    // Raw echo connections: everything delivered, nothing of their own held.
    std::vector<int> rawFds;
    for (int i = 0; i < 16; ++i) {
        rawFds.push_back(rawConnect(rawPort));
        ASSERT_GE(rawFds.back(), 0);
        const std::string msg(4000 + i, static_cast<char>('A' + i));
        ASSERT_EQ(static_cast<ssize_t>(msg.size()),
                  ::send(rawFds.back(), msg.data(), msg.size(), 0));
        EXPECT_EQ(msg, readExactly(rawFds.back(), msg.size())) << i;
    }
    for (uint64_t h : raw.accepted()) {
        CTCPConnection* c = CConnectionManager::instance()->find(h);
        ASSERT_NE(nullptr, c);
        bool has = true;
        ownBufferOnItsLoop(c->handler(), has);
        EXPECT_FALSE(has) << "raw connection " << h;
    }
    for (int fd : rawFds) {
        ::close(fd);
    }
    ASSERT_TRUE(waitFor([&] { return framed.closes() == kConnections && raw.closes() == 16; }));
    drain();
}

// A burst of clients that send at once: each accepted connection is opened
// on the loop that then reads it, and OnAccept comes before its first bytes,
// on that same thread.
TEST_F(TcpScaleTest, AcceptedSocketOpensOnItsOwnLoopBeforeItsFirstBytes) {
    const int kConnections = 200;
    static PerConnection server;  // loops may call it until the module stops
    const int port = freePort();
    ASSERT_EQ(0, GetTCPManager()->Listen(loop(port), &server, nullptr, nullptr));
    std::vector<int> fds;
    for (int i = 0; i < kConnections; ++i) {
        fds.push_back(rawConnect(port));
        ASSERT_GE(fds.back(), 0);
        ASSERT_EQ(1, ::send(fds.back(), "x", 1, 0));
    }
    std::set<std::thread::id> loops;
    for (int fd : fds) {
        uint64_t h = 0;
        ASSERT_TRUE(waitFor([&] {
            h = server.handleOfPeer(localPort(fd));
            return h != 0 && !server.conn(h).messages.empty();
        }));
        std::vector<PerConnection::Event> events = server.conn(h).events;
        ASSERT_EQ(2u, events.size());
        EXPECT_EQ("accept", events[0].what);
        EXPECT_EQ("data", events[1].what);
        EXPECT_EQ(events[0].thread, events[1].thread) << "connection " << h;
        loops.insert(events[0].thread);
        ::close(fd);
    }
    // Handed out round robin: every loop of the group got some.
    EXPECT_EQ(static_cast<size_t>(getDefaultReactorPool()->threadCount()), loops.size());
    ASSERT_TRUE(waitFor([&] { return server.closes() == kConnections; }));
    drain();
}

class TcpScaleReactorTest : public TcpTest {
protected:
    void SetUp() override { CTCPOption::setUserProactor(false); }
};

// The sweep calls an OnClose still owed with the table locked (a failed
// reactor-mode connect). The callback may look its connection up, send and
// close through the manager on that thread: the lock is its own again.
TEST_F(TcpScaleReactorTest, CallbacksUnderTheTableLockMayCallTheManager) {
    struct Reentrant : Recorder {
        int OnClose(const _SockInfo& info) override {
            CITCPManager* m = GetTCPManager();
            connected = m->IsConnected(info.tcpHandle);
            found = m->GetConnection(info.tcpHandle) != nullptr;
            sent = m->Send(info.tcpHandle, "x", 1, 1);
            closed = m->Close(info.tcpHandle);
            return Recorder::OnClose(info);
        }
        std::atomic<bool> connected{true};
        std::atomic<bool> found{false};
        std::atomic<int> sent{0};
        std::atomic<int> closed{-2};
    };
    static Reentrant client;
    CITCPManager* m = GetTCPManager();
    const uint64_t h = m->Connect(loop(freePort()), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.errors() == 1; }));
    ASSERT_TRUE(waitFor([&] {
        return CConnectionManager::instance()->find(h)->state() == TCP_STATE_CONNECT_FAIL;
    }));
    // The tick on a thread of its own, so that a lock the callback could not
    // take again fails the test instead of hanging it.
    std::promise<void> ticked;
    auto done = ticked.get_future();
    std::thread ticker([&] {
        tick(++m_clock);
        ticked.set_value();
    });
    const bool finished = done.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    if (!finished) {
        ticker.detach();
        FAIL() << "the sweep's OnClose could not use the manager";
    }
    ticker.join();
    EXPECT_EQ(1, client.closes());
    EXPECT_FALSE(client.connected.load());
    EXPECT_TRUE(client.found.load());  // still in the table while it is swept
    EXPECT_EQ(-1, client.sent.load());
    EXPECT_EQ(0, client.closed.load());
    drain();
    EXPECT_EQ(nullptr, m->GetConnection(h));
}
