// The split chooser on an engine bound to the main panel's dialog 201 (a
// plain dialog here, on the scripted adapter), and the page tab control.

#include <gtest/gtest.h>

#include "PanelTestEnvironment.h"

#include <memory>
#include <string>

#include "../core/FakeSdk.h"
#include "PanelTestHost.h"
#include "browserctl/panel/CSptWnd.h"
#include "browserctl/panel/CTabCtrlEx.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"

namespace {

class ChooserTest : public ::testing::Test {
protected:
    void SetUp() override {
        mfc::CUiDriver::EnsureApplication();
        m_driver = std::make_unique<mfc::CUiDriver>();
        m_host = std::make_unique<kq410test::CPanelTestHost>(kq410test::BorrowedAdapter(&m_sdk));
        ASSERT_TRUE(m_driver->OpenModeless(m_control, 9503));
        m_control.MoveWindow(0, 0, 820, 640);
        ASSERT_TRUE(m_panel.Create(201, &m_control));
        m_panel.MoveWindow(0, 0, 800, 600);
        m_panel.ShowWindow(SW_SHOW);
        m_host->controlWindow = m_control.m_hWnd;
        m_host->BindEngine(m_panel.m_hWnd);
        ASSERT_TRUE(m_engine().IsInitialised());
        // What the control's drawing does: the panel's area becomes the pane area.
        CRect client;
        m_panel.GetClientRect(&client);
        ASSERT_EQ(m_engine().SetPaneArea(m_panel.m_hWnd, client), 1);
        ASSERT_TRUE(m_chooser.Create(CSptWnd::kDialogId, &m_panel));
        m_chooser.SetControl(m_host.get());
    }
    void TearDown() override {
        m_chooser.DestroyWindow();
        m_host->ResetEngine();
        m_panel.DestroyWindow();
        m_control.DestroyWindow();
        for (const auto& f : m_driver->Failures()) {
            ADD_FAILURE() << f;
        }
        m_driver.reset();
    }
    CCtl& m_engine() { return m_host->GetEngine(); }

    kq410test::CFakeSdk m_sdk;
    std::unique_ptr<mfc::CUiDriver> m_driver;
    std::unique_ptr<kq410test::CPanelTestHost> m_host;
    CDialog m_control;
    CDialog m_panel;
    CSptWnd m_chooser;
};

TEST_F(ChooserTest, AButtonLaysOutItsSplitAndHidesTheChooser) {
    struct Row {
        int button;
        int split;
        int panes;
    };
    const Row rows[] = {{1267, 16, 16}, {1260, 4, 4}, {1264, 108, 8}, {1270, 36, 36}};
    for (const Row& row : rows) {
        m_chooser.ShowWindow(SW_SHOW);
        ASSERT_TRUE(m_driver->Click(m_chooser, row.button)) << row.button;
        m_driver->PumpUntilIdle();
        EXPECT_EQ(m_engine().GetSplitCode(), row.split) << row.button;
        EXPECT_FALSE(m_chooser.IsWindowVisible()) << row.button;
        for (int p = 0; p < 36; ++p) {
            EXPECT_EQ(::IsWindowVisible(::GetDlgItem(m_panel.m_hWnd, 601 + p)) != 0, p < row.panes)
                << row.button << " pane " << p;
        }
    }
}

TEST_F(ChooserTest, DeactivationHidesWithoutALayoutChange) {
    ASSERT_EQ(m_engine().SetSplitMode(9), 1);
    m_chooser.MoveWindow(100, 100, 178, 78);
    m_chooser.ShowWindow(SW_SHOW);
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(mfc::CUiDriver::Screenshot(
        m_chooser, std::string(KQ410_SCREENSHOT_DIR) + "/split_chooser.png"));
    m_chooser.SendMessage(WM_ACTIVATE, WA_INACTIVE, 0);
    EXPECT_FALSE(m_chooser.IsWindowVisible());
    EXPECT_EQ(m_engine().GetSplitCode(), 9);
}

TEST(TabCtrlExTest, PagesShownOneAtATime) {
    mfc::CUiDriver::EnsureApplication();
    mfc::CUiDriver driver;
    CDialog holder;
    ASSERT_TRUE(driver.OpenModeless(holder, 9502));
    CTabCtrlEx tabs;
    ASSERT_TRUE(tabs.SubclassDlgItem(9510, &holder));
    auto page = [&](int k) { return holder.GetDlgItem(9511 + k); };
    auto visible = [&] {
        std::string shown;
        for (int k = 0; k < 3; ++k) {
            shown += page(k)->IsWindowVisible() ? '1' : '0';
        }
        return shown;
    };
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(tabs.AddPage(k, page(k)->m_hWnd, CString(("tab " + std::to_string(k)).c_str())),
                  1);
    }
    EXPECT_EQ(tabs.GetItemCount(), 3);
    EXPECT_EQ(tabs.GetPageCount(), 3);
    EXPECT_EQ(visible(), "100");
    // Each page sits in the display area of the tabs.
    CRect area;
    tabs.GetClientRect(&area);
    tabs.AdjustRect(FALSE, &area);
    tabs.ClientToScreen(&area);
    CRect placed;
    page(2)->GetWindowRect(&placed);
    EXPECT_EQ(placed, area);

    // The user picks tab 2, then tab 1: one page at a time.
    CRect tab;
    ASSERT_TRUE(tabs.GetItemRect(2, &tab));
    ASSERT_TRUE(driver.ClickAt(tabs, tab.CenterPoint()));
    driver.PumpUntilIdle();
    EXPECT_EQ(visible(), "001");
    ASSERT_TRUE(tabs.GetItemRect(1, &tab));
    ASSERT_TRUE(driver.ClickAt(tabs, tab.CenterPoint()));
    driver.PumpUntilIdle();
    EXPECT_EQ(visible(), "010");
    // A page inserted in front of the others is hidden; the first page shows.
    EXPECT_EQ(tabs.AddPage(0, page(1)->m_hWnd, CString("again")), 1);
    EXPECT_EQ(tabs.GetItemCount(), 4);
    tabs.UnsubclassWindow();
    holder.DestroyWindow();
}

}  // namespace
