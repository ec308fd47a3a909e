// The devsim program itself: command line, status file, a loopback exchange, and a clean
// exit on SIGTERM.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/devsim/tests/UdpPeer.h"
#include "testing/Process.h"

namespace {

std::string programDir() {
    char buf[PATH_MAX] = {};
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return p.substr(0, p.rfind('/'));
}

pid_t spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

std::string slurp(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(DevsimProgramTest, RunsFromItsCommandLineAndStopsOnSigterm) {
    std::string exe = programDir() + "/devsim";
    if (::access(exe.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "devsim not built beside the tests";
    }
    std::string dir = ::testing::TempDir() + "devsim-program-" + std::to_string(::getpid());
    std::string list = dir + ".devices", status = dir + ".status";
    {
        std::ofstream out(list);
        out << "# two cameras\nid0=0x0101 id1=0x0202 name=front\nname=back key=secret\n";
    }
    devsim_test::UdpPeer client;
    uint16_t bcast = devsim_test::freeUdpPort();
    pid_t pid = spawn({exe,
                       "--devices",
                       list,
                       "--bind-ip",
                       "127.0.0.1",
                       "--port-base",
                       "0",
                       "--mcast-port",
                       "0",
                       "--mcast2-port",
                       "0",
                       "--probe-port",
                       "0",
                       "--bcast-port",
                       std::to_string(bcast),
                       "--bcast-reply-port",
                       std::to_string(client.port()),
                       "--reply-to",
                       "unicast",
                       "--status",
                       status,
                       "--upgrade-dir",
                       dir + ".up"});
    ASSERT_GT(pid, 0);
    std::string text;
    for (int i = 0; i < 300 && text.find("ready\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        text = slurp(status);
    }
    ASSERT_NE(text.find("ready\n"), std::string::npos) << text;
    EXPECT_NE(text.find("device 0 id0=0x0101 id1=0x0202 port="), std::string::npos) << text;
    EXPECT_NE(text.find("name=back"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret"), std::string::npos);  // keys stay out of the status

    std::string req(544, '\0');
    req[0] = static_cast<char>(0xAF);
    req[1] = static_cast<char>(0xE0);
    req[2] = 0x01;
    req[3] = 0x20;
    ASSERT_TRUE(client.sendTo("127.0.0.1", bcast, req.data(), req.size()));
    EXPECT_EQ(client.collectUntil(2, 2000).size(), 2u);

    ::kill(pid, SIGTERM);
    const orlextest::ChildExit e = orlextest::waitForExit(pid, 3000);
    ASSERT_FALSE(e.timedOut) << "devsim did not stop within 3 s";
    EXPECT_TRUE(e.exited && e.code == 0);
    int st = 0;

    // A bad command line is refused with status 2.
    pid = spawn({exe, "--fault", "no-such-fault"});
    ::waitpid(pid, &st, 0);
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 2);
    std::remove(list.c_str());
    std::remove(status.c_str());
    ::rmdir((dir + ".up").c_str());
}

}  // namespace
