// The simulator's firmware upgrade receiver on loopback, driven by a raw test client: login
// packet, file information, the file, then the device's progress packets.

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/Bytes.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "tools/devsim/SearchPacket.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

struct Outcome {
    bool loginReply = false;    // a 0x0102 packet came back
    bool infoReply = false;     // a 0x2102 packet came back for the file information
    bool sentAll = false;       // every file byte was taken
    std::vector<int> progress;  // progress words of the later 0x2102 packets
    bool closedByDevice = false;
};

std::string packet(uint16_t type) {
    const devsim::Packet p = devsim::makePacket(type, 0, 0);
    return std::string(p.begin(), p.end());
}

uint16_t u16(const std::string& s, size_t off) {
    return orlextest::le16(s, off);
}

// Reads one 544-byte packet within ms; empty when the peer closed or nothing came.
std::string readPacket(int fd, int ms, bool* closed) {
    std::string out;
    char buf[544];
    while (out.size() < 544) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, ms) <= 0) {
            return "";
        }
        ssize_t n = ::recv(fd, buf, 544 - out.size(), 0);
        if (n <= 0) {
            *closed = true;
            return "";
        }
        out.append(buf, static_cast<size_t>(n));
    }
    return out;
}

Outcome upgrade(uint16_t port, const std::string& user, const std::string& password,
                const std::string& file, const std::string& name) {
    Outcome o;
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return o;
    }
    std::string login = packet(0xFF07);
    std::memcpy(&login[12], user.data(), std::min<size_t>(user.size(), 16));
    std::memcpy(&login[28], password.data(), std::min<size_t>(password.size(), 16));
    ::send(fd, login.data(), login.size(), MSG_NOSIGNAL);
    std::string r = readPacket(fd, 2000, &o.closedByDevice);
    o.loginReply = r.size() == 544 && u16(r, 0) == 0xE0AF && u16(r, 2) == 0x0102;
    if (!o.loginReply) {
        ::close(fd);
        return o;
    }
    std::string info = r;  // the login reply, retyped, carries the file information
    info[2] = 0x01;
    info[3] = 0x21;
    uint32_t kind = 4, size = static_cast<uint32_t>(file.size());
    std::memcpy(&info[12], &kind, 4);
    std::memcpy(&info[16], &size, 4);
    std::string appName = "app" + name;
    std::memcpy(&info[20], appName.data(), std::min<size_t>(appName.size(), 128));
    ::send(fd, info.data(), info.size(), MSG_NOSIGNAL);
    r = readPacket(fd, 2000, &o.closedByDevice);
    o.infoReply = r.size() == 544 && u16(r, 2) == 0x2102;
    if (!o.infoReply) {
        ::close(fd);
        return o;
    }
    size_t sent = 0;
    while (sent < file.size()) {
        pollfd p{fd, POLLOUT, 0};
        if (::poll(&p, 1, 500) <= 0) {
            break;  // a stalled device stops taking bytes
        }
        ssize_t n = ::send(fd, file.data() + sent, std::min<size_t>(4096, file.size() - sent),
                           MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    o.sentAll = sent == file.size();
    for (int i = 0; i < 20; ++i) {
        r = readPacket(fd, 500, &o.closedByDevice);
        if (r.empty()) {
            break;
        }
        if (u16(r, 2) == 0x2102) {
            o.progress.push_back(u16(r, 10));
        }
        if (u16(r, 10) == 101) {
            break;
        }
    }
    ::close(fd);
    return o;
}

std::string sha256(const std::string& data) {
    Poco::SHA2Engine e(Poco::SHA2Engine::SHA_256);
    e.update(data.data(), static_cast<unsigned>(data.size()));
    return Poco::DigestEngine::digestToHex(e.digest());
}

class UpgradeReceiverTest : public ::testing::Test {
protected:
    void startSim(std::vector<std::string> faults) {
        devsim::SimOptions o = devsim_test::loopbackOptions(1);
        o.upgradeStepMs = 5;
        o.faults = std::move(faults);
        m_tmp = std::make_unique<orlextest::TempDir>("devsim-upgrade-test");
        m_dir = m_tmp->path();
        o.upgradeDir = m_dir;
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
    }
    void TearDown() override {
        m_sim.reset();
        m_tmp.reset();
    }
    uint16_t port() { return m_sim->device(0).port; }

    std::unique_ptr<orlextest::TempDir> m_tmp;
    std::string m_dir;
    std::unique_ptr<devsim::Simulator> m_sim;
};

std::string firmware(size_t n) {
    std::string f(n, '\0');
    for (size_t i = 0; i < n; ++i) {
        f[i] = static_cast<char>((i * 131) ^ (i >> 9));
    }
    return f;
}

TEST_F(UpgradeReceiverTest, StoresTheFileWithItsDigestAndReportsUpTo101) {
    startSim({});
    std::string fw = firmware(300000);
    Outcome o = upgrade(port(), "admin", "admin", fw, "fw../../x.bin");
    ASSERT_TRUE(o.loginReply);
    ASSERT_TRUE(o.infoReply);
    EXPECT_TRUE(o.sentAll);
    EXPECT_EQ(o.progress, (std::vector<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 101}));
    auto& dev = m_sim->device(0);
    std::lock_guard<std::mutex> lock(dev.mutex);
    EXPECT_EQ(dev.upgrades, 1);
    EXPECT_EQ(dev.lastUpgradeName, "appfw../../x.bin");
    EXPECT_EQ(dev.lastUpgradeSha256, sha256(fw));
    EXPECT_EQ(dev.lastUpgradeSize, fw.size());
    // The peer's name cannot leave the upgrade folder.
    EXPECT_EQ(dev.lastUpgradeFile.rfind(m_dir + "/", 0), 0u);
    EXPECT_EQ(dev.lastUpgradeFile.find('/', m_dir.size() + 1), std::string::npos);
    EXPECT_EQ(orlextest::readText(dev.lastUpgradeFile), fw);
    EXPECT_EQ(orlextest::readText(dev.lastUpgradeFile + ".sha256").substr(0, 64), sha256(fw));
}

TEST_F(UpgradeReceiverTest, FaultsAndRefusals) {
    struct Case {
        const char* name;
        std::vector<std::string> faults;
        const char* password;
        bool loginReply;
        bool stored;
        std::vector<int> progress;
    } cases[] = {
        {"wrong password", {}, "nope", false, false, {}},
        {"login reply type", {"upgrade-login-type"}, "admin", false, false, {}},
        {"close mid-file", {"upgrade-close=5000"}, "admin", true, false, {}},
        {"stall mid-file", {"upgrade-stall=5000"}, "admin", true, false, {}},
        {"progress stall", {"progress-stall=50"}, "admin", true, true, {10, 20, 30, 40, 50}},
        {"progress close", {"progress-close=30"}, "admin", true, true, {10, 20, 30}},
        {"progress skip", {"progress-skip"}, "admin", true, true, {50, 101}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        startSim(c.faults);
        Outcome o = upgrade(port(), "admin", c.password, firmware(40000), "f.bin");
        EXPECT_EQ(o.loginReply, c.loginReply);
        EXPECT_EQ(o.progress, c.progress);
        auto& dev = m_sim->device(0);
        std::lock_guard<std::mutex> lock(dev.mutex);
        EXPECT_EQ(dev.upgrades, c.stored ? 1 : 0);
    }
}

}  // namespace
