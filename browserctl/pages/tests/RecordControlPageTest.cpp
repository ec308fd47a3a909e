// The record control page (page 30) through the page harness: modes from
// command 101 or from the record state, the all-channels radios, the save,
// and a channel total above the page's 32.

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/record/CDlgRecCtl.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using C = CDlgRecCtl;

const std::string kSuccessBox = "strTishi|SaveSucess|64";

// Ability 62 with modes in command 101, and command 101 with four modes.
void SeedModes(HarnessDevice& d, const std::vector<uint8_t>& modes) {
    std::vector<uint8_t> a62(20, 0);
    a62[0] = 0x01;
    d.SeedAbility(62, a62);
    std::vector<uint8_t> r(C::kModeBytes, 0);
    r[0] = 0x5A;
    ORLEX::Bytes::storeLE32(r.data() + 4, static_cast<uint32_t>(modes.size()));
    std::memcpy(r.data() + 8, modes.data(), modes.size());
    d.SeedRecord(101, -1, r);
}

PageCase ControlCase(const char* name, std::vector<uint8_t> modes) {
    PageCase c;
    c.name = name;
    c.pageId = C::kPageId;
    c.seed = [modes](HarnessDevice& d) { SeedModes(d, modes); };
    return c;
}

std::vector<PageCase> Cases() {
    std::vector<PageCase> cases;
    {
        PageCase c = ControlCase("four channels in stop, then channel 2 manual", {0, 0, 0, 0});
        c.shown = {ExpectChecked(C::kAllStop, true),    ExpectChecked(C::kAllAuto, false),
                   ExpectChecked(C::StopId(3), true),   ExpectVisible(C::LabelId(3), true),
                   ExpectVisible(C::LabelId(4), false), ExpectVisible(C::AutoId(4), false),
                   ExpectText(C::LabelId(0), "1")};
        c.edits = {ClickOn(C::ManualId(1))};
        c.edited = {ExpectChecked(C::kAllStop, false), ExpectChecked(C::kAllManual, false),
                    ExpectChecked(C::kAllAuto, false), ExpectChecked(C::ManualId(1), true),
                    ExpectChecked(C::StopId(1), false)};
        c.screenshot = "record_control_page";
        cases.push_back(c);
    }
    {
        PageCase c = ControlCase("all channels auto saved in command 101", {0, 1, 2, 0});
        c.shown = {ExpectChecked(C::ManualId(1), true), ExpectChecked(C::AutoId(2), true),
                   ExpectChecked(C::kAllStop, false)};
        c.edits = {ClickOn(C::kAllAuto)};
        c.edited = {ExpectChecked(C::kAllAuto, true), ExpectChecked(C::AutoId(0), true),
                    ExpectChecked(C::StopId(3), false)};
        c.saveButton = C::kSave;
        c.writes = {{101, -1, {8, 9, 11}}};
        c.progress = {"1,0", "2,33", "2,66", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = ControlCase("a failed read disables save", {2, 2, 2, 2});
        c.afterOpen = [](HarnessDevice& d) { d.FailRead(101); };
        c.edits = {ClickOn(C::kRefresh)};
        c.edited = {ExpectEnabled(C::kSave, false), ExpectChecked(C::kAllAuto, true)};
        cases.push_back(c);
    }
    {
        // 4 local and 36 remote channels: 32 shown, and the save does nothing.
        PageCase c = ControlCase("40 channels in total", {2, 2, 2, 2});
        c.seed = [](HarnessDevice& d) {
            SeedModes(d, {2, 2, 2, 2});
            std::vector<uint8_t> a41(24, 0);
            ORLEX::Bytes::storeLE16(a41.data(), 36);
            a41[8] = 1;
            d.SeedAbility(41, a41);
        };
        c.shown = {ExpectVisible(C::LabelId(31), true), ExpectChecked(C::kAllAuto, false)};
        c.saveButton = C::kSave;
        cases.push_back(c);
    }
    return cases;
}

class RecordControlPageTest : public BothDevicesTest {};

TEST_F(RecordControlPageTest, InMemory) {
    RunInMemory(Cases());
}

TEST_F(RecordControlPageTest, OnDevsim) {
    RunOnDevsim(Cases());
}

TEST_F(RecordControlPageTest, RecordStateWithoutCommand101) {
    auto device = MakeMemoryDevice();
    auto& fake = dynamic_cast<FakePageControl&>(device->Control());
    fake.recordModes = {2, 1, 0, 2};
    PageCase c;
    c.name = "modes from the record state";
    c.pageId = C::kPageId;
    c.shown = {ExpectChecked(C::AutoId(0), true), ExpectChecked(C::ManualId(1), true),
               ExpectChecked(C::StopId(2), true), ExpectEnabled(C::kSave, true)};
    c.edits = {ClickOn(C::AutoId(2))};
    c.saveButton = C::kSave;
    c.boxes = {kSuccessBox};
    Run(c, *device);
    auto sets = fake.CallsOf("set-record-state");
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].bytes, (std::vector<uint8_t>{2, 1, 2, 2}));

    // A state of three channels for four: the read failed.
    fake.recordModes = {2, 2, 2};
    PageCase wrong;
    wrong.name = "a short record state";
    wrong.pageId = C::kPageId;
    wrong.shown = {ExpectEnabled(C::kSave, false)};
    wrong.progress = {"1,0", "3,0"};
    Run(wrong, *device);
}

}  // namespace
