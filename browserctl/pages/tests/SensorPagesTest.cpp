// The sensor alarm output and readings page (page 79) through the page
// harness: the value conversion by sensor type, "All", the rows rebuilt
// when the readings outnumber the sets, and the 2-second refresh that runs
// only while the page is shown (devsim's journal).

#include <cstring>
#include <string>
#include <vector>

#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/media/CDlgHYAlarmOut.h"
#include "browserctl/pages/media/EnvSensorSet.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using namespace media;
using P = CDlgHYAlarmOut;

constexpr int kList = P::kList;

EnvSensorSet Set(int32_t id, int32_t type, int32_t top, int32_t bottom, int32_t zero,
                 int32_t coefficient) {
    EnvSensorSet s{};
    s.id = id;
    s.sensorType = type;
    s.top = top;
    s.bottom = bottom;
    s.zero = zero;
    s.coefficient = coefficient;
    s.serial = static_cast<int8_t>(id % 8);
    std::snprintf(s.description, sizeof s.description, "set %d", id);
    return s;
}

std::vector<uint8_t> SetList(const std::vector<EnvSensorSet>& sets) {
    std::vector<uint8_t> r(sets.size() * sizeof(EnvSensorSet));
    std::memcpy(r.data(), sets.data(), r.size());
    return r;
}

std::vector<uint8_t> Readings(const std::vector<int32_t>& raws) {
    std::vector<uint8_t> r(raws.size() * kSensorReadingBytes, 0x11);
    for (size_t i = 0; i < raws.size(); ++i) {
        std::memcpy(&r[i * kSensorReadingBytes], &raws[i], sizeof(int32_t));
    }
    return r;
}

int ReadsOf(DevsimDevice& d, uint32_t command) {
    int n = 0;
    const std::string word = "command=" + std::to_string(command) + " ";
    for (const std::string& line : d.NewRequests()) {
        n += line.rfind("get-config", 0) == 0 && line.find(word) != std::string::npos ? 1 : 0;
    }
    return n;
}

class SensorPagesTest : public PageHarnessTest {
protected:
    void RunOnBoth(const PageCase& c) {
        SCOPED_TRACE(c.name);
        auto memory = MakeMemoryDevice();
        Run(c, *memory);
        DevsimDevice devsim("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(devsim.ok());
        Run(c, devsim);
    }
};

TEST_F(SensorPagesTest, ValuesByTypeAndTheOutputs) {
    {
        PageCase c;
        c.name = "raw 8000 over 100..0: 50 by type";
        c.pageId = P::kPageId;
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(
                kCmdSensorSets, -1,
                SetList({Set(0, kTemperature, 100, 0, 0, 1), Set(3, kHumidity, 100, 0, 0, 1),
                         Set(5, kWaterDetect, 100, 0, 0, 1), Set(6, kWaterDetect, 100, 0, 0, 1),
                         Set(9, 99, 300, 100, 10, 2)}));
            d.SeedRecord(kCmdSensorReadings, -1, Readings({8000, 8000, 0, 8000, 16000}));
            d.SeedRecord(kCmdSensorOutputs, -1, {0x44, 0, 0, 0});  // outputs 3 and 7
        };
        c.shown = {ExpectCell(kList, 0, 3, "50 \xE2\x84\x83"),
                   ExpectCell(kList, 0, 4, "--"),
                   ExpectCell(kList, 0, 1, "TEMPERATURE"),
                   ExpectCell(kList, 1, 3, "50--8000"),
                   ExpectCell(kList, 1, 2, "EVNSET3"),
                   ExpectCell(kList, 2, 3, "--"),
                   ExpectCell(kList, 2, 4, "Normal"),
                   ExpectCell(kList, 3, 4, "Alarm"),
                   ExpectCell(kList, 4, 1, ""),
                   ExpectCell(kList, 4, 3, "380--16000"),
                   ExpectChecked(P::kFirstOutputId + 2, true),
                   ExpectChecked(P::kFirstOutputId + 6, true),
                   ExpectChecked(P::kFirstOutputId + 0, false)};
        // All with outputs on clears them all; again ticks all twenty.
        c.edits = {ClickOn(P::kAll)};
        c.edited = {ExpectChecked(P::kFirstOutputId + 2, false),
                    ExpectChecked(P::kFirstOutputId + 6, false)};
        c.withPage = [this](CWnd& page) {
            EXPECT_TRUE(driver.Click(page, P::kAll));
            EXPECT_EQ(page.IsDlgButtonChecked(P::kFirstOutputId + 19), BST_CHECKED);
        };
        c.saveButton = P::kSave;
        c.writes = {{kCmdSensorOutputs, -1, {0, 1, 2}}};
        c.boxes = {"Save|SaveSucess|0"};  // the page base's box
        c.screenshot = "sensor-readings-page";
        RunOnBoth(c);
    }
    {
        PageCase c;
        c.name = "more readings than sets: the rows rebuilt, the extra not shown";
        c.pageId = P::kPageId;
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(
                kCmdSensorSets, -1,
                SetList({Set(0, kTemperature, 100, 0, 0, 1), Set(1, kTemperature, 100, 0, 0, 2)}));
            d.SeedRecord(kCmdSensorReadings, -1, Readings({1600, 1600, 1600}));
            d.SeedRecord(kCmdSensorOutputs, -1, {0, 0, 0, 0});
        };
        c.shown = {ExpectCell(kList, 0, 3, "10 \xE2\x84\x83"),
                   ExpectCell(kList, 1, 3, "20 \xE2\x84\x83"), ExpectCell(kList, 2, 0, "")};
        c.inspect = [](CWnd& page) { EXPECT_EQ(dynamic_cast<P&>(page).SetCount(), 2); };
        RunOnBoth(c);
    }
}

TEST_F(SensorPagesTest, TheTimerReadsOnlyWhileThePageIsShown) {
    DevsimDevice devsim("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(devsim.ok());
    PageCase c;
    c.name = "2-second refresh";
    c.pageId = P::kPageId;
    c.seed = [](HarnessDevice& d) {
        d.SeedRecord(kCmdSensorSets, -1, SetList({Set(0, kHumidity, 100, 0, 0, 1)}));
        d.SeedRecord(kCmdSensorReadings, -1, Readings({8000}));
    };
    c.withPage = [&](CWnd& page) {
        auto& p = dynamic_cast<P&>(page);
        ReadsOf(devsim, kCmdSensorReadings);  // the opening's
        EXPECT_TRUE(driver.FireTimer(page, P::kValueTimer));
        EXPECT_TRUE(driver.FireTimer(page, P::kValueTimer));
        EXPECT_EQ(ReadsOf(devsim, kCmdSensorReadings), 2);
        p.GetOwner()->ShowPage(29);
        driver.PumpUntilIdle();
        EXPECT_FALSE(driver.FireTimer(page, P::kValueTimer));
        EXPECT_EQ(ReadsOf(devsim, kCmdSensorReadings), 0);
        p.GetOwner()->ShowPage(P::kPageId);
        driver.PumpUntilIdle();
        EXPECT_TRUE(driver.FireTimer(page, P::kValueTimer));
        EXPECT_GE(ReadsOf(devsim, kCmdSensorReadings), 1);
    };
    Run(c, devsim);
}

}  // namespace
