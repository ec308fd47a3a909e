// The firmware upgrade against devsim: a file reaches every checked device
// (stored with the same SHA-256), progress and state texts per row, the fault
// modes, the checks before sending, the confirmation, the remembered file,
// closing while upgrades run, and the screenshots in Chinese and English.

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <filesystem>
#include <fstream>

#include "ToolStation.h"
#include "camclient/CQELSdkManger.h"
#include "prodtest/CDlgUpgrade.h"
#include "prodtest/CSecretsStore.h"
#include "prodtest/Resource.h"
#include "prodtest/ToolResource.h"
#include "testing/Files.h"

namespace {

using corvalatest::ToolColumn;
using corvalatest::ToolList;
using corvalatest::ToolStationTest;
using corvalatest::WindowTitle;
using mfc::CUiDriver;

constexpr int kMiB = 1024 * 1024;

std::string Sha256Of(const std::string& bytes) {
    Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
    sha.update(bytes.data(), bytes.size());
    return Poco::DigestEngine::digestToHex(sha.digest());
}

// A firmware image of size bytes that starts with "QELF".
std::string FirmwareBytes(size_t size) {
    std::string bytes(size, '\0');
    for (size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + 7) & 0xFF);
    }
    bytes.replace(0, 4, "QELF");
    return bytes;
}

class Upgrade : public ToolStationTest {
protected:
    void SetUp() override {
        ToolStationTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_firmware = FirmwareBytes(kMiB);
        m_firmwarePath = m_folder->path() + "/cam_fw.bin";
        ASSERT_TRUE(orlextest::writeFile(m_firmwarePath, m_firmware));
    }
    // The main dialog with every row checked; camclient's upgrade waits shortened.
    void OpenStation() {
        OpenAndCheckAll(3);
        CQELSdkManger* mgr = CQELSdkManger::Instance();
        mgr->settings().pauseAfterTransferMs = 50;
        mgr->settings().progressReplySec = 1;
        mgr->settings().progressLimitSec = 2;
    }
    // The operator picks path in the file dialog of the browse button.
    void Browse(CDialog& dlg, const std::string& path) {
        m_driver->Prompter().Answer(IDOK, path);
        ASSERT_TRUE(m_driver->Click(dlg, IDC_BROWSE));
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_FIRMWARE_PATH), path);
        ASSERT_FALSE(Prompts().empty());
        EXPECT_EQ(Prompts().back().kind, mfc::PromptRequest::FileOpen);
        EXPECT_EQ(Prompts().back().filter, "Upgrade File(*.bin)|*.bin|All File(*.*)|*.*||");
    }
    // Presses the upgrade button; answer goes to the confirmation (when asked).
    void PressUpgrade(CDialog& dlg, int answer) {
        m_driver->Prompter().Clear();
        m_driver->Prompter().Answer(answer);
        ASSERT_TRUE(m_driver->Click(dlg, IDC_START_UPGRADE));
    }
    bool AllRowsShow(CDialog& dlg, int col, const std::vector<std::string>& texts, int ms) {
        return m_driver->PumpUntil([&] { return ToolColumn(dlg, col) == texts; }, ms);
    }
    // Closes through the close box, answering the question with Yes.
    void CloseWithYes(CDialog& dlg) {
        m_driver->Prompter().Answer(IDYES);
        dlg.SendMessage(WM_CLOSE);
    }
    // The firmware files simulator s stored (without their .sha256 files).
    std::vector<std::string> Stored(size_t s) {
        std::vector<std::string> files;
        for (const auto& e : std::filesystem::directory_iterator(UpgradeDir(s))) {
            if (e.path().extension() != ".sha256") {
                files.push_back(e.path().filename().string());
            }
        }
        return files;
    }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }

    std::string m_firmware;
    std::string m_firmwarePath;
};

TEST_F(Upgrade, AFileReachesEveryCheckedDevice) {
    WriteIni("public", "UserName", "admin");  // the ini exists: the chosen file is remembered
    StartToolDevices({"--upgrade-step-ms", "5"});
    OpenStation();
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        EXPECT_EQ(WindowTitle(dlg), "设备升级");
        // The configured credentials, shown; the password masked.
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_UPGRADE_ACCOUNT), "admin");
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_UPGRADE_PASSWORD), "morvu462");
        EXPECT_TRUE(CUiDriver::IsVisible(dlg, IDC_UPGRADE_PASSWORD));
        EXPECT_TRUE(CUiDriver::Item(dlg, IDC_UPGRADE_PASSWORD)->GetStyle() & ES_PASSWORD);
        EXPECT_EQ(ToolColumn(dlg, 1), (std::vector<std::string>{"cam-b", "cam-c", "IPC"}));
        EXPECT_EQ(ToolColumn(dlg, 8), (std::vector<std::string>(3, "0%")));
        EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>(3, "")));

        Browse(dlg, m_firmwarePath);
        PressUpgrade(dlg, IDYES);
        ASSERT_EQ(Prompts().size(), 1u);
        EXPECT_EQ(Prompts()[0].text, "确定要升级 3 台设备吗？升级包：cam_fw.bin");
        EXPECT_EQ(Prompts()[0].style & MB_DEFMASK, MB_DEFBUTTON2);  // No is the default
        EXPECT_EQ(Prompts()[0].style & 0xF, static_cast<UINT>(MB_YESNO));
        EXPECT_TRUE(AllRowsShow(dlg, 9, std::vector<std::string>(3, "升级完成"), 30000))
            << ToolColumn(dlg, 9)[0] << " " << ToolColumn(dlg, 9)[1] << " "
            << ToolColumn(dlg, 9)[2];
        EXPECT_EQ(ToolColumn(dlg, 8), (std::vector<std::string>(3, "100%")));
        EXPECT_TRUE(CUiDriver::Screenshot(
            dlg, std::string(PRODTEST_SCREENSHOT_DIR) + "/corvala_upgrade_zh.png"));
        CloseWithYes(dlg);
    }));
    // Byte for byte on every device.
    const std::string digest = Sha256Of(m_firmware);
    for (size_t s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        ASSERT_EQ(Stored(s), (std::vector<std::string>{"dev000-1-appcam_fw.bin"}));
        std::string stored = UpgradeDir(s) + "/dev000-1-appcam_fw.bin";
        EXPECT_EQ(orlextest::readText(stored + ".sha256"), digest + "  appcam_fw.bin\n");
        EXPECT_EQ(Sha256Of(orlextest::readText(stored)), digest);
    }
    // The next opening shows the remembered file.
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_FIRMWARE_PATH), m_firmwarePath);
        CloseWithYes(dlg);
    }));
}

TEST_F(Upgrade, FaultModesKeepTheLastPercentage) {
    // By row: the device closes during the file, falls silent at 40 %, skips to 50 %.
    std::vector<std::vector<std::string>> faults(3);
    faults[SimOfRow(0)] = {"--fault", "upgrade-close=300000"};
    faults[SimOfRow(1)] = {"--fault", "progress-stall=40"};
    faults[SimOfRow(2)] = {"--fault", "progress-skip"};
    StartToolDevices({"--upgrade-step-ms", "5"}, faults);
    OpenStation();
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        Browse(dlg, m_firmwarePath);  // no ini: shown, not remembered
        PressUpgrade(dlg, IDYES);
        auto ended = [&](int row) {
            std::string state = ToolList(dlg).GetItemText(row, 9).str();
            return state == "设备解压文件错误" || state == "发送升级文件包失败" ||
                   state == "升级完成";
        };
        EXPECT_TRUE(m_driver->PumpUntil([&] { return ended(0) && ended(1) && ended(2); }, 30000));
        std::string closed = ToolList(dlg).GetItemText(0, 9).str();
        EXPECT_TRUE(closed == "设备解压文件错误" || closed == "发送升级文件包失败") << closed;
        EXPECT_NE(ToolList(dlg).GetItemText(0, 8).str(), "100%");
        // Silent after 40 %: the last percentage (30 + 7 x 4) stays.
        EXPECT_EQ(ToolList(dlg).GetItemText(1, 9).str(), "设备解压文件错误");
        EXPECT_EQ(ToolList(dlg).GetItemText(1, 8).str(), "58%");
        EXPECT_EQ(ToolList(dlg).GetItemText(2, 9).str(), "升级完成");
        EXPECT_EQ(ToolList(dlg).GetItemText(2, 8).str(), "100%");
        CloseWithYes(dlg);
    }));
    EXPECT_FALSE(std::filesystem::exists(IniPath()));
}

TEST_F(Upgrade, RefusedFilesAndNoSendNothing) {
    WriteIni("upgrade", "FileMagic", "51 45 4c 46");  // "QELF"
    const std::string folder = m_folder->path() + "/";
    ASSERT_TRUE(orlextest::writeFile(folder + "cam_fw.img", m_firmware));
    ASSERT_TRUE(orlextest::writeFile(folder + "empty.bin", std::string_view()));
    ASSERT_TRUE(orlextest::writeFile(folder + "other.BIN", "ELF\x7F" + m_firmware.substr(4)));
    std::filesystem::create_directories(folder + "folder.bin");
    StartToolDevices();
    OpenStation();
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        // No file yet: the Part's box.
        PressUpgrade(dlg, IDOK);
        ASSERT_EQ(Prompts().size(), 1u);
        EXPECT_EQ(Prompts()[0].text.rfind("请确保已选择正确的升级文件包", 0), 0u);
        EXPECT_EQ(Prompts()[0].caption, "错误");

        struct Case {
            std::string file;
            std::string text;
        };
        const Case cases[] = {
            {"cam_fw.img", "升级文件必须是 .bin 文件：cam_fw.img"},
            {"empty.bin", "升级文件为空：empty.bin"},
            {"other.BIN", "升级文件的文件头与此机型不符：other.BIN"},
            {"folder.bin", "升级文件不存在或不是普通文件：folder.bin"},
            {"gone.bin", "升级文件不存在或不是普通文件：gone.bin"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.file);
            Browse(dlg, folder + c.file);
            PressUpgrade(dlg, IDOK);
            ASSERT_EQ(Prompts().size(), 1u);
            EXPECT_EQ(Prompts()[0].text, c.text);
            EXPECT_EQ(Prompts()[0].caption, "错误");
            EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
        }
        // A fit file, but No at the question.
        Browse(dlg, m_firmwarePath);
        PressUpgrade(dlg, IDNO);
        EXPECT_EQ(Prompts().size(), 1u);
        m_driver->PumpUntilIdle();
        EXPECT_EQ(ToolColumn(dlg, 8), (std::vector<std::string>(3, "0%")));
        EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>(3, "")));
        // The upgrade logs in with what the boxes hold: a wrong password is
        // refused. The third row's device is gone: no connection.
        m_sim->stop(SimOfRow(2));
        CUiDriver::Item(dlg, IDC_UPGRADE_PASSWORD)->SetWindowText("wrong");
        PressUpgrade(dlg, IDYES);
        EXPECT_TRUE(
            AllRowsShow(dlg, 9, {"升级请求失败", "升级请求失败", "创建升级链接失败"}, 15000));
        EXPECT_EQ(ToolColumn(dlg, 8), (std::vector<std::string>{"2%", "2%", "0%"}));
        // Closing asks; No keeps the dialog.
        m_driver->Prompter().Answer(IDNO);
        dlg.SendMessage(WM_CLOSE);
        EXPECT_TRUE(dlg.IsModal());
        EXPECT_EQ(Prompts().back().text, "确定要退出升级过程吗？");
        EXPECT_EQ(Prompts().back().caption, "退出提示");
        CloseWithYes(dlg);
    }));
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_TRUE(Stored(s).empty()) << s;
    }
}

TEST_F(Upgrade, ReportsAfterClosingAreDropped) {
    // Slow device progress: the reports go on well after the dialog closed.
    StartToolDevices({"--upgrade-step-ms", "150"});
    OpenStation();
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        Browse(dlg, m_firmwarePath);
        PressUpgrade(dlg, IDYES);
        EXPECT_TRUE(m_driver->PumpUntil(
            [&] { return ToolList(dlg).GetItemText(0, 9).str() == "升级中..."; }, 15000));
        CloseWithYes(dlg);
    }));
    // A second dialog has the same rows: the first one's reports must not reach it.
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        CQELSdkManger* mgr = CQELSdkManger::Instance();
        EXPECT_TRUE(m_driver->PumpUntil([&] { return mgr->workers().running() == 0; }, 20000));
        m_driver->PumpUntilIdle();
        EXPECT_EQ(ToolColumn(dlg, 8), (std::vector<std::string>(3, "0%")));
        EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>(3, "")));
        CloseWithYes(dlg);
    }));
    for (size_t s = 0; s < 3; ++s) {
        EXPECT_EQ(Stored(s).size(), 1u) << s;  // the upgrades themselves went on
    }
}

TEST_F(Upgrade, NoCheckedRowsStartNothing) {
    // The boxes show the configured account and the device password of the secrets file.
    WriteIni("public", "UserName", "operator");
    std::filesystem::create_directories(DataDir());
    ASSERT_TRUE(orlextest::writeFile(DataDir() + "secrets.ini", "[public]\nPassword=s3cret\n"));
    StartToolDevices();
    OpenDialog();
    FinishSearch(3);
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_UPGRADE_ACCOUNT), "operator");
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_UPGRADE_PASSWORD), "s3cret");
        EXPECT_EQ(ToolList(dlg).GetItemCount(), 0);
        Browse(dlg, m_firmwarePath);
        PressUpgrade(dlg, IDYES);
        EXPECT_EQ(Prompts().size(), 0u);
        CloseWithYes(dlg);
    }));
}

TEST_F(Upgrade, EnglishTexts) {
    WriteIni("language", "LangContext", "CorvalaLang_en.ini");
    StartToolDevices({"--upgrade-step-ms", "5"});
    OpenStation();
    ASSERT_TRUE(RunTool(IDC_UPGRADE, [&](CDialog& dlg) {
        EXPECT_EQ(WindowTitle(dlg), "Device upgrade");
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_BROWSE), "Browse");
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_FIRMWARE_LABEL), "Firmware:");
        Browse(dlg, m_firmwarePath);
        // State texts come from the language file.
        PressUpgrade(dlg, IDYES);
        EXPECT_EQ(Prompts()[0].text, "Upgrade 3 devices with cam_fw.bin?");
        EXPECT_TRUE(AllRowsShow(dlg, 9, std::vector<std::string>(3, "Upgrade complete"), 30000));
        EXPECT_TRUE(CUiDriver::Screenshot(
            dlg, std::string(PRODTEST_SCREENSHOT_DIR) + "/corvala_upgrade_en.png"));
        CloseWithYes(dlg);
        EXPECT_EQ(Prompts().back().text, "Do you really want to leave the upgrade?");
    }));
}

}  // namespace
