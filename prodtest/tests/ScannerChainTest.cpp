// The configuration page's scanner chain opened alone (no devices): Enter
// focus by focus as a barcode scanner types (text, Enter), the verification
// kind and its remembered check box, the verify command against the neutral
// test service, the MAC workbook's check box, and the writes' boxes when no
// device is selected.

#include <gtest/gtest.h>

#include "VerifyPageSupport.h"
#include "prodtest/CMacWorkbook.h"
#include "prodtest/CScannerChain.h"
#include "prodtest/Resource.h"

namespace {

using corvalatest::kVerifyCheckPath;
using corvalatest::kVerifyLoginPath;
using corvalatest::VerifyTestServer;
using mfc::CUiDriver;

class ScannerChainPage : public corvalatest::VerifyPageTest {
protected:
    void TearDown() override {
        VerifyPageTest::TearDown();
        g_VerifyKind = QCHELPER::kVerifyKindNeutral;
        g_RememberAutoVerify = 0;
        g_MacWorkbookPath.clear();
    }
    // What a scanner does in the focused control: its text, then Enter.
    void Scan(const std::string& text) {
        const int id = FocusId();
        ASSERT_NE(id, 0);
        if (!text.empty()) {
            ASSERT_TRUE(m_driver->Type(*m_page, id, text));
        }
        ASSERT_TRUE(m_driver->PressKey(*m_page, id, VK_RETURN));
        m_driver->PumpUntilIdle();
    }
    int FocusId() {
        CWnd* focus = CWnd::GetFocus();
        return focus && focus->GetParent() == m_page.get() ? focus->GetDlgCtrlID() : 0;
    }
    std::string Text(int id) { return CUiDriver::Text(*m_page, id).str(); }
    std::vector<std::string> BoxTexts() {
        std::vector<std::string> texts;
        for (const auto& box : Boxes()) {
            texts.push_back(box.caption + ": " + box.text);
        }
        return texts;
    }
};

TEST_F(ScannerChainPage, WithoutAutomaticVerificationEnterWalksTheBoxesAndButtons) {
    OpenPage();
    ASSERT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_VERIFY), BST_UNCHECKED);
    ASSERT_TRUE(m_driver->Focus(*m_page, IDC_UUID));
    Scan("QEL0123456789AB");
    EXPECT_EQ(FocusId(), IDC_CMEI);
    EXPECT_TRUE(m_page->m_commands.empty());  // nothing sent
    Scan("CMEI8800123");
    EXPECT_EQ(FocusId(), IDC_SET_FACTORY);
    EXPECT_TRUE(m_page->m_commands.empty());
    // The modify button: the factory data go (no device: the failure box), on to the key.
    Scan("");
    EXPECT_EQ(m_page->Marks(IDC_SET_FACTORY), std::vector<bool>{false});
    EXPECT_EQ(FocusId(), IDC_DEVICE_KEY);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"SetFactoryInfo: 修改厂商信息超时!结果未知!"});
    Scan("K3y-77aa");
    EXPECT_EQ(FocusId(), IDC_SET_KEY);
    Scan("");
    EXPECT_EQ(m_page->Marks(IDC_SET_KEY), std::vector<bool>{false});
    EXPECT_EQ(BoxTexts().back(), "SetDevKey: 设置设备密钥失败");
    // Enter anywhere else does nothing; it never closes the page.
    m_page->m_commands.clear();
    ASSERT_TRUE(m_driver->Focus(*m_page, IDC_MAC));
    Scan("02-00-00-00-00-0A");
    EXPECT_EQ(FocusId(), IDC_MAC);
    EXPECT_TRUE(m_page->m_commands.empty());
    EXPECT_TRUE(m_page->IsWindowVisible());
}

TEST_F(ScannerChainPage, VerificationKindIsKeptForTheRunAndTheAutoVerifyBoxRemembered) {
    OpenPage();
    EXPECT_EQ(Text(IDC_VERIFY_KIND), "中性");  // the neutral service at program start
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_VERIFY_KIND, 0));
    EXPECT_EQ(g_VerifyKind, QCHELPER::kVerifyKindMobile);
    EXPECT_TRUE(Boxes().empty());  // 1115 unchecked: no workbook asked for
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_AUTO_SAVE_MAC));
    ASSERT_TRUE(m_driver->Check(*m_page, IDC_AUTO_VERIFY, BST_CHECKED));
    EXPECT_TRUE(CUiDriver::IsEnabled(*m_page, IDC_AUTO_SAVE_MAC));
    ClosePage();
    EXPECT_EQ(g_RememberAutoVerify, 1);

    OpenPage();
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Text(IDC_VERIFY_KIND), "移动");
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_VERIFY), BST_CHECKED);
    EXPECT_TRUE(CUiDriver::IsEnabled(*m_page, IDC_AUTO_SAVE_MAC));  // the posted click ran
    // Choosing the mobile kind again asks for the verification workbook; a
    // cancelled dialog loads nothing.
    m_driver->Prompter().Answer(IDCANCEL);
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_VERIFY_KIND, 0));
    std::vector<mfc::PromptRequest> prompts = Boxes();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].kind, mfc::PromptRequest::FileOpen);
    EXPECT_EQ(prompts[0].filter, "Excel File(*.xlsx)|*.xlsx|Excel 97-2003 File(*.xls)|*.xls||");
    // Unchecking 1115 disables 1120 and 1056 again.
    ASSERT_TRUE(m_driver->Check(*m_page, IDC_AUTO_VERIFY, BST_UNCHECKED));
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_AUTO_SAVE_MAC));
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_WRITE_MAC_FILE));
}

TEST_F(ScannerChainPage, AutomaticVerificationFromTheUuidBox) {
    VerifyTestServer server;
    UseNeutral(server);
    server.reply(kVerifyLoginPath, 200, R"({"code":0})");
    server.reply(kVerifyCheckPath, 200, R"({"code":0})");
    OpenPage();
    ASSERT_TRUE(m_driver->Check(*m_page, IDC_AUTO_VERIFY, BST_CHECKED));
    m_page->m_commands.clear();
    // Neutral, an empty UUID box: nothing.
    ASSERT_TRUE(m_driver->Focus(*m_page, IDC_UUID));
    Scan("");
    EXPECT_TRUE(m_page->m_commands.empty());
    EXPECT_TRUE(server.requests().empty());
    // With a UUID: the verify command, then the factory data without their
    // success box (no device here: the failure box shows, as failures do).
    const std::string caption = Text(IDC_VERIFY);
    Scan("QEL0123456789AB");
    EXPECT_EQ(m_page->Marks(IDC_VERIFY), std::vector<bool>{false});
    EXPECT_EQ(server.requests(kVerifyCheckPath).size(), 1u);
    EXPECT_EQ(server.requests(kVerifyCheckPath)[0].body, "mac_id=QEL0123456789AB");
    EXPECT_EQ(m_page->Marks(IDC_SET_FACTORY), std::vector<bool>{true});
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"提示: 设备[QEL0123456789AB]密钥匹配成功!",
                                                    "SetFactoryInfo: 修改厂商信息超时!结果未知!"}));
    EXPECT_EQ(Text(IDC_VERIFY), caption);  // the "..." is gone again

    // Mobile without a loaded verification workbook: the boxes stay, nothing is posted.
    m_page->m_commands.clear();
    ASSERT_TRUE(m_driver->SelectCombo(*m_page, IDC_VERIFY_KIND, 0));  // file dialog cancelled
    m_page->SetDlgItemText(IDC_CMEI, "C-before");
    ASSERT_TRUE(m_driver->Focus(*m_page, IDC_UUID));
    Scan("");
    EXPECT_EQ(Text(IDC_CMEI), "C-before");
    EXPECT_TRUE(m_page->Marks(IDC_VERIFY).empty());
}

TEST_F(ScannerChainPage, MacCheckBoxCancelledOrUncheckedForgetsTheWorkbook) {
    OpenPage();
    ASSERT_TRUE(m_driver->Check(*m_page, IDC_AUTO_VERIFY, BST_CHECKED));
    // Checking 1120 asks for the workbook; cancelled, 1120 is unchecked again.
    m_driver->Prompter().Answer(IDCANCEL);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUTO_SAVE_MAC));
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_SAVE_MAC), BST_UNCHECKED);
    EXPECT_FALSE(CUiDriver::IsVisible(*m_page, IDC_WRITE_MAC_FILE));
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].kind, mfc::PromptRequest::FileOpen);
    EXPECT_EQ(g_MacWorkbookPath, "");

    // A remembered workbook, the box unchecked: the button hides, the path goes.
    ClosePage();
    g_MacWorkbookPath = m_folder->file("macs.xlsx");
    OpenPage();  // Excel is not registered here: nothing taken up
    m_page->CheckDlgButton(IDC_AUTO_SAVE_MAC, BST_CHECKED);
    m_page->GetDlgItem(IDC_WRITE_MAC_FILE)->ShowWindow(SW_SHOW);
    ASSERT_TRUE(m_driver->Click(*m_page, IDC_AUTO_SAVE_MAC));
    EXPECT_EQ(CUiDriver::CheckState(*m_page, IDC_AUTO_SAVE_MAC), BST_UNCHECKED);
    EXPECT_FALSE(CUiDriver::IsVisible(*m_page, IDC_WRITE_MAC_FILE));
    EXPECT_EQ(g_MacWorkbookPath, "");
    // The write-MAC button without a workbook does nothing.
    m_driver->Prompter().Clear();
    m_page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_WRITE_MAC_FILE, BN_CLICKED), 0);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ScannerChainPage, WritesWithoutADeviceSendNothingAndSayTheOutcomeIsUnknown) {
    OpenPage();
    m_page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_NETWORK, BN_CLICKED), 0);
    EXPECT_EQ(BoxTexts(),
              (std::vector<std::string>{"SetNetInfo: 修改网络参数超时!结果未知!",
                                        "SetNetInfo: 请重新搜索设备以便更新网络参数!"}));
    std::vector<mfc::PromptRequest> boxes = Boxes();
    EXPECT_EQ(boxes[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
    EXPECT_EQ(boxes[1].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    m_driver->Prompter().Clear();
    m_page->SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SET_FACTORY, BN_CLICKED), 0);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"SetFactoryInfo: 修改厂商信息超时!结果未知!"});
}

}  // namespace
