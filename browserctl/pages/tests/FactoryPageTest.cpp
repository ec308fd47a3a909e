// The factory settings page (page 97): the sensor and profile lists as
// ability 150 allows them, the save question answered yes and no, and a
// refused write that keeps the window (the bad-pixel test: BadPixelThreadTest).

#include <vector>

#include "bedrock/ByteOrder.h"
#include "tools/devsim/Simulator.h"
#include "browserctl/pages/frame/CDlgNote.h"
#include "browserctl/pages/system/BadPixelWorkers.h"
#include "browserctl/pages/system/CDlgCfgSuper.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using S = CDlgCfgSuper;

std::vector<uint8_t> Ability150(uint8_t flags, uint32_t sensors, uint8_t profiles) {
    std::vector<uint8_t> a(S::kAbilityBytes, 0);
    a[0] = flags;
    ORLEX::Bytes::storeLE32(a.data() + 4, sensors);
    a[12] = profiles;
    return a;
}

std::vector<uint8_t> FactoryRecord(int8_t profile, int8_t sensor) {
    std::vector<uint8_t> r(S::kRecordBytes, 0x33);
    r[0] = static_cast<uint8_t>(profile);
    r[1] = static_cast<uint8_t>(sensor);
    return r;
}

const std::string kSaveQuestion = "strTishi|NeedRebootSet|48";

class FactoryPageTest : public PageHarnessTest {
protected:
    void RunFactory(PageCase& c, const std::vector<uint8_t>& ability,
                    const std::vector<uint8_t>& record, std::vector<int> closed) {
        auto device = MakeMemoryDevice();
        auto& fake = dynamic_cast<FakePageControl&>(device->Control());
        c.pageId = S::kPageId;
        c.seed = [ability, record](HarnessDevice& d) {
            d.SeedAbility(150, ability);
            d.SeedRecord(S::kCommand, -1, record);
        };
        Run(c, *device);
        EXPECT_EQ(fake.closedWith, closed);
    }
};

TEST_F(FactoryPageTest, TwoSensorsSortedAndNoProfile) {
    PageCase c;
    c.name = "ability 0x05 with sensors 0 and 29";
    c.shown = {ExpectSelection(S::kSensorCombo, 1), ExpectText(S::kSensorCombo, "LG_2810"),
               ExpectEnabled(S::kSensorCombo, true), ExpectEnabled(S::kProfileCombo, false),
               ExpectVisible(S::kTestId, true)};
    c.edits = {SelectItem(S::kSensorCombo, 0)};
    c.edited = {ExpectText(S::kSensorCombo, "APTINA_9P031_DC_1080P_CONTINUES")};
    c.saveButton = S::kSaveId;
    c.writes = {{S::kCommand, -1, {1}}};  // sensor 29 -> 0; the profile byte untouched
    c.boxes = {kSaveQuestion};
    c.screenshot = "factory_page";
    RunFactory(c, Ability150(0x05, 0x20000001u, 0x07), FactoryRecord(2, 29), {3});
}

TEST_F(FactoryPageTest, SaveQuestionAndWriteResults) {
    struct Case {
        const char* name;
        int answer;
        bool failWrite;
        std::vector<ExpectedWrite> writes;
        std::vector<std::string> boxes;
        std::vector<int> closed;
    };
    const Case cases[] = {
        {"a sensor outside the list saves the first item",
         IDYES,
         false,
         {{S::kCommand, -1, {0, 1}}},
         {kSaveQuestion},
         {3}},
        {"No writes nothing", IDNO, false, {}, {kSaveQuestion}, {}},
        {"a refused write keeps the window",
         IDYES,
         true,
         {{S::kCommand, -1, {0, 1}}},
         {kSaveQuestion, "Save|SaveFail|16"},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PageCase c;
        c.name = k.name;
        // Sensors 3 and 5, profiles M and HP; the record names sensor 7 and profile 0.
        c.shown = {ExpectText(S::kSensorCombo, "OV_2715_DC_1080P"),
                   ExpectText(S::kProfileCombo, "HP"), ExpectEnabled(S::kProfileCombo, true),
                   ExpectVisible(S::kTestId, false)};
        c.afterOpen = [this, k](HarnessDevice& d) {
            driver.Prompter().Answer(k.answer);
            if (k.failWrite) {
                d.FailWrite(S::kCommand);
            }
        };
        c.saveButton = S::kSaveId;
        c.writes = k.writes;
        c.boxes = k.boxes;
        RunFactory(c, Ability150(0x03, (1u << 3) | (1u << 5), 0x06), FactoryRecord(0, 7), k.closed);
    }
}

TEST_F(FactoryPageTest, AFailedAbilityReadLeavesEverythingOff) {
    PageCase c;
    c.name = "no ability 150";
    c.pageId = S::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(S::kCommand, -1, FactoryRecord(0, 0)); };
    c.shown = {ExpectEnabled(S::kSensorCombo, false), ExpectEnabled(S::kProfileCombo, false),
               ExpectVisible(S::kTestId, false), ExpectText(S::kSensorCombo, "")};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

// The whole road on devsim: the test's read takes the device 300 ms, or it is
// never answered and the call's wait (here 800 ms) ends it; either way the
// note box closes from the worker and the reboot question follows (no).
TEST_F(FactoryPageTest, BadPixelTestOnDevsim) {
    for (const char* fault : {"bad-pixel-ms=300@0", "bad-pixel-hang@0"}) {
        SCOPED_TRACE(fault);
        S::SetTestWaitMs(800);
        DevsimDevice device("channels=1 profile=thermal,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        std::string error;
        ASSERT_TRUE(device.Simulator().faults().replace({fault}, &error)) << error;
        bool closedByWorker = false;
        PageCase c;
        c.name = fault;
        c.pageId = S::kPageId;
        c.seed = [](HarnessDevice& d) { d.SeedAbility(150, Ability150(0x04, 0, 0)); };
        c.shown = {ExpectVisible(S::kTestId, true)};
        c.afterOpen = [&](HarnessDevice&) {
            driver.Prompter().Answer(IDNO);
            driver.ExpectModal(CDlgNote::IDD, [&](CDialog& d) {
                closedByWorker = driver.PumpUntil([&] { return !d.IsModal(); }, 10000);
            });
        };
        c.edits = {ClickOn(S::kTestId)};
        c.boxes = {"BadPointTest|TestReboot|0"};
        Run(c, device);
        EXPECT_TRUE(closedByWorker);
        badpixel::JoinAll(5000);
        EXPECT_FALSE(badpixel::Running());
        driver.Prompter().Clear();
    }
    S::SetTestWaitMs(S::kDefaultTestWaitMs);
}

}  // namespace
