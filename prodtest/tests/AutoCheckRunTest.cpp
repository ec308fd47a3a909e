// The automatic check of the selected device end to end: the station's main
// dialog and devsim's devices in their namespaces, the Wi-Fi step measured
// by a real iperf 2 client in the device namespace, the row read back from
// the result workbook with openpyxl, the result window through the
// password prompt. The check's fixed pauses are made short; its waits are
// the settings of the ini.

#include <algorithm>
#include <string>
#include <vector>

#include "AutoCheckStation.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/win32/WinBase.h"
#include "prodtest/AutoCheckResult.h"
#include "prodtest/AutoCheckSettings.h"
#include "prodtest/CDlgAutoCheckCfg.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/CheckerPassword.h"
#include "prodtest/ResultWorkbook.h"
#include "prodtest/Resource.h"

namespace {

using mfc::CControlsDriver;
using mfc::CUiDriver;
using orlextest::NetnsLab;

class AutoCheckRun : public corvalatest::AutoCheckStationTest {
protected:
    void DoubleClickDevice() {
        ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), TreeItem(0), false, true));
    }
    void WaitForTheEnd(int timeoutMs) {
        ASSERT_TRUE(m_driver->PumpUntil([] { return g_AutoCheckRunning == 0; }, timeoutMs));
        m_driver->PumpUntilIdle();
    }
    bool Captioned(const std::string& status) {
        const std::vector<std::string>& c = m_checkPage->m_captions;
        return std::find(c.begin(), c.end(), g_SavedPageTitle + "     " + status) != c.end();
    }
};

TEST_F(AutoCheckRun, EveryItemOfADeviceIsJudgedAndItsRowWritten) {
    WriteSettings({{"autoRunEnable", "1"},
                   {"loginConfirmedTime", "5000"},
                   {"ptzEnable", "1"},
                   {"ptzLeftTime", "1"},
                   {"ptzUpTime", "1"},
                   {"ptzWaitTime", "10"},
                   {"audioEnable", "1"},
                   {"audioSpeakerEnable", "1"},
                   {"audioMicEnable", "1"},
                   {"versionEnable", "1"},
                   {"versionSoftWare", "V1.0.7"},  // devsim's cam-b
                   {"versionHardWare", "HW9.9"},   // it has HW2.1
                   {"versionTester", "T-1"},
                   {"sdcardEnable", "1"},
                   {"wifiEnable", "1"},
                   {"bandwidthCheckTime", "2"},  // also the reports the Wi-Fi test averages
                   {"bandwidthWaitTime", "20000"},
                   {"bandwidthLimit", "10"},
                   {"uidEnable", "1"},
                   {"autoShowWindowsAfterRun", "1"},
                   {"autoCloseEnable", "1"},
                   {"autoCloseTime", "1"}});
    OpenCheckPage();
    EXPECT_EQ(m_page->GetLoginHandle(), 0);  // autoRunEnable: nothing until a double-click
    QCHELPER::CSecretsStore::Instance()->Set("autoCheck", "checkerPwd",
                                             MakeCheckerPasswordForm("station-7"));
    m_driver->Prompter().SetResponder([](mfc::PromptRequest& r) {
        return r.text == "是否监听到设备的音频?" ? IDYES : mfc::FirstButtonResult(r.style);
    });

    // The Wi-Fi test: the device's iperf client sends at 20 Mbit/s.
    bool measured = false;
    m_driver->ExpectModal(IDD_BANDWIDTH,
                          [&](CDialog& d) { measured = MeasureFrom(d, NetnsLab::deviceAddr(0)); });
    // The result window, behind the password prompt.
    m_driver->ExpectModal(IDD_AUTHENTICATION, [&](CDialog& d) {
        ASSERT_TRUE(m_driver->Type(d, IDC_AUTH_PASSWORD, "station-7"));
        ASSERT_TRUE(m_driver->Click(d, IDC_AUTH_CONFIRM));
    });
    std::vector<std::string> shown;
    m_driver->ExpectModal(IDD_AUTO_CHECK_CFG, [&](CDialog& d) {
        for (int id : {IDC_ACFG_PTZ_RESULT, IDC_ACFG_SPEAKER_RESULT, IDC_ACFG_MIC_RESULT,
                       IDC_ACFG_SOFTWARE_RESULT, IDC_ACFG_HARDWARE_RESULT, IDC_ACFG_SD_RESULT,
                       IDC_ACFG_WIFI_RESULT, IDC_ACFG_UUID_RESULT, IDC_ACFG_CMEI_RESULT,
                       IDC_ACFG_KEY_RESULT}) {
            shown.push_back(CUiDriver::Text(d, id).str());
        }
        ScreenshotOf(d, "corvala_autocheck_after_run.png");
        // autoCloseTime 1: one tick closes it.
        ASSERT_TRUE(m_driver->FireTimer(d, TIMER_AUTO_CLOSE));
        m_driver->PumpUntilIdle();
        EXPECT_FALSE(d.IsModal());
    });

    DoubleClickDevice();
    EXPECT_EQ(g_AutoCheckRunning, 1);
    // A second double-click during the run starts nothing.
    DoubleClickDevice();
    WaitForTheEnd(60000);
    EXPECT_TRUE(measured);

    EXPECT_EQ(Asked("自动化测试还没结束,请稍后!"), 1);
    EXPECT_EQ(Asked("是否监听到设备的音频?"), 1);
    // Nothing reached the device's PTZ and no broadcast started: not asked.
    EXPECT_EQ(Asked("云台是否正常转动?"), 0);
    EXPECT_EQ(Asked("设备是否正在广播?"), 0);
    for (const char* status :
         {"正在测试:登录中...", "正在测试:打开视频...", "正在测试:云台->左", "正在测试:云台->上",
          "正在测试:云台控制不支持", "正在测试:广播失败... 设备库不支持此操作", "正在测试:监听结束",
          "正在测试:Wifi测试中(剩余2秒)...", "正在测试:Wifi测试中(剩余1秒)...",
          "正在测试:获取结果...", "正在测试:开始写入测试结果...", "正在测试:写入完毕!"}) {
        EXPECT_TRUE(Captioned(status)) << status;
    }
    EXPECT_FALSE(Captioned("正在测试:云台->右"));  // time 0: no move

    // The verdicts: listen, software version, Wi-Fi and the identifiers
    // (mobile kind) pass; PTZ, broadcast, hardware version and SD card fail.
    const int expected[] = {FAIL, FAIL, PASS, PASS, FAIL, FAIL, PASS, PASS, PASS, PASS};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(g_AutoCheckResult.Get(static_cast<AutoCheckItem>(kCheckPtz + i)), expected[i])
            << i;
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"FAIL", "FAIL", "PASS", "PASS", "FAIL", "FAIL",
                                               "PASS", "PASS", "PASS", "PASS"}));
    std::string signal = Text(IDC_WIFI_SIGNAL);
    EXPECT_TRUE(Captioned("正在测试:测速结果: " + signal)) << signal;
    double rate = std::atof(signal.c_str());
    EXPECT_GT(rate, 10.0) << signal;
    EXPECT_LT(rate, 40.0) << signal;
    EXPECT_EQ(Text(IDC_STORAGE), "设备库不支持此操作");
    // The page colours its fields from the verdicts.
    EXPECT_EQ(m_page->ColourRules().StateOf(IDC_SOFTWARE_VERSION), PASS);
    EXPECT_EQ(m_page->ColourRules().StateOf(IDC_HARDWARE_VERSION), FAIL);
    EXPECT_EQ(m_page->ColourRules().StateOf(IDC_WIFI_SIGNAL), PASS);
    ScreenshotOf(*m_page, "corvala_page_after_autocheck.png");
    QImage shot = corvalatest::LoadShot("corvala_page_after_autocheck.png");
    EXPECT_GT(corvalatest::ShareOfColour(
                  shot, corvalatest::RectInPage(*m_page, IDC_SOFTWARE_VERSION), qRgb(0, 255, 0)),
              0.5);
    EXPECT_GT(corvalatest::ShareOfColour(
                  shot, corvalatest::RectInPage(*m_page, IDC_HARDWARE_VERSION), qRgb(255, 0, 0)),
              0.5);

    // The row of the unit, read back.
    officetest::Cells cells = officetest::openpyxlCells(m_book);
    EXPECT_EQ(corvalatest::RowTexts(cells, 2, 13),
              (std::vector<std::string>{"1.0", "02-00-00-00-00-0B", "UUID-B", "CMEI0000000B",
                                        "KEY-000000", "FAIL", "FAIL", "PASS", "V1.0.7", "HW9.9",
                                        signal, "FAIL", "T-1"}));
    // The device stays logged in with video; the closed result window put
    // the scanner field back in front.
    EXPECT_NE(m_page->GetLoginHandle(), 0);
    EXPECT_NE(m_page->GetPlayHandle(), 0);
    // The two PTZ releases and the closed result window asked for the scanner field.
    EXPECT_EQ(m_page->m_resumeScans, 3);
    EXPECT_EQ(::GetFocus(), CUiDriver::Item(*m_page, IDC_UUID)->m_hWnd);

    // Again with the neutral kind and the identifiers only: a filled CMEI and key fail.
    AutoCheckSettings only = CurrentAutoCheckSettings();
    only.ptz.enable = only.audio.enable = only.version.enable = 0;
    only.sdcardEnable = only.wifi.enable = 0;
    only.autoShowWindowsAfterRun = 0;
    StoreAutoCheckSettings(only);
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_VERIFY_KIND, 1));
    DoubleClickDevice();
    WaitForTheEnd(20000);
    EXPECT_EQ(g_AutoCheckResult.Get(kCheckUid), PASS);
    EXPECT_EQ(g_AutoCheckResult.Get(kCheckCmei), FAIL);
    EXPECT_EQ(g_AutoCheckResult.Get(kCheckKey), FAIL);
    EXPECT_EQ(g_AutoCheckResult.Get(kCheckPtz), 0);
    CString title;
    m_page->GetWindowText(title);
    EXPECT_EQ(title.str(), g_SavedPageTitle + "      ****** 【自动检测完毕】 ****** ");
    // The same unit again: its row is rewritten, with the items not run as IGNORE.
    cells = officetest::openpyxlCells(m_book);
    EXPECT_EQ(corvalatest::RowTexts(cells, 2, 8),
              (std::vector<std::string>{"1.0", "02-00-00-00-00-0B", "UUID-B", "CMEI0000000B",
                                        "KEY-000000", "IGNORE", "IGNORE", "IGNORE"}));
    EXPECT_EQ(corvalatest::RowTexts(cells, 3, 2), (std::vector<std::string>{"", ""}));
}

TEST_F(AutoCheckRun, AWrongPasswordEndsAtTheLoginWithoutARow) {
    WriteSettings({{"autoRunEnable", "1"},
                   {"loginConfirmedTime", "400"},
                   {"ptzEnable", "1"},
                   {"sdcardEnable", "1"}});
    OpenCheckPage();
    m_page->SetDlgItemText(IDC_LOGIN_PASSWORD, "wrong");
    DoubleClickDevice();
    WaitForTheEnd(10000);
    CString title;
    m_page->GetWindowText(title);
    EXPECT_EQ(title.str(), g_SavedPageTitle + "      ****** 【登录失败】 ****** ");
    // No login box during the check.
    EXPECT_EQ(Prompts().size(), 0u);
    EXPECT_EQ(g_AutoCheckResult.Get(kCheckStarted), 1);
    for (int i = kCheckPtz; i < kCheckItemCount; ++i) {
        EXPECT_EQ(g_AutoCheckResult.Get(static_cast<AutoCheckItem>(i)), 0) << i;
    }
    officetest::Cells cells = officetest::openpyxlCells(m_book);
    EXPECT_EQ(corvalatest::RowTexts(cells, 2, 2), (std::vector<std::string>{"", ""}));
    EXPECT_EQ(m_page->m_resumeScans, 1);
    EXPECT_EQ(m_page->GetLoginHandle(), 0);
}

}  // namespace
