#include "UdpTestSupport.h"

#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CUDPJsonRPCServer.h"
#include "wirecore/CWirecoreManager.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

using namespace ORLEX::Net;

namespace {

int pong(ORLEX::CJsonRPCRequest&, ORLEX::CJsonRPCResponse& resp) {
    resp.writeSuccess();
    return 0;
}

// A request from `host` (an address on lo of the namespace); "" when no
// reply came within 500 ms.
std::string ask(const char* host, int port, const std::string& request) {
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    ::inet_pton(AF_INET, host, &a.sin_addr);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a));
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::sendto(fd, request.data(), request.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof(to));
    timeval tv{0, 500000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    char buf[8192];
    ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
    ::close(fd);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

int childChecks() {
    if (::unshare(CLONE_NEWNET) != 0 ||
        udptest::runShell("ip link set lo up && ip addr add 192.0.2.9/32 dev lo && "
                          "ip addr add 192.0.2.10/32 dev lo") != 0) {
        return 77;
    }
    ORLEX::CJsonRPCRegister::regFunction("peertest.pong", nullptr, &pong);
    ORLEX::CCmdController::Instance();  // "execmd"
    udptest::setConfig("jsonrpc.udp.allow", "192.0.2.9");
    CUDPJsonRPCServer server;
    const int port = 47123;
    if (server.start(port, "0.0.0.0") != 0) {
        return 2;
    }
    const std::string ping = R"({"jsonrpc":"2.0","id":1,"method":"peertest.pong"})";
    const std::string console =
        R"({"jsonrpc":"2.0","id":2,"method":"execmd","params":{"cmdstr":"help"}})";
    int rc = 0;
    if (ask("192.0.2.9", port, ping).find("\"result\":\"success\"") == std::string::npos) {
        rc = 3;  // an allowed peer is answered
    } else if (!ask("192.0.2.10", port, ping).empty()) {
        rc = 4;  // any other peer is not: no reflected traffic
    } else if (ask("192.0.2.9", port, console).find("-32601") == std::string::npos) {
        rc = 5;  // the console only for loopback senders
    } else if (ask("127.0.0.1", port, console).find("\"result\"") == std::string::npos) {
        rc = 6;
    }
    server.stop();
    wirecore_cleanup();
    return rc;
}

}  // namespace

// Real peers with non-loopback addresses, inside a network namespace (root).
TEST(UdpJsonRPCPeers, AllowListAndLoopbackOnlyConsole) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        _exit(childChecks());
    }
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 300 && done == 0; ++i) {
        done = ::waitpid(pid, &status, WNOHANG);
        if (done == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "child hung";
    }
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        GTEST_SKIP() << "no network namespace (needs root)";
    }
    EXPECT_EQ(0, WEXITSTATUS(status));
}
