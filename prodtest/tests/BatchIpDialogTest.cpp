// The batch IP change against devsim: consecutive and default addresses over
// the search channel, the address checks, the run that would pass .254, the
// search that follows a change, and the screenshots in Chinese and English.

#include <sstream>

#include "ToolStation.h"
#include "platform/mfc/CControlsDriver.h"
#include "prodtest/CDlgBatchIP.h"
#include "prodtest/Resource.h"
#include "prodtest/ToolResource.h"

namespace {

using corvalatest::ToolColumn;
using corvalatest::ToolList;
using corvalatest::ToolStationTest;
using corvalatest::WindowTitle;
using mfc::CControlsDriver;
using mfc::CUiDriver;
using orlextest::NetnsLab;

// The operator types a dotted address into an address control, field by field.
void TypeAddress(CDialog& dialog, int id, const std::string& address) {
    std::istringstream in(address);
    std::string field;
    for (int f = 0; f < 4 && std::getline(in, field, '.'); ++f) {
        ASSERT_TRUE(CControlsDriver::TypeIpField(*CUiDriver::Item(dialog, id), f, field));
    }
    ASSERT_EQ(CUiDriver::Text(dialog, id), address);
}

class BatchIp : public ToolStationTest {
protected:
    // Pumps a while and tells whether the main dialog started a search.
    bool SearchStarted() {
        return m_driver->PumpUntil([&] { return !CUiDriver::IsEnabled(*m_dlg, IDC_SEARCH); }, 1500);
    }
    std::vector<mfc::PromptRequest> Prompts() { return m_driver->Prompter().Prompts(); }
};

TEST_F(BatchIp, ConsecutiveAddressesReachTheDevicesAndTheListSearchesAgain) {
    StartToolDevices();
    OpenAndCheckAll(3);
    const std::vector<std::string> macs = ColumnTexts(5);
    ASSERT_TRUE(RunTool(IDC_BATCH_IP, [&](CDialog& dlg) {
        EXPECT_EQ(WindowTitle(dlg), "修改IP");
        // Presets: a.b.c.2 of the adapter (10.99.0.1), the factory default .108.
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_START_IP), "10.99.0.2");
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_DEFAULT_IP), "192.168.1.108");
        EXPECT_EQ(ToolColumn(dlg, 0), (std::vector<std::string>{"1", "2", "3"}));
        EXPECT_EQ(ToolColumn(dlg, 1), (std::vector<std::string>{"cam-b", "cam-c", "IPC"}));
        EXPECT_EQ(ToolColumn(dlg, 2), (std::vector<std::string>(3, "QC-100")));
        EXPECT_EQ(ToolColumn(dlg, 3),
                  (std::vector<std::string>{NetnsLab::deviceAddr(0), NetnsLab::extraDeviceAddr(0),
                                            NetnsLab::extraDeviceAddr(1)}));
        EXPECT_EQ(ToolColumn(dlg, 4), (std::vector<std::string>(3, "192.168.1.1")));
        EXPECT_EQ(ToolColumn(dlg, 5), macs);
        EXPECT_EQ(ToolColumn(dlg, 6).back(), "UUIDA000000000000000000000000032");
        EXPECT_EQ(ToolColumn(dlg, 7), (std::vector<std::string>{"V1.0.7", "V2.0.1", "V1.2.3"}));
        EXPECT_EQ(ToolColumn(dlg, 8), (std::vector<std::string>(3, "HW2.1")));
        EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>(3, "未修改")));
        EXPECT_TRUE(CUiDriver::Screenshot(
            dlg, std::string(PRODTEST_SCREENSHOT_DIR) + "/corvala_batchip_zh.png"));

        TypeAddress(dlg, IDC_START_IP, "192.168.1.2");
        ASSERT_TRUE(m_driver->Click(dlg, IDC_MODIFY));
        EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>(3, "成功")));
        EXPECT_EQ(m_driver->Prompter().Count(), 0u);
        // Esc and Enter leave the dialog open; the close box ends it.
        ASSERT_TRUE(m_driver->PressKey(dlg, IDC_TOOL_DEVICE_LIST, VK_ESCAPE));
        ASSERT_TRUE(m_driver->PressKey(dlg, IDC_TOOL_DEVICE_LIST, VK_RETURN));
        EXPECT_TRUE(dlg.IsModal());
        dlg.SendMessage(WM_CLOSE);
    }));
    EXPECT_EQ(m_driver->Prompter().Count(), 0u);
    // The list still held the old addresses: the main dialog searches again.
    ASSERT_TRUE(SearchStarted());
    FinishSearch(3);
    EXPECT_EQ(ColumnTexts(2),
              (std::vector<std::string>{"192.168.1.2", "192.168.1.3", "192.168.1.4"}));
    EXPECT_EQ(ColumnTexts(5), macs);  // in list order: the first checked row got .2
}

TEST_F(BatchIp, AddressesOutsideTheRangeOnlyShowTheHint) {
    StartToolDevices();
    OpenAndCheckAll(3);
    ASSERT_TRUE(RunTool(IDC_BATCH_IP, [&](CDialog& dlg) {
        struct Case {
            int control;
            int button;
            const char* address;
        };
        const Case cases[] = {
            {IDC_START_IP, IDC_MODIFY, "192.168.1.1"},
            {IDC_START_IP, IDC_MODIFY, "192.168.1.253"},  // three devices: .253 to .255
            {IDC_START_IP, IDC_MODIFY, "192.168.1.255"},
            {IDC_START_IP, IDC_MODIFY, "0.168.1.2"},
            {IDC_START_IP, IDC_MODIFY, "224.0.0.2"},
            {IDC_DEFAULT_IP, IDC_DEFAULT_IP_BUTTON, "192.168.1.254"},
            {IDC_DEFAULT_IP, IDC_DEFAULT_IP_BUTTON, "240.1.1.108"},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.address);
            m_driver->Prompter().Clear();
            TypeAddress(dlg, c.control, c.address);
            ASSERT_TRUE(m_driver->Click(dlg, c.button));
            ASSERT_EQ(Prompts().size(), 1u);
            EXPECT_EQ(Prompts()[0].text, "可以修改的IP范围 2~252");
            EXPECT_EQ(Prompts()[0].caption, "提示");
            EXPECT_EQ(Prompts()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
            EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>(3, "未修改")));
        }
        dlg.SendMessage(WM_CLOSE);
    }));
    // Nothing was sent: closing posts no search.
    EXPECT_FALSE(SearchStarted());
    EXPECT_EQ(ColumnTexts(2),
              (std::vector<std::string>{NetnsLab::deviceAddr(0), NetnsLab::extraDeviceAddr(0),
                                        NetnsLab::extraDeviceAddr(1)}));
}

TEST_F(BatchIp, DefaultAddressForEveryDeviceAndAFailedChangeStillSearchesAgain) {
    StartToolDevices();
    OpenAndCheckAll(3);
    // The second row's device stops answering on the search channel.
    SetMissing(SimOfRow(1), true);
    ASSERT_TRUE(RunTool(IDC_BATCH_IP, [&](CDialog& dlg) {
        TypeAddress(dlg, IDC_DEFAULT_IP, "10.20.30.40");
        ASSERT_TRUE(m_driver->Click(dlg, IDC_DEFAULT_IP_BUTTON));
        EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>{"成功", "失败", "成功"}));
        dlg.SendMessage(WM_CLOSE);
    }));
    ASSERT_TRUE(SearchStarted());
    // The silent device is not found again; both others report the one address.
    FinishSearch(2);
    EXPECT_EQ(ColumnTexts(2), (std::vector<std::string>{"10.20.30.40", "10.20.30.40"}));
}

TEST_F(BatchIp, EnglishTexts) {
    WriteIni("language", "LangContext", "CorvalaLang_en.ini");
    StartToolDevices();
    OpenAndCheckAll(3);
    ASSERT_TRUE(RunTool(IDC_BATCH_IP, [&](CDialog& dlg) {
        EXPECT_EQ(WindowTitle(dlg), "Change IP");
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_MODIFY), "Change");
        EXPECT_EQ(CUiDriver::Text(dlg, IDC_START_IP_LABEL), "Start IP:");
        EXPECT_EQ(ToolList(dlg).GetItemText(0, 9).str(), "Not changed");
        LVCOLUMN column;
        char heading[64];
        column.mask = LVCF_TEXT;
        column.pszText = heading;
        column.cchTextMax = sizeof heading;
        ASSERT_TRUE(ToolList(dlg).GetColumn(8, &column));
        EXPECT_STREQ(heading, "Hardware version");
        EXPECT_TRUE(CUiDriver::Screenshot(
            dlg, std::string(PRODTEST_SCREENSHOT_DIR) + "/corvala_batchip_en.png"));
        dlg.SendMessage(WM_CLOSE);
    }));
}

// Five devices of one simulator: a run from .251 would end at .255.
class BatchIpFiveDevices : public BatchIp {};

TEST_F(BatchIpFiveDevices, ARunPastTheLastHostAddressIsRefused) {
    m_sim = std::make_unique<orlextest::DevsimLab>(*m_lab, 5);
    ASSERT_TRUE(m_sim->ok());
    OpenAndCheckAll(5);
    ASSERT_TRUE(RunTool(IDC_BATCH_IP, [&](CDialog& dlg) {
        TypeAddress(dlg, IDC_START_IP, "192.168.7.251");
        ASSERT_TRUE(m_driver->Click(dlg, IDC_MODIFY));
        ASSERT_EQ(Prompts().size(), 1u);
        EXPECT_EQ(Prompts()[0].text,
                  "5 台设备从起始IP连续分配，最后一台将是 192.168.7.255，超出 "
                  ".254，请选择较小的起始IP。");
        EXPECT_EQ(Prompts()[0].caption, "提示");
        EXPECT_EQ(ToolColumn(dlg, 9), (std::vector<std::string>(5, "未修改")));
        dlg.SendMessage(WM_CLOSE);
    }));
    EXPECT_FALSE(SearchStarted());
}

// Without the main dialog as parent: the fallback start address, no rows.
TEST(BatchIpWithoutMainDialog, FallsBackToTheDefaultStartAddress) {
    mfc::CUiDriver::EnsureApplication();
    mfc::CUiDriver driver;
    CDlgBatchIP dlg(nullptr, 1);
    ASSERT_TRUE(driver.OpenModeless(dlg, IDD_BATCHIP));
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_START_IP), "192.168.1.2");
    EXPECT_EQ(CUiDriver::Text(dlg, IDC_DEFAULT_IP), "192.168.1.109");
    EXPECT_EQ(ToolList(dlg).GetItemCount(), 0);
    EXPECT_EQ(ToolList(dlg).GetColumnCount(), 10);
    // The buttons send nothing and change nothing without rows.
    ASSERT_TRUE(driver.Click(dlg, IDC_MODIFY));
    EXPECT_EQ(driver.Prompter().Count(), 0u);
    dlg.DestroyWindow();
}

}  // namespace
