// The service host end to end: orlexhost started with a configuration file
// that names the HTTP and MQ services, reached by curl and python3-zmq,
// driven by a console line on standard input, stopped by SIGTERM.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "testing/Files.h"
#include "testing/Ports.h"
#include "testing/Process.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"

namespace {

// Standard output of a shell command line.
std::string run(const std::string& command) {
    orlextest::RunOptions o;
    o.mergeStderr = false;
    return orlextest::runShell(command, o).output;
}

std::string binDir() {
    char buf[PATH_MAX] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    std::string p(buf, n > 0 ? static_cast<size_t>(n) : 0);
    return p.substr(0, p.rfind('/'));
}

TEST(ServiceHost, StartsServicesFromConfigurationAndStopsOnSigterm) {
    orlextest::TempDir tmp("wirecore_host");
    const std::string dir = tmp.path();
    const int webPort = orlextest::freeLoopbackPort(SOCK_STREAM);
    const int mqPort = orlextest::freeLoopbackPort(SOCK_STREAM);
    ::mkdir((dir + "/web").c_str(), 0755);
    std::ofstream(dir + "/web/main.html") << "hello host";
    std::ofstream(dir + "/host.properties")
        << "host.services = HTTP, MQ\n"
        << "host.database = " << dir << "/data.db\n"
        << "web.port = " << webPort << "\nweb.bind = 127.0.0.1\n"
        << "web.root = " << dir << "/web\nweb.authentication = basic\n"
        << "web.admin.password = host-pw\n"
        << "mqsvr.port = " << mqPort << "\n"
        << "logger.level = error\n";
    // Standard input: a pipe held open by a sleeping writer, so the console
    // sees one line; its end of input leaves the host running.
    const std::string cmd = "(echo mqserver; sleep 1) | " + binDir() + "/orlexhost " + dir +
                            "/host.properties > " + dir + "/out.txt 2>&1 & echo $!";
    const std::string pidText = run(cmd);
    // $! is the pipeline's last process: orlexhost itself.
    const pid_t pid = static_cast<pid_t>(std::atoi(pidText.c_str()));
    ASSERT_GT(pid, 0);
    const std::string base = "http://127.0.0.1:" + std::to_string(webPort);
    std::string code;
    orlextest::waitFor(
        [&] {
            code = run("curl -s -o /dev/null -w '%{http_code}' --max-time 2 " + base + "/");
            return code == "401";
        },
        std::chrono::seconds(5), std::chrono::milliseconds(100));
    EXPECT_EQ(code, "401");
    EXPECT_EQ(run("curl -s --max-time 2 -u admin:host-pw " + base + "/"), "hello host");
    EXPECT_NE(run("curl -s --max-time 2 -u admin:host-pw " + base + "/cmd/help").find("mqserver"),
              std::string::npos);
    const std::string py = dir + "/mq.py";
    std::ofstream(py)
        << "import zmq,sys\nc=zmq.Context()\ns=c.socket(zmq.DEALER)\n"
           "s.setsockopt(zmq.LINGER,0)\ns.setsockopt(zmq.RCVTIMEO,5000)\n"
           "s.connect(sys.argv[1])\n"
           "s.send_multipart([b't=req\\r\\ni=1\\r\\n',b'{\"jsonrpc\":\"2.0\",\"id\":1,"
           "\"method\":\"nope\"}'])\nprint(s.recv_multipart()[1].decode())\n";
    EXPECT_NE(run("timeout 10 /usr/bin/python3 " + py +
                  " tcp://127.0.0.1:" + std::to_string(mqPort) + " 2>&1")
                  .find("-32601"),
              std::string::npos);

    ASSERT_EQ(::kill(pid, SIGTERM), 0);
    const bool gone = orlextest::waitFor([&] { return ::kill(pid, 0) != 0; }, 5000);
    EXPECT_TRUE(gone);
    const std::string out = orlextest::readText(dir + "/out.txt");
    EXPECT_NE(out.find("orlexhost: services started"), std::string::npos) << out;
    EXPECT_NE(out.find("message queue information"), std::string::npos) << out;
    EXPECT_NE(out.find("orlexhost: stopped"), std::string::npos) << out;
    // The web password is stored hashed only.
    EXPECT_EQ(orlextest::readText(dir + "/data.db").find("host-pw"), std::string::npos);
    if (!gone) {
        ::kill(pid, SIGKILL);
    }
}

}  // namespace
