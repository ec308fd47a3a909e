// Reactor mode (switched on by the caller after the module start).

#include "TcpTestSupport.h"

#include "wirecore/CIConnection.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/CTCPReactorHandler.h"

using namespace tcptest;

class TcpReactorTest : public TcpTest {
protected:
    void SetUp() override { CTCPOption::setUserProactor(false); }
};

TEST_F(TcpReactorTest, EchoAndCloseThroughReactorHandlers) {
    Recorder& server = keepRecorder(true);
    Recorder& client = keepRecorder();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    CTCPOption opt;
    opt.setOption(CData("useSpecialThread"), true);
    uint64_t a = m->Connect(loop(port), &client, nullptr);
    uint64_t b = m->Connect(loop(port), &client, &opt);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 2 && server.accepts() == 2; }));
    EXPECT_NE(nullptr, dynamic_cast<CTCPReactorHandler*>(
                           CConnectionManager::instance()->find(a)->handler()));
    std::string big(300000, 'r');
    for (size_t i = 0; i < big.size(); ++i) {
        big[i] = static_cast<char>(i * 7);
    }
    ASSERT_EQ(0, m->Send(a, big.data(), static_cast<int>(big.size()), 1));
    T_IOBuf bufs[] = {{"he", 2}, {"llo", 3}};
    ASSERT_EQ(0, m->SendV(b, bufs, 2, 0));
    ASSERT_TRUE(waitFor([&] { return client.bytes() == big.size() + 5; }, 10000));
    // The reactor closes without OnError.
    m->Close(a);
    m->Close(b);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 2 && server.closes() == 2; }));
    EXPECT_EQ(0, client.errors());
    EXPECT_EQ(TCP_STATE_CLOSED, CConnectionManager::instance()->find(a)->state());
    drain();
}

TEST_F(TcpReactorTest, ConnectFailingLaterReportsConnectFail) {
    Recorder& client = keepRecorder();
    uint64_t h = GetTCPManager()->Connect(loop(freePort()), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.errors() == 1; }));
    EXPECT_EQ(TCP_CONNECT_FAIL_ERROR, client.lastError());
    // The refusal arrived through the reactor, after Connect had returned.
    EXPECT_NE(std::this_thread::get_id(), client.errorThread());
    EXPECT_TRUE(waitFor([&] {
        return CConnectionManager::instance()->find(h)->state() == TCP_STATE_CONNECT_FAIL;
    }));
    drain();
    EXPECT_EQ(nullptr, GetTCPManager()->GetConnection(h));
}

TEST_F(TcpReactorTest, CloseReturnsQueuedBlocksAndReconnectReusesTheHandler) {
    RawPeer peer;
    Recorder& client = keepRecorder();
    CTCPOption opt;
    opt.sockSendBuffer(4096);
    opt.autoReconnect(true);
    opt.reconnectType(1);
    opt.reconnectInterval(5);
    CITCPManager* m = GetTCPManager();
    uint64_t h = m->Connect(loop(peer.port()), &client, &opt);
    ASSERT_GE(peer.accept(), 0);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1; }));
    CIConnection* c = m->GetConnection(h);
    CTCPServiceHandler* handler = CConnectionManager::instance()->find(h)->handler();
    std::string big(0xC0000, 'q');
    ASSERT_EQ(0, m->Send(h, big.data(), static_cast<int>(big.size()), 1));
    EXPECT_LT(c->sendQueueSpace(), c->sendQueueCapacity());  // some of it waits
    // More than the free room: refused whole, nothing of it sent.
    EXPECT_EQ(-2, m->Send(h, big.data(), static_cast<int>(big.size()), 1));
    peer.closeConn(true);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1; }));
    EXPECT_EQ(c->sendQueueCapacity(), c->sendQueueSpace());

    // The reconnect reopens the same handler, which delivers again.
    int64_t t = m_clock;
    for (int i = 0; i < 20 && client.connects() == 1; ++i) {
        tick(++t);
        int st = CConnectionManager::instance()->find(h)->state();
        // The attempt started at this tick (it may have connected already).
        if (st == TCP_STATE_CONNECTING || st == TCP_STATE_ESTABLISH) {
            ASSERT_GE(peer.accept(), 0);
            waitFor([&] { return client.connects() == 2; });
        }
    }
    ASSERT_EQ(2, client.connects());
    EXPECT_EQ(handler, CConnectionManager::instance()->find(h)->handler());
    ::send(peer.conn(), "back", 4, 0);
    ASSERT_TRUE(waitFor([&] { return client.bytes() == 4; }));
    EXPECT_EQ("back", client.data());
    CConnectionManager::instance()->find(h)->option()->autoReconnect(false);
    m->Close(h);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 2; }));
    m_clock = t;
    drain();
}

TEST_F(TcpReactorTest, SendersRacingACloseStayWithinTheResultCodes) {
    tcptest::racingSendersAndCloses([this] { drain(); });
}
