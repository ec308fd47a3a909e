// The login queue on the real adapter against the device simulator on
// loopback: the events of the drain and their order, the split each device
// gets, the hybrid device, a device of type 101, a refused login, a logout
// of a login nobody knows, and a login with the saved password.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DevsimControlFixture.h"
#include "browserctl/dialogs/CDlgAlarm.h"

namespace {

constexpr DISPID kOnLogout2 = 8;
constexpr DISPID kOnLoginResult2 = 11;
constexpr DISPID kOnReturnDevType = 22;

// The simulator's devices: index, channels and what their profiles add.
constexpr const char* kDevices =
    "name=plain channels=4\n"                  // 0
    "name=single channels=1\n"                 // 1
    "name=hybrid channels=4 profile=hybrid\n"  // 2: 4 analog + 4 digital
    "name=nvr channels=12 profile=type101\n"   // 3
    "name=five channels=5 profile=type103\n"   // 4
    "name=six channels=6 profile=digital4\n"   // 5: + 4 digital (byte 8 = 0)
    "name=nine channels=9\n"                   // 6
    "name=big channels=16\n"                   // 7
    "name=talker channels=4 profile=talk\n"    // 8
    "profile hybrid\n"
    "record ability 41 u16@0=4 u8@8=1\n"
    "profile digital4\n"
    "record ability 41 u16@0=4 u8@8=0\n"
    "profile type101\n"
    "record ability 59 u32@0=101\n"
    "profile type103\n"
    "record ability 59 u32@0=103\n"
    "profile talk\n"
    "record ability 46 u32@0=0x01010101\n";

class LoginDevsimTest : public kq410test::DevsimControlTest {
protected:
    void SetUp() override {
        DevsimControlTest::SetUp();
        StartDevices(kDevices, 9, 800, 600);
    }
    long LoginTo(int device, const char* password = "admin", const char* user = "admin") {
        m_control->m_strIP = "127.0.0.1";
        m_control->m_iPort = m_sim->device(device).port;
        m_control->m_strName = user;
        m_control->m_strPassword = password;
        return m_control->Login();
    }
};

TEST_F(LoginDevsimTest, EachDeviceGetsTheSplitOfItsChannels) {
    struct Row {
        int device;
        int split;
    };
    const std::vector<Row> rows = {
        {1, 1}, {0, 4}, {4, 5}, {2, 108}, {6, 9}, {5, 113}, {3, 113}, {7, 16},
    };
    for (const Row& r : rows) {
        m_events.clear();
        ASSERT_EQ(LoginTo(r.device), 1) << r.device;
        if (r.device == 1) {
            // A device of one channel is shown in one pane at once.
            EXPECT_EQ(m_control->Engine().GetSplitCode(), 1);
        }
        m_control->DrainLoginQueue();
        ASSERT_EQ(EventsOf(kOnLoginResult2).size(), 1U) << r.device;
        EXPECT_EQ(EventsOf(kOnLoginResult2)[0].args[0].lVal, 1) << r.device;
        EXPECT_EQ(m_control->Engine().GetSplitCode(), r.split) << r.device;
    }
    // The hybrid device's record added its digital channels.
    const tagAlarmLoginFields& alarm = m_control->AlarmLoginFields();
    EXPECT_EQ(alarm.ability41Known, 1);
    EXPECT_EQ(alarm.ability41[0], 4);
    // The alarm dialog lays its rows out for the last login.
    EXPECT_NE(alarm.login, 0);
    EXPECT_EQ(m_control->AlarmDialog().Login(), alarm.login);
}

TEST_F(LoginDevsimTest, ADeviceWithoutATalkFormatHidesTheTalkButtonForGood) {
    HWND talk = ::GetDlgItem(m_control->GetPanelWindow(), 781);
    ASSERT_NE(talk, nullptr);
    auto shown = [&] { return (CWnd::FromHandle(talk)->GetStyle() & WS_VISIBLE) != 0; };
    ASSERT_EQ(LoginTo(8), 1);  // every byte of ability 46 set
    m_control->DrainLoginQueue();
    EXPECT_FALSE(m_control->Engine().NoTalkFormat());
    EXPECT_TRUE(shown());
    ASSERT_EQ(LoginTo(0), 1);  // ability 46 answers zeros
    m_control->DrainLoginQueue();
    EXPECT_TRUE(m_control->Engine().NoTalkFormat());
    EXPECT_FALSE(shown());
    ASSERT_EQ(LoginTo(8), 1);
    m_control->DrainLoginQueue();
    EXPECT_FALSE(shown());
}

TEST_F(LoginDevsimTest, TwoLoginsOneDrainAndTheTypeOfTheLastOne) {
    ASSERT_EQ(LoginTo(0), 1);
    ASSERT_EQ(LoginTo(4), 1);
    EXPECT_TRUE(m_events.empty());
    m_control->DrainLoginQueue();
    ASSERT_EQ(m_events.size(), 4U);
    const std::vector<DISPID> order = {kOnReturnDevType, kOnLoginResult2, kOnReturnDevType,
                                       kOnLoginResult2};
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(m_events[i].dispid, order[i]) << i;
    }
    EXPECT_EQ(m_events[0].args[0].lVal, 103);
    EXPECT_EQ(m_events[2].args[0].lVal, 103);
    EXPECT_EQ(std::string(m_events[1].args[1].bstrVal), "127.0.0.1");
    EXPECT_EQ(m_events[1].args[2].lVal, m_sim->device(0).port);
    EXPECT_EQ(std::string(m_events[3].args[3].bstrVal), "admin");
    EXPECT_EQ(std::string(m_events[3].args[4].bstrVal), "");
    EXPECT_NE(m_events[1].args[5].lVal, m_events[3].args[5].lVal);
}

TEST_F(LoginDevsimTest, ADeviceOfType101TakesThePropertiesBeforeItsResult) {
    m_control->m_iRealType = 1;
    m_control->m_iViewWnd = 7;
    m_control->m_iPlayingBufNum = 9;
    long idThen = 0;
    long realTypeThen = -1;
    m_onEvent = [&](DISPID id) {
        if (id == kOnLoginResult2) {
            idThen = m_control->m_iID;
            realTypeThen = m_control->m_iRealType;
        }
    };
    ASSERT_EQ(LoginTo(3), 1);
    m_control->DrainLoginQueue();
    const auto results = EventsOf(kOnLoginResult2);
    ASSERT_EQ(results.size(), 1U);
    const long login = results[0].args[5].lVal;
    EXPECT_EQ(idThen, login);
    EXPECT_EQ(realTypeThen, 0);
    EXPECT_EQ(m_control->m_iViewWnd, 1);
    EXPECT_EQ(m_control->m_iWndChan[0], 1);
    EXPECT_EQ(m_control->m_iPlayingBufNum, 1);
    EXPECT_EQ(m_control->Engine().GetPlayBufferCount(), 1);
    EXPECT_EQ(EventsOf(kOnReturnDevType)[0].args[0].lVal, 101);
}

TEST_F(LoginDevsimTest, ARefusedLoginReportsMinus2WithOnePane) {
    ASSERT_EQ(LoginTo(4), 1);  // a known type before
    m_control->DrainLoginQueue();
    m_events.clear();
    m_control->m_iSlt = 16;
    ASSERT_EQ(m_control->SetWndSlt(), 1);
    ASSERT_EQ(LoginTo(7, "wrong"), 1);
    m_control->DrainLoginQueue();
    const auto results = EventsOf(kOnLoginResult2);
    ASSERT_EQ(results.size(), 1U);
    EXPECT_EQ(results[0].args[0].lVal, -2);
    EXPECT_EQ(m_control->Engine().GetSplitCode(), 1);
    // OnReturnDevType still tells the type of the last good login.
    EXPECT_EQ(EventsOf(kOnReturnDevType)[0].args[0].lVal, 103);
    // The device's refusal box was shown.
    EXPECT_FALSE(m_driver.Prompter().Prompts().empty());
}

TEST_F(LoginDevsimTest, LogoutOfAnUnknownLoginFiresNothing) {
    ASSERT_EQ(LoginTo(0), 1);
    m_control->DrainLoginQueue();
    const long login = EventsOf(kOnLoginResult2).at(0).args[5].lVal;
    m_events.clear();
    m_control->m_iID = login + 1000;
    EXPECT_EQ(m_control->Logout(), 0);
    m_control->DrainLoginQueue();
    EXPECT_TRUE(m_events.empty());
    m_control->m_iID = login;
    EXPECT_EQ(m_control->Logout(), 1);
    m_control->DrainLoginQueue();
    ASSERT_EQ(EventsOf(kOnLogout2).size(), 1U);
    EXPECT_EQ(EventsOf(kOnLogout2)[0].args[0].lVal, login);
}

TEST_F(LoginDevsimTest, AnEmptyPasswordUsesTheSavedOne) {
    // Nothing saved: the empty password is refused by the device.
    ASSERT_EQ(LoginTo(0, ""), 1);
    m_control->DrainLoginQueue();
    EXPECT_EQ(EventsOf(kOnLoginResult2).at(0).args[0].lVal, -2);
    m_events.clear();
    ASSERT_EQ(m_control->SetDefaultLoginData("127.0.0.1", 1, "admin", "admin"), 1);
    // Saved for another user: not used.
    ASSERT_EQ(LoginTo(0, "", "guest"), 1);
    ASSERT_EQ(LoginTo(0, ""), 1);
    m_control->DrainLoginQueue();
    const auto results = EventsOf(kOnLoginResult2);
    ASSERT_EQ(results.size(), 2U);
    EXPECT_EQ(results[0].args[0].lVal, -2);
    EXPECT_EQ(results[1].args[0].lVal, 1);
    EXPECT_EQ(std::string(results[1].args[4].bstrVal), "");
}

}  // namespace
