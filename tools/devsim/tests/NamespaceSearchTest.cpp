// The simulator's multicast and broadcast search with the real ports, inside a network
// namespace the test creates (a veth pair: the client on va, the devices on vb). Each case
// runs in a forked child that owns the namespace; the parent only reads its exit status.

#include <gtest/gtest.h>
#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "testing/Bytes.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/UdpPeer.h"

namespace {

using devsim_test::UdpPeer;

// Runs body in a child inside a fresh network namespace with va (10.77.0.1) and vb
// (10.77.0.2) joined by a veth pair. Returns the child's exit code; 77 = cannot set up.
int inNamespace(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::unshare(CLONE_NEWNET) != 0) {
            ::_exit(77);
        }
        int rc = std::system(
            "ip link set lo up && ip link add va type veth peer name vb && "
            "ip addr add 10.77.0.1/24 dev va && ip addr add 10.77.0.2/24 dev vb && "
            "ip link set va up && ip link set vb up && "
            // Both ends live in one namespace: accept frames whose source is local.
            "sysctl -qw net.ipv4.conf.all.accept_local=1 net.ipv4.conf.va.accept_local=1 "
            "net.ipv4.conf.vb.accept_local=1 net.ipv4.conf.all.rp_filter=0 "
            "net.ipv4.conf.va.rp_filter=0 net.ipv4.conf.vb.rp_filter=0");
        if (rc != 0) {
            ::_exit(77);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

devsim::SimOptions namespaceOptions(int count) {
    devsim::SimOptions o;
    o.count = count;
    o.bindIp = "10.77.0.2";
    o.iface = "vb";
    o.portBase = 0;
    o.replySpacingUs = 200;
    o.upgradeDir = ::testing::TempDir();
    return o;
}

uint16_t id0Of(const std::string& r) {
    return orlextest::le16(r, 4);
}

std::string searchRequest(bool thirdGeneration) {
    std::string p(544, '\0');
    p[0] = static_cast<char>(0xAF);
    p[1] = static_cast<char>(0xE0);
    p[2] = 0x01;
    p[3] = 0x20;
    if (thirdGeneration) {
        p[8] = 0x17;
        p[9] = 0x2A;
    }
    p[293] = static_cast<char>(0xA1);
    return p;
}

// Exit codes of the children: 0 ok, 10+ a failed step.
int multicastSearch() {
    devsim::Simulator sim(namespaceOptions(5));
    std::string error;
    if (!sim.start(&error)) {
        return 10;
    }
    UdpPeer rx("0.0.0.0", 50001);
    if (!rx.ok() || !rx.bindToDevice("va") || !rx.joinGroup("230.1.1.1", "va")) {
        return 11;
    }
    UdpPeer tx("10.77.0.1", 0);
    if (!tx.multicastIf("va")) {
        return 12;
    }
    std::string req = searchRequest(false);
    if (!tx.sendTo("230.1.1.1", 50002, req.data(), req.size())) {
        return 13;
    }
    auto got = rx.collect(800);
    std::set<uint16_t> ids;
    for (const auto& r : got) {
        if (r.size() != 544) {
            return 14;
        }
        ids.insert(id0Of(r));
    }
    if (got.size() != 5 || ids.size() != 5) {
        return 15;
    }
    // The reply shows the address the device listens on.
    if (std::string(got[0].data() + 20) != "10.77.0.2") {
        return 16;
    }
    return 0;
}

int broadcastSearchAndProbe() {
    devsim::Simulator sim(namespaceOptions(3));
    std::string error;
    if (!sim.start(&error)) {
        return 10;
    }
    UdpPeer rx("0.0.0.0", 50008);
    if (!rx.ok() || !rx.bindToDevice("va")) {
        return 11;
    }
    UdpPeer tx("0.0.0.0", 0);
    if (!tx.bindToDevice("va")) {
        return 12;
    }
    std::string req = searchRequest(true);
    if (!tx.sendTo("255.255.255.255", 50009, req.data(), req.size())) {
        return 13;
    }
    auto got = rx.collect(800);
    if (got.size() != 3) {
        return 14;
    }

    UdpPeer probeRx("0.0.0.0", 6001);
    if (!probeRx.ok() || !probeRx.bindToDevice("va")) {
        return 15;
    }
    std::string v1 = "MERIDOVANT.SEARCH.V1";
    if (!tx.sendTo("255.255.255.255", 6000, v1.data(), v1.size())) {
        return 16;
    }
    auto texts = probeRx.collect(800);
    if (texts.size() != 3) {
        return 17;
    }
    for (const auto& t : texts) {
        if (t.size() != 160) {
            return 18;
        }
    }
    return 0;
}

void expectChild(int rc) {
    if (rc == 77) {
        GTEST_SKIP() << "network namespaces not available";
    }
    EXPECT_EQ(rc, 0);
}

TEST(NamespaceSearchTest, MulticastSearchReachesEveryDevice) {
    expectChild(inNamespace(multicastSearch));
}

TEST(NamespaceSearchTest, BroadcastSearchAndTextProbe) {
    expectChild(inNamespace(broadcastSearchAndProbe));
}

}  // namespace
