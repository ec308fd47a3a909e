#include "wirecore/CDelayDelete.h"
#include "wirecore/CMTProactor.h"
#include "wirecore/CMTReactor.h"
#include "wirecore/CSTReactor.h"
#include "wirecore/CWirecoreManager.h"
#include "wirecore/EpollLoop.h"

#include "bedrock/CThreadMonitor.h"
#include "testing/Process.h"
#include "testing/Wait.h"

#include <gtest/gtest.h>

#include <ace/OS_NS_Thread.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

using namespace ORLEX::Net;

namespace {

int countThreads(const char* name) {
    int n = 0;
    for (const auto& r : CWirecoreManager::threadInfo()) {
        n += (strcmp(r.name.c_str(), name) == 0) ? 1 : 0;
    }
    return n;
}

}  // namespace

TEST(EventLoops, ThreadCountAcceptsOneToThirtyTwo) {
    struct Case {
        int n;
        bool accepted;
        int countAfter;
    } cases[] = {{0, false, 4}, {33, false, 4}, {-1, false, 4}, {32, true, 32}, {1, true, 1}};
    for (const Case& c : cases) {
        CMTProactor proactor("p");
        CMTReactor reactor("r");
        EXPECT_EQ(c.accepted, proactor.setThreadCount(c.n)) << c.n;
        EXPECT_EQ(c.accepted, reactor.setThreadCount(c.n)) << c.n;
        EXPECT_EQ(c.countAfter, proactor.threadCount()) << c.n;
        EXPECT_EQ(c.countAfter, reactor.threadCount()) << c.n;
    }
}

TEST(EventLoops, ReactorGroupHandsOutRoundRobinAndStartsOnce) {
    EXPECT_EQ(nullptr, CMTReactor("unstarted").nextReactor());
    CMTReactor group("rr-test");
    group.setThreadCount(3);
    ASSERT_TRUE(group.start());
    EXPECT_EQ(3, countThreads("rr-test"));
    ACE_Reactor* expected[] = {group.reactor(0), group.reactor(1), group.reactor(2),
                               group.reactor(0), group.reactor(1)};
    for (ACE_Reactor* r : expected) {
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(r, group.nextReactor());
    }
    group.stop();
    EXPECT_EQ(0, countThreads("rr-test"));
    EXPECT_EQ(nullptr, group.reactor(0));
    group.start();  // a stopped group stays empty
    EXPECT_EQ(nullptr, group.reactor(0));
}

TEST(EventLoops, ProactorPoolRestartsAndKeepsThreadTable) {
    CMTProactor pool("pool-test");
    EXPECT_EQ(nullptr, pool.reactor());
    pool.setThreadCount(2);
    ASSERT_TRUE(pool.start());
    ACE_Reactor* first = pool.reactor();
    ASSERT_NE(nullptr, first);
    EXPECT_TRUE(pool.start());
    EXPECT_EQ(first, pool.reactor());
    EXPECT_EQ(2, countThreads("pool-test"));
    EXPECT_NE(0, pool.threadId(0));
    pool.stop();
    EXPECT_EQ(nullptr, pool.reactor());
    EXPECT_EQ(0, countThreads("pool-test"));
    ASSERT_TRUE(pool.start());
    EXPECT_NE(nullptr, pool.reactor());
    EXPECT_EQ(2, countThreads("pool-test"));
}

TEST(EventLoops, SingleThreadReactorEntersThreadTable) {
    int before = countThreads("Single Thread Reactor");
    {
        CSTReactor st;
        ASSERT_NE(nullptr, st.reactor());
        st.start();
        st.start();
        EXPECT_EQ(before + 1, countThreads("Single Thread Reactor"));
        st.stop();
        EXPECT_EQ(nullptr, st.reactor());
        EXPECT_EQ(before, countThreads("Single Thread Reactor"));
    }
}

// Work other threads queue for a loop runs on the loop's own thread, in the
// order each of them queued it; what a loop that stopped first never ran is
// released with the loop (an accepted socket waiting in it is closed so).
TEST(EventLoops, QueuedWorkRunsOnTheLoopInOrderOrIsReleased) {
    const int kProducers = 4;
    const int kTasks = 500;
    std::weak_ptr<int> left;
    std::atomic<bool> leftRan{false};
    {
        EpollLoop loop(1024);
        std::thread runner([&] {
            loop.owner(ACE_OS::thr_self());
            loop.run_reactor_event_loop();
        });
        std::mutex mutex;
        std::vector<std::vector<int>> ran(kProducers);  // @GuardedBy mutex
        std::atomic<int> offLoop{0};
        std::vector<std::thread> producers;
        for (int p = 0; p < kProducers; ++p) {
            producers.emplace_back([&, p] {
                for (int i = 0; i < kTasks; ++i) {
                    loop.queueInLoop([&, p, i] {
                        if (std::this_thread::get_id() != runner.get_id()) {
                            ++offLoop;
                        }
                        std::lock_guard<std::mutex> lock(mutex);
                        ran[p].push_back(i);
                    });
                }
            });
        }
        for (auto& t : producers) {
            t.join();
        }
        ASSERT_TRUE(orlextest::waitFor([&] {
            std::lock_guard<std::mutex> lock(mutex);
            size_t n = 0;
            for (const auto& r : ran) {
                n += r.size();
            }
            return n == static_cast<size_t>(kProducers * kTasks);
        }));
        EXPECT_EQ(0, offLoop.load());
        for (int p = 0; p < kProducers; ++p) {
            std::vector<int> expected(kTasks);
            for (int i = 0; i < kTasks; ++i) {
                expected[i] = i;
            }
            EXPECT_EQ(expected, ran[p]) << "producer " << p;
        }
        loop.end_reactor_event_loop();
        runner.join();
        auto held = std::make_shared<int>(7);
        left = held;
        loop.queueInLoop([held, &leftRan] { leftRan = true; });
    }
    EXPECT_FALSE(leftRan.load());
    EXPECT_TRUE(left.expired());
}

TEST(EventLoops, ThreadTableTextAndRemoval) {
    CWirecoreManager::addThreadInfo(-101, "t-a");
    CWirecoreManager::addThreadInfo(-102, nullptr);
    CWirecoreManager::addThreadInfo(-101, "t-a-again");
    CWirecoreManager::removeThreadInfo(-101);  // the first of the two only
    CWirecoreManager::removeThreadInfo(-999);  // absent: nothing
    std::ostringstream os;
    CWirecoreManager::printThreadInfo(os);
    std::string text = os.str();
    EXPECT_EQ(0u, text.find("net module thread info: \n"));
    EXPECT_EQ(std::string::npos, text.find(" t-a id=-101\n"));
    EXPECT_NE(std::string::npos, text.find("  id=-102\n"));
    EXPECT_NE(std::string::npos, text.find(" t-a-again id=-101\n"));
    EXPECT_NE(std::string::npos, text.find("thread 1 "));
    CWirecoreManager::removeThreadInfo(-102);
    CWirecoreManager::removeThreadInfo(-101);
}

// The mechanism decision: N loopback connections, each with a read pending
// on one pool, while the pool threads write echoes back. The pool must
// neither stall (every echo arrives) nor serialise (callbacks of different
// connections overlap).
namespace {

std::atomic<int> g_inflight{0};
std::atomic<int> g_maxInflight{0};

class EchoHandler : public ACE_Event_Handler {
public:
    EchoHandler(ACE_Reactor* r, int fd) : ACE_Event_Handler(r), m_fd(fd) {}
    ~EchoHandler() override { ::close(m_fd); }
    ACE_HANDLE get_handle() const override { return m_fd; }
    int handle_input(ACE_HANDLE) override {
        int now = ++g_inflight;
        int seen = g_maxInflight.load();
        while (now > seen && !g_maxInflight.compare_exchange_weak(seen, now)) {
        }
        if (++m_active != 1) {
            m_overlap = true;  // two callbacks of one handler at once
        }
        char buf[4096];
        ssize_t n = ::recv(m_fd, buf, sizeof(buf), 0);
        if (n > 0) {
            // Work long enough that a serialised pool would be plainly slower.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ssize_t sent = ::send(m_fd, buf, static_cast<size_t>(n), MSG_NOSIGNAL);
            (void)sent;
        }
        --m_active;
        --g_inflight;
        return 0;
    }
    int handle_close(ACE_HANDLE, ACE_Reactor_Mask) override { return 0; }
    bool overlapped() const { return m_overlap; }

private:
    int m_fd;
    std::atomic<int> m_active{0};
    std::atomic<bool> m_overlap{false};
};

}  // namespace

TEST(EventLoops, ThousandConnectionsNeitherStallNorSerialise) {
    const int kConnections = 1000;
    const int kRounds = 3;
    const int kThreads = 4;
    // Two descriptors per connection: raise the soft limit as far as allowed.
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    if (lim.rlim_cur < 2 * kConnections + 64) {
        lim.rlim_cur = std::min<rlim_t>(lim.rlim_max, 2 * kConnections + 256);
        setrlimit(RLIMIT_NOFILE, &lim);
        getrlimit(RLIMIT_NOFILE, &lim);
        if (lim.rlim_cur < 2 * kConnections + 64) {
            GTEST_SKIP() << "descriptor limit " << lim.rlim_cur << " too low";
        }
    }
    CMTProactor pool("spike");
    pool.setThreadCount(kThreads);
    ASSERT_TRUE(pool.start());

    int ls = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(ls, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(0, ::bind(ls, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
    ASSERT_EQ(0, ::listen(ls, 1024));
    socklen_t alen = sizeof(addr);
    ::getsockname(ls, reinterpret_cast<sockaddr*>(&addr), &alen);

    std::vector<int> clients;
    std::vector<std::unique_ptr<EchoHandler>> handlers;
    int one = 1;
    int ep = ::epoll_create1(0);
    for (int i = 0; i < kConnections; ++i) {
        int c = ::socket(AF_INET, SOCK_STREAM, 0);
        ASSERT_EQ(0, ::connect(c, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)));
        int s = ::accept(ls, nullptr, nullptr);
        ASSERT_GE(s, 0);
        ::fcntl(s, F_SETFL, O_NONBLOCK);
        ::fcntl(c, F_SETFL, O_NONBLOCK);
        ::setsockopt(c, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        ::setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &one, sizeof(one));
        clients.push_back(c);
        epoll_event ev{};
        ev.events = EPOLLIN;
        ev.data.u32 = static_cast<uint32_t>(i);
        ::epoll_ctl(ep, EPOLL_CTL_ADD, c, &ev);
        handlers.emplace_back(new EchoHandler(pool.reactor(), s));
        ASSERT_EQ(0, pool.reactor()->register_handler(handlers.back().get(),
                                                      ACE_Event_Handler::READ_MASK))
            << "connection " << i;
    }

    auto t0 = std::chrono::steady_clock::now();
    double worstRound = 0;
    long echoed = 0;
    for (int r = 0; r < kRounds; ++r) {
        auto r0 = std::chrono::steady_clock::now();
        char msg[100];
        memset(msg, 'a' + r, sizeof(msg));
        for (int c : clients) {
            ASSERT_EQ(100, ::send(c, msg, sizeof(msg), MSG_NOSIGNAL));
        }
        long want = 100L * kConnections;
        long got = 0;
        auto deadline = r0 + std::chrono::seconds(20);
        while (got < want && std::chrono::steady_clock::now() < deadline) {
            epoll_event evs[256];
            int n = ::epoll_wait(ep, evs, 256, 100);
            for (int k = 0; k < n; ++k) {
                char b[4096];
                ssize_t m;
                while ((m = ::recv(clients[evs[k].data.u32], b, sizeof(b), 0)) > 0) {
                    got += m;
                }
            }
        }
        ASSERT_EQ(want, got) << "stalled in round " << r;
        echoed += got / 100;
        worstRound =
            std::max(worstRound,
                     std::chrono::duration<double>(std::chrono::steady_clock::now() - r0).count());
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    double serialBound = kConnections * kRounds * 200e-6;
    printf(
        "spike: %d connections, %d threads: %ld echoes in %.3f s (%.0f/s), worst round %.3f s, "
        "max concurrent callbacks %d, serial lower bound %.3f s\n",
        kConnections, kThreads, echoed, secs, echoed / secs, worstRound, g_maxInflight.load(),
        serialBound);
    EXPECT_GE(g_maxInflight.load(), 2) << "callbacks of different connections never overlapped";
    for (auto& h : handlers) {
        EXPECT_FALSE(h->overlapped());
        pool.reactor()->remove_handler(h.get(),
                                       ACE_Event_Handler::READ_MASK | ACE_Event_Handler::DONT_CALL);
    }
    pool.stop();
    handlers.clear();
    for (int c : clients) {
        ::close(c);
    }
    ::close(ep);
    ::close(ls);
}

TEST(Module, TickCallsParticipantsInSlotOrder) {
    static std::vector<std::string> calls;
    static std::vector<int64_t> nows;
    calls.clear();
    CModuleParticipants table;
    ModuleParticipant ws, tcp, udp;
    ws.onTimer = [](int64_t now) { calls.push_back("ws"), nows.push_back(now); };
    tcp.onTimer = [](int64_t now) { calls.push_back("tcp"), nows.push_back(now); };
    tcp.onModuleStart = [] { calls.push_back("tcp-start"); };
    tcp.cleanup = [] { calls.push_back("tcp-cleanup"); };
    udp.onTimer = [](int64_t now) { calls.push_back("udp"), nows.push_back(now); };
    udp.cleanup = [] { calls.push_back("udp-cleanup"); };
    ws.cleanup = [] { calls.push_back("ws-cleanup"); };
    // Registered in the "wrong" order: the slots fix the calling order.
    EXPECT_EQ(0, table.add(MODULE_WEBSOCKET_SERVER, ws));
    EXPECT_EQ(0, table.add(MODULE_UDP_FACTORY, udp));
    EXPECT_EQ(0, table.add(MODULE_TCP_TABLE, tcp));
    EXPECT_EQ(-1, table.add(MODULE_TCP_TABLE, udp));
    EXPECT_EQ(-1, table.add(static_cast<ModuleSlot>(3), udp));
    table.runModuleStart();
    table.runTick(12345);
    table.runCleanup();
    EXPECT_EQ(
        (std::vector<std::string>{"tcp-start", "tcp", "udp", "ws", "tcp-cleanup", "udp-cleanup"}),
        calls);
    EXPECT_EQ((std::vector<int64_t>{12345, 12345, 12345}), nows);
}

namespace {

struct Doomed : public CDelayDelete {
    explicit Doomed(std::atomic<int>* d) : CDelayDelete("Doomed"), deleted(d) {}
    ~Doomed() override { ++*deleted; }
    std::atomic<int>* deleted;
};

}  // namespace

TEST(Module, StartTicksAfterThreeSecondsAndCleanupStopsAll) {
    ASSERT_EQ(nullptr, CWirecoreManager::existingInstance());
    auto t0 = std::chrono::steady_clock::now();
    CWirecoreManager* m = CWirecoreManager::instance();
    ASSERT_NE(nullptr, m);
    EXPECT_TRUE(m->isStarted());
    EXPECT_EQ(m, CWirecoreManager::instance());

    // The first tick beats the thread monitor about 3 seconds after start.
    auto beaten = [] {
        std::ostringstream os;
        ORLEX::CThreadMonitor::Instance().toStream(os);
        return os.str().find("net moudle timer") != std::string::npos;
    };
    orlextest::waitFor(beaten, std::chrono::seconds(5), std::chrono::milliseconds(20));
    auto firstTick = std::chrono::steady_clock::now() - t0;
    EXPECT_TRUE(beaten());
    EXPECT_GE(firstTick, std::chrono::milliseconds(2900));
    EXPECT_LE(firstTick, std::chrono::milliseconds(4500));

    // The default pools join the thread table ("netthread") when made.
    // (Transports may already have made them at module start.)
    ASSERT_NE(nullptr, getDefaultProactor());
    EXPECT_GE(countThreads("default"), 4);
    ASSERT_NE(nullptr, getDefaultReactorPool());
    EXPECT_EQ(8, countThreads("default"));

    // A deletion still pending at cleanup is run, not lost.
    std::atomic<int> deleted{0};
    (new Doomed(&deleted))->release(100);
    wirecore_cleanup();
    EXPECT_EQ(1, deleted.load());
    EXPECT_EQ(nullptr, CWirecoreManager::existingInstance());
    EXPECT_EQ(0, countThreads("default"));

    // The next accessor makes a new module whose schedule runs again.
    CWirecoreManager::instance();
    (new Doomed(&deleted))->release(-1);
    orlextest::waitFor([&] { return deleted.load() >= 2; }, 3000);
    EXPECT_EQ(2, deleted.load());
    wirecore_cleanup();
}

// Child cases for the exit tests below: each leaves the module running and
// ends the process its own way, without wirecore_cleanup.
TEST(ModuleExitChild, DISABLED_ReturnsWithLoopsRunning) {
    CWirecoreManager::instance();
    getDefaultProactor();
    getDefaultReactorPool();
    // The exit handler runs the deletion still pending instead of losing it.
    struct Announcing : CDelayDelete {
        Announcing() : CDelayDelete("Announcing") {}
        ~Announcing() override { std::fprintf(stdout, "released at exit\n"); }
    };
    (new Announcing())->release(100);
    std::fflush(stdout);
}

TEST(ModuleExitChild, DISABLED_ExitsFromALoopCallback) {
    struct Exiting : ACE_Event_Handler {
        int handle_timeout(const ACE_Time_Value&, const void*) override {
            std::fflush(stdout);
            std::exit(7);
        }
    };
    static Exiting exiting;
    CWirecoreManager::instance();
    ACE_Reactor* loop = getDefaultReactorPool()->nextReactor();
    ASSERT_NE(nullptr, loop);
    loop->schedule_timer(&exiting, nullptr, ACE_Time_Value(0, 10000));
    std::this_thread::sleep_for(std::chrono::seconds(20));  // the callback ends the process
}

// A program that ends with its loop, timer and schedule threads running needs
// no wirecore_cleanup: the module's exit handler stops and joins them, also
// when the exit comes from a loop thread itself. No sanitizer may complain.
TEST(Module, ProcessMayEndWithoutCleanup) {
    struct Case {
        const char* child;
        int status;
        const char* printed;
    } cases[] = {
        {"ModuleExitChild.DISABLED_ReturnsWithLoopsRunning", 0, "released at exit"},
        {"ModuleExitChild.DISABLED_ExitsFromALoopCallback", 7, ""},
    };
    for (const Case& c : cases) {
        orlextest::RunOptions options;
        options.timeoutMs = 30000;
        const orlextest::RunResult r =
            orlextest::run({"/proc/self/exe", std::string("--gtest_filter=") + c.child,
                            "--gtest_also_run_disabled_tests"},
                           options);
        EXPECT_EQ(c.status, r.status) << c.child << "\n" << r.output;
        EXPECT_NE(std::string::npos, r.output.find(c.printed)) << c.child << "\n" << r.output;
        EXPECT_EQ(std::string::npos, r.output.find("Sanitizer")) << c.child << "\n" << r.output;
    }
}
