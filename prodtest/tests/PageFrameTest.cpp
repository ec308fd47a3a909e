// The configuration page opened alone (no main dialog, no devices): start-up
// state, captions in both languages, layout, login fields, keys, closing,
// PTZ buttons without a login, calibrations without a login, silent
// commands, and the control-state registry with its colours.

#include <fstream>
#include <regex>

#include "CorvalaStation.h"
#include "PageTestSupport.h"
#include "platform/mfc/CUiDriver.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CheckStateBrushes.h"
#include "prodtest/ControlStates.h"
#include "prodtest/PageMode.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"

namespace {

using corvalatest::TestPage;
using mfc::CUiDriver;

class PageAlone : public corvalatest::ProgramFolderTest {
protected:
    void TearDown() override {
        corvalatest::CloseTestDialog(m_driver.get(), m_page.get());
        m_page.reset();
        g_AutoCheckRunning = 0;
        g_PageMode = CONFIGURATION;
        corvalatest::ProgramFolderTest::TearDown();
    }
    // Opens page (a TestPage when null) modeless, as the program would start it.
    void OpenPage(TestPage* page = nullptr) {
        corvalatest::PrepareProgramAlone();
        m_page.reset(page ? page : new TestPage());
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION));
        m_driver->PumpUntilIdle();
    }
    std::string Text(int id) { return CUiDriver::Text(*m_page, id).str(); }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }

    std::unique_ptr<TestPage> m_page;
};

TEST_F(PageAlone, StartsWithTheLoginFieldsAndTheResourceTexts) {
    OpenPage();
    TestPage& page = *m_page;
    CString title;
    page.GetWindowText(title);
    EXPECT_EQ(title.str(), "设备配置");
    EXPECT_EQ(g_SavedPageTitle, "设备配置");
    EXPECT_EQ(Text(IDC_LOGIN_ACCOUNT), "admin");
    EXPECT_EQ(Text(IDC_LOGIN_PASSWORD), "morvu462");
    EXPECT_TRUE(page.GetDlgItem(IDC_LOGIN_PASSWORD)->GetStyle() & ES_PASSWORD);
    EXPECT_EQ(Text(IDC_LOGIN_PORT), "9008");
    // Without a language file: the resource texts, and the five looked-up ones.
    EXPECT_EQ(Text(IDC_PRINT), "打印");
    EXPECT_EQ(Text(IDC_PTZ_GROUP), "云台");
    for (auto [id, text] : std::vector<std::pair<int, const char*>>{{IDC_GET_KEY, "获取"},
                                                                    {IDC_SET_KEY, "设置"},
                                                                    {IDC_VERIFY, "校验"},
                                                                    {IDC_AUTO_VERIFY, "自动校验"},
                                                                    {IDC_TXT_VERSION, "版本:"}}) {
        EXPECT_EQ(Text(id), text) << id;
    }
    // Hidden and disabled controls.
    for (int id : {IDC_GET_RTMP, IDC_SET_RTMP, IDC_WRITE_MAC_FILE, IDC_ENCODE_CONFIG,
                   IDC_FEEDER_CALIBRATION}) {
        EXPECT_FALSE(CUiDriver::IsVisible(page, id)) << id;
    }
    for (int id :
         {IDC_TEMP_CALIBRATION, IDC_OPEN_DEVICE, IDC_AUTO_SAVE_MAC, IDC_SERIAL_NUMBER, IDC_AUDIO,
          IDC_SWITCH_IRCUT, IDC_SWITCH_LIGHT, IDC_RESET_DEVICE, IDC_AUTO_CHECK}) {
        EXPECT_FALSE(CUiDriver::IsEnabled(page, id)) << id;
    }
    EXPECT_TRUE(CUiDriver::IsEnabled(page, IDC_REBOOT));
    // The mode boxes and the speed.
    EXPECT_EQ(CUiDriver::ComboSelection(page, IDC_PTZ_SPEED), 4);
    EXPECT_EQ(page.GetPtzSpeed(), 5);
    EXPECT_EQ(Text(IDC_PTZ_SPEED), "5");
    EXPECT_EQ(CUiDriver::ComboSelection(page, IDC_IRCUT_MODE), 0);
    EXPECT_EQ(Text(IDC_IRCUT_MODE), "自动");
    EXPECT_EQ(CUiDriver::ComboSelection(page, IDC_LIGHT_MODE), 0);
    EXPECT_EQ(Text(IDC_LIGHT_MODE), "红外硬光敏");
    EXPECT_EQ(CUiDriver::ComboSelection(page, IDC_AUDIO_FORMAT), 2);
    EXPECT_EQ(Text(IDC_AUDIO_FORMAT), "G711U");
    EXPECT_EQ(Text(IDC_AUDIO_MODE), "双向");
    // Alone (no main dialog) the tree stays empty and nothing is activated.
    EXPECT_EQ(page.Devices().size(), 0u);
    EXPECT_EQ(page.GetLoginHandle(), 0);
    EXPECT_TRUE(mfc::CVideoSurface::IsSurface(page.GetDlgItem(IDC_VIDEO)->m_hWnd));
}

TEST_F(PageAlone, AutoCheckSettingsEnableTheCheckButtonAndTheRememberedBox) {
    WriteIni("autoCheck", "enable", "1");
    g_RememberAutoCheck = 1;
    OpenPage();
    EXPECT_TRUE(CUiDriver::IsEnabled(*m_page, IDC_AUTO_CHECK));
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_CHECK_BOX), BST_CHECKED);
    // Closing remembers both check boxes for the next opening.
    ASSERT_TRUE(m_driver->Check(*m_page, IDC_AUTO_CHECK_BOX, BST_UNCHECKED));
    ASSERT_TRUE(m_driver->Check(*m_page, IDC_AUTO_VERIFY, BST_CHECKED));
    m_page->DestroyWindow();
    EXPECT_EQ(g_RememberAutoCheck, 0);
    EXPECT_EQ(g_RememberAutoVerify, 1);
    g_RememberAutoVerify = 0;
}

// The control texts of section configuration, by key.
struct CaptionCase {
    const char* key;
    int id;
};
const CaptionCase kCaptions[] = {
    {"ptzGroupBox", 1065},      {"btnAuto", 1042},
    {"btnZoomIn", 1024},        {"btnZoomOut", 1027},
    {"btnFocusNear", 1025},     {"btnFocusFar", 1028},
    {"btnIrisOpen", 1026},      {"btnIrisClose", 1029},
    {"btnLight", 1037},         {"btnWiper", 1038},
    {"btnAssistance", 1041},    {"txtZoom", 1062},
    {"txtFocus", 1063},         {"txtIris", 1064},
    {"txtPtzSpeed", 1066},      {"txtFactoryGroupBox", 1083},
    {"txtDeviceName", 1067},    {"txtSerialNumber", 1068},
    {"txtManufacture", 1069},   {"txtModel", 1070},
    {"txtNetGroupBox", 1084},   {"txtIPAddress", 1073},
    {"txtPort", 1074},          {"txtSubMask", 1075},
    {"txtGateway", 1076},       {"txtAccount", 1079},
    {"txtPwd", 1080},           {"txtTcpPort", 1091},
    {"btnAudioTalk", 1045},     {"btnSwtchIrcut", 1054},
    {"btnSwtchLight", 1059},    {"btnRestoreConfig", 1052},
    {"btnTempCalibrate", 1125}, {"btnFeedMachine", 1124},
    {"btnEncodeConfig", 1122},  {"txtDevSoftware", 1085},
    {"txtDevHardware", 1086},   {"txtDevStorage", 1081},
    {"txtDevWifiSignal", 1082}, {"btnNetworkTest", 1044},
    {"txtSaveResult", 1117},    {"btnModify", 1012},
    {"btnModify", 1030},        {"btnReboot", 1051},
    {"btnAutocheck", 1092},     {"btnAutoConfig", 1093},
    {"btnGet", 1099},           {"btnGet", 1102},
    {"btnSet", 1097},           {"btnSet", 1103},
    {"txtEnable", 1098},        {"txtSaveMac", 1120},
    {"btnWriteCode", 1192},     {"btnPrint", 1188},
    {"btnUnbind", 1189},        {"btnMesConfig", 1187},
};

TEST_F(PageAlone, EnglishFileGivesEveryCaption) {
    WriteIni("language", "LangContext", "CorvalaLang_en.ini");
    OpenPage();
    std::string file = ProgramDir() + "CorvalaLang_en.ini";
    for (const CaptionCase& c : kCaptions) {
        std::string expected = QCHELPER::ReadIniText("configuration", c.key, file);
        EXPECT_FALSE(expected.empty()) << c.key;
        EXPECT_EQ(Text(c.id), expected) << c.key;
    }
    // The title stays translated after the opening's activation.
    CString title;
    m_page->GetWindowText(title);
    EXPECT_EQ(title.str(), "Device Configuration");
    EXPECT_EQ(g_SavedPageTitle, "Device Configuration");
    EXPECT_EQ(Text(IDC_SET_FACTORY), Text(IDC_SET_NETWORK));
    EXPECT_EQ(Text(IDC_GET_KEY), "Get");
    EXPECT_EQ(Text(IDC_SET_KEY), "Set");
    EXPECT_EQ(Text(IDC_VERIFY), "Verify");
    EXPECT_EQ(Text(IDC_AUTO_VERIFY), "Auto verify");
    EXPECT_EQ(Text(IDC_TXT_VERSION), "Version:");
    EXPECT_EQ(Text(IDC_IRCUT_MODE), "Auto");
    EXPECT_EQ(Text(IDC_LIGHT_MODE), "IR (hard)");
}

TEST_F(PageAlone, AKeyTheLanguageFileLacksEmptiesItsControl) {
    std::string text = orlextest::readText(ProgramDir() + "CorvalaLang_en.ini");
    text = std::regex_replace(text, std::regex("\nbtnPrint=[^\n]*"), "");
    text = std::regex_replace(text, std::regex("\nboxDoubleLight=[^\n]*"), "");
    orlextest::writeFile(ProgramDir() + "Partial.ini", text);
    WriteIni("language", "LangContext", "Partial.ini");
    OpenPage();
    EXPECT_EQ(Text(IDC_PRINT), "");
    EXPECT_EQ(Text(IDC_WRITE_CODE), "Write code");
    // A light mode the file lacks falls back to its built-in text.
    CComboBox* light = static_cast<CComboBox*>(m_page->GetDlgItem(IDC_LIGHT_MODE));
    CString entry;
    light->GetLBText(1, entry);
    EXPECT_EQ(entry, "双光源");
}

struct LayoutCase {
    const char* name;
    const char* language;
};

class PageLayout : public PageAlone, public ::testing::WithParamInterface<LayoutCase> {};

// Fits a 1366 x 768 screen with a task bar; every visible control lies in the
// page, no two overlap (group boxes hold others), and every text fits its control.
TEST_P(PageLayout, OrderlyAndNothingClipped) {
    WriteIni("language", "LangContext", GetParam().language);
    OpenPage();
    CDialog& page = *m_page;
    EXPECT_GT(corvalatest::ExpectOrderlyLayout(page), 100u);
    ScreenshotOf(page, std::string("corvala_page_layout_") + GetParam().name + ".png");
}

INSTANTIATE_TEST_SUITE_P(Languages, PageLayout,
                         ::testing::Values(LayoutCase{"zh", ""},
                                           LayoutCase{"en", "CorvalaLang_en.ini"}),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return info.param.name;
                         });

TEST_F(PageAlone, AccountAndPortAreWrittenPerKeystrokeThePasswordNever) {
    OpenPage();
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_ACCOUNT, "x"));
    EXPECT_EQ(QCHELPER::CConfigIni::Instance()->ReadString("public", "UserName", ""), "adminx");
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_ACCOUNT, "y"));
    EXPECT_EQ(QCHELPER::CConfigIni::Instance()->ReadString("public", "UserName", ""), "adminxy");
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_PORT, "1"));
    EXPECT_EQ(QCHELPER::CConfigIni::Instance()->ReadString("public", "TcpPort", ""), "90081");
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_PASSWORD, "secret"));
    EXPECT_EQ(orlextest::readText(IniPath()).find("Password"), std::string::npos);
    EXPECT_EQ(orlextest::readText(DataDir() + "secrets.ini").find("secret"), std::string::npos);
}

TEST_F(PageAlone, EscapeAndEnterNeverCloseThePage) {
    OpenPage();
    for (UINT key : {VK_ESCAPE, VK_RETURN}) {
        EXPECT_TRUE(m_driver->PressKey(*m_page, IDC_UUID, key));
        EXPECT_TRUE(m_driver->PressKey(*m_page, 0, key));
    }
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(m_page->IsWindowVisible());
    EXPECT_FALSE(m_page->IsVideoEnlarged());
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);
}

TEST_F(PageAlone, ClosingDuringACheckShowsASelfClosingBoxAndStays) {
    OpenPage();
    g_AutoCheckRunning = 1;
    m_page->SendMessage(WM_CLOSE);
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(m_page->IsWindowVisible());
    auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "自动化测试中,请等待测试结束再重试...");
    EXPECT_EQ(prompts[0].caption, "提示");
    EXPECT_EQ(prompts[0].timeoutMs, 1500u);
    EXPECT_EQ(prompts[0].style & MB_ICONMASK, MB_ICONINFORMATION);

    g_AutoCheckRunning = 0;
    m_page->SendMessage(WM_CLOSE);
    m_driver->PumpUntilIdle();
    EXPECT_FALSE(m_page->IsWindowVisible());
    EXPECT_EQ(Prompts().size(), 1u);
}

TEST_F(PageAlone, PtzButtonsAreNumberedInTableOrderAndSendNothingLoggedOut) {
    OpenPage();
    const int ids[] = {1021, 1020, 1019, 1022, 1024, 1027, 1025,
                       1028, 1026, 1029, 1033, 1034, 1035, 1036};
    const int commands[] = {1, 2, 3, 4, 257, 258, 259, 260, 261, 262, 5, 6, 7, 8};
    for (int i = 0; i < 14; ++i) {
        CQelPTZButton& b = m_page->PtzButton(i);
        EXPECT_EQ(b.Index(), i);
        EXPECT_EQ(b.GetDlgCtrlID(), ids[i]);
        EXPECT_EQ(CQelPTZButton::CommandOfIndex(i), commands[i]);
    }
    EXPECT_EQ(CQelPTZButton::CommandOfIndex(14), 0);
    EXPECT_EQ(CQelPTZButton::CommandOfIndex(-1), 0);
    // Not logged in: a press and a release send nothing and post nothing.
    for (int i = 0; i < 14; ++i) {
        CWnd* button = m_page->GetDlgItem(ids[i]);
        button->PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        button->PostMessage(WM_LBUTTONUP, 0, 0);
    }
    m_driver->PumpUntilIdle();
    for (int i = 0; i < 14; ++i) {
        EXPECT_EQ(m_page->PtzButton(i).SentCount(), 0) << i;
    }
    EXPECT_EQ(m_page->m_resumeScans, 0);
}

TEST_F(PageAlone, CalibrationsDoNothingLoggedOut) {
    OpenPage();
    for (int id : {IDC_FEEDER_CALIBRATION, IDC_TEMP_CALIBRATION}) {
        m_page->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    }
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);
}

// ---- Silent commands -----------------------------------------------------------------------

// A page whose factory-data write (1012) and key write (1100) show their
// boxes as their parts do, and whose flows run them silently: verification
// (1055) as the mobile service (key then factory data, both posted) or the
// neutral one (factory data posted), write code (1192) and unbind (1189)
// (factory data sent and waited for).
class SilentPage : public TestPage {
public:
    bool m_factoryWrites = true;
    bool m_keyWrites = true;
    bool m_mobile = true;
    std::vector<std::string> m_boxes;

protected:
    void Box(const char* text) { m_boxes.push_back(text); }
    void OnSetFactoryInfo() {
        if (!m_factoryWrites) {
            Box("2002 failed");  // the write failed: the handler ends before any question
            return;
        }
        if (ConsumeSilentConfirmation()) {
            Box("2001 written");
        }
        if (ConsumeSilentConfirmation()) {
            Box("2003 search again");
        }
    }
    void OnSetDeviceKey() {
        bool show = ConsumeSilentConfirmation();
        if (!m_keyWrites) {
            Box("2031 key failed");
        } else if (show) {
            Box("2030 key written");
        }
    }
    void OnVerify() {
        if (m_mobile) {
            QCHELPER::CSilentCommands::PostSilent(m_hWnd, IDC_SET_KEY);
        }
        QCHELPER::CSilentCommands::PostSilent(m_hWnd, IDC_SET_FACTORY);
    }
    void OnWriteCodeOrUnbind() { QCHELPER::CSilentCommands::SendSilent(m_hWnd, IDC_SET_FACTORY); }

    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SilentPage, TestPage)
ON_BN_CLICKED(IDC_SET_FACTORY, &SilentPage::OnSetFactoryInfo)
ON_BN_CLICKED(IDC_SET_KEY, &SilentPage::OnSetDeviceKey)
ON_BN_CLICKED(IDC_VERIFY, &SilentPage::OnVerify)
ON_BN_CLICKED(IDC_WRITE_CODE, &SilentPage::OnWriteCodeOrUnbind)
ON_BN_CLICKED(IDC_UNBIND, &SilentPage::OnWriteCodeOrUnbind)
END_MESSAGE_MAP()

struct SilentCase {
    const char* name;
    bool mobile;
    bool factoryWrites;
    bool keyWrites;
    int flow;                        // the flow's command
    std::vector<std::string> boxes;  // the flow's boxes, then those of a hand-started 1012
};

class SilentCommands : public PageAlone, public ::testing::WithParamInterface<SilentCase> {};

TEST_P(SilentCommands, MarksSkipOneBoxOfTheirOwnCommandOnly) {
    const SilentCase& c = GetParam();
    auto* page = new SilentPage();
    page->m_mobile = c.mobile;
    page->m_factoryWrites = c.factoryWrites;
    page->m_keyWrites = c.keyWrites;
    OpenPage(page);
    ASSERT_TRUE(m_driver->Click(*page, c.flow));
    m_driver->PumpUntilIdle();
    // Then the operator writes the factory data by hand: every box shows.
    page->m_factoryWrites = true;
    ASSERT_TRUE(m_driver->Click(*page, IDC_SET_FACTORY));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(page->m_boxes, c.boxes);
}

INSTANTIATE_TEST_SUITE_P(
    Flows, SilentCommands,
    ::testing::Values(SilentCase{"MobileVerify",
                                 true,
                                 true,
                                 true,
                                 IDC_VERIFY,
                                 {"2003 search again", "2001 written", "2003 search again"}},
                      SilentCase{"NeutralVerify",
                                 false,
                                 true,
                                 true,
                                 IDC_VERIFY,
                                 {"2003 search again", "2001 written", "2003 search again"}},
                      SilentCase{"WriteCode",
                                 false,
                                 true,
                                 true,
                                 IDC_WRITE_CODE,
                                 {"2003 search again", "2001 written", "2003 search again"}},
                      SilentCase{"Unbind",
                                 false,
                                 true,
                                 true,
                                 IDC_UNBIND,
                                 {"2003 search again", "2001 written", "2003 search again"}},
                      // The marked write failed before it asked: its mark ends with it.
                      SilentCase{"FailedEarly",
                                 false,
                                 false,
                                 true,
                                 IDC_WRITE_CODE,
                                 {"2002 failed", "2001 written", "2003 search again"}},
                      SilentCase{
                          "KeyFailed",
                          true,
                          false,
                          false,
                          IDC_VERIFY,
                          {"2031 key failed", "2002 failed", "2001 written", "2003 search again"}}),
    [](const ::testing::TestParamInfo<SilentCase>& info) { return info.param.name; });

// ---- Control states and colours ------------------------------------------------------------

TEST_F(PageAlone, ControlStatesRepaintTheOwnerUntilItIsGone) {
    constexpr int kStatus = IDC_MES_STATUS;
    // No owner yet: the state is recorded, no window is touched.
    SetControlStateOwner(nullptr);
    EXPECT_EQ(GetControlState(4242), IGNORE);
    SetControlState(kStatus, UNCONFIRMED, "before");
    EXPECT_EQ(GetControlState(kStatus), UNCONFIRMED);

    OpenPage();
    EXPECT_EQ(Text(kStatus), "");  // the page made itself the owner later
    m_page->ColourRules().Add({kStatus}, {}, [](int id) { return GetControlState(id); });
    SetControlState(kStatus, CHECKING, "\xBC\xEC\xB2\xE2\xD6\xD0");  // "检测中" in GBK
    EXPECT_EQ(Text(kStatus), "检测中");
    ScreenshotOf(*m_page, "corvala_page_state.png");
    QImage shot = corvalatest::LoadShot("corvala_page_state.png");
    EXPECT_GT(corvalatest::ShareOfColour(shot, corvalatest::RectInPage(*m_page, kStatus),
                                         qRgb(255, 255, 128)),
              0.5);
    SetControlState(kStatus, FAIL, nullptr);
    EXPECT_EQ(Text(kStatus), "检测中");
    ScreenshotOf(*m_page, "corvala_page_state.png");
    shot = corvalatest::LoadShot("corvala_page_state.png");
    EXPECT_GT(corvalatest::ShareOfColour(shot, corvalatest::RectInPage(*m_page, kStatus),
                                         qRgb(255, 0, 0)),
              0.5);

    // The page is gone: states are still recorded and reach no window.
    m_page->DestroyWindow();
    SetControlState(kStatus, PASS, "after");
    EXPECT_EQ(GetControlState(kStatus), PASS);

    // An owner that went without giving itself up is not reached either.
    CDialog about(IDD_ABOUTBOX);
    ASSERT_TRUE(m_driver->OpenModeless(about, IDD_ABOUTBOX));
    SetControlStateOwner(&about);
    about.DestroyWindow();
    SetControlState(IDC_ABOUT_VERSION, PASS, "gone");
    EXPECT_EQ(GetControlState(IDC_ABOUT_VERSION), PASS);
    SetControlStateOwner(nullptr);
}

}  // namespace
