// Echo server through wirecore's TCP manager versus a minimal epoll echo
// server (the baseline), both on loopback in this process, driven by the
// same epoll client. Prints one line per measure with its ratio (greater
// than 1 = wirecore better): echo throughput, round trips and CPU per round
// trip with 1, 64, 1,000 and 10,000 connections, the same echo on bare ACE
// reactors (the floor the event loops set), accepts per second and CPU per
// accepted connection, and resident memory per idle connection.
//   bench_macro_wirecore_tcp [echo1 echo64 echo1000 echo1000_ace echo10000
//                             accepts idle]   (all without arguments)

#include "bedrock/CLog.h"
#include "wirecore/CITCPManager.h"
#include "wirecore/CTCPOption.h"
#include "wirecore/CWirecoreManager.h"

#include <Poco/Logger.h>
#include <ace/Dev_Poll_Reactor.h>
#include <ace/OS_NS_Thread.h>
#include <ace/Reactor.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace ORLEX::Net;
using Clock = std::chrono::steady_clock;

namespace {

const int kServerThreads = 4;
const size_t kMsgSize = 4096;

int freePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    return ntohs(a.sin_port);
}

long rssKiB() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 6, "VmRSS:") == 0) {
            return std::stol(line.substr(6));
        }
    }
    return 0;
}

void setNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK);
}

int listenOn(int port, bool reusePort) {
    int lfd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    int on = 1;
    ::setsockopt(lfd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on));
    if (reusePort) {
        ::setsockopt(lfd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof(on));
    }
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(lfd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    ::listen(lfd, SOMAXCONN);
    return lfd;
}

// The baseline: kServerThreads threads, each with a SO_REUSEPORT listener
// and an epoll loop; echoes with a per-connection pending-output buffer.
// With oneListener the threads share one listening socket instead (each
// watches it with EPOLLEXCLUSIVE), as a server with a single listener must.
class EpollEchoServer {
public:
    explicit EpollEchoServer(int port, bool oneListener = false) : m_shared(oneListener) {
        m_stop = ::eventfd(0, EFD_NONBLOCK);
        int shared = oneListener ? listenOn(port, false) : -1;
        for (int i = 0; i < kServerThreads; ++i) {
            int lfd = oneListener ? shared : listenOn(port, true);
            m_threads.emplace_back([this, lfd] { run(lfd); });
        }
        m_sharedFd = shared;
    }
    ~EpollEchoServer() {
        uint64_t one = 1;
        (void)::write(m_stop, &one, sizeof(one));
        for (auto& t : m_threads) {
            t.join();
        }
        if (m_sharedFd != -1) {
            ::close(m_sharedFd);
        }
        ::close(m_stop);
    }
    long accepts() const { return m_accepts.load(); }

private:
    struct Conn {
        int fd;
        std::string out;
    };
    void run(int lfd) {
        int ep = ::epoll_create1(0);
        epoll_event ev{};
        ev.events = EPOLLIN | (m_shared ? static_cast<uint32_t>(EPOLLEXCLUSIVE) : 0u);
        ev.data.ptr = nullptr;
        ::epoll_ctl(ep, EPOLL_CTL_ADD, lfd, &ev);
        ev.events = EPOLLIN;
        ev.data.ptr = &m_stop;
        ::epoll_ctl(ep, EPOLL_CTL_ADD, m_stop, &ev);
        std::vector<epoll_event> events(256);
        std::vector<char> buf(65536);
        bool running = true;
        std::vector<Conn*> all;
        while (running) {
            int n = ::epoll_wait(ep, events.data(), static_cast<int>(events.size()), -1);
            for (int i = 0; i < n; ++i) {
                void* p = events[i].data.ptr;
                if (p == &m_stop) {
                    running = false;
                } else if (p == nullptr) {
                    for (;;) {
                        int fd = ::accept4(lfd, nullptr, nullptr, SOCK_NONBLOCK);
                        if (fd < 0) {
                            break;
                        }
                        ++m_accepts;
                        Conn* c = new Conn{fd, {}};
                        all.push_back(c);
                        epoll_event cev{};
                        cev.events = EPOLLIN;
                        cev.data.ptr = c;
                        ::epoll_ctl(ep, EPOLL_CTL_ADD, fd, &cev);
                    }
                } else {
                    Conn* c = static_cast<Conn*>(p);
                    if (events[i].events & EPOLLOUT) {
                        ssize_t w = ::send(c->fd, c->out.data(), c->out.size(), MSG_NOSIGNAL);
                        if (w > 0) {
                            c->out.erase(0, static_cast<size_t>(w));
                        }
                    }
                    if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) {
                        ssize_t r = ::recv(c->fd, buf.data(), buf.size(), 0);
                        if (r == 0 || (r < 0 && errno != EAGAIN)) {
                            ::epoll_ctl(ep, EPOLL_CTL_DEL, c->fd, nullptr);
                            ::close(c->fd);
                            c->fd = -1;
                            continue;
                        }
                        if (r > 0) {
                            if (c->out.empty()) {
                                ssize_t w =
                                    ::send(c->fd, buf.data(), static_cast<size_t>(r), MSG_NOSIGNAL);
                                if (w < 0) {
                                    w = 0;
                                }
                                c->out.append(buf.data() + w, static_cast<size_t>(r - w));
                            } else {
                                c->out.append(buf.data(), static_cast<size_t>(r));
                            }
                        }
                    }
                    epoll_event cev{};
                    cev.events = EPOLLIN | (c->out.empty() ? 0u : static_cast<uint32_t>(EPOLLOUT));
                    cev.data.ptr = c;
                    if (c->fd >= 0) {
                        ::epoll_ctl(ep, EPOLL_CTL_MOD, c->fd, &cev);
                    }
                }
            }
        }
        for (Conn* c : all) {
            if (c->fd >= 0) {
                ::close(c->fd);
            }
            delete c;
        }
        if (!m_shared) {
            ::close(lfd);
        }
        ::close(ep);
    }

    bool m_shared;
    int m_sharedFd = -1;
    int m_stop;
    std::atomic<long> m_accepts{0};
    std::vector<std::thread> m_threads;
};

// The floor that ACE's epoll reactor sets: the baseline's echo on
// kServerThreads ACE_Dev_Poll_Reactor loops (one thread each, connections
// handed out round robin by a listener on the first), with nothing of
// wirecore. Each event costs what the reactor adds to the bare loop: one
// epoll_wait per event, the re-arm of the one-shot handle, the reactor's
// token and handler table.
class AceEchoServer {
public:
    explicit AceEchoServer(int port) {
        rlimit lim{};
        ::getrlimit(RLIMIT_NOFILE, &lim);
        const size_t size = static_cast<size_t>(std::min<rlim_t>(lim.rlim_max, 65536));
        for (int i = 0; i < kServerThreads; ++i) {
            m_loops.emplace_back(new ACE_Reactor(new ACE_Dev_Poll_Reactor(size), true));
        }
        m_listener.reset(new Listener(this, listenOn(port, false)));
        m_loops[0]->register_handler(m_listener.get(), ACE_Event_Handler::READ_MASK);
        for (auto& loop : m_loops) {
            ACE_Reactor* r = loop.get();
            m_threads.emplace_back([r] {
                r->owner(ACE_OS::thr_self());
                r->run_reactor_event_loop();
            });
        }
    }
    ~AceEchoServer() {
        for (auto& loop : m_loops) {
            loop->end_reactor_event_loop();
        }
        for (auto& t : m_threads) {
            t.join();
        }
        m_loops.clear();  // closes the connections left (handle_close)
        ::close(m_listener->fd);
    }

private:
    struct Conn : ACE_Event_Handler {
        Conn(ACE_Reactor* r, int f) : ACE_Event_Handler(r), fd(f) {}
        ACE_HANDLE get_handle() const override { return fd; }
        int handle_input(ACE_HANDLE) override {
            thread_local std::vector<char> buf(65536);
            ssize_t r = ::recv(fd, buf.data(), buf.size(), 0);
            if (r == 0 || (r < 0 && errno != EAGAIN)) {
                return -1;
            }
            if (r > 0) {
                if (out.empty()) {
                    ssize_t w = ::send(fd, buf.data(), static_cast<size_t>(r), MSG_NOSIGNAL);
                    if (w < 0) {
                        w = 0;
                    }
                    out.append(buf.data() + w, static_cast<size_t>(r - w));
                } else {
                    out.append(buf.data(), static_cast<size_t>(r));
                }
                if (!out.empty()) {
                    reactor()->schedule_wakeup(this, ACE_Event_Handler::WRITE_MASK);
                }
            }
            return 0;
        }
        int handle_output(ACE_HANDLE) override {
            ssize_t w = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
            if (w > 0) {
                out.erase(0, static_cast<size_t>(w));
            }
            if (out.empty()) {
                reactor()->cancel_wakeup(this, ACE_Event_Handler::WRITE_MASK);
            }
            return 0;
        }
        int handle_close(ACE_HANDLE, ACE_Reactor_Mask) override {
            ::close(fd);
            delete this;
            return 0;
        }
        int fd;
        std::string out;
    };
    struct Listener : ACE_Event_Handler {
        Listener(AceEchoServer* s, int f) : server(s), fd(f) {}
        ACE_HANDLE get_handle() const override { return fd; }
        int handle_input(ACE_HANDLE) override {
            for (;;) {
                int c = ::accept4(fd, nullptr, nullptr, SOCK_NONBLOCK);
                if (c < 0) {
                    return 0;
                }
                ACE_Reactor* r = server->m_loops[next++ % server->m_loops.size()].get();
                r->register_handler(new Conn(r, c), ACE_Event_Handler::READ_MASK);
            }
        }
        AceEchoServer* server;
        int fd;
        size_t next = 0;
    };

    std::vector<std::unique_ptr<ACE_Reactor>> m_loops;
    std::unique_ptr<Listener> m_listener;
    std::vector<std::thread> m_threads;
};

// wirecore's side: an echo handler on the TCP manager.
class EchoHandler : public CAbstractTCPHandler {
public:
    int OnCmdCome(const char* data, int len, const _SockInfo& info) override {
        GetTCPManager()->Send(info.tcpHandle, data, len, 1);
        return 0;
    }
    CITCPHandler* OnAccept(const _SockInfo&) override {
        ++accepts;
        return nullptr;
    }
    std::atomic<long> accepts{0};
};

int connectTo(int port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) {
        ::close(fd);
        return -1;
    }
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    return fd;
}

struct EchoResult {
    double mbps = 0;
    double p50us = 0;
    double p99us = 0;
    // Process CPU time (server and client threads) per round trip: the
    // client's share is the same for both servers, so the difference is
    // the servers' own cost, less sensitive to other load than the rates.
    double cpuUsPerRound = 0;
    bool stalled = true;
};

double processCpuUs() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e6 + u.ru_utime.tv_usec + u.ru_stime.tv_usec;
}

// nconn ping-pong connections, each sending kMsgSize and waiting for the
// whole echo, for ms milliseconds, on 4 client threads.
EchoResult runEcho(int port, int nconn, int ms) {
    std::vector<int> fds;
    for (int i = 0; i < nconn; ++i) {
        int fd = connectTo(port);
        if (fd < 0) {
            break;
        }
        setNonBlocking(fd);
        fds.push_back(fd);
    }
    EchoResult res;
    if (static_cast<int>(fds.size()) != nconn) {
        for (int fd : fds) {
            ::close(fd);
        }
        return res;
    }
    const int kThreads = std::min(4, nconn);
    std::vector<std::vector<double>> rtts(kThreads);
    std::vector<uint64_t> bytes(kThreads, 0);
    std::vector<int> idle(kThreads, 0);
    std::string msg(kMsgSize, 'e');
    double cpu0 = processCpuUs();
    auto end = Clock::now() + std::chrono::milliseconds(ms);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            struct C {
                int fd;
                size_t got;
                Clock::time_point sent;
                long rounds;
            };
            std::vector<C> mine;
            for (size_t i = static_cast<size_t>(t); i < fds.size(); i += kThreads) {
                mine.push_back({fds[i], 0, Clock::now(), 0});
            }
            int ep = ::epoll_create1(0);
            for (size_t i = 0; i < mine.size(); ++i) {
                epoll_event ev{};
                ev.events = EPOLLIN;
                ev.data.u64 = i;
                ::epoll_ctl(ep, EPOLL_CTL_ADD, mine[i].fd, &ev);
                mine[i].sent = Clock::now();
                ::send(mine[i].fd, msg.data(), msg.size(), MSG_NOSIGNAL);
            }
            std::vector<epoll_event> events(256);
            std::vector<char> buf(65536);
            rtts[t].reserve(1 << 20);
            while (Clock::now() < end) {
                int n = ::epoll_wait(ep, events.data(), static_cast<int>(events.size()), 50);
                for (int i = 0; i < n; ++i) {
                    C& c = mine[events[i].data.u64];
                    ssize_t r = ::recv(c.fd, buf.data(), buf.size(), 0);
                    if (r <= 0) {
                        continue;
                    }
                    c.got += static_cast<size_t>(r);
                    bytes[t] += static_cast<uint64_t>(r);
                    if (c.got >= kMsgSize) {
                        auto now = Clock::now();
                        rtts[t].push_back(
                            std::chrono::duration<double, std::micro>(now - c.sent).count());
                        c.got -= kMsgSize;
                        ++c.rounds;
                        c.sent = now;
                        ::send(c.fd, msg.data(), msg.size(), MSG_NOSIGNAL);
                    }
                }
            }
            for (const C& c : mine) {
                if (c.rounds == 0) {
                    ++idle[t];
                }
            }
            ::close(ep);
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    double cpu = processCpuUs() - cpu0;
    for (int fd : fds) {
        ::close(fd);
    }
    std::vector<double> all;
    uint64_t total = 0;
    int stalled = 0;
    for (int t = 0; t < kThreads; ++t) {
        all.insert(all.end(), rtts[t].begin(), rtts[t].end());
        total += bytes[t];
        stalled += idle[t];
    }
    std::sort(all.begin(), all.end());
    res.mbps = static_cast<double>(total) * 2 / (ms / 1000.0) / 1e6;  // both directions
    if (!all.empty()) {
        res.p50us = all[all.size() / 2];
        res.p99us = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    res.stalled = stalled != 0;
    if (!all.empty()) {
        res.cpuUsPerRound = cpu / static_cast<double>(all.size());
    }
    return res;
}

struct AcceptResult {
    double perSecond = 0;
    // Process CPU time (clients and server) per connection.
    double cpuUsPerAccept = 0;
};

// Connects and closes n sockets from 4 threads; the server's accept count
// tells when all arrived.
template <typename Count>
AcceptResult acceptRate(int port, int n, Count count) {
    long base = count();
    double cpu0 = processCpuUs();
    auto t0 = Clock::now();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < n / 4; ++i) {
                int fd = connectTo(port);
                if (fd >= 0) {
                    ::close(fd);
                }
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    auto limit = Clock::now() + std::chrono::seconds(20);
    while (count() - base < n && Clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    double s = std::chrono::duration<double>(Clock::now() - t0).count();
    AcceptResult r;
    long accepted = count() - base;
    r.perSecond = static_cast<double>(accepted) / s;
    if (accepted > 0) {
        r.cpuUsPerAccept = (processCpuUs() - cpu0) / static_cast<double>(accepted);
    }
    return r;
}

// In a forked client: the parent's descriptors (its listeners and accepted
// sockets) go, so the client has the whole descriptor limit for itself and
// holds no copy of a server's socket.
void closeInheritedExcept(int keep1, int keep2) {
    rlimit lim{};
    ::getrlimit(RLIMIT_NOFILE, &lim);
    for (int fd = 3; fd < static_cast<int>(std::min<rlim_t>(lim.rlim_cur, 65536)); ++fd) {
        if (fd != keep1 && fd != keep2) {
            ::close(fd);
        }
    }
}

// A child process opens n idle connections and holds them until told; the
// server's RSS growth per accepted connection is returned (KiB).
template <typename Count>
double idleRssPerConn(int port, int n, Count count, bool& ok) {
    int go[2];
    int done[2];
    if (::pipe(go) != 0 || ::pipe(done) != 0) {
        ok = false;
        return 0;
    }
    long before = rssKiB();
    long base = count();
    pid_t pid = ::fork();
    if (pid == 0) {
        closeInheritedExcept(go[0], done[1]);
        int opened = 0;
        for (int i = 0; i < n; ++i) {
            if (connectTo(port) >= 0) {
                ++opened;
            }
        }
        char c = opened == n ? 'y' : 'n';
        (void)::write(done[1], &c, 1);
        (void)::read(go[0], &c, 1);
        ::_exit(0);
    }
    char c = 'n';
    (void)::read(done[0], &c, 1);
    auto limit = Clock::now() + std::chrono::seconds(30);
    while (count() - base < n && Clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    long after = rssKiB();
    ok = c == 'y' && count() - base >= n;
    (void)::write(go[1], "x", 1);
    ::waitpid(pid, nullptr, 0);
    for (int fd : {go[0], go[1], done[0], done[1]}) {
        ::close(fd);
    }
    return static_cast<double>(after - before) / n;
}

// Runs fn in a child process and returns the bytes it wrote into the
// pipe it was given (for the 10,000-connection client, whose descriptors
// would not fit beside the server's in one process).
template <typename T, typename Fn>
T inChild(Fn fn) {
    T result{};
    int out[2];
    if (::pipe(out) != 0) {
        return result;
    }
    pid_t pid = ::fork();
    if (pid == 0) {
        closeInheritedExcept(out[1], -1);
        T r = fn();
        (void)::write(out[1], &r, sizeof(r));
        ::_exit(0);
    }
    ::close(out[1]);
    T r{};
    if (::read(out[0], &r, sizeof(r)) == static_cast<ssize_t>(sizeof(r))) {
        result = r;
    }
    ::close(out[0]);
    ::waitpid(pid, nullptr, 0);
    return result;
}

void printEcho(int n, const EchoResult& ours, const EchoResult& base) {
    std::printf("echo_%d_conn_throughput: %.1f MB/s%s   baseline %.1f MB/s%s   ratio %.3f\n", n,
                ours.mbps, ours.stalled ? " (STALLED)" : "", base.mbps,
                base.stalled ? " (STALLED)" : "", base.mbps > 0 ? ours.mbps / base.mbps : 0.0);
    std::printf("echo_%d_conn_rtt_p50: %.1f us   baseline %.1f us   ratio %.3f\n", n, ours.p50us,
                base.p50us, ours.p50us > 0 ? base.p50us / ours.p50us : 0.0);
    std::printf("echo_%d_conn_rtt_p99: %.1f us   baseline %.1f us   ratio %.3f\n", n, ours.p99us,
                base.p99us, ours.p99us > 0 ? base.p99us / ours.p99us : 0.0);
    // The 10,000-connection client runs in a child: its CPU is not the servers'.
    if (n <= 1000) {
        std::printf("echo_%d_conn_cpu_per_round: %.2f us   baseline %.2f us   ratio %.3f\n", n,
                    ours.cpuUsPerRound, base.cpuUsPerRound,
                    ours.cpuUsPerRound > 0 ? base.cpuUsPerRound / ours.cpuUsPerRound : 0.0);
    }
}

// Which measures to run: all without arguments, else those named
// (echo1, echo64, echo1000, echo10000, accepts, idle). For profiling:
// BENCH_ONLY=ours or BENCH_ONLY=baseline runs one side only, BENCH_ECHO_MS
// sets how long each echo measure runs (1500 ms; 3000 for 10,000).
struct Selection {
    std::vector<std::string> names;
    bool ours = true;
    bool baseline = true;
    bool has(const std::string& name) const {
        return names.empty() || std::find(names.begin(), names.end(), name) != names.end();
    }
};

}  // namespace

int main(int argc, char** argv) {
    Selection sel;
    for (int i = 1; i < argc; ++i) {
        sel.names.emplace_back(argv[i]);
    }
    if (const char* only = std::getenv("BENCH_ONLY")) {
        sel.ours = std::strcmp(only, "baseline") != 0;
        sel.baseline = std::strcmp(only, "ours") != 0;
    }
    rlimit lim{};
    getrlimit(RLIMIT_NOFILE, &lim);
    lim.rlim_cur = lim.rlim_max;
    setrlimit(RLIMIT_NOFILE, &lim);
    // The descriptor table grows (and never shrinks) the first time a
    // process holds more descriptors than it has room for, and each growth
    // of a threaded process waits for an RCU grace period (tens of ms on a
    // busy machine) with every descriptor allocation blocked. Grow it once
    // now, so that neither server pays for it inside a measure.
    int high = ::dup2(0, static_cast<int>(std::min<rlim_t>(lim.rlim_cur, 65536) - 1));
    if (high >= 0) {
        ::close(high);
    }
    ORLEX::CLog::Instance();
    Poco::Logger::root().setLevel(Poco::Message::PRIO_ERROR);

    // BENCH_REACTOR=1 measures the reactor-mode transport instead.
    if (std::getenv("BENCH_REACTOR") != nullptr) {
        GetTCPManager();
        CTCPOption::setUserProactor(false);
    }
    EchoHandler handler;
    int ourPort = freePort();
    if (GetTCPManager()->Listen(CNetAddr("127.0.0.1", static_cast<unsigned>(ourPort)), &handler,
                                nullptr, nullptr) != 0) {
        std::printf("listen failed\n");
        return 1;
    }
    int basePort = freePort();
    const char* echoMs = std::getenv("BENCH_ECHO_MS");
    const int ms = echoMs != nullptr ? std::max(100, std::atoi(echoMs)) : 1500;
    bool ok = true;
    {
        EpollEchoServer baseline(basePort);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        for (int n : {1, 64, 1000}) {
            if (!sel.has("echo" + std::to_string(n))) {
                continue;
            }
            EchoResult ours = sel.ours ? runEcho(ourPort, n, ms) : EchoResult{};
            EchoResult base = sel.baseline ? runEcho(basePort, n, ms) : EchoResult{};
            ok = ok && (!sel.ours || !ours.stalled) && (!sel.baseline || !base.stalled);
            printEcho(n, ours, base);
        }
        if (sel.has("echo1000_ace") && sel.baseline) {
            // How far the reactor itself stays from the bare loop.
            int acePort = freePort();
            AceEchoServer ace(acePort);
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            EchoResult ours = runEcho(ourPort, 1000, ms);
            EchoResult floor = runEcho(acePort, 1000, ms);
            EchoResult base = runEcho(basePort, 1000, ms);
            std::printf(
                "echo_1000_conn_throughput_ace_floor: %.1f MB/s   baseline %.1f MB/s   "
                "ratio %.3f   (wirecore %.1f MB/s, ratio to the floor %.3f)\n",
                floor.mbps, base.mbps, base.mbps > 0 ? floor.mbps / base.mbps : 0.0, ours.mbps,
                floor.mbps > 0 ? ours.mbps / floor.mbps : 0.0);
            std::printf(
                "echo_1000_conn_rtt_p50_ace_floor: %.1f us   baseline %.1f us   ratio %.3f   "
                "(wirecore %.1f us)\n",
                floor.p50us, base.p50us, floor.p50us > 0 ? base.p50us / floor.p50us : 0.0,
                ours.p50us);
            std::printf(
                "echo_1000_conn_cpu_per_round_ace_floor: %.2f us   baseline %.2f us   "
                "ratio %.3f   (wirecore %.2f us)\n",
                floor.cpuUsPerRound, base.cpuUsPerRound,
                floor.cpuUsPerRound > 0 ? base.cpuUsPerRound / floor.cpuUsPerRound : 0.0,
                ours.cpuUsPerRound);
        }
        if (sel.has("echo10000")) {
            const int n = 10000;
            EchoResult ours = sel.ours
                                  ? inChild<EchoResult>([&] { return runEcho(ourPort, n, 2 * ms); })
                                  : EchoResult{};
            EchoResult base =
                sel.baseline ? inChild<EchoResult>([&] { return runEcho(basePort, n, 2 * ms); })
                             : EchoResult{};
            ok = ok && (!sel.ours || !ours.stalled) && (!sel.baseline || !base.stalled);
            printEcho(n, ours, base);
        }
        if (sel.has("accepts")) {
            AcceptResult ours =
                sel.ours ? acceptRate(ourPort, 4000, [&] { return handler.accepts.load(); })
                         : AcceptResult{};
            AcceptResult base = sel.baseline
                                    ? acceptRate(basePort, 4000, [&] { return baseline.accepts(); })
                                    : AcceptResult{};
            std::printf("accepts_per_second: %.0f /s   baseline %.0f /s   ratio %.3f\n",
                        ours.perSecond, base.perSecond,
                        base.perSecond > 0 ? ours.perSecond / base.perSecond : 0.0);
            std::printf("accepts_cpu_per_connection: %.2f us   baseline %.2f us   ratio %.3f\n",
                        ours.cpuUsPerAccept, base.cpuUsPerAccept,
                        ours.cpuUsPerAccept > 0 ? base.cpuUsPerAccept / ours.cpuUsPerAccept : 0.0);
            if (sel.baseline) {
                // The same baseline with one listening socket that every
                // thread accepts from, as a server with a single listener has.
                int onePort = freePort();
                EpollEchoServer one(onePort, true);
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                AcceptResult single = acceptRate(onePort, 4000, [&] { return one.accepts(); });
                std::printf(
                    "accepts_per_second_one_listener: %.0f /s   baseline %.0f /s   "
                    "ratio %.3f\n",
                    ours.perSecond, single.perSecond,
                    single.perSecond > 0 ? ours.perSecond / single.perSecond : 0.0);
            }
        }
        if (sel.has("idle")) {
            bool idleOk = true;
            double oursRss =
                sel.ours ? idleRssPerConn(
                               ourPort, 10000, [&] { return handler.accepts.load(); }, idleOk)
                         : 0;
            bool baseOk = true;
            double baseRss = sel.baseline
                                 ? idleRssPerConn(
                                       basePort, 10000, [&] { return baseline.accepts(); }, baseOk)
                                 : 0;
            ok = ok && idleOk && baseOk;
            std::printf(
                "idle_10000_conn_rss_per_conn: %.2f KiB%s   baseline %.2f KiB%s   ratio %.3f\n",
                oursRss, idleOk ? "" : " (NOT ALL HELD)", baseRss, baseOk ? "" : " (NOT ALL HELD)",
                oursRss > 0 ? baseRss / oursRss : 0.0);
        }
    }
    wirecore_cleanup();
    return ok ? 0 : 1;
}
