// The LAN device search against devsim in a station namespace: two devices,
// each at an address of its own, answer all three probes (with duplicates,
// a foreign client id, a foreign UUID, oversized and unsolicited datagrams
// mixed in); 128 records stop the later probes; the dialog lists the rows,
// returns the chosen one, offers only the probes the device's ability 41
// announces, and a second press stops without rows. Needs root (skipped
// otherwise).

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

#include "browserctl/core/CCtl.h"
#include "browserctl/dialogs/CDlgSearchDev.h"
#include "browserctl/dialogs/DeviceSearch.h"
#include "browserctl/pages/engine/CCtlPageControl.h"
#include "browserctl/dialogs/LanProbes.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/tests/UiTestBase.h"
#include "testing/DevsimLab.h"
#include "testing/NetnsLab.h"

// Ends the Qt application after the last test of the program.
static auto* const g_uiEnvironment = ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);

namespace {

using lansearch::CLanProbes;
using lansearch::LanProbeSettings;
using lansearch::SearchRecord;
using orlextest::DevsimLab;
using orlextest::NetnsLab;

const std::vector<std::string> kDiscovery = {"--hds-port", "50101", "--wsd-port", "3702"};

std::vector<std::string> TwoDevices() {
    return {"id0=0x1000 id1=0x2000 name=cam-a uuid=UUID-A mac=02-00-00-00-00-0A port=37777 ip=" +
                NetnsLab::deviceAddr(0),
            "id0=0x1001 id1=0x2001 name=cam-b uuid=UUID-B mac=02-00-00-00-00-0B port=37777 ip=" +
                NetnsLab::extraDeviceAddr(0)};
}

class LanSearchNetnsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!NetnsLab::available()) {
            GTEST_SKIP() << "needs root for network namespaces";
        }
        if (::access(NetnsLab::buildProgram("devsim").c_str(), X_OK) != 0) {
            GTEST_SKIP() << "devsim is not built";
        }
        m_lab = std::make_unique<NetnsLab>(1);
        ASSERT_TRUE(m_lab->ok());
        ASSERT_TRUE(m_lab->addDeviceAddrs(0, 1));
    }
    void TearDown() override {
        m_sims.reset();
        m_lab.reset();
    }
    void Start(const std::vector<std::string>& lines, const std::vector<std::string>& extra,
               const std::vector<std::vector<std::string>>& lineExtra = {}) {
        std::vector<std::string> args = kDiscovery;
        args.insert(args.end(), extra.begin(), extra.end());
        m_sims = std::make_unique<DevsimLab>(*m_lab, lines, args, lineExtra);
        ASSERT_TRUE(m_sims->ok());
    }
    static std::vector<const SearchRecord*> OfKind(const std::vector<SearchRecord>& all, int kind) {
        std::vector<const SearchRecord*> out;
        for (const SearchRecord& r : all) {
            if (r.kind == kind) {
                out.push_back(&r);
            }
        }
        std::sort(out.begin(), out.end(), [](const SearchRecord* a, const SearchRecord* b) {
            return std::strcmp(a->address, b->address) < 0;
        });
        return out;
    }

    std::unique_ptr<NetnsLab> m_lab;
    std::unique_ptr<DevsimLab> m_sims;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_searching{true};
};

TEST_F(LanSearchNetnsTest, EveryProbeFindsEveryDeviceOnce) {
    Start(TwoDevices(),
          {"--fault", "dup", "--fault", "hds-foreign-id", "--fault", "wsd-foreign-uuid", "--fault",
           "oversized", "--fault", "wsd-unsolicited"},
          {{}, {"--fault", "wsd-no-port"}});
    CLanProbes probes(LanProbeSettings{}, m_stop, m_searching);
    EXPECT_EQ(probes.RunBroadcast(), 2);
    EXPECT_EQ(probes.RunHds(), 2);
    EXPECT_EQ(probes.RunWsDiscovery(), 2);
    const auto& all = probes.Records();
    ASSERT_EQ(all.size(), 6U);

    const auto broadcast = OfKind(all, lansearch::kBroadcast);
    ASSERT_EQ(broadcast.size(), 2U);
    EXPECT_STREQ(broadcast[0]->address, NetnsLab::deviceAddr(0).c_str());
    EXPECT_STREQ(broadcast[0]->name, "cam-a");
    EXPECT_EQ(broadcast[0]->port, 37777);
    EXPECT_STREQ(broadcast[0]->mac, "02-00-00-00-00-0A");
    EXPECT_STREQ(broadcast[1]->address, NetnsLab::extraDeviceAddr(0).c_str());

    const auto hds = OfKind(all, lansearch::kHds);
    ASSERT_EQ(hds.size(), 2U);
    EXPECT_STREQ(hds[0]->deviceId, "UUID-A");
    EXPECT_STREQ(hds[1]->deviceId, "UUID-B");
    EXPECT_STREQ(hds[1]->name, "cam-b");
    EXPECT_EQ(hds[0]->port, 80);
    EXPECT_STREQ(hds[1]->mac, "02-00-00-00-00-0B");  // sent with ":"

    const auto wsd = OfKind(all, lansearch::kWsDiscovery);
    ASSERT_EQ(wsd.size(), 2U);
    EXPECT_STREQ(wsd[0]->address, NetnsLab::deviceAddr(0).c_str());
    EXPECT_EQ(wsd[0]->port, 8080);
    EXPECT_STREQ(wsd[1]->address, NetnsLab::extraDeviceAddr(0).c_str());
    EXPECT_EQ(wsd[1]->port, 80);  // XAddrs without a port
    EXPECT_STREQ(wsd[1]->servicePath, "onvif/device_service");
    for (const SearchRecord& r : all) {
        EXPECT_EQ(std::strstr(r.address, "10.99.9."), nullptr) << r.address;  // foreign answers
    }
}

TEST_F(LanSearchNetnsTest, OneHundredTwentyEightRecordsStopTheLaterProbes) {
    std::vector<std::string> args = kDiscovery;
    args.insert(args.end(), {"--reply-spacing-us", "100"});
    m_sims = std::make_unique<DevsimLab>(*m_lab, 130, args);
    ASSERT_TRUE(m_sims->ok());
    CLanProbes probes(LanProbeSettings{}, m_stop, m_searching);
    EXPECT_EQ(probes.RunBroadcast(), 128);
    EXPECT_EQ(probes.RunHds(), 0);
    EXPECT_EQ(probes.RunWsDiscovery(), 0);
    EXPECT_EQ(probes.Records().size(), 128U);
}

// The page services of a control without a device: texts in the engine's
// language; ability 41 as the test sets it.
class AbilityPageControl : public CCtlPageControl {
public:
    explicit AbilityPageControl(CCtl& engine) : CCtlPageControl(engine, {}) {}
    int QueryDevAbility(int, int type, void* buffer, int size, int* returned) override {
        if (type != 41 || m_ability.empty()) {
            return -1;
        }
        const size_t n = std::min(m_ability.size(), static_cast<size_t>(size));
        std::memcpy(buffer, m_ability.data(), n);
        *returned = static_cast<int>(n);
        return 1;
    }
    std::vector<uint8_t> m_ability;
};

CtlAdapterFactory NoAdapter() {
    CtlAdapterFactory f;
    f.create = [](int) -> CSDKBase* { return nullptr; };
    f.destroy = [](CSDKBase*) {};
    return f;
}

class SearchDialogTest : public LanSearchNetnsTest {
protected:
    void SetUp() override {
        LanSearchNetnsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        mfc::CUiDriver::EnsureApplication();
        m_driver = std::make_unique<mfc::CUiDriver>();
        m_engine = std::make_unique<CCtl>(nullptr, NoAdapter());
        m_engine->SetLanguage(0);
        m_control = std::make_unique<AbilityPageControl>(*m_engine);
    }
    void TearDown() override {
        m_driver.reset();
        m_control.reset();
        m_engine.reset();
        LanSearchNetnsTest::TearDown();
    }
    // Ability 41 with the probe bits (word at 2) of the device.
    void AbilityBits(uint16_t bits) {
        std::vector<uint8_t> ability(24, 0);
        ability[2] = static_cast<uint8_t>(bits & 0xFF);
        ability[3] = static_cast<uint8_t>(bits >> 8);
        m_control->m_ability = ability;
    }
    std::unique_ptr<CDlgSearchDev> NewDialog() {
        auto dialog = std::make_unique<CDlgSearchDev>();
        dialog->SetControl(m_control.get());
        dialog->SetLogin(7);
        dialog->m_settings = LanProbeSettings{};
        return dialog;
    }
    CListCtrl& List(CDialog& d) {
        return *static_cast<CListCtrl*>(mfc::CUiDriver::Item(d, CDlgSearchDev::kList));
    }

    std::unique_ptr<mfc::CUiDriver> m_driver;
    std::unique_ptr<CCtl> m_engine;
    std::unique_ptr<AbilityPageControl> m_control;
};

TEST_F(SearchDialogTest, ListsTheDevicesAndReturnsTheChosenOne) {
    Start(TwoDevices(), {}, {{}, {"--fault", "wsd-no-port"}});
    AbilityBits((1U << 0) | (1U << 13));  // broadcast and WS-Discovery, no HDS
    auto dialog = NewDialog();
    int rows = 0;
    const INT_PTR result = m_driver->RunModal(*dialog, [&](CDialog& d) {
        auto& self = static_cast<CDlgSearchDev&>(d);
        auto* filter = static_cast<CComboBox*>(mfc::CUiDriver::Item(d, CDlgSearchDev::kFilter));
        ASSERT_EQ(filter->GetCount(), 3);
        EXPECT_EQ(filter->GetItemData(0), 5U);  // "All": the union of the offered bits
        EXPECT_EQ(filter->GetItemData(1), 1U);
        EXPECT_EQ(filter->GetItemData(2), 4U);
        EXPECT_EQ(self.ProbeMask(), 5);
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !self.Searching(); }, 20000));
        rows = List(d).GetItemCount();
        mfc::CUiDriver::Screenshot(d, std::string(KQ410_SCREENSHOT_DIR) + "/searchdev_chs.png");
        // The WS-Discovery row of the second device.
        for (int row = 0; row < rows; ++row) {
            if (List(d).GetItemText(row, 2).str() == NetnsLab::extraDeviceAddr(0) &&
                List(d).GetItemText(row, 3).str() == "80") {
                List(d).SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED,
                                     LVIS_SELECTED | LVIS_FOCUSED);
            }
        }
        m_driver->Click(d, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(rows, 4);  // two devices, two probes each
    EXPECT_EQ(dialog->m_address.str(), NetnsLab::extraDeviceAddr(0));
    EXPECT_EQ(dialog->m_port.str(), "80");
    EXPECT_EQ(dialog->m_kind, lansearch::kWsDiscovery);
    EXPECT_EQ(dialog->m_extra.str(), "onvif/device_service");
    EXPECT_FALSE(dialog->WorkerRunning());
    EXPECT_TRUE(m_driver->Failures().empty());

    // In English, searched again on opening; the rows as before.
    m_engine->SetLanguage(1);
    auto english = NewDialog();
    m_driver->RunModal(*english, [&](CDialog& d) {
        auto& self = static_cast<CDlgSearchDev&>(d);
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !self.Searching(); }, 20000));
        EXPECT_EQ(List(d).GetItemCount(), 4);
        mfc::CUiDriver::Screenshot(d, std::string(KQ410_SCREENSHOT_DIR) + "/searchdev_eng.png");
        m_driver->Click(d, IDCANCEL);
    });
}

TEST_F(SearchDialogTest, ASecondPressStopsWithoutRowsAndClosingWaits) {
    Start(TwoDevices(), {"--fault", "late=300"});
    AbilityBits((1U << 0) | (1U << 13) | (1U << 15));
    auto dialog = NewDialog();
    dialog->m_settings.broadcastWindowMs = 2000;
    const INT_PTR result = m_driver->RunModal(*dialog, [&](CDialog& d) {
        auto& self = static_cast<CDlgSearchDev&>(d);
        ASSERT_TRUE(self.Searching());
        m_driver->Click(d, CDlgSearchDev::kSearchButton);
        EXPECT_FALSE(self.Searching());
        EXPECT_FALSE(self.WorkerRunning());
        m_driver->PumpUntil([] { return false; }, 600);  // the late answers come and go
        EXPECT_EQ(List(d).GetItemCount(), 0);
        // A new search, closed while it runs: the close waits for the worker.
        m_driver->Click(d, CDlgSearchDev::kSearchButton);
        EXPECT_TRUE(self.Searching());
        m_driver->Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(dialog->WorkerRunning());
}

TEST_F(SearchDialogTest, WithoutTheAbilityNothingIsSearched) {
    Start(TwoDevices(), {});  // no ability 41
    auto dialog = NewDialog();
    const INT_PTR result = m_driver->RunModal(*dialog, [&](CDialog& d) {
        auto& self = static_cast<CDlgSearchDev&>(d);
        auto* filter = static_cast<CComboBox*>(mfc::CUiDriver::Item(d, CDlgSearchDev::kFilter));
        EXPECT_EQ(filter->GetCount(), 1);
        EXPECT_EQ(self.ProbeMask(), 0);
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !self.Searching(); }, 5000));
        EXPECT_EQ(List(d).GetItemCount(), 0);
        m_driver->Click(d, IDOK);  // no row chosen: nothing happens
        EXPECT_TRUE(self.IsModal());
        m_driver->Click(d, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SearchDialogTest, ThePagesSearchButtonFillsAddressAndPort) {
    Start(TwoDevices(), {});
    AbilityBits(1U << 0);
    CDialog page(9391);
    ASSERT_TRUE(m_driver->OpenModeless(page, 9391));
    m_driver->ExpectModal(CDlgSearchDev::IDD, [&](CDialog& d) {
        auto& self = static_cast<CDlgSearchDev&>(d);
        ASSERT_TRUE(m_driver->PumpUntil([&] { return !self.Searching(); }, 20000));
        for (int row = 0; row < List(d).GetItemCount(); ++row) {
            if (List(d).GetItemText(row, 1).str() == "cam-b") {
                List(d).SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
            }
        }
        m_driver->Click(d, IDOK);
    });
    EXPECT_EQ(RunDeviceSearch(page, m_control.get(), 7, 783, 588), IDOK);
    DWORD address = 0;
    static_cast<CIPAddressCtrl*>(mfc::CUiDriver::Item(page, 783))->GetAddress(address);
    EXPECT_EQ(address, 0x0A630101U);  // 10.99.1.1
    EXPECT_EQ(mfc::CUiDriver::Text(page, 588).str(), "37777");
    // Cancelled: the controls stay.
    page.SetDlgItemText(588, "1");
    m_driver->ExpectModal(CDlgSearchDev::IDD, [&](CDialog& d) { m_driver->Click(d, IDCANCEL); });
    EXPECT_EQ(RunDeviceSearch(page, m_control.get(), 7, 783, 588), IDCANCEL);
    EXPECT_EQ(mfc::CUiDriver::Text(page, 588).str(), "1");
    page.DestroyWindow();
    EXPECT_TRUE(m_driver->Failures().empty());
}

}  // namespace
