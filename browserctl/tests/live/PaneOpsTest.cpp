// Pane operations on the scripted adapter: StopAll's results, the local port
// pool, the pane titles with bit rates and speeds, the countdown of
// requested recordings, the removal of a device, the selection event, the
// sound after a pane stopped, lookups by login and the pane area's checks.

#include <gtest/gtest.h>

#include "LiveTestSupport.h"
#include "browserctl/core/CtlMessages.h"
#include "platform/mfc/CStatic.h"

namespace {

using kq410test::LiveEngineTest;

class PaneOpsTest : public LiveEngineTest {
protected:
    // Pane windows of their own for the titles (the panel stands in for the rest).
    std::string TitleOf(int pane) {
        char text[256] = {0};
        GetWindowText(m_titles[pane].GetSafeHwnd(), text, sizeof text);
        return text;
    }
    void BindTitles() {
        for (int pane = 0; pane < 4; ++pane) {
            ASSERT_TRUE(
                m_titles[pane].Create("", WS_CHILD, CRect(0, 0, 10, 10), &m_panel, 661 + pane));
            CCtlTestAccess::Pane(*m_engine, pane).windows[6] = m_titles[pane].GetSafeHwnd();
        }
    }
    CStatic m_titles[4];
};

TEST_F(PaneOpsTest, StopAllResults) {
    const struct {
        int mode;
        int pane;
        int result;
    } rows[] = {{1, 40, 0}, {1, -1, 0}, {3, 0, 2}, {2, 5, 1}, {1, 0, 1}, {0, 0, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(m_engine->StopAll(r.mode, r.pane), r.result) << r.mode << " " << r.pane;
    }
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 0, 2, 0), 1);
    ASSERT_EQ(m_engine->RealPlay(7, m_loginB, 2, 2, 0), 1);
    CCtlTestAccess::Pane(*m_engine, 9).remotePlayHandle = 333;
    CCtlTestAccess::Pane(*m_engine, 9).channel = 1;
    EXPECT_EQ(m_engine->StopAll(0, 0), 1);
    for (int pane = 0; pane < kPaneCount; ++pane) {
        EXPECT_EQ(m_engine->GetPane(pane)->channel, -1) << pane;
        EXPECT_EQ(m_engine->GetPane(pane)->remotePlayHandle, 0) << pane;
    }
    EXPECT_EQ(m_sdk.CallsOf("StopRealPlay").size(), 2u);
    EXPECT_EQ(m_sdk.CallsOf("StopPlayBack").size(), 1u);
}

TEST_F(PaneOpsTest, LocalPortPool) {
    EXPECT_EQ(m_engine->AllocLocalPort(), 85);
    EXPECT_EQ(m_engine->AllocLocalPort(), 86);
    EXPECT_EQ(m_engine->FreeLocalPort(85), 1);
    EXPECT_EQ(m_engine->AllocLocalPort(), 85);
    for (int port = 87; port <= 120; ++port) {
        EXPECT_EQ(m_engine->AllocLocalPort(), port);
    }
    EXPECT_EQ(m_engine->AllocLocalPort(), -1);  // the 37th
    EXPECT_EQ(m_engine->FreeLocalPort(999), 1);
    EXPECT_EQ(m_engine->FreeLocalPort(100), 1);
    EXPECT_EQ(m_engine->AllocLocalPort(), 100);
}

TEST_F(PaneOpsTest, TitlesCarryBitRatesStreamsAndSpeeds) {
    BindTitles();
    m_sdk.SetBitRate(64000);  // bytes per second: 500 kbit/s
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 2, 4, 0), 1);
    ASSERT_EQ(m_engine->RealPlay(1, m_loginB, 0, 2, 0), 1);
    tagPaneState& remote = CCtlTestAccess::Pane(*m_engine, 2);
    remote.login = m_loginA;
    remote.channel = 3;
    remote.remotePlayHandle = 600;
    remote.playSpeed = -2;
    m_engine->UpdatePaneTitles();
    EXPECT_EQ(TitleOf(0), "10.0.0.5-3-500Kbps-S3");
    EXPECT_EQ(TitleOf(1), "10.0.0.6-1-500Kbps-S1");
    EXPECT_NE(TitleOf(2).find("10.0.0.5-4:X1/4"), std::string::npos) << TitleOf(2);
    EXPECT_FALSE(TitleOf(3).empty());  // nothing shown: its own text

    // Live titles follow the bit rate every tick; the playback title is
    // written once per request.
    m_sdk.SetBitRate(128000);
    m_engine->SetHybridDevice(true);
    SetWindowText(m_titles[2].GetSafeHwnd(), "kept");
    m_engine->UpdatePaneTitles();
    EXPECT_EQ(TitleOf(0), "3-1000Kbps-S3");
    EXPECT_EQ(TitleOf(2), "kept");

    // Local playback at every speed.
    const struct {
        int code;
        const char* text;
    } speeds[] = {{0, "1"},    {1, "2"},    {2, "4"},    {3, "8"},     {4, "16"},
                  {-1, "1/2"}, {-2, "1/4"}, {-3, "1/8"}, {-4, "1/16"}, {5, ""}};
    tagPaneState& local = CCtlTestAccess::Pane(*m_engine, 3);
    local.localPlayback = true;
    for (const auto& sp : speeds) {
        local.playSpeed = sp.code;
        m_engine->RepaintPane(3);
        m_engine->StopPaneOfLogin(m_loginA, 3);  // another login's: queued for a title only
        m_engine->UpdatePaneTitles();
        EXPECT_EQ(TitleOf(3), m_engine->GetLangText(256) + ":X" + sp.text) << sp.code;
    }
    local = tagPaneState{};

    // A failed bit-rate read leaves the title as it was.
    m_sdk.SetBitRate(0);
    m_engine->UpdatePaneTitles();
    EXPECT_EQ(TitleOf(0), "3-1000Kbps-S3");
}

TEST_F(PaneOpsTest, RequestedRecordingSwitchesOffAtThirtyOne) {
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 0, 2, 0), 1);
    ASSERT_EQ(m_engine->ToggleRecord(0, true), 1);  // automatic: requested
    ASSERT_EQ(m_engine->GetPane(0)->recording, 1);
    ASSERT_EQ(m_engine->ToggleRecord(0, true), 1);
    EXPECT_EQ(m_engine->GetPane(0)->recordRequested, 1);
    for (int tick = 2; tick <= 30; ++tick) {
        m_engine->UpdatePaneTitles();
        ASSERT_EQ(m_engine->GetPane(0)->recording, 1) << tick;
        EXPECT_EQ(m_engine->GetPane(0)->recordRequested, tick);
    }
    m_engine->UpdatePaneTitles();  // the word reaches 31
    EXPECT_EQ(m_engine->GetPane(0)->recording, 0);
    EXPECT_EQ(m_engine->GetPane(0)->recordRequested, 0);
    EXPECT_FALSE(m_engine->Recorder().HasEntry(m_engine->GetPane(0)->playHandle));
}

TEST_F(PaneOpsTest, RemovingADeviceStopsItsPanesAndEveryLocalFile) {
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 0, 2, 0), 1);
    ASSERT_EQ(m_engine->RealPlay(1, m_loginB, 0, 2, 0), 1);
    tagPaneState& local = CCtlTestAccess::Pane(*m_engine, 2);
    local.localPlayback = true;
    local.localPort = m_engine->AllocLocalPort();
    m_engine->OnDeviceRemoved(m_loginA);
    EXPECT_EQ(m_engine->GetPane(0)->channel, -1);
    EXPECT_NE(m_engine->GetPane(1)->playHandle, 0);
    EXPECT_FALSE(m_engine->GetPane(2)->localPlayback);
    EXPECT_EQ(m_engine->GetDeviceCount(), 1);
    EXPECT_EQ(m_engine->FindDeviceByLogin(m_loginA), -1);
    EXPECT_EQ(m_engine->AllocLocalPort(), 85);  // the file's port came back
    m_engine->OnDeviceRemoved(4242);            // unknown: nothing
    EXPECT_EQ(m_engine->GetDeviceCount(), 1);
}

TEST_F(PaneOpsTest, SelectionEventArguments) {
    ASSERT_EQ(m_engine->RealPlay(3, m_loginA, 1, 3, 0), 1);
    CCtlTestAccess::Pane(*m_engine, 3).ptz.mode = 2;
    tagPaneState& local = CCtlTestAccess::Pane(*m_engine, 4);
    local.localPlayback = true;
    local.localFile = "/media/a.dav";
    CCtlTestAccess::Pane(*m_engine, 5).remotePlayHandle = 44;
    const size_t posted = m_panel.Count(WM_PANE_STATE);
    for (int pane : {3, 4, 5, 6}) {
        m_engine->NotifyPaneSelected(pane);
    }
    m_engine->NotifyPaneSelected(36);
    ASSERT_EQ(m_events.selects.size(), 4u);
    const struct {
        int wnd;
        int channel;
        int playOrStop;
        int playType;
        const char* text1;
        const char* text2;
    } rows[] = {{4, 2, 1, 1, "", "3,2"},
                {5, 0, 1, 2, "/media/a.dav", ""},
                {6, 0, 1, 3, "", ""},
                {7, 0, 0, -1, "", ""}};
    for (size_t i = 0; i < 4; ++i) {
        const auto& e = m_events.selects[i];
        EXPECT_EQ(e.wnd, rows[i].wnd);
        EXPECT_EQ(e.channel, rows[i].channel) << i;
        EXPECT_EQ(e.playOrStop, rows[i].playOrStop) << i;
        EXPECT_EQ(e.playType, rows[i].playType) << i;
        EXPECT_EQ(e.text1, rows[i].text1) << i;
        EXPECT_EQ(e.text2, rows[i].text2) << i;
    }
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_panel.Count(WM_PANE_STATE), posted + 4);
}

TEST_F(PaneOpsTest, SoundMovesToALivePaneWhenItsPaneStops) {
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 0, 2, 0), 1);
    ASSERT_EQ(m_engine->RealPlay(1, m_loginA, 1, 2, 0), 1);
    ASSERT_TRUE(m_engine->GetPane(0)->sound);
    EXPECT_EQ(m_engine->StopRealPlay(0), 1);
    EXPECT_TRUE(m_engine->GetPane(1)->sound);
    const auto sounds = m_sdk.OptionsOf(SDK_PLAYOPT_SOUND);
    EXPECT_EQ(sounds.back().play, m_engine->GetPane(1)->playHandle);
    EXPECT_EQ(sounds.back().first, 1);

    int found = 0;
    int kind = 0;
    int pane = -1;
    m_engine->FindSoundPane(&found, &kind, &pane);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(kind, 1);
    EXPECT_EQ(pane, 1);
    // Toggling: on, then off again.
    EXPECT_EQ(m_engine->TogglePaneSound(1), 1);
    EXPECT_EQ(m_sdk.CallsOf("OpenSound").size(), 1u);
    EXPECT_EQ(m_engine->TogglePaneSound(1), 1);
    EXPECT_EQ(m_sdk.CallsOf("CloseSound").size(), 1u);
    EXPECT_EQ(m_engine->ClosePaneSound(1), -1);  // it no longer owns it
}

TEST_F(PaneOpsTest, LookupsCompareTheLogin) {
    ASSERT_EQ(m_engine->RealPlay(4, m_loginB, 1, 2, 0), 1);
    EXPECT_EQ(m_engine->FindPaneByChannel(m_loginA, 1), -1);
    EXPECT_EQ(m_engine->FindPaneByChannel(m_loginB, 1), 4);
    EXPECT_FALSE(m_engine->IsChannelLive(m_loginA, 1));
    EXPECT_TRUE(m_engine->IsChannelLive(m_loginB, 1));
    int found = 1;
    int pane = 9;
    EXPECT_EQ(m_engine->FindLivePane(m_loginA, 1, &found, &pane), 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(pane, 0);
    tagPaneInfo info{};
    EXPECT_EQ(m_engine->GetPaneInfo(4, &info), 1);
    EXPECT_EQ(info.state, 0);
    EXPECT_EQ(info.login, m_loginB);
    EXPECT_EQ(m_engine->GetPaneInfo(5, &info), 1);
    EXPECT_EQ(info.state, -1);
    EXPECT_EQ(info.channel, 5);
    EXPECT_EQ(m_engine->GetPaneInfo(36, &info), 0);
    int level = 0;
    m_sdk.SetResult("AdjustFluency", 1);
    EXPECT_EQ(m_engine->AdjustPaneFluency(4, 3), 1);
    EXPECT_EQ(m_sdk.CallsOf("AdjustFluency")[0].args[1], 4);
    EXPECT_EQ(m_engine->GetPaneFluency(4, &level), 1);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(m_engine->GetPaneFluency(5, &level), -1);
}

TEST_F(PaneOpsTest, PaneAreaChecks) {
    const RECT good{0, 0, 200, 200};
    EXPECT_EQ(m_engine->SetPaneArea(m_panel.GetSafeHwnd(), good), 1);
    const struct {
        RECT area;
        int result;
    } rows[] = {
        {{0, 0, 9, 200}, -1}, {{0, 0, 200, 9}, -1}, {{0, 0, 10, 10}, 1}, {{0, 0, 200, 200}, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(m_engine->SetPaneArea(m_panel.GetSafeHwnd(), r.area), r.result)
            << r.area.right << "x" << r.area.bottom;
    }
    // A refused area keeps the layout of the last one.
    ASSERT_EQ(m_engine->SetSplitMode(4), 1);
    EXPECT_EQ(m_engine->SetPaneArea(m_panel.GetSafeHwnd(), RECT{0, 0, 5, 5}), -1);
    PaneLayoutResult layout;
    ASSERT_EQ(m_engine->ComputePaneRects(layout), 1);
    m_engine->SetButtonBar(false);
    ASSERT_EQ(m_engine->ComputePaneRects(layout), 1);
    EXPECT_EQ(layout.panes[1], CRect(100, 1, 199, 99));
    int pane = -1;
    EXPECT_EQ(m_engine->PaneFromPoint(&pane, 150, 150), 1);
    EXPECT_EQ(pane, 3);
    EXPECT_EQ(m_engine->PaneFromPoint(&pane, 99, 50), 1);  // the gap
    EXPECT_EQ(pane, -1);
    EXPECT_EQ(m_engine->SelectPaneAt(150, 50), 1);
    m_engine->GetSelectedPane(&pane);
    EXPECT_EQ(pane, 1);
    ASSERT_FALSE(m_events.selects.empty());
    EXPECT_EQ(m_events.selects.back().wnd, 2);
    CCtl before(&m_events, kq410test::FakeFactory(&m_sdk));
    EXPECT_EQ(before.SetPaneArea(m_panel.GetSafeHwnd(), good), -1);
    // A selected pane outside the split has no frame.
    m_engine->SetSelectedPane(7);
    EXPECT_EQ(m_engine->DrawSelectionFrame(), -1);
    int selected = 0;
    m_engine->GetSelectedPane(&selected);
    EXPECT_EQ(selected, -1);
    m_engine->SetSelectedPane(2);
    EXPECT_EQ(m_engine->DrawSelectionFrame(), 1);
}

}  // namespace
