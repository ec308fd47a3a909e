// camclient end to end against the device simulator in a device namespace:
// searches of every generation, every search-channel command, firmware
// upgrades with the simulator's fault modes, and the exported functions'
// hand-over to the device SDK stand-in.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkApi.h"
#include "camclient/QELSdkCodec.h"
#include "platform/kvx/KvxMpiMonTsp.h"
#include "testing/DevsimLab.h"
#include "testing/NetnsLab.h"
#include "testing/Wait.h"

using namespace QELSDK;
using Clock = std::chrono::steady_clock;
using orlextest::DevsimDevice;
using orlextest::DevsimLab;
using orlextest::NetnsLab;

namespace {

struct Records {
    std::mutex m;
    std::vector<QELDEVSEARCHINFOREQ> list;
    int ends = 0;
    static int cb(QELDEVSEARCHINFOREQ* r, void* user) {
        auto* self = static_cast<Records*>(user);
        std::lock_guard<std::mutex> l(self->m);
        if (r) {
            self->list.push_back(*r);
        } else {
            ++self->ends;
        }
        return 0;
    }
    // Waits for the end call of an asynchronous search.
    bool waitEnd(int ms) {
        return orlextest::waitFor(
            [this] {
                std::lock_guard<std::mutex> l(m);
                return ends != 0;
            },
            ms);
    }
};

// devsim's journal lines of device 0 without their "device 0 " prefix.
std::vector<std::string> requestsOf(const std::vector<std::string>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) {
        if (l.rfind("device 0 ", 0) == 0) {
            out.push_back(l.substr(9));
        }
    }
    return out;
}

class Devsim : public ::testing::Test {
protected:
    void SetUp() override {
        if (!NetnsLab::available()) {
            GTEST_SKIP() << "needs root for network namespaces";
        }
        if (access(NetnsLab::buildProgram("devsim").c_str(), X_OK) != 0) {
            GTEST_SKIP() << "devsim is not built";
        }
        lab = std::make_unique<NetnsLab>(1);
        ASSERT_TRUE(lab->ok());
        mgr = CQELSdkManger::Instance();
        // The manager lives as long as the process: every case starts it from its
        // defaults (the previous case left the stop signal raised and settings changed).
        mgr->workers().reset();
        mgr->settings() = CQELSdkSettings();
        mgr->setSearchMode(4);
        mgr->setLastError(0);
        mgr->SetLocalNicAddr(NetnsLab::stationAddr());
        KVX_SetMappingFile(nullptr);
    }
    // Ends and joins the workers the exports started (what QELSDK_Destroy does).
    void TearDown() override {
        if (mgr) {
            mgr->workers().stopAndJoin(3000);
        }
    }
    void startSim(int count, const std::vector<std::string>& extra = {},
                  const std::string& deviceWords = std::string()) {
        sim = std::make_unique<DevsimLab>(*lab, count, extra, deviceWords);
        ASSERT_TRUE(sim->ok());
    }
    std::set<uint32_t> simIds() const {
        std::set<uint32_t> ids;
        for (auto& d : sim->devices()) {
            ids.insert(d.id0 << 16 | d.id1);
        }
        return ids;
    }
    static std::set<uint32_t> idsOf(const std::vector<QELDEVSEARCHINFOREQ>& list) {
        std::set<uint32_t> ids;
        for (auto& r : list) {
            ids.insert(static_cast<uint32_t>(r.id0) << 16 | r.id1);
        }
        return ids;
    }

    std::unique_ptr<NetnsLab> lab;
    std::unique_ptr<DevsimLab> sim;
    CQELSdkManger* mgr = nullptr;
};

TEST_F(Devsim, PacketSearchesWithNoisyDevices) {
    // Device 0 adds every kind of noise to its replies.
    startSim(4, {"--fault", "dup@0", "--fault", "type0@0", "--fault", "foreign@0", "--fault",
                 "wrong-type@1", "--fault", "bad-length@2", "--fault", "bad-magic@3"});
    for (int generation : {3, 2}) {
        SCOPED_TRACE(generation);
        Records r;
        if (generation == 3) {
            mgr->_searchDevicesV3(&Records::cb, &r, 3000);
        } else {
            mgr->_searchDevicesV2(&Records::cb, &r, 1000);
        }
        EXPECT_EQ(r.ends, 1);
        // A reply of another id is another device to a search; all else is dropped.
        std::set<uint32_t> want = simIds();
        const DevsimDevice& d0 = sim->devices()[0];
        want.insert(static_cast<uint32_t>(d0.id0 ^ 0x8000) << 16 | d0.id1);
        EXPECT_EQ(r.list.size(), 5u);  // none twice
        EXPECT_EQ(idsOf(r.list), want);
        EXPECT_EQ(mgr->searchMode(), generation == 3 ? 4 : 3);
        for (auto& rec : r.list) {
            EXPECT_STREQ(rec.payload.ip, NetnsLab::deviceAddr(0).c_str());
        }
    }
}

TEST_F(Devsim, LateAndMissingDevices) {
    startSim(3, {"--fault", "late=1500@1", "--fault", "missing@2"});
    Records r;
    mgr->_searchDevicesV2(&Records::cb, &r, 1000);  // device 1 answers after the search
    EXPECT_EQ(r.ends, 1);
    ASSERT_EQ(r.list.size(), 1u);
    EXPECT_EQ(r.list[0].id0, sim->devices()[0].id0);
}

struct TextRecords {
    std::vector<std::pair<std::string, uint16_t>> devices;
    int ends = 0;
    static int cb(qel_PRODUCTINFO* p, qel_INETCONFIG* n, void* user) {
        auto* self = static_cast<TextRecords*>(user);
        if (!p && !n) {
            ++self->ends;
        } else {
            self->devices.push_back({n->ip, n->port});
        }
        return 0;
    }
};

TEST_F(Devsim, TextProbeSearch) {
    startSim(3, {"--fault", "text-case@1", "--fault", "dup@0"});
    TextRecords r;
    mgr->_searchDevicesText(&TextRecords::cb, &r, 2500);
    EXPECT_EQ(r.ends, 1);
    std::set<std::pair<std::string, uint16_t>> unique(r.devices.begin(), r.devices.end());
    EXPECT_EQ(unique.size(), r.devices.size());  // none twice
    std::set<uint16_t> ports;
    for (auto& d : r.devices) {
        ports.insert(d.second);
    }
    std::set<uint16_t> want;
    for (auto& d : sim->devices()) {
        want.insert(d.port);
    }
    EXPECT_EQ(ports, want);
}

TEST_F(Devsim, SearchChannelCommands) {
    startSim(2, {"--reboot-ms", "1500"});
    const DevsimDevice& d = sim->devices()[0];
    const uint16_t id[2] = {d.id0, d.id1};

    // Read the parameters and the key.
    QELDEVSEARCHINFOREQ rec;
    std::memset(&rec, 0, sizeof rec);
    rec.id0 = d.id0;
    rec.id1 = d.id1;
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 1024, nullptr, 0, &rec.payload, 488, 1000), 0);
    EXPECT_EQ(fieldText(rec.payload.devName, 24), "devsim-000");
    char key[76] = {};
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 1280, nullptr, 0, key, 76, 1000), 0);
    EXPECT_STREQ(key, "KEY-000000");

    // Key write, read back.
    char newKey[76] = {};
    std::snprintf(newKey, sizeof newKey, "station-key-%d", 42);
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 1281, newKey, 76, nullptr, 0, 1000), 0);
    std::memset(key, 0, sizeof key);
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 1280, nullptr, 0, key, 76, 1000), 0);
    EXPECT_STREQ(key, newKey);

    // Factory data: the MAC digits land after the last '-' of the device number.
    QELDEVPAYLOAD w = rec.payload;
    copyText(w.mac, sizeof w.mac, "0A-1B-2C-3D-4E-5F", 17);
    copyText(w.devNo, sizeof w.devNo, "FAC-LINE-000000000000", 21);
    copyText(w.devName, sizeof w.devName, "line-7", 6);
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 1025, &w, 488, nullptr, 0, 1000), 0);
    QELDEVPAYLOAD back;
    std::memset(&back, 0, sizeof back);
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 1024, nullptr, 0, &back, 488, 1000), 0);
    EXPECT_EQ(fieldText(back.devNo, 64), "FAC-LINE-0A1B2C3D4E5F");
    EXPECT_EQ(fieldText(back.devName, 24), "line-7");

    // Network change: later search replies carry the new address.
    QELDEVPAYLOAD net = rec.payload;
    copyText(net.ip, sizeof net.ip, "10.99.5.5", 9);
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 1027, &net, 488, nullptr, 0, 1000), 0);
    Records r;
    mgr->_searchDevicesV2(&Records::cb, &r, 600);
    bool found = false;
    for (auto& x : r.list) {
        if (x.id0 == d.id0) {
            found = fieldText(x.payload.ip, 16) == "10.99.5.5";
        }
    }
    EXPECT_TRUE(found);

    // Reboot: answered, then silent for a while.
    ASSERT_EQ(QELSDK_AdvDeviceConfig(id, 4097, &net, 488, nullptr, 0, 1000), 0);
    EXPECT_EQ(QELSDK_AdvDeviceConfig(id, 1280, nullptr, 0, key, 76, 500), -101);
    EXPECT_EQ(QELSDK_GetLastError(), -101);
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
    EXPECT_EQ(QELSDK_AdvDeviceConfig(id, 1280, nullptr, 0, key, 76, 1000), 0);

    // The other device was never touched.
    const uint16_t other[2] = {sim->devices()[1].id0, sim->devices()[1].id1};
    ASSERT_EQ(QELSDK_AdvDeviceConfig(other, 1280, nullptr, 0, key, 76, 1000), 0);
    EXPECT_STREQ(key, "KEY-000001");
}

TEST_F(Devsim, NoisyRepliesNeverAnswerAConfiguration) {
    // type 0 and foreign replies come first; only the device's own reply counts.
    startSim(1, {"--fault", "type0", "--fault", "foreign", "--fault", "wrong-type"});
    const DevsimDevice& d = sim->devices()[0];
    const uint16_t id[2] = {d.id0, d.id1};
    char key[76] = {};
    EXPECT_EQ(QELSDK_AdvDeviceConfig(id, 1280, nullptr, 0, key, 76, 1000), 0);
    EXPECT_STREQ(key, "KEY-000000");
    const uint16_t nobody[2] = {0x7777, 0x7777};
    EXPECT_EQ(QELSDK_AdvDeviceConfig(nobody, 1280, nullptr, 0, key, 76, 600), -101);
}

// ---- firmware upgrade ----

struct Progress {
    std::mutex m;
    std::vector<std::pair<unsigned, int>> steps;
    bool done = false;
    static int cb(unsigned, unsigned code, int value, void* user) {
        auto* self = static_cast<Progress*>(user);
        std::lock_guard<std::mutex> l(self->m);
        self->steps.push_back({code, value});
        if (code == 1017 || code == 1015 || code == 1018 ||
            (code >= 1001 && code <= 1010 && value < 0)) {
            self->done = true;
        }
        return 0;
    }
};

std::string writeFirmware(const std::string& dir, size_t size) {
    std::string path = dir + "/cam_fw.bin";
    std::ofstream f(path, std::ios::binary);
    for (size_t i = 0; i < size; ++i) {
        f.put(static_cast<char>(i * 13 + 5));
    }
    return path;
}

qel_IPCAMIFNO targetOf(const DevsimDevice& d) {
    qel_IPCAMIFNO t;
    std::memset(&t, 0, sizeof t);
    t.port = d.port;
    copyText(t.ip, sizeof t.ip, NetnsLab::deviceAddr(0).c_str(), 16);
    copyText(t.user, sizeof t.user, "admin", 5);
    copyText(t.password, sizeof t.password, "admin", 5);
    return t;
}

TEST_F(Devsim, UpgradeEndToEnd) {
    startSim(1, {"--upgrade-step-ms", "5"});
    mgr->settings().pauseAfterTransferMs = 50;
    std::string fw = writeFirmware(sim->dir(), 300000);
    qel_IPCAMIFNO t = targetOf(sim->devices()[0]);
    Progress p;
    // Asynchronous: returns at once, progress through the callback.
    ASSERT_EQ(QELSDK_FirewareUpgrade(&t, fw.c_str(), &Progress::cb, 5, &p), 0);
    for (int i = 0; i < 1000; ++i) {
        {
            std::lock_guard<std::mutex> l(p.m);
            if (p.done) {
                break;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    mgr->workers().stopAndJoin(3000);
    std::lock_guard<std::mutex> l(p.m);
    ASSERT_FALSE(p.steps.empty());
    EXPECT_EQ(p.steps.back(), (std::pair<unsigned, int>{1017, 100}));
    std::vector<int> device;
    for (auto& s : p.steps) {
        if (s.first == 1016) {
            device.push_back(s.second);
        }
    }
    EXPECT_EQ(device, (std::vector<int>{37, 44, 51, 58, 65, 72, 79, 86, 93, 100, 99}));
    // The simulator stored the file under its name, byte for byte.
    std::string stored = sim->upgradeDir() + "/dev000-1-appcam_fw.bin";
    struct stat st;
    ASSERT_EQ(stat(stored.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 300000);
    EXPECT_EQ(std::system(("cmp -s " + stored + " " + fw).c_str()), 0);
}

TEST_F(Devsim, UpgradeFaultModes) {
    struct Case {
        const char* name;
        const char* fault;
        int rc;
        std::pair<unsigned, int> last;
        std::pair<unsigned, int> orLast;  // another end the timing allows
    } cases[] = {
        {"login reply of another type", "upgrade-login-type", -1, {1003, -2}, {1003, -2}},
        // The device's close meets either a piece still being sent or, when every piece was
        // already in the socket buffers, the wait for progress.
        {"closed during the file", "upgrade-close=100000", -1, {1010, -7}, {1015, -8}},
        {"closed during progress", "progress-close=50", -1, {1015, -8}, {1015, -8}},
        {"silent during progress", "progress-stall=40", -1, {1015, -8}, {1015, -8}},
        {"progress skips to 50", "progress-skip", 0, {1017, 100}, {1017, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.reset();
        startSim(1, {"--upgrade-step-ms", "5", "--fault", c.fault});
        mgr->settings().pauseAfterTransferMs = 20;
        mgr->settings().progressReplySec = 1;
        mgr->settings().progressLimitSec = 2;
        std::string fw = writeFirmware(sim->dir(), 200000);
        qel_IPCAMIFNO t = targetOf(sim->devices()[0]);
        Progress p;
        // Synchronous form with a callback of our own through the manager.
        EXPECT_EQ(mgr->_prepareUpgrade(t, fw, &Progress::cb, 0, &p), c.rc);
        ASSERT_FALSE(p.steps.empty());
        EXPECT_TRUE(p.steps.back() == c.last || p.steps.back() == c.orLast)
            << p.steps.back().first << ", " << p.steps.back().second;
    }
}

TEST_F(Devsim, UpgradePreparationFailuresAreReported) {
    startSim(1);
    qel_IPCAMIFNO t = targetOf(sim->devices()[0]);
    Progress p;
    EXPECT_EQ(QELSDK_FirewareUpgrade(nullptr, "x", &Progress::cb, 0, &p), -1);
    EXPECT_EQ(QELSDK_FirewareUpgrade(&t, nullptr, &Progress::cb, 0, &p), -1);
    EXPECT_EQ(
        QELSDK_FirewareUpgrade(&t, (sim->dir() + "/missing.bin").c_str(), &Progress::cb, 0, &p),
        -3);
    EXPECT_EQ(QELSDK_GetLastError(), -3);
    EXPECT_EQ(QELSDK_FirewareUpgrade(&t, "", &Progress::cb, 0, &p), -2);
    qel_IPCAMIFNO noPort = t;
    noPort.port = 0;
    EXPECT_EQ(QELSDK_FirewareUpgrade(&noPort, "/etc/hostname", &Progress::cb, 0, &p), -1);
    EXPECT_TRUE(p.steps.empty());
    // Without a callback the upgrade runs on the caller's thread.
    mgr->settings().pauseAfterTransferMs = 20;
    std::string fw = writeFirmware(sim->dir(), 50000);
    EXPECT_EQ(QELSDK_FirewareUpgrade(&t, fw.c_str(), nullptr, 0, nullptr), 0);
}

// ---- exported functions over the device SDK stand-in ----

class DevsimSdk : public Devsim {
protected:
    void SetUp() override {
        Devsim::SetUp();
        if (IsSkipped()) {
            return;
        }
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        EXPECT_EQ(QELSDK_Init(), 1);
        restartSim({});
    }
    // (Re)starts devsim (two channels) with extra arguments and logs in again.
    void restartSim(const std::vector<std::string>& extra) {
        if (login) {
            QELSDK_Logout(login);
        }
        login = 0;
        sim.reset();
        std::vector<std::string> args = {"--no-alarm-on-listen"};
        args.insert(args.end(), extra.begin(), extra.end());
        startSim(1, args, "channels=2");
        const DevsimDevice& d = sim->devices()[0];
        login = QELSDK_Login(NetnsLab::deviceAddr(0).c_str(), d.port, "admin", "admin");
        ASSERT_NE(login, 0);
    }
    void TearDown() override {
        if (login) {
            QELSDK_Logout(login);
        }
        if (!IsSkipped()) {
            QELSDK_Destroy();
        }
        Devsim::TearDown();
    }
    int login = 0;
};

TEST_F(DevsimSdk, LoginAndVersion) {
    char version[64] = {};
    EXPECT_EQ(QELSDK_QueryDevVersion(login, version, sizeof version), 1);
    EXPECT_STREQ(version, "V1.0.0 build 260101");
}

TEST_F(DevsimSdk, LoginRecordsItsReason) {
    const DevsimDevice& d = sim->devices()[0];
    const std::string ip = NetnsLab::deviceAddr(0);
    struct Case {
        const char* name;
        std::string address;
        int port;
        const char* password;
        bool loggedIn;
        int lastError;
    };
    const Case cases[] = {
        {"refused account", ip, d.port, "wrong", false, -32010},
        {"success", ip, d.port, "admin", true, 0},
        {"nothing listens", ip, d.port + 1, "admin", false, -101},
        {"UID without a relay mapping", "UID-NOT-MAPPED", 9008, "admin", false, -101},
        {"no address", "", 0, "admin", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mgr->setLastError(12345);  // a stale code must not survive the login
        int id = QELSDK_Login(c.address.empty() ? nullptr : c.address.c_str(), c.port, "admin",
                              c.password);
        EXPECT_EQ(id != 0, c.loggedIn);
        EXPECT_EQ(QELSDK_GetLastError(), c.lastError);
        if (id != 0) {
            QELSDK_Logout(id);
        }
    }
}

TEST_F(DevsimSdk, UidLoginThroughTheRelay) {
    // The relay resolves the UID from devsim's own status file.
    const DevsimDevice& d = sim->devices()[0];
    ASSERT_EQ(d.uid, "devsim-uuid-000000");
    KVX_SetMappingFile(sim->statusFile().c_str());
    sim->newRequests();
    int uidLogin = QELSDK_Login(d.uid.c_str(), 1, "admin", "admin");  // the port is not used
    ASSERT_NE(uidLogin, 0);
    char version[64] = {};
    EXPECT_EQ(QELSDK_QueryDevVersion(uidLogin, version, sizeof version), 1);
    EXPECT_STREQ(version, "V1.0.0 build 260101");
    QELSDK_Logout(uidLogin);
    EXPECT_EQ(requestsOf(sim->newRequests()),
              (std::vector<std::string>{"login user=admin", "ability ch=0 type=50", "logout"}));
    // Texts that are not a dotted IPv4 address take the relay path too.
    for (const char* uid : {"255.255.255.255", "10.99.0", "devsim-uuid-999999"}) {
        EXPECT_EQ(QELSDK_Login(uid, d.port, "admin", "admin"), 0) << uid;
    }
    EXPECT_TRUE(sim->newRequests().empty());
}

TEST_F(DevsimSdk, ConfigurationPassThrough) {
    // 260 is the device library's 231, both ways.
    std::vector<uint8_t> rec(64);
    for (size_t i = 0; i < rec.size(); ++i) {
        rec[i] = static_cast<uint8_t>(i + 1);
    }
    EXPECT_EQ(QELSDK_SetDeviceConfig(login, 260, 0, rec.data(), 64), 1);
    std::vector<uint8_t> back(64, 0);
    int retLen = 0;
    EXPECT_EQ(QELSDK_GetDeviceConfig(login, 260, 0, back.data(), 64, &retLen), 1);
    EXPECT_EQ(back, rec);
    EXPECT_EQ(retLen, 64);
    std::vector<uint8_t> raw(64, 0);
    uint32_t rawLen = 0;
    EXPECT_EQ(TESSERA_Transact(login, 231, 0, nullptr, 0, raw.data(), 64, &rawLen, 2000), 1);
    EXPECT_EQ(raw, rec);

    // Every other command sends nothing and says so.
    std::vector<uint8_t> untouched(64, 0xCC);
    for (int cmd : {3, 4, 231, 258, 261, 262, 264, 2048}) {
        EXPECT_EQ(QELSDK_GetDeviceConfig(login, cmd, 0, untouched.data(), 64, nullptr), -1) << cmd;
        EXPECT_EQ(QELSDK_SetDeviceConfig(login, cmd, 0, rec.data(), 64), -1) << cmd;
    }
    EXPECT_EQ(untouched, std::vector<uint8_t>(64, 0xCC));
    EXPECT_EQ(QELSDK_GetLastError(), -1);

    // Calibrations never reset; the full reset goes through and is reported.
    EXPECT_EQ(QELSDK_DeviceCtrl(login, 0xC003, 0, nullptr, 0, 0, 0), -1);
    EXPECT_EQ(QELSDK_DeviceCtrl(login, 0xC004, 0, nullptr, 0, 0, 0), -1);
    EXPECT_EQ(QELSDK_GetDeviceConfig(login, 260, 0, back.data(), 64, &retLen), 1);
    EXPECT_EQ(back, rec);  // still there
    uint8_t buf[8] = {};
    EXPECT_EQ(QELSDK_DeviceCtrl(login, 0xC002, 0, buf, 8, 0, 0), 1);
    std::vector<uint8_t> after(64, 0);
    QELSDK_GetDeviceConfig(login, 260, 0, after.data(), 64, &retLen);
    EXPECT_NE(after, rec);

    qel_TIME t = {2026, 12, 26, 0, 10, 20, 30, 0};
    EXPECT_EQ(QELSDK_SetDTime(login, &t, 32), 1);
    EXPECT_EQ(QELSDK_SetDTime(login, nullptr, 32), -1);
    EXPECT_EQ(QELSDK_SetDTime(0, &t, 32), 0);  // the device library's failure, passed on
}

// What each export asks the device for, as devsim received it: command numbers, stream
// types, channels and times.
TEST_F(DevsimSdk, CallsReachTheDeviceAsAsked) {
    const SDK_TIME from = {2026, 12, 1, 10, 0, 0}, to = {2026, 12, 1, 10, 0, 4};
    const std::string range = " from=2026-12-01T10:00:00 to=2026-12-01T10:00:04";
    std::vector<uint8_t> rec(28, 0x5A), buf(64, 0);
    int retLen = 0;
    int handle = 0;
    auto live = [&](int channel, int sub) {
        handle = QELSDK_VideoRealPlay(login, channel, 0, sub, nullptr, 0, 0);
        ASSERT_NE(handle, 0);
        EXPECT_EQ(QELSDK_VideoStopRealPlay(handle), 1);
    };
    struct Case {
        const char* name;
        std::function<void()> call;
        std::vector<std::string> want;
    } cases[] = {
        {"login",
         [&] {
             int again = QELSDK_Login(NetnsLab::deviceAddr(0).c_str(), sim->devices()[0].port,
                                      "admin", "admin");
             ASSERT_NE(again, 0);
             QELSDK_Logout(again);
         },
         {"login user=admin", "logout"}},
        {"config 260 is 231, channel kept",
         [&] {
             EXPECT_EQ(QELSDK_SetDeviceConfig(login, 260, 1, rec.data(), 28), 1);
             EXPECT_EQ(QELSDK_GetDeviceConfig(login, 260, 1, buf.data(), 64, &retLen), 1);
             EXPECT_EQ(retLen, 28);
         },
         {"set-config ch=1 command=231 len=28", "get-config ch=1 command=231 len=0"}},
        {"other config commands send nothing",
         [&] {
             for (int cmd : {0, 231, 259, 261, 0xC002}) {
                 EXPECT_EQ(QELSDK_GetDeviceConfig(login, cmd, 0, buf.data(), 64, &retLen), -1);
                 EXPECT_EQ(QELSDK_SetDeviceConfig(login, cmd, 0, rec.data(), 28), -1);
             }
         },
         {}},
        {"version is ability 50",
         [&] {
             char v[64] = {};
             EXPECT_EQ(QELSDK_QueryDevVersion(login, v, sizeof v), 1);
         },
         {"ability ch=0 type=50"}},
        {"main stream is 2", [&] { live(1, 0); }, {"live ch=1 stream=2", "stream-stop"}},
        {"sub stream is 3", [&] { live(1, 1); }, {"live ch=1 stream=3", "stream-stop"}},
        {"any other sub stream is 3", [&] { live(0, 7); }, {"live ch=0 stream=3", "stream-stop"}},
        {"playback and its controls",
         [&] {
             handle = QELSDK_PlaybackByTime(login, 1, 1, nullptr, from, to);
             ASSERT_NE(handle, 0);
             for (int cmd : {2, 1, 3, 4}) {
                 EXPECT_EQ(QELSDK_PlayBackControl(handle, 0, cmd, nullptr, 0, nullptr, nullptr), 1)
                     << cmd;
             }
             const int in[3] = {9, 3, 0};
             EXPECT_EQ(QELSDK_PlayBackControl(handle, 0, 6, in, 12, nullptr, nullptr), 1);
             EXPECT_EQ(QELSDK_PlayBackControl(handle, 0, 5, in, 12, nullptr, nullptr), 0);
             int64_t played = 0;
             int len = 8;
             EXPECT_EQ(QELSDK_PlayBackControl(handle, 0, 7, nullptr, 0, &played, &len), 1);
             EXPECT_EQ(QELSDK_StopPlayback(handle), 1);
         },
         {"playback ch=1 stream=1" + range, "playback-ctrl op=1 value=0",
          "playback-ctrl op=2 value=0", "playback-ctrl op=3 value=0", "playback-ctrl op=4 value=0",
          "playback-ctrl op=5 value=3", "stream-stop"}},
        {"playback stream type passed on",
         [&] {
             handle = QELSDK_PlaybackByTime(login, 0, 2, nullptr, from, to);
             ASSERT_NE(handle, 0);
             EXPECT_EQ(QELSDK_StopPlayback(handle), 1);
         },
         {"playback ch=0 stream=2" + range, "stream-stop"}},
        {"download",
         [&] {
             handle =
                 QELSDK_DownloadByTime(login, 1, 2, (sim->dir() + "/pass.bin").c_str(), from, to);
             ASSERT_NE(handle, 0);
             EXPECT_EQ(QELSDK_StopDownload(handle), 0);
         },
         {"download ch=1 type=2" + range, "stream-stop"}},
        {"file search drops the fourth and eighth time fields",
         [&] {
             qel_FINDCOND cond;
             std::memset(&cond, 0, sizeof cond);
             cond.channel = 1;
             cond.fileType = 3;
             cond.from = {2026, 12, 1, 77, 8, 9, 10, 88};
             cond.to = {2026, 12, 1, 77, 20, 21, 22, 88};
             std::vector<qel_FILEINFO> files(4);
             int count = -1;
             EXPECT_NE(QELSDK_FindFileByTime(login, &cond, files.data(), 4, &count, 0), 0);
             EXPECT_EQ(count, 4);
         },
         {"find-file ch=1 type=3 from=2026-12-01T08:09:10 to=2026-12-01T20:21:22"}},
        {"device time",
         [&] {
             qel_TIME t = {2026, 12, 26, 6, 10, 20, 30, 99};
             EXPECT_EQ(QELSDK_SetDTime(login, &t, 32), 1);
         },
         {"set-time time=2026-12-26T10:20:30"}},
        {"full reset",
         [&] { EXPECT_EQ(QELSDK_DeviceCtrl(login, 0xC002, 0, nullptr, 0, 0, 0), 1); },
         {"reset mask=0x80000000"}},
        {"calibrations and unsupported calls send nothing",
         [&] {
             EXPECT_EQ(QELSDK_DeviceCtrl(login, 0xC003, 0, nullptr, 0, 0, 0), -1);
             EXPECT_EQ(QELSDK_DeviceCtrl(login, 0xC004, 0, nullptr, 0, 0, 0), -1);
             EXPECT_EQ(QELSDK_PTZControl(login, 0, 1, 0, 4, 0), -1);
             EXPECT_EQ(QELSDK_AudioStartBroadcast(login, 0), -1);
             EXPECT_EQ(QELSDK_SetupAlarmChan(login, 0), 0);
         },
         {}},
        {"listen", [&] { EXPECT_EQ(QELSDK_StartListen(login), 1); }, {"listen-start"}},
        {"talk",
         [&] {
             handle = QELSDK_AudioStartTalk(login, nullptr);
             ASSERT_NE(handle, 0);
             EXPECT_EQ(QELSDK_AudioStopTalk(handle), 1);
         },
         {"talk ch=0", "stream-stop"}},
    };
    sim->newRequests();  // the fixture's login
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.call();
        EXPECT_EQ(requestsOf(sim->newRequests()), c.want);
    }
}

TEST_F(DevsimSdk, DownloadProgressEndsAtExactly100) {
    // 30 s of recording; the simulator announces the file's size first.
    const SDK_TIME from = {2026, 12, 1, 10, 0, 0}, to = {2026, 12, 1, 10, 0, 30};
    std::string file = sim->dir() + "/dl.bin";
    int dl = QELSDK_DownloadByTime(login, 0, 0, file.c_str(), from, to);
    ASSERT_NE(dl, 0);
    int32_t total = 0, done = 0;
    ASSERT_EQ(SDK_GetDownloadPos(dl, &total, &done), 1);
    ASSERT_GT(total, 0);
    std::vector<int> seen;
    for (int i = 0; i < 300 && (seen.empty() || seen.back() != 100); ++i) {
        seen.push_back(QELSDK_GetDownloadPos(dl));
        ASSERT_GE(seen.back(), 0);
        ASSERT_LE(seen.back(), 100);
        if (seen.size() > 1) {
            ASSERT_GE(seen.back(), seen[seen.size() - 2]);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(seen.back(), 100);
    // Reaching 100 ended the download: the handle is gone and the file is complete.
    EXPECT_EQ(QELSDK_GetDownloadPos(dl), -1);
    EXPECT_EQ(QELSDK_StopDownload(dl), -1);
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, total);
    EXPECT_EQ(QELSDK_GetDownloadPos(0), -1);
}

TEST_F(DevsimSdk, DownloadWithoutATotalHasNoPercentage) {
    restartSim({"--fault", "download-total0"});
    const SDK_TIME from = {2026, 12, 1, 10, 0, 0}, to = {2026, 12, 1, 10, 0, 8};
    std::string file = sim->dir() + "/dl0.bin";
    int dl = QELSDK_DownloadByTime(login, 0, 0, file.c_str(), from, to);
    ASSERT_NE(dl, 0);
    // Without a total the end shows only as bytes that stop coming: wait
    // until the count stays put for a while (bounded).
    int32_t total = -1, done = 0, last = -1;
    int still = 0;
    for (int i = 0; i < 400 && still < 20; ++i) {
        ASSERT_EQ(SDK_GetDownloadPos(dl, &total, &done), 1);
        EXPECT_EQ(QELSDK_GetDownloadPos(dl), -1);  // no division by the zero total
        still = (done > 0 && done == last) ? still + 1 : 0;
        last = done;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(total, 0);
    EXPECT_GT(done, 0);  // the data came all the same
    struct stat st;
    ASSERT_EQ(stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, done);
    EXPECT_EQ(QELSDK_GetDownloadPos(dl), -1);
    EXPECT_EQ(QELSDK_StopDownload(dl), 0);  // never ended by a percentage
}

TEST_F(DevsimSdk, NotSupportedCallsReportFailure) {
    EXPECT_EQ(QELSDK_PTZControl(login, 0, 1, 0, 4, 0), -1);
    EXPECT_EQ(QELSDK_AudioStartBroadcast(login, 0), -1);
    EXPECT_EQ(QELSDK_AudioSendDataToBroadcast(1, "abc", 3), -1);
    uint8_t req[52] = {};
    EXPECT_EQ(QELSDK_CheckBandwidth(req, 0, 0, 0), 0);
    EXPECT_EQ(QELSDK_SetupAlarmChan(login, 0), 0);
    EXPECT_EQ(QELSDK_CloseAlarmChan(0), 0);
    const char* v = QELSDK_Version();
    EXPECT_EQ(std::string(v).rfind("V1.0.001 build ", 0), 0u);
    EXPECT_EQ(v, QELSDK_Version());
    EXPECT_EQ(std::strlen(v), std::strlen("V1.0.001 build Dec 26 2026 09:00:00"));
}

TEST_F(DevsimSdk, LiveVideoTalkAndFiles) {
    for (int sub : {0, 1}) {
        int play = QELSDK_VideoRealPlay(login, 0, 0, sub, nullptr, 0, 0);
        ASSERT_NE(play, 0) << sub;
        std::string rec = sim->dir() + "/live" + std::to_string(sub) + ".bin";
        EXPECT_EQ(QELSDK_VideoRealRecord(play, rec.c_str(), 0), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(QELSDK_VideoStopRealRecord(play), 0);
        EXPECT_EQ(QELSDK_VideoStopRealRecord(play), -1);  // not recording any more
        struct stat st;
        ASSERT_EQ(stat(rec.c_str(), &st), 0);
        EXPECT_GT(st.st_size, 0);
        EXPECT_EQ(QELSDK_CapturePicture(play, (sim->dir() + "/pic.jpg").c_str(), 0), 0);
        EXPECT_EQ(QELSDK_AudioStartPlay(play), 1);
        EXPECT_EQ(QELSDK_AudioStopPlay(play), 1);
        EXPECT_EQ(QELSDK_VideoStopRealPlay(play), 1);
    }
    EXPECT_EQ(QELSDK_VideoRealPlay(login, 99, 0, 0, nullptr, 0, 0), 0);  // no such channel

    int talk = QELSDK_AudioStartTalk(login, nullptr);
    ASSERT_NE(talk, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_GT(TESSERA_GetCounter("talk.sent"), 0);  // local capture reached the device
    EXPECT_EQ(QELSDK_AudioStopTalk(talk), 1);
    TESSERA_SetOption("audio.capture", "0");
    EXPECT_EQ(QELSDK_AudioStartTalk(login, nullptr), 0);  // capture fails: the talk is stopped
    TESSERA_SetOption("audio.capture", "1");

    // Files of a day, and a download of an hour.
    qel_FINDCOND cond;
    std::memset(&cond, 0, sizeof cond);
    cond.tag = 0xABCD;
    cond.from = {2026, 12, 1, 0, 0, 0, 0, 0};
    cond.to = {2026, 12, 1, 0, 23, 59, 59, 0};
    std::vector<qel_FILEINFO> files(16);
    std::memset(files.data(), 0x7F, files.size() * sizeof(qel_FILEINFO));
    int count = -1;
    int find = QELSDK_FindFileByTime(login, &cond, files.data(), 16, &count, 0);
    EXPECT_NE(find, 0);
    ASSERT_GT(count, 0);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(files[i].tag, 0xABCDu);
        EXPECT_LT(std::strlen(files[i].name), sizeof files[i].name);  // terminated
        EXPECT_EQ(files[i].start.reserved3, 0x7F7F7F7F);              // left as it was
        EXPECT_EQ(files[i].start.year, 2026);
    }
    count = -1;
    EXPECT_NE(QELSDK_FindFileByTime(login, &cond, files.data(), 0, &count, 0), 0);
    EXPECT_EQ(count, 0);

    SDK_TIME from = {2026, 12, 1, 10, 0, 0}, to = {2026, 12, 1, 10, 0, 2};
    int pb = QELSDK_PlaybackByTime(login, 0, 0, nullptr, from, to);
    ASSERT_NE(pb, 0);
    EXPECT_EQ(QELSDK_PlayBackControl(pb, 0, 2, nullptr, 0, nullptr, nullptr), 1);
    EXPECT_EQ(QELSDK_PlayBackControl(pb, 0, 1, nullptr, 0, nullptr, nullptr), 1);
    int64_t played = -5;
    int len = 8;
    EXPECT_EQ(QELSDK_PlayBackControl(pb, 0, 7, nullptr, 0, &played, &len), 1);
    EXPECT_GE(played, 0);
    int32_t small = 12345;
    len = 4;
    EXPECT_EQ(QELSDK_PlayBackControl(pb, 0, 7, nullptr, 0, &small, &len), 1);
    EXPECT_EQ(small, 12345);  // left unchanged
    EXPECT_EQ(QELSDK_PlayBackControl(pb, 0, 5, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_EQ(QELSDK_StopPlayback(pb), 1);
}

TEST_F(DevsimSdk, DestroyEndsRunningWork) {
    Records r;
    QELSDK_SearchDevices_V3(&Records::cb, &r, 20000);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto start = Clock::now();
    QELSDK_Logout(login);
    login = 0;
    QELSDK_Destroy();
    EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2000));
    EXPECT_EQ(r.ends, 1);         // the search ended with its end call before Destroy returned
    EXPECT_EQ(QELSDK_Init(), 1);  // and the library starts again
}

}  // namespace
