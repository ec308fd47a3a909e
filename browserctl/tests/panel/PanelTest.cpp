// The main panel on the scripted adapter: its messages as a table, the
// commands that need no video, talk, the timers through the driver, the
// load guard and sampler, the drag arithmetic and the thermal picture's
// records.

#include <gtest/gtest.h>

#include "PanelTestEnvironment.h"

#include <cstring>
#include <string>
#include <vector>

#include "../core/FakeSdk.h"
#include "PanelFixture.h"
#include "bedrock/ByteOrder.h"
#include "browserctl/core/CtlMessages.h"
#include "browserctl/panel/CCpuLoadSampler.h"
#include "browserctl/panel/CLoadGuard.h"
#include "browserctl/panel/CSptWnd.h"
#include "browserctl/panel/MainWndDrag.h"
#include "browserctl/panel/ThermalPicture.h"
#include "platform/mfc/CControlsDriver.h"

namespace {

using kq410test::CFakeSdk;

class PanelTest : public ::testing::Test, public kq410test::PanelFixture {
protected:
    void SetUp() override {
        m_sdk.SetResult("Login", 1);
        m_sdk.SetChannels(16);
        Open(kq410test::BorrowedAdapter(&m_sdk));
    }
    void TearDown() override {
        mfc::CControlsDriver::SetPopupMenuResponder(nullptr);
        Close();
    }
    int LoginDevice() {
        int login = 0;
        int channels = 0;
        EXPECT_EQ(Engine().Login("cam", "10.0.0.5", 37777, "admin", "pw", &login, &channels), 1);
        return login;
    }
    LRESULT Send(UINT message, WPARAM w, LPARAM l) { return panel.SendMessage(message, w, l); }
    CButtonST& TalkCheck() {
        return *static_cast<CButtonST*>(CWnd::FromHandlePermanent(Item(781).m_hWnd));
    }

    CFakeSdk m_sdk;
};

TEST_F(PanelTest, InitialisationBindsTheEngineAndBuildsTheMenus) {
    EXPECT_EQ(host->Count("Bind"), 1U);
    EXPECT_TRUE(Engine().IsInitialised());
    ASSERT_NE(panel.SplitChooser(), nullptr);
    EXPECT_FALSE(panel.SplitChooser()->IsWindowVisible());
    ASSERT_EQ(panel.PaneMenu().GetMenuItemCount(), 2U);
    EXPECT_EQ(panel.PaneMenu().Items()[0].id, 1135U);
    EXPECT_EQ(panel.PaneMenu().Items()[1].id, 1136U);
    EXPECT_EQ(panel.DragMode(), CMainWnd::kDragZoom);
    EXPECT_EQ(mfc::CUiDriver::Text(panel, 1261).str(), Engine().GetLangText(1031));
    EXPECT_EQ(panel.PaneImages(801, 0).over, 478);
    EXPECT_EQ(panel.PaneImages(801, 0).normal, 288);
    EXPECT_EQ(panel.ButtonImages(301).normal, 481);
    // PlaceFluencyButton: (right - 100, top + 10) to (right, top + 30).
    CRect client;
    panel.GetClientRect(&client);
    CRect fluency;
    Item(1261).GetWindowRect(&fluency);
    panel.ScreenToClient(&fluency);
    EXPECT_EQ(fluency, CRect(client.right - 100, 10, client.right, 30));
    EXPECT_FALSE(panel.IsDragging());
    // Enter and Escape leave the panel as it is.
    ASSERT_TRUE(driver->PressKey(panel, 0, VK_RETURN));
    ASSERT_TRUE(driver->PressKey(panel, 0, VK_ESCAPE));
    EXPECT_TRUE(panel.IsWindowVisible());
}

TEST_F(PanelTest, PaneStateMessages) {
    struct Row {
        const char* name;
        WPARAM code;
        LPARAM lParam;
        int pane;  // the pane whose flags are read
        bool alarm, record, listen;
    };
    const Row rows[] = {
        {"alarm on", 1, (3 << 16) | 1, 3, true, false, false},
        {"alarm off (low word 0)", 1, (3 << 16) | 0, 3, false, false, false},
        {"alarm on pane 35", 1, (35 << 16) | 1, 35, true, false, false},
        {"alarm on pane 36 ignored", 1, 0x240001, 35, true, false, false},
        {"record on", 2, (7 << 16) | 1, 7, false, true, false},
        {"record low word 2 is off", 2, (7 << 16) | 2, 7, false, false, false},
        {"record pane 36 ignored", 2, 0x240001, 7, false, false, false},
        {"listen on pane 5", 3, (5 << 16) | 1, 5, false, false, true},
        {"listen on pane 36 ignored", 3, 0x240001, 5, false, false, true},
        {"listen off all (0xFFFF0000)", 3, static_cast<LPARAM>(0xFFFF0000U), 5, false, false,
         false},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(Send(WM_PANE_STATE, r.code, r.lParam), 0) << r.name;
        EXPECT_EQ(panel.AlarmShown(r.pane), r.alarm) << r.name;
        EXPECT_EQ(panel.RecordShown(r.pane), r.record) << r.name;
        EXPECT_EQ(panel.ListenShown(r.pane), r.listen) << r.name;
    }
    // Listen on for pane 5 leaves only pane 5 active; off for one pane clears only it.
    Send(WM_PANE_STATE, 3, (9 << 16) | 1);
    Send(WM_PANE_STATE, 3, (5 << 16) | 1);
    for (int p = 0; p < 36; ++p) {
        EXPECT_EQ(panel.ListenShown(p), p == 5) << p;
        EXPECT_EQ(panel.PaneImages(701, p).normal, p == 5 ? 294 : 289) << p;
    }
    Send(WM_PANE_STATE, 3, (5 << 16));
    EXPECT_FALSE(panel.ListenShown(5));
    // Code 6: every alarm image off.
    Send(WM_PANE_STATE, 1, (1 << 16) | 1);
    Send(WM_PANE_STATE, 1, (2 << 16) | 1);
    EXPECT_EQ(panel.PaneImages(501, 2).normal, 293);
    Send(WM_PANE_STATE, 6, 0);
    for (int p = 0; p < 36; ++p) {
        EXPECT_FALSE(panel.AlarmShown(p)) << p;
        EXPECT_EQ(panel.PaneImages(501, p).normal, 292) << p;
    }
    // Code 33 without a listening live pane: the plain audio image.
    Send(WM_PANE_STATE, 33, 0);
    EXPECT_EQ(panel.ButtonImages(314).normal, 367);
}

TEST_F(PanelTest, PlayButtonState) {
    struct Row {
        int pane, state, image;
    };
    const Row rows[] = {{4, 1, 291}, {4, 2, 291}, {36, 0, 291}, {-1, 0, 291}, {4, 0, 433}};
    for (const Row& r : rows) {
        panel.SetPlayButtonState(r.pane, r.state);
        EXPECT_EQ(panel.PaneImages(1001, 4).normal, r.image) << r.pane << " " << r.state;
    }
}

TEST_F(PanelTest, DeviceAndControlMessages) {
    // A local file end for a port no pane holds still fires OnPBLEnd(1).
    EXPECT_EQ(Send(WM_LOCALPLAY_END, 77, 0), 0);
    EXPECT_EQ(host->Count("OnPBLEnd 1"), 1U);

    const int login = LoginDevice();
    ASSERT_NE(login, 0);
    // +15: the four picture values of a channel of the first device.
    Send(WM_PANEL_PICTURE_VALUES, 3, static_cast<LPARAM>(0x0A141E28U));
    const int32_t* picture = Engine().GetDeviceEntry(0)->channels[3].picture;
    EXPECT_EQ(std::vector<int32_t>(picture, picture + 4), (std::vector<int32_t>{10, 20, 30, 40}));
    // +8 with wParam 1: nothing; with 2: the device is forgotten.
    Send(WM_PANEL_DEVICE_GONE, 1, login);
    EXPECT_EQ(Engine().GetDeviceCount(), 1);
    Send(WM_PANEL_DEVICE_GONE, 2, login);
    EXPECT_EQ(Engine().GetDeviceCount(), 0);
    // +9: the control's LogoutDevice with lParam.
    Send(WM_PANEL_LOGOUT, 0, 4242);
    EXPECT_EQ(host->Count("LogoutDevice 4242"), 1U);
}

TEST_F(PanelTest, DisconnectClosesTheConfigurationWindowBeforeOnDisconnect) {
    kq410test::CPopupStandIn popup;
    ASSERT_TRUE(driver->OpenModeless(popup, 9502));
    host->popup = popup.m_hWnd;
    host->journal.clear();
    Send(WM_DEVICE_DISCONNECTED, 1001, 0);
    Send(WM_DEVICE_RECONNECTED, 1002, 0);
    driver->PumpUntilIdle();
    EXPECT_EQ(popup.closes, 1);
    EXPECT_EQ(host->popup, nullptr);
    ASSERT_EQ(host->journal.size(), 2U);
    EXPECT_EQ(host->journal[0], "ForgetPopup");
    EXPECT_EQ(host->journal[1], "OnDisconnect 1001");
    const auto queued = Engine().TakeSDKMessages();
    ASSERT_EQ(queued.size(), 2U);
    EXPECT_EQ(queued[0]->type, 0xF0010000U);
    EXPECT_EQ(queued[0]->login, 1001);
    EXPECT_EQ(queued[0]->value, 0U);
    EXPECT_GT(queued[0]->time.wYear, 2000);
    EXPECT_EQ(queued[1]->type, 0xF0020000U);
    EXPECT_EQ(queued[1]->login, 1002);
    // Without a window open only the event is fired.
    Send(WM_DEVICE_DISCONNECTED, 1003, 0);
    EXPECT_EQ(host->journal.back(), "OnDisconnect 1003");
    EXPECT_EQ(popup.closes, 1);
    popup.DestroyWindow();
}

TEST_F(PanelTest, LanguageChangeSetsTheTooltipsAgain) {
    CButtonST* snapshot = static_cast<CButtonST*>(CWnd::FromHandlePermanent(Item(801).m_hWnd));
    ASSERT_NE(snapshot, nullptr);
    const std::string chinese = snapshot->GetTooltipText().str();
    EXPECT_EQ(chinese, Engine().GetLangText(369));
    Engine().SetLanguage(1);  // English: sends WM_LANG_CHANGED to the panel
    driver->PumpUntilIdle();
    const std::string english = snapshot->GetTooltipText().str();
    EXPECT_EQ(english, Engine().GetLangText(369));
    EXPECT_NE(english, chinese);
    Engine().SetLanguage(0);
}

TEST_F(PanelTest, ButtonsWithoutVideo) {
    // Record on a pane that is not busy: text 355, nothing else.
    driver->Prompter().Clear();
    ASSERT_TRUE(driver->Click(panel, 401));
    ASSERT_EQ(driver->Prompter().Count(), 1U);
    EXPECT_EQ(driver->Prompter().Prompts()[0].text, Engine().GetLangText(355));
    EXPECT_EQ(driver->Prompter().Prompts()[0].caption, "");
    // Split buttons.
    struct Row {
        int id, split;
    };
    for (const Row& r : {Row{307, 16}, Row{311, 1}, Row{303, 108}, Row{308, 120}, Row{319, 5}}) {
        Item(r.id).ShowWindow(SW_SHOW);
        ASSERT_TRUE(driver->Click(panel, r.id)) << r.id;
        EXPECT_EQ(Engine().GetSplitCode(), r.split) << r.id;
    }
    // Full screen, and the chooser next to its button.
    Item(312).ShowWindow(SW_SHOW);
    ASSERT_TRUE(driver->Click(panel, 312));
    EXPECT_EQ(host->Count("FullScreen"), 1U);
    Item(300).ShowWindow(SW_SHOW);
    ASSERT_TRUE(driver->Click(panel, 300));
    CRect button;
    Item(300).GetWindowRect(&button);
    CRect chooser;
    panel.SplitChooser()->GetWindowRect(&chooser);
    EXPECT_TRUE(panel.SplitChooser()->IsWindowVisible());
    EXPECT_EQ(chooser,
              CRect(button.right + 5, button.bottom + 5, button.right + 183, button.bottom + 83));
    // The pane menu's commands choose the drag mode.
    panel.SendMessage(WM_COMMAND, 1135, 0);
    EXPECT_EQ(panel.DragMode(), CMainWnd::kDragPtz);
    panel.SendMessage(WM_COMMAND, 1136, 0);
    EXPECT_EQ(panel.DragMode(), CMainWnd::kDragZoom);
}

TEST_F(PanelTest, DoubleClickTogglesFullScreenInSplitOneAndMaximisesOtherwise) {
    ASSERT_EQ(Engine().SetSplitMode(1), 1);
    CRect pane;
    Item(601).GetWindowRect(&pane);
    panel.ScreenToClient(&pane);
    ASSERT_TRUE(driver->DoubleClickAt(panel, pane.CenterPoint()));
    EXPECT_EQ(host->Count("FullScreen"), 1U);
    EXPECT_FALSE(Engine().Maximised());
    ASSERT_EQ(Engine().SetSplitMode(9), 1);
    Item(601).GetWindowRect(&pane);
    panel.ScreenToClient(&pane);
    ASSERT_TRUE(driver->DoubleClickAt(panel, pane.CenterPoint()));
    EXPECT_EQ(host->Count("FullScreen"), 1U);
    EXPECT_TRUE(Engine().Maximised());
}

TEST_F(PanelTest, FluencyMenuWithoutLiveVideoChecksNothing) {
    std::vector<std::string> texts;
    int checked = 0;
    mfc::CControlsDriver::SetPopupMenuResponder([&](const CMenu& menu) -> UINT_PTR {
        for (const auto& item : menu.Items()) {
            texts.push_back(item.text);
            checked += (item.flags & MF_CHECKED) != 0 ? 1 : 0;
        }
        return 0;
    });
    ASSERT_TRUE(driver->Click(panel, 1261));
    ASSERT_EQ(texts.size(), 7U);
    for (int p = 0; p < 7; ++p) {
        EXPECT_EQ(texts[static_cast<size_t>(p)], Engine().GetLangText(1028 + p)) << p;
    }
    EXPECT_EQ(checked, 0);
}

TEST_F(PanelTest, Talk) {
    struct Row {
        const char* name;
        std::vector<unsigned char> ability;  // empty: no device
        UINT choice;                         // 0: dismiss
        int formatResult, startResult;
        bool menuShown;
        int grayed;  // bits: 1 G711A, 2 PCM
        bool talking;
        size_t boxes;
    };
    const Row rows[] = {
        {"no device", {}, 0, 1, 1, false, 0, false, 0},
        {"a zero ability byte", {1, 0, 1, 3}, 32783, 1, 1, false, 0, false, 0},
        {"PCM, the format cannot be set", {1, 1, 1, 2}, 32784, -1, 1, true, 1, false, 0},
        {"G711A, talk fails", {1, 1, 1, 1}, 32783, 1, -1, true, 2, false, 1},
        {"G711A, talk starts", {1, 1, 1, 3}, 32783, 1, 1, true, 0, true, 0},
    };
    for (const Row& r : rows) {
        int login = 0;
        if (!r.ability.empty()) {
            login = LoginDevice();
            m_sdk.SetAbility(46, r.ability);
        }
        m_sdk.SetResult("SetTalkFormat", r.formatResult);
        m_sdk.SetResult("StartTalk", r.startResult);
        bool shown = false;
        int grayed = 0;
        mfc::CControlsDriver::SetPopupMenuResponder([&](const CMenu& menu) -> UINT_PTR {
            shown = true;
            for (const auto& item : menu.Items()) {
                grayed |= (item.flags & MF_GRAYED) != 0 ? (item.id == 32783 ? 1 : 2) : 0;
            }
            return r.choice;
        });
        driver->Prompter().Clear();
        ASSERT_TRUE(driver->Click(panel, 781)) << r.name;
        driver->PumpUntilIdle();
        EXPECT_EQ(shown, r.menuShown) << r.name;
        EXPECT_EQ(grayed, r.grayed) << r.name;
        EXPECT_EQ(panel.TalkLogin() != 0, r.talking) << r.name;
        EXPECT_EQ(TalkCheck().GetCheck() == BST_CHECKED, r.talking) << r.name;
        EXPECT_EQ(panel.ButtonImages(301).normal, r.talking ? 482 : 481) << r.name;
        EXPECT_EQ(driver->Prompter().Count(), r.boxes) << r.name;
        if (r.boxes > 0) {
            EXPECT_EQ(driver->Prompter().Prompts()[0].text, Engine().GetLangText(345)) << r.name;
        }
        if (r.talking) {
            // Unchecking stops the talk.
            ASSERT_TRUE(driver->Click(panel, 781));
            EXPECT_EQ(panel.TalkLogin(), 0);
            EXPECT_EQ(TalkCheck().GetCheck(), BST_UNCHECKED);
        }
        if (login != 0) {
            Engine().Logout(login);
        }
    }
}

TEST_F(PanelTest, TimersRestartEachTickAndWaitForALogin) {
    host->recordDrains = true;
    host->journal.clear();
    // 558 always drains the login queue and starts again.
    ASSERT_TRUE(driver->FireTimer(panel, 558));
    ASSERT_TRUE(driver->FireTimer(panel, 558));
    EXPECT_GE(host->Count("DrainLoginQueue"), 2U);
    // Without iID the others do nothing and keep running.
    for (UINT_PTR id : {556, 555, 1}) {
        ASSERT_TRUE(driver->FireTimer(panel, id)) << id;
        ASSERT_TRUE(driver->FireTimer(panel, id)) << id;
    }
    EXPECT_EQ(host->Count("DrainNotices"), 0U);
    EXPECT_NE(panel.Timer555Id(), 0U);
    EXPECT_NE(panel.Timer1Id(), 0U);
    // With iID the one-second tick drains the notices.
    host->iID = 1;
    ASSERT_TRUE(driver->FireTimer(panel, 556));
    EXPECT_EQ(host->Count("DrainNotices"), 1U);
    ASSERT_TRUE(driver->FireTimer(panel, 556));
    EXPECT_EQ(host->Count("DrainNotices"), 2U);
    // A device without the thermal bit (no ability answer here) stops 555 and 1 for good.
    LoginDevice();
    ASSERT_TRUE(driver->FireTimer(panel, 555));
    EXPECT_EQ(panel.Timer555Id(), 0U);
    EXPECT_EQ(panel.Timer1Id(), 0U);
    EXPECT_FALSE(driver->FireTimer(panel, 555));
    EXPECT_FALSE(driver->FireTimer(panel, 1));
    EXPECT_FALSE(panel.IsThermal());
}

// ---- the load guard and the sampler ----------------------------------------

class FakePanes : public CLoadGuard::IPanes {
public:
    int playing = 10;                          // panes 0..playing-1 play
    std::vector<std::pair<int, int>> options;  // (pane, third word)
    bool IsPlaying(int pane) override { return pane < playing; }
    void SetDecodeOption(int pane, const int32_t words[3]) override {
        EXPECT_EQ(words[0], 1);
        EXPECT_EQ(words[1], 0);
        options.emplace_back(pane, words[2]);
    }
};

TEST(LoadGuardTest, HighLoadLowersFourPanesPerSampleFromTheTop) {
    CLoadGuard guard;
    FakePanes panes;
    using Options = std::vector<std::pair<int, int>>;
    const Options expected[] = {
        {{9, 0}, {8, 0}, {7, 0}, {6, 0}}, {{5, 0}, {4, 0}, {3, 0}, {2, 0}}, {{1, 0}, {0, 0}}, {}};
    for (const Options& e : expected) {
        panes.options.clear();
        guard.OnSample(95, panes);
        EXPECT_EQ(panes.options, e);
    }
    for (int p = 0; p < 10; ++p) {
        EXPECT_EQ(guard.PaneState(p), CLoadGuard::kLowered) << p;
    }
    EXPECT_EQ(guard.PaneState(10), CLoadGuard::kUntouched);
    // 94 lowers nothing.
    panes.options.clear();
    guard.OnSample(94, panes);
    EXPECT_TRUE(panes.options.empty());
}

TEST(LoadGuardTest, FiveQuietSamplesRestoreOnePaneAndA81Resets) {
    CLoadGuard guard;
    FakePanes panes;
    panes.playing = 3;
    struct Row {
        int load;
        std::vector<std::pair<int, int>> options;
        int lowCount;
    };
    const Row rows[] = {
        {80, {}, 1},        {50, {}, 2}, {10, {}, 3}, {80, {}, 4},
        {80, {{0, -1}}, 0}, {81, {}, 0},  // the sixth resets the count
        {80, {}, 1},        {80, {}, 2}, {80, {}, 3}, {80, {}, 4},
        {80, {{1, -1}}, 0}, {70, {}, 1}, {81, {}, 0}, {80, {}, 1},
    };
    int k = 0;
    for (const Row& r : rows) {
        panes.options.clear();
        guard.OnSample(r.load, panes);
        EXPECT_EQ(panes.options, r.options) << "sample " << k;
        EXPECT_EQ(guard.LowLoadCount(), r.lowCount) << "sample " << k;
        ++k;
    }
    EXPECT_EQ(guard.PaneState(0), CLoadGuard::kRestored);
    EXPECT_EQ(guard.PaneState(1), CLoadGuard::kRestored);
    EXPECT_EQ(guard.PaneState(2), CLoadGuard::kUntouched);
    // A pane that stopped returns to 0 on the next pass that reaches it.
    panes.playing = 0;
    for (int i = 0; i < 5; ++i) {
        guard.OnSample(10, panes);
    }
    EXPECT_EQ(guard.PaneState(0), CLoadGuard::kUntouched);
}

// The system-information answers of a scripted machine.
struct ScriptedSystem {
    static inline int processors = 4;
    static inline uint64_t idle = 0;
    static inline uint64_t time = 0;
    static inline bool failTime = false;
    static NTSTATUS Query(ULONG infoClass, void* buffer, ULONG length, ULONG* returned) {
        auto* out = static_cast<unsigned char*>(buffer);
        std::memset(out, 0, length);
        if (infoClass == SystemBasicInformation && length >= 44) {
            out[40] = static_cast<unsigned char>(processors);
        } else if (infoClass == SystemTimeOfDayInformation && length >= 32 && !failTime) {
            ORLEX::Bytes::storeLE64(out + 8, time);
        } else if (infoClass == SystemPerformanceInformation && length >= 312) {
            ORLEX::Bytes::storeLE64(out, idle);
        } else {
            return STATUS_UNSUCCESSFUL;
        }
        if (returned != nullptr) {
            *returned = length;
        }
        return STATUS_SUCCESS;
    }
};

TEST(CpuLoadSamplerTest, LoadFromIdleAndSystemTimes) {
    CCpuLoadSampler sampler(&ScriptedSystem::Query);
    ScriptedSystem::processors = 4;
    ScriptedSystem::idle = 1000;
    ScriptedSystem::time = 5000;
    int load = -1;
    // The first sample only keeps the times (load 0 so far).
    EXPECT_EQ(sampler.SampleCpuUsage(&load), 1);
    EXPECT_EQ(load, 0);
    struct Row {
        uint64_t idleStep, timeStep;
        int expected;
    };
    // 4 processors over 1000 units: 4000 idle units is an idle machine.
    const Row rows[] = {
        {4000, 1000, 0}, {0, 1000, 100}, {2000, 1000, 50}, {3000, 1000, 25}, {2998, 1000, 25}};
    for (const Row& r : rows) {
        ScriptedSystem::idle += r.idleStep;
        ScriptedSystem::time += r.timeStep;
        EXPECT_EQ(sampler.SampleCpuUsage(&load), 1);
        EXPECT_EQ(load, r.expected) << r.idleStep;
    }
    // A failing query gives -1 and keeps the last load.
    ScriptedSystem::failTime = true;
    EXPECT_EQ(sampler.SampleCpuUsage(&load), -1);
    ScriptedSystem::failTime = false;
    EXPECT_EQ(sampler.LastLoad(), 25);
    // The stand-in's own answers.
    CCpuLoadSampler real;
    EXPECT_EQ(real.SampleCpuUsage(&load), 1);
    EXPECT_EQ(real.SampleCpuUsage(&load), 1);
    EXPECT_GE(load, -1);
    EXPECT_LE(load, 101);
}

TEST(CpuLoadSamplerTest, ProcStatIdleAndTheNtStandIn) {
    const std::string text =
        "cpu  4705 356 584 3699 23 23 0 0 0 0\n"
        "cpu0 1393280 32966 572056 13343292 6130 0 17875 0 23933 0\n"
        "intr 114930548 113199788 3 0 5 263 0 4 [... lots more numbers ...]\n";
    uint64_t idle = 0;
    ASSERT_TRUE(win32::ParseProcStatIdle(text, 100, &idle));
    EXPECT_EQ(idle, (3699ULL + 23ULL) * 100000ULL);  // 100 ticks a second: 10 ms each
    EXPECT_FALSE(win32::ParseProcStatIdle("intr 1 2 3\n", 100, &idle));
    EXPECT_FALSE(win32::ParseProcStatIdle("cpu 1 2\n", 100, &idle));
    EXPECT_EQ(GetVersion() & 0x80000000U, 0U);
    EXPECT_EQ(GetModuleHandle("kernel32"), nullptr);
    HMODULE ntdll = GetModuleHandle("ntdll");
    ASSERT_NE(ntdll, nullptr);
    EXPECT_EQ(GetProcAddress(ntdll, "NtQueryInformationProcess"), nullptr);
    auto query = reinterpret_cast<PFN_NtQuerySystemInformation>(
        GetProcAddress(ntdll, "NtQuerySystemInformation"));
    ASSERT_NE(query, nullptr);
    unsigned char basic[44] = {};
    EXPECT_EQ(query(SystemBasicInformation, basic, 43, nullptr), STATUS_INFO_LENGTH_MISMATCH);
    EXPECT_EQ(query(SystemBasicInformation, basic, 44, nullptr), STATUS_SUCCESS);
    EXPECT_GE(basic[40], 1);
    EXPECT_EQ(query(7, basic, 44, nullptr), STATUS_INVALID_INFO_CLASS);
}

// ---- the drag arithmetic ---------------------------------------------------

TEST(DragTest, DirectionCodesAndSpeed) {
    struct Row {
        POINT start, end;
        int code;
    };
    const Row rows[] = {
        {{50, 50}, {50, 50}, -1}, {{50, 50}, {90, 50}, 3}, {{50, 50}, {10, 50}, 7},
        {{50, 50}, {50, 10}, 1},  {{50, 50}, {50, 90}, 5}, {{50, 50}, {80, 55}, 3},
        {{50, 50}, {55, 90}, 5},  {{50, 50}, {20, 20}, 0}, {{50, 50}, {80, 20}, 2},
        {{50, 50}, {80, 80}, 4},  {{50, 50}, {20, 80}, 6}, {{50, 50}, {56, 51}, 2 + 1},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(DragDirection(r.start, r.end), r.code) << r.end.x << "," << r.end.y;
    }
    EXPECT_EQ(DragPtzSpeed({0, 0}, {100, 10}, 200, 100), 4);  // 9 x 0.5
    EXPECT_EQ(DragPtzSpeed({0, 0}, {1, 90}, 200, 100), 8);    // 8.1 on the longer axis
    EXPECT_EQ(DragPtzSpeed({0, 0}, {5, 0}, 200, 100), 1);     // at least 1
    EXPECT_EQ(DragPtzSpeed({0, 0}, {400, 0}, 200, 100), 8);   // at most 8
}

TEST(DragTest, DigitalZoomOnTheGrid) {
    DigitalZoom zoom;
    CRect region;
    // Down-right zooms to the drag rectangle on the 1024 grid.
    ASSERT_TRUE(ApplyZoomDrag(zoom, {100, 50}, {300, 150}, 400, 200, &region));
    EXPECT_TRUE(zoom.enabled);
    EXPECT_EQ(region, CRect(256, 256, 768, 768));
    // Zooming again maps into the current region.
    ASSERT_TRUE(ApplyZoomDrag(zoom, {0, 0}, {200, 100}, 400, 200, &region));
    EXPECT_EQ(region, CRect(256, 256, 512, 512));
    // Right pans by a fifth of the drag's share, inside the grid.
    ASSERT_TRUE(ApplyZoomDrag(zoom, {0, 100}, {400, 100}, 400, 200, &region));
    EXPECT_EQ(region, CRect(460, 256, 716, 512));
    ASSERT_TRUE(ApplyZoomDrag(zoom, {0, 0}, {0, 199}, 400, 200, &region));
    EXPECT_EQ(region.Height(), 256);
    EXPECT_EQ(region.top, 256 + 199 * 1024 / (200 * 5));
    for (int i = 0; i < 10; ++i) {
        ApplyZoomDrag(zoom, {0, 0}, {400, 0}, 400, 200, &region);
    }
    EXPECT_EQ(region.right, 1024);
    EXPECT_EQ(region.Width(), 256);
    // Up-left resets.
    ASSERT_TRUE(ApplyZoomDrag(zoom, {100, 100}, {50, 50}, 400, 200, &region));
    EXPECT_FALSE(zoom.enabled);
    EXPECT_EQ(region, CRect(0, 0, 1024, 1024));
    // No movement: nothing.
    EXPECT_FALSE(ApplyZoomDrag(zoom, {10, 10}, {10, 10}, 400, 200, &region));
}

TEST(DragTest, FeedbackShapes) {
    mfc::CUiDriver::EnsureApplication();
    struct Row {
        const char* name;
        POINT start, end;
        std::vector<POINT> white;  // drawn
        std::vector<POINT> black;  // left alone
    };
    const Row rows[] = {
        {"up: a vertical arrow",
         {40, 70},
         {40, 20},
         {{40, 45}, {40, 20}, {40, 70}, {36, 24}},
         {{60, 45}, {40, 10}}},
        {"left: a horizontal arrow", {70, 40}, {20, 40}, {{45, 40}, {24, 36}}, {{45, 60}}},
        {"down-right: the frame",
         {20, 20},
         {70, 60},
         {{20, 40}, {45, 20}, {69, 40}, {45, 59}},
         {{45, 40}}},
        {"no movement: nothing", {30, 30}, {30, 30}, {}, {{30, 30}}},
    };
    for (const Row& r : rows) {
        CDC screen;
        CDC dc;
        dc.CreateCompatibleDC(&screen);
        CBitmap bitmap;
        ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 100, 100));
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, 100, 100, RGB(0, 0, 0));
        DrawDragShape(&dc, r.start, r.end);
        for (const POINT& p : r.white) {
            EXPECT_EQ(dc.GetPixel(p.x, p.y), RGB(255, 255, 255))
                << r.name << " " << p.x << "," << p.y;
        }
        for (const POINT& p : r.black) {
            EXPECT_EQ(dc.GetPixel(p.x, p.y), RGB(0, 0, 0)) << r.name << " " << p.x << "," << p.y;
        }
    }
}

// ---- the thermal picture's records -------------------------------------------

std::vector<uint8_t> Matrix(int16_t w, int16_t h, const std::vector<float>& values) {
    std::vector<uint8_t> r(kTemperatureRecordSize, 0);
    ORLEX::Bytes::storeLE16(r.data(), static_cast<uint16_t>(w));
    ORLEX::Bytes::storeLE16(r.data() + 2, static_cast<uint16_t>(h));
    for (size_t i = 0; i < values.size() && 4 + 4 * i + 4 <= r.size(); ++i) {
        uint32_t bits = 0;
        std::memcpy(&bits, &values[i], sizeof bits);
        ORLEX::Bytes::storeLE32(r.data() + 4 + 4 * i, bits);
    }
    return r;
}

std::vector<uint8_t> Regions(int block, const std::vector<CRect>& rects, bool inUse = true) {
    std::vector<uint8_t> r(kRegionRecordSize, 0);
    const size_t base = 8 + 168 * static_cast<size_t>(block);
    r[base] = inUse ? 1 : 0;
    for (size_t k = 0; k < rects.size(); ++k) {
        uint8_t* at = r.data() + base + 88 + 8 * k;
        ORLEX::Bytes::storeLE16(at, static_cast<uint16_t>(rects[k].left));
        ORLEX::Bytes::storeLE16(at + 2, static_cast<uint16_t>(rects[k].top));
        ORLEX::Bytes::storeLE16(at + 4, static_cast<uint16_t>(rects[k].right));
        ORLEX::Bytes::storeLE16(at + 6, static_cast<uint16_t>(rects[k].bottom));
    }
    return r;
}

TEST(ThermalPictureTest, MatrixBounds) {
    struct Row {
        int16_t w, h;
        int bytes;
        bool usable;
    };
    const Row rows[] = {{32, 24, 3076, true},        {32, 24, 3075, false},
                        {0, 24, 49156, false},       {-3, 24, 49156, false},
                        {96, 128, 49156, true},      {97, 128, 49156, false},
                        {32767, 32767, 49156, false}};
    for (const Row& r : rows) {
        const auto rec = Matrix(r.w, r.h, {});
        int w = 0, h = 0;
        EXPECT_EQ(CThermalPicture::MatrixSize(rec.data(), r.bytes, &w, &h), r.usable)
            << r.w << "x" << r.h << " in " << r.bytes;
    }
}

TEST(ThermalPictureTest, PictureAndOverlay) {
    // 4 x 2 cells; the hottest cell (column 3, row 0) is red.
    const std::vector<float> t = {20.0F, 21.0F, 22.0F, 40.0F, 20.0F, 20.0F, 30.0F, 25.0F};
    CThermalPicture picture;
    ASSERT_TRUE(picture.Build(Matrix(4, 2, t), 36,
                              Regions(1, {{1, 1, 321, 241}, {0, 0, 0, 0}, {321, 241, 641, 481}}),
                              680));
    ASSERT_TRUE(picture.HasPicture());
    EXPECT_FLOAT_EQ(picture.Min(), 20.0F);
    EXPECT_FLOAT_EQ(picture.Max(), 40.0F);
    EXPECT_FLOAT_EQ(picture.Average(), 198.0F / 8);
    const auto& bmp = picture.Bmp();
    ASSERT_EQ(bmp.size(), 54U + 24U * 4U);  // 8 x 4 pixels, rows of 24 bytes
    // Bottom-up: the last file row is the picture's top row; pixel (6, 0)
    // sits on the hottest cell: red (index 8 of the palette, as max + 1 is
    // the scale's top).
    const uint8_t* top = bmp.data() + 54 + 3 * 24;
    EXPECT_EQ(top[6 * 3 + 0], 0);
    EXPECT_LT(top[6 * 3 + 1], 60);
    EXPECT_EQ(top[6 * 3 + 2], 255);
    // The coldest cell is the palette's blue.
    const uint8_t* bottom = bmp.data() + 54;
    EXPECT_EQ(bottom[0], 255);
    EXPECT_EQ(bottom[2] < 60, true);

    // Region block 1 is the first in use: its two used rectangles, numbered in order.
    const auto overlay = picture.ComputeOverlay(640, 480, 16, {10, 30});
    ASSERT_EQ(overlay.trackers.size(), 2U);
    EXPECT_EQ(overlay.trackers[0], CRect(0, 0, 320, 240));
    EXPECT_EQ(overlay.trackers[1], CRect(320, 240, 640, 480));
    ASSERT_EQ(overlay.lines.size(), 4U);
    EXPECT_EQ(overlay.lines[0].text, "[0] 20.0");  // column 0, row floor(30*2/496 - 1) = -1 -> 0
    EXPECT_EQ(overlay.lines[0].y, 480 - 6 * 16);
    EXPECT_EQ(overlay.lines[1].text, "(20.0 ~ 40.0) 24.8");
    EXPECT_EQ(overlay.lines[1].y, 480 - 5 * 16);
    EXPECT_EQ(overlay.lines[2].text, "[1] 30.0");  // cells (0, 0)-(2, 1): not the 40 of column 3
    EXPECT_EQ(overlay.lines[3].text, "[2] 30.0");  // cells (2, 1)-(3, 1), clamped: 30 and 25
    EXPECT_EQ(overlay.lines[3].y, 480 - 48);
    // A cursor outside the pane gives an empty first line.
    const auto outside = picture.ComputeOverlay(640, 480, 16, {700, 30});
    EXPECT_EQ(outside.lines[0].text, "");
    EXPECT_EQ(outside.lines[1].text, "(20.0 ~ 40.0) 24.8");
}

TEST(ThermalPictureTest, EmptyAndFailedReads) {
    CThermalPicture picture;
    const std::vector<float> t(768, 25.0F);
    ASSERT_TRUE(picture.Build(Matrix(32, 24, t), 3076, Regions(0, {}), 680));
    EXPECT_TRUE(picture.HasPicture());
    // A failed read keeps the picture.
    EXPECT_FALSE(picture.Build(Matrix(0, 0, {}), 0, Regions(0, {}), 680));
    EXPECT_TRUE(picture.HasPicture());
    // A matrix larger than what was read counts as empty (no read past the record).
    EXPECT_TRUE(picture.Build(Matrix(200, 200, {}), kTemperatureRecordSize, Regions(0, {}), 680));
    EXPECT_FALSE(picture.HasPicture());
    // No regions in use: block 0 is read; none drawn, the statistics line stays.
    ASSERT_TRUE(picture.Build(Matrix(32, 24, t), 3076, Regions(0, {}, false), 680));
    const auto overlay = picture.ComputeOverlay(320, 240, 16, {0, 0});
    EXPECT_TRUE(overlay.trackers.empty());
    ASSERT_EQ(overlay.lines.size(), 2U);
    EXPECT_EQ(overlay.lines[1].text, "(25.0 ~ 25.0) 25.0");
}

}  // namespace
