#include "UdpTestSupport.h"
#include "testing/Files.h"
#include "testing/Ports.h"
#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string programDir() {
    char path[PATH_MAX] = {0};
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof(path) - 1);
    std::string p(path, n > 0 ? static_cast<size_t>(n) : 0);
    return p.substr(0, p.rfind('/'));
}

}  // namespace

// The host program creates the three services from their names and keys.
TEST(ServiceHost, StartsSipUdpJsonRpcAndWebSocketRtspFromTheirKeys) {
    const std::string host = programDir() + "/orlexhost";
    if (::access(host.c_str(), X_OK) != 0) {
        GTEST_SKIP() << "orlexhost not built";
    }
    orlextest::TempDir tmp("udphost");
    const std::string dir = tmp.path();
    const int sip = orlextest::freeLoopbackPort(SOCK_DGRAM);
    const int rpc = orlextest::freeLoopbackPort(SOCK_DGRAM);
    // The WebSocket server listens on rtsp.port + 1.
    const int ws = orlextest::freeLoopbackPort(SOCK_STREAM);
    ASSERT_GT(sip, 0);
    ASSERT_GT(rpc, 0);
    ASSERT_GT(ws, 1);
    const int rtsp = ws - 1;
    {
        std::ofstream conf(dir + "/host.properties");
        conf << "host.services = SIP,UDPJsonRPC,WS_RTSP\n"
             << "host.database = " << dir << "/data.db\n"
             << "logger.level = debug\n"
             << "sip.port = " << sip << "\nsip.localip = 127.0.0.1\n"
             << "jsonrpc.udp.port = " << rpc << "\n"
             << "rtsp.port = " << rtsp << "\n";
    }
    // Talks to the host only once it said its services started (bounded
    // wait; a host that exits early ends the wait too).
    const std::string cmd =
        "cd " + dir + " && (sleep 20 2>/dev/null </dev/null | " + host +
        " host.properties > host.log 2>&1 & echo $! > host.pid) && "
        "for i in $(seq 300); do grep -q 'orlexhost: services started' host.log && break; "
        "kill -0 $(cat host.pid) 2>/dev/null || break; sleep 0.1; done; "
        "grep -q 'orlexhost: services started' host.log && "
        "/usr/bin/python3 " ORLEX_SOURCE_DIR "/src/wirecore/tests/udp/host_check.py " +
        std::to_string(rpc) + " " + std::to_string(sip) + " " + std::to_string(ws) +
        "; rc=$?; kill -TERM $(cat host.pid); "
        "for i in $(seq 100); do kill -0 $(cat host.pid) 2>/dev/null || break; "
        "sleep 0.1; done; exit $rc";
    const int rc = udptest::runShell(cmd);
    const std::string log = orlextest::readText(dir + "/host.log");
    EXPECT_EQ(0, rc) << log;
    EXPECT_NE(std::string::npos,
              log.find("SIP service start success on 127.0.0.1:" + std::to_string(sip)));
    EXPECT_NE(std::string::npos,
              log.find("UDPJsonRPCService start success on port:127.0.0.1:" + std::to_string(rpc)));
    EXPECT_NE(std::string::npos, log.find("OPTIONS sip:h@127.0.0.1 SIP/2.0"));
}
