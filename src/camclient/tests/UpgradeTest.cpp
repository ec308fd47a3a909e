// Firmware upgrade sessions against a scripted device on loopback.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LogCapture.h"
#include "camclient/CQELSdkManger.h"
#include "camclient/QELSdkCodec.h"
#include "testing/TempDir.h"

using namespace QELSDK;
using Clock = std::chrono::steady_clock;

namespace {

struct Step {
    unsigned code;
    int value;
    bool operator==(const Step& o) const { return code == o.code && value == o.value; }
};
std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << s.code << "/" << s.value;
}

struct CallLog {
    std::mutex m;
    std::vector<Step> steps;
    static int onProgress(unsigned cbArg, unsigned code, int value, void* user) {
        auto* self = static_cast<CallLog*>(user);
        EXPECT_EQ(cbArg, 77u);
        std::lock_guard<std::mutex> l(self->m);
        self->steps.push_back({code, value});
        return 0;
    }
};

// What the scripted device does.
struct DeviceScript {
    uint16_t loginReplyType = kTypeUpgradeLoginRep;
    uint16_t fileReplyType = kTypeUpgradeFileRep;
    int fileReplyLen = 544;
    long closeAfterBytes = -1;  // close while receiving the file
    std::vector<int> progress;  // progress words after the file
    int silentAfterMs = 0;      // stay connected and silent this long at the end
};

// What the device saw.
struct DeviceSeen {
    std::string user, password, name;
    uint32_t kind = 0, size = 0;
    std::vector<uint8_t> file;
};

bool readAll(int fd, void* buf, size_t n) {
    size_t got = 0;
    while (got < n) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) {
            return false;
        }
        ssize_t r = recv(fd, static_cast<char*>(buf) + got, n - got, 0);
        if (r <= 0) {
            return false;
        }
        got += static_cast<size_t>(r);
    }
    return true;
}

class FakeUpgradeDevice {
public:
    explicit FakeUpgradeDevice(DeviceScript script) : m_script(std::move(script)) {
        m_listen = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listen, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(m_listen, 1);
        socklen_t len = sizeof a;
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&a), &len);
        m_port = ntohs(a.sin_port);
        m_thread = std::thread([this] { run(); });
    }
    ~FakeUpgradeDevice() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        close(m_listen);
    }
    uint16_t port() const { return m_port; }
    const DeviceSeen& seen() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_seen;
    }

private:
    void run() {
        pollfd p{m_listen, POLLIN, 0};
        if (poll(&p, 1, 5000) <= 0) {
            return;
        }
        int fd = accept(m_listen, nullptr, nullptr);
        if (fd < 0) {
            return;
        }
        serve(fd);
        close(fd);
    }
    void serve(int fd) {
        NETMSGPACKET pk;
        if (!readAll(fd, &pk, 544) || pk.head.type != kTypeUpgradeLoginReq) {
            return;
        }
        m_seen.user = fieldText(reinterpret_cast<char*>(pk.raw + 12), 16);
        m_seen.password = fieldText(reinterpret_cast<char*>(pk.raw + 28), 16);
        pk.head.type = m_script.loginReplyType;
        pk.head.id0 = 0x1111;
        send(fd, &pk, 544, MSG_NOSIGNAL);
        if (!readAll(fd, &pk, 544) || pk.head.type != kTypeUpgradeFileReq) {
            return;
        }
        qel_UPGRADEFILEINFO info;
        std::memcpy(&info, pk.head.payload, sizeof info);
        m_seen.kind = info.kind;
        m_seen.size = info.size;
        m_seen.name = fieldText(info.name, sizeof info.name);
        pk.head.type = m_script.fileReplyType;
        send(fd, &pk, m_script.fileReplyLen, MSG_NOSIGNAL);
        if (m_script.fileReplyLen != 544 || m_script.fileReplyType != kTypeUpgradeFileRep) {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return;
        }
        std::vector<uint8_t> buf(65536);
        while (m_seen.file.size() < info.size) {
            if (m_script.closeAfterBytes >= 0 &&
                static_cast<long>(m_seen.file.size()) >= m_script.closeAfterBytes) {
                return;
            }
            size_t want = std::min<size_t>(buf.size(), info.size - m_seen.file.size());
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5000) <= 0) {
                return;
            }
            ssize_t r = recv(fd, buf.data(), want, 0);
            if (r <= 0) {
                return;
            }
            m_seen.file.insert(m_seen.file.end(), buf.begin(), buf.begin() + r);
        }
        for (int v : m_script.progress) {
            NETMSGPACKET rep;
            std::memset(&rep, 0, sizeof rep);
            rep.head.magic = kPacketMagic;
            rep.head.type = kTypeUpgradeFileRep;
            rep.head.progress = static_cast<uint16_t>(v);
            send(fd, &rep, 544, MSG_NOSIGNAL);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        if (m_script.silentAfterMs) {
            std::this_thread::sleep_for(std::chrono::milliseconds(m_script.silentAfterMs));
        }
    }

    DeviceScript m_script;
    DeviceSeen m_seen;
    int m_listen = -1;
    uint16_t m_port = 0;
    std::thread m_thread;
};

class Upgrade : public ::testing::Test {
protected:
    void SetUp() override {
        mgr = CQELSdkManger::Instance();
        auto& s = mgr->settings();
        s.pauseAfterTransferMs = 20;
        s.progressReplySec = 1;
        s.loginReplySec = 1;
        s.fileInfoReplySec = 1;
        s.progressLimitSec = 600;
        m_tmp = std::make_unique<orlextest::TempDir>("camc-upgrade");
        tmp = m_tmp->path();
    }
    void TearDown() override { m_tmp.reset(); }

    std::string makeFile(const std::string& name, size_t size) {
        std::string path = tmp + "/" + name;
        std::ofstream f(path, std::ios::binary);
        for (size_t i = 0; i < size; ++i) {
            f.put(static_cast<char>((i * 31 + 7) & 0xFF));
        }
        return path;
    }
    qel_IPCAMIFNO target(uint16_t port) {
        qel_IPCAMIFNO t;
        std::memset(&t, 0, sizeof t);
        t.port = port;
        std::memcpy(t.ip, "127.0.0.1", 9);
        std::memcpy(t.user, "upgrader", 8);
        std::memcpy(t.password, "pw-0123456789abc", 16);
        return t;
    }

    CQELSdkManger* mgr = nullptr;
    std::unique_ptr<orlextest::TempDir> m_tmp;
    std::string tmp;
};

const std::vector<Step> kUntilTransfer = {{1002, 2},  {1004, 5},  {1007, 10}, {1011, 18},
                                          {1011, 30}, {1012, 30}, {1013, 30}, {1014, 30}};

std::vector<Step> join(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_F(Upgrade, CallbackSequences) {
    struct Case {
        const char* name;
        DeviceScript script;
        int rc;
        std::vector<Step> steps;
    } cases[] = {
        {"101 right after the file",
         {0x0102, 0x2102, 544, -1, {101}, 0},
         0,
         join(kUntilTransfer, {{1016, 99}, {1017, 100}})},
        {"50 then 101",
         {0x0102, 0x2102, 544, -1, {50, 101}, 0},
         0,
         join(kUntilTransfer, {{1016, 37},
                               {1016, 44},
                               {1016, 51},
                               {1016, 58},
                               {1016, 65},
                               {1016, 99},
                               {1017, 100}})},
        {"100 then silence",
         {0x0102, 0x2102, 544, -1, {100}, 1500},
         0,
         join(kUntilTransfer, {{1016, 37},
                               {1016, 44},
                               {1016, 51},
                               {1016, 58},
                               {1016, 65},
                               {1016, 72},
                               {1016, 79},
                               {1016, 86},
                               {1016, 93},
                               {1016, 100},
                               {1015, -8},
                               {1017, 100}})},
        {"falling progress counts once",
         {0x0102, 0x2102, 544, -1, {20, 10, 20, 101}, 0},
         0,
         join(kUntilTransfer, {{1016, 37}, {1016, 44}, {1016, 44}, {1016, 99}, {1017, 100}})},
        {"progress beyond 101 is invalid",
         {0x0102, 0x2102, 544, -1, {30, 5000}, 0},
         -1,
         join(kUntilTransfer, {{1016, 37}, {1016, 44}, {1016, 51}, {1015, -8}})},
        {"closed after 5 percent",
         {0x0102, 0x2102, 544, -1, {5}, 0},
         -1,
         join(kUntilTransfer, {{1015, -8}})},
        {"login reply of another type",
         {0x0103, 0x2102, 544, -1, {}, 0},
         -1,
         {{1002, 2}, {1003, -2}}},
        {"file reply of another type",
         {0x0102, 0x2103, 544, -1, {}, 0},
         -1,
         {{1002, 2}, {1004, 5}, {1006, -4}}},
        {"short file reply",
         {0x0102, 0x2102, 100, -1, {}, 0},
         -1,
         {{1002, 2}, {1004, 5}, {1006, -4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = makeFile("fw.bin", 10000);
        FakeUpgradeDevice dev(c.script);
        CallLog log;
        qel_IPCAMIFNO t = target(dev.port());
        EXPECT_EQ(mgr->_prepareUpgrade(t, path, &CallLog::onProgress, 77, &log), c.rc);
        EXPECT_EQ(log.steps, c.steps);
        const DeviceSeen& seen = dev.seen();
        EXPECT_EQ(seen.user, "upgrader");
        EXPECT_EQ(seen.password, "pw-0123456789abc");
        if (c.steps.size() > 3) {
            EXPECT_EQ(seen.kind, 4u);
            EXPECT_EQ(seen.size, 10000u);
            EXPECT_EQ(seen.name, "appfw.bin");
            EXPECT_EQ(seen.file.size(), 10000u);
        }
    }
}

TEST_F(Upgrade, ConnectFailureAndPreparation) {
    CallLog log;
    // A port nobody listens on.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    std::string path = makeFile("fw.bin", 100);
    EXPECT_EQ(mgr->_prepareUpgrade(target(ntohs(a.sin_port)), path, &CallLog::onProgress, 77, &log),
              -1);
    EXPECT_EQ(log.steps, (std::vector<Step>{{1018, 0}}));

    log.steps.clear();
    EXPECT_EQ(mgr->_prepareUpgrade(target(0), path, &CallLog::onProgress, 77, &log), -1);
    EXPECT_EQ(mgr->_prepareUpgrade(target(1), "", &CallLog::onProgress, 77, &log), -2);
    EXPECT_EQ(mgr->_prepareUpgrade(target(1), tmp + "/missing.bin", &CallLog::onProgress, 77, &log),
              -3);
    EXPECT_EQ(
        mgr->_prepareUpgrade(target(1), makeFile("empty.bin", 0), &CallLog::onProgress, 77, &log),
        -3);
    EXPECT_EQ(mgr->_prepareUpgrade(target(1), tmp, &CallLog::onProgress, 77, &log),
              -3);  // a folder
    EXPECT_TRUE(log.steps.empty());
    qel_IPCAMIFNO wordOnly = target(0);
    wordOnly.reserved = 1;  // the whole 32-bit word counts
    EXPECT_EQ(mgr->_checkUpgrade(wordOnly, path, nullptr), 0);
}

TEST_F(Upgrade, FileShorterThanAnnouncedFails) {
    std::string path = makeFile("fw.bin", 10000);
    FakeUpgradeDevice dev({0x0102, 0x2102, 544, 10000, {101}, 0});
    qel_IPCAMIFNO t = target(dev.port());
    qel_UPGRADEFILEINFO info = makeFileInfo(path, 12000);  // the file shrank since
    CallLog log;
    EXPECT_EQ(mgr->_upgradeFirmware(&t, &info, path.c_str(), &CallLog::onProgress, 77, &log, 2),
              -1);
    EXPECT_EQ(log.steps, (std::vector<Step>{{1002, 2}, {1004, 5}, {1007, 10}, {1009, -6}}));
}

TEST_F(Upgrade, DeviceClosingMidTransfer) {
    std::string path = makeFile("big.bin", 32 << 20);
    FakeUpgradeDevice dev({0x0102, 0x2102, 544, 64 << 10, {101}, 0});
    CallLog log;
    EXPECT_EQ(mgr->_prepareUpgrade(target(dev.port()), path, &CallLog::onProgress, 77, &log), -1);
    ASSERT_FALSE(log.steps.empty());
    EXPECT_EQ(log.steps.back(), (Step{1010, -7}));
    for (const Step& s : log.steps) {
        EXPECT_NE(s.code, 1013u);
    }
}

TEST_F(Upgrade, SilentDeviceBetween20And98GivesUpAtTheLimit) {
    mgr->settings().progressLimitSec = 2;
    std::string path = makeFile("fw.bin", 10000);
    FakeUpgradeDevice dev({0x0102, 0x2102, 544, -1, {50}, 2500});
    CallLog log;
    auto start = Clock::now();
    EXPECT_EQ(mgr->_prepareUpgrade(target(dev.port()), path, &CallLog::onProgress, 77, &log), -1);
    auto took = Clock::now() - start;
    EXPECT_EQ(log.steps.back(), (Step{1015, -8}));
    EXPECT_GE(took, std::chrono::milliseconds(1900));
    EXPECT_LT(took, std::chrono::milliseconds(4500));
}

TEST_F(Upgrade, ReplyWaitsUseRealSeconds) {
    // A device that never answers the login: the 1 s wait is 1 s, not hundreds.
    int ls = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(ls, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(ls, 1);
    socklen_t len = sizeof a;
    getsockname(ls, reinterpret_cast<sockaddr*>(&a), &len);
    std::string path = makeFile("fw.bin", 100);
    CallLog log;
    auto start = Clock::now();
    EXPECT_EQ(mgr->_prepareUpgrade(target(ntohs(a.sin_port)), path, &CallLog::onProgress, 77, &log),
              -1);
    auto took = Clock::now() - start;
    EXPECT_EQ(log.steps, (std::vector<Step>{{1002, 2}, {1003, -2}}));
    EXPECT_GE(took, std::chrono::milliseconds(950));
    EXPECT_LT(took, std::chrono::milliseconds(2500));
    close(ls);
}

TEST_F(Upgrade, PasswordNeverLogged) {
    LogCapture capture;
    std::string path = makeFile("fw.bin", 10000);
    FakeUpgradeDevice dev({0x0102, 0x2102, 544, -1, {101}, 0});
    CallLog log;
    EXPECT_EQ(mgr->_prepareUpgrade(target(dev.port()), path, &CallLog::onProgress, 77, &log), 0);
    std::string text = capture.text();
    EXPECT_NE(text.find("firmware upgrade of 127.0.0.1"), std::string::npos) << text;
    EXPECT_EQ(text.find("pw-0123456789abc"), std::string::npos) << text;
}

TEST_F(Upgrade, ThrowingCallbackDoesNotStopTheSession) {
    std::string path = makeFile("fw.bin", 10000);
    FakeUpgradeDevice dev({0x0102, 0x2102, 544, -1, {101}, 0});
    static std::vector<unsigned> codes;
    codes.clear();
    auto cb = [](unsigned, unsigned code, int, void*) -> int {
        codes.push_back(code);
        throw std::runtime_error("caller fault");
    };
    EXPECT_EQ(mgr->_prepareUpgrade(target(dev.port()), path, cb, 0, nullptr), 0);
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), 1017u);
}

TEST_F(Upgrade, LargeFileProgressRises) {
    // 32 MiB: the percentages never overflow and rise from 10 to 30.
    std::string path = tmp + "/large.bin";
    {
        std::ofstream f(path, std::ios::binary);
        std::vector<char> block(1 << 20, 'x');
        for (int i = 0; i < 32; ++i) {
            f.write(block.data(), block.size());
        }
    }
    FakeUpgradeDevice dev({0x0102, 0x2102, 544, -1, {101}, 0});
    CallLog log;
    EXPECT_EQ(mgr->_prepareUpgrade(target(dev.port()), path, &CallLog::onProgress, 77, &log), 0);
    std::vector<int> transfer;
    for (const Step& s : log.steps) {
        if (s.code == 1011) {
            transfer.push_back(s.value);
        }
    }
    std::vector<int> want;
    for (int v = 11; v <= 30; ++v) {
        want.push_back(v);
    }
    EXPECT_EQ(transfer, want);
}

}  // namespace
