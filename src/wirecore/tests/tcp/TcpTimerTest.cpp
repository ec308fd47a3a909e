// The connection table's tick with synthetic time: reconnects, heartbeats,
// close time-outs and the lifecycle of a connection through the table.

#include "TcpTestSupport.h"

#include "wirecore/CIConnection.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/CTCPServiceHandler.h"

using namespace tcptest;

class TcpTimerTest : public TcpTest {};

TEST_F(TcpTimerTest, ReconnectDoublesThenConnectsWhenTheServerAppears) {
    Recorder& client = keepRecorder();
    Recorder& server = keepRecorder();
    int port = freePort();
    CTCPOption opt;
    opt.autoReconnect(true);
    opt.reconnectInterval(5);
    opt.maxReconnectInterval(12);
    CITCPManager* m = GetTCPManager();
    uint64_t h = m->Connect(loop(port), &client, &opt);
    ASSERT_TRUE(waitFor([&] { return client.errors() == 1; }));
    CTCPConnection* c = CConnectionManager::instance()->find(h);
    ASSERT_NE(nullptr, c);
    EXPECT_FALSE(c->isFinished());  // it will reconnect

    // The schedule starts at the first tick; attempts then come 5, 10 and
    // 12 seconds apart (one-second ticks).
    int64_t start = m_clock;
    std::vector<int64_t> attempts;
    for (int i = 1; i <= 30; ++i) {
        int before = client.errors();
        int64_t next = c->times().nextReconnectTime.load();
        tick(start + i);
        // An attempt moves the schedule on (the first tick only starts it).
        if (next != 0 && c->times().nextReconnectTime.load() != next) {
            attempts.push_back(i);
            ASSERT_TRUE(waitFor([&] { return client.errors() == before + 1; }));
        }
    }
    EXPECT_EQ((std::vector<int64_t>{6, 16, 28}), attempts);
    EXPECT_EQ(TCP_CONNECT_FAIL_ERROR, client.lastError());

    // With a server listening, the next due attempt connects.
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    int64_t t = start + 30;
    for (int i = 0; i < 20 && client.connects() == 0; ++i) {
        tick(++t);
        waitFor([&] { return c->state() != TCP_STATE_CONNECTING; }, 2000);
    }
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1; }));
    EXPECT_TRUE(m->IsConnected(h));
    // The schedule starts afresh after an establishment.
    EXPECT_EQ(0u, c->times().reconnectInterval.load());

    // A server-side close: the client reconnects and stays in the table.
    // The socket handler of the first connection stays valid for callers
    // that still hold it, until the connection itself is deleted.
    CTCPServiceHandler* first = c->handler();
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 1; }));
    m->Close(server.accepted()[0]);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1; }));
    for (int i = 0; i < 20 && client.connects() == 1; ++i) {
        tick(++t);
        waitFor([&] { return client.connects() == 2; }, 200);
    }
    EXPECT_TRUE(waitFor([&] { return client.connects() == 2; }));
    EXPECT_EQ(c, CConnectionManager::instance()->find(h));
    EXPECT_NE(first, c->handler());
    EXPECT_TRUE(first->isClosed());
    EXPECT_EQ(-1, first->send("x", 1, 1));

    // Without reconnect wish any more: a close finishes it.
    c->option()->autoReconnect(false);
    m->Close(h);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 2; }));
    m_clock = t;
    drain();
    EXPECT_EQ(nullptr, m->GetConnection(h));
}

TEST_F(TcpTimerTest, HeartbeatSilenceClosesAndAutoSendKeepsAlive) {
    Recorder& server = keepRecorder();
    Recorder& client = keepRecorder();
    CTCPOption serverOpt;
    serverOpt.checkHeartBeat(true);
    serverOpt.heartbeatTimeout(150);
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, &serverOpt));

    // A silent client: closed at the first tick more than 150 s after the
    // first check.
    uint64_t silent = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 1 && client.connects() == 1; }));
    uint64_t accepted = server.accepted()[0];
    int64_t t0 = m_clock;
    for (int64_t t = t0; t <= t0 + 150; t += 5) {
        tick(t);
    }
    EXPECT_TRUE(m->IsConnected(accepted));
    tick(t0 + 155);
    ASSERT_TRUE(waitFor([&] { return server.closes() == 1; }));
    EXPECT_FALSE(m->IsConnected(accepted));

    // A client sending heartbeats every 30 s stays.
    CTCPOption clientOpt;
    clientOpt.autoHeartbeatSend(true);
    clientOpt.heartbeatSendPeriod(30);
    clientOpt.setHeartbeatData(CData("hb"));
    uint64_t alive = m->Connect(loop(port), &client, &clientOpt);
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 2 && client.connects() == 2; }));
    uint64_t accepted2 = server.accepted()[1];
    int64_t t1 = t0 + 200;
    size_t heartbeats = 0;
    for (int64_t t = t1; t <= t1 + 400; t += 5) {
        tick(t);
        size_t want = static_cast<size_t>((t - t1) / 30 + 1) * 2;
        ASSERT_TRUE(waitFor([&] { return server.bytes() >= want; })) << t - t1;
        heartbeats = server.bytes() / 2;
    }
    EXPECT_EQ(static_cast<size_t>(400 / 30 + 1), heartbeats);  // at 0, 30, ... 390
    EXPECT_TRUE(m->IsConnected(accepted2));
    m->Close(silent);
    m->Close(alive);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 2; }));
    m_clock = t1 + 400;
    drain();
}

// The states a connection passes through, row by row, with the table's
// view after each step.
TEST_F(TcpTimerTest, LifecycleTableOfStates) {
    Recorder& server = keepRecorder();
    Recorder& client = keepRecorder();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    uint64_t h = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 1 && client.connects() == 1; }));
    uint64_t s = server.accepted()[0];
    CTCPConnection* sc = CConnectionManager::instance()->find(s);
    ASSERT_NE(nullptr, sc);
    CConnectionManager* table = CConnectionManager::instance();

    struct Row {
        const char* step;
        std::function<void()> action;
        int state;  // of the server connection (-1: not in the map)
        bool inMap;
    };
    int64_t t = m_clock;
    int64_t closedAt = 0;
    std::vector<Row> rows = {
        {"accepted", [] {}, TCP_STATE_ESTABLISH, true},
        {"local close", [&] { m->Close(s); }, TCP_STATE_CLOSING, true},
        {"socket closed, next tick",
         [&] {
             waitFor([&] { return sc->handler()->isClosed(); });
             tick(++t);
             closedAt = t;
         },
         TCP_STATE_CLOSED, true},
        {"swept at the tick after", [&] { tick(++t); }, -1, false},
    };
    for (const Row& r : rows) {
        r.action();
        EXPECT_EQ(r.inMap, table->find(s) != nullptr) << r.step;
        if (r.inMap) {
            EXPECT_EQ(r.state, sc->state()) << r.step;
        }
    }
    EXPECT_EQ(closedAt, sc->closedTime());
    EXPECT_TRUE(table->isPending(sc));
    tick(closedAt + 30);  // 30 s old: stays
    EXPECT_TRUE(table->isPending(sc));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the real loop grace
    tick(closedAt + 31);  // 31 s old: deleted
    EXPECT_FALSE(table->isPending(sc));

    // A failed client connect without reconnect has closed time 0: it leaves
    // the map at one tick and is deleted at the next.
    Recorder& failing = keepRecorder();
    uint64_t f = m->Connect(loop(freePort()), &failing, nullptr);
    ASSERT_TRUE(waitFor([&] { return failing.errors() == 1; }));
    EXPECT_EQ(TCP_STATE_CONNECT_FAIL, table->find(f)->state());
    tick(closedAt + 40);
    EXPECT_EQ(nullptr, table->find(f));
    m->Close(h);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1; }));
    m_clock = closedAt + 40;
    drain();
}

TEST_F(TcpTimerTest, CloseOnConnectingCancelsAndReportsFailure) {
    // A listener that never accepts keeps connects pending only when its
    // backlog is full; a non-routable target is outside loopback, so use a
    // plain cancel right after Connect instead and accept either outcome.
    Recorder& client = keepRecorder();
    int port = freePort();
    uint64_t h = GetTCPManager()->Connect(loop(port), &client, nullptr);
    EXPECT_EQ(0, GetTCPManager()->Close(h));
    ASSERT_TRUE(waitFor([&] { return client.errors() >= 1; }));
    EXPECT_EQ(TCP_CONNECT_FAIL_ERROR, client.lastError());
    waitFor(
        [&] { return CConnectionManager::instance()->find(h)->state() != TCP_STATE_CONNECTING; });
    int st = CConnectionManager::instance()->find(h)->state();
    EXPECT_TRUE(st == TCP_STATE_CONNECT_FAIL || st == TCP_STATE_CLOSED) << st;
    drain();
    EXPECT_EQ(nullptr, GetTCPManager()->GetConnection(h));
}
