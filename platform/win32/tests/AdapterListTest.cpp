#include <gtest/gtest.h>

#include <sched.h>
#include <unistd.h>

#include "platform/win32/AdapterList.h"
#include "testing/Process.h"

namespace {

TEST(AdapterListTest, DefaultGatewaysFromRouteTable) {
    const char* route =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "eth0\t00000000\t0101A8C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n"
        "eth0\t0001A8C0\t00000000\t0001\t0\t0\t100\t00FFFFFF\t0\t0\t0\n"
        "eth1\t00000000\t0100000A\t0001\t0\t0\t0\t00000000\t0\t0\t0\n"  // no gateway flag
        "eth2\t00000000\tZZZZ\t0003\n"                                  // malformed
        "eth3\t00000000\t01020A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "eth3\t00000000\t02020A0A\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
        "short\n";
    auto gw = win32::ParseDefaultGateways(route);
    ASSERT_EQ(gw.size(), 2u);
    EXPECT_EQ(gw["eth0"], "192.168.1.1");
    EXPECT_EQ(gw["eth3"], "10.10.2.1");
    EXPECT_TRUE(win32::ParseDefaultGateways("").empty());
}

// In a network namespace of its own: a veth pair with an address and a
// default route; loopback (no gateway) is not listed.
TEST(AdapterListTest, ListsOnlyAdaptersWithAGatewayInANamespace) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs root for a network namespace";
    }
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        close(fds[0]);
        if (unshare(CLONE_NEWNET) != 0) {
            _exit(2);
        }
        const char* setup =
            "ip link set lo up && ip link add w32a type veth peer name w32b && "
            "ip addr add 10.77.0.2/24 dev w32a && ip link set w32a up && ip link set w32b up && "
            "ip addr add 10.78.0.2/16 dev w32b && ip route add default via 10.77.0.1 dev w32a";
        if (system(setup) != 0) {
            _exit(3);
        }
        std::string out;
        for (const auto& a : win32::GetAdapterList()) {
            out += a.name + " " + a.address + " " + a.mask + " " + a.gateway + "\n";
        }
        if (write(fds[1], out.data(), out.size()) < 0) {
            _exit(4);
        }
        _exit(0);
    }
    close(fds[1]);
    // The child's few lines fit in the pipe, so it ends without our reading.
    orlextest::ChildExit child = orlextest::waitForExit(pid, 10000);
    std::string out;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof(buf))) > 0;) {
        out.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (child.exited && child.code == 2) {
        GTEST_SKIP() << "no network namespaces";
    }
    ASSERT_FALSE(child.timedOut);
    ASSERT_TRUE(child.exited && child.code == 0) << child.code;
    EXPECT_EQ(out, "w32a 10.77.0.2 255.255.255.0 10.77.0.1\n");
}

}  // namespace
