// A listener out of descriptors sheds the waiting connections instead of
// spinning, logs once, and accepts again once descriptors are back. The
// lowered limit lives in a child process.

#include "TcpChildProcess.h"
#include "TcpTestSupport.h"

#include <Poco/AutoPtr.h>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

using namespace tcptest;

namespace {

const int kConnections = 40;
const char kPortVar[] = "TCP_FD_CHILD_PORT";

// Counts log lines holding a text (any thread).
class CountingChannel : public Poco::Channel {
public:
    explicit CountingChannel(std::string text) : m_text(std::move(text)) {}
    void log(const Poco::Message& msg) override {
        if (msg.getText().find(m_text) != std::string::npos) {
            ++m_count;
        }
    }
    int count() const { return m_count.load(); }

private:
    std::string m_text;
    std::atomic<int> m_count{0};
};

// The descriptor limit that leaves exactly `spare` numbers free below it
// (inherited descriptors may sit far above the ones in use).
rlim_t limitLeaving(int spare) {
    std::vector<bool> used(65536, false);
    DIR* d = ::opendir("/proc/self/fd");
    if (d != nullptr) {
        while (dirent* e = ::readdir(d)) {
            int fd = std::atoi(e->d_name);
            if (e->d_name[0] != '.' && fd >= 0 && fd < static_cast<int>(used.size())) {
                used[static_cast<size_t>(fd)] = true;
            }
        }
        ::closedir(d);
    }
    int free = 0;
    rlim_t limit = 0;
    while (free < spare && limit < used.size()) {
        free += used[limit] ? 0 : 1;
        ++limit;
    }
    return limit;
}

double cpuMs() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// True when the peer closed the socket within ms.
bool closedByPeer(int fd, int ms) {
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    char c;
    return ::recv(fd, &c, 1, 0) == 0;
}

}  // namespace

// The child's side: listens with only a few descriptors to spare.
TEST(TcpFdShortage, DISABLED_ChildListener) {
    const char* port = std::getenv(kPortVar);
    ASSERT_NE(nullptr, port);
    ORLEX::CLog::Instance();
    Poco::AutoPtr<CountingChannel> logged(new CountingChannel("out of descriptors"));
    Poco::Logger::root().setChannel(logged);
    Poco::Logger::root().setLevel(Poco::Message::PRIO_ERROR);
    Recorder& server = keepRecorder();
    CITCPManager* m = GetTCPManager();
    ASSERT_EQ(0, m->Listen(loop(std::atoi(port)), &server, nullptr, nullptr));
    // One connection first: the loops it starts take their descriptors (and
    // may raise the limit) before the limit comes down.
    Recorder& client = keepRecorder();
    m->Connect(loop(std::atoi(port)), &client, nullptr);
    ASSERT_TRUE(waitFor([&] { return client.connects() == 1 && server.accepts() == 1; }));
    // UBSan verifies each new (object, type) pair through a pipe, which a
    // process out of descriptors cannot make: let the periodic work and the
    // log path meet their checks while descriptors are still there.
    ORLEX_LOG_ERROR("warm-up " << 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    rlimit saved{};
    ::getrlimit(RLIMIT_NOFILE, &saved);
    rlimit low = saved;
    low.rlim_cur = limitLeaving(4);
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &low));
    std::printf("READY\n");
    std::fflush(stdout);

    // The parent connects meanwhile; a spinning listener burns a core.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    double before = cpuMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    double used = cpuMs() - before;
    std::printf("CPU ms=%.0f accepts=%d\n", used, server.accepts());
    EXPECT_LT(used, 300.0);
    EXPECT_LT(server.accepts(), kConnections);
    rlimit now{};
    ::getrlimit(RLIMIT_NOFILE, &now);
    EXPECT_EQ(low.rlim_cur, now.rlim_cur);
    EXPECT_EQ(1, logged->count());

    int accepted = server.accepts();
    ASSERT_EQ(0, ::setrlimit(RLIMIT_NOFILE, &saved));
    std::printf("RESTORED\n");
    std::fflush(stdout);
    EXPECT_TRUE(waitFor([&] { return server.accepts() > accepted; }));
}

TEST(TcpFdShortage, ListenerOutOfDescriptorsShedsWithoutSpinning) {
    int port = freePort();
    ChildProcess child("TcpFdShortage.DISABLED_ChildListener",
                       {std::string(kPortVar) + "=" + std::to_string(port)});
    ASSERT_TRUE(child.started());
    ASSERT_TRUE(child.waitForOutput("READY", 30000)) << child.output();
    std::vector<int> fds;
    for (int i = 0; i < kConnections; ++i) {
        int fd = rawConnect(port);
        if (fd >= 0) {
            fds.push_back(fd);
        }
    }
    EXPECT_EQ(kConnections, static_cast<int>(fds.size()));
    ASSERT_TRUE(child.waitForOutput("RESTORED", 10000)) << child.output();
    // Those that found no descriptor were closed, not left waiting.
    int shed = 0;
    for (int fd : fds) {
        shed += closedByPeer(fd, 50) ? 1 : 0;
    }
    EXPECT_GE(shed, kConnections / 2);
    int again = rawConnect(port);
    EXPECT_GE(again, 0);
    EXPECT_EQ(0, child.finish(20000)) << child.output();
    for (int fd : fds) {
        ::close(fd);
    }
    if (again >= 0) {
        ::close(again);
    }
}
