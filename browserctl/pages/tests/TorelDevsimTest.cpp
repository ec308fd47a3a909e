// The analysis module page end to end: the device engine with the real
// adapter against the device simulator (command 35, ability 33, the live
// picture of the channel) and devsim's analysis module, with the real texts.
// Regions drawn over the snapshot are written to the module and armed on
// the device.

#include <gtest/gtest.h>

#include "browserctl/pages/analysis/TorelCodecs.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/TorelPageFixture.h"

using namespace pages::analysis;

namespace {

class TorelDevsim : public toreltest::TorelPageTest {};

TEST_F(TorelDevsim, RegionsOverTheLivePictureGoToTheModule) {
    pagestest::DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(),
                                   true);
    ASSERT_TRUE(device.ok());
    std::vector<uint8_t> record(toreltest::kRecordBytes, 0);
    record[0] = 2;
    const uint8_t loopback[] = {127, 0, 0, 1};
    std::copy(std::begin(loopback), std::end(loopback), record.begin() + 4 + 4);
    std::copy(std::begin(loopback), std::end(loopback), record.begin() + 4 + 1528 + 4);
    record[4 + 1528 + 1] = 0x01;  // smoke and fire armed on channel 2
    device.SeedRecord(kCmdAnalysis, -1, record);
    device.SeedAbility(33, {2, 0, 0, 0});
    device.NewWrites();

    page = std::make_unique<CDlgTorel>();
    page->SetControl(&device.Control());
    page->SetLogin(device.Login());
    uint8_t devInfo[53] = {};
    page->SetDeviceInfo(devInfo, 4);
    TorelSettings s;
    s.port = module->commandPort();
    s.timeoutMs = 2000;
    page->SetTorelSettings(s);
    driver.RunModal(*page, [&](CDialog& d) {
        auto& p = static_cast<CDlgTorel&>(d);
        driver.PumpUntilIdle();
        EXPECT_TRUE(p.HasBackground());
        EXPECT_NE(Text(p, CDlgTorel::kRead), "T671");  // the engine's own texts
        driver.SelectCombo(p, CDlgTorel::kChannel, 1);
        EXPECT_TRUE(p.HasBackground());
        SelectTab(p, CDlgTorel::kCrossNet);
        driver.SelectCombo(p, CDlgTorel::kColor, 3);
        Polygon(p, {{120, 100}, {560, 140}, {480, 460}, {160, 420}});
        SelectTab(p, CDlgTorel::kCrossLine);
        driver.SelectCombo(p, CDlgTorel::kColor, 9);
        Click(p, {60, 520});
        Click(p, {360, 480});
        DoubleClick(p, {680, 520});
        driver.SelectCombo(p, CDlgTorel::kRuleType, 3);
        driver.Click(p, CDlgTorel::kWrite);
        driver.SelectCombo(p, CDlgTorel::kRuleType, 2);
        driver.Click(p, CDlgTorel::kWrite);
        EXPECT_EQ(module->storedBody(kTorelWriteCrossNet), EncodeCrossNet(p.m_crossNet));
        EXPECT_EQ(module->storedBody(kTorelWriteCrossLine), EncodeCrossLine(p.m_crossLine));
        driver.SelectCombo(p, CDlgTorel::kArmScope, 1);
        driver.Click(p, CDlgTorel::kArm);
        Redraw(p);
        Screenshot(p, "analysis-page-devsim");
        d.EndDialog(IDCANCEL);
    });
    const auto writes = device.NewWrites();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].command, kCmdAnalysis);
    ASSERT_EQ(writes[0].bytes.size(), toreltest::kRecordBytes);
    EXPECT_EQ(writes[0].bytes[4 + 1528], 0xFF);
    EXPECT_EQ(writes[0].bytes[4 + 1528 + 1], 0x01);  // smoke and fire kept
    EXPECT_EQ(writes[0].bytes[4], 0x00);             // channel 1 untouched
}

}  // namespace
