// The alarm dispatcher run tick by tick: reports through the message
// callback, records to a recording owner, notices, connection events, the
// end countdowns with their alarm-recording ends, the switches, and the
// client alarm actions in "OCXCfg.ini".

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "EngineTestSupport.h"
#include "browserctl/core/TextConvert.h"

namespace {

using kq410test::CFakeSdk;
using kq410test::EngineTest;

constexpr uint32_t kDisconnect = 0xF0010000u;
constexpr uint32_t kReconnect = 0xF0020000u;

class CAlarmOwner : public kq410test::CRecordingOwner {
public:
    std::vector<tagAlarmEventForDVR> alarms;
    std::vector<int> disconnects;
    std::vector<int> reconnects;
    void OnAlarm(const tagAlarmEventForDVR* record) override { alarms.push_back(*record); }
    void FireOnDisConn(int login) override { disconnects.push_back(login); }
    void FireOnReConn(int login) override { reconnects.push_back(login); }
};

struct Record {
    uint32_t type;
    int state;
    int channel;
    bool operator==(const Record& o) const {
        return type == o.type && state == o.state && channel == o.channel;
    }
};

std::ostream& operator<<(std::ostream& out, const Record& r) {
    return out << std::hex << "{0x" << r.type << std::dec << ", " << r.state << ", " << r.channel
               << "}";
}

SYSTEMTIME At(int second) {
    SYSTEMTIME t{};
    t.wYear = 2024;
    t.wMonth = 5;
    t.wDay = 6;
    t.wHour = 7;
    t.wMinute = 8;
    t.wSecond = static_cast<WORD>(second);
    return t;
}

class AlarmDispatcherTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        m_alarmOwner.control = m_panel.GetSafeHwnd();
        m_alarmOwner.panel = m_panel.GetSafeHwnd();
        m_engine = std::make_unique<CCtl>(&m_alarmOwner, kq410test::FakeFactory(&m_sdk));
        ASSERT_EQ(InitEngine(*m_engine), 1);
        m_sdk.SetResult("Login", 1);
        m_sdk.SetChannels(1);
        m_login = LoginDevice("10.0.0.5");
        SwitchesOn();
    }
    void TearDown() override {
        m_engine.reset();
        EngineTest::TearDown();
    }
    int LoginDevice(const char* address) { return kq410test::LoginDevice(*m_engine, address); }
    void SwitchesOn() {
        const char on[CCtl::kAlarmSwitches] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        ASSERT_TRUE(m_engine->SetAlarmTypeFilter(on));
    }
    // A 32-byte report of the mask through the message callback.
    static int Report(uint32_t type, int login, uint32_t mask, uint32_t length = 32) {
        char payload[32] = {};
        for (int i = 0; i < 32; ++i) {
            payload[i] = ((mask >> i) & 1u) != 0 ? 1 : 0;
        }
        return CCtl::OnSDKMessage(static_cast<int32_t>(type), login, payload, length, nullptr, 0,
                                  nullptr);
    }
    void Push(uint32_t type, int login) {
        auto m = std::make_unique<tagSDKMessage>();
        m->type = type;
        m->login = login;
        m->value = 0;
        m->time = At(30);
        m_engine->PushSDKMessage(std::move(m));
    }
    // One dispatcher run: the records it handed to the owner.
    std::vector<Record> Tick() {
        m_alarmOwner.alarms.clear();
        m_engine->DealAlarmData(At(++m_tick % 60));
        std::vector<Record> out;
        for (const auto& a : m_alarmOwner.alarms) {
            out.push_back({a.type, a.state, a.channel});
        }
        return out;
    }
    tagDeviceEntry& Entry(int index = 0) { return CCtlTestAccess::Entry(*m_engine, index); }

    CFakeSdk m_sdk;
    CAlarmOwner m_alarmOwner;
    std::unique_ptr<CCtl> m_engine;
    int m_login = 0;
    int m_tick = 0;
};

TEST_F(AlarmDispatcherTest, MotionStartRepeatAndDelayedEnd) {
    ASSERT_EQ(Report(0x2102, m_login, 1u << 3), 1);
    EXPECT_EQ(Tick(), (std::vector<Record>{{0x2102, 0, 3}}));  // run 1
    ASSERT_EQ(Report(0x2102, m_login, 0), 1);
    EXPECT_TRUE(Tick().empty());  // run 2 processes the clear report
    for (int run = 3; run <= 20; ++run) {
        SCOPED_TRACE(run);
        const auto records = Tick();
        if (run == 9) {
            EXPECT_EQ(records, (std::vector<Record>{{0x2102, 0, 3}}));  // the repeat
        } else {
            EXPECT_TRUE(records.empty());
        }
        EXPECT_EQ((Entry().channels[3].stateBits & 0x02) != 0, run < 17);
    }
    EXPECT_TRUE(m_engine->TakeEventNotices().empty());  // channel 3: no notice
}

TEST_F(AlarmDispatcherTest, MotionEndOfChannelZeroOnASingleChannelDevice) {
    Report(0x2102, m_login, 1);
    Tick();
    Report(0x2102, m_login, 0);
    for (int run = 2; run <= 16; ++run) {
        Tick();
        EXPECT_TRUE(m_engine->TakeEventNotices().empty()) << run;
    }
    Tick();  // run 17: the sixteenth counting run 2
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, 2);
    EXPECT_STREQ(notices[0].text1, "07:08:17");
    std::string expected;
    ASSERT_TRUE(CStringToStdAnsi(CString("动态检测结束"), expected));
    EXPECT_EQ(std::string(notices[0].text2), expected);
}

TEST_F(AlarmDispatcherTest, InputsShareOneStateAcrossTheirTwoTypes) {
    Report(0x2101, m_login, 0b101);
    Report(0x2101, m_login, 0b101);
    EXPECT_EQ(Tick(), (std::vector<Record>{{0x2101, 0, 0}, {0x2101, 0, 2}}));
    Report(0x2108, m_login, 0b101);
    EXPECT_TRUE(Tick().empty());  // already active through 0x2101
    Report(0x2108, m_login, 0b110);
    EXPECT_EQ(Tick(), (std::vector<Record>{{0x2108, 2, 0}, {0x2108, 0, 1}}));
    EXPECT_EQ(Entry().inputStateMask, 0b110u);
}

TEST_F(AlarmDispatcherTest, VideoLossNoticeAtOnceAndRecordingEndAfterSixteenRuns) {
    // A pane of channel 0 that records manually: the alarm-recording end
    // clears the kind's bit of the device's alarm-record mask.
    tagPaneState& pane = CCtlTestAccess::Pane(*m_engine, 0);
    pane.login = m_login;
    pane.channel = 0;
    pane.playHandle = 77;
    pane.recording = 1;
    pane.manualRecording = 1;
    Entry().alarmRecordMask = 0xFF;

    Report(0x2103, m_login, 1);
    EXPECT_EQ(Tick(), (std::vector<Record>{{0x2103, 0, 0}}));
    Report(0x2103, m_login, 0);
    EXPECT_TRUE(Tick().empty());  // run 2: no end record
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, 3);
    EXPECT_EQ((Entry().channels[0].stateBits & 0x04), 0u);
    for (int run = 3; run <= 16; ++run) {
        Tick();
        EXPECT_EQ(Entry().alarmRecordMask, 0xFFu) << run;
    }
    Tick();                                     // run 17
    EXPECT_EQ(Entry().alarmRecordMask, 0xFBu);  // kind 4 ended
    pane = tagPaneState{};
}

TEST_F(AlarmDispatcherTest, BlindNoticeKindFour) {
    Report(0x2104, m_login, 1);
    Tick();
    Report(0x2104, m_login, 0);
    Tick();
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].kind, 4);
}

TEST_F(AlarmDispatcherTest, OtherTypesByTheirRules) {
    m_sdk.ClearCalls();
    char full = 1;
    ASSERT_EQ(CCtl::OnSDKMessage(0x2106, m_login, &full, 1, nullptr, 0, nullptr), 1);
    ASSERT_EQ(CCtl::OnSDKMessage(0x2106, m_login, &full, 1, nullptr, 0, nullptr), 1);
    Report(0x2107, m_login, 0b11);
    Report(0x2107, m_login, 0b10);
    EXPECT_EQ(Tick(),
              (std::vector<Record>{
                  {0x2106, 0, 0}, {0x2106, 0, 0}, {0x2107, 0, 0}, {0x2107, 0, 1}, {0x2107, 0, 1}}));
    // Encoder and analysis alarms: start records only, again after a clear.
    Report(0x210A, m_login, 1);
    Report(0x210A, m_login, 1);
    Report(0x2110, m_login, 1u << 4);
    Report(0x211D, m_login, 1u << 4);
    EXPECT_EQ(Tick(), (std::vector<Record>{{0x210A, 0, 0}, {0x2110, 0, 4}, {0x211D, 0, 4}}));
    EXPECT_EQ(Entry().channels[4].stateBits, (0x80u << 1) | (0x80u << 14));
    Report(0x210A, m_login, 0);
    Report(0x210A, m_login, 1);
    Report(0x2105, m_login, 1);
    CCtl::OnSDKMessage(0x3001, m_login, nullptr, 0, nullptr, 0, nullptr);
    EXPECT_EQ(Tick(), (std::vector<Record>{{0x210A, 0, 0}}));
    // A report of a login without an entry is dropped.
    Report(0x2102, 4242, 1);
    EXPECT_TRUE(Tick().empty());
    // The dispatcher never asks the device (the kept ability-41 copy).
    EXPECT_TRUE(m_sdk.CallsOf("QueryDevAbility").empty());
}

TEST_F(AlarmDispatcherTest, DecoderChannelsComeFromTheCopyKeptAtLogin) {
    m_sdk.SetAbility(41, {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    const int decoder = LoginDevice("10.0.0.9");
    EXPECT_EQ(Entry(1).decoderChannels, 2);
    Report(0x210E, decoder, 0b111);
    Report(0x210E, m_login, 0b1);  // no decoder channels
    EXPECT_EQ(Tick(), (std::vector<Record>{{0x210E, 0, 0}, {0x210E, 0, 1}}));
    Report(0x210E, decoder, 0b001);
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(Entry(1).channels[1].stateBits & 0x40, 0u);
    EXPECT_EQ(Entry(1).channels[1].decoderEndPending, 1u);
}

TEST_F(AlarmDispatcherTest, SwitchesOffTrackStatesButSendNoRecords) {
    const char off[CCtl::kAlarmSwitches] = {};
    ASSERT_TRUE(m_engine->SetAlarmTypeFilter(off));
    char read[CCtl::kAlarmSwitches] = {9};
    ASSERT_TRUE(m_engine->GetAlarmTypeFilter(read));
    EXPECT_EQ(read[0], 0);
    EXPECT_FALSE(m_engine->SetAlarmTypeFilter(nullptr));
    Report(0x2101, m_login, 1);
    Report(0x2102, m_login, 1);
    EXPECT_TRUE(Tick().empty());
    EXPECT_EQ(Entry().inputStateMask, 1u);
    EXPECT_NE(Entry().channels[0].stateBits & 0x02, 0u);
    // Only the master switch: nothing either; one type's switch alone: nothing.
    const char master[CCtl::kAlarmSwitches] = {1};
    m_engine->SetAlarmTypeFilter(master);
    Report(0x2103, m_login, 1);
    EXPECT_TRUE(Tick().empty());
    Push(kDisconnect, m_login);
    Push(kReconnect, m_login);
    Tick();
    EXPECT_EQ(m_alarmOwner.disconnects, (std::vector<int>{m_login}));
    EXPECT_EQ(m_alarmOwner.reconnects, (std::vector<int>{m_login}));
    const auto notices = m_engine->TakeEventNotices();
    ASSERT_EQ(notices.size(), 2u);
    EXPECT_EQ(notices[0].kind, 701);
    EXPECT_EQ(notices[1].kind, 702);
    EXPECT_STREQ(notices[0].text1, "07:08:30");  // the report's time
}

TEST_F(AlarmDispatcherTest, ConnectionEventsFollowTheReportsDevice) {
    m_sdk.SetChannels(8);
    const int eight = LoginDevice("10.0.0.8");  // logged in last
    Push(kDisconnect, m_login);
    Push(kDisconnect, eight);
    Push(kReconnect, eight);
    Tick();
    EXPECT_EQ(m_alarmOwner.disconnects, (std::vector<int>{m_login}));
    EXPECT_TRUE(m_alarmOwner.reconnects.empty());
    EXPECT_EQ(m_engine->TakeEventNotices().size(), 1u);
}

TEST_F(AlarmDispatcherTest, ARefusedReportReachesNoEngine) {
    CFakeSdk otherSdk;
    otherSdk.SetResult("Login", 1);
    CCtl other(&m_alarmOwner, kq410test::FakeFactory(&otherSdk));
    ASSERT_EQ(InitEngine(other), 1);
    EXPECT_EQ(Report(0x2102, m_login, 1, 31), 0);
    EXPECT_EQ(CCtl::OnSDKMessage(0x2106, m_login, nullptr, 1, nullptr, 0, nullptr), 0);
    EXPECT_EQ(CCtl::OnSDKMessage(0x9999, m_login, nullptr, 0, nullptr, 0, nullptr), 0);
    EXPECT_TRUE(m_engine->TakeSDKMessages().empty());
    EXPECT_TRUE(other.TakeSDKMessages().empty());
    EXPECT_EQ(Report(0x2102, m_login, 1), 1);
    EXPECT_EQ(m_engine->TakeSDKMessages().size(), 1u);
    EXPECT_EQ(other.TakeSDKMessages().size(), 1u);
}

TEST_F(AlarmDispatcherTest, ClientActionsRoundTripThroughTheSettingsFile) {
    EXPECT_EQ(m_engine->SetAlarmAct(4242, 1, 0, "", 1, 1, ""), -1);
    ASSERT_EQ(m_engine->SetAlarmAct(m_login, 1, 3, "", 1, 1, ""), 1);   // input 3 snapshot
    ASSERT_EQ(m_engine->SetAlarmAct(m_login, 1, 31, "", 2, 1, ""), 1);  // input 31 record
    ASSERT_EQ(m_engine->SetAlarmAct(m_login, 2, 4, "", 5, 1, ""), 1);   // motion ch 4, action 5
    ASSERT_EQ(m_engine->SetAlarmAct(m_login, 4, 4, "", 5, 1, ""), 1);   // blind ch 4, action 5
    ASSERT_EQ(m_engine->SetAlarmAct(m_login, 3, 0, "", 2, 1, ""), 1);   // loss ch 0 record
    ASSERT_EQ(m_engine->SetAlarmAct(m_login, 3, 0, "", 2, 0, ""), 1);   // and off again
    ASSERT_EQ(m_engine->SetAlarmAct(m_login, 2, 40, "", 1, 1, ""), 1);  // out of range: nothing

    std::ifstream in(DataDir() + "/OCXCfg.ini");
    std::stringstream text;
    text << in.rdbuf();
    const std::string file = text.str();
    EXPECT_NE(file.find("[10.0.0.5]"), std::string::npos);
    EXPECT_NE(file.find("DWACTINPSNA=8"), std::string::npos);
    EXPECT_NE(file.find("DWACTINPREC=-2147483648"), std::string::npos);
    EXPECT_NE(file.find("ACTPSF5=10"), std::string::npos);
    EXPECT_NE(file.find("ACTREC1=0"), std::string::npos);

    // Another engine reads them at login.
    CFakeSdk otherSdk;
    otherSdk.SetResult("Login", 1);
    CCtl other(&m_alarmOwner, kq410test::FakeFactory(&otherSdk));
    ASSERT_EQ(InitEngine(other), 1);
    int login = 0;
    int channels = 0;
    ASSERT_EQ(other.Login("cam", "10.0.0.5", 37777, "admin", "pw", &login, &channels), 1);
    EXPECT_EQ(CCtlTestAccess::RawEntry(other, 0).actInputSnap, 8u);
    EXPECT_EQ(CCtlTestAccess::RawEntry(other, 0).channels[4].actions[4], 0x0Au);

    const struct {
        int kind, parameter, action, result;
        char bound;
    } rows[] = {
        {1, 3, 1, 1, 1},  {1, 3, 2, 1, 0},   {1, 31, 2, 1, 1},  {2, 4, 5, 1, 1},  {3, 4, 5, 1, 0},
        {4, 4, 5, 1, 1},  {3, 0, 2, 1, 0},   {1, 3, 3, -1, 0},  {2, 4, 6, -1, 0}, {5, 0, 1, -1, 0},
        {0, 0, 1, -1, 0}, {2, 32, 1, -1, 0}, {1, -1, 1, -1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::to_string(r.kind) + "/" + std::to_string(r.parameter) + "/" +
                     std::to_string(r.action));
        char bound = 7;
        EXPECT_EQ(other.IsAlarmBindToAct(login, r.kind, r.parameter, "", r.action, 0, "", &bound),
                  r.result);
        if (r.result == 1) {
            EXPECT_EQ(bound, r.bound);
        }
    }
    char bound = 0;
    EXPECT_EQ(m_engine->IsAlarmBindToAct(4242, 1, 0, "", 1, 0, "", &bound), -1);
}

}  // namespace
