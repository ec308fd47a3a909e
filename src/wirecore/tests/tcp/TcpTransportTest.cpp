// The TCP transport end to end on loopback, in completion (proactor) mode.

#include "TcpTestSupport.h"

#include "wirecore/CIConnection.h"
#include "wirecore/CTCPConnection.h"
#include "wirecore/CTCPManager.h"
#include "wirecore/CTCPServer.h"
#include "wirecore/CTCPServiceHandler.h"

#include <fcntl.h>
#include <poll.h>

using namespace tcptest;

namespace {

std::string pattern(size_t n, unsigned seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        s[i] = static_cast<char>((i * 131 + seed) & 0xff);
    }
    return s;
}

}  // namespace

class TcpTransportTest : public TcpTest {};

TEST_F(TcpTransportTest, EchoThroughTheManager) {
    Recorder& server = keepRecorder(true);
    Recorder& client = keepRecorder();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    EXPECT_EQ(-1, m->Listen(loop(port), &server, nullptr, nullptr));  // already listening

    uint64_t h = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1; }));
    EXPECT_TRUE(m->IsConnected(h));
    _SockAddr addr;
    ASSERT_EQ(0, m->GetSockAddr(h, addr));
    EXPECT_EQ(port, addr.clientAddr.GetPort());
    EXPECT_STREQ("127.0.0.1", addr.serverAddr.GetIP());
    EXPECT_EQ(&client, m->GetHandler(h));
    ASSERT_NE(nullptr, m->GetOption(h));
    ASSERT_NE(nullptr, m->GetConnection(h));
    EXPECT_EQ(h, m->GetConnection(h)->tcpHandle());

    // Several megabytes in pieces of varied size, some as gathered segments:
    // every byte comes back once and in order, also when writes are partial.
    std::string sent;
    for (int i = 0; i < 400; ++i) {
        std::string piece = pattern(1000 + (i * 977) % 20000, static_cast<unsigned>(i));
        int rc;
        if (i % 3 == 0) {
            size_t half = piece.size() / 2;
            T_IOBuf bufs[] = {{piece.data(), static_cast<int>(half)},
                              {piece.data() + half, static_cast<int>(piece.size() - half)}};
            rc = m->SendV(h, bufs, 2, 1);
        } else {
            rc = m->Send(h, piece.data(), static_cast<int>(piece.size()), 1);
        }
        if (rc == -2) {  // queue full: let it drain, then retry once the room is back
            ASSERT_TRUE(
                waitFor([&] { return m->GetConnection(h)->sendQueueSpace() >= piece.size(); }));
            --i;
            continue;
        }
        ASSERT_EQ(0, rc);
        sent += piece;
    }
    ASSERT_TRUE(waitFor([&] { return client.bytes() >= sent.size(); }, 20000));
    EXPECT_TRUE(client.data() == sent);

    EXPECT_EQ(-1, m->Send(INVALID_TCP_HANDLE, "x", 1, 1));
    EXPECT_FALSE(m->IsConnected(INVALID_TCP_HANDLE));
    EXPECT_EQ(-1, m->Close(0x7fff0000));
    EXPECT_EQ(nullptr, m->GetConnection(0x7fff0000));

    EXPECT_EQ(0, m->Close(h));
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1 && server.closes() == 1; }));
    drain();
    EXPECT_EQ(nullptr, m->GetConnection(h));
}

TEST_F(TcpTransportTest, FramedDeliveryOneMessagePerCallWithOwnAnalyzer) {
    Recorder& server = keepRecorder();
    Recorder& client = keepRecorder();
    static LengthPrefixAnalyzer analyzer;  // listeners keep the pointer
    int before = LengthPrefixAnalyzer::instances();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, &analyzer, nullptr));
    uint64_t a = m->Connect(loop(port), &client, nullptr);
    uint64_t b = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 2 && client.connects() == 2; }));
    {
        std::lock_guard<std::mutex> l(LengthPrefixAnalyzer::mutex());
        EXPECT_EQ(before + 2, LengthPrefixAnalyzer::instances());  // one per connection
    }
    // Messages cut at awkward places: several per write, one split over writes.
    std::string stream;
    std::vector<std::string> bodies;
    for (int i = 0; i < 50; ++i) {
        bodies.push_back(pattern(static_cast<size_t>(1 + i * 37), static_cast<unsigned>(i)));
        stream += frame(bodies.back());
    }
    // The largest message the default limit admits: exactly 1 MiB in all.
    bodies.push_back(pattern(0x100000 - 4, 9));
    stream += frame(bodies.back());
    size_t pos = 0;
    for (size_t step = 1; pos < stream.size(); step = step * 3 + 1) {
        size_t n = std::min(step, stream.size() - pos);
        int rc = m->Send(a, stream.data() + pos, static_cast<int>(n), 1);
        if (rc == -2) {
            ASSERT_TRUE(waitFor([&] { return m->GetConnection(a)->sendQueueSpace() >= n; }));
            continue;
        }
        ASSERT_EQ(0, rc);
        pos += n;
    }
    ASSERT_TRUE(waitFor([&] { return server.messages().size() == bodies.size(); }, 10000));
    std::vector<std::string> got = server.messages();
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_EQ(bodies[i].size() + 4, got[i].size()) << i;
        EXPECT_TRUE(got[i] == frame(bodies[i])) << i;
    }
    m->Close(a);
    m->Close(b);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 2 && server.closes() == 2; }));
    drain();
}

TEST_F(TcpTransportTest, MessageOverTheMaximumSizeClosesTheConnection) {
    Recorder& server = keepRecorder();
    static NeverAnalyzer analyzer;
    CTCPOption opt;
    opt.maxMsgSize(0x10000 + 2 * 0x8000);
    int port = freePort();
    ASSERT_EQ(0, GetTCPManager()->Listen(loop(port), &server, &analyzer, &opt));
    int fd = rawConnect(port);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 1; }));
    uint64_t h = server.accepted()[0];
    // The peer keeps sending; the buffer stops at the limit and the
    // connection ends instead of growing.
    std::string chunk(0x4000, 'x');
    int flags = ::fcntl(fd, F_GETFL, 0);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (server.closes() == 0 && std::chrono::steady_clock::now() < end) {
        ssize_t n = ::send(fd, chunk.data(), chunk.size(), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN) {
            break;
        } else if (n <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    ASSERT_TRUE(waitFor([&] { return server.closes() == 1; }));
    EXPECT_EQ(1, server.errors());
    EXPECT_EQ(EMSGSIZE, server.lastError());
    EXPECT_LE(server.bytes(), 0u);  // nothing was ever framed
    CTCPConnection* c = CConnectionManager::instance()->find(h);
    ASSERT_NE(nullptr, c);
    EXPECT_LE(c->receivedBytes(), static_cast<uint64_t>(0x10000 + 2 * 0x8000));
    ::close(fd);

    // Without a callback the bytes are kept, up to the same limit, then the
    // connection ends just as well.
    int fd2 = rawConnect(port);
    ASSERT_GE(fd2, 0);
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 2; }));
    uint64_t h2 = server.accepted()[1];
    GetTCPManager()->SetHandler(h2, nullptr);
    ::fcntl(fd2, F_SETFL, ::fcntl(fd2, F_GETFL, 0) | O_NONBLOCK);
    CTCPConnection* c2 = CConnectionManager::instance()->find(h2);
    ASSERT_NE(nullptr, c2);
    end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!c2->handler()->isClosed() && std::chrono::steady_clock::now() < end) {
        if (::send(fd2, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    EXPECT_TRUE(c2->handler()->isClosed());
    EXPECT_LE(c2->receivedBytes(), static_cast<uint64_t>(0x10000 + 2 * 0x8000));
    EXPECT_EQ(1, server.closes());  // no callback any more: nothing reported
    ::close(fd2);
    drain();
}

TEST_F(TcpTransportTest, CloseFromEitherSide) {
    Recorder& server = keepRecorder(true);
    Recorder& client = keepRecorder();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));

    // Local close by the client: both ends report, the client with OnError first.
    uint64_t a = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1 && server.accepts() == 1; }));
    EXPECT_EQ(0, m->Close(a));
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1 && server.closes() == 1; }));
    std::vector<std::string> ev = client.events();
    ASSERT_GE(ev.size(), 3u);
    EXPECT_EQ("error", ev[ev.size() - 2]);
    EXPECT_EQ("close", ev.back());
    EXPECT_EQ(-1, m->Send(a, "x", 1, 1));  // the socket is closed

    // Close by the server side (its accepted connection).
    uint64_t b = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 2 && server.accepts() == 2; }));
    uint64_t accepted = server.accepted()[1];
    EXPECT_EQ(0, m->Close(accepted));
    ASSERT_TRUE(waitFor([&] { return client.closes() == 2 && server.closes() == 2; }));
    EXPECT_EQ(2, client.errors());

    // The next ticks move both into closed, then out of the table.
    tick(++m_clock);
    EXPECT_EQ(TCP_STATE_CLOSED, CConnectionManager::instance()->find(b)->state());
    EXPECT_EQ(TCP_STATE_CLOSED, CConnectionManager::instance()->find(accepted)->state());
    tick(++m_clock);
    EXPECT_EQ(nullptr, m->GetConnection(b));
    EXPECT_EQ(nullptr, m->GetConnection(accepted));
    drain();
}

TEST_F(TcpTransportTest, SendQueueFullReturnsMinusTwoAndNothingIsLost) {
    RawPeer peer;
    Recorder& client = keepRecorder();
    CTCPOption opt;
    opt.sockSendBuffer(4096);
    CITCPManager* m = GetTCPManager();
    uint64_t h = m->Connect(loop(peer.port()), &client, &opt);
    ASSERT_GE(peer.accept(), 0);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1; }));

    // 1 MiB goes in on an idle connection; the next one finds no room.
    std::string big = pattern(0x100000, 3);
    EXPECT_EQ(0, m->Send(h, big.data(), static_cast<int>(big.size()), 1));
    EXPECT_EQ(-2, m->Send(h, big.data(), static_cast<int>(big.size()), 1));

    // Queue-size limits: out of range changes nothing.
    CIConnection* c = m->GetConnection(h);
    unsigned cap = c->sendQueueCapacity();
    EXPECT_EQ(0, m->SetSendQueueSize(h, 0));
    EXPECT_EQ(0, m->SetSendQueueSize(h, 0x400001));
    EXPECT_EQ(cap, c->sendQueueCapacity());
    // Shrinking below the bytes in flight is refused inside, still 0.
    EXPECT_EQ(0, m->SetSendQueueSize(h, 4096));
    EXPECT_EQ(cap, c->sendQueueCapacity());
    EXPECT_EQ(-1, m->SetSendQueueSize(0x7fff0001, 4096));

    // The slow reader gets every byte of the accepted message, in order.
    std::string got;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (got.size() < big.size() && std::chrono::steady_clock::now() < end) {
        got += peer.readSome(7000);
    }
    EXPECT_EQ(big.size(), got.size());
    EXPECT_TRUE(got == big);
    ASSERT_TRUE(waitFor([&] { return c->sendQueueSpace() == cap; }));
    m->Close(h);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1; }));
    drain();
}

TEST_F(TcpTransportTest, CacheModeFlushesAtTheNextTickAtTheLatest) {
    RawPeer peer;
    Recorder& client = keepRecorder();
    CITCPManager* m = GetTCPManager();
    uint64_t h = m->Connect(loop(peer.port()), &client, nullptr);
    ASSERT_GE(peer.accept(), 0);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1; }));
    CIConnection* c = m->GetConnection(h);
    ASSERT_EQ(0, c->setSendMode(1));
    EXPECT_EQ(2048u, c->cacheBlockSize());
    std::string m1(700, 'a'), m2(700, 'b'), m3(700, 'c');
    EXPECT_EQ(0, m->Send(h, m1.data(), 700, 0));
    EXPECT_EQ(0, m->Send(h, m2.data(), 700, 0));
    // Both wait in the cache block.
    EXPECT_EQ("", peer.readSome(4096, 100));
    // The third does not fit: the first block goes out, the third waits.
    EXPECT_EQ(0, m->Send(h, m3.data(), 700, 0));
    std::string got;
    waitFor(
        [&] {
            got += peer.readSome(4096, 50);
            return got.size() >= 1400;
        },
        2000);
    EXPECT_EQ(m1 + m2, got);
    // The partly filled block leaves at the next module tick.
    tick(++m_clock);
    got.clear();
    waitFor(
        [&] {
            got += peer.readSome(4096, 50);
            return got.size() >= 700;
        },
        2000);
    EXPECT_EQ(m3, got);
    // A message larger than a block flushes the cache, then goes itself.
    std::string big(3000, 'z');
    EXPECT_EQ(0, m->Send(h, m1.data(), 700, 0));
    EXPECT_EQ(0, m->Send(h, big.data(), 3000, 0));
    got.clear();
    waitFor(
        [&] {
            got += peer.readSome(8192, 50);
            return got.size() >= 3700;
        },
        2000);
    EXPECT_EQ(m1 + big, got);
    m->Close(h);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1; }));
    drain();
}

TEST_F(TcpTransportTest, PeerResetWhileSendingEndsWithErrorThenClose) {
    RawPeer peer;
    Recorder& client = keepRecorder();
    CTCPOption opt;
    opt.sockSendBuffer(4096);
    CITCPManager* m = GetTCPManager();
    uint64_t h = m->Connect(loop(peer.port()), &client, &opt);
    ASSERT_GE(peer.accept(), 0);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1; }));
    std::string big = pattern(0x80000, 5);
    ASSERT_EQ(0, m->Send(h, big.data(), static_cast<int>(big.size()), 1));
    peer.readSome(100);
    peer.closeConn(true);  // reset with our data still queued
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1; }));
    EXPECT_EQ(1, client.errors());
    EXPECT_NE(0, client.lastError());
    std::vector<std::string> ev = client.events();
    EXPECT_EQ("error", ev[ev.size() - 2]);
    EXPECT_EQ(-1, m->Send(h, "x", 1, 1));
    // The queued blocks went back to the pool.
    EXPECT_EQ(m->GetConnection(h)->sendQueueCapacity(), m->GetConnection(h)->sendQueueSpace());
    drain();
}

TEST_F(TcpTransportTest, ConnectToClosedPortReportsFromThePool) {
    Recorder& client = keepRecorder();
    int port = freePort();
    uint64_t h = GetTCPManager()->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.errors() == 1; }));
    EXPECT_EQ(TCP_CONNECT_FAIL_ERROR, client.lastError());
    EXPECT_NE(std::this_thread::get_id(), client.errorThread());
    EXPECT_EQ(0, client.connects());
    EXPECT_EQ(TCP_STATE_CONNECT_FAIL, CConnectionManager::instance()->find(h)->state());
    drain();
}

TEST_F(TcpTransportTest, ListenOnAPortInUseFailsAndNamesThePort) {
    RawPeer busy;  // holds the port
    Poco::AutoPtr<CaptureChannel> capture(new CaptureChannel());
    Poco::Channel::Ptr saved = Poco::Logger::root().getChannel();
    Poco::Logger::root().setChannel(capture);
    Recorder& server = keepRecorder();
    int rc = GetTCPManager()->Listen(loop(busy.port()), &server, nullptr, nullptr);
    Poco::Logger::root().setChannel(saved);
    EXPECT_EQ(-1, rc);
    EXPECT_TRUE(
        capture->contains("TCPServer listen failed on port " + std::to_string(busy.port())));
    CTCPServer* s = CTCPManager::instance()->findServer(loop(busy.port()));
    ASSERT_NE(nullptr, s);
    EXPECT_FALSE(s->isListening());
}

TEST_F(TcpTransportTest, ThousandSimultaneousConnections) {
    raiseFdLimit(8192);
    const int kCount = 1000;
    Recorder& server = keepRecorder(true);
    Recorder& client = keepRecorder();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    std::vector<uint64_t> handles;
    for (int i = 0; i < kCount; ++i) {
        handles.push_back(m->Connect(loop(port), &client, nullptr));
    }
    ASSERT_TRUE(waitFor([&] { return client.connects() == kCount; }, 30000))
        << client.connects() << " connected, " << client.errors() << " failed";
    for (uint64_t h : handles) {
        ASSERT_EQ(0, m->Send(h, "ping!", 5, 1));
    }
    ASSERT_TRUE(waitFor([&] { return client.bytes() == 5u * kCount; }, 30000)) << client.bytes();
    for (uint64_t h : handles) {
        m->Close(h);
    }
    ASSERT_TRUE(
        waitFor([&] { return client.closes() == kCount && server.closes() == kCount; }, 30000));
    drain();
    for (uint64_t h : handles) {
        EXPECT_EQ(nullptr, m->GetConnection(h));
    }
}

// 5,000 connects in bursts of 500: every one is accepted and echoed.
TEST_F(TcpTransportTest, BurstOfConnectsIsEveryOneServed) {
    raiseFdLimit(8192);
    const int kTotal = 5000;
    const int kBurst = 500;
    Recorder& server = keepRecorder(true);
    const int port = freePort();
    ASSERT_EQ(0, GetTCPManager()->Listen(loop(port), &server, nullptr, nullptr));
    int served = 0;
    for (int done = 0; done < kTotal; done += kBurst) {
        std::vector<int> fds;
        for (int i = 0; i < kBurst; ++i) {
            const int fd = rawConnect(port);
            ASSERT_GE(fd, 0) << "connect " << done + i;
            fds.push_back(fd);
        }
        for (int fd : fds) {
            ASSERT_EQ(4, ::send(fd, "ping", 4, MSG_NOSIGNAL));
        }
        for (int fd : fds) {
            served += readExactly(fd, 4) == "ping" ? 1 : 0;
            ::close(fd);
        }
    }
    EXPECT_EQ(kTotal, served);
    EXPECT_TRUE(
        waitFor([&] { return server.accepts() == kTotal && server.closes() == kTotal; }, 30000))
        << server.accepts() << " accepted, " << server.closes() << " closed";
    drain();
}

// Receive buffers come with a connection's first bytes: many connections
// sending at once in several pieces each get back only their own bytes.
TEST_F(TcpTransportTest, ReceiveBuffersAreEachConnectionsOwn) {
    const int kConnections = 64;
    Recorder& server = keepRecorder(true);
    const int port = freePort();
    ASSERT_EQ(0, GetTCPManager()->Listen(loop(port), &server, nullptr, nullptr));
    std::vector<int> fds;
    std::vector<std::string> sent(kConnections);
    for (int i = 0; i < kConnections; ++i) {
        fds.push_back(rawConnect(port));
        ASSERT_GE(fds.back(), 0);
        sent[i] = std::string(3000 + i, static_cast<char>('A' + i % 26)) + std::to_string(i);
    }
    ASSERT_TRUE(waitFor([&] { return server.accepts() == kConnections; }));
    for (int piece = 0; piece < 3; ++piece) {
        for (int i = 0; i < kConnections; ++i) {
            const size_t third = sent[i].size() / 3;
            const size_t from = piece * third;
            const size_t len = piece == 2 ? sent[i].size() - from : third;
            ASSERT_EQ(static_cast<ssize_t>(len),
                      ::send(fds[i], sent[i].data() + from, len, MSG_NOSIGNAL));
        }
    }
    for (int i = 0; i < kConnections; ++i) {
        EXPECT_EQ(sent[i], readExactly(fds[i], sent[i].size())) << "connection " << i;
        ::close(fds[i]);
    }
    ASSERT_TRUE(waitFor([&] { return server.closes() == kConnections; }, 30000));
    drain();
}

TEST_F(TcpTransportTest, CleanupThenTheModuleStartsAgain) {
    Recorder& server = keepRecorder(true);
    Recorder& client = keepRecorder();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    uint64_t h = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1 && server.accepts() == 1; }));

    wirecore_cleanup();  // closes the connections and stops the loops
    ASSERT_TRUE(waitFor([&] { return client.closes() == 1 && server.closes() == 1; }));
    EXPECT_EQ(nullptr, CConnectionManager::instance()->find(h));

    // The next accessor call brings the module back; the same address
    // listens again on the new loops.
    EXPECT_EQ(m, GetTCPManager());
    CWirecoreManager::existingInstance()->stop();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    uint64_t h2 = m->Connect(loop(port), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 2; }));
    ASSERT_EQ(0, m->Send(h2, "again", 5, 1));
    ASSERT_TRUE(waitFor([&] { return client.bytes() == 5; }));
    m->Close(h2);
    ASSERT_TRUE(waitFor([&] { return client.closes() == 2; }));
    drain();
}

// Shared with the reactor-mode tests: senders on four threads while half
// the connections are closed by the client and half by the server.
void tcptest::racingSendersAndCloses(const std::function<void()>& drain) {
    Recorder& server = keepRecorder(true);
    Recorder& client = keepRecorder();
    int port = freePort();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(port), &server, nullptr, nullptr));
    std::vector<uint64_t> handles;
    for (int i = 0; i < 8; ++i) {
        handles.push_back(m->Connect(loop(port), &client, nullptr));
    }
    ASSERT_TRUE(waitFor([&] { return client.connects() == 8; }));
    ASSERT_TRUE(waitFor([&] { return server.accepts() == 8; }));
    std::atomic<bool> stop{false};
    std::atomic<int> bad{0};
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t) {
        senders.emplace_back([&] {
            std::string msg(3000, 's');
            for (int i = 0; i < 20000 && !stop.load(); ++i) {
                int rc = m->Send(handles[static_cast<size_t>(i) % handles.size()], msg.data(),
                                 static_cast<int>(msg.size()), i % 2);
                if (rc != 0 && rc != -1 && rc != -2) {
                    ++bad;
                }
            }
        });
    }
    // The accepted end of each client connection, found by its ports.
    std::vector<uint64_t> peers;
    for (uint64_t h : handles) {
        _SockAddr mine;
        m->GetSockAddr(h, mine);
        for (uint64_t a : server.accepted()) {
            _SockAddr theirs;
            if (m->GetSockAddr(a, theirs) == 0 &&
                theirs.clientAddr.GetPort() == mine.serverAddr.GetPort()) {
                peers.push_back(a);
            }
        }
    }
    ASSERT_EQ(handles.size(), peers.size());
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    // Half are closed by the client, half by the server, while sends run.
    for (size_t i = 0; i < handles.size(); ++i) {
        m->Close(i % 2 == 0 ? handles[i] : peers[i]);
    }
    bool closed = waitFor([&] { return client.closes() == 8 && server.closes() == 8; }, 10000);
    stop = true;
    for (auto& t : senders) {
        t.join();
    }
    ASSERT_TRUE(closed);
    EXPECT_EQ(0, bad.load());
    for (uint64_t h : handles) {
        EXPECT_EQ(-1, m->Send(h, "x", 1, 1));
    }
    drain();
}

TEST_F(TcpTransportTest, SendersRacingACloseStayWithinTheResultCodes) {
    racingSendersAndCloses([this] { drain(); });
}
