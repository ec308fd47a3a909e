#include "UdpTestSupport.h"
#include "testing/OwnNamespace.h"

#include "bedrock/CCmdController.h"
#include "bedrock/CJsonRPCRegister.h"
#include "bedrock/CJsonRPCRequest.h"
#include "bedrock/CJsonRPCResponse.h"
#include "wirecore/CUDPJsonRPCServer.h"
#include "wirecore/CWirecoreManager.h"
#include "testing/Process.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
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
// reply came within ms.
std::string ask(const char* host, int port, const std::string& request, int ms = 3000) {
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
    timeval tv{ms / 1000, (ms % 1000) * 1000};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    char buf[8192];
    ssize_t n = ::recv(fd, buf, sizeof(buf), 0);
    ::close(fd);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
}

}  // namespace

// Real peers with non-loopback addresses, inside a network namespace of the
// test's own (root): the checks run in a fresh program there.
TEST(UdpJsonRPCPeers, AllowListAndLoopbackOnlyConsole) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Network);
        return;
    }
    ASSERT_EQ(0, udptest::runShell("ip link set lo up && ip addr add 192.0.2.9/32 dev lo && "
                                   "ip addr add 192.0.2.10/32 dev lo"));
    ORLEX::CJsonRPCRegister::regFunction("peertest.pong", nullptr, &pong);
    ORLEX::CCmdController::Instance();  // "execmd"
    udptest::setConfig("jsonrpc.udp.allow", "192.0.2.9");
    CUDPJsonRPCServer server;
    const int port = 47123;  // the namespace is ours: nothing else binds here
    ASSERT_EQ(0, server.start(port, "0.0.0.0"));
    const std::string ping = R"({"jsonrpc":"2.0","id":1,"method":"peertest.pong"})";
    const std::string console =
        R"({"jsonrpc":"2.0","id":2,"method":"execmd","params":{"cmdstr":"help"}})";
    // An allowed peer is answered; any other is not (no reflected traffic).
    EXPECT_NE(std::string::npos, ask("192.0.2.9", port, ping).find("\"result\":\"success\""));
    EXPECT_EQ("", ask("192.0.2.10", port, ping, 500));
    // The console only for loopback senders.
    EXPECT_NE(std::string::npos, ask("192.0.2.9", port, console).find("-32601"));
    EXPECT_NE(std::string::npos, ask("127.0.0.1", port, console).find("\"result\""));
    server.stop();
    wirecore_cleanup();
}
