// The relay stand-in: account check, UID lookup, and a mapped port carrying an SDK login to
// the device simulator on loopback.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "platform/kvx/KvxMpiMonTsp.h"
#include "platform/kvx/KvxRelay.h"
#include "platform/tessera/TesseraSdk.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

bool canConnect(uint16_t port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(fd);
    return ok;
}

TEST(KvxRelayTest, AccountComesFromSettingsWithTheBuiltInDefault) {
    ::unsetenv("KVX_RELAY_USER");
    ::unsetenv("KVX_RELAY_PASSWORD");
    ::unsetenv("KVX_RELAY_HOST");
    EXPECT_EQ(KVX_F_MPI_MON_DNP_CreateDevNetPortServer("relay", 8300, "pemrod", "wrong", 1), 0);
    EXPECT_EQ(KVX_F_MPI_MON_DNP_CreateDevNetPortServer(nullptr, 8300, "pemrod", "pemrod", 1), 0);
    KVX_HANDLE h = KVX_F_MPI_MON_DNP_CreateDevNetPortServer("relay", 8300, "pemrod", "pemrod", 1);
    EXPECT_NE(h, 0);
    EXPECT_EQ(KVX_DestroyDevNetPortServer(h), KVX_OK);
    ::setenv("KVX_RELAY_PASSWORD", "rotated", 1);
    EXPECT_EQ(KVX_F_MPI_MON_DNP_CreateDevNetPortServer("relay", 8300, "pemrod", "pemrod", 1), 0);
    h = KVX_F_MPI_MON_DNP_CreateDevNetPortServer("relay", 8300, "pemrod", "rotated", 1);
    EXPECT_NE(h, 0);
    KVX_DestroyDevNetPortServer(h);
    ::unsetenv("KVX_RELAY_PASSWORD");
    ::setenv("KVX_RELAY_HOST", "relay.lan", 1);
    EXPECT_EQ(KVX_F_MPI_MON_DNP_CreateDevNetPortServer("other", 8300, "pemrod", "pemrod", 1), 0);
    h = KVX_F_MPI_MON_DNP_CreateDevNetPortServer("relay.lan", 8300, "pemrod", "pemrod", 1);
    EXPECT_NE(h, 0);
    KVX_DestroyDevNetPortServer(h);
    ::unsetenv("KVX_RELAY_HOST");
}

TEST(KvxRelayTest, ResolvesBothMappingFileForms) {
    std::string path = ::testing::TempDir() + "kvx-map-" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream out(path);
        out << "# uid ip port\n"
               "CAM-A 10.0.0.5 4000\n"
               "CAM-B 10.0.0.6 notaport\n"
               "device 3 id0=0x1003 port=37780 ip=127.0.0.1 uid=devsim-uuid-000003 name=x\n";
    }
    std::string ip;
    uint16_t port = 0;
    ASSERT_TRUE(kvx::KvxRelay::resolve(path, "CAM-A", &ip, &port));
    EXPECT_EQ(ip, "10.0.0.5");
    EXPECT_EQ(port, 4000);
    ASSERT_TRUE(kvx::KvxRelay::resolve(path, "devsim-uuid-000003", &ip, &port));
    EXPECT_EQ(port, 37780);
    EXPECT_FALSE(kvx::KvxRelay::resolve(path, "CAM-B", &ip, &port));
    EXPECT_FALSE(kvx::KvxRelay::resolve(path, "CAM-C", &ip, &port));
    EXPECT_FALSE(kvx::KvxRelay::resolve("", "CAM-A", &ip, &port));
    std::remove(path.c_str());
}

TEST(KvxRelayTest, MappedPortLeadsToTheDeviceTheUidNames) {
    devsim::SimOptions o = devsim_test::loopbackOptions(2);
    o.upgradeDir = ::testing::TempDir();
    o.statusFile =
        ::testing::TempDir() + "kvx-devsim-status-" + std::to_string(::getpid()) + ".txt";
    devsim::Simulator sim(o);
    std::string error;
    ASSERT_TRUE(sim.start(&error)) << error;
    KVX_SetMappingFile(o.statusFile.c_str());

    KVX_HANDLE h = KVX_F_MPI_MON_DNP_CreateDevNetPortServer("relay", 8300, "pemrod", "pemrod", 1);
    ASSERT_NE(h, 0);
    uint16_t local = 0;
    EXPECT_EQ(KVX_F_MPI_MON_DNP_AddPortByChNo(h, "no-such-uid", 1, &local, 2000), KVX_ERR_UID);
    EXPECT_EQ(KVX_F_MPI_MON_DNP_AddPortByChNo(h + 100, "devsim-uuid-000001", 1, &local, 2000),
              KVX_ERR_HANDLE);
    ASSERT_EQ(KVX_F_MPI_MON_DNP_AddPortByChNo(h, "devsim-uuid-000001", 1, &local, 2000), KVX_OK);
    ASSERT_NE(local, 0);

    ASSERT_EQ(SDK_Init(nullptr, nullptr), 1);
    SDK_DEVICEINFO info{};
    int32_t id = SDK_Login("127.0.0.1", local, "admin", "admin", &info, nullptr, 0, nullptr);
    ASSERT_NE(id, 0);
    char version[64] = {};
    EXPECT_EQ(SDK_QueryAbility(id, SDK_ABILITY_VERSION, version, sizeof version, nullptr, 1000), 1);
    const char rec[] = "through the relay";
    EXPECT_EQ(SDK_SetDevConfig(id, 300, 0, rec, sizeof rec, 2000), 1);
    {
        // The record landed on the device the UID names, not on its neighbour.
        auto& dev = sim.device(1);
        std::lock_guard<std::mutex> lock(dev.mutex);
        EXPECT_EQ(dev.records.count({300u, 0}), 1u);
        auto& other = sim.device(0);
        std::lock_guard<std::mutex> lock0(other.mutex);
        EXPECT_EQ(other.records.count({300u, 0}), 0u);
    }
    SDK_Logout(id);
    SDK_Cleanup();

    EXPECT_EQ(KVX_F_MPI_MON_DNP_DelPort(h, local), KVX_OK);
    EXPECT_FALSE(canConnect(local));
    EXPECT_EQ(KVX_F_MPI_MON_DNP_DelPort(h, local), KVX_ERR_NO_MAPPING);
    EXPECT_EQ(KVX_F_MPI_MON_DNP_DelPort(h, 0), KVX_ERR_NO_MAPPING);
    EXPECT_EQ(KVX_DestroyDevNetPortServer(h), KVX_OK);
    EXPECT_EQ(KVX_F_MPI_MON_DNP_DelPort(h, 1), KVX_ERR_HANDLE);
    KVX_SetMappingFile(nullptr);
    std::remove(o.statusFile.c_str());
}

}  // namespace
