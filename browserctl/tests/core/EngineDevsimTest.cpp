// The device engine through the real adapter against the device simulator
// on loopback: login with reuse, abilities and records through the
// wrappers with the waits the library sees, logout, a refused login,
// disconnect and reconnect reaching the engine's callbacks, and host names
// resolved through a hosts file of the test's own.

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/tessera/TesseraSdk.h"
#include "testing/Files.h"
#include "testing/OwnNamespace.h"
#include "testing/Wait.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

using kq410test::EngineTest;
using orlextest::waitFor;

// What the library journalled since the last call.
std::vector<std::string> TakeLibraryCalls() {
    std::vector<std::string> lines;
    char line[1024];
    while (TESSERA_NextCall(line, sizeof line) > 0) {
        lines.push_back(line);
    }
    return lines;
}

// The journal lines of one library function.
std::vector<std::string> CallsOf(const std::vector<std::string>& lines, const std::string& name) {
    std::vector<std::string> found;
    for (const std::string& l : lines) {
        if (l.compare(0, name.size() + 1, name + " ") == 0 || l == name) {
            found.push_back(l);
        }
    }
    return found;
}

bool Has(const std::string& line, const std::string& word) {
    return (" " + line + " ").find(" " + word + " ") != std::string::npos;
}

class DevsimEngineTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string list = Dir().file("devices.txt");
        ASSERT_TRUE(orlextest::writeFile(
            list, std::string("name=cam0 channels=4\nname=cam1\nname=cam2\n")));
        devsim::SimOptions o = devsim_test::loopbackOptions(3);
        o.devicesFile = list;
        o.alarmOnListen = false;
        o.upgradeDir = Dir().path();
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        std::string seedError;
        ASSERT_TRUE(m_sim->seedRecords(0, "ability 130 u32@0=1\n", &seedError)) << seedError;
        m_engine = std::make_unique<CCtl>(&m_owner);
        ASSERT_TRUE(m_engine->HasAdapter());
        TESSERA_SetOption("call.journal", "1");
    }
    void TearDown() override {
        TESSERA_SetOption("call.journal", "0");
        TESSERA_SetOption("reconnect.interval.ms", "5000");
        m_engine.reset();
        m_sim.reset();
        EngineTest::TearDown();
    }
    int Port(size_t i) { return m_sim->device(i).port; }
    int Login(size_t device, const char* password, int* login, int* channels) {
        return m_engine->Login("cam", "127.0.0.1", Port(device), "admin", password, login,
                               channels);
    }

    std::unique_ptr<devsim::Simulator> m_sim;
    std::unique_ptr<CCtl> m_engine;
};

TEST_F(DevsimEngineTest, LoginReadsAbilitiesAndRecordsAndLogsOut) {
    ASSERT_EQ(InitEngine(*m_engine), 1);
    int login = 0;
    int channels = 0;
    ASSERT_EQ(Login(0, "admin", &login, &channels), 1);
    EXPECT_GT(login, 0);
    EXPECT_EQ(channels, 4);
    EXPECT_TRUE(CCtlTestAccess::Ability130(*m_engine));
    EXPECT_FALSE(CCtlTestAccess::SingleChannelDevice(*m_engine));
    auto calls = TakeLibraryCalls();
    ASSERT_EQ(CallsOf(calls, "SDK_Login").size(), 1u);
    EXPECT_EQ(CallsOf(calls, "SDK_StartListen").size(), 1u);

    // The same address, port, user and password again: no device contact.
    int again = 0;
    ASSERT_EQ(Login(0, "admin", &again, &channels), 1);
    EXPECT_EQ(again, login);
    EXPECT_TRUE(CallsOf(TakeLibraryCalls(), "SDK_Login").empty());

    // Records and abilities through the wrappers. Of the engine's waits only
    // the page's wait of a record read reaches the library; the adapter
    // fixes the others (the scripted adapter's tests pin what the engine passes).
    std::vector<unsigned char> general(212);
    int returned = 0;
    ASSERT_EQ(
        m_engine->GetDevConfig(login, 1, -1, general.data(), 212, &returned, nullptr, 0, 5000), 1);
    EXPECT_EQ(returned, 212);
    EXPECT_EQ(general[181], 4);  // the general record carries the channel count
    std::vector<unsigned char> ability(24);
    ASSERT_EQ(m_engine->QueryDevAbility(login, 41, ability.data(), 24, &returned), 1);
    EXPECT_EQ(returned, 24);
    std::vector<unsigned char> state(1004);
    ASSERT_EQ(m_engine->QueryDevState(login, 15, state.data(), 1004, &returned), 1);
    std::vector<unsigned char> camera(372, 0);
    ASSERT_EQ(m_engine->GetDevConfig(login, 3, 1, camera.data(), 372, &returned, nullptr, 0, 5000),
              1);
    camera[240] = 77;
    ASSERT_EQ(m_engine->SetDevConfig(login, 3, 1, camera.data(), 372), 1);
    std::vector<unsigned char> back(372, 0);
    ASSERT_EQ(m_engine->GetDevConfig(login, 3, 1, back.data(), 372, &returned, nullptr, 0, 5000),
              1);
    EXPECT_EQ(back[240], 77);
    SDK_TIME clock{};
    ASSERT_EQ(m_engine->DeviceTime(1, login, &clock), 1);
    EXPECT_GE(clock.year, 2000);
    int version = 0;
    EXPECT_EQ(m_engine->GetSDKVersion(&version), 1);
    EXPECT_NE(version, 0);
    calls = TakeLibraryCalls();
    const auto getConfig = CallsOf(calls, "SDK_GetDevConfig");
    ASSERT_FALSE(getConfig.empty());
    EXPECT_TRUE(Has(getConfig[0], "waitMs=5000")) << getConfig[0];
    EXPECT_EQ(CallsOf(calls, "SDK_SetDevConfig").size(), 1u);
    EXPECT_EQ(CallsOf(calls, "SDK_QueryAbility").size(), 1u);

    // A device refusing a record leaves its code for the page's text.
    EXPECT_EQ(m_engine->GetDevConfig(login, 1, -1, general.data(), 10, &returned, nullptr, 0, 5000),
              -1);

    ASSERT_EQ(m_engine->Logout(login), 1);
    EXPECT_EQ(m_engine->GetDeviceCount(), 0);
    calls = TakeLibraryCalls();
    EXPECT_EQ(CallsOf(calls, "SDK_StopListen").size(), 1u);
    EXPECT_EQ(CallsOf(calls, "SDK_Logout").size(), 1u);
    EXPECT_EQ(TESSERA_GetCounter("logins"), 0);
}

TEST_F(DevsimEngineTest, LoggingOutTheFirstOfThreeMovesTheOthersUp) {
    ASSERT_EQ(InitEngine(*m_engine), 1);
    int logins[3] = {0, 0, 0};
    int channels = 0;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Login(static_cast<size_t>(i), "admin", &logins[i], &channels), 1) << i;
    }
    EXPECT_EQ(TESSERA_GetCounter("logins"), 3);
    ASSERT_EQ(m_engine->Logout(logins[0]), 1);
    ASSERT_EQ(m_engine->GetDeviceCount(), 2);
    EXPECT_EQ(m_engine->GetDeviceEntry(0)->login, logins[1]);
    EXPECT_EQ(m_engine->GetDeviceEntry(0)->port, Port(1));
    EXPECT_EQ(m_engine->GetDeviceEntry(1)->login, logins[2]);
    EXPECT_EQ(m_engine->GetDeviceEntry(1)->port, Port(2));
    EXPECT_EQ(TESSERA_GetCounter("logins"), 2);
    // The moved entries still answer for their devices.
    std::vector<unsigned char> general(212);
    int returned = 0;
    EXPECT_EQ(
        m_engine->GetDevConfig(logins[2], 1, -1, general.data(), 212, &returned, nullptr, 0, 5000),
        1);
    EXPECT_EQ(
        m_engine->GetDevConfig(logins[0], 1, -1, general.data(), 212, &returned, nullptr, 0, 5000),
        -1);
}

TEST_F(DevsimEngineTest, RefusedLoginKeepsTheLibrarysCode) {
    ASSERT_EQ(InitEngine(*m_engine), 1);
    int login = 0;
    int channels = 0;
    EXPECT_EQ(Login(1, "wrong", &login, &channels), -2);
    EXPECT_EQ(login, m_engine->GetLastSDKError());
    EXPECT_NE(login, 0);
    EXPECT_EQ(m_engine->GetDeviceCount(), 0);
    const auto prompts = Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "错误");
    EXPECT_EQ(prompts[0].text.rfind("登录设备 cam(127.0.0.1:" + std::to_string(Port(1)) + ")", 0),
              0u)
        << prompts[0].text;
}

TEST_F(DevsimEngineTest, DisconnectAndReconnectReachTheEngine) {
    TESSERA_SetOption("reconnect.interval.ms", "100");
    std::mutex lock;
    std::vector<std::string> heard;
    auto record = [&](const char* what) {
        return [&, what](int login, const std::string& address, int port) {
            std::lock_guard<std::mutex> g(lock);
            heard.push_back(std::string(what) + " " + std::to_string(login) + " " + address + ":" +
                            std::to_string(port));
        };
    };
    m_engine->SetDisConnectCallBack(record("lost"));
    m_engine->SetReConnectCallBack(record("back"));
    ASSERT_EQ(InitEngine(*m_engine), 1);
    int login = 0;
    int channels = 0;
    ASSERT_EQ(Login(0, "admin", &login, &channels), 1);
    const std::string where = std::to_string(login) + " 127.0.0.1:" + std::to_string(Port(0));
    m_sim->goOffline(0, 300);
    auto heardCount = [&] {
        std::lock_guard<std::mutex> g(lock);
        return heard.size();
    };
    ASSERT_TRUE(waitFor([&] { return heardCount() >= 2; }, 15000));
    std::lock_guard<std::mutex> g(lock);
    EXPECT_EQ(heard[0], "lost " + where);
    EXPECT_EQ(heard[1], "back " + where);
}

TEST_F(DevsimEngineTest, HostNamesResolveThroughTheHostsFile) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    // Our own host table, and a resolver that asks nobody else quickly.
    const std::string hosts = Dir().file("hosts");
    const std::string resolv = Dir().file("resolv.conf");
    ASSERT_TRUE(orlextest::writeFile(hosts, std::string("127.0.0.1 localhost\n"
                                                        "127.0.0.1 cam-a.test\n")));
    ASSERT_TRUE(orlextest::writeFile(resolv, std::string("nameserver 127.0.0.1\n"
                                                         "options timeout:1 attempts:1\n")));
    ASSERT_EQ(::mount(hosts.c_str(), "/etc/hosts", nullptr, MS_BIND, nullptr), 0);
    ASSERT_EQ(::mount(resolv.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr), 0);

    ASSERT_EQ(InitEngine(*m_engine), 1);
    TakeLibraryCalls();
    int login = 0;
    int channels = 0;
    ASSERT_EQ(
        m_engine->Login("Camera A", "cam-a.test", Port(0), "admin", "admin", &login, &channels), 1);
    EXPECT_STREQ(m_engine->GetDeviceEntry(0)->address, "127.0.0.1");
    const auto logins = CallsOf(TakeLibraryCalls(), "SDK_Login");
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_NE(logins[0].find("\"127.0.0.1\""), std::string::npos) << logins[0];

    // A name nobody knows: the box, -1, no device call.
    EXPECT_EQ(
        m_engine->Login("Camera B", "nobody.test", Port(1), "admin", "admin", &login, &channels),
        -1);
    EXPECT_TRUE(CallsOf(TakeLibraryCalls(), "SDK_Login").empty());
    const auto prompts = Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "Parse Domain Name Fail !");
    EXPECT_EQ(prompts[0].caption, "Error");
    EXPECT_EQ(m_engine->GetDeviceCount(), 1);
    // An address starting with a digit is never looked up.
    EXPECT_EQ(
        m_engine->Login("Camera C", "127.0.0.1", Port(1), "admin", "admin", &login, &channels), 1);
    EXPECT_STREQ(m_engine->GetDeviceEntry(1)->address, "127.0.0.1");
}

TEST_F(DevsimEngineTest, EnginesComeAndGoWhileTheLibraryDeliversAlarms) {
    ASSERT_EQ(InitEngine(*m_engine), 1);
    int login = 0;
    int channels = 0;
    ASSERT_EQ(Login(0, "admin", &login, &channels), 1);
    // The simulator raises motion alarms; the library's reader thread hands
    // each to the message callback, which walks the engine list.
    std::atomic<bool> stop{false};
    std::thread alarms([&] {
        for (int i = 0; i < 400 && !stop; ++i) {
            m_sim->raiseAlarmMask(0, 0x2102, 1u << (i % 4));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    int made = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end && made < 500) {
        kq410test::CFakeSdk fake;
        CCtl other(&m_owner, kq410test::FakeFactory(&fake));
        if (made % 2 == 0) {
            ASSERT_EQ(InitEngine(other), 1);
        }
        other.TakeSDKMessages();
        ++made;
    }
    stop = true;
    alarms.join();
    EXPECT_GT(made, 5);
    ASSERT_TRUE(waitFor([&] { return !m_engine->TakeSDKMessages().empty(); }, 5000));
}

}  // namespace
