// The scanner chain against devsim in the station's namespaces: a unit
// scanned through the whole chain with the mobile-platform verification (the
// HTTPS test service on the station's loopback), the verification workbook
// and the MAC workbook, the identifiers written over the search channel and
// found again by a new search; the network write; and the silent marks of a
// verification whose writes fail.

#include <gtest/gtest.h>

#include <map>

#include "PageStation.h"
#include "VerifyPageSupport.h"
#include "WorkbookSupport.h"
#include "platform/mfc/CControlsDriver.h"
#include "prodtest/CMacWorkbook.h"
#include "prodtest/CScannerChain.h"
#include "prodtest/CVerifyWorkbook.h"
#include "prodtest/DeviceContext.h"
#include "prodtest/Resource.h"
#include "prodtest/TextConvert.h"
#include "prodtest/office/IllusionExcelFile.h"
#include "testing/Process.h"

namespace {

using corvalatest::kVerifyCheckPath;
using corvalatest::kVerifyLoginPath;
using corvalatest::VerifyTestServer;
using mfc::CUiDriver;

const char kUuid[] = "QEL2024000000B7";
const char kCmei[] = "CMEI7700000000000B";
const char kKey[] = "KEY-NEW-0000B7";

class ScannerStation : public corvalatest::PageStationTest {
protected:
    void SetUp() override {
        PageStationTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        m_office = std::make_unique<corvalatest::OfficeRegistration>();
        ASSERT_TRUE(m_office->ok());
        ASSERT_EQ(corvalatest::Certificates().error, "");
        // The page opens without logging in: the writes need no login.
        WriteIni("autoCheck", "autoRunEnable", "1");
        // An old ini with the password in it: the main dialog's start-up moves it.
        WriteIni("configuration", "verifyPwd", corvalatest::kVerifyPassword);
    }
    void TearDown() override {
        PageStationTest::TearDown();
        g_VerifyKind = QCHELPER::kVerifyKindNeutral;
        g_RememberAutoVerify = 0;
        g_MacWorkbookPath.clear();
        g_Ver3in1Records.clear();
        while (IllusionExcelFile::ReleaseExcelApp() > 0) {
        }
        m_office.reset();
    }
    // The page over the main dialog on list row (its device selected in the tree).
    void OpenRecordingPage(int row) {
        ASSERT_TRUE(mfc::CControlsDriver::ClickListItem(List(), row, 1));
        auto page = std::make_unique<corvalatest::CommandRecordingPage>(m_dlg.get());
        m_recording = page.get();
        m_page = std::move(page);
        ASSERT_TRUE(m_driver->OpenModeless(*m_page, IDD_CONFIGURATION, m_dlg.get()));
        m_driver->PumpUntilIdle();
        ASSERT_TRUE(m_page->GetSelectedDevice());
        m_driver->Prompter().Clear();
        m_recording->m_commands.clear();
    }
    // What a scanner does in the focused control: its text, then Enter.
    void Scan(const std::string& text) {
        CWnd* focus = CWnd::GetFocus();
        ASSERT_TRUE(focus && focus->GetParent() == m_page.get());
        const int id = focus->GetDlgCtrlID();
        if (!text.empty()) {
            ASSERT_TRUE(m_driver->Type(*m_page, id, text));
        }
        ASSERT_TRUE(m_driver->PressKey(*m_page, id, VK_RETURN));
        m_driver->PumpUntilIdle();
    }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : Prompts()) {
            if (box.kind == mfc::PromptRequest::Message) {
                texts.push_back(box.caption + ": " + box.text);
            }
        }
        return texts;
    }
    // The search record of the device at address after a new search.
    QCHELPER::DeviceContextPtr SearchAgainFor(const std::string& address) {
        m_driver->Click(*m_dlg, IDC_SEARCH);
        FinishSearch(3);
        QCHELPER::DeviceContexts contexts;
        m_dlg->GetDeviceContexts(contexts, false);
        for (const auto& c : contexts) {
            if (QCHELPER::DeviceAddress(c->record) == address) {
                return c;
            }
        }
        ADD_FAILURE() << "no device at " << address;
        return nullptr;
    }

    std::unique_ptr<corvalatest::OfficeRegistration> m_office;
    corvalatest::CommandRecordingPage* m_recording = nullptr;
};

TEST_F(ScannerStation, AUnitScannedThroughTheWholeChainWithTheMobileService) {
    VerifyTestServer server(corvalatest::Certificates().serverCert,
                            corvalatest::Certificates().serverKey);
    corvalatest::WriteMobileSettings(IniPath(), server);
    server.reply(kVerifyLoginPath, 200, corvalatest::MobileLoginOk());
    server.reply(kVerifyCheckPath, 200, corvalatest::MobileCheckReply(1));
    const std::string order = m_folder->file("order.xlsx");
    const std::string macs = m_folder->file("macs.xlsx");
    {
        orlextest::RunResult made = orlextest::run(
            {"/usr/bin/python3",
             std::string(ORLEX_SOURCE_DIR) + "/prodtest/tests/verify_workbooks.py", "write", order,
             std::string(R"([[[1,1,"UUID"],[1,2,"CMEI"],[1,3,"KEY"],[2,1,")") + kUuid +
                 R"("],[2,2,")" + kCmei + R"("],[2,3,")" + kKey + R"("]]])"});
        ASSERT_TRUE(made.ok()) << made.output;
    }
    WriteIni("configuration", "verifyExcelSheet", "1");
    WriteIni("configuration", "verifyExcelColUUID", "1");
    WriteIni("configuration", "verifyExcelColCMEI", "2");
    WriteIni("configuration", "verifyExcelColKey", "3");
    StartStation();
    OpenRecordingPage(0);
    const std::string address = Text(IDC_IP_ADDRESS);
    const std::string mac = Text(IDC_MAC);

    // The station's set-up: automatic verification, the mobile kind with its
    // workbook, automatic MAC saving into a new workbook.
    ASSERT_TRUE(m_driver->Check(*m_page, IDC_AUTO_VERIFY, BST_CHECKED));
    m_driver->Prompter().Answer(IDOK, order);
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_VERIFY_KIND, 0));
    ASSERT_EQ(g_Ver3in1Records.size(), 1u);
    m_driver->Prompter().Answer(IDOK, macs);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUTO_SAVE_MAC));
    ASSERT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_SAVE_MAC), BST_CHECKED);
    ASSERT_TRUE(CUiDriver::IsVisible(*m_page, IDC_WRITE_MAC_FILE));
    // A name longer than its 24 bytes goes out cut.
    m_page->SetDlgItemText(IDC_DEVICE_NAME, std::string(30, 'N').c_str());
    m_driver->Prompter().Clear();
    m_recording->m_commands.clear();

    // The scan: the UUID and Enter; the rest follows from the workbook.
    m_page->SetDlgItemText(IDC_UUID, "");
    ASSERT_TRUE(m_driver->Focus(*m_page, IDC_UUID));
    Scan(kUuid);
    ASSERT_TRUE(m_driver->PumpUntil([&] { return BoxTexts().size() >= 2; }, 15000));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Text(IDC_CMEI), kCmei);
    EXPECT_EQ(Text(IDC_DEVICE_KEY), kKey);
    // The verification's box, no key or factory-data success box, the search-again box.
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{std::string("提示: 设备[") + kUuid + "]密钥匹配成功!",
                                        "SetFactoryInfo: 请重新搜索设备以便更新厂商信息!"}));
    EXPECT_EQ(m_recording->Marks(IDC_VERIFY), std::vector<bool>{false});
    EXPECT_EQ(m_recording->Marks(IDC_SET_KEY), std::vector<bool>{true});
    EXPECT_EQ(m_recording->Marks(IDC_SET_FACTORY), std::vector<bool>{true});
    EXPECT_EQ(m_recording->Marks(IDC_WRITE_MAC_FILE), std::vector<bool>{false});
    ASSERT_EQ(server.requests(kVerifyCheckPath).size(), 1u);
    EXPECT_EQ(server.requests(kVerifyCheckPath)[0].query,
              std::string("macId=") + kUuid + "&cmei=" + kCmei + "&secretKey=" + kKey);
    // The password came from the ini into the secrets file, and from there to the service.
    EXPECT_EQ(server.requests(kVerifyLoginPath).at(0).body,
              std::string("username=station-7&password=") + corvalatest::kVerifyPassword);
    ScreenshotOf(*m_page, "corvala_scanner_zh.png");

    // The device holds the key, and a new search shows the new identifiers.
    std::string key;
    ASSERT_TRUE(m_page->ReadDeviceKey(key));
    EXPECT_EQ(key, kKey);
    QCHELPER::DeviceContextPtr found = SearchAgainFor(address);
    ASSERT_TRUE(found);
    EXPECT_EQ(QCHELPER::DeviceUuid(found->record), kUuid);
    EXPECT_EQ(QCHELPER::FieldText(found->record.payload.cmei, sizeof found->record.payload.cmei),
              kCmei);
    EXPECT_EQ(
        QCHELPER::FieldBytes(found->record.payload.devName, sizeof found->record.payload.devName),
        std::string(24, 'N'));
    // The MAC row of the unit.
    std::map<std::string, std::string> row2;
    for (const auto& [cell, value] : officetest::openpyxlCells(macs)) {
        row2[cell.substr(cell.find('!') + 1)] = value.value;
    }
    EXPECT_EQ(row2, (std::map<std::string, std::string>{{"A2", mac}, {"B2", kUuid}}));
}

TEST_F(ScannerStation, NetworkWritesReportAndALostDeviceShowsBothBoxes) {
    StartStation();
    OpenRecordingPage(0);
    const std::string address = Text(IDC_IP_ADDRESS);
    m_page->SetDlgItemText(IDC_DNS1, "10.99.0.53");
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_NETWORK));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"SetNetInfo: 修改网络参数成功",
                                        "SetNetInfo: 请重新搜索设备以便更新网络参数!"}));
    QCHELPER::DeviceContextPtr found = SearchAgainFor(address);
    ASSERT_TRUE(found);
    EXPECT_EQ(QCHELPER::FieldText(found->record.payload.dns1, sizeof found->record.payload.dns1),
              "10.99.0.53");

    // The device is gone: each write waits its 2 s and says the outcome is unknown.
    m_sim->stop(corvalatest::kSimOfRow[0]);
    m_driver->Prompter().Clear();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_NETWORK));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"SetNetInfo: 修改网络参数超时!结果未知!",
                                        "SetNetInfo: 请重新搜索设备以便更新网络参数!"}));
    m_driver->Prompter().Clear();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_FACTORY));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"SetFactoryInfo: 修改厂商信息超时!结果未知!"});
}

TEST_F(ScannerStation, WritesThatFailAfterAVerificationLeaveNoSilentMarkBehind) {
    VerifyTestServer server(corvalatest::Certificates().serverCert,
                            corvalatest::Certificates().serverKey);
    corvalatest::WriteMobileSettings(IniPath(), server);
    server.reply(kVerifyLoginPath, 200, corvalatest::MobileLoginOk());
    server.reply(kVerifyCheckPath, 200, corvalatest::MobileCheckReply(1));
    StartStation();
    OpenRecordingPage(0);
    HTREEITEM device = Tree().GetSelectedItem();
    ASSERT_TRUE(device);
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_VERIFY_KIND, 0));
    m_page->SetDlgItemText(IDC_UUID, kUuid);
    m_page->SetDlgItemText(IDC_CMEI, kCmei);
    m_page->SetDlgItemText(IDC_DEVICE_KEY, kKey);
    // No device selected: both silent writes fail and show their failure boxes.
    Tree().SelectItem(nullptr);
    ASSERT_FALSE(m_page->GetSelectedDevice());
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_VERIFY));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{std::string("提示: 设备[") + kUuid + "]密钥匹配成功!",
                                        "SetDevKey: 设置设备密钥失败",
                                        "SetFactoryInfo: 修改厂商信息超时!结果未知!"}));
    // The operator's own write afterwards shows every box: no mark was left over.
    Tree().SelectItem(device);
    m_driver->Prompter().Clear();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_FACTORY));
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"SetFactoryInfo: 修改厂商信息成功",
                                        "SetFactoryInfo: 请重新搜索设备以便更新厂商信息!"}));
    m_driver->Prompter().Clear();
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_SET_KEY));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"SetDevKey: 设置设备密钥成功"});
}

}  // namespace
