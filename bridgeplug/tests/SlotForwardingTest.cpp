// Every operation of the device interface and what it hands the libraries, pinned against
// their call journals: each row is a call with its arguments, the result, and exactly the
// library calls it made (none for a refused argument). The configuration records of slots
// 18 to 20, 89 to 91 and 115 are the rows of ConfigAccessTest.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bridgeplug/tests/AdapterLab.h"
#include "testing/Files.h"
#include "testing/Wait.h"

namespace {

using adaptertest::AdapterLab;
using orlextest::waitFor;

struct Row {
    const char* name;
    std::function<int()> call;
    int result;
    std::vector<std::string> sdk;
    std::vector<std::string> player = {};
};

const SDK_TIME kFrom = {2026, 1, 2, 3, 0, 0};
const SDK_TIME kTo = {2026, 1, 2, 5, 0, 0};
const SDK_TIME kTenSeconds = {2026, 1, 2, 3, 0, 10};
const char* const kFromText = "2026-01-02T03:00:00";
const char* const kToText = "2026-01-02T05:00:00";
// A search that finds two files (03:00 to 03:03 and 03:03 to 03:10).
const SDK_TIME kSearchTo = {2026, 1, 2, 3, 5, 0};
const char* const kSearchToText = "2026-01-02T03:05:00";

class SlotForwardingTest : public AdapterLab {
protected:
    void SetUp() override {
        AdapterLab::SetUp();
        // A live handle of device 0 and a playback, kept for the rows.
        ASSERT_EQ(m_sdk->RealPlay(m_login, 0, 2, nullptr, &m_play, 25, 0), 1);
        ASSERT_EQ(m_sdk->PlayBackByTimeV2(m_login, 0, &kFrom, &kTenSeconds, nullptr, nullptr,
                                          nullptr, &m_playback, nullptr),
                  1);
        name("play", m_play);
        name("playback", m_playback);
        m_path = m_tmp->file("out.dav");
        sdkCalls();
    }
    void TearDown() override {
        if (m_sdk) {
            m_sdk->StopPlayBackV2(m_playback);
            m_sdk->StopRealPlay(m_play);
        }
        AdapterLab::TearDown();
    }
    void run(const std::vector<Row>& rows) {
        for (const auto& row : rows) {
            EXPECT_EQ(row.call(), row.result) << row.name;
            expectLines(sdkCalls(), expand(row.sdk), row.name);
            expectLines(playerCalls(), expand(row.player), row.name);
        }
    }
    // "{any}" in an expected line stands for a handle the test cannot know (one the adapter
    // closed again before returning).
    static void expectLines(const std::vector<std::string>& got,
                            const std::vector<std::string>& want, const char* row) {
        bool same = got.size() == want.size();
        for (size_t i = 0; same && i < got.size(); ++i) {
            const size_t any = want[i].find("{any}");
            if (any == std::string::npos) {
                same = got[i] == want[i];
                continue;
            }
            const std::string head = want[i].substr(0, any), tail = want[i].substr(any + 5);
            same = got[i].size() > head.size() + tail.size() && got[i].rfind(head, 0) == 0 &&
                   got[i].compare(got[i].size() - tail.size(), tail.size(), tail) == 0 &&
                   got[i].substr(head.size(), got[i].size() - head.size() - tail.size())
                           .find_first_not_of("0123456789") == std::string::npos;
        }
        EXPECT_TRUE(same) << row << ":\n  got:  " << ::testing::PrintToString(got)
                          << "\n  want: " << ::testing::PrintToString(want);
    }
    std::string quoted(const std::string& s) { return "\"" + s + "\""; }

    int m_play = 0;
    int m_playback = 0;
    std::string m_path;
};

TEST(SlotForwarding, ObjectsComeOnlyFromKindOne) {
    EXPECT_EQ(CreateObject(0), nullptr);
    EXPECT_EQ(CreateObject(2), nullptr);
    DestoryObject(nullptr);
    CSDKBase* sdk = CreateObject(1);
    ASSERT_NE(sdk, nullptr);
    // Cleanup of an object that was never initialised calls nothing.
    TESSERA_SetOption("call.journal", "1");
    EXPECT_EQ(sdk->Cleanup(), 1);
    EXPECT_TRUE(adaptertest::drain(TESSERA_NextCall).empty());
    // Init hands the stored init parameters over, the reconnect callback whatever SDK_Init
    // answered; the second Init calls nothing.
    EXPECT_EQ(sdk->SetInitParams(nullptr, nullptr), 1);
    EXPECT_EQ(sdk->Init(nullptr), 1);
    EXPECT_EQ(adaptertest::drain(TESSERA_NextCall),
              (std::vector<std::string>{"SDK_Init cb=null user=null",
                                        "SDK_SetReconnectCallBack cb=null user=null"}));
    EXPECT_EQ(sdk->Init(nullptr), 1);
    EXPECT_TRUE(adaptertest::drain(TESSERA_NextCall).empty());
    EXPECT_EQ(sdk->Cleanup(), 1);
    EXPECT_EQ(adaptertest::drain(TESSERA_NextCall), (std::vector<std::string>{"SDK_Cleanup"}));
    EXPECT_EQ(sdk->Cleanup(), 1);
    EXPECT_TRUE(adaptertest::drain(TESSERA_NextCall).empty());
    TESSERA_SetOption("call.journal", "0");
    DestoryObject(sdk);
    EXPECT_EQ(fnbridgeplug(), 42);
    EXPECT_EQ(nbridgeplug, 0);
    Cbridgeplug a, b;
    a = b;
}

TEST_F(SlotForwardingTest, LoginLiveAndPicture) {
    int code = -7, version = 0, other = 0, noRate = -1;
    SDK_DEVICEINFO info;
    std::memset(&info, 0x5A, sizeof info);
    const std::string longAddress(80, '1'), longAccount(160, 'a');
    const std::string account159(159, 'a');
    // Five words 30000, 15000, 15, 8000, 5000, then 32 zero bytes.
    uint8_t param[52] = {0x30, 0x75, 0, 0,    0x98, 0x3A, 0, 0,    15,
                         0,    0,    0, 0x40, 0x1F, 0,    0, 0x88, 0x13};
    const std::string netParam = rec(param, sizeof param);
    const std::string login =
        "SDK_Login ip=\"127.0.0.1\" port={port} user=\"admin\" "
        "password=<5 chars> info=ptr error=null loginMode=0 reserved=null";
    int play = 0;
    const std::string jpg = m_tmp->file("shot.jpg");
    uint8_t on = 1;
    run({
        {"2 GetLastError", [&] { return m_sdk->GetLastError(&code); }, 1, {"SDK_GetLastError"}},
        {"3 GetSDKVersion",
         [&] { return m_sdk->GetSDKVersion(&version); },
         1,
         {"SDK_GetSDKVersion"}},
        {"4 GetPlayerVersion",
         [&] { return m_sdk->GetPlayerVersion(&other); },
         1,
         {},
         {"QXP_GetVersion"}},
        {"5 SetMessageCallBack",
         [&] { return m_sdk->SetMessageCallBack(nullptr, nullptr); },
         1,
         {"SDK_SetMessageCallBack cb=null user=null"}},
        {"6 StartListen 0", [&] { return m_sdk->StartListen(0); }, -1, {}},
        {"6 StartListen",
         [&] { return m_sdk->StartListen(m_login); },
         1,
         {"SDK_StartListen loginId={login}"}},
        {"7 StopListen 0", [&] { return m_sdk->StopListen(0); }, -1, {}},
        {"7 StopListen",
         [&] { return m_sdk->StopListen(m_login); },
         1,
         {"SDK_StopListen loginId={login}"}},
        {"8 StartRealRecord 0", [&] { return m_sdk->StartRealRecord(0, m_path.c_str()); }, -1, {}},
        {"8 StartRealRecord no path",
         [&] { return m_sdk->StartRealRecord(m_play, nullptr); },
         -1,
         {}},
        {"8 StartRealRecord",
         [&] { return m_sdk->StartRealRecord(m_play, m_path.c_str()); },
         1,
         {"SDK_SaveRealData playHandle={play} file=" + quoted(m_path)}},
        {"9 StopRealRecord 0 is done", [&] { return m_sdk->StopRealRecord(0); }, 1, {}},
        {"9 StopRealRecord",
         [&] { return m_sdk->StopRealRecord(m_play); },
         1,
         {"SDK_StopSaveRealData playHandle={play}"}},
        {"9 StopRealRecord not recording",
         [&] { return m_sdk->StopRealRecord(m_play); },
         -1,
         {"SDK_StopSaveRealData playHandle={play}"}},
        {"10 Login null info",
         [&] { return m_sdk->Login("127.0.0.1", 1, "admin", "admin", nullptr, &play); },
         -1,
         {}},
        {"10 Login null password",
         [&] { return m_sdk->Login("127.0.0.1", 1, "admin", nullptr, &info, &play); },
         -1,
         {}},
        // The library's buffers: the address under 80, the account under 160 bytes.
        {"10 Login address of 80",
         [&] { return m_sdk->Login(longAddress.c_str(), 1, "admin", "admin", &info, &play); },
         -1,
         {}},
        {"10 Login user of 160",
         [&] { return m_sdk->Login("127.0.0.1", 1, longAccount.c_str(), "a", &info, &play); },
         -1,
         {}},
        {"10 Login password of 160",
         [&] { return m_sdk->Login("127.0.0.1", 1, "admin", longAccount.c_str(), &info, &play); },
         -1,
         {}},
        {"10 Login refused",
         [&] {
             return m_sdk->Login("127.0.0.1", m_sim->device(0).port, "admin", account159.c_str(),
                                 &info, &play);
         },
         -1,
         {"SDK_SetNetParam param=" + netParam,
          "SDK_Login ip=\"127.0.0.1\" port={port} user=\"admin\" password=<159 chars> info=ptr "
          "error=null loginMode=0 reserved=null"}},
        {"10 Login",
         [&] {
             int r =
                 m_sdk->Login("127.0.0.1", m_sim->device(0).port, "admin", "admin", &info, &play);
             name("login2", play);
             return r;
         },
         1,
         {"SDK_SetNetParam param=" + netParam, login}},
        {"11 Logout 0 is done", [&] { return m_sdk->Logout(0); }, 1, {}},
        {"11 Logout", [&] { return m_sdk->Logout(play); }, 1, {"SDK_Logout loginId={login2}"}},
        {"12 RealPlay login 0",
         [&] { return m_sdk->RealPlay(0, 0, 2, nullptr, &play, 1, 0); },
         -1,
         {}},
        {"12 RealPlay channel -1",
         [&] { return m_sdk->RealPlay(m_login, -1, 2, nullptr, &play, 1, 0); },
         -1,
         {}},
        // Buffered frames are clamped into 1..50; stream types above 10 hand the channel on.
        {"12 RealPlay 0 frames, type 11",
         [&] {
             int r = m_sdk->RealPlay(m_login, 1, 11, nullptr, &play, 0, 9);
             name("p", play);
             return r;
         },
         1,
         {"SDK_SetPlayBufNum playHandle=0 frames=1",
          "SDK_RealPlay loginId={login} channel=1 window=null streamType=1 user=9",
          "SDK_GetLastError"}},
        {"13 StopRealPlay 0 is done", [&] { return m_sdk->StopRealPlay(0); }, 1, {}},
        {"13 StopRealPlay",
         [&] { return m_sdk->StopRealPlay(play); },
         1,
         {"SDK_StopRealPlay playHandle={p}"}},
        {"12 RealPlay 80 frames, type -1",
         [&] {
             int r = m_sdk->RealPlay(m_login, 2, -1, nullptr, &play, 80, 0);
             name("p", play);
             return r;
         },
         1,
         {"SDK_SetPlayBufNum playHandle=0 frames=50",
          "SDK_RealPlay loginId={login} channel=2 window=null streamType=2 user=0",
          "SDK_GetLastError"}},
        {"13 StopRealPlay",
         [&] { return m_sdk->StopRealPlay(play); },
         1,
         {"SDK_StopRealPlay playHandle={p}"}},
        {"12 RealPlay no such channel",
         [&] { return m_sdk->RealPlay(m_login, 9, 3, nullptr, &play, 25, 0); },
         -1,
         {"SDK_SetPlayBufNum playHandle=0 frames=25",
          "SDK_RealPlay loginId={login} channel=9 window=null streamType=3 user=0",
          "SDK_GetLastError"}},
        {"21 AdjustFluency 0", [&] { return m_sdk->AdjustFluency(0, 3); }, -1, {}},
        {"21 AdjustFluency",
         [&] { return m_sdk->AdjustFluency(m_play, 3); },
         1,
         {"SDK_AdjustFluency playHandle={play} level=3"}},
        {"21 AdjustFluency beyond 6",
         [&] { return m_sdk->AdjustFluency(m_play, 7); },
         -1,
         {"SDK_AdjustFluency playHandle={play} level=7"}},
        {"22 OpenSound 0", [&] { return m_sdk->OpenSound(0); }, -1, {}},
        {"22 OpenSound",
         [&] { return m_sdk->OpenSound(m_play); },
         1,
         {"SDK_OpenSound playHandle={play}"}},
        {"45 OpenPlayBackSound",
         [&] { return m_sdk->OpenPlayBackSound(m_playback); },
         1,
         {"SDK_OpenSound playHandle={playback}"}},
        {"65 OpenPlayBackSoundV2",
         [&] { return m_sdk->OpenPlayBackSoundV2(m_play); },
         1,
         {"SDK_OpenSound playHandle={play}"}},
        {"23 CloseSound", [&] { return m_sdk->CloseSound(); }, 1, {"SDK_CloseSound"}},
        {"46 ClosePlayBackSound none open",
         [&] { return m_sdk->ClosePlayBackSound(); },
         -1,
         {"SDK_CloseSound"}},
        {"66 ClosePlayBackSoundV2 none open",
         [&] { return m_sdk->ClosePlayBackSoundV2(); },
         -1,
         {"SDK_CloseSound"}},
        {"24 CapturePicture 0", [&] { return m_sdk->CapturePicture(0, jpg.c_str()); }, -1, {}},
        {"24 CapturePicture no path",
         [&] { return m_sdk->CapturePicture(m_play, nullptr); },
         -1,
         {}},
        {"47 CapturePlayBackPicture 0",
         [&] { return m_sdk->CapturePlayBackPicture(0, jpg.c_str()); },
         -1,
         {}},
        {"67 CapturePlayBackPictureV2 0",
         [&] { return m_sdk->CapturePlayBackPictureV2(0, jpg.c_str()); },
         -1,
         {}},
        {"108 SetRealDataCallBack",
         [&] { return m_sdk->SetRealDataCallBack(m_play, nullptr, nullptr, 50); },
         1,
         {"SDK_SetRealDataCallBack playHandle={play} cb=null user=null flag=50"}},
        {"108 SetRealDataCallBack not live",
         [&] { return m_sdk->SetRealDataCallBack(m_playback, nullptr, nullptr, 50); },
         -1,
         {"SDK_SetRealDataCallBack playHandle={playback} cb=null user=null flag=50"}},
        {"110 GetBitRate unknown",
         [&] { return m_sdk->GetBitRate(m_login, 99999, &noRate); },
         -1,
         {"SDK_GetBitRate loginId={login} playHandle=99999"}},
        // Pass-through results: the library's own, 0 included.
        {"121 SetPlayOption",
         [&] { return m_sdk->SetPlayOption(m_play, 1, 1, &on); },
         1,
         {"SDK_SetPlayOption playHandle={play} kind=1 option=1 value=ptr"}},
        {"121 SetPlayOption refused",
         [&] { return m_sdk->SetPlayOption(m_play, 2, 1, &on); },
         0,
         {"SDK_SetPlayOption playHandle={play} kind=2 option=1 value=ptr"}},
        {"125 SetDisplayRegion does nothing",
         [&] { return m_sdk->SetDisplayRegion(m_play, 0, 0, nullptr, 1); },
         1,
         {}},
    });
    EXPECT_EQ(code, SDK_ERR_NONE);
    EXPECT_EQ(version, 0x01000002);
    EXPECT_EQ(other, 0x01000001);
    EXPECT_EQ(noRate, -1);  // the failed bit-rate query left its output alone
    // The login's record: byte 47 zeroed, the device's channel count at 52.
    EXPECT_EQ(info.reserved2[15], 0);
    EXPECT_EQ(info.channels, 4);
    // A picture once one is decoded; the rate measured from what arrived.
    ASSERT_TRUE(waitFor([&] { return TESSERA_GetPlayCounter(m_play, "decoded") > 0; }, 10000));
    int rate = -1;
    EXPECT_EQ(m_sdk->CapturePicture(m_play, jpg.c_str()), 1);
    EXPECT_EQ(m_sdk->GetBitRate(m_login, m_play, &rate), 1);
    EXPECT_GT(rate, 0);
    EXPECT_EQ(sdkCalls(), expand({"SDK_CapturePicture playHandle={play} file=" + quoted(jpg),
                                  "SDK_GetBitRate loginId={login} playHandle={play}"}));
    EXPECT_GT(orlextest::readFile(jpg).size(), 100u);
}

TEST_F(SlotForwardingTest, PictureValuesChangePlaces) {
    int k[4] = {0, 0, 0, 0};
    run({
        {"15 SetVideoEffect 0", [&] { return m_sdk->SetVideoEffect(0, 1, 2, 3, 4); }, -1, {}},
        // The library's second and third values are the control's third and second.
        {"15 SetVideoEffect",
         [&] { return m_sdk->SetVideoEffect(m_play, 10, 20, 30, 40); },
         1,
         {"SDK_SetVideoEffect playHandle={play} brightness=10 contrast=30 saturation=20 hue=40"}},
        {"14 GetVideoEffect 0",
         [&] { return m_sdk->GetVideoEffect(0, &k[0], &k[1], &k[2], &k[3]); },
         -1,
         {}},
        {"14 GetVideoEffect",
         [&] { return m_sdk->GetVideoEffect(m_play, &k[0], &k[1], &k[2], &k[3]); },
         1,
         {"SDK_GetVideoEffect playHandle={play} brightness=ptr contrast=ptr saturation=ptr "
          "hue=ptr"}},
        {"15 SetVideoEffect out of range",
         [&] { return m_sdk->SetVideoEffect(m_play, 300, 0, 0, 0); },
         -1,
         {"SDK_SetVideoEffect playHandle={play} brightness=300 contrast=0 saturation=0 hue=0"}},
        {"17 SetPlayerColor port 0", [&] { return m_sdk->SetPlayerColor(0, 1, 2, 3, 4); }, -1, {}},
        // The player takes brightness, contrast, saturation, hue as k1, k3, k4, k2.
        {"17 SetPlayerColor",
         [&] { return m_sdk->SetPlayerColor(5, 10, 20, 30, 40); },
         1,
         {},
         {"QXP_SetColor port=5 region=0 brightness=10 contrast=30 saturation=40 hue=20"}},
        {"16 GetPlayerColor port 0",
         [&] { return m_sdk->GetPlayerColor(0, &k[0], &k[1], &k[2], &k[3]); },
         -1,
         {}},
        {"16 GetPlayerColor",
         [&] { return m_sdk->GetPlayerColor(5, &k[0], &k[1], &k[2], &k[3]); },
         1,
         {},
         {"QXP_GetColor port=5 region=0 brightness=ptr contrast=ptr saturation=ptr hue=ptr"}},
        {"17 SetPlayerColor beyond 128",
         [&] { return m_sdk->SetPlayerColor(5, 200, 1, 1, 1); },
         -1,
         {},
         {"QXP_SetColor port=5 region=0 brightness=200 contrast=1 saturation=1 hue=1"}},
    });
    EXPECT_EQ(std::vector<int>(k, k + 4), (std::vector<int>{10, 20, 30, 40}));
    // The device keeps the library's order: brightness, contrast, saturation, hue.
    auto& dev = m_sim->device(0);
    std::lock_guard<std::mutex> lock(dev.mutex);
    std::string effect;
    dev.store.read(devsim::Space::kVideoEffect, 0, 0, &effect);
    EXPECT_EQ(effect, std::string("\x0a\x1e\x14\x28", 4));
}

// The control's PTZ commands and the library's codes, values and stop flags.
TEST_F(SlotForwardingTest, PtzCommandsAreTranslated) {
    struct Code {
        int command, code;
        int value;  // -1: the caller's value
        int stop;
    };
    const Code table[] = {
        {1, 0, -1, 0},   {2, 1, -1, 0},   {3, 2, -1, 0},  {4, 3, -1, 0},  {5, 6, -1, 0},
        {6, 7, -1, 0},   {7, 8, -1, 0},   {8, 9, -1, 0},  {9, 4, -1, 0},  {10, 5, -1, 0},
        {13, 14, 1, 0},  {15, 14, 1, 0},  {14, 14, 0, 0}, {16, 14, 0, 0}, {19, 11, -1, 0},
        {20, 10, -1, 0}, {21, 12, -1, 0}, {30, 0, -1, 1}, {31, 1, -1, 1}, {32, 2, -1, 1},
        {33, 3, -1, 1},  {40, 4, -1, 1},  {41, 5, -1, 1}, {42, 6, -1, 1}, {43, 7, -1, 1},
        {44, 8, -1, 1},  {45, 9, -1, 1},
    };
    for (int command = -1; command <= 60; ++command) {
        const Code* c = nullptr;
        for (const auto& t : table) {
            if (t.command == command) {
                c = &t;
            }
        }
        const int r = m_sdk->PTZControl(m_login, 1, command, 7);
        std::vector<std::string> want;
        if (c) {
            want.push_back(
                "SDK_PTZControl loginId={login} channel=1 code=" + std::to_string(c->code) +
                " value=" + std::to_string(c->value < 0 ? 7 : c->value) +
                " stop=" + std::to_string(c->stop));
        }
        EXPECT_EQ(r, c ? 1 : -1) << command;
        EXPECT_EQ(sdkCalls(), expand(want)) << command;
    }
    // What the device received of the last of them.
    EXPECT_EQ(m_sdk->PTZControl(0, 1, 1, 7), -1);
    EXPECT_EQ(m_sdk->PTZControl(m_login, -1, 1, 7), -1);
    EXPECT_TRUE(sdkCalls().empty());
    deviceRequests();
    EXPECT_EQ(m_sdk->PTZControl(m_login, 3, 13, 99), 1);
    EXPECT_EQ(deviceRequests(), (std::vector<std::string>{"ptz ch=3 code=14 value=1 stop=0"}));
}

TEST_F(SlotForwardingTest, ExtendedPtzCommandsAreTranslated) {
    struct Code {
        int command, code;
        bool b, c, d, e;
    };
    std::vector<Code> table = {
        {104, 36, true, true, false, false},    {105, 37, true, true, false, false},
        {106, 37, true, false, false, false},   {107, 39, false, false, false, false},
        {108, 40, false, false, false, false},  {109, 41, true, false, false, false},
        {110, 42, true, false, false, false},   {111, 43, true, true, false, false},
        {112, 44, true, true, false, false},    {118, 118, false, false, false, false},
        {120, 52, true, true, false, false},    {121, 53, true, true, false, false},
        {150, 129, false, false, false, false}, {200, 13, true, false, true, false},
    };
    for (int i = 0; i < 4; ++i) {
        table.push_back(Code{100 + i, 32 + i, true, true, false, true});
    }
    for (int i = 0; i < 5; ++i) {
        table.push_back(Code{113 + i, 45 + i, true, false, false, false});
    }
    for (int command = 0; command <= 210; ++command) {
        const Code* c = nullptr;
        for (const auto& t : table) {
            if (t.command == command) {
                c = &t;
            }
        }
        const int r = m_sdk->PTZControlEx(m_login, 2, command, 11, 22, 33, 44);
        std::vector<std::string> want;
        if (c) {
            want.push_back(
                "SDK_PTZControlEx loginId={login} channel=2 code=" + std::to_string(c->code) +
                " p1=" + (c->b ? "11" : "0") + " p2=" + (c->c ? "22" : "0") +
                " p3=" + (c->d ? "33" : "0") + " p4=" + (c->e ? "44" : "0"));
        }
        EXPECT_EQ(r, c ? 1 : -1) << command;
        EXPECT_EQ(sdkCalls(), expand(want)) << command;
    }
    EXPECT_EQ(m_sdk->PTZControlEx(0, 2, 100, 1, 2, 3, 4), -1);
    EXPECT_EQ(m_sdk->PTZControlEx(m_login, -1, 100, 1, 2, 3, 4), -1);
    EXPECT_TRUE(sdkCalls().empty());
    deviceRequests();
    EXPECT_EQ(m_sdk->PTZControlEx(m_login, 0, 106, 5, 6, 7, 8), 1);
    EXPECT_EQ(deviceRequests(),
              (std::vector<std::string>{"ptzex ch=0 code=37 p1=5 p2=0 p3=0 p4=0"}));
}

TEST_F(SlotForwardingTest, SearchPlaybackAndDownload) {
    int find = 0, play = 0, handle = 0, first = 0, second = 0;
    bool end = true;
    SDK_FILEINFO v1, v2;
    std::memset(&v1, 0xEE, sizeof v1);
    std::memset(&v2, 0xEE, sizeof v2);
    const std::string search =
        std::string("loginId={login} channel=0 fileType=0 cardId=null from=") + kFromText +
        " to=" + kSearchToText + " isTime=0 waitMs=10000";
    const std::string range = std::string("from=") + kFromText + " to=" + "2026-01-02T03:00:10";
    // A file record with recognisable words at 196 and 200.
    SDK_FILEINFO file{};
    file.channel = 1;
    std::strcpy(file.fileName, "ch01.dav");
    file.frameNum = 11;
    file.startTime = kFrom;
    file.endTime = kTenSeconds;
    file.fileSize = 184;
    file.driveNo = 188;
    file.startCluster = 192;
    file.hint = 196;
    file.flags = 200;
    SDK_FILEINFO older = file;
    older.hint = older.flags = 0;  // the 196-byte operations carry nothing beyond 196
    const std::string dl = m_tmp->file("dl.dav");
    float position = 0;
    run({
        {"31 FindFile login 0",
         [&] { return m_sdk->FindFile(0, 0, 0, &kFrom, &kTo, 0, &find); },
         -1,
         {}},
        {"31 FindFile no from",
         [&] { return m_sdk->FindFile(m_login, 0, 0, nullptr, &kTo, 0, &find); },
         -1,
         {}},
        {"31 FindFile no to",
         [&] { return m_sdk->FindFile(m_login, 0, 0, &kFrom, nullptr, 0, &find); },
         -1,
         {}},
        {"31 FindFile channel -1",
         [&] { return m_sdk->FindFile(m_login, -1, 0, &kFrom, &kTo, 0, &find); },
         -1,
         {}},
        {"31 FindFile count -1",
         [&] { return m_sdk->FindFile(m_login, 0, 0, &kFrom, &kTo, -1, &find); },
         -1,
         {}},
        {"31 FindFile",
         [&] {
             int r = m_sdk->FindFile(m_login, 0, 0, &kFrom, &kSearchTo, 500, &find);
             name("find", find);
             return r;
         },
         1,
         {"SDK_FindFile " + search, "SDK_GetLastError"}},
        {"32 FindNextFile find 0", [&] { return m_sdk->FindNextFile(0, &v1, &end); }, -1, {}},
        {"32 FindNextFile no output",
         [&] { return m_sdk->FindNextFile(find, nullptr, &end); },
         -1,
         {}},
        {"32 FindNextFile",
         [&] { return m_sdk->FindNextFile(find, &v1, &end); },
         1,
         {"SDK_FindNextFile findHandle={find} info=ptr"}},
        {"53 FindNextFileV2",
         [&] { return m_sdk->FindNextFileV2(find, &v2, &end); },
         1,
         {"SDK_FindNextFile findHandle={find} info=ptr"}},
        {"32 FindNextFile at the end",
         [&] {
             end = false;
             const int r = m_sdk->FindNextFile(find, &v1, &end);
             EXPECT_TRUE(end);
             return r;
         },
         1,
         {"SDK_FindNextFile findHandle={find} info=ptr"}},
        {"33 FindClose 0", [&] { return m_sdk->FindClose(0); }, -1, {}},
        {"54 FindCloseV2",
         [&] { return m_sdk->FindCloseV2(find); },
         1,
         {"SDK_FindClose findHandle={find}"}},
        {"33 FindClose again is still 1",
         [&] { return m_sdk->FindClose(find); },
         1,
         {"SDK_FindClose findHandle={find}"}},
        {"32 FindNextFile library error leaves end",
         [&] {
             end = false;
             const int r = m_sdk->FindNextFile(find, &v1, &end);
             EXPECT_FALSE(end);
             return r;
         },
         -1,
         {"SDK_FindNextFile findHandle={find} info=ptr"}},
        {"52 FindFileV2",
         [&] { return m_sdk->FindFileV2(m_login, 0, 0, &kFrom, &kSearchTo, 0, &find); },
         1,
         {"SDK_FindFile " + search, "SDK_GetLastError"}},
        {"34 PlayBackByName login 0",
         [&] { return m_sdk->PlayBackByName(0, &file, nullptr, nullptr, nullptr, &play); },
         -1,
         {}},
        {"34 PlayBackByName no record",
         [&] { return m_sdk->PlayBackByName(m_login, nullptr, nullptr, nullptr, nullptr, &play); },
         -1,
         {}},
        // The older record goes on with zeros at 196 and 200.
        {"34 PlayBackByName",
         [&] {
             int r = m_sdk->PlayBackByName(m_login, &file, nullptr, nullptr, nullptr, &play);
             name("p", play);
             return r;
         },
         1,
         {"SDK_PlayBackByName loginId={login} file=" + rec(&older, sizeof older) +
          " window=null posCb=null posUser=null dataCb=null dataUser=null"}},
        {"57 StopPlayBackV2",
         [&] { return m_sdk->StopPlayBackV2(play); },
         1,
         {"SDK_StopPlayBack playHandle={p}"}},
        {"55 PlayBackByNameV2",
         [&] {
             int r = m_sdk->PlayBackByNameV2(m_login, &file, nullptr, nullptr, nullptr, &play,
                                             nullptr, &position);
             name("p", play);
             return r;
         },
         1,
         {"SDK_PlayBackByName loginId={login} file=" + rec(&file, sizeof file) +
          " window=null posCb=null posUser=null dataCb=null dataUser=ptr"}},
        {"36 StopPlayBack",
         [&] { return m_sdk->StopPlayBack(play); },
         1,
         {"SDK_StopPlayBack playHandle={p}"}},
        {"36 StopPlayBack 0", [&] { return m_sdk->StopPlayBack(0); }, -1, {}},
        {"35 PlayBackByTime channel -1",
         [&] {
             return m_sdk->PlayBackByTime(m_login, -1, &kFrom, &kTo, nullptr, nullptr, nullptr,
                                          &play);
         },
         -1,
         {}},
        {"35 PlayBackByTime no to",
         [&] {
             return m_sdk->PlayBackByTime(m_login, 0, &kFrom, nullptr, nullptr, nullptr, nullptr,
                                          &play);
         },
         -1,
         {}},
        {"35 PlayBackByTime",
         [&] {
             int r = m_sdk->PlayBackByTime(m_login, 0, &kFrom, &kTenSeconds, nullptr, nullptr,
                                           nullptr, &play);
             name("p", play);
             return r;
         },
         1,
         {"SDK_PlayBackByTime loginId={login} channel=0 " + range +
          " window=null posCb=null posUser=null dataCb=null streamType=0 dataUser=null"}},
        {"37 PausePlayBack",
         [&] { return m_sdk->PausePlayBack(play, 1); },
         1,
         {"SDK_PausePlayBack playHandle={p} pause=1"}},
        {"58 PausePlayBackV2",
         [&] { return m_sdk->PausePlayBackV2(play, 0); },
         1,
         {"SDK_PausePlayBack playHandle={p} pause=0"}},
        {"38 FastPlayBack",
         [&] { return m_sdk->FastPlayBack(play); },
         1,
         {"SDK_FastPlayBack playHandle={p}"}},
        {"59 FastPlayBackV2",
         [&] { return m_sdk->FastPlayBackV2(play); },
         1,
         {"SDK_FastPlayBack playHandle={p}"}},
        {"39 SlowPlayBack",
         [&] { return m_sdk->SlowPlayBack(play); },
         1,
         {"SDK_SlowPlayBack playHandle={p}"}},
        {"60 SlowPlayBackV2",
         [&] { return m_sdk->SlowPlayBackV2(play); },
         1,
         {"SDK_SlowPlayBack playHandle={p}"}},
        {"40 NormalPlayBack",
         [&] { return m_sdk->NormalPlayBack(play); },
         1,
         {"SDK_NormalPlayBack playHandle={p}"}},
        {"61 NormalPlayBackV2",
         [&] { return m_sdk->NormalPlayBackV2(play); },
         1,
         {"SDK_NormalPlayBack playHandle={p}"}},
        {"41 StepPlayBack",
         [&] { return m_sdk->StepPlayBack(play, 1); },
         1,
         {"SDK_StepPlayBack playHandle={p} step=1"}},
        {"62 StepPlayBackV2",
         [&] { return m_sdk->StepPlayBackV2(play, 0); },
         1,
         {"SDK_StepPlayBack playHandle={p} step=0"}},
        {"37..41 on handle 0",
         [&] {
             return m_sdk->PausePlayBack(0, 1) + m_sdk->FastPlayBack(0) + m_sdk->SlowPlayBack(0) +
                    m_sdk->NormalPlayBack(0) + m_sdk->StepPlayBack(0, 1);
         },
         -5,
         {}},
        {"42 SetPlayPos below 0", [&] { return m_sdk->SetPlayPos(play, -0.1f); }, -1, {}},
        {"42 SetPlayPos above 1", [&] { return m_sdk->SetPlayPos(play, 1.5f); }, -1, {}},
        {"42 SetPlayPos not a number",
         [&] { return m_sdk->SetPlayPos(play, std::nanf("")); },
         -1,
         {}},
        {"42 SetPlayPos",
         [&] { return m_sdk->SetPlayPos(play, 1.0f); },
         1,
         {"SDK_SetPlayPos playHandle={p} offsetTime=-1 offsetByte=1"}},
        // No range check in the V2 form: the position is truncated, never undefined.
        {"63 SetPlayPosV2 7.9",
         [&] { return m_sdk->SetPlayPosV2(play, 7.9f); },
         1,
         {"SDK_SetPlayPos playHandle={p} offsetTime=-1 offsetByte=7"}},
        {"63 SetPlayPosV2 negative",
         [&] { return m_sdk->SetPlayPosV2(play, -3.0f); },
         1,
         {"SDK_SetPlayPos playHandle={p} offsetTime=-1 offsetByte=0"}},
        {"63 SetPlayPosV2 0", [&] { return m_sdk->SetPlayPosV2(0, 0.5f); }, -1, {}},
        {"43 64 87 102 reserved",
         [&] {
             return m_sdk->Reserved43(1, 2) + m_sdk->Reserved64(1, 2) + m_sdk->Reserved87(1, 2) +
                    m_sdk->Reserved102(1);
         },
         -4,
         {}},
        {"116..126 reserved",
         [&] {
             return m_sdk->Reserved116(1, 2, 3) + m_sdk->Reserved117(1, 2, 3, 4) +
                    m_sdk->Reserved118(1, 2, 3) + m_sdk->Reserved119(1, 2, 3, 4) +
                    m_sdk->Reserved120(1, 2, 3) + m_sdk->Reserved124(1, 2, 3) +
                    m_sdk->Reserved126(1, 2, 3);
         },
         7,
         {}},
        {"60 StopPlayBackV2",
         [&] { return m_sdk->StopPlayBackV2(play); },
         1,
         {"SDK_StopPlayBack playHandle={p}"}},
        {"56 PlayBackByTimeV2 e",
         [&] {
             int r = m_sdk->PlayBackByTimeV2(m_login, 0, &kFrom, &kTenSeconds, nullptr, nullptr,
                                             &position, &play, &end);
             name("p", play);
             return r;
         },
         1,
         {"SDK_PlayBackByTime loginId={login} channel=0 " + range +
          " window=null posCb=null posUser=ptr dataCb=null streamType=0 dataUser=ptr"}},
        {"57 StopPlayBackV2",
         [&] { return m_sdk->StopPlayBackV2(play); },
         1,
         {"SDK_StopPlayBack playHandle={p}"}},
        {"48 DownloadByName no record",
         [&] {
             return m_sdk->DownloadByName(m_login, nullptr, dl.c_str(), nullptr, nullptr, &handle);
         },
         -1,
         {}},
        {"48 DownloadByName",
         [&] {
             int r = m_sdk->DownloadByName(m_login, &file, dl.c_str(), nullptr, nullptr, &handle);
             name("h", handle);
             return r;
         },
         1,
         {"SDK_DownloadByName loginId={login} file=" + rec(&file, sizeof file) +
          " path=" + quoted(dl) + " cb=null user=null"}},
        {"50 GetDownloadPos",
         [&] { return m_sdk->GetDownloadPos(handle, &first, &second); },
         1,
         {"SDK_GetDownloadPos downloadHandle={h} total=ptr done=ptr"}},
        {"71 StopDownloadV2",
         [&] { return m_sdk->StopDownloadV2(handle); },
         1,
         {"SDK_StopDownload downloadHandle={h}"}},
        {"70 GetDownloadPosV2 gone",
         [&] { return m_sdk->GetDownloadPosV2(handle, &first, &second); },
         -1,
         {"SDK_GetDownloadPos downloadHandle={h} total=ptr done=ptr"}},
        {"51 StopDownload unknown is 1",
         [&] { return m_sdk->StopDownload(handle); },
         1,
         {"SDK_StopDownload downloadHandle={h}"}},
        {"68 DownloadByNameV2 unwritable",
         [&] {
             return m_sdk->DownloadByNameV2(m_login, &file, "/nonexistent/x.dav", nullptr, nullptr,
                                            &handle);
         },
         -1,
         {"SDK_DownloadByName loginId={login} file=" + rec(&file, sizeof file) +
          " path=\"/nonexistent/x.dav\" cb=null user=null"}},
        {"49 DownloadByTime",
         [&] {
             int r = m_sdk->DownloadByTime(m_login, 0, 0, &kFrom, &kTenSeconds, dl.c_str(), nullptr,
                                           nullptr, &handle);
             name("h", handle);
             return r;
         },
         1,
         {"SDK_DownloadByTime loginId={login} channel=0 fileType=0 " + range +
          " file=" + quoted(dl) + " cb=null user=null"}},
        {"69 DownloadByTimeV2 login 0",
         [&] {
             return m_sdk->DownloadByTimeV2(0, 0, 0, &kFrom, &kTenSeconds, dl.c_str(), nullptr,
                                            nullptr, &handle);
         },
         -1,
         {"SDK_DownloadByTime loginId=0 channel=0 fileType=0 " + range + " file=" + quoted(dl) +
          " cb=null user=null"}},
    });
    // The files found: each record copied field by field; the older form leaves the
    // caller's bytes at 196 and beyond alone, the V2 form takes the words there.
    EXPECT_STREQ(v1.fileName, "ch00_20260102_030000.dav");
    EXPECT_EQ(v1.channel, 0u);
    EXPECT_EQ(v1.startTime.hour, 3);
    EXPECT_EQ(v1.hint, 0xEEEEEEEEu);
    EXPECT_EQ(v1.flags, 0xEEEEEEEEu);
    EXPECT_STREQ(v2.fileName, "ch00_20260102_030300.dav");
    EXPECT_EQ(v2.startTime.minute, 3);
    EXPECT_EQ(v2.startCluster, 0u);  // its type
    EXPECT_EQ(v2.hint, 0x19600025u);  // file 37 of the day
    EXPECT_EQ(v2.flags, 0x20000025u);
    // What the device received of the by-name requests: the file's channel and range.
    const auto device = deviceRequests();
    const std::string name = " name=ch01.dav from=2026-01-02T03:00:00 to=2026-01-02T03:00:10";
    EXPECT_NE(std::find(device.begin(), device.end(), "playback-name ch=1" + name), device.end());
    EXPECT_NE(std::find(device.begin(), device.end(), "download-name ch=1" + name), device.end());
    m_sdk->StopDownload(handle);
}

TEST_F(SlotForwardingTest, PlaybackPositionAndPicture) {
    SDK_TIME current{}, start{}, end{};
    SDK_TIME untouched = {1, 1, 1, 1, 1, 1};
    const std::string bmp = m_tmp->file("pb.bmp");
    ASSERT_TRUE(waitFor([&] { return TESSERA_GetPlayCounter(m_playback, "decoded") > 2; }, 10000));
    sdkCalls();
    run({
        {"44 GetPlayPos",
         [&] { return m_sdk->GetPlayPos(m_playback, &current, &start, nullptr); },
         1,
         {"SDK_GetPlayPos playHandle={playback} current=ptr start=ptr end=ptr"}},
        {"44 GetPlayPos unknown",
         [&] { return m_sdk->GetPlayPos(77777, &untouched, nullptr, &end); },
         -1,
         {"SDK_GetPlayPos playHandle=77777 current=ptr start=ptr end=ptr"}},
        {"47 CapturePlayBackPicture",
         [&] { return m_sdk->CapturePlayBackPicture(m_playback, bmp.c_str()); },
         1,
         {"SDK_CapturePicture playHandle={playback} file=" + quoted(bmp)}},
    });
    EXPECT_EQ(start.year, 2026);
    EXPECT_EQ(start.hour, 3);
    EXPECT_EQ(current.year, 2026);
    EXPECT_EQ(current.day, 2);
    EXPECT_EQ(current.hour, 3);
    EXPECT_LE(current.second, 10);
    EXPECT_EQ(untouched.year, 1);
}

TEST_F(SlotForwardingTest, TalkAndUpgrade) {
    int talk = 0, upgrade = 0;
    const SDK_TALKFORMAT g711 = {2, 16, 8000};
    const std::string firmware = m_tmp->file("fw.ufg");
    const std::string big = m_tmp->file("big.ufg");
    ASSERT_TRUE(orlextest::writeFile(firmware, std::string(5000, 'F')));
    ASSERT_TRUE(orlextest::writeFile(big, std::string((1 << 20) + 1, 'B')));
    const std::string longPath = "/" + std::string(259, 'p');
    run({
        {"29 SetTalkFormat login 0", [&] { return m_sdk->SetTalkFormat(0, 2, &g711); }, -1, {}},
        {"29 SetTalkFormat type 4",
         [&] { return m_sdk->SetTalkFormat(m_login, 4, &g711); },
         -1,
         {}},
        {"29 SetTalkFormat type -1",
         [&] { return m_sdk->SetTalkFormat(m_login, -1, &g711); },
         -1,
         {}},
        {"29 SetTalkFormat",
         [&] { return m_sdk->SetTalkFormat(m_login, 2, &g711); },
         1,
         {"SDK_SetTalkFormat loginId={login} type=2 format=" + rec(&g711, sizeof g711)}},
        {"28 StartTalk login 0", [&] { return m_sdk->StartTalk(0, 0, nullptr, &talk); }, -1, {}},
        {"28 StartTalk",
         [&] {
             int r = m_sdk->StartTalk(m_login, 5, nullptr, &talk);
             name("t", talk);
             return r;
         },
         1,
         {"SDK_StartTalk loginId={login} cb=fn user=null", "SDK_StartAudioCapture"}},
        {"30 StopTalk 0", [&] { return m_sdk->StopTalk(0); }, -1, {}},
        {"30 StopTalk",
         [&] { return m_sdk->StopTalk(talk); },
         1,
         {"SDK_StopAudioCapture", "SDK_StopTalk talkHandle={t}"}},
        {"28 StartTalk without capture",
         [&] {
             TESSERA_SetOption("audio.capture", "0");
             int r = m_sdk->StartTalk(m_login, 0, nullptr, &talk);
             TESSERA_SetOption("audio.capture", "1");
             return r;
         },
         -1,
         {"SDK_StartTalk loginId={login} cb=fn user=null", "SDK_StartAudioCapture",
          "SDK_StopTalk talkHandle={any}"}},
        {"26 StartUpgrade login 0",
         [&] { return m_sdk->StartUpgrade(0, firmware.c_str(), nullptr, nullptr, &upgrade); },
         -1,
         {}},
        {"26 StartUpgrade no path",
         [&] { return m_sdk->StartUpgrade(m_login, nullptr, nullptr, nullptr, &upgrade); },
         -1,
         {}},
        {"26 StartUpgrade path of 260",
         [&] { return m_sdk->StartUpgrade(m_login, longPath.c_str(), nullptr, nullptr, &upgrade); },
         -1,
         {}},
        {"26 StartUpgrade missing file",
         [&] {
             return m_sdk->StartUpgrade(m_login, "/nonexistent.ufg", nullptr, nullptr, &upgrade);
         },
         -1,
         {"SDK_StartUpgrade loginId={login} path=\"/nonexistent.ufg\" cb=null user=null"}},
        // The device refuses a file above its limit: the handle is closed again.
        {"26 StartUpgrade refused",
         [&] { return m_sdk->StartUpgrade(m_login, big.c_str(), nullptr, nullptr, &upgrade); },
         -1,
         {"SDK_StartUpgrade loginId={login} path=" + quoted(big) + " cb=null user=null",
          "SDK_BeginUpgrade upgradeHandle={any}", "SDK_CloseUpgrade upgradeHandle={any}"}},
        {"26 StartUpgrade",
         [&] {
             int r = m_sdk->StartUpgrade(m_login, firmware.c_str(), nullptr, nullptr, &upgrade);
             name("u", upgrade);
             return r;
         },
         1,
         {"SDK_StartUpgrade loginId={login} path=" + quoted(firmware) + " cb=null user=null",
          "SDK_BeginUpgrade upgradeHandle={u}"}},
        {"27 StopUpgrade 0", [&] { return m_sdk->StopUpgrade(0); }, -1, {}},
        {"27 StopUpgrade",
         [&] { return m_sdk->StopUpgrade(upgrade); },
         1,
         {"SDK_CloseUpgrade upgradeHandle={u}"}},
        {"27 StopUpgrade again",
         [&] { return m_sdk->StopUpgrade(upgrade); },
         -1,
         {"SDK_CloseUpgrade upgradeHandle={u}"}},
    });
}

TEST_F(SlotForwardingTest, DeviceCalls) {
    int count = 0, locked = -1, handle = 0, returned = 0;
    std::vector<uint8_t> buffer(SDK_USERINFO_SIZE);
    uint32_t range[21] = {0, 2026, 1, 2, 0, 3, 4, 5, 0, 2026, 1, 3, 0, 6, 7, 8, 0, 0, 0, 0, 0};
    SDK_TIME time = {2026, 12, 26, 10, 11, 12};
    SDK_TIME kept = {7, 7, 7, 7, 7, 7};
    std::vector<uint8_t> user(SDK_USER_RECORD_SIZE, 3), old(SDK_USER_RECORD_SIZE, 4);
    std::vector<uint8_t> group(SDK_GROUP_RECORD_SIZE, 5);
    const std::string name1024(1024, 'n'), name1023(1023, 'n');
    const std::string coi = m_tmp->file("dev.coi");
    const std::string log =
        "loginId={login} type=3 buf=ptr size=32768 count=ptr filter=0 "
        "from=2026-01-02T03:04:05 to=2026-01-03T06:07:08 waitMs=20000";
    uint8_t disk[132];
    std::memset(disk, 0xDD, sizeof disk);
    const uint8_t modes[4] = {1, 2, 3, 4};
    run({
        {"92 QueryLog range of 83",
         [&] { return m_sdk->QueryLog(m_login, 3, buffer.data(), 32768, &count, 0, range, 83, 0); },
         -1,
         {}},
        {"92 QueryLog range of 85",
         [&] { return m_sdk->QueryLog(m_login, 3, buffer.data(), 32768, &count, 0, range, 85, 0); },
         -1,
         {}},
        {"92 QueryLog",
         [&] { return m_sdk->QueryLog(m_login, 3, buffer.data(), 32768, &count, 0, range, 84, 0); },
         1,
         {"SDK_QueryLog " + log}},
        {"92 QueryLog type 9 is 0",
         [&] { return m_sdk->QueryLog(m_login, 9, buffer.data(), 32768, &count, 0, range, 84, 0); },
         1,
         {"SDK_QueryLog loginId={login} type=0 buf=ptr size=32768 count=ptr filter=0 "
          "from=2026-01-02T03:04:05 to=2026-01-03T06:07:08 waitMs=20000"}},
        {"93 DevTime operation 3", [&] { return m_sdk->DevTime(3, m_login, &time, 0); }, -1, {}},
        {"93 DevTime set",
         [&] { return m_sdk->DevTime(2, m_login, &time, 0); },
         1,
         {"SDK_SetDevTime loginId={login} time=2026-12-26T10:11:12"}},
        {"93 DevTime read",
         [&] { return m_sdk->DevTime(1, m_login, &time, 0); },
         1,
         {"SDK_GetDevTime loginId={login} time=ptr waitMs=10000"}},
        // Mended: an unreachable device leaves the caller's record untouched.
        {"93 DevTime read unreachable",
         [&] { return m_sdk->DevTime(1, 424242, &kept, 0); },
         -1,
         {"SDK_GetDevTime loginId=424242 time=ptr waitMs=10000"}},
        {"94 QueryUserInfo no buffer",
         [&] { return m_sdk->QueryUserInfo(m_login, nullptr, 1000); },
         -1,
         {}},
        {"94 QueryUserInfo",
         [&] { return m_sdk->QueryUserInfo(m_login, buffer.data(), 1000); },
         1,
         {"SDK_QueryUserInfo loginId={login} buf=ptr waitMs=30000", "SDK_GetLastError"}},
        {"95 OperateUserInfo no record",
         [&] { return m_sdk->OperateUserInfo(m_login, 3, nullptr, nullptr, 1000); },
         -1,
         {}},
        {"95 OperateUserInfo operation 7",
         [&] { return m_sdk->OperateUserInfo(m_login, 7, user.data(), old.data(), 1000); },
         -1,
         {}},
        {"95 OperateUserInfo modify without the old record",
         [&] { return m_sdk->OperateUserInfo(m_login, 5, user.data(), nullptr, 1000); },
         -1,
         {}},
        {"95 OperateUserInfo add passes no second record",
         [&] { return m_sdk->OperateUserInfo(m_login, 0, group.data(), old.data(), 1000); },
         1,
         {"SDK_OperateUserInfo loginId={login} operation=0 record=" +
          rec(group.data(), group.size()) + " second=null waitMs=10000"}},
        // Forwarded whole; the device refuses it (not the stored old password).
        {"95 OperateUserInfo change password",
         [&] { return m_sdk->OperateUserInfo(m_login, 6, user.data(), old.data(), 1000); },
         -1,
         {"SDK_OperateUserInfo loginId={login} operation=6 record=" +
          rec(user.data(), user.size()) + " second=" + rec(old.data(), old.size()) +
          " waitMs=10000"}},
        {"97 ResetDefault -1",
         [&] { return m_sdk->ResetDefault(m_login, -1); },
         1,
         {"SDK_ResetDefault loginId={login} mask=2147483648"}},
        {"97 ResetDefault 5",
         [&] { return m_sdk->ResetDefault(m_login, 5); },
         1,
         {"SDK_ResetDefault loginId={login} mask=5"}},
        {"98 SetNotifyCallBack",
         [&] { return m_sdk->SetNotifyCallBack(nullptr, nullptr); },
         1,
         {"SDK_SetNotifyCallBack cb=null user=null"}},
        {"99 ExportConfigFile",
         [&] {
             int r = m_sdk->ExportConfigFile(m_login, 2, coi.c_str(), 0, 0, &handle);
             name("h", handle);
             return r;
         },
         1,
         {"SDK_ExportConfigFile loginId={login} area=2 path=" + quoted(coi) + " c=0 d=0"}},
        {"100 CloseConfigFile",
         [&] { return m_sdk->CloseConfigFile(handle); },
         1,
         {"SDK_CloseConfigFile handle={h}"}},
        {"100 CloseConfigFile again",
         [&] { return m_sdk->CloseConfigFile(handle); },
         -1,
         {"SDK_CloseConfigFile handle={h}"}},
        {"99 ExportConfigFile unwritable",
         [&] { return m_sdk->ExportConfigFile(m_login, 2, "/nonexistent/a.coi", 0, 0, &handle); },
         -1,
         {"SDK_ExportConfigFile loginId={login} area=2 path=\"/nonexistent/a.coi\" c=0 d=0"}},
        {"101 ImportConfigFile",
         [&] {
             int r = m_sdk->ImportConfigFile(m_login, coi.c_str(), 0, 0, &handle, 0);
             name("h", handle);
             return r;
         },
         1,
         {"SDK_ImportConfigFile loginId={login} path=" + quoted(coi) + " b=0 c=0 e=0"}},
        {"103 DiskControl",
         [&] { return m_sdk->DiskControl(m_login, 1, 2, 5000); },
         1,
         {"SDK_DiskControl loginId={login} operation=1 parameter=2 waitMs=10000"}},
        {"105 SetAlarmIOState",
         [&] { return m_sdk->SetAlarmIOState(m_login, 7, modes, 4); },
         1,
         {"SDK_SetAlarmIOState loginId={login} type=7 buf=" + rec(modes, 4) + " size=4"}},
        {"104 QueryAlarmIOState",
         [&] { return m_sdk->QueryAlarmIOState(m_login, 7, buffer.data(), 64, &returned, 2000); },
         1,
         {"SDK_QueryAlarmIOState loginId={login} type=7 buf=ptr size=64 retLen=ptr waitMs=10000"}},
        {"107 SetRecordState",
         [&] { return m_sdk->SetRecordState(m_login, modes, 4); },
         1,
         {"SDK_SetRecordState loginId={login} buf=" + rec(modes, 4) + " size=4"}},
        {"107 SetRecordState not one byte a channel",
         [&] { return m_sdk->SetRecordState(m_login, modes, 3); },
         -1,
         {"SDK_SetRecordState loginId={login} buf=" + rec(modes, 3) + " size=3"}},
        {"106 QueryRecordState",
         [&] { return m_sdk->QueryRecordState(m_login, buffer.data(), 64, &count, 2000); },
         1,
         {"SDK_QueryRecordState loginId={login} buf=ptr size=64 retLen=ptr waitMs=10000"}},
        {"111 GetUserLockState name of 1024",
         [&] { return m_sdk->GetUserLockState(m_login, name1024.c_str(), &locked); },
         -1,
         {}},
        {"111 GetUserLockState no name",
         [&] { return m_sdk->GetUserLockState(m_login, nullptr, &locked); },
         -1,
         {}},
        {"111 GetUserLockState name of 1023",
         [&] { return m_sdk->GetUserLockState(m_login, name1023.c_str(), &locked); },
         1,
         {"SDK_GetUserLockState loginId={login} user=\"" + name1023.substr(0, 256) +
          "...\" locked=ptr"}},
        {"111 GetUserLockState",
         [&] { return m_sdk->GetUserLockState(m_login, "bob", &locked); },
         1,
         {"SDK_GetUserLockState loginId={login} user=\"bob\" locked=ptr"}},
        {"112 UnlockUser name of 1024",
         [&] { return m_sdk->UnlockUser(m_login, name1024.c_str()); },
         -1,
         {}},
        {"112 UnlockUser",
         [&] { return m_sdk->UnlockUser(m_login, "bob"); },
         1,
         {"SDK_UnlockUser loginId={login} user=\"bob\""}},
        {"112 UnlockUser not locked",
         [&] { return m_sdk->UnlockUser(m_login, "bob"); },
         -1,
         {"SDK_UnlockUser loginId={login} user=\"bob\""}},
        {"113 GetEncodeInfo",
         [&] { return m_sdk->GetEncodeInfo(m_login, buffer.data(), 1024, &count, 1000); },
         1,
         {"SDK_GetEncodeInfo loginId={login} buf=ptr size=1024 count=ptr waitMs=10000"}},
        {"114 QueryDiskState no buffer",
         [&] { return m_sdk->QueryDiskState(m_login, nullptr, 0); },
         -1,
         {}},
        {"114 QueryDiskState",
         [&] { return m_sdk->QueryDiskState(m_login, disk, 5000); },
         1,
         {"SDK_QueryDiskState loginId={login} buf=ptr waitMs=10000"}},
        {"96 RebootDevice",
         [&] { return m_sdk->RebootDevice(m_login1); },
         1,
         {"SDK_RebootDevice loginId={login1}"}},
    });
    EXPECT_EQ(count, 4);  // channel names, one per channel
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer.data())), "Channel 1");
    EXPECT_EQ(kept.year, 7);
    EXPECT_EQ(time.year, 2026);
    EXPECT_EQ(time.second, 12);
    EXPECT_EQ(locked, 1);
    // The first 128 bytes of the 132-byte disk record; the caller's bytes after them stay.
    EXPECT_EQ(disk[127], 0);
    EXPECT_EQ(disk[128], 0xDD);
    const auto device = deviceRequests();
    EXPECT_EQ(std::count(device.begin(), device.end(),
                         "log ch=0 number=3 filter=0 from=2026-01-02T03:04:05 "
                         "to=2026-01-03T06:07:08"),
              1);
    EXPECT_NE(std::find(device.begin(), device.end(), "reset mask=0x80000000"), device.end());
}

TEST_F(SlotForwardingTest, LocalPlayer) {
    // A recording of the device's format, downloaded from the simulator.
    const std::string file = m_tmp->file("local.dav");
    int value = -1, width = 0, height = 0;
    ASSERT_TRUE(download(0, kFrom, kTenSeconds, file));
    sdkCalls();
    float position = -1;
    uint8_t on = 1;
    RECT region{0, 0, 32, 32};
    HWND fake = reinterpret_cast<HWND>(0x10);  // only ever handed to calls that fail first
    run({
        {"72 LocalOpenFile no path",
         [&] { return m_sdk->LocalOpenFile(7, nullptr, nullptr); },
         -1,
         {}},
        {"72 LocalOpenFile bad file",
         [&] { return m_sdk->LocalOpenFile(7, "/nonexistent.dav", nullptr); },
         -1,
         {},
         {"QXP_Init window=null", "QXP_OpenFile port=7 path=\"/nonexistent.dav\"", "QXP_Free"}},
        {"72 LocalOpenFile",
         [&] { return m_sdk->LocalOpenFile(7, file.c_str(), nullptr); },
         1,
         {},
         {"QXP_Init window=null", "QXP_OpenFile port=7 path=" + quoted(file),
          "QXP_SetOption port=7 option=2 value=ptr", "QXP_Play port=7 window=null"}},
        {"74 LocalPause",
         [&] { return m_sdk->LocalPause(7, 1); },
         1,
         {},
         {"QXP_Pause port=7 pause=1"}},
        {"78 LocalStep 1 passes the result",
         [&] { return m_sdk->LocalStep(7, 1); },
         1,
         {},
         {"QXP_OneByOne port=7"}},
        {"75 LocalFast", [&] { return m_sdk->LocalFast(7); }, 1, {}, {"QXP_Fast port=7"}},
        {"76 LocalSlow", [&] { return m_sdk->LocalSlow(7); }, 1, {}, {"QXP_Slow port=7"}},
        {"77 LocalNormal plays into the last window",
         [&] { return m_sdk->LocalNormal(7); },
         1,
         {},
         {"QXP_Play port=7 window=null"}},
        {"79 LocalSetPos above 1", [&] { return m_sdk->LocalSetPos(7, 1.5f); }, -1, {}},
        {"79 LocalSetPos",
         [&] { return m_sdk->LocalSetPos(7, 0.5f); },
         1,
         {},
         {"QXP_SetPlayPos port=7 position=0.5"}},
        {"80 LocalGetPos",
         [&] { return m_sdk->LocalGetPos(7, &position); },
         1,
         {},
         {"QXP_GetPlayPos port=7"}},
        {"81 LocalSetFileEndMsg no window",
         [&] { return m_sdk->LocalSetFileEndMsg(7, nullptr, 0x500); },
         -1,
         {}},
        {"82 LocalPlaySound",
         [&] { return m_sdk->LocalPlaySound(7); },
         1,
         {},
         {"QXP_PlaySound port=7"}},
        {"83 LocalStopSound", [&] { return m_sdk->LocalStopSound(); }, 1, {}, {"QXP_StopSound"}},
        {"84 LocalCapturePicture no path",
         [&] { return m_sdk->LocalCapturePicture(7, nullptr); },
         -1,
         {}},
        {"85 LocalGetFileTime",
         [&] { return m_sdk->LocalGetFileTime(7, &value); },
         1,
         {},
         {"QXP_GetFileTime port=7"}},
        {"86 LocalRefresh", [&] { return m_sdk->LocalRefresh(7); }, 1, {}, {"QXP_Refresh port=7"}},
        {"122 LocalSetOption",
         [&] { return m_sdk->LocalSetOption(7, 1, &on); },
         1,
         {},
         {"QXP_SetOption port=7 option=1 value=ptr"}},
        {"122 LocalSetOption unknown",
         [&] { return m_sdk->LocalSetOption(7, 99, &on); },
         0,
         {},
         {"QXP_SetOption port=7 option=99 value=ptr"}},
        {"123 LocalSetDrawCallBack",
         [&] { return m_sdk->LocalSetDrawCallBack(7, nullptr, nullptr); },
         1,
         {},
         {"QXP_SetDrawCallBack port=7 callback=null user=null"}},
        {"127 LocalSetDisplayRegion",
         [&] { return m_sdk->LocalSetDisplayRegion(7, 0, nullptr, &region, 1); },
         1,
         {},
         {"QXP_SetDisplayRegion port=7 region=0 reserved=null rect=ptr enable=1"}},
        {"73 LocalStop",
         [&] { return m_sdk->LocalStop(7); },
         1,
         {},
         {"QXP_Stop port=7", "QXP_CloseFile port=7", "QXP_Free"}},
        // Pass-through results of a port without a file: the player's 0.
        {"78 LocalStep 0 passes the result",
         [&] { return m_sdk->LocalStep(7, 0); },
         0,
         {},
         {"QXP_Play port=7 window=null"}},
        {"128 LocalPassThrough128",
         [&] { return m_sdk->LocalPassThrough128(7, &width, &height); },
         0,
         {},
         {"QXP_GetPictureSize port=7 width=ptr height=ptr"}},
        // A playback by name makes its window the last one, even when it fails.
        {"34 PlayBackByName window kept",
         [&] {
             int play = 0;
             return m_sdk->PlayBackByName(0, nullptr, fake, nullptr, nullptr, &play);
         },
         -1,
         {}},
        {"77 LocalNormal into it",
         [&] { return m_sdk->LocalNormal(7); },
         -1,
         {},
         {"QXP_Play port=7 window=ptr"}},
    });
    EXPECT_GE(value, 8);  // seconds the recording covers, by its key frames
    EXPECT_LE(value, 10);
    EXPECT_GE(position, 0.0f);
    EXPECT_LE(position, 1.0f);
}

}  // namespace
