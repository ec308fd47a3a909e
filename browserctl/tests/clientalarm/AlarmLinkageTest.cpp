// The alarm rows the control adds to the alarm dialog's list and the client
// linkage: the worker posts each queued record to the control window and
// the linkage (live video in a free pane, recording, a quiet snapshot, the
// window, the sound) runs there, on a scripted adapter.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "ControlFixture.h"
#include "browserctl/dialogs/CDlgAlarm.h"
#include "platform/win32/MMSystem.h"
#include "testing/Bytes.h"
#include "testing/Files.h"

namespace {

using kq410test::ControlTest;

tagAlarmEventForDVR Alarm(int login, uint32_t type, int channel, int state = 0) {
    tagAlarmEventForDVR r{};
    r.time.wYear = 2024;
    r.time.wMonth = 1;
    r.time.wDay = 2;
    r.time.wHour = 3;
    r.time.wMinute = 4;
    r.time.wSecond = 5;
    std::strcpy(r.address, "10.1.2.3");
    r.login = login;
    r.type = type;
    r.state = state;
    r.channel = channel;
    return r;
}

// A short mono 16-bit PCM WAV file.
orlextest::Bytes Wav() {
    const uint32_t rate = 8000;
    const uint32_t dataBytes = rate / 2;  // a quarter second
    orlextest::Bytes out;
    auto text = [&out](const char* s) { out.insert(out.end(), s, s + std::strlen(s)); };
    text("RIFF");
    orlextest::putLe32(out, 36 + dataBytes);
    text("WAVEfmt ");
    orlextest::putLe32(out, 16);
    orlextest::putLe16(out, 1);
    orlextest::putLe16(out, 1);
    orlextest::putLe32(out, rate);
    orlextest::putLe32(out, rate * 2);
    orlextest::putLe16(out, 2);
    orlextest::putLe16(out, 16);
    text("data");
    orlextest::putLe32(out, dataBytes);
    out.resize(out.size() + dataBytes, 0);
    return out;
}

class AlarmLinkageTest : public ControlTest {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ControlTest::SetUp();
        m_fake->SetResult("CapturePicture", 1);
        m_login = Login();
    }
    void TearDown() override {
        ::PlaySound(nullptr, nullptr, 0);
        ControlTest::TearDown();
    }
    CDlgAlarm& OpenAlarmDialog() {
        CDlgAlarm& dialog = m_control->AlarmDialog();
        dialog.SetLogin(m_login);
        EXPECT_TRUE(m_driver.OpenModeless(dialog, CDlgAlarm::IDD, m_control));
        dialog.ShowWindow(SW_HIDE);
        return dialog;
    }
    CListCtrl& List() { return *m_control->AlarmDialog().AlarmList(); }

    mfc::CUiDriver m_driver;
    int m_login = 0;
};

TEST_F(AlarmLinkageTest, RowsShowTimeAddressTypeStateAndChannel) {
    OpenAlarmDialog();
    struct Case {
        uint32_t type;
        int channel;
        int state;
        int textId;  // 0: no text
        const char* channelText;
    } cases[] = {
        {0x2101, 0, 0, 937, "1"},   {0x2102, 3, 0, 1045, "4"}, {0x2103, 2, 0, 1046, "3"},
        {0x2103, 40, 0, 944, "41"}, {0x2104, 0, 2, 1047, "1"}, {0x2106, 5, 0, 1048, ""},
        {0x2107, 0, 0, 1049, "1"},  {0x2108, 0, 0, 945, "1"},  {0x210A, 0, 0, 942, "1"},
        {0x210E, 3, 0, 944, "3"},   {0x210F, 0, 0, 1037, "1"}, {0x2116, 0, 0, 1044, "1"},
        {0x2117, 0, 0, 1036, "1"},  {0x2105, 0, 0, 0, "1"},
    };
    for (const Case& c : cases) {
        const tagAlarmEventForDVR record = Alarm(m_login, c.type, c.channel, c.state);
        m_control->OnAlarm(&record);
        SCOPED_TRACE(c.type);
        EXPECT_EQ(List().GetItemText(0, 0), "2024-01-02 03:04:05");
        EXPECT_EQ(List().GetItemText(0, 1), "10.1.2.3");
        EXPECT_EQ(List().GetItemText(0, 2),
                  c.textId == 0 ? CString() : m_control->GetLangTextById(c.textId));
        EXPECT_EQ(List().GetItemText(0, 3), c.state == 2 ? "CLEAR" : "ALARM");
        EXPECT_EQ(List().GetItemText(0, 4), c.channelText);
    }
    // The levels of the red-light alarms.
    const tagAlarmEventForDVR level3 = Alarm(m_login, 0x211A, 0);
    m_control->OnAlarm(&level3);
    EXPECT_EQ(List().GetItemText(0, 2),
              m_control->GetLangTextById(1035) + "(" + m_control->GetLangTextById(919) + ")");
    EXPECT_FALSE(m_control->GetLangTextById(919).IsEmpty());
}

TEST_F(AlarmLinkageTest, TheListKeepsTheNewest101Rows) {
    OpenAlarmDialog();
    for (int i = 0; i < 102; ++i) {
        const tagAlarmEventForDVR record = Alarm(m_login, 0x2101, i % 16);
        m_control->OnAlarm(&record);
        ASSERT_EQ(List().GetItemCount(), std::min(i + 1, 101));
    }
    // 101 rows before the 102nd: the oldest (channel 1) went, the newest is on top.
    EXPECT_EQ(List().GetItemText(0, 4), "6");    // alarm 101 (channel 5)
    EXPECT_EQ(List().GetItemText(100, 4), "2");  // alarm 1 (channel 1)
}

TEST_F(AlarmLinkageTest, WithoutTheDialogsWindowNothingHappens) {
    m_control->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, true);
    const tagAlarmEventForDVR record = Alarm(m_login, 0x2101, 2);
    m_control->OnAlarm(&record);
    m_driver.PumpUntilIdle();
    EXPECT_FALSE(m_control->LinkageWorkerStarted());
    EXPECT_TRUE(m_fake->CallsOf("RealPlay").empty());
    // Made without a window: still nothing.
    m_control->AlarmDialog();
    m_control->OnAlarm(&record);
    m_driver.PumpUntilIdle();
    EXPECT_FALSE(m_control->LinkageWorkerStarted());
    EXPECT_TRUE(m_fake->CallsOf("RealPlay").empty());
}

TEST_F(AlarmLinkageTest, EverySwitchCombinationLinksOnTheUiThread) {
    CDlgAlarm& dialog = OpenAlarmDialog();
    // The four switches of video, recording, snapshot and window.
    for (int bits = 0; bits < 16; ++bits) {
        const bool record = (bits & 1) != 0;
        const bool snapshot = (bits & 2) != 0;
        const bool video = (bits & 4) != 0;
        const bool show = (bits & 8) != 0;
        SCOPED_TRACE(bits);
        m_control->Engine().StopAll(0, 0);
        dialog.ShowWindow(SW_HIDE);
        m_fake->ClearCalls();
        m_control->SetLinkSwitch(CKQ410Ctrl::kLinkRecord, record);
        m_control->SetLinkSwitch(CKQ410Ctrl::kLinkSnapshot, snapshot);
        m_control->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, video);
        m_control->SetLinkSwitch(CKQ410Ctrl::kLinkShowAlarm, show);

        const tagAlarmEventForDVR alarm = Alarm(m_login, 0x2101, 2);
        const size_t linked = m_control->LinkedAlarmCount();
        m_control->OnAlarm(&alarm);
        ASSERT_TRUE(
            m_driver.PumpUntil([&] { return m_control->LinkedAlarmCount() == linked + 1; }, 3000));
        const auto plays = m_fake->CallsOf("RealPlay");
        ASSERT_EQ(plays.size(), video ? 1U : 0U);
        if (video) {
            EXPECT_EQ(plays[0].args[0], m_login);
            EXPECT_EQ(plays[0].args[1], 2);                         // the alarm's channel
            EXPECT_EQ(plays[0].args[2], 2);                         // stream type 2
            EXPECT_EQ(m_control->Engine().GetPane(0)->channel, 2);  // the first free pane
        }
        // Recording and snapshots only with open video.
        int recording = 0;
        for (int pane = 0; pane < kPaneCount; ++pane) {
            recording += m_control->Engine().GetPane(pane)->recording != 0 ? 1 : 0;
        }
        EXPECT_EQ(recording, video && record ? 1 : 0);
        EXPECT_EQ(m_control->Engine().GetPane(0)->recording != 0, video && record);
        EXPECT_EQ(m_fake->CallsOf("CapturePicture").size(), video && snapshot ? 1U : 0U);
        EXPECT_EQ(dialog.IsWindowVisible() != FALSE, show);
        EXPECT_FALSE(win32::SoundPlaying());
    }
}

TEST_F(AlarmLinkageTest, TheSoundPlaysWhenSwitchedOnWithAFile) {
    OpenAlarmDialog();
    const std::string sound = Dir().file("alarm.wav");
    ASSERT_TRUE(orlextest::writeFile(sound, Wav()));
    struct Case {
        bool on;
        const char* file;
        bool plays;
    } cases[] = {{false, "alarm.wav", false}, {true, "", false}, {true, "alarm.wav", true}};
    for (const Case& c : cases) {
        m_control->SetLinkSwitch(CKQ410Ctrl::kLinkSound, c.on);
        m_control->SetAlarmSoundFile(c.file[0] != '\0' ? Dir().file(c.file).c_str() : "");
        const tagAlarmEventForDVR alarm = Alarm(m_login, 0x2101, 2);
        const size_t linked = m_control->LinkedAlarmCount();
        m_control->OnAlarm(&alarm);
        ASSERT_TRUE(
            m_driver.PumpUntil([&] { return m_control->LinkedAlarmCount() == linked + 1; }, 3000));
        EXPECT_EQ(win32::SoundPlaying(), c.plays) << c.on << c.file;
    }
}

TEST_F(AlarmLinkageTest, NoFreePaneAndNoPaneOfTheChannelRecordsAndCapturesNothing) {
    OpenAlarmDialog();
    for (int pane = 0; pane < kPaneCount; ++pane) {
        ASSERT_EQ(m_control->Engine().RealPlay(pane, m_login, pane % 4, 3, 0), 1);
    }
    m_fake->ClearCalls();
    for (auto s :
         {CKQ410Ctrl::kLinkOpenVideo, CKQ410Ctrl::kLinkRecord, CKQ410Ctrl::kLinkSnapshot}) {
        m_control->SetLinkSwitch(s, true);
    }
    const tagAlarmEventForDVR alarm = Alarm(m_login, 0x2101, 9);
    m_control->OnAlarm(&alarm);
    // A second alarm on a shown channel is linked after it: the first was handled.
    const tagAlarmEventForDVR shown = Alarm(m_login, 0x2101, 1);
    m_control->OnAlarm(&shown);
    ASSERT_TRUE(m_driver.PumpUntil([this] { return m_control->LinkedAlarmCount() == 2; }, 3000));
    EXPECT_TRUE(m_fake->CallsOf("RealPlay").empty());
    // Only the pane of channel 1 (pane 1) records and is captured, never pane 0.
    for (int pane = 0; pane < kPaneCount; ++pane) {
        EXPECT_EQ(m_control->Engine().GetPane(pane)->recording != 0, pane == 1) << pane;
    }
    ASSERT_EQ(m_fake->CallsOf("CapturePicture").size(), 1U);
    EXPECT_EQ(m_fake->CallsOf("CapturePicture")[0].args[0],
              m_control->Engine().GetPane(1)->playHandle);
}

TEST_F(AlarmLinkageTest, ManyAlarmsFromTheUiThreadAreEachLinkedOnceAndDestructionStopsTheWorker) {
    OpenAlarmDialog();
    m_control->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, true);
    for (int i = 0; i < 20; ++i) {
        const tagAlarmEventForDVR alarm = Alarm(m_login, 0x2101, i);
        m_control->OnAlarm(&alarm);
    }
    ASSERT_TRUE(
        m_driver.PumpUntil([this] { return m_fake->CallsOf("RealPlay").size() == 20; }, 5000));
    EXPECT_TRUE(m_control->LinkageWorkerStarted());
    m_driver.PumpUntilIdle();
    EXPECT_EQ(m_control->LinkedAlarmCount(), 20U);
    // The panes hold the channels in the order of the alarms.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(m_control->Engine().GetPane(i)->channel, i);
    }
    // Queued but not yet linked records go with the control.
    const tagAlarmEventForDVR late = Alarm(m_login, 0x2101, 30);
    m_control->OnAlarm(&late);
}

}  // namespace
