// The automatic check's dialogs on a configuration page opened alone (no
// devices): the settings dialog (load, save rules, version copy, result
// labels, countdown, keys), the password prompt in front of it and the
// pass it grants, and the check window without devices (empty start,
// demonstration, closing, keys).

#include <QWidget>

#include <string>
#include <vector>

#include "CorvalaStation.h"
#include "PageTestSupport.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/WindowSystem.h"
#include "platform/mfc/WindowSystem_p.h"
#include "prodtest/AutoCheckResult.h"
#include "prodtest/AutoCheckSettings.h"
#include "prodtest/CConfigIni.h"
#include "prodtest/CDlgAutoCheck.h"
#include "prodtest/CDlgAutoCheckCfg.h"
#include "prodtest/CDlgAuthentication.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/CheckStateBrushes.h"
#include "prodtest/CheckerPassword.h"
#include "prodtest/Resource.h"
#include "prodtest/SettingsLock.h"
#include "testing/Files.h"

namespace {

using corvalatest::TestPage;
using mfc::CUiDriver;

const int kPtzEdits[] = {IDC_ACFG_PTZ_UP,   IDC_ACFG_PTZ_DOWN,  IDC_ACFG_PTZ_UP_TURN,
                         IDC_ACFG_PTZ_LEFT, IDC_ACFG_PTZ_RIGHT, IDC_ACFG_PTZ_LEFT_TURN};
const int kChecks[] = {IDC_ACFG_PTZ_ENABLE,   IDC_ACFG_VERSION_ENABLE, IDC_ACFG_AUDIO_ENABLE,
                       IDC_ACFG_SPEAKER_TEST, IDC_ACFG_MIC_TEST,       IDC_ACFG_SD_ENABLE,
                       IDC_ACFG_WIFI_ENABLE,  IDC_ACFG_UID_ENABLE,     IDC_ACFG_AUTOMATION,
                       IDC_ACFG_AUTO_CLOSE,   IDC_ACFG_SHOW_RESULTS};
const int kResultValues[] = {IDC_ACFG_PTZ_RESULT,      IDC_ACFG_SPEAKER_RESULT,
                             IDC_ACFG_MIC_RESULT,      IDC_ACFG_SOFTWARE_RESULT,
                             IDC_ACFG_HARDWARE_RESULT, IDC_ACFG_SD_RESULT,
                             IDC_ACFG_WIFI_RESULT,     IDC_ACFG_UUID_RESULT,
                             IDC_ACFG_CMEI_RESULT,     IDC_ACFG_KEY_RESULT};

class AutoCheckDialogs : public corvalatest::ProgramFolderTest {
protected:
    void TearDown() override {
        if (m_page && m_page->GetSafeHwnd()) {
            m_page->DestroyWindow();
        }
        if (m_driver) {
            m_driver->PumpUntilIdle();
            for (const auto& f : m_driver->Failures()) {
                ADD_FAILURE() << f;
            }
        }
        m_page.reset();
        g_AutoCheckResult.Clear();
        g_SettingsPass = 0;
        corvalatest::ProgramFolderTest::TearDown();
    }
    // The page alone, with the settings of the ini loaded as the start-up does.
    void OpenPage() {
        corvalatest::PrepareProgramAlone();
        LoadAutoCheckSettings();
        m_page = std::make_unique<TestPage>();
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION));
        m_driver->PumpUntilIdle();
    }
    // Runs the settings dialog over the page with script.
    void RunSettings(const std::function<void(CDialog&)>& script) {
        CDlgAutoCheckCfg settings(m_page.get());
        m_driver->RunModal(settings, script);
    }
    std::string IniText(const std::string& key) {
        return QCHELPER::CConfigIni::Instance()->ReadString("autoCheck", key, "<none>");
    }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }

    std::unique_ptr<TestPage> m_page;
};

// ---- Settings ----------------------------------------------------------------------------

TEST_F(AutoCheckDialogs, AFreshIniShowsNothingCheckedAndNoResults) {
    OpenPage();
    RunSettings([&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "自动化配置");
        for (int id : kChecks) {
            EXPECT_EQ(CUiDriver::CheckState(d, id), BST_UNCHECKED) << id;
        }
        for (int id : kPtzEdits) {
            EXPECT_EQ(CUiDriver::Text(d, id).str(), "0") << id;
            EXPECT_FALSE(CUiDriver::IsEnabled(d, id)) << id;
        }
        EXPECT_EQ(CUiDriver::ComboSelection(d, IDC_ACFG_SAMPLE), 0);
        EXPECT_EQ(CUiDriver::Text(d, IDC_ACFG_SAMPLE).str(), "8000");
        // Automation off: the section switches are off too.
        EXPECT_FALSE(CUiDriver::IsEnabled(d, IDC_ACFG_PTZ_ENABLE));
        EXPECT_TRUE(CUiDriver::IsEnabled(d, IDC_ACFG_AUTOMATION));
        for (int id : kResultValues) {
            EXPECT_FALSE(CUiDriver::IsVisible(d, id)) << id;
        }
        EXPECT_FALSE(mfc::IsTimerRunning(d.m_hWnd, TIMER_AUTO_CLOSE));
        // Enter and Escape change nothing.
        EXPECT_TRUE(m_driver->PressKey(d, IDC_ACFG_TESTER, VK_RETURN));
        EXPECT_TRUE(m_driver->PressKey(d, 0, VK_ESCAPE));
        m_driver->PumpUntilIdle();
        EXPECT_TRUE(d.IsModal());
        corvalatest::ExpectOrderlyLayout(d);
        ScreenshotOf(d, "corvala_autocheck_settings.png");
        d.SendMessage(WM_CLOSE);
    });
    EXPECT_EQ(Prompts().size(), 0u);
    // No run happened: closing posts nothing to the page.
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_page->m_resumeScans, 0);
}

TEST_F(AutoCheckDialogs, SavingWritesTheGroupsAndKeepsAnUnknownSampleRate) {
    WriteIni("autoCheck", "audioSample", "11025");
    WriteIni("autoCheck", "wifiRetryCount", "4");
    WriteIni("autoCheck", "autoRunEnable", "1");
    OpenPage();
    m_page->CheckDlgButton(IDC_SAVE_RESULT, BST_CHECKED);  // a result workbook is chosen
    RunSettings([&](CDialog& d) {
        EXPECT_EQ(CUiDriver::ComboSelection(d, IDC_ACFG_SAMPLE), -1);
        EXPECT_EQ(CUiDriver::CheckState(d, IDC_ACFG_AUTOMATION), BST_CHECKED);
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_PTZ_ENABLE, BST_CHECKED));
        EXPECT_TRUE(CUiDriver::IsEnabled(d, IDC_ACFG_PTZ_UP));
        d.SetDlgItemText(IDC_ACFG_PTZ_UP, "2");
        d.SetDlgItemText(IDC_ACFG_PTZ_LEFT_TURN, "60");
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_AUDIO_ENABLE, BST_CHECKED));
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_MIC_TEST, BST_CHECKED));
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_VERSION_ENABLE, BST_CHECKED));
        d.SetDlgItemText(IDC_ACFG_TESTER, "T-7");
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_WIFI_ENABLE, BST_CHECKED));
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_SHOW_RESULTS, BST_CHECKED));
        ASSERT_TRUE(m_driver->Click(d, IDC_ACFG_SAVE));
        EXPECT_TRUE(d.IsModal());  // the dialog stays open
        d.SendMessage(WM_CLOSE);
    });
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "保存成功!");
    EXPECT_EQ(Prompts()[0].caption, "提示");
    EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    const std::pair<const char*, const char*> written[] = {
        {"ptzEnable", "1"},          {"ptzUpTime", "2"},          {"ptzLeftTurnTime", "60"},
        {"ptzDownTime", "0"},        {"audioEnable", "1"},        {"audioSample", "11025"},
        {"audioMicEnable", "1"},     {"audioSpeakerEnable", "0"}, {"versionEnable", "1"},
        {"versionTester", "T-7"},    {"versionSoftWare", ""},     {"wifiEnable", "1"},
        {"wifiRetryCount", "4"},     {"sdcardEnable", "0"},       {"uidEnable", "0"},
        {"autoRunEnable", "1"},      {"autoCloseEnable", "0"},    {"autoShowWindowsAfterRun", "1"},
        {"autoCloseTime", "<none>"},
    };
    for (const auto& [key, value] : written) {
        EXPECT_EQ(IniText(key), value) << key;
    }
    // In memory at once.
    AutoCheckSettings s = CurrentAutoCheckSettings();
    EXPECT_EQ(s.ptz.upTime, 2);
    EXPECT_EQ(s.audio.sample, 11025);
    EXPECT_EQ(s.version.tester, "T-7");
    EXPECT_EQ(s.autoShowWindowsAfterRun, 1);
}

TEST_F(AutoCheckDialogs, PtzTimesOutsideTheLimitStopTheSave) {
    struct Case {
        const char* limit;  // nullptr: no ptzCtrlLimit key
        const char* time;
        bool ptzOn;       // the PTZ section's edits enabled
        const char* box;  // nullptr: saved
    };
    const Case cases[] = {
        {nullptr, "61", true, "请输入一个0到60的整数!"},
        {nullptr, "-1", true, "请输入一个0到60的整数!"},
        // Validated whatever the PTZ switch says.
        {nullptr, "61", false, "请输入一个0到60的整数!"},
        {nullptr, "60", true, nullptr},
        {"100", "61", true, nullptr},
        {"5", "6", true, "请输入一个0到5的整数!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.time) + (c.ptzOn ? " on" : " off"));
        std::remove(IniPath().c_str());
        if (c.limit) {
            WriteIni("autoCheck", "ptzCtrlLimit", c.limit);
        }
        WriteIni("autoCheck", "autoRunEnable", c.ptzOn ? "1" : "0");
        WriteIni("autoCheck", "ptzEnable", c.ptzOn ? "1" : "0");
        OpenPage();
        m_page->CheckDlgButton(IDC_SAVE_RESULT, BST_CHECKED);
        m_driver->Prompter().Clear();
        RunSettings([&](CDialog& d) {
            EXPECT_EQ(CUiDriver::IsEnabled(d, IDC_ACFG_PTZ_UP_TURN), c.ptzOn);
            d.SetDlgItemText(IDC_ACFG_PTZ_UP_TURN, c.time);
            ASSERT_TRUE(m_driver->Click(d, IDC_ACFG_SAVE));
            if (c.box && c.ptzOn) {
                // Focus and the whole text on the edit.
                m_driver->PumpUntilIdle();
                CWnd* edit = d.GetDlgItem(IDC_ACFG_PTZ_UP_TURN);
                EXPECT_EQ(::GetFocus(), edit->m_hWnd) << ::GetDlgCtrlID(::GetFocus());
                DWORD sel = static_cast<DWORD>(edit->SendMessage(EM_GETSEL));
                EXPECT_EQ(LOWORD(sel), 0);
                EXPECT_EQ(HIWORD(sel), std::string(c.time).size());
            }
            d.SendMessage(WM_CLOSE);
        });
        ASSERT_EQ(Prompts().size(), 1u);
        if (c.box) {
            EXPECT_EQ(Prompts()[0].text, c.box);
            EXPECT_EQ(Prompts()[0].caption, "提示");
            EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
            EXPECT_EQ(IniText("ptzUpTurnTime"), "<none>");
            EXPECT_EQ(IniText("sdcardEnable"), "<none>");
        } else {
            EXPECT_EQ(Prompts()[0].text, "保存成功!");
            EXPECT_EQ(IniText("ptzUpTurnTime"), c.time);
        }
        m_page->DestroyWindow();
        m_page.reset();
    }
}

TEST_F(AutoCheckDialogs, AutomationAndWifiWantTheSaveResultBox) {
    OpenPage();
    RunSettings([&](CDialog& d) {
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_AUTOMATION, BST_CHECKED));
        EXPECT_TRUE(CUiDriver::IsEnabled(d, IDC_ACFG_WIFI_ENABLE));
        // 1117 unchecked: the Wi-Fi section refuses, and so does the save.
        ASSERT_TRUE(m_driver->Click(d, IDC_ACFG_WIFI_ENABLE));
        EXPECT_EQ(CUiDriver::CheckState(d, IDC_ACFG_WIFI_ENABLE), BST_UNCHECKED);
        ASSERT_TRUE(m_driver->Click(d, IDC_ACFG_SAVE));
        // Now with 1117.
        m_page->CheckDlgButton(IDC_SAVE_RESULT, BST_CHECKED);
        ASSERT_TRUE(m_driver->Click(d, IDC_ACFG_WIFI_ENABLE));
        EXPECT_EQ(CUiDriver::CheckState(d, IDC_ACFG_WIFI_ENABLE), BST_CHECKED);
        ASSERT_TRUE(m_driver->Click(d, IDC_ACFG_SAVE));
        d.SendMessage(WM_CLOSE);
    });
    std::vector<mfc::PromptRequest> prompts = Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(prompts[i].text, "自动化测试,WIFI测速没有勾选'自动保存'功能，请先勾选此项!");
        EXPECT_EQ(prompts[i].caption, "提示");
        EXPECT_EQ(prompts[i].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(prompts[2].text, "保存成功!");
    EXPECT_EQ(IniText("wifiEnable"), "1");
    EXPECT_EQ(IniText("autoRunEnable"), "1");
}

TEST_F(AutoCheckDialogs, TheVersionSectionCopiesThePagesVersionsIntoEmptyEdits) {
    WriteIni("autoCheck", "autoRunEnable", "1");
    OpenPage();
    m_page->SetDlgItemText(IDC_SOFTWARE_VERSION, "V1.0.7");
    m_page->SetDlgItemText(IDC_HARDWARE_VERSION, "HW2.1");
    RunSettings([&](CDialog& d) {
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_VERSION_ENABLE, BST_CHECKED));
        EXPECT_EQ(CUiDriver::Text(d, IDC_ACFG_SOFTWARE).str(), "V1.0.7");
        EXPECT_EQ(CUiDriver::Text(d, IDC_ACFG_HARDWARE).str(), "HW2.1");
        EXPECT_TRUE(CUiDriver::IsEnabled(d, IDC_ACFG_TESTER));
        // With one of them filled nothing is copied.
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_VERSION_ENABLE, BST_UNCHECKED));
        EXPECT_FALSE(CUiDriver::IsEnabled(d, IDC_ACFG_SOFTWARE));
        d.SetDlgItemText(IDC_ACFG_SOFTWARE, "");
        d.SetDlgItemText(IDC_ACFG_HARDWARE, "HW9");
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_VERSION_ENABLE, BST_CHECKED));
        EXPECT_EQ(CUiDriver::Text(d, IDC_ACFG_SOFTWARE).str(), "");
        EXPECT_EQ(CUiDriver::Text(d, IDC_ACFG_HARDWARE).str(), "HW9");
        // Automation off disables every section and its fields.
        ASSERT_TRUE(m_driver->Check(d, IDC_ACFG_AUTOMATION, BST_UNCHECKED));
        for (int id : {IDC_ACFG_VERSION_ENABLE, IDC_ACFG_SOFTWARE, IDC_ACFG_UID_ENABLE}) {
            EXPECT_FALSE(CUiDriver::IsEnabled(d, id)) << id;
        }
        d.SendMessage(WM_CLOSE);
    });
}

TEST_F(AutoCheckDialogs, AfterARunTheResultsShowInTheirColoursAndTheCountdownCloses) {
    WriteIni("autoCheck", "autoRunEnable", "1");
    WriteIni("autoCheck", "autoCloseEnable", "1");
    OpenPage();
    const int states[] = {FAIL, PASS, UNCONFIRMED, PASS, FAIL, IGNORE, PASS, PASS, FAIL, INIT};
    g_AutoCheckResult.Set(kCheckStarted, 1);
    for (int i = 0; i < 10; ++i) {
        g_AutoCheckResult.Set(static_cast<AutoCheckItem>(kCheckPtz + i), states[i]);
    }
    // The end of a run with autoCloseTime 3.
    AutoCloseCountdown() = 3;
    std::vector<std::string> captions;
    RunSettings([&](CDialog& d) {
        const char* names[] = {"FAIL",   "PASS", "UNCONFIRMED", "PASS", "FAIL",
                               "IGNORE", "PASS", "PASS",        "FAIL", "INIT"};
        for (int i = 0; i < 10; ++i) {
            EXPECT_TRUE(CUiDriver::IsVisible(d, kResultValues[i])) << i;
            EXPECT_EQ(CUiDriver::Text(d, kResultValues[i]).str(), names[i]) << i;
        }
        // The labels' font: 13 pixels.
        QWidget* label = mfc::FindRecord(d.GetDlgItem(IDC_ACFG_TXT_PTZ)->m_hWnd)->widget;
        EXPECT_EQ(label->font().pixelSize(), 13);
        corvalatest::ExpectOrderlyLayout(d);
        ScreenshotOf(d, "corvala_autocheck_results.png");
        QImage shot = corvalatest::LoadShot("corvala_autocheck_results.png");
        auto textColour = [&](int id, int state) {
            COLORREF c = QCHELPER::CheckStateColour(state);
            return corvalatest::ShareOfColour(shot, corvalatest::RectInPage(d, id),
                                              qRgb(GetRValue(c), GetGValue(c), GetBValue(c)), 40);
        };
        EXPECT_GT(textColour(IDC_ACFG_PTZ_RESULT, FAIL), 0.01);
        EXPECT_GT(textColour(IDC_ACFG_SPEAKER_RESULT, PASS), 0.01);
        EXPECT_EQ(textColour(IDC_ACFG_SPEAKER_RESULT, FAIL), 0.0);
        EXPECT_GT(textColour(IDC_ACFG_MIC_RESULT, UNCONFIRMED), 0.01);

        ASSERT_TRUE(mfc::IsTimerRunning(d.m_hWnd, TIMER_AUTO_CLOSE));
        for (int tick = 0; tick < 3 && d.IsModal(); ++tick) {
            ASSERT_TRUE(m_driver->FireTimer(d, TIMER_AUTO_CLOSE));
            CString caption;
            d.GetWindowText(caption);
            captions.push_back(caption.str());
            m_driver->PumpUntilIdle();
        }
        EXPECT_FALSE(d.IsModal());
    });
    EXPECT_EQ(captions, (std::vector<std::string>{"自动化配置     即将在3秒后关闭此窗口...",
                                                  "自动化配置     即将在2秒后关闭此窗口...",
                                                  "自动化配置     即将在1秒后关闭此窗口..."}));
    EXPECT_EQ(AutoCloseCountdown(), 0u);
    m_driver->PumpUntilIdle();
    EXPECT_EQ(m_page->m_resumeScans, 1);
}

// ---- The settings lock -------------------------------------------------------------------

class SettingsLock : public AutoCheckDialogs {
protected:
    // Answers the next password prompt with password (nullptr: cancels it).
    void ExpectPrompt(const char* password) {
        m_driver->ExpectModal(IDD_AUTHENTICATION, [this, password](CDialog& d) {
            EXPECT_EQ(CUiDriver::Text(d, IDC_AUTH_ACCOUNT).str(), "admin");
            EXPECT_TRUE(d.GetDlgItem(IDC_AUTH_ACCOUNT)->GetStyle() & ES_READONLY);
            EXPECT_TRUE(d.GetDlgItem(IDC_AUTH_PASSWORD)->GetStyle() & ES_PASSWORD);
            ++m_prompts;
            if (!password) {
                d.SendMessage(WM_CLOSE);
                return;
            }
            ASSERT_TRUE(m_driver->Type(d, IDC_AUTH_PASSWORD, password));
            ASSERT_TRUE(m_driver->Click(d, IDC_AUTH_CONFIRM));
        });
    }
    // The settings dialog opens (and is closed at once).
    void ExpectSettings() {
        m_driver->ExpectModal(IDD_AUTO_CHECK_CFG, [this](CDialog& d) {
            ++m_settingsOpened;
            d.SendMessage(WM_CLOSE);
        });
    }
    void ClickSettings() {
        ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUTO_CONFIG));
        m_driver->PumpUntilIdle();
    }
    int m_prompts = 0;
    int m_settingsOpened = 0;
};

TEST_F(SettingsLock, OnlyTheRightPasswordOpensTheSettings) {
    OpenPage();
    // No stored form: no password opens them.
    ExpectPrompt("1234");
    ClickSettings();
    EXPECT_EQ(m_settingsOpened, 0);
    QCHELPER::CSecretsStore::Instance()->Set("autoCheck", "checkerPwd",
                                             MakeCheckerPasswordForm("1234"));
    for (const char* wrong : {"", "12345", static_cast<const char*>(nullptr)}) {
        ExpectPrompt(wrong);
        ClickSettings();
        EXPECT_EQ(m_settingsOpened, 0) << (wrong ? wrong : "cancelled");
    }
    ExpectPrompt("1234");
    ExpectSettings();
    ClickSettings();
    EXPECT_EQ(m_settingsOpened, 1);
    EXPECT_EQ(g_SettingsPass, 0);  // consumed by the opening
    // Every click prompts again.
    ExpectPrompt("1234");
    ExpectSettings();
    ClickSettings();
    EXPECT_EQ(m_prompts, 6);
    EXPECT_EQ(m_settingsOpened, 2);
    // A wrong password shows nothing.
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);
}

TEST_F(SettingsLock, APassIsConsumedByTheNextLockedAction) {
    OpenPage();
    QCHELPER::CSecretsStore::Instance()->Set("autoCheck", "checkerPwd",
                                             MakeCheckerPasswordForm("1234"));
    // A pass granted before (the write-code flow): the print runs once without a prompt.
    GrantSettingsPass(1);
    EXPECT_TRUE(UnlockSettingsAction(m_page.get()));
    EXPECT_EQ(m_prompts, 0);
    // The next one prompts.
    ExpectPrompt("1234");
    EXPECT_TRUE(UnlockSettingsAction(m_page.get()));
    ExpectPrompt("0000");
    EXPECT_FALSE(UnlockSettingsAction(m_page.get()));
    ExpectPrompt(nullptr);
    EXPECT_FALSE(UnlockSettingsAction(m_page.get()));
    EXPECT_EQ(m_prompts, 3);
    EXPECT_EQ(g_SettingsPass, 0);
}

TEST_F(SettingsLock, ShowPasswordTogglesTheMask) {
    OpenPage();
    CDlgAuthentication prompt(m_page.get());
    INT_PTR result = m_driver->RunModal(prompt, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "权限认证");
        CWnd* box = d.GetDlgItem(IDC_AUTH_PASSWORD);
        ASSERT_TRUE(m_driver->Type(d, IDC_AUTH_PASSWORD, "secret"));
        ASSERT_TRUE(m_driver->Click(d, IDC_AUTH_SHOW_PASSWORD));
        EXPECT_FALSE(box->GetStyle() & ES_PASSWORD);
        ASSERT_TRUE(m_driver->Click(d, IDC_AUTH_SHOW_PASSWORD));
        EXPECT_TRUE(box->GetStyle() & ES_PASSWORD);
        EXPECT_EQ(CUiDriver::Text(d, IDC_AUTH_PASSWORD).str(), "secret");
        corvalatest::ExpectOrderlyLayout(d);
        ScreenshotOf(d, "corvala_autocheck_password.png");
        // Escape cancels.
        ASSERT_TRUE(m_driver->PressKey(d, IDC_AUTH_PASSWORD, VK_ESCAPE));
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(g_SettingsPass, 0);
}

// ---- The check window without devices ----------------------------------------------------

TEST_F(AutoCheckDialogs, AnEmptyTreeGivesNoRowsAndAStartEndsAtOnce) {
    OpenPage();
    CDlgAutoCheck window(m_page.get());
    m_driver->RunModal(window, [&](CDialog& d) {
        auto& list = *static_cast<CListCtrl*>(d.GetDlgItem(IDC_ACHK_LIST));
        EXPECT_EQ(list.GetItemCount(), 0);
        const char* headings[] = {"序号", "IP地址", "登录", "视频", "音频", "云台", "存储", "网络"};
        const int widths[] = {50, 110, 100, 100, 100, 100, 100, 100};
        ASSERT_EQ(list.GetColumnCount(), 8);
        for (int c = 0; c < 8; ++c) {
            char text[32] = {};
            LVCOLUMN column{};
            column.mask = LVCF_TEXT;
            column.pszText = text;
            column.cchTextMax = sizeof text;
            list.GetColumn(c, &column);
            EXPECT_STREQ(text, headings[c]);
            EXPECT_EQ(list.GetColumnWidth(c), widths[c]);
        }
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_GRIDLINES);
        EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
        ASSERT_TRUE(m_driver->Click(d, IDC_ACHK_START));
        ASSERT_TRUE(m_driver->PumpUntil(
            [&] { return m_driver->Prompter().Count() == 1 && !m_page->IsPageCheckRunning(); },
            5000));
        corvalatest::ExpectOrderlyLayout(d);
        d.SendMessage(WM_CLOSE);
    });
    ASSERT_EQ(m_driver->Prompter().Count(), 1u);
    EXPECT_EQ(Prompts()[0].text, "自动检测完毕!");
    EXPECT_EQ(Prompts()[0].caption, "通知");
    EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    EXPECT_EQ(Prompts()[0].owner, m_page->m_hWnd);
}

TEST_F(AutoCheckDialogs, TheWindowStaysWhileACheckRunsAndTakesNoKeys) {
    OpenPage();
    CDlgAutoCheck window(m_page.get());
    m_driver->RunModal(window, [&](CDialog& d) {
        m_page->SetPageCheckRunning(1);
        d.SendMessage(WM_CLOSE);
        EXPECT_TRUE(d.IsModal());
        ASSERT_EQ(m_driver->Prompter().Count(), 1u);
        EXPECT_EQ(Prompts()[0].text, "正在自动检测中,请等待检测完毕再关闭窗口!");
        EXPECT_EQ(Prompts()[0].caption, "警告");
        EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, MB_ICONWARNING);
        // The start does nothing meanwhile.
        ASSERT_TRUE(m_driver->Click(d, IDC_ACHK_START));
        EXPECT_EQ(m_driver->Prompter().Count(), 1u);
        for (UINT key : {VK_RETURN, VK_ESCAPE}) {
            EXPECT_TRUE(m_driver->PressKey(d, IDC_ACHK_LIST, key));
        }
        m_driver->PumpUntilIdle();
        EXPECT_TRUE(d.IsModal());
        m_page->SetPageCheckRunning(0);
        d.SendMessage(WM_CLOSE);
        EXPECT_FALSE(d.IsModal());
    });
}

TEST_F(AutoCheckDialogs, TheDemonstrationChangesOneCellAPassUntilTheLastIsFinal) {
    OpenPage();
    CTreeCtrl& tree = m_page->DeviceTree();
    tree.InsertItem("10.99.0.10");
    tree.InsertItem("10.99.1.1");
    CDlgAutoCheck window(m_page.get());
    std::vector<std::vector<int>> seen;  // the states of the twelve cells at each pause
    window.SetDemoPause([&](DWORD ms) {
        EXPECT_EQ(ms, 1000u);
        std::vector<int> cells;
        for (int row = 0; row < 2; ++row) {
            for (int c = 2; c < 8; ++c) {
                cells.push_back(window.CellState(row, c));
            }
        }
        seen.push_back(cells);
    });
    // The countdown box: Yes, No, then left to time out, in turn.
    int asked = 0;
    m_driver->Prompter().SetResponder([&](mfc::PromptRequest& r) {
        if (r.text != "倒计时") {
            return IDOK;
        }
        EXPECT_EQ(r.caption, "提示");
        EXPECT_EQ(r.timeoutMs, 2000u);
        EXPECT_EQ(r.owner, nullptr);
        const int answers[] = {IDYES, IDNO, MB_TIMEDOUT};
        return answers[asked++ % 3];
    });
    m_driver->RunModal(window, [&](CDialog& d) {
        auto& list = *static_cast<CListCtrl*>(d.GetDlgItem(IDC_ACHK_LIST));
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetItemText(0, 0).str(), "0");
        EXPECT_EQ(list.GetItemText(1, 1).str(), "10.99.1.1");
        ASSERT_TRUE(m_driver->Click(d, IDC_ACHK_DEMO));
        ScreenshotOf(d, "corvala_autocheck_demo.png");
        d.SendMessage(WM_CLOSE);
    });
    // Two changes per cell, row 0 first: 24 passes.
    ASSERT_EQ(seen.size(), 24u);
    EXPECT_EQ(seen[0], (std::vector<int>{CHECKING, INIT, INIT, INIT, INIT, INIT, INIT, INIT, INIT,
                                         INIT, INIT, INIT}));
    EXPECT_EQ(seen[1][0], PASS);
    EXPECT_EQ(seen[3][1], FAIL);
    EXPECT_EQ(seen[5][2], UNCONFIRMED);
    EXPECT_EQ(seen[11][6], INIT);  // row 1 waits for row 0
    EXPECT_EQ(seen[12][6], CHECKING);
    EXPECT_EQ(asked, 12);
    std::vector<mfc::PromptRequest> prompts = Prompts();
    ASSERT_FALSE(prompts.empty());
    EXPECT_EQ(prompts.back().text, "演示完毕!");
    EXPECT_EQ(prompts.back().caption, "通知");
    EXPECT_EQ(prompts.back().timeoutMs, 2000u);
}

}  // namespace
