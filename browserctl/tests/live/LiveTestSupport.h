#pragma once

// What the live-view tests share: an owner that records the events it gets,
// and a fixture with an engine on the scripted live adapter, two devices
// logged in and the panel.

#include <map>
#include <vector>

#include "../core/EngineTestSupport.h"
#include "LiveSdk.h"

namespace kq410test {

// A local time for the engine's clock.
inline SYSTEMTIME LocalTimeAt(int year, int month, int day, int hour, int minute, int second) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

// An OnWndPlay or OnWndSelect event.
struct PaneEvent {
    int wnd;
    int channel;
    int playOrStop;
    int playType;
    int par1;
    std::string text1;
    std::string text2;
};

class CEventOwner : public CRecordingOwner {
public:
    std::vector<PaneEvent> plays;
    std::vector<PaneEvent> selects;
    std::vector<std::pair<int, bool>> buttons;
    bool havePassword = false;
    tagVideoPassword password{};

    void FireOnWndPlay(int wnd, int channel, int playOrStop, int playType, int par1, int,
                       const CString& text1, const CString& text2) override {
        plays.push_back({wnd, channel, playOrStop, playType, par1, text1.str(), text2.str()});
    }
    void FireOnWndSelect(int wnd, int channel, int playOrStop, int playType, int par1, int,
                         const CString& text1, const CString& text2) override {
        selects.push_back({wnd, channel, playOrStop, playType, par1, text1.str(), text2.str()});
    }
    int FindVideoPassword(int, int, tagVideoPassword* out) override {
        if (!havePassword) {
            return 0;
        }
        *out = password;
        return 1;
    }
    void SetPlayButtonState(int pane, bool playing) override {
        buttons.emplace_back(pane, playing);
    }
};

// The fixture on a live adapter of type Sdk (a CLiveSdk or one derived from it).
template <typename Sdk>
class LiveEngineTestOn : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_events.control = m_panel.GetSafeHwnd();
        m_events.panel = m_panel.GetSafeHwnd();
        m_engine = std::make_unique<CCtl>(&m_events, FakeFactory(&m_sdk));
        ASSERT_EQ(InitEngine(*m_engine), 1);
        m_sdk.SetChannels(4);
        m_loginA = LoginDevice("10.0.0.5");
        m_loginB = LoginDevice("10.0.0.6");
        m_sdk.ClearCalls();
    }
    void TearDown() override {
        m_engine.reset();
        EngineTest::TearDown();
    }
    // A device logged in at address: its login handle.
    int LoginDevice(const char* address) { return kq410test::LoginDevice(*m_engine, address); }

    Sdk m_sdk;
    CEventOwner m_events;
    std::unique_ptr<CCtl> m_engine;
    int m_loginA = 0;
    int m_loginB = 0;
};

using LiveEngineTest = LiveEngineTestOn<CLiveSdk>;

}  // namespace kq410test
