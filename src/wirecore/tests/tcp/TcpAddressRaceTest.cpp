// A reactor-mode reconnect rewrites the handler's addresses while another
// thread copies them through GetSockAddr (run under ThreadSanitizer).

#include "TcpTestSupport.h"

#include "wirecore/CTCPConnection.h"

using namespace tcptest;

namespace {

class TcpAddressRaceTest : public TcpTest {
protected:
    void SetUp() override { CTCPOption::setUserProactor(false); }
};

}  // namespace

TEST_F(TcpAddressRaceTest, GetSockAddrDuringReconnectsSeesWholeAddresses) {
    RawPeer peer;
    Recorder& client = keepRecorder();
    CTCPOption opt;
    opt.autoReconnect(true);
    opt.reconnectType(1);
    opt.reconnectInterval(5);
    CITCPManager* m = GetTCPManager();
    uint64_t h = m->Connect(loop(peer.port()), &client, &opt);
    ASSERT_GE(peer.accept(), 0);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1; }));

    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!stop.load()) {
            _SockAddr addr;
            if (m->GetSockAddr(h, addr) == 0) {
                ++reads;
                // Once set, the remote side is always the peer.
                int p = addr.clientAddr.GetPort();
                if (p != 0 && p != peer.port()) {
                    ++torn;
                }
            }
            // Leave the loop thread room to take the same lock.
            std::this_thread::yield();
        }
    });
    // Joins the reader on every way out of the test.
    struct Join {
        std::atomic<bool>& stop;
        std::thread& thread;
        ~Join() {
            stop.store(true);
            thread.join();
        }
    };
    std::unique_ptr<Join> join(new Join{stop, reader});
    // The reader runs before the reconnects start (under load it may not be
    // scheduled at once).
    ASSERT_TRUE(waitFor([&] { return reads.load() > 0; }));

    const int kReconnects = 3;
    int64_t t = m_clock;
    for (int round = 1; round <= kReconnects; ++round) {
        peer.closeConn(true);
        ASSERT_TRUE(waitFor([&] { return client.closes() == round; }));
        // The close callback runs while the handler is still in the loop: the
        // old connection reads "established" until a tick finds it closed, and
        // only a state after that is the reconnect.
        bool closed = false;
        bool accepted = false;
        for (int i = 0; i < 400 && client.connects() == round; ++i) {
            tick(++t);
            int st = CConnectionManager::instance()->find(h)->state();
            if (st == TCP_STATE_CLOSED) {
                closed = true;
            } else if (!closed) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            if (closed && !accepted && (st == TCP_STATE_CONNECTING || st == TCP_STATE_ESTABLISH)) {
                ASSERT_GE(peer.accept(), 0);
                accepted = true;
            }
            if (accepted) {
                waitFor([&] { return client.connects() == round + 1; });
            }
        }
        ASSERT_EQ(round + 1, client.connects());
    }
    join.reset();
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(0, torn.load());

    CConnectionManager::instance()->find(h)->option()->autoReconnect(false);
    m->Close(h);
    ASSERT_TRUE(waitFor([&] { return client.closes() == kReconnects + 1; }));
    m_clock = t;
    drain();
}
