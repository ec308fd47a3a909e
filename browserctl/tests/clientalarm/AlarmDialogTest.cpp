// The alarm dialog on a scripted adapter: what it shows at opening, the
// filter and linkage checks (the control's switches), the rows it lays out
// for each kind of device, the sound file chooser, and its picture in
// Chinese and English with rows the control added.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ControlFixture.h"
#include "browserctl/dialogs/CDlgAlarm.h"

namespace {

using kq410test::ControlTest;
using D = CDlgAlarm;

std::vector<unsigned char> Ability41(int digital, int kind) {
    std::vector<unsigned char> a(24, 0);
    a[0] = static_cast<unsigned char>(digital & 0xFF);
    a[1] = static_cast<unsigned char>(digital >> 8);
    a[8] = static_cast<unsigned char>(kind);
    return a;
}

class AlarmDialogTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        m_login = Login();
    }
    void TearDown() override {
        if (m_control->AlarmDialog().GetSafeHwnd()) {
            m_control->AlarmDialog().DestroyWindow();
        }
        ControlTest::TearDown();
    }
    // The engine's device information of the login (type code, channel count).
    void SetDevice(int typeCode, int channels) {
        const int index = m_control->Engine().FindDeviceByLogin(m_login);
        ASSERT_GE(index, 0);
        SDK_DEVICEINFO& info = CCtlTestAccess::Entry(m_control->Engine(), index).deviceInfo;
        info.deviceType = static_cast<uint8_t>(typeCode);
        info.channels = static_cast<uint8_t>(channels);
    }
    CDlgAlarm& Open() {
        CDlgAlarm& dialog = m_control->AlarmDialog();
        dialog.SetLogin(m_login);
        SDK_DEVICEINFO info{};
        m_control->Engine().GetDeviceInfoCopy(m_login, &info);
        dialog.SetDeviceInfo(info);
        EXPECT_TRUE(m_driver.OpenModeless(dialog, CDlgAlarm::IDD, m_control));
        return dialog;
    }
    CRect RectOf(CDlgAlarm& dialog, int id) {
        CRect r;
        dialog.GetDlgItem(id)->GetWindowRect(&r);
        dialog.ScreenToClient(&r);
        return r;
    }
    std::string Filter() {
        char f[CDlgAlarm::kFilterBytes] = {0};
        m_control->Engine().GetAlarmTypeFilter(f);
        std::string out;
        for (char c : f) {
            out += c != 0 ? '1' : '0';
        }
        return out;
    }

    mfc::CUiDriver m_driver;
    int m_login = 0;
};

TEST_F(AlarmDialogTest, OpeningShowsTheFilterAndTheSwitchesButNeverSnapshotOrRecord) {
    const char filter[11] = {1, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1};
    m_control->Engine().SetAlarmTypeFilter(filter);
    for (auto s : {CKQ410Ctrl::kLinkOpenVideo, CKQ410Ctrl::kLinkShowAlarm, CKQ410Ctrl::kLinkSound,
                   CKQ410Ctrl::kLinkSnapshot, CKQ410Ctrl::kLinkRecord}) {
        m_control->SetLinkSwitch(s, true);
    }
    m_control->SetAlarmSoundFile("/sounds/alarm.wav");
    CDlgAlarm& d = Open();
    const int checks[] = {D::kListen,   D::kVideoLoss,   D::kMotion,   D::kBlind,
                          D::kExternal, D::kEncoder,     D::kDiskFull, D::kDiskError,
                          D::kDecoder,  D::kIntelligent, D::kInfrared};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, checks[i]), filter[i]) << checks[i];
    }
    for (int id : {D::kOpenVideo, D::kPrompt, D::kSound}) {
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, id), 1) << id;
    }
    EXPECT_EQ(mfc::CUiDriver::CheckState(d, D::kSnapshot), 0);
    EXPECT_EQ(mfc::CUiDriver::CheckState(d, D::kRecord), 0);
    // The switches stay as the control holds them.
    EXPECT_TRUE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkSnapshot));
    EXPECT_EQ(mfc::CUiDriver::Text(d, D::kSoundFile), "/sounds/alarm.wav");
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, D::kInfrared));
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, D::kEncoder));
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, D::kRecord));
    EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, D::kSnapshot));
    EXPECT_EQ(d.SendMessage(WM_USER + 14, 5, 6), 0);
    // The list's five columns.
    EXPECT_EQ(d.AlarmList()->GetColumnCount(), 5);
}

TEST_F(AlarmDialogTest, ListenOffDisablesTheLinkageChecksAndClearsFilterByteZero) {
    const char filter[11] = {1, 1, 1, 1, 1, 0, 1, 1, 0, 0, 0};
    m_control->Engine().SetAlarmTypeFilter(filter);
    m_control->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, true);
    CDlgAlarm& d = Open();
    ASSERT_TRUE(m_driver.Click(d, D::kListen));
    EXPECT_EQ(Filter(), "01111011000");
    for (int id : {D::kOpenVideo, D::kPrompt, D::kSnapshot, D::kRecord}) {
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, id)) << id;
    }
    EXPECT_TRUE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo));
    ASSERT_TRUE(m_driver.Click(d, D::kListen));
    EXPECT_TRUE(mfc::CUiDriver::IsEnabled(d, D::kOpenVideo));
    // Every filter check writes all eleven bytes.
    ASSERT_TRUE(m_driver.Click(d, D::kExternal));
    EXPECT_EQ(Filter(), "11110011000");
    // A device opened with listening off starts with the linkage disabled.
    d.DestroyWindow();
    m_control->Engine().SetAlarmTypeFilter(std::string(11, '\0').c_str());
    CDlgAlarm& again = Open();
    EXPECT_FALSE(mfc::CUiDriver::IsEnabled(again, D::kOpenVideo));
    EXPECT_FALSE(mfc::CUiDriver::IsEnabled(again, D::kSnapshot));
}

TEST_F(AlarmDialogTest, SnapshotNeedsOpenVideoAndOpenVideoOffClearsSnapshot) {
    const char listening[11] = {1};
    m_control->Engine().SetAlarmTypeFilter(listening);
    CDlgAlarm& d = Open();
    ASSERT_TRUE(m_driver.Click(d, D::kSnapshot));
    EXPECT_TRUE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkSnapshot));
    EXPECT_TRUE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo));
    EXPECT_EQ(mfc::CUiDriver::CheckState(d, D::kOpenVideo), 1);
    m_control->SetLinkSwitch(CKQ410Ctrl::kLinkRecord, true);
    ASSERT_TRUE(m_driver.Click(d, D::kOpenVideo));
    EXPECT_FALSE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo));
    EXPECT_FALSE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkSnapshot));
    EXPECT_FALSE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkRecord));
    EXPECT_EQ(mfc::CUiDriver::CheckState(d, D::kSnapshot), 0);
    ASSERT_TRUE(m_driver.Click(d, D::kPrompt));
    ASSERT_TRUE(m_driver.Click(d, D::kSound));
    EXPECT_TRUE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkShowAlarm));
    EXPECT_TRUE(m_control->GetLinkSwitch(CKQ410Ctrl::kLinkSound));
}

TEST_F(AlarmDialogTest, TheSoundFileComesFromTheOperatorsFileDialog) {
    CDlgAlarm& d = Open();
    m_driver.Prompter().Answer(IDCANCEL);
    ASSERT_TRUE(m_driver.Click(d, D::kBrowse));
    EXPECT_TRUE(m_control->GetAlarmSoundFile().IsEmpty());
    m_driver.Prompter().Answer(IDOK, "/media/sounds/bell.wav");
    ASSERT_TRUE(m_driver.Click(d, D::kBrowse));
    EXPECT_EQ(m_control->GetAlarmSoundFile(), "/media/sounds/bell.wav");
    EXPECT_EQ(mfc::CUiDriver::Text(d, D::kSoundFile), "/media/sounds/bell.wav");
    const auto prompts = m_driver.Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 2U);
    EXPECT_EQ(prompts[1].kind, mfc::PromptRequest::FileOpen);
    EXPECT_EQ(prompts[1].filter, "wav Files (*.wav)|*.wav|All Files (*.*)|*.*||");
}

TEST_F(AlarmDialogTest, RowsFollowTheKindOfDevice) {
    struct Case {
        const char* what;
        int typeCode;
        int channels;
        int digital;
        int kind;  // ability 41 byte 8 (1: a decoder)
        std::vector<int> shown;
        std::vector<int> hidden;
    } cases[] = {
        {"recorder",
         5,
         4,
         0,
         0,
         {D::kVideoLoss, D::kMotion, D::kBlind, D::kExternal, D::kDiskFull, D::kDiskError,
          D::kOpenVideo, D::kPrompt, D::kSnapshot},
         {D::kDecoder, D::kRecord}},
        {"type 103",
         103,
         4,
         0,
         0,
         {D::kVideoLoss, D::kExternal, D::kDiskFull, D::kDiskError, D::kOpenVideo},
         {D::kMotion, D::kBlind, D::kDecoder}},
        {"hybrid", 5, 4, 8, 0, {D::kVideoLoss, D::kDecoder, D::kOpenVideo}, {}},
        {"digital only", 5, 0, 8, 0, {D::kDecoder, D::kOpenVideo}, {D::kVideoLoss}},
        {"decoder 103",
         103,
         4,
         0,
         1,
         {D::kExternal, D::kDecoder, D::kPrompt},
         {D::kVideoLoss, D::kMotion, D::kBlind, D::kDiskFull, D::kDiskError, D::kOpenVideo}},
        {"decoder",
         5,
         4,
         0,
         1,
         {D::kExternal, D::kDecoder, D::kVideoLoss, D::kDiskFull, D::kOpenVideo, D::kPrompt},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetDevice(c.typeCode, c.channels);
        m_fake->SetAbility(41, Ability41(c.digital, c.kind));
        CDlgAlarm& d = Open();
        for (int id : c.shown) {
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, id)) << id;
        }
        for (int id : c.hidden) {
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, id)) << id;
        }
        const CRect snapshot = RectOf(d, D::kSnapshot);
        EXPECT_EQ(RectOf(d, D::kActionGroup).bottom, snapshot.bottom + 2);
        EXPECT_EQ(RectOf(d, D::kSoundGroup).top, snapshot.bottom + 4);
        const CRect diskError = RectOf(d, D::kDiskError);
        const CRect decoder = RectOf(d, D::kDecoder);
        if (std::string(c.what) == "hybrid") {
            EXPECT_EQ(decoder.top, diskError.top + 25);
            EXPECT_EQ(decoder.Height(), diskError.Height());
        }
        if (std::string(c.what) == "digital only") {
            EXPECT_EQ(decoder, RectOf(d, D::kVideoLoss));
        }
        if (std::string(c.what) == "decoder 103") {
            EXPECT_EQ(RectOf(d, D::kPrompt), RectOf(d, D::kOpenVideo));
        }
        if (std::string(c.what) == "decoder") {
            EXPECT_NE(RectOf(d, D::kPrompt), RectOf(d, D::kOpenVideo));
        }
        d.DestroyWindow();
    }
}

TEST_F(AlarmDialogTest, IntelligentAlarmsByAbilities) {
    struct Case {
        unsigned char a53, a43, a33;
        bool shown;
    } cases[] = {
        {1, 1, 0, true},  // analysis module: ability 43 decides
        {1, 0, 1, false},
        {0, 1, 1, true},  // otherwise ability 33
        {0, 1, 0, false},
    };
    for (const Case& c : cases) {
        m_fake->SetAbility(53, {c.a53});
        m_fake->SetAbility(43, {c.a43, 0, 0, 0});
        m_fake->SetAbility(33, {0, c.a33, 0, 0});
        CDlgAlarm& d = Open();
        EXPECT_EQ(mfc::CUiDriver::IsVisible(d, D::kIntelligent), c.shown)
            << int(c.a53) << int(c.a43);
        d.DestroyWindow();
    }
}

TEST_F(AlarmDialogTest, PicturesInChineseAndEnglish) {
    m_fake->SetAbility(41, Ability41(4, 0));
    SetDevice(5, 4);
    const char filter[11] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 0, 0};
    m_control->Engine().SetAlarmTypeFilter(filter);
    m_control->SetLinkSwitch(CKQ410Ctrl::kLinkOpenVideo, true);
    m_control->SetAlarmSoundFile("/media/sounds/bell.wav");
    for (int language : {0, 1}) {
        m_control->Engine().SetLanguage(language);
        CDlgAlarm& d = Open();
        tagAlarmEventForDVR r{};
        r.time = SYSTEMTIME{};
        r.time.wYear = 2024;
        r.time.wMonth = 5;
        r.time.wDay = 6;
        std::strcpy(r.address, "10.1.2.3");
        r.login = m_login;
        for (uint32_t type : {0x2101U, 0x2102U, 0x2103U, 0x2106U, 0x2119U}) {
            r.type = type;
            r.channel = 2;
            r.state = type == 0x2102U ? 2 : 0;
            m_control->OnAlarm(&r);
        }
        m_driver.PumpUntilIdle();
        const std::string name = language == 0 ? "alarm_dialog_chs.png" : "alarm_dialog_eng.png";
        EXPECT_TRUE(mfc::CUiDriver::Screenshot(d, std::string(KQ410_SCREENSHOT_DIR "/") + name));
        EXPECT_EQ(mfc::CUiDriver::Text(d, D::kListen), language == 0 ? "监听报警" : "Listen alarm");
        d.DestroyWindow();
    }
}

}  // namespace

namespace {

TEST_F(AlarmDialogTest, ShowAlarmDlgMakesTheWindowOnceAndLaysItOutAtEveryShow) {
    SetDevice(5, 4);
    m_control->AlarmDialog().SetLogin(m_login);
    EXPECT_EQ(Call("ShowAlarmDlg"), 1);
    CDlgAlarm& d = m_control->AlarmDialog();
    ASSERT_NE(d.GetSafeHwnd(), nullptr);
    const HWND first = d.GetSafeHwnd();
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_EQ(d.DeviceInfo().channels, 4);
    EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, D::kMotion));
    // The device turns out to be of type 103: the next show hides motion and blind.
    d.ShowWindow(SW_HIDE);
    SetDevice(103, 4);
    EXPECT_EQ(Call("ShowAlarmDlg"), 1);
    EXPECT_EQ(d.GetSafeHwnd(), first);
    EXPECT_TRUE(d.IsWindowVisible());
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, D::kMotion));
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, D::kBlind));
    // Logout destroys the window; an alarm then adds no row.
    EXPECT_EQ(Call("Logout"), 1);
    EXPECT_EQ(d.GetSafeHwnd(), nullptr);
    tagAlarmEventForDVR r{};
    r.login = m_login;
    r.type = 0x2101;
    m_control->OnAlarm(&r);
    EXPECT_FALSE(m_control->LinkageWorkerStarted());
}

}  // namespace
