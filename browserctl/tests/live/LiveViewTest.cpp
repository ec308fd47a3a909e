// Live view in panes on the scripted adapter: the same-stream short cut,
// fluency, the one-pane sound rule, stopping shared streams, swapping,
// split codes, previews, the channel command, the encrypted stream with its
// second view and the two callbacks that post.

#include <gtest/gtest.h>

#include <cstring>

#include "LiveTestSupport.h"
#include "browserctl/core/CDlgSUVAInfo.h"
#include "browserctl/core/CtlMessages.h"
#include "platform/mfc/CUiDriver.h"
#include <thread>

namespace {

using kq410test::LiveEngineTest;

class LiveViewTest : public LiveEngineTest {};

TEST_F(LiveViewTest, SameLoginAndChannelIsNotReopenedEvenForAnotherStreamType) {
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 1, 2, 7), 1);
    const int play = m_engine->GetPane(0)->playHandle;
    EXPECT_EQ(m_engine->RealPlay(0, m_loginA, 1, 3, 7), 1);
    EXPECT_EQ(m_sdk.CallsOf("RealPlay").size(), 1u);
    EXPECT_TRUE(m_sdk.CallsOf("StopRealPlay").empty());
    EXPECT_EQ(m_engine->GetPane(0)->playHandle, play);
    EXPECT_EQ(m_engine->GetPane(0)->streamType, 2);
    // Another device on the same channel is another stream.
    EXPECT_EQ(m_engine->RealPlay(0, m_loginB, 1, 2, 7), 1);
    EXPECT_EQ(m_sdk.CallsOf("RealPlay").size(), 2u);
    ASSERT_EQ(m_events.plays.size(), 3u);  // start, stop, start
    EXPECT_EQ(m_events.plays[1].playOrStop, 0);
    const auto& info = m_engine->GetPane(0)->info;
    EXPECT_EQ(info.login, m_loginB);
    EXPECT_EQ(info.channel, 1);
    EXPECT_EQ(info.userValue, 7);
}

TEST_F(LiveViewTest, RestartReopensWhatThePaneShowedLast) {
    EXPECT_EQ(m_engine->RestartPane(1), 0);  // never opened
    EXPECT_EQ(m_engine->RestartPane(36), 0);
    ASSERT_EQ(m_engine->RealPlay(1, m_loginB, 3, 3, 9), 1);
    ASSERT_EQ(m_engine->StopRealPlay(1), 1);
    m_sdk.ClearCalls();
    EXPECT_EQ(m_engine->RestartPane(1), 1);
    const auto calls = m_sdk.CallsOf("RealPlay");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], m_loginB);
    EXPECT_EQ(calls[0].args[1], 3);
    EXPECT_EQ(calls[0].args[2], 3);
    EXPECT_EQ(calls[0].args[6], 9);
    m_driver->PumpUntilIdle();
    const size_t posted = m_panel.Count(WM_PANE_STATE);
    EXPECT_EQ(m_engine->PostPaneState(1), 1);
    EXPECT_EQ(m_engine->PostPaneState(36), -1);
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_panel.Count(WM_PANE_STATE), posted + 1);
}

TEST_F(LiveViewTest, FluencyComesFromTheBufferedFrameCount) {
    const struct {
        int frames;
        int handed;
        int level;
    } rows[] = {{0, 1, 6},   {6, 6, 6},   {7, 7, 5},   {10, 10, 5}, {13, 13, 5}, {14, 14, 4},
                {28, 28, 2}, {41, 41, 1}, {42, 42, 0}, {50, 50, 0}, {90, 50, 0}};
    int pane = 0;
    for (const auto& r : rows) {
        m_sdk.ClearCalls();
        m_engine->SetPlayBufferCount(r.frames);
        ASSERT_EQ(m_engine->RealPlay(pane, m_loginA, pane % 4, 2, 0), 1);
        const auto calls = m_sdk.CallsOf("RealPlay");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].args[5], r.handed) << r.frames;
        EXPECT_EQ(m_engine->GetPane(pane)->fluency, r.level) << r.frames;
        ++pane;
    }
}

TEST_F(LiveViewTest, OnePaneHasSoundAndALivePaneKeepsIt) {
    // Live pane 0 gets the sound; a second live pane leaves it there.
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 0, 2, 0), 1);
    ASSERT_EQ(m_engine->RealPlay(1, m_loginA, 1, 2, 0), 1);
    EXPECT_TRUE(m_engine->GetPane(0)->sound);
    EXPECT_FALSE(m_engine->GetPane(1)->sound);
    auto sounds = m_sdk.OptionsOf(SDK_PLAYOPT_SOUND);
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0].play, m_engine->GetPane(0)->playHandle);
    EXPECT_EQ(sounds[0].first, 1);

    // A remote playback or a local file with sound gives it up.
    const struct {
        const char* holder;
        int kind;
    } rows[] = {{"remote", 2}, {"local", 3}};
    for (const auto& r : rows) {
        m_engine->StopAll(0, 0);
        tagPaneState& held = CCtlTestAccess::Pane(*m_engine, 5);
        held.channel = 2;
        held.login = m_loginA;
        held.sound = true;
        if (r.kind == 2) {
            held.remotePlayHandle = 900;
        } else {
            held.localPlayback = true;
            held.localPort = 85;
        }
        ASSERT_EQ(m_engine->RealPlay(6, m_loginA, 3, 2, 0), 1) << r.holder;
        sounds = m_sdk.OptionsOf(SDK_PLAYOPT_SOUND);
        ASSERT_GE(sounds.size(), 2u) << r.holder;
        const auto off = sounds[sounds.size() - 2];
        EXPECT_EQ(off.kind, r.kind) << r.holder;
        EXPECT_EQ(off.play, r.kind == 2 ? 900 : 85) << r.holder;
        EXPECT_EQ(off.first, 0) << r.holder;
        EXPECT_EQ(sounds.back().play, m_engine->GetPane(6)->playHandle) << r.holder;
        EXPECT_EQ(sounds.back().first, 1) << r.holder;
        EXPECT_FALSE(m_engine->GetPane(5)->sound) << r.holder;
        EXPECT_TRUE(m_engine->GetPane(6)->sound) << r.holder;
    }
}

TEST_F(LiveViewTest, StoppingAPaneStopsItsStreamTwinsOfTheSameDeviceOnly) {
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 1, 2, 0), 1);
    ASSERT_EQ(m_engine->RealPlay(1, m_loginB, 1, 2, 0), 1);
    // A twin of pane 0: same device, channel and stream type.
    tagPaneState& twin = CCtlTestAccess::Pane(*m_engine, 2);
    twin.login = m_loginA;
    twin.channel = 1;
    twin.playHandle = 777;
    twin.streamType = 2;
    m_sdk.ClearCalls();
    EXPECT_EQ(m_engine->StopRealPlay(0), 1);
    EXPECT_EQ(m_engine->GetPane(0)->channel, -1);
    EXPECT_EQ(m_engine->GetPane(2)->channel, -1);
    EXPECT_NE(m_engine->GetPane(1)->playHandle, 0);  // the other device keeps playing
    EXPECT_EQ(m_sdk.CallsOf("StopRealPlay").size(), 2u);
    EXPECT_EQ(m_engine->StopRealPlay(36), -1);
    EXPECT_EQ(m_engine->StopRealPlay(3), 1);  // empty
}

TEST_F(LiveViewTest, SwapMovesVideoWithRecordingAndSound) {
    m_engine->SetPlayBufferCount(10);
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 2, 3, 11), 1);
    ASSERT_EQ(m_engine->StartPaneRecord(0), 1);
    ASSERT_EQ(m_engine->OpenPaneSound(0), 1);
    ASSERT_EQ(m_engine->RealPlay(4, m_loginB, 0, 2, 0), 1);
    m_sdk.ClearCalls();
    EXPECT_EQ(m_engine->SwapPanes(0, 4), 1);
    const tagPaneState* to = m_engine->GetPane(4);
    const tagPaneState* from = m_engine->GetPane(0);
    EXPECT_EQ(to->login, m_loginA);
    EXPECT_EQ(to->channel, 2);
    EXPECT_EQ(to->streamType, 3);
    EXPECT_EQ(to->ptz.userValue, 11);
    EXPECT_EQ(to->recording, 1);
    EXPECT_EQ(from->login, m_loginB);
    EXPECT_EQ(from->recording, 0);
    EXPECT_TRUE(m_engine->Recorder().HasEntry(to->playHandle));
    const auto opens = m_sdk.CallsOf("OpenSound");
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0].args[0], to->playHandle);
    int selected = -1;
    m_engine->GetSelectedPane(&selected);
    EXPECT_EQ(selected, 4);
    EXPECT_EQ(m_engine->SwapPanes(2, 2), 1);
    EXPECT_EQ(m_engine->SwapPanes(0, 36), -1);
}

TEST_F(LiveViewTest, SplitCodes) {
    const struct {
        int code;
        int result;
        int stored;
        int panes;
    } rows[] = {{1, 1, 1, 1},    {4, 1, 4, 4},      {5, 1, 5, 5},    {106, 1, 106, 6},
                {8, 1, 108, 8},  {108, 1, 108, 8},  {9, 1, 9, 9},    {113, 1, 113, 13},
                {16, 1, 16, 16}, {120, 1, 120, 20}, {25, 1, 25, 25}, {36, 1, 36, 36},
                {7, -1, 36, 36}, {6, -1, 36, 36},   {0, -1, 36, 36}};
    for (const auto& r : rows) {
        EXPECT_EQ(m_engine->SetSplitMode(r.code), r.result) << r.code;
        EXPECT_EQ(m_engine->GetSplitCode(), r.stored) << r.code;
        EXPECT_EQ(m_engine->GetSplitPaneCount(), r.panes) << r.code;
    }
    EXPECT_EQ(SplitPaneCount(8), -1);
    CCtl noAdapter(&m_events, CtlAdapterFactory{});
    EXPECT_EQ(noAdapter.ChangeSplitMode(4), -1);
    EXPECT_EQ(noAdapter.GetLastSDKError(), -2);
    EXPECT_EQ(noAdapter.SetSplitMode(4), -1);  // before Init
}

TEST_F(LiveViewTest, PreviewsNeedALoginOfTheTable) {
    int login = 5;
    int play = 0;
    EXPECT_EQ(m_engine->StartPreview(m_panel.GetSafeHwnd(), 4242, 0, &login, &play), -1);
    EXPECT_EQ(login, 0);
    EXPECT_TRUE(m_sdk.CallsOf("RealPlay").empty());
    EXPECT_EQ(m_engine->StartPreview(m_panel.GetSafeHwnd(), m_loginB, 3, &login, &play), 1);
    EXPECT_EQ(login, m_loginB);
    const auto calls = m_sdk.CallsOf("RealPlay");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[2], 2);  // stream type
    EXPECT_EQ(calls[0].args[5], 1);  // buffered frames
    for (int pane = 0; pane < kPaneCount; ++pane) {
        EXPECT_EQ(m_engine->GetPane(pane)->channel, -1);
    }
    EXPECT_EQ(m_engine->StopPreview(play), 1);
    EXPECT_EQ(m_sdk.CallsOf("StopRealPlay").size(), 1u);
}

TEST_F(LiveViewTest, ChannelCommandCarriesTheChannelBlock) {
    EXPECT_EQ(m_engine->TriggerChannelCommand(0), -1);  // nothing live
    ASSERT_EQ(m_engine->RealPlay(3, m_loginA, 2, 2, 0), 1);
    m_sdk.ClearCalls();
    m_sdk.SetResult("GetDevConfig", 1);
    EXPECT_EQ(m_engine->TriggerChannelCommand(3), 1);
    const auto calls = m_sdk.CallsOf("GetDevConfig");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[1], 422);
    EXPECT_EQ(calls[0].args[3], 0);     // no output buffer
    EXPECT_EQ(calls[0].args[6], 5000);  // wait
    EXPECT_EQ(calls[0].args[8], 24);    // reserved word = block size
    EXPECT_EQ(m_sdk.LastInputBlock(), (std::vector<int32_t>{2, 1, 0, 0, 0, 0}));
}

// Ability 55 says streams may be encrypted, command 87 says channel 1 is,
// command 112 allows the second view.
void SeedEncryptedChannel(kq410test::CLiveSdk& sdk, int channel) {
    std::vector<unsigned char> ability(156, 0);
    ability[141] = 0x02;
    sdk.SetAbility(55, ability);
    std::vector<unsigned char> encoding(18364, 0);
    const int32_t words[2] = {8, 3};
    std::memcpy(&encoding[1032 + 52 * channel], words, sizeof words);
    sdk.SetConfig(87, encoding);
    std::vector<unsigned char> secondView(224, 0);
    secondView[136] = 1;
    sdk.SetConfig(112, secondView);
}

TEST_F(LiveViewTest, EncryptedStreamOpensTheSecondViewInTheNextPane) {
    SeedEncryptedChannel(m_sdk, 1);
    m_events.havePassword = true;
    std::memcpy(m_events.password.password, "secret-16-bytes!", 16);
    m_events.password.viewType = 0;
    ASSERT_EQ(m_engine->SetSplitMode(1), 1);
    ASSERT_EQ(m_engine->RealPlay(3, m_loginA, 1, 2, 0), 1);
    // Split 1 became 4; pane 3 + 1 is beyond it: the second view goes to pane 0.
    EXPECT_EQ(m_engine->GetSplitCode(), 4);
    const tagPaneState* second = m_engine->GetPane(0);
    EXPECT_EQ(second->streamType, 100);
    EXPECT_EQ(second->playHandle, m_engine->GetPane(3)->playHandle);
    const auto decrypt = m_sdk.OptionsOf(SDK_PLAYOPT_DECRYPT);
    ASSERT_EQ(decrypt.size(), 1u);
    int32_t first = 0;
    std::memcpy(&first, "secr", 4);
    EXPECT_EQ(decrypt[0].first, first);
    const auto views = m_sdk.OptionsOf(SDK_PLAYOPT_SECOND_VIEW);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0].first, 1);
    EXPECT_EQ(views[0].second, 1);  // with the pane's window
    // Stopping the second view leaves the shared stream running; stopping
    // the stream ends its second view.
    m_sdk.ClearCalls();
    EXPECT_EQ(m_engine->StopRealPlay(0), 1);
    EXPECT_TRUE(m_sdk.CallsOf("StopRealPlay").empty());
    EXPECT_NE(m_engine->GetPane(3)->playHandle, 0);
    ASSERT_EQ(m_engine->RestartPane(0), 0);  // a second view is no stream of its own
    m_engine->StopRealPlay(3);
    m_engine->SetSplitMode(4);
    ASSERT_EQ(m_engine->RealPlay(2, m_loginA, 1, 2, 0), 1);
    ASSERT_EQ(m_engine->GetPane(3)->streamType, 100);
    m_sdk.ClearCalls();
    EXPECT_EQ(m_engine->StopRealPlay(2), 1);
    EXPECT_EQ(m_sdk.CallsOf("StopRealPlay").size(), 1u);
    EXPECT_EQ(m_engine->GetPane(3)->playHandle, 0);
    EXPECT_EQ(m_engine->GetPane(3)->channel, -1);

    // View type 1: the second view without a window; no pane taken.
    m_engine->StopAll(0, 0);
    m_events.password.viewType = 1;
    ASSERT_EQ(m_engine->RealPlay(5, m_loginA, 1, 2, 0), 1);
    const auto windowless = m_sdk.OptionsOf(SDK_PLAYOPT_SECOND_VIEW);
    ASSERT_EQ(windowless.size(), 3u);
    EXPECT_EQ(windowless.back().second, 0);
    EXPECT_EQ(m_engine->GetPane(6)->channel, -1);

    // Without a stored password the stream gets a zero record.
    m_engine->StopAll(0, 0);
    m_events.havePassword = false;
    ASSERT_EQ(m_engine->RealPlay(5, m_loginA, 2, 3, 0), 1);
    EXPECT_EQ(m_sdk.OptionsOf(SDK_PLAYOPT_DECRYPT).back().first, 0);
}

// The analysis statistics dialog as a recording double.
class CRecordingSUVA : public CDlgSUVAInfo {
public:
    static std::vector<std::vector<int32_t>>& Reports() {
        static std::vector<std::vector<int32_t>> reports;
        return reports;
    }

protected:
    void OnOverlayReport(int channel, const int32_t* words) override {
        std::vector<int32_t> report(words, words + 5);
        report.push_back(channel);
        Reports().push_back(report);
    }
};

TEST_F(LiveViewTest, OverlayReportsReachTheStatisticsDialog) {
    CCtl::SetAnalysisDialogFactory([] { return std::make_unique<CRecordingSUVA>(); });
    CRecordingSUVA::Reports().clear();
    std::vector<unsigned char> ability702(32, 0);
    ability702[0] = 1;
    m_sdk.SetAbility(702, ability702);
    std::vector<unsigned char> ability41(32, 0);
    ability41[12] = 2;
    m_sdk.SetAbility(41, ability41);
    m_sdk.SetConfig(0x8000015E, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0});
    std::vector<unsigned char> region(132, 0);
    region[4] = 0x5A;
    m_sdk.SetConfig(0x800002BD, region);
    ASSERT_EQ(m_engine->RealPlay(0, m_loginA, 3, 2, 0), 1);
    CDlgSUVAInfo* dialog = CCtl::AnalysisDialogInstance();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->m_channelCount, 4 + 2);
    EXPECT_FALSE(dialog->IsWindowVisible());
    const SDK_PLAYNOTIFY notify = m_sdk.LastNotify();
    ASSERT_NE(notify.callback, nullptr);
    EXPECT_EQ(static_cast<const uint8_t*>(notify.overlay)[8], 0x5A);  // after the values 2 and 3
    // From a library thread: posted, never sent.
    std::thread library([&] {
        notify.callback(1, 0, 10, 20, 30, notify.user);
        notify.callback(1, 1, 0, 0, 0, notify.user);  // not an overlay report
    });
    library.join();
    EXPECT_TRUE(m_driver->PumpUntil([] { return !CRecordingSUVA::Reports().empty(); }, 5000));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(CRecordingSUVA::Reports().size(), 1u);
    EXPECT_EQ(CRecordingSUVA::Reports()[0], (std::vector<int32_t>{0, 10, 20, 30, 3, 3}));
    m_engine.reset();
    EXPECT_EQ(CCtl::AnalysisDialogInstance(), nullptr);
    CCtl::SetAnalysisDialogFactory(nullptr);
}

TEST_F(LiveViewTest, PaneNotificationIsPostedOncePerPaneUntilItReopens) {
    ASSERT_EQ(m_engine->RealPlay(2, m_loginA, 0, 2, 0), 1);
    const size_t before = m_panel.Count(WM_SDK_NOTIFY);
    void* user = m_engine->PaneNotifyUser(2);
    std::thread library([&] {
        CCtl::OnPaneNotifyCallback(1, 1, 0, 0, 0, user);
        CCtl::OnPaneNotifyCallback(1, 1, 0, 0, 0, user);
        CCtl::OnPaneNotifyCallback(1, 0, 0, 0, 0, user);
    });
    library.join();
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_panel.Count(WM_SDK_NOTIFY), before + 1);
    m_engine->NotifyPaneSelected(2);
    ASSERT_FALSE(m_events.selects.empty());
    EXPECT_EQ(m_events.selects.back().par1, 1);
    ASSERT_EQ(m_engine->RealPlay(2, m_loginB, 0, 2, 0), 1);
    CCtl::OnPaneNotifyCallback(1, 1, 0, 0, 0, user);
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_panel.Count(WM_SDK_NOTIFY), before + 2);
    EXPECT_EQ(m_engine->PaneNotifyUser(36), nullptr);
}

}  // namespace
