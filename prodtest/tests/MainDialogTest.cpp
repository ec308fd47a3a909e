// The main dialog's start-up, keys, closing, adapter label, clock, language
// change and About box, headless in a station namespace.

#include <sys/stat.h>

#include "CorvalaStation.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/ProgramRestart.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"

namespace {

using corvalatest::StationTest;
using mfc::CUiDriver;

class MainDialog : public StationTest {};

TEST_F(MainDialog, StartsWithDefaultsAndAFirstSearch) {
    OpenDialog();
    CQelCfgHelperDlg& dlg = *m_dlg;
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_ACCOUNT), "admin");
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_PASSWORD), "morvu462");
    EXPECT_TRUE(CUiDriver::Item(dlg, IDC_PASSWORD)->GetStyle() & ES_PASSWORD);
    EXPECT_EQ(CUiDriver::ComboSelection(dlg, IDC_LANGUAGE), 1);  // 中文
    EXPECT_FALSE(CUiDriver::IsVisible(dlg, IDC_PAGE_MODE));
    EXPECT_FALSE(CUiDriver::IsVisible(dlg, IDC_BUILD_LABEL));
    EXPECT_EQ(CUiDriver::CheckState(dlg, IDC_SYNC_PC), BST_CHECKED);
    // The station's adapter has a gateway, so its address is offered and searched from.
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_NIC), orlextest::NetnsLab::stationAddr());
    EXPECT_EQ(dlg.GetLocalNicAddress(), orlextest::NetnsLab::stationAddr());
    EXPECT_FALSE(CUiDriver::IsEnabled(dlg, IDC_SEARCH));
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_SEARCH), "开始搜索...");
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_BUILD_LABEL).Left(6), "build ");
    FinishSearch(0);
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_SEARCH), "搜索");
    // qel_mac.dat lies in the private data folder.
    struct stat st {};
    EXPECT_EQ(stat((DataDir() + "qel_mac.dat").c_str(), &st), 0);
}

struct LanguageCase {
    const char* name;
    const char* setting;
    int combo;
    const char* caption;
    const char* login;
    const char* column2;
};

class MainDialogLanguage : public StationTest,
                           public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(MainDialogLanguage, SettingPicksTextsAndCombo) {
    const LanguageCase& c = GetParam();
    WriteIni("language", "LangContext", c.setting);
    OpenDialog();
    CString caption;
    m_dlg->GetWindowText(caption);
    EXPECT_EQ(caption, c.caption);
    EXPECT_EQ(CUiDriver::Text(*m_dlg, IDC_LOGIN), c.login);
    EXPECT_EQ(CUiDriver::ComboSelection(*m_dlg, IDC_LANGUAGE), c.combo);
    LVCOLUMN column;
    char heading[64] = {};
    column.mask = LVCF_TEXT;
    column.pszText = heading;
    column.cchTextMax = sizeof heading;
    ASSERT_TRUE(List().GetColumn(2, &column));
    EXPECT_STREQ(heading, c.column2);
    FinishSearch(0);
}

// Any other file name shows "English" and reads that (missing) file: empty texts.
INSTANTIATE_TEST_SUITE_P(
    Settings, MainDialogLanguage,
    ::testing::Values(LanguageCase{"Chinese", "", 1, "产测工具", "登录", "IP地址"},
                      LanguageCase{"English", "CorvalaLang_en.ini", 0, "Production Test Tool",
                                   "Login", "IP address"},
                      LanguageCase{"OtherFile", "Other.ini", 0, "", "", ""}),
    [](const ::testing::TestParamInfo<LanguageCase>& info) { return info.param.name; });

TEST_F(MainDialog, DevicePasswordMovesFromTheIniIntoThePrivateSecretsFile) {
    WriteIni("public", "UserName", "operator");
    WriteIni("public", "Password", "Line-7!");
    OpenDialog();
    EXPECT_EQ(CUiDriver::Text(*m_dlg, IDC_ACCOUNT), "operator");
    EXPECT_EQ(CUiDriver::Text(*m_dlg, IDC_PASSWORD), "Line-7!");
    std::string ini = orlextest::readText(IniPath());
    EXPECT_EQ(ini.find("Password"), std::string::npos) << ini;
    EXPECT_NE(ini.find("UserName=operator"), std::string::npos) << ini;
    std::string secrets = DataDir() + "secrets.ini";
    EXPECT_NE(orlextest::readText(secrets).find("Password=Line-7!"), std::string::npos);
    struct stat st {};
    ASSERT_EQ(stat(secrets.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    FinishSearch(0);
}

TEST_F(MainDialog, EnterAndEscDoNothingAndClosingAsks) {
    OpenDialog();
    FinishSearch(0);
    CQelCfgHelperDlg& dlg = *m_dlg;
    for (UINT key : {VK_RETURN, VK_ESCAPE}) {
        EXPECT_TRUE(m_driver->PressKey(dlg, IDC_ACCOUNT, key));
        EXPECT_TRUE(m_driver->PressKey(dlg, 0, key));
    }
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(dlg.IsWindowVisible());
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);

    m_driver->Prompter().Answer(IDNO);
    dlg.SendMessage(WM_CLOSE);
    EXPECT_TRUE(dlg.IsWindowVisible());
    auto prompts = m_driver->Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].text, "确定要退出吗？");
    EXPECT_EQ(prompts[0].caption, "提示");
    EXPECT_EQ(prompts[0].style, static_cast<UINT>(MB_YESNO | MB_ICONINFORMATION));

    m_driver->Prompter().Answer(IDYES);
    dlg.SendMessage(WM_CLOSE);
    m_driver->PumpUntilIdle();
    EXPECT_FALSE(dlg.IsWindowVisible());
}

TEST_F(MainDialog, TwelfthClickOnTheAdapterLabelShowsThePageMode) {
    OpenDialog();
    for (int click = 1; click <= 14; ++click) {
        ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_NIC_LABEL));
        bool shown = click >= 12 && click % 2 == 0;
        EXPECT_EQ(CUiDriver::IsVisible(*m_dlg, IDC_PAGE_MODE), shown) << click;
        EXPECT_EQ(CUiDriver::IsVisible(*m_dlg, IDC_BUILD_LABEL), shown) << click;
    }
    FinishSearch(0);
}

TEST_F(MainDialog, ClockFollowsThePcOnlyWhenSyncIsChecked) {
    OpenDialog();
    auto* date = static_cast<CDateTimeCtrl*>(CUiDriver::Item(*m_dlg, IDC_DATE));
    SYSTEMTIME shown;
    date->GetTime(&shown);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    EXPECT_EQ(shown.wYear, local.tm_year + 1900);

    ASSERT_TRUE(m_driver->Check(*m_dlg, IDC_SYNC_PC, BST_UNCHECKED));
    SYSTEMTIME picked;
    picked.wYear = 2031;
    picked.wMonth = 5;
    picked.wDay = 6;
    ASSERT_TRUE(mfc::CControlsDriver::SetDateTime(*date, picked));
    ASSERT_TRUE(m_driver->FireTimer(*m_dlg, TIMER_CLOCK_SYNC));
    date->GetTime(&shown);
    EXPECT_EQ(shown.wYear, 2031);

    ASSERT_TRUE(m_driver->Check(*m_dlg, IDC_SYNC_PC, BST_CHECKED));
    ASSERT_TRUE(m_driver->FireTimer(*m_dlg, TIMER_CLOCK_SYNC));
    date->GetTime(&shown);
    EXPECT_EQ(shown.wYear, local.tm_year + 1900);
    FinishSearch(0);
}

TEST_F(MainDialog, LanguageChangeWritesTheSettingAndStartsTheProgramAgain) {
    std::vector<std::vector<std::string>> restarts;
    bool execWorks = true;
    SetRestartHookForTest([&](const std::vector<std::string>& argv) {
        restarts.push_back(argv);
        return execWorks;
    });
    OpenDialog();
    FinishSearch(0);
    ASSERT_TRUE(m_driver->SelectCombo(*m_dlg, IDC_LANGUAGE, 0));
    EXPECT_EQ(QCHELPER::ReadIniText("language", "LangContext", IniPath()), "CorvalaLang_en.ini");
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restarts[0], ProgramArguments());  // the same arguments
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);

    // A failed start shows a box and the program goes on.
    execWorks = false;
    ASSERT_TRUE(m_driver->SelectCombo(*m_dlg, IDC_LANGUAGE, 1));
    EXPECT_EQ(QCHELPER::ReadIniText("language", "LangContext", IniPath()), "");
    EXPECT_EQ(restarts.size(), 2u);
    EXPECT_EQ(m_driver->Prompter().Count(), 1u);
    EXPECT_TRUE(m_dlg->IsWindowVisible());

    SetRestartHookForTest({});
}

TEST_F(MainDialog, AboutBoxFromTheSystemMenu) {
    OpenDialog();
    FinishSearch(0);
    CMenu* menu = m_dlg->GetSystemMenu(FALSE);
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->GetMenuItemCount(), 2u);
    EXPECT_EQ(menu->Items().back().text, "关于 QelCfgHelper(&A)...");
    EXPECT_EQ(menu->Items().back().id, IDM_ABOUTBOX);
    bool shown = false;
    m_driver->ExpectModal([&](CDialog& about) {
        shown = true;
        EXPECT_EQ(CUiDriver::Text(about, IDC_ABOUT_VERSION).Left(14), "Corvala build ");
        EXPECT_TRUE(CUiDriver::Screenshot(
            about, std::string(PRODTEST_SCREENSHOT_DIR) + "/corvala_about_zh.png"));
        about.EndDialog(IDOK);
    });
    m_dlg->SendMessage(WM_SYSCOMMAND, IDM_ABOUTBOX);
    EXPECT_TRUE(shown);
}

}  // namespace
