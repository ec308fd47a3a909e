// The module search and module address dialogs headless against devsim's
// analysis module on loopback, with the device record of a fake control.

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <cstring>

#include "browserctl/pages/analysis/CDlgTorelIP.h"
#include "browserctl/pages/analysis/DlgSearchTorel.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "testing/Ports.h"
#include "tools/devsim/AnalysisModule.h"

using namespace pages::analysis;

namespace {

class AnalysisDialogsTest : public pagestest::PagesUiTest {
protected:
    void SetUp() override {
        PagesUiTest::SetUp();
        devsim::AnalysisModuleOptions o;
        o.commandPort = 0;
        o.searchPort = static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
        m_module = std::make_unique<devsim::AnalysisModule>(o);
        std::string error;
        ASSERT_TRUE(m_module->start(&error)) << error;
        m_settings.modulePort = m_module->searchPort();
        m_settings.localPort = static_cast<uint16_t>(orlextest::freeLoopbackPort(SOCK_DGRAM));
        m_settings.broadcast = "127.0.0.1";
        m_settings.setNetTimeoutMs = 1000;
    }
    void TearDown() override {
        m_module.reset();
        PagesUiTest::TearDown();
    }
    // Command 35 with count entries, entry i served by address[i].
    void SeedRecord(uint32_t count, const std::vector<const char*>& addresses) {
        std::vector<uint8_t> record(sizeof(SDK_ANALYSIS_CFG), 0);
        std::memcpy(record.data(), &count, 4);
        for (size_t i = 0; i < addresses.size(); ++i) {
            in_addr a{};
            ::inet_pton(AF_INET, addresses[i], &a);
            std::memcpy(record.data() + 4 + i * 1528 + 4, &a.s_addr, 4);
        }
        record[4 + 1528 * 15 + 1527] = 0x5A;  // a byte no writer touches
        control.SetRecord(kCmdAnalysis, -1, record);
    }
    static std::string Address(CWnd& d, int id) {
        DWORD host = 0;
        static_cast<CIPAddressCtrl*>(d.GetDlgItem(id))->GetAddress(host);
        in_addr a{};
        a.s_addr = htonl(host);
        return inet_ntoa(a);
    }
    static void SetAddress(CWnd& d, int id, const char* text) {
        in_addr a{};
        ::inet_pton(AF_INET, text, &a);
        static_cast<CIPAddressCtrl*>(d.GetDlgItem(id))->SetAddress(ntohl(a.s_addr));
    }

    pagestest::FakePageControl control;
    std::unique_ptr<devsim::AnalysisModule> m_module;
    TorelSearchSettings m_settings;
};

TEST_F(AnalysisDialogsTest, SearchDialogListsAndPicks) {
    DlgSearchTorel dlg(nullptr, &control);
    dlg.m_settings = m_settings;
    const INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        EXPECT_EQ(Text(d, DlgSearchTorel::kRefresh), "T102");
        EXPECT_EQ(Text(d, IDOK), "T713");
        auto* list = static_cast<CListCtrl*>(d.GetDlgItem(DlgSearchTorel::kList));
        ASSERT_EQ(list->GetItemCount(), 1);
        EXPECT_EQ(list->GetItemText(0, 0).str(), "127.0.0.1");
        EXPECT_EQ(list->GetItemText(0, 3).str(), "001A2B3C4D5E");
        Screenshot(d, "analysis-search");
        // OK without a selection leaves the dialog open.
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        EXPECT_TRUE(d.IsWindowVisible());
        list->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
        d.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(dlg.m_result.str(), "127.0.0.1");
}

TEST_F(AnalysisDialogsTest, AddressDialogChangesTheModuleAndTheRecord) {
    SeedRecord(2, {"10.0.0.9", "127.0.0.1"});
    const std::vector<uint8_t> before = *control.Record(kCmdAnalysis, -1);
    CDlgTorelIP dlg;
    dlg.m_control = &control;
    dlg.m_channel = 1;
    dlg.m_settings = m_settings;
    driver.RunModal(dlg, [&](CDialog& d) {
        EXPECT_EQ(Address(d, CDlgTorelIP::kCurrentIp), "127.0.0.1");
        EXPECT_EQ(Address(d, CDlgTorelIP::kNewIp), "127.0.0.1");
        EXPECT_EQ(Address(d, CDlgTorelIP::kCurrentGateway), "127.0.0.254");
        EXPECT_EQ(Text(d, CDlgTorelIP::kMac), "001A2B3C4D5E");
        EXPECT_EQ(Text(d, CDlgTorelIP::kUser), "admin");
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgTorelIP::kCurrentIp));
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, IDOK));
        Screenshot(d, "analysis-module-address");
        d.SetDlgItemText(CDlgTorelIP::kWait, "1");

        // A MAC with separators is refused before anything is sent.
        d.SetDlgItemText(CDlgTorelIP::kMac, "00-1A-2B-3C-4D-5E");
        SetAddress(d, CDlgTorelIP::kNewIp, "127.0.0.3");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgTorelIP::kSave, BN_CLICKED), 0);
        EXPECT_EQ(m_module->currentIp(), "127.0.0.1");
        EXPECT_TRUE(control.CallsOf("set").empty());

        // Twelve digits with blanks around them are taken.
        d.SetDlgItemText(CDlgTorelIP::kMac, "  001A2B3C4D5E ");
        d.SendMessage(WM_COMMAND, MAKEWPARAM(CDlgTorelIP::kSave, BN_CLICKED), 0);
        EXPECT_EQ(m_module->currentIp(), "127.0.0.3");
        EXPECT_EQ(Address(d, CDlgTorelIP::kCurrentIp), "127.0.0.3");
        d.EndDialog(IDCANCEL);
    });
    EXPECT_TRUE(dlg.m_changed);
    const auto sets = control.CallsOf("set");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].id, kCmdAnalysis);
    EXPECT_EQ(sets[0].channel, -1);
    const std::vector<uint8_t>& after = sets[0].bytes;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 4 + 1528 + 4, after.begin() + 4 + 1528 + 8),
              (std::vector<uint8_t>{127, 0, 0, 3}));
    EXPECT_EQ(pagestest::Diff(before, after), (std::vector<int>{4 + 1528 + 7}));
}

TEST_F(AnalysisDialogsTest, AddressDialogWithoutItsEntryTouchesNothing) {
    SeedRecord(1, {"127.0.0.1"});
    CDlgTorelIP dlg;
    dlg.m_control = &control;
    dlg.m_channel = 1;  // beyond the record's count
    dlg.m_settings = m_settings;
    driver.RunModal(dlg, [&](CDialog& d) {
        EXPECT_EQ(Address(d, CDlgTorelIP::kCurrentIp), "0.0.0.0");
        EXPECT_EQ(Text(d, CDlgTorelIP::kMac), "");
        d.EndDialog(IDCANCEL);
    });
    EXPECT_FALSE(dlg.m_changed);
    EXPECT_TRUE(control.CallsOf("set").empty());
}

}  // namespace
