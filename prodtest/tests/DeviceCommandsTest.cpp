// The main dialog's device commands against devsim: login, set time,
// restore defaults, logout by unchecking and by a new search, the web page
// and the selection the pages read.

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "CorvalaStation.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"
#include "testing/Wait.h"

namespace {

using corvalatest::kSimOfRow;
using corvalatest::StationTest;
using mfc::CControlsDriver;
using mfc::CUiDriver;
using orlextest::NetnsLab;

class DeviceCommands : public StationTest {
protected:
    void SetUp() override {
        StationTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        StartDevices(corvalatest::ThreeDevices());
        OpenDialog();
        FinishSearch(3);
    }
    void CheckRow(int row) {
        if (!List().GetCheck(row)) {
            ASSERT_TRUE(CControlsDriver::ToggleListCheck(List(), row));
        }
        ASSERT_TRUE(List().GetCheck(row));
    }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }
};

TEST_F(DeviceCommands, LoginSetTimeRestoreDefaultsAndLogout) {
    // Nothing checked: login does nothing, set time asks for a login first.
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_LOGIN));
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SET_TIME));
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "请先登录设备！");
    EXPECT_EQ(Prompts()[0].caption, "DeviceCtrl");
    m_driver->Prompter().Clear();

    CheckRow(0);
    CheckRow(2);
    std::string description = Cell(1, 9);
    EXPECT_EQ(description, "QC-200 firmware");
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_LOGIN));
    EXPECT_EQ(Cell(0, 9), "成功");
    EXPECT_EQ(Cell(1, 9), description);  // unchecked: no login, its description stays
    EXPECT_EQ(Cell(2, 9), "成功");
    EXPECT_NE(m_dlg->LoginHandleOfRow(0), 0);
    EXPECT_EQ(m_dlg->LoginHandleOfRow(1), 0);
    EXPECT_TRUE(HasRequest(0, "login user=admin"));
    EXPECT_TRUE(Requests(1).empty());

    // The pickers' time reaches both devices; the last result shows in a box.
    ASSERT_TRUE(m_driver->Check(*m_dlg, IDC_SYNC_PC, BST_UNCHECKED));
    SYSTEMTIME picked;
    picked.wYear = 2031;
    picked.wMonth = 5;
    picked.wDay = 6;
    picked.wHour = 7;
    picked.wMinute = 8;
    picked.wSecond = 9;
    ASSERT_TRUE(CControlsDriver::SetDateTime(*CUiDriver::Item(*m_dlg, IDC_DATE), picked));
    ASSERT_TRUE(CControlsDriver::SetDateTime(*CUiDriver::Item(*m_dlg, IDC_TIME), picked));
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SET_TIME));
    for (int row : {0, 2}) {
        EXPECT_TRUE(HasRequest(row, "set-time time=2031-05-06T07:08:09")) << row;
        EXPECT_EQ(Cell(row, 9), "成功");
    }
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].caption, "Set");
    EXPECT_EQ(Prompts()[0].text, "成功");
    m_driver->Prompter().Clear();

    // Restore defaults: the whole reset reaches the device and is reported done.
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_RESTORE_DEFAULTS));
    for (int row : {0, 2}) {
        EXPECT_TRUE(HasRequest(row, "reset mask=0x80000000")) << row;
        EXPECT_EQ(Cell(row, 9), "恢复默认参数成功");
    }
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].caption, "Set");
    EXPECT_EQ(Prompts()[0].text, "恢复默认参数成功");

    // Unchecking logs the row out and clears its result.
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(List(), 0));
    EXPECT_EQ(Requests(0).back(), "logout");
    EXPECT_EQ(Cell(0, 9), "");
    EXPECT_EQ(m_dlg->LoginHandleOfRow(0), 0);
    EXPECT_NE(m_dlg->LoginHandleOfRow(2), 0);

    // Closing the window logs out the checked rows that still hold a login.
    m_dlg->DestroyWindow();
    EXPECT_EQ(Requests(2).back(), "logout");
}

TEST_F(DeviceCommands, LoginFailuresNameTheirReason) {
    CheckRow(0);
    CheckRow(1);
    // Row 1's address now names the station, where nothing listens on 9008.
    List().SetItemText(1, 2, NetnsLab::stationAddr());
    CUiDriver::Item(*m_dlg, IDC_PASSWORD)->SetWindowText("wrong");
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_LOGIN));
    EXPECT_EQ(Cell(0, 9), "登录设备失败,错误的用户名或密码!");
    EXPECT_EQ(Cell(1, 9), "登录设备失败,连接设备超时!");
    EXPECT_EQ(m_dlg->LoginHandleOfRow(0), 0);
    // Logged-in commands find no login.
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_RESTORE_DEFAULTS));
    ASSERT_EQ(Prompts().size(), 1u);
    EXPECT_EQ(Prompts()[0].text, "请先登录设备！");
}

TEST_F(DeviceCommands, RestoreDefaultsAfterAFailureReportsEveryLaterRowFailed) {
    CheckRow(0);
    CheckRow(2);
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_LOGIN));
    ASSERT_EQ(Cell(0, 9), "成功");
    ASSERT_EQ(Cell(2, 9), "成功");
    m_sim->stop(kSimOfRow[0]);  // the first device goes away after its login
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_RESTORE_DEFAULTS));
    EXPECT_EQ(Cell(0, 9), "恢复默认参数失败");
    EXPECT_EQ(Cell(2, 9), "恢复默认参数失败");  // reached, but after a failure
    EXPECT_TRUE(HasRequest(2, "reset mask=0x80000000"));
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);
}

TEST_F(DeviceCommands, ALoginAgainAndANewSearchLogTheOldHandleOut) {
    CheckRow(0);
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_LOGIN));
    int first = m_dlg->LoginHandleOfRow(0);
    ASSERT_NE(first, 0);
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_LOGIN));
    EXPECT_NE(m_dlg->LoginHandleOfRow(0), 0);
    EXPECT_EQ(Requests(0),
              (std::vector<std::string>{"login user=admin", "logout", "login user=admin"}));
    // Sorting keeps each row's login with its device.
    ASSERT_TRUE(CControlsDriver::ClickListColumn(List(), 2));  // descending: row 0 moves to 2
    EXPECT_EQ(Cell(2, 2), NetnsLab::deviceAddr(0));
    EXPECT_NE(m_dlg->LoginHandleOfRow(2), 0);
    EXPECT_EQ(m_dlg->LoginHandleOfRow(0), 0);
    EXPECT_TRUE(List().GetCheck(2));
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SEARCH));
    EXPECT_EQ(Requests(0).back(), "logout");
    FinishSearch(3);
}

TEST_F(DeviceCommands, SelectionAmongCheckedRows) {
    CheckRow(0);
    CheckRow(2);
    struct Case {
        int selected;
        int all;
        int amongChecked;
    };
    const Case cases[] = {{2, 2, 1}, {1, 1, -1}, {0, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(CControlsDriver::ClickListItem(List(), c.selected, 1));
        EXPECT_EQ(m_dlg->GetSelectedDeviceIndex(false), c.all);
        EXPECT_EQ(m_dlg->GetSelectedDeviceIndex(true), c.amongChecked);
    }
    QCHELPER::DeviceContexts checked;
    m_dlg->GetDeviceContexts(checked, true);
    ASSERT_EQ(checked.size(), 2u);
    EXPECT_EQ(QCHELPER::DeviceAddress(checked[1]->record), Cell(2, 2));
    // Select all checks every row, a second click unchecks them.
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SELECT_ALL));
    EXPECT_TRUE(List().GetCheck(1));
    ASSERT_TRUE(m_driver->Click(*m_dlg, IDC_SELECT_ALL));
    EXPECT_FALSE(List().GetCheck(0) || List().GetCheck(1) || List().GetCheck(2));
}

TEST_F(DeviceCommands, WebPageOnlyForAnIPv4Address) {
    // A recording opener on PATH stands in for the desktop's browser.
    std::string bin = m_folder->path() + "/bin";
    std::string record = m_folder->path() + "/opened.txt";
    ASSERT_EQ(system(("mkdir -p " + bin).c_str()), 0);
    {
        std::ofstream stub(bin + "/xdg-open");
        stub << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> " << record << "\n";
    }
    ASSERT_EQ(chmod((bin + "/xdg-open").c_str(), 0755), 0);
    setenv("PATH", (bin + ":" + std::getenv("PATH")).c_str(), 1);

    List().SetItemText(1, 2, "1.2.3.4;rm");
    ASSERT_TRUE(CControlsDriver::ClickListItem(List(), 1, 2, true));
    ASSERT_TRUE(CControlsDriver::ClickListItem(List(), 0, 2, true));
    ASSERT_TRUE(orlextest::waitFor([&] { return !orlextest::readText(record).empty(); }, 5000));
    EXPECT_EQ(orlextest::readText(record), "http://" + Cell(0, 2) + "\n");
}

}  // namespace
