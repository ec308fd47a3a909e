// The device engine on the scripted adapter: the object and its adapter,
// Init, login and logout with their refusals, the device table, the
// connection callbacks, the message queue, the wrappers with their waits,
// locks and error policies, extended PTZ, texts and error texts.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "EngineTestSupport.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/ControlPaths.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/core/EngineUtils.h"
#include "platform/win32/PrivateProfile.h"

namespace {

using kq410test::CFakeSdk;
using kq410test::EngineTest;
using kq410test::FakeFactory;
using Args = std::vector<long long>;

constexpr const char* kCam = "10.0.0.5";

// ---- the object ----

TEST_F(EngineTest, AdapterObjectOfKindOneReleasedAfterCleanup) {
    CFakeSdk fake;
    std::vector<int> kinds;
    int destroyed = 0;
    {
        CCtl engine(&m_owner, FakeFactory(&fake, &kinds, &destroyed));
        EXPECT_TRUE(engine.HasAdapter());
        EXPECT_EQ(engine.GetLastSDKError(), 0);
        EXPECT_EQ(engine.Owner(), &m_owner);
        EXPECT_EQ(destroyed, 0);
    }
    EXPECT_EQ(kinds, std::vector<int>{1});
    EXPECT_EQ(destroyed, 1);
    ASSERT_EQ(fake.Calls().size(), 1u);
    EXPECT_EQ(fake.Calls()[0].op, "Cleanup");
}

TEST_F(EngineTest, WithoutAdapterObjectEveryDeviceOperationFails) {
    int destroyed = 0;
    CCtl engine(&m_owner,
                CtlAdapterFactory{[](int) { return nullptr; }, [&](CSDKBase*) { ++destroyed; }});
    EXPECT_FALSE(engine.HasAdapter());
    EXPECT_EQ(engine.GetLastSDKError(), -2);
    unsigned char buffer[64] = {0};
    int value = 0;
    SDK_TIME time{};
    SDK_FILEINFO file{};
    tagLangString text;
    struct Row {
        const char* name;
        std::function<int()> call;
        bool setsMinus2;
    } rows[] = {
        {"Init", [&] { return InitEngine(engine); }, true},
        {"Login", [&] { return engine.Login("cam", kCam, 37777, "admin", "pw", &value, &value); },
         true},
        {"Logout", [&] { return engine.Logout(1001); }, true},
        {"GetSelectedPane", [&] { return engine.GetSelectedPane(&value); }, true},
        {"GetSelectedPaneState", [&] { return engine.GetSelectedPaneState(&value, &value); }, true},
        {"GetDevConfig",
         [&] { return engine.GetDevConfig(1, 1, -1, buffer, 64, &value, nullptr, 0, 5000); },
         false},
        {"SetDevConfig", [&] { return engine.SetDevConfig(1, 1, -1, buffer, 64); }, false},
        {"QueryDevAbility", [&] { return engine.QueryDevAbility(1, 41, buffer, 24, &value); },
         false},
        {"QueryDevState", [&] { return engine.QueryDevState(1, 4, buffer, 64, &value); }, false},
        {"DeviceTime", [&] { return engine.DeviceTime(1, 1, &time); }, false},
        {"GetUserInfo", [&] { return engine.GetUserInfo(1, buffer); }, false},
        {"OperateUserInfo", [&] { return engine.OperateUserInfo(1, 0, buffer, nullptr); }, false},
        {"RebootDevice", [&] { return engine.RebootDevice(1); }, false},
        {"RestoreDefaults", [&] { return engine.RestoreDefaults(1, -1); }, false},
        {"ControlDisk", [&] { return engine.ControlDisk(1, 80, 0); }, false},
        {"QueryAlarmIOState", [&] { return engine.QueryAlarmIOState(1, 1, buffer, 64, &value); },
         false},
        {"SetAlarmOutState", [&] { return engine.SetAlarmOutState(1, 0, buffer, 16); }, false},
        {"QueryRecordState", [&] { return engine.QueryRecordState(1, buffer, 64, &value); }, false},
        {"GetSDKVersion", [&] { return engine.GetSDKVersion(&value); }, true},
        {"GetPlayerVersion", [&] { return engine.GetPlayerVersion(&value); }, true},
        {"DownloadByName", [&] { return engine.DownloadByName(1, &file, "/tmp/x", 0, 0, &value); },
         true},
        {"GetDownloadPos", [&] { return engine.GetDownloadPos(1, &value, &value); }, true},
        {"StopDownload", [&] { return engine.StopDownload(1); }, true},
        {"StopDownloadV2", [&] { return engine.StopDownloadV2(1); }, true},
        {"UnlockUser", [&] { return engine.UnlockUser(1, "bob"); }, true},
        {"ExportConfigFile", [&] { return engine.ExportConfigFile(1, 1, "/tmp/x"); }, true},
        {"ImportConfigFile", [&] { return engine.ImportConfigFile(1, "/tmp/x"); }, true},
        {"CapturePictureByHandle", [&] { return engine.CapturePictureByHandle(5, "/tmp/x"); },
         true},
        {"PTZControlAdv", [&] { return engine.PTZControlAdv(1, 0, 107, 0, 0, 0, 0); }, true},
    };
    for (const auto& r : rows) {
        CCtlTestAccess::SetLastError(engine, 7);
        EXPECT_EQ(r.call(), -1) << r.name;
        EXPECT_EQ(engine.GetLastSDKError(), r.setsMinus2 ? -2 : 7) << r.name;
    }
    // The error word names no text the pages could show for -2 ... but it does.
    CCtlTestAccess::SetLastError(engine, -2);
    EXPECT_EQ(engine.GetLastErrorText(&text), 1);
    EXPECT_EQ(text.key, "LoadsdkErrUnkown");
    EXPECT_EQ(engine.GetDeviceCount(), 0);
    EXPECT_FALSE(engine.IsInitialised());
}

// ---- Init ----

TEST_F(EngineTest, InitHandsItsConnectionCallBacksToEveryAdapterObject) {
    CFakeSdk first;
    CFakeSdk second;
    {
        CCtl a(&m_owner, FakeFactory(&first));
        CCtl b(&m_owner, FakeFactory(&second));
        ASSERT_EQ(InitEngine(a), 1);
        ASSERT_EQ(InitEngine(b), 1);
        for (CFakeSdk* fake : {&first, &second}) {
            const auto params = fake->CallsOf("SetInitParams");
            ASSERT_EQ(params.size(), 1u);
            EXPECT_EQ(params[0].args, (Args{1, 1}));  // two callbacks, not (0, 0)
            EXPECT_NE(fake->DisconnectCallBack(), nullptr);
            EXPECT_NE(fake->ReconnectCallBack(), nullptr);
        }
        EXPECT_EQ(first.InitUser(), &a);
        EXPECT_EQ(second.InitUser(), &b);
        // The message callback walks every engine: registered once.
        EXPECT_EQ(first.CallsOf("SetMessageCallBack").size(), 1u);
        EXPECT_EQ(second.CallsOf("SetMessageCallBack").size(), 0u);
        EXPECT_EQ(first.MessageCallBack(), &CCtl::OnSDKMessage);
        EXPECT_TRUE(a.IsInitialised());
    }
    // Their Cleanup made the library forget it: the next engine registers again.
    CFakeSdk third;
    CCtl c(&m_owner, FakeFactory(&third));
    ASSERT_EQ(InitEngine(c), 1);
    EXPECT_EQ(third.CallsOf("SetMessageCallBack").size(), 1u);
}

TEST_F(EngineTest, InitRefusals) {
    CFakeSdk fake;
    CCtl engine(&m_owner, FakeFactory(&fake));
    std::vector<HWND> table(kPaneWindowTableSize, m_panel.GetSafeHwnd());
    HWND w = m_panel.GetSafeHwnd();
    const RECT area{0, 0, 10, 10};
    EXPECT_EQ(engine.Init(nullptr, w, w, table.data(), 0, area), -1);
    EXPECT_EQ(engine.Init(w, nullptr, w, table.data(), 0, area), -1);
    EXPECT_EQ(engine.Init(w, w, nullptr, table.data(), 0, area), -1);
    EXPECT_EQ(engine.Init(w, w, w, nullptr, 0, area), -1);
    EXPECT_TRUE(fake.Calls().empty());
    fake.SetResult("Init", -1);
    fake.SetErrorCode(0x80000008);
    EXPECT_EQ(engine.Init(w, w, w, table.data(), 0, area), -1);
    EXPECT_EQ(engine.GetLastSDKError(), static_cast<int>(0x80000008));
    EXPECT_FALSE(engine.IsInitialised());
    // Events stay off: messages reach no queue.
    char payload[32] = {1};
    EXPECT_EQ(CCtl::OnSDKMessage(0x2102, 1001, payload, 32, nullptr, 0, nullptr), 1);
    EXPECT_TRUE(engine.TakeSDKMessages().empty());
}

TEST_F(EngineTest, InitReadsTheFoldersOfTheSettingsFile) {
    struct Row {
        const char* name;
        const char* capture;  // null: no key
        const char* record;
        std::string snapshotFolder;
        std::string recordFolder;
    } rows[] = {
        {"defaults", nullptr, nullptr, MediaRoot() + "/RC/", MediaRoot() + "/RC/"},
        {"drive forms", "D:\\snaps", "e:/rec/", MediaRoot() + "/snaps/", MediaRoot() + "/rec/"},
        {"outside the media roots", "/etc", "\\\\server\\share", MediaRoot() + "/RC/",
         MediaRoot() + "/RC/"},
    };
    for (const auto& r : rows) {
        const std::string ini = DataDir() + "/OCXCfg.ini";
        ::unlink(ini.c_str());
        if (r.capture != nullptr) {
            std::string folder;
            ASSERT_EQ(GetDataFolder(folder), 1);
            WritePrivateProfileString("FOLDER", "CAPTUREIMAGE", r.capture, ini.c_str());
            WritePrivateProfileString("FOLDER", "RECORDFILE", r.record, ini.c_str());
        }
        CFakeSdk fake;
        CCtl engine(&m_owner, FakeFactory(&fake));
        ASSERT_EQ(InitEngine(engine), 1) << r.name;
        EXPECT_EQ(CCtlTestAccess::SnapshotFolder(engine), r.snapshotFolder) << r.name;
        EXPECT_EQ(CCtlTestAccess::RecordFolder(engine), r.recordFolder) << r.name;
        EXPECT_EQ(CCtlTestAccess::SplitCount(engine), 1) << r.name;  // single-channel at first
    }
}

// ---- login and logout ----

class LoginTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_engine = std::make_unique<CCtl>(&m_owner, FakeFactory(&m_fake));
        ASSERT_EQ(InitEngine(*m_engine), 1);
        m_fake.SetResult("Login", 1);
        m_fake.SetResult("StartListen", 1);
        m_fake.SetResult("StopListen", 1);
        m_fake.SetResult("Logout", 1);
        m_fake.SetChannels(4);
        m_fake.ClearCalls();
    }
    void TearDown() override {
        m_engine.reset();
        EngineTest::TearDown();
    }
    int Login(const char* address, const char* user, const char* password, int* login,
              int* channels = nullptr, int port = 37777) {
        int ignored = 0;
        return m_engine->Login("cam", address, port, user, password, login,
                               channels != nullptr ? channels : &ignored);
    }

    CFakeSdk m_fake;
    std::unique_ptr<CCtl> m_engine;
};

TEST_F(LoginTest, NewEntryReuseAndSecondEntry) {
    m_fake.SetAbility(130, {0x01, 0, 0, 0});
    int login = 0;
    int channels = 0;
    ASSERT_EQ(Login(kCam, "admin", "pw", &login, &channels), 1);
    EXPECT_EQ(login, 1001);
    EXPECT_EQ(channels, 4);
    ASSERT_EQ(m_fake.CallsOf("Login").size(), 1u);
    EXPECT_EQ(m_fake.CallsOf("StartListen")[0].args, (Args{1001}));
    const auto ability = m_fake.CallsOf("QueryDevAbility");
    ASSERT_EQ(ability.size(), 2u);
    EXPECT_EQ(ability[0].args, (Args{1001, 130, 1, 16, 1, 3000}));
    EXPECT_EQ(ability[1].args, (Args{1001, 41, 1, 24, 1, 3000}));  // kept for the dispatcher
    EXPECT_TRUE(CCtlTestAccess::Ability130(*m_engine));
    EXPECT_FALSE(CCtlTestAccess::SingleChannelDevice(*m_engine));
    const tagDeviceEntry* e = m_engine->GetDeviceEntry(0);
    ASSERT_NE(e, nullptr);
    EXPECT_STREQ(e->address, kCam);
    EXPECT_EQ(e->port, 37777);
    EXPECT_STREQ(e->user, "admin");
    EXPECT_EQ(e->deviceInfo.channels, 4);
    EXPECT_EQ(e->channels[7].picture[3], 50);

    // The same four values: the first handle, no device call.
    int again = 0;
    ASSERT_EQ(Login(kCam, "admin", "pw", &again, &channels), 1);
    EXPECT_EQ(again, 1001);
    EXPECT_EQ(channels, 4);
    EXPECT_EQ(m_fake.CallsOf("Login").size(), 1u);
    // Another password, port or user: a second entry.
    int second = 0;
    ASSERT_EQ(Login(kCam, "admin", "other", &second), 1);
    EXPECT_EQ(second, 1002);
    ASSERT_EQ(Login(kCam, "admin", "pw", &second, nullptr, 37778), 1);
    EXPECT_EQ(second, 1003);
    EXPECT_EQ(m_engine->GetDeviceCount(), 3);
    EXPECT_EQ(m_engine->FindDevice(kCam, 37777, "admin", "other"), 1);
    EXPECT_EQ(m_engine->FindDevice(kCam, 37777, "Admin", "other"), -1);
    EXPECT_EQ(m_engine->FindDevice(nullptr, 37777, "admin", "other"), -1);
    EXPECT_EQ(m_engine->FirstLoginHandle(), 1001);

    // A one-channel device makes the engine a single-channel one.
    m_fake.SetChannels(1);
    m_fake.SetAbility(130, {0x02, 0, 0, 0});
    ASSERT_EQ(Login("10.0.0.6", "admin", "pw", &second), 1);
    EXPECT_TRUE(CCtlTestAccess::SingleChannelDevice(*m_engine));
    EXPECT_FALSE(CCtlTestAccess::Ability130(*m_engine));
}

TEST_F(LoginTest, RefusedBeforeAnyDeviceCall) {
    const std::string user96(96, 'u');
    const std::string password96(96, 'p');
    const std::string user95(95, 'u');
    struct Row {
        const char* name;
        const char* display;
        const char* address;
        const char* user;
        const char* password;
    } rows[] = {
        {"null display name", nullptr, kCam, "admin", "pw"},
        {"null address", "cam", nullptr, "admin", "pw"},
        {"null user", "cam", kCam, nullptr, "pw"},
        {"null password", "cam", kCam, "admin", nullptr},
        {"user of 96 bytes", "cam", kCam, user96.c_str(), "pw"},
        {"password of 96 bytes", "cam", kCam, "admin", password96.c_str()},
        {"digit but no IPv4 address", "cam", "1host", "admin", "pw"},
        {"octet above 255", "cam", "10.0.0.256", "admin", "pw"},
        {"three octets", "cam", "10.0.5", "admin", "pw"},
        {"folder steps", "cam", "../../etc", "admin", "pw"},
        {"empty address", "cam", "", "admin", "pw"},
        {"long text", "cam", "100.100.100.100.100", "admin", "pw"},
        {"IPv6 text", "cam", "::1", "admin", "pw"},
    };
    for (const auto& r : rows) {
        int login = -7;
        int channels = -7;
        EXPECT_EQ(
            m_engine->Login(r.display, r.address, 37777, r.user, r.password, &login, &channels), -1)
            << r.name;
        EXPECT_EQ(login, -7) << r.name;
    }
    EXPECT_TRUE(m_fake.Calls().empty());
    EXPECT_EQ(Prompter().Count(), 0u);
    EXPECT_EQ(m_engine->GetDeviceCount(), 0);
    // 95 bytes still fit the entry.
    int login = 0;
    EXPECT_EQ(Login(kCam, user95.c_str(), "pw", &login), 1);
    EXPECT_STREQ(m_engine->GetDeviceEntry(0)->user, user95.c_str());
}

TEST_F(LoginTest, FiftyDevicesAndNoFiftyFirst) {
    for (int i = 0; i < kDeviceTableSize; ++i) {
        int login = 0;
        const std::string user = "user" + std::to_string(i);
        ASSERT_EQ(Login(kCam, user.c_str(), "pw", &login), 1) << i;
    }
    int login = 0;
    EXPECT_EQ(Login(kCam, "one-more", "pw", &login), -1);
    EXPECT_EQ(m_fake.CallsOf("Login").size(), 50u);
    EXPECT_EQ(m_engine->GetDeviceCount(), 50);
    // A login already in the table is still reused.
    EXPECT_EQ(Login(kCam, "user49", "pw", &login), 1);
    EXPECT_EQ(login, 1050);
}

TEST_F(LoginTest, RefusalTextsThroughThePrompter) {
    m_fake.SetResult("Login", -1);
    struct Row {
        uint32_t code;
        int language;
        const char* text;
        const char* caption;
    } rows[] = {
        {0x80000064, 0, "登录设备 cam(10.0.0.5:37777) 密码错误!", "错误"},
        {0x80000066, 0, "登录设备 cam(10.0.0.5:37777) 等待登录返回超时!", "错误"},
        {0x8000006C, 0, "登录设备 cam(10.0.0.5:37777) 网络连接失败!", "错误"},
        {0x80000007, 0,
         "登录设备 cam(10.0.0.5:37777) 失败, \r\n请检查用户名和密码, \r\n请稍后重试 !", "错误"},
        {0x80000064, 1, "Log in to device cam(10.0.0.5:37777) PasswordError!", "Error"},
        {0x80000068, 1, "Log in to device cam(10.0.0.5:37777) The account is locked!", "Error"},
        {5, 1,
         "Log in to device cam(10.0.0.5:37777) Failed, \r\nPlease check the user name and "
         "password, \r\nPlease try again later !",
         "Error"},
    };
    for (const auto& r : rows) {
        m_engine->SetLanguage(r.language);
        m_fake.SetErrorCode(static_cast<int>(r.code));
        Prompter().Clear();
        int login = 0;
        EXPECT_EQ(Login(kCam, "admin", "pw", &login), -2) << r.text;
        EXPECT_EQ(login, static_cast<int>(r.code)) << r.text;
        EXPECT_EQ(m_engine->GetLastSDKError(), static_cast<int>(r.code)) << r.text;
        const auto prompts = Prompter().Prompts();
        ASSERT_EQ(prompts.size(), 1u) << r.text;
        EXPECT_EQ(prompts[0].text, r.text);
        EXPECT_EQ(prompts[0].caption, r.caption) << r.text;
        EXPECT_EQ(prompts[0].owner, m_panel.GetSafeHwnd()) << r.text;
    }
    EXPECT_EQ(m_engine->GetDeviceCount(), 0);
    EXPECT_TRUE(m_fake.CallsOf("StartListen").empty());
}

TEST_F(LoginTest, LogoutCompactsTheTableAndZeroesWhatLeft) {
    int a = 0;
    int b = 0;
    int c = 0;
    ASSERT_EQ(Login("10.0.0.1", "ua", "secret-a", &a), 1);
    ASSERT_EQ(Login("10.0.0.2", "ub", "secret-b", &b), 1);
    ASSERT_EQ(Login("10.0.0.3", "uc", "secret-c", &c), 1);
    // Pane 4 shows device a live, pane 7 plays a local file, pane 9 shows b.
    tagPaneState& live = CCtlTestAccess::Pane(*m_engine, 4);
    live.login = a;
    live.channel = 0;
    live.playHandle = 77;
    tagPaneState& local = CCtlTestAccess::Pane(*m_engine, 7);
    local.localPlayback = true;
    local.localPort = 90;
    tagPaneState& other = CCtlTestAccess::Pane(*m_engine, 9);
    other.login = b;
    other.channel = 2;
    other.playHandle = 88;
    m_fake.ClearCalls();

    EXPECT_EQ(m_engine->Logout(a), 1);
    EXPECT_EQ(m_fake.CallsOf("StopListen")[0].args, (Args{a}));
    EXPECT_EQ(m_fake.CallsOf("StopRealPlay")[0].args, (Args{77}));
    EXPECT_EQ(m_fake.CallsOf("LocalStop")[0].args, (Args{90}));
    EXPECT_EQ(m_fake.CallsOf("StopRealPlay").size(), 1u);  // pane 9 keeps playing
    EXPECT_EQ(m_fake.CallsOf("Logout")[0].args, (Args{a}));
    EXPECT_EQ(m_engine->GetPane(4)->channel, -1);
    EXPECT_EQ(m_engine->GetPane(4)->windows[0], m_panel.GetSafeHwnd());
    EXPECT_FALSE(m_engine->GetPane(7)->localPlayback);
    EXPECT_EQ(m_engine->GetPane(9)->playHandle, 88);

    ASSERT_EQ(m_engine->GetDeviceCount(), 2);
    EXPECT_EQ(m_engine->GetDeviceEntry(0)->login, b);
    EXPECT_STREQ(m_engine->GetDeviceEntry(0)->password, "secret-b");
    EXPECT_EQ(m_engine->GetDeviceEntry(1)->login, c);
    EXPECT_EQ(m_engine->GetDeviceEntry(2), nullptr);
    EXPECT_EQ(m_engine->FindDeviceByLogin(a), -1);
    // The place the last entry left holds no byte of it.
    const tagDeviceEntry& freed = CCtlTestAccess::RawEntry(*m_engine, 2);
    const auto* bytes = reinterpret_cast<const unsigned char*>(&freed);
    EXPECT_TRUE(std::all_of(bytes, bytes + sizeof freed, [](unsigned char x) { return x == 0; }));

    // A login the table does not hold is still logged out.
    m_fake.ClearCalls();
    EXPECT_EQ(m_engine->Logout(4242), 1);
    EXPECT_EQ(m_fake.CallsOf("StopListen").size(), 1u);
    EXPECT_EQ(m_fake.CallsOf("Logout")[0].args, (Args{4242}));
    EXPECT_EQ(m_engine->GetDeviceCount(), 2);
    EXPECT_EQ(m_engine->RemoveDevice(2), -1);
    EXPECT_EQ(m_engine->RemoveDevice(-1), -1);
}

TEST_F(LoginTest, LookupsOfThePages) {
    int login = 0;
    ASSERT_EQ(Login(kCam, "admin", "pw", &login), 1);
    SDK_DEVICEINFO copy{};
    EXPECT_EQ(m_engine->GetDeviceInfoCopy(login, &copy), 1);
    EXPECT_EQ(copy.channels, 4);
    EXPECT_EQ(m_engine->GetDeviceInfo(login), &m_engine->GetDeviceEntry(0)->deviceInfo);
    EXPECT_EQ(m_engine->GetDeviceInfo(login + 1), nullptr);
    EXPECT_EQ(m_engine->GetDeviceInfoCopy(login + 1, &copy), 0);
    int count = 0;
    EXPECT_EQ(m_engine->GetChannelCount(login, &count), 1);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(m_engine->GetChannelCount(login + 1, &count), -1);
    std::string user;
    EXPECT_EQ(m_engine->GetLoginUserName(login, user), 1);
    EXPECT_EQ(user, "admin");
    EXPECT_EQ(m_engine->GetLoginUserName(0, user), 0);

    tagPaneState& p = CCtlTestAccess::Pane(*m_engine, 5);
    p.login = login;
    p.channel = 2;
    p.playHandle = 55;
    EXPECT_EQ(m_engine->FindPanePlayHandle(login, 2), 55);
    EXPECT_EQ(m_engine->FindPanePlayHandle(login, 3), -1);
    EXPECT_EQ(m_engine->FindPanePlayHandle(login + 1, 2), -1);

    // The selected pane's state: its channel, -2 for a local file, -1 when empty.
    int pane = -1;
    int state = 0;
    EXPECT_EQ(m_engine->GetSelectedPaneState(&pane, &state), 1);
    EXPECT_EQ(pane, 0);
    EXPECT_EQ(state, -1);
    CCtlTestAccess::Pane(*m_engine, 0) = p;
    EXPECT_EQ(m_engine->GetSelectedPaneState(&pane, &state), 1);
    EXPECT_EQ(state, 2);
    CCtlTestAccess::Pane(*m_engine, 0).channel = -1;
    CCtlTestAccess::Pane(*m_engine, 0).playHandle = 0;
    CCtlTestAccess::Pane(*m_engine, 0).localPlayback = true;
    EXPECT_EQ(m_engine->GetSelectedPaneState(&pane, &state), 1);
    EXPECT_EQ(state, -2);
    EXPECT_EQ(m_engine->GetSelectedPane(&pane), 1);
    EXPECT_EQ(m_engine->GetPane(36), nullptr);
    EXPECT_EQ(m_engine->StopPane(36), 1);
    EXPECT_EQ(m_engine->StopPane(12), 1);  // empty
}

// ---- connection callbacks ----

TEST_F(EngineTest, ConnectionNoticesReachTheEngineThatLoggedIn) {
    CFakeSdk fakeA;
    CFakeSdk fakeB;
    CCtl a(&m_owner, FakeFactory(&fakeA));
    CCtl b(&m_owner, FakeFactory(&fakeB));
    struct Heard {
        std::mutex lock;
        std::vector<std::string> lines;
        void Add(const std::string& s) {
            std::lock_guard<std::mutex> g(lock);
            lines.push_back(s);
        }
    };
    Heard heardA;
    Heard heardB;
    auto record = [](Heard& h, const char* what) {
        return [&h, what](int login, const std::string& address, int port) {
            h.Add(std::string(what) + " " + std::to_string(login) + " " + address + ":" +
                  std::to_string(port));
        };
    };
    a.SetDisConnectCallBack(record(heardA, "lost"));
    a.SetReConnectCallBack(record(heardA, "back"));
    b.SetDisConnectCallBack(record(heardB, "lost"));
    ASSERT_EQ(InitEngine(a), 1);
    ASSERT_EQ(InitEngine(b), 1);
    fakeA.SetResult("Login", 1);
    fakeB.SetResult("Login", 1);
    int loginA = 0;
    int loginB = 0;
    int channels = 0;
    ASSERT_EQ(a.Login("a", "10.0.0.1", 37777, "u", "p", &loginA, &channels), 1);
    ASSERT_EQ(b.Login("b", "10.0.0.2", 37777, "u", "p", &loginB, &channels), 1);
    ASSERT_EQ(b.Logout(loginB), 1);
    ASSERT_EQ(b.Login("b", "10.0.0.2", 37777, "u", "p2", &loginB, &channels), 1);
    ASSERT_EQ(loginB, 1002);  // fake B's second handle; fake A gave 1001

    // The library calls whichever callback it kept, on a thread of its own.
    fDisConnect lost = fakeB.DisconnectCallBack();
    fHaveReConnect back = fakeB.ReconnectCallBack();
    char address[] = "10.0.0.1";
    std::thread library([&] {
        lost(loginA, address, 37777, &b);
        back(loginA, address, 37777, &b);
        lost(1001 + 500, address, 37777, &b);  // nobody's
    });
    library.join();
    EXPECT_EQ(heardA.lines,
              (std::vector<std::string>{"lost 1001 10.0.0.1:37777", "back 1001 10.0.0.1:37777"}));
    EXPECT_TRUE(heardB.lines.empty());
    // A login that left the table hears nothing any more.
    ASSERT_EQ(a.Logout(loginA), 1);
    std::thread again([&] { lost(loginA, address, 37777, &a); });
    again.join();
    EXPECT_EQ(heardA.lines.size(), 2u);
}

// ---- the message queue ----

TEST_F(EngineTest, MessageCallbackQueuesWhatTheControlTakes) {
    CFakeSdk fake;
    CCtl engine(&m_owner, FakeFactory(&fake));
    CFakeSdk idleFake;
    CCtl idle(&m_owner, FakeFactory(&idleFake));  // never initialised: events off
    ASSERT_EQ(InitEngine(engine), 1);
    char mask[32] = {0};
    mask[0] = 1;
    mask[3] = 1;
    mask[31] = 1;
    mask[5] = 2;  // only 1 counts
    char one = 7;
    struct Row {
        const char* name;
        int32_t type;
        char* data;
        uint32_t length;
        int result;
        uint32_t value;
    } rows[] = {
        {"motion", 0x2102, mask, 32, 1, 0x80000009u},
        {"alarm input", 0x2101, mask, 32, 1, 0x80000009u},
        {"disk error", 0x2107, mask, 32, 1, 0x80000009u},
        {"overload level 6", 0x211D, mask, 32, 1, 0x80000009u},
        {"disk full", 0x2106, &one, 1, 1, 7},
        {"notice without data", 0x3001, nullptr, 0, 1, 0},
        {"31-byte payload", 0x2102, mask, 31, 0, 0},
        {"no data", 0x2103, nullptr, 32, 0, 0},
        {"disk full of 2 bytes", 0x2106, mask, 2, 0, 0},
        {"unknown type 0x2109", 0x2109, mask, 32, 0, 0},
        {"library's own disconnect notice", 0x3002, &one, 0, 0, 0},
        {"type 0x211E", 0x211E, mask, 32, 0, 0},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(CCtl::OnSDKMessage(r.type, 1001, r.data, r.length, nullptr, 0, nullptr), r.result)
            << r.name;
        auto queued = engine.TakeSDKMessages();
        ASSERT_EQ(queued.size(), r.result == 1 ? 1u : 0u) << r.name;
        if (r.result == 1) {
            EXPECT_EQ(queued[0]->type, static_cast<uint32_t>(r.type)) << r.name;
            EXPECT_EQ(queued[0]->login, 1001) << r.name;
            EXPECT_EQ(queued[0]->value, r.value) << r.name;
            EXPECT_GE(queued[0]->time.wYear, 2024) << r.name;
        }
        EXPECT_TRUE(idle.TakeSDKMessages().empty()) << r.name;
    }
    engine.PushSDKMessage(nullptr);
    auto disconnect = std::make_unique<tagSDKMessage>();
    disconnect->type = 0xF0010000u;
    engine.PushSDKMessage(std::move(disconnect));
    auto queued = engine.TakeSDKMessages();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0]->type, 0xF0010000u);
    EXPECT_TRUE(engine.TakeSDKMessages().empty());
}

// ---- the wrappers ----

TEST_F(EngineTest, WrappersCallTheAdapterWithTheirWaitsLocksAndErrorPolicies) {
    CFakeSdk fake;
    CCtl engine(&m_owner, FakeFactory(&fake));
    fake.WatchLock(&engine.SdkLock());
    unsigned char buffer[1024] = {0};
    unsigned char second[64] = {0};
    int value = 0;
    int total = 0;
    SDK_TIME time{};
    SDK_FILEINFO file{};
    constexpr int kSentinel = 12345;
    const int code = static_cast<int>(0x80000019);
    enum Error { Untouched, KeptUnlocked, KeptLocked };
    struct Row {
        const char* name;
        std::function<int()> call;
        const char* op;
        Args args;
        bool locked;
        Error error;
    } rows[] = {
        {"GetDevConfig with the page's wait",
         [&] { return engine.GetDevConfig(7, 1, -1, buffer, 212, &value, nullptr, 0, 5000); },
         "GetDevConfig", Args{7, 1, -1, 1, 212, 1, 5000, 0, 0}, false, Untouched},
        {"GetDevConfig wait 0 passes unchanged",
         [&] { return engine.GetDevConfig(7, 87, 2, buffer, 1024, &value, nullptr, 24, 0); },
         "GetDevConfig", Args{7, 87, 2, 1, 1024, 1, 0, 0, 24}, false, Untouched},
        {"SetDevConfig", [&] { return engine.SetDevConfig(7, 3, 0, buffer, 372); }, "SetDevConfig",
         Args{7, 3, 0, 1, 372, 500}, false, Untouched},
        {"QueryDevAbility", [&] { return engine.QueryDevAbility(7, 41, buffer, 24, &value); },
         "QueryDevAbility", Args{7, 41, 1, 24, 1, 3000}, false, Untouched},
        {"QueryDevState", [&] { return engine.QueryDevState(7, 15, buffer, 1004, &value); },
         "QueryDevState", Args{7, 15, 1, 1004, 1, 1000}, false, Untouched},
        {"DeviceTime", [&] { return engine.DeviceTime(2, 7, &time); }, "DevTime",
         Args{2, 7, 1, 2000}, false, Untouched},
        {"GetUserInfo", [&] { return engine.GetUserInfo(7, buffer); }, "QueryUserInfo",
         Args{7, 1, 1000}, false, Untouched},
        {"OperateUserInfo", [&] { return engine.OperateUserInfo(7, 2, buffer, second); },
         "OperateUserInfo", Args{7, 2, 1, 1, 1000}, false, KeptUnlocked},
        {"RebootDevice", [&] { return engine.RebootDevice(7); }, "RebootDevice", Args{7}, false,
         Untouched},
        {"RestoreDefaults", [&] { return engine.RestoreDefaults(7, -1); }, "ResetDefault",
         Args{7, -1}, false, Untouched},
        {"ControlDisk", [&] { return engine.ControlDisk(7, 80, 1, 99); }, "DiskControl",
         Args{7, 80, 1, 5000}, false, Untouched},
        {"QueryAlarmIOState",
         [&] { return engine.QueryAlarmIOState(7, 1, buffer, 16, &value, 99); },
         "QueryAlarmIOState", Args{7, 1, 1, 16, 1, 2000}, false, Untouched},
        {"SetAlarmOutState always type 7",
         [&] { return engine.SetAlarmOutState(7, 3, buffer, 16); }, "SetAlarmIOState",
         Args{7, 7, 1, 16}, false, Untouched},
        {"QueryRecordState", [&] { return engine.QueryRecordState(7, buffer, 64, &value, 99); },
         "QueryRecordState", Args{7, 1, 64, 1, 2000}, false, Untouched},
        {"CapturePictureByHandle", [&] { return engine.CapturePictureByHandle(5, "/tmp/a.jpg"); },
         "CapturePicture", Args{5, 1}, false, Untouched},
        {"GetSDKVersion", [&] { return engine.GetSDKVersion(&value); }, "GetSDKVersion", Args{1},
         true, KeptUnlocked},
        {"GetPlayerVersion", [&] { return engine.GetPlayerVersion(&value); }, "GetPlayerVersion",
         Args{1}, true, KeptUnlocked},
        {"DownloadByName", [&] { return engine.DownloadByName(7, &file, "/tmp/d", 5, 6, &value); },
         "DownloadByNameV2", Args{7, 1, 1, 0, 0, 1}, true, KeptUnlocked},
        {"GetDownloadPos", [&] { return engine.GetDownloadPos(9, &total, &value); },
         "GetDownloadPosV2", Args{9, 1, 1}, true, KeptLocked},
        {"StopDownload", [&] { return engine.StopDownload(9); }, "StopDownload", Args{9}, true,
         Untouched},
        {"StopDownloadV2", [&] { return engine.StopDownloadV2(9); }, "StopDownloadV2", Args{9},
         true, Untouched},
        {"UnlockUser", [&] { return engine.UnlockUser(7, "bob"); }, "UnlockUser", Args{7, 1}, true,
         KeptLocked},
        {"ExportConfigFile", [&] { return engine.ExportConfigFile(7, 2, "/tmp/c.coi", 8, 9); },
         "ExportConfigFile", Args{7, 2, 1, 0, 0, 1}, true, KeptLocked},
        {"ImportConfigFile", [&] { return engine.ImportConfigFile(7, "/tmp/c.coi"); },
         "ImportConfigFile", Args{7, 1, 0, 0, 1, 0}, true, KeptLocked},
    };
    for (const auto& r : rows) {
        for (int result : {-1, 1}) {
            fake.SetResult(r.op, result);
            fake.SetErrorCode(code);
            fake.ClearCalls();
            CCtlTestAccess::SetLastError(engine, kSentinel);
            EXPECT_EQ(r.call(), result) << r.name;
            const auto calls = fake.CallsOf(r.op);
            ASSERT_EQ(calls.size(), 1u) << r.name;
            EXPECT_EQ(calls[0].args, r.args) << r.name;
            EXPECT_EQ(calls[0].sdkLockHeld, r.locked) << r.name;
            const auto errorQueries = fake.CallsOf("GetLastError");
            if (result == -1 && r.error != Untouched) {
                EXPECT_EQ(engine.GetLastSDKError(), code) << r.name;
                ASSERT_EQ(errorQueries.size(), 1u) << r.name;
                EXPECT_EQ(errorQueries[0].sdkLockHeld, r.error == KeptLocked) << r.name;
            } else {
                EXPECT_EQ(engine.GetLastSDKError(), kSentinel) << r.name << " " << result;
                EXPECT_TRUE(errorQueries.empty()) << r.name;
            }
        }
    }
    // Arguments the wrappers refuse themselves.
    fake.ClearCalls();
    EXPECT_EQ(engine.GetUserInfo(7, nullptr), -1);
    EXPECT_EQ(engine.OperateUserInfo(7, 0, nullptr, second), -1);
    EXPECT_EQ(engine.CapturePictureByHandle(0, "/tmp/a.jpg"), -1);
    EXPECT_EQ(engine.CapturePictureByHandle(5, nullptr), -1);
    EXPECT_TRUE(fake.Calls().empty());
    // Outputs of successful calls.
    fake.SetResult("DownloadByNameV2", 1);
    value = -1;
    EXPECT_EQ(engine.DownloadByName(7, &file, "/tmp/d", 0, 0, &value), 1);
    EXPECT_EQ(value, 0);  // the fake leaves the library's handle at 0
}

TEST_F(EngineTest, ErrorTextAfterAnUnlockedSuccessStaysTheOlderFailure) {
    CFakeSdk fake;
    CCtl engine(&m_owner, FakeFactory(&fake));
    fake.SetErrorCode(static_cast<int>(0x80000019));
    fake.SetResult("UnlockUser", -1);
    fake.SetResult("SetDevConfig", -1);
    EXPECT_EQ(engine.UnlockUser(7, "bob"), -1);
    fake.SetErrorCode(static_cast<int>(0x80000064));
    unsigned char buffer[16] = {0};
    EXPECT_EQ(engine.SetDevConfig(7, 1, 0, buffer, 16), -1);  // keeps no error
    tagLangString text;
    ASSERT_EQ(engine.GetLastErrorText(&text), 1);
    EXPECT_EQ(text.key, "sdkErrNoPri");
    EXPECT_EQ(text.text, "无操作权限");
}

// ---- extended PTZ ----

TEST_F(EngineTest, PTZControlAdvActsOnThePaneOfThatDeviceAndChannel) {
    CFakeSdk fake;
    CCtl engine(&m_owner, FakeFactory(&fake));
    // Pane 0: channel 1 of device 1001; pane 1: channel 1 of device 1002.
    for (int pane : {0, 1}) {
        tagPaneState& p = CCtlTestAccess::Pane(engine, pane);
        p.login = 1001 + pane;
        p.channel = 1;
        p.playHandle = 50 + pane;
        p.ptz.mode = 9;
    }
    fake.SetResult("PTZControlEx", 1);
    struct Row {
        int command;
        int value3;
        int mode;  // of pane 1 afterwards
    } rows[] = {
        {107, 0, 2}, {111, 0, 3},   {115, 0, 4},   {108, 0, 0}, {112, 0, 0},
        {116, 0, 0}, {200, 'L', 1}, {200, 'R', 0}, {150, 0, 0}, {104, 0, 0},
    };
    for (const auto& r : rows) {
        fake.ClearCalls();
        EXPECT_EQ(engine.PTZControlAdv(1002, 1, r.command, 4, 5, r.value3, 1), 1);
        ASSERT_EQ(fake.CallsOf("PTZControlEx").size(), 1u);
        EXPECT_EQ(fake.CallsOf("PTZControlEx")[0].args,
                  (Args{1002, 1, r.command, 4, 5, r.value3, 1}));
        EXPECT_EQ(engine.GetPane(1)->ptz.mode, r.mode) << r.command;
        EXPECT_EQ(engine.GetPane(0)->ptz.mode, 9) << r.command << ": another device's pane";
    }
    // A channel no pane of that device shows live: no device call, error untouched.
    CCtlTestAccess::SetLastError(engine, 77);
    fake.ClearCalls();
    EXPECT_EQ(engine.PTZControlAdv(1002, 2, 107, 0, 0, 0, 0), -1);
    EXPECT_EQ(engine.PTZControlAdv(1003, 1, 107, 0, 0, 0, 0), -1);
    EXPECT_TRUE(fake.Calls().empty());
    EXPECT_EQ(engine.GetLastSDKError(), 77);
    // A refused command: error kept, the pane's mode back to 0.
    CCtlTestAccess::Pane(engine, 1).ptz.mode = 3;
    fake.SetResult("PTZControlEx", -1);
    fake.SetErrorCode(static_cast<int>(0x80000017));
    EXPECT_EQ(engine.PTZControlAdv(1002, 1, 107, 0, 0, 0, 0), -1);
    EXPECT_EQ(engine.GetLastSDKError(), static_cast<int>(0x80000017));
    EXPECT_EQ(engine.GetPane(1)->ptz.mode, 0);
    EXPECT_EQ(engine.GetPane(0)->ptz.mode, 9);
}

// ---- texts ----

TEST_F(EngineTest, LanguagesAndErrorTexts) {
    CFakeSdk fake;
    CCtl engine(&m_owner, FakeFactory(&fake));
    ASSERT_EQ(InitEngine(engine), 1);
    EXPECT_EQ(engine.GetLangText(100), "确定");
    EXPECT_EQ(engine.GetLanguage(), 0);
    const size_t queued = CCtlTestAccess::PaneUsageCount(engine);
    const size_t sent = m_panel.Count(WM_LANG_CHANGED);
    engine.SetLanguage(1);
    EXPECT_EQ(engine.GetLanguage(), 1);
    EXPECT_EQ(engine.GetLangText(100), "OK");
    EXPECT_EQ(m_panel.Count(WM_LANG_CHANGED), sent + 1);
    EXPECT_EQ(CCtlTestAccess::PaneUsageCount(engine), queued + kPaneCount);
    std::string folder;
    ASSERT_EQ(GetModuleFolder(folder), 1);
    EXPECT_EQ(CLangIni::Instance()->GetFile(), folder + "eng.ini");
    EXPECT_EQ(CLangIni::Instance()->GetString("strQuxiao"), "Cancel");

    struct Row {
        uint32_t code;
        const char* key;
        const char* english;
    } rows[] = {
        {0x8000003C, "sdkErrSetWatMak", "Failed to set the watermark settings"},
        {0x8000003E, "sdkErrSetWifiDev", "Failed to select the Wi-Fi device"},
        {0x80000064, "sdkErrPwdFail", "Wrong password"},
        {0xFFFFFFFE, "LoadsdkErrUnkown", "Failed to load the SDK"},
        {0, "sdkErrNoErr", "No error"},
        {0x800003E8, "sdkErrDatInv", "Invalid data"},
    };
    for (const auto& r : rows) {
        CCtlTestAccess::SetLastError(engine, static_cast<int>(r.code));
        tagLangString text;
        ASSERT_EQ(engine.GetLastErrorText(&text), 1) << r.key;
        EXPECT_EQ(text.key, r.key);
        EXPECT_EQ(text.text, r.english);
    }
    // Codes without a text: nothing, the record as it was.
    for (uint32_t code : {5u, 0x80000044u, 0x80000034u, 0x800003E9u}) {
        CCtlTestAccess::SetLastError(engine, static_cast<int>(code));
        tagLangString text{"kept", "kept"};
        EXPECT_EQ(engine.GetLastErrorText(&text), 0) << code;
        EXPECT_EQ(text.text, "kept");
    }
    tagLangStringID missing = 463;
    tagLangString text{"old", "old"};
    EXPECT_EQ(engine.GetLangString(&missing, &text), 0);
    EXPECT_TRUE(text.key.empty() && text.text.empty());
    // Back to Chinese: the built-in texts again.
    engine.SetLanguage(0);
    EXPECT_EQ(engine.GetLangText(100), "确定");
    // An unknown language number changes no text.
    engine.LoadLanguage(25);
    EXPECT_EQ(engine.GetLangText(100), "确定");
}

TEST_F(EngineTest, TheLastEngineReleasesTheLanguageFile) {
    CFakeSdk first;
    CFakeSdk second;
    auto a = std::make_unique<CCtl>(&m_owner, FakeFactory(&first));
    auto b = std::make_unique<CCtl>(&m_owner, FakeFactory(&second));
    a->LoadLanguage(1);
    const std::string file = CLangIni::Instance()->GetFile();
    ASSERT_FALSE(file.empty());
    // Another control's pages keep their texts while one control goes.
    b.reset();
    EXPECT_EQ(CLangIni::Instance()->GetFile(), file);
    a.reset();
    EXPECT_EQ(CLangIni::Instance()->GetFile(), "");
}

}  // namespace
