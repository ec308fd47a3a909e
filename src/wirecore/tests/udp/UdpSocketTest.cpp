#include "UdpTestSupport.h"
#include "testing/OwnNamespace.h"

#include "bedrock/CClassInstanceStat.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/CTrafficStat.h"
#include "wirecore/CUDPManager.h"
#include "wirecore/CUDPMessageQueue.h"
#include "wirecore/CUDPProactorSocket.h"
#include "wirecore/CUDPReactorSocket.h"
#include "testing/Process.h"
#include "testing/Wait.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

using namespace ORLEX::Net;
using udptest::Peer;
using udptest::RecordingOwner;

namespace {

// A factory of the chosen mode without the module timer, so that the tests
// drive the sweep themselves.
class UdpFactory : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        CUDPManager::cleanup();
        CTCPOption::setUserProactor(GetParam());
        m_mgr = CUDPManager::instance();
        // Sweeps here follow the synthetic clock alone; the flood test
        // sets a real grace of its own.
        m_mgr->setLoopGrace(std::chrono::milliseconds(0));
        ASSERT_EQ(GetParam(), m_mgr->proactorMode());
    }
    void TearDown() override { CUDPManager::cleanup(); }

    CIUDPSocket* open(CIUDPSocketOwner* owner, int headroom = 0) {
        return m_mgr->CreateUDPSocket(owner, udptest::loopback(0), 0, headroom);
    }

    CUDPManager* m_mgr = nullptr;
};

}  // namespace

TEST_P(UdpFactory, EchoesThroughOwnerAndCountsBytes) {
    RecordingOwner owner;
    CIUDPSocket* s = open(&owner);
    ASSERT_NE(nullptr, s);
    const int port = udptest::localPort(s);
    Peer peer;
    ASSERT_EQ(5, peer.sendTo("hello", port));
    ASSERT_TRUE(owner.waitFor(1));
    auto got = owner.datagrams();
    EXPECT_EQ("hello", got[0].data);
    EXPECT_EQ(0, got[0].offset);
    EXPECT_EQ(peer.port(), got[0].from.get_port_number());

    EXPECT_EQ(0, s->SendTo("world!", 6, got[0].from));
    EXPECT_EQ("world!", peer.recv());
    uint64_t rx = 0, tx = 0;
    m_mgr->GetTotals(rx, tx);
    EXPECT_EQ(5u, rx);
    EXPECT_EQ(6u, tx);
    s->SetOwner(nullptr);
    s->Close();
}

TEST_P(UdpFactory, HeadroomIsLeftInFrontOfTheDatagram) {
    struct Case {
        int headroom;
        int expectedOffset;
    } cases[] = {{4, 4}, {0, 0}, {-1, 0}, {1472, 0}, {1471, 1471}};
    for (const Case& c : cases) {
        RecordingOwner owner;
        CIUDPSocket* s = open(&owner, c.headroom);
        ASSERT_NE(nullptr, s);
        Peer peer;
        peer.sendTo("rtp", udptest::localPort(s));
        ASSERT_TRUE(owner.waitFor(1)) << c.headroom;
        auto got = owner.datagrams();
        EXPECT_EQ(c.expectedOffset, got[0].offset) << c.headroom;
        EXPECT_EQ("rtp", got[0].data) << c.headroom;
        s->SetOwner(nullptr);
        s->Close();
    }
}

TEST_P(UdpFactory, SweepTellsOwnerOnceAndDeletesAtTheNextTick) {
    RecordingOwner owner;
    RecordingOwner detached;
    CIUDPSocket* a = open(&owner);
    CIUDPSocket* b = open(&detached);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    Peer peer;
    peer.sendTo("1234567", udptest::localPort(a));
    ASSERT_TRUE(owner.waitFor(1));
    a->Close();  // owner still set: gets OnClose
    b->SetOwner(nullptr);
    b->Close();
    EXPECT_EQ(2u, m_mgr->liveCount());
    m_mgr->OnTimer(1000);
    EXPECT_EQ(1, owner.closeCalls());
    EXPECT_EQ(0, detached.closeCalls());
    EXPECT_EQ(0u, m_mgr->liveCount());
    EXPECT_EQ(2u, m_mgr->pendingCount());
    m_mgr->OnTimer(1005);
    EXPECT_EQ(0u, m_mgr->pendingCount());
    EXPECT_EQ(1, owner.closeCalls());
    // The bytes of the deleted socket stay in the statistics.
    CTrafficStat::instance()->measure(ACE_Time_Value(1 << 30), 0, 0, 0, 0);
    EXPECT_GE(CTrafficStat::instance()->recvBytesUDP(), 7u);
}

TEST_P(UdpFactory, LargeDatagramIsCutAtTheReceiveBuffer) {
    RecordingOwner owner;
    CIUDPSocket* s = open(&owner, 4);
    ASSERT_NE(nullptr, s);
    const size_t room = (GetParam() ? 8192u : 10240u) - 4u;
    Peer peer;
    peer.sendTo(std::string(room + 100, 'x'), udptest::localPort(s));
    peer.sendTo("", udptest::localPort(s));  // empty: never delivered
    peer.sendTo("after", udptest::localPort(s));
    ASSERT_TRUE(owner.waitFor(2));
    auto got = owner.datagrams();
    EXPECT_EQ(room, got[0].data.size());
    EXPECT_EQ("after", got[1].data);
    s->SetOwner(nullptr);
    s->Close();
}

TEST_P(UdpFactory, SetMaxPacketSizeRange) {
    RecordingOwner owner;
    CIUDPSocket* s = open(&owner);
    ASSERT_NE(nullptr, s);
    for (int bad : {0, 8193, -5}) {
        EXPECT_EQ(-1, s->SetMaxPacketSize(bad)) << bad;
    }
    EXPECT_EQ(0, s->SetMaxPacketSize(8192));
    EXPECT_EQ(0, s->SetMaxPacketSize(1));
    s->SetOwner(nullptr);
    s->Close();
}

TEST_P(UdpFactory, OwnerDetachWaitsForARunningDelivery) {
    // An owner that is slow inside OnReceive: SetOwner(nullptr) must not
    // return before the call finished, so the owner may then be destroyed.
    struct SlowOwner : RecordingOwner {
        std::atomic<bool> inside{false};
        std::atomic<bool> finished{false};
        void OnReceive(const char* b, unsigned l, const ACE_INET_Addr& f, int o) override {
            inside = true;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            RecordingOwner::OnReceive(b, l, f, o);
            finished = true;
        }
    };
    auto owner = std::make_unique<SlowOwner>();
    CIUDPSocket* s = open(owner.get());
    ASSERT_NE(nullptr, s);
    Peer peer;
    peer.sendTo("x", udptest::localPort(s));
    ASSERT_TRUE(orlextest::waitFor([&] { return owner->inside.load(); }, 10000));
    s->SetOwner(nullptr);
    EXPECT_TRUE(owner->finished);
    owner.reset();
    s->Close();
}

// Live objects of a class, from the process-wide statistics.
int liveObjects(const std::string& name) {
    std::ostringstream os;
    ORLEX::CClassInstanceStat::instance()->toStream(os);
    const std::string key = " class " + name + " ";
    const size_t at = os.str().find(key);
    return at == std::string::npos ? 0 : std::atoi(os.str().c_str() + at + key.size());
}

// Sockets closed and swept while datagrams keep arriving: a read the loop
// fetched just before the close, or the rest of a read batch, must never run
// on a freed socket (ASan). The sockets have no owner, so nothing holds the
// sweep back.
TEST_P(UdpFactory, SweepsUnderAFloodNeverReachAFreedSocket) {
    std::mutex portsMutex;
    std::vector<int> ports;
    std::atomic<bool> stop{false};
    std::vector<std::thread> flood;
    for (int t = 0; t < 2; ++t) {
        flood.emplace_back([&] {
            Peer peer;
            while (!stop) {
                std::vector<int> targets;
                {
                    std::lock_guard<std::mutex> lock(portsMutex);
                    targets = ports;
                }
                for (int port : targets) {
                    peer.sendTo("flood", port);
                }
                if (targets.empty()) {
                    std::this_thread::yield();
                }
            }
        });
    }
    m_mgr->setLoopGrace(std::chrono::milliseconds(10));
    const int kRounds = 150;
    const int kSockets = 8;
    const int before = liveObjects("CUDPSockBase");
    for (int round = 0; round < kRounds; ++round) {
        std::vector<CIUDPSocket*> sockets;
        std::vector<int> roundPorts;
        for (int i = 0; i < kSockets; ++i) {
            CIUDPSocket* s = open(nullptr);
            ASSERT_NE(nullptr, s);
            sockets.push_back(s);
            roundPorts.push_back(udptest::localPort(s));
        }
        {
            std::lock_guard<std::mutex> lock(portsMutex);
            ports = roundPorts;
        }
        CUDPSockBase* last = dynamic_cast<CUDPSockBase*>(sockets.back());
        ASSERT_TRUE(orlextest::waitFor([&] { return last->receivedBytes() > 0; }));
        for (CIUDPSocket* s : sockets) {
            s->Close();
        }
        m_mgr->OnTimer(1000 + round * 100);
        // Each closed socket is deleted once the real loop grace has passed
        // as well (a reactor thread may have looked it up just before).
        ASSERT_TRUE(orlextest::waitFor(
            [&] {
                m_mgr->OnTimer(1050 + round * 100);
                return m_mgr->pendingCount() == 0;
            },
            5000));
    }
    stop = true;
    for (std::thread& t : flood) {
        t.join();
    }
    EXPECT_TRUE(orlextest::waitFor([&] { return liveObjects("CUDPSockBase") == before; }));
}

INSTANTIATE_TEST_SUITE_P(Modes, UdpFactory, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return i.param ? "Proactor" : "Reactor";
                         });

TEST(UdpFactoryModes, SocketKindFollowsTheMode) {
    struct Case {
        bool proactor;
        const char* kind;
    } cases[] = {{true, "CUDPSock"}, {false, "CUDPReSock"}};
    for (const Case& c : cases) {
        CUDPManager::cleanup();
        CTCPOption::setUserProactor(c.proactor);
        RecordingOwner owner;
        CIUDPSocket* s =
            CUDPManager::instance()->CreateUDPSocket(&owner, udptest::loopback(0), 0, 0);
        ASSERT_NE(nullptr, s);
        if (c.proactor) {
            EXPECT_NE(nullptr, dynamic_cast<CUDPSock*>(s));
            EXPECT_NE(nullptr, CUDPManager::instance()->GetProactor());
            EXPECT_EQ(nullptr, CUDPManager::instance()->GetReactor());
        } else {
            EXPECT_NE(nullptr, dynamic_cast<CUDPReSock*>(s));
            EXPECT_EQ(nullptr, CUDPManager::instance()->GetProactor());
            EXPECT_NE(nullptr, CUDPManager::instance()->GetReactor());
            // Reactor mode has no queue.
            EXPECT_EQ(-1, s->SetSendQueueSize(1000));
            EXPECT_EQ(-1, s->Send("x", 1));
        }
        s->SetOwner(nullptr);
        s->Close();
        CUDPManager::cleanup();
    }
}

TEST(UdpFactoryModes, OpenFailureGivesNullAndListsNothing) {
    CUDPManager::cleanup();
    CTCPOption::setUserProactor(true);
    RecordingOwner owner;
    Peer taken;
    CUDPManager* mgr = CUDPManager::instance();
    EXPECT_EQ(nullptr, mgr->CreateUDPSocket(&owner, udptest::loopback(taken.port()), 0, 0));
    EXPECT_EQ(nullptr, mgr->CreateUDPSocket(
                           &owner, ACE_INET_Addr(static_cast<u_short>(0), "192.0.2.1"), 0, 0));
    EXPECT_EQ(0u, mgr->liveCount());
    CUDPManager::cleanup();
}

// ---- completion-style sockets only ----

namespace {

class UdpCompletion : public ::testing::Test {
protected:
    void SetUp() override {
        CUDPManager::cleanup();
        CTCPOption::setUserProactor(true);
        m_mgr = CUDPManager::instance();
    }
    void TearDown() override { CUDPManager::cleanup(); }
    CUDPManager* m_mgr = nullptr;
};

}  // namespace

TEST_F(UdpCompletion, SendRefusalsAndBufferReturn) {
    RecordingOwner owner;
    CIUDPSocket* s = m_mgr->CreateUDPSocket(&owner, udptest::loopback(0), 0, 0);
    ASSERT_NE(nullptr, s);
    CUDPSock* sock = dynamic_cast<CUDPSock*>(s);
    ASSERT_NE(nullptr, sock);
    Peer peer;
    const std::string big(1473, 'b');
    EXPECT_EQ(-1, s->SendTo("x", 1, udptest::loopback(0)));  // port 0
    EXPECT_EQ(0, sock->blockCount());                        // nothing queued
    EXPECT_EQ(-1, s->SendTo(big.data(), 1473, udptest::loopback(peer.port())));
    EXPECT_EQ(1, sock->blockCount());
    EXPECT_EQ(1, sock->freeCount());  // the buffer went back
    EXPECT_EQ(0, s->SendTo(big.data(), 1472, udptest::loopback(peer.port())));
    EXPECT_EQ(1472u, peer.recv().size());
    // A larger block size applies to buffers made afterwards.
    EXPECT_EQ(0, s->SetMaxPacketSize(4096));
    EXPECT_EQ(-1, s->SendTo(big.data(), 1473, udptest::loopback(peer.port())));
    s->SetOwner(nullptr);
    s->Close();
    EXPECT_EQ(-1, s->SendTo("x", 1, udptest::loopback(peer.port())));  // closed
}

TEST(UdpMessageQueue, LimitIsPassedByAtMostOneBuffer) {
    CUDPMessageQueue q(3000);
    std::vector<CUDPData*> taken;
    for (int i = 0; i < 10; ++i) {
        CUDPData* b = q.AcquireBlock();
        if (b == nullptr) {
            break;
        }
        taken.push_back(b);
    }
    // 0, 1472 and 2944 are below the limit: three buffers, then none.
    EXPECT_EQ(3u, taken.size());
    EXPECT_EQ(nullptr, q.AcquireBlock());
    q.FreeBlock(taken[1]);
    EXPECT_EQ(taken[1], q.AcquireBlock());
    EXPECT_EQ(0, q.freeCount());
}

TEST(UdpMessageQueue, AcquireAndFreeFromManyThreadsNeverShareABuffer) {
    CUDPMessageQueue q(8 * 1472);
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                CUDPData* b = q.AcquireBlock();
                if (b == nullptr) {
                    continue;
                }
                if (b->length() != 0) {
                    ++clashes;
                }
                b->copy("abcd", 4);
                b->reset();
                q.FreeBlock(b);
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(0, clashes.load());
    EXPECT_LE(q.blockCount(), 8);
}

TEST_F(UdpCompletion, ConnectedSocketSurvivesRefusalsWhenResetReportsAreOff) {
    struct Case {
        bool resetOff;
        bool staysOpen;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        const int port = udptest::unusedPort();
        RecordingOwner owner;
        CIUDPSocket* s =
            m_mgr->CreateCOSocket(&owner, udptest::loopback(port), udptest::loopback(0), 0, 0);
        ASSERT_NE(nullptr, s);
        if (c.resetOff) {
            EXPECT_EQ(0, s->DisableConnReset());
        }
        // Nobody listens: the host answers with "port unreachable".
        for (int i = 0; i < 3; ++i) {
            s->Send("ping", 4);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        // The refusals reach the socket on the loop thread: a closing one is
        // waited for (bounded), an open one gets the same grace as before.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        do {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        } while (!c.staysOpen && s->GetHandle() != ACE_INVALID_HANDLE &&
                 std::chrono::steady_clock::now() < deadline);
        EXPECT_EQ(c.staysOpen, s->GetHandle() != ACE_INVALID_HANDLE) << c.resetOff;
        if (c.staysOpen) {
            // The socket still reads: a peer that comes up is heard.
            Peer peer(port);
            peer.sendTo("back", udptest::localPort(s));
            EXPECT_TRUE(owner.waitFor(1));
            EXPECT_EQ(0, s->Send("again", 5));
            EXPECT_EQ("again", peer.recv());
        } else {
            // Not a silent death: the sweep tells the owner.
            m_mgr->OnTimer(2000);
            EXPECT_EQ(1, owner.closeCalls());
        }
        s->SetOwner(nullptr);
        s->Close();
    }
}

// Multicast runs in a network namespace of its own (root only), so that no
// membership report or datagram leaves the machine.
TEST(UdpMulticast, GroupMemberInItsOwnNetworkNamespace) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Network);
        return;
    }
    ASSERT_EQ(0, udptest::runShell("ip link set lo up && ip route add 224.0.0.0/4 dev lo"));
    CTCPOption::setUserProactor(true);
    RecordingOwner owner;
    ACE_INET_Addr group(static_cast<u_short>(45999), "239.255.77.1");
    ACE_INET_Addr local(static_cast<u_short>(0), "127.0.0.1");
    CIUDPSocket* s = CUDPManager::instance()->CreateMulticastSocket(&owner, group, local, 1, 0);
    ASSERT_NE(nullptr, s);
    // Port taken from the group, IPv4 group bound on 0.0.0.0.
    EXPECT_EQ(45999, local.get_port_number());
    EXPECT_EQ(0u, local.get_ip_address());
    EXPECT_EQ(0, s->SendTo("mc", 2, group));
    EXPECT_TRUE(owner.waitFor(1));
    EXPECT_EQ(-3, s->SendTo(std::string(2000, 'm').data(), 2000, group));
    s->SetOwner(nullptr);
    s->Close();
    CUDPManager::cleanup();
}

TEST(UdpLiveObjects, SocketsReportTheirClasses) {
    CUDPManager::cleanup();
    CTCPOption::setUserProactor(true);
    RecordingOwner owner;
    CIUDPSocket* s = CUDPManager::instance()->CreateUDPSocket(&owner, udptest::loopback(0), 0, 0);
    ASSERT_NE(nullptr, s);
    std::ostringstream os;
    ORLEX::CClassInstanceStat::instance()->toStream(os);
    for (const char* name : {"CUDPSockBase", "CUDPSock", "CUDPMessageQueue"}) {
        EXPECT_NE(std::string::npos, os.str().find(std::string(" class ") + name + " 1"))
            << name << "\n"
            << os.str();
    }
    s->SetOwner(nullptr);
    s->Close();
    CUDPManager::cleanup();
}
