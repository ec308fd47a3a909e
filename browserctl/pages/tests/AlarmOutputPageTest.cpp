// The alarm output page (page 29) through the page harness on devsim: the
// output rows, the lamps from the state answer, the mode radios and the save
// of the mode record with the bytes the page does not show kept.

#include <cstring>
#include <string>
#include <vector>

#include <QImage>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/alarm/CDlgAlarmIO.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "tools/devsim/Simulator.h"

namespace {

using namespace pagestest;
using C = CDlgAlarmIO;

const std::vector<std::string> kSuccess = {"strTishi|SaveSucess|64"};

// Mode entries with the given modes; byte j of entry k's other 30 bytes is k * 31 + j.
std::vector<uint8_t> ModeRecord(const std::vector<uint16_t>& modes) {
    std::vector<uint8_t> r(modes.size() * C::kModeBytes);
    for (size_t k = 0; k < modes.size(); ++k) {
        ORLEX::Bytes::storeLE16(&r[k * C::kModeBytes], modes[k]);
        for (size_t j = 2; j < C::kModeBytes; ++j) {
            r[k * C::kModeBytes + j] = static_cast<uint8_t>(k * 31 + j);
        }
    }
    return r;
}

void SeedAlarmIO(HarnessDevice& d, int type, const std::vector<uint8_t>& bytes) {
    dynamic_cast<DevsimDevice&>(d).SeedStore("alarm-io", static_cast<uint32_t>(type), bytes);
}

std::vector<uint8_t> StoredAlarmIO(HarnessDevice& d, int type) {
    devsim::SimDevice& dev = dynamic_cast<DevsimDevice&>(d).Simulator().device(0);
    std::lock_guard<std::mutex> lock(dev.mutex);
    std::string bytes;
    dev.store.read(devsim::Space::kAlarmIO, static_cast<uint32_t>(type), -1, &bytes);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

int AlarmIOReads(DevsimDevice& d) {
    int n = 0;
    for (const std::string& line : d.NewRequests()) {
        n += line.find("alarm-io") != std::string::npos ? 1 : 0;
    }
    return n;
}

class AlarmOutputPageTest : public PageHarnessTest {
protected:
    void RunOnDevsim(const PageCase& c) {
        SCOPED_TRACE(c.name);
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
};

PageCase OutputCase(const char* name, int outputs, const std::vector<uint16_t>& modes) {
    PageCase c;
    c.name = name;
    c.pageId = C::kPageId;
    c.info = {{49, static_cast<uint8_t>(outputs)}};
    c.seed = [modes](HarnessDevice& d) { SeedAlarmIO(d, 7, ModeRecord(modes)); };
    return c;
}

TEST_F(AlarmOutputPageTest, ModesAndTheirSave) {
    {
        PageCase c = OutputCase("no outputs: no rows and no query", 0, {2});
        c.shown = {ExpectVisible(C::NumberId(0), false), ExpectVisible(C::ByConfigId(0), false),
                   ExpectVisible(C::LampId(0), false), ExpectEnabled(C::kSave, false)};
        c.check = [](HarnessDevice& d) {
            EXPECT_EQ(AlarmIOReads(dynamic_cast<DevsimDevice&>(d)), 0);
        };
        RunOnDevsim(c);
    }
    {
        PageCase c = OutputCase("modes 2, 2, 2: all by configuration", 3, {2, 2, 2});
        c.shown = {ExpectChecked(C::kAllByConfig, true), ExpectChecked(C::ByConfigId(2), true),
                   ExpectVisible(C::NumberId(2), true),  ExpectVisible(C::NumberId(3), false),
                   ExpectText(C::NumberId(2), "3"),      ExpectEnabled(C::kSave, true)};
        c.progress = {"1,0", "2,50", "2,100", "3,0"};
        RunOnDevsim(c);
    }
    {
        PageCase c =
            OutputCase("modes 2, 0, 2: no all-outputs radio; output 2 always on", 3, {2, 0, 2});
        c.shown = {ExpectChecked(C::kAllByConfig, false), ExpectChecked(C::kAllOff, false),
                   ExpectChecked(C::kAllAlwaysOn, false), ExpectChecked(C::OffId(1), true),
                   ExpectChecked(C::ByConfigId(1), false)};
        c.edits = {ClickOn(C::AlwaysOnId(1))};
        c.edited = {ExpectChecked(C::AlwaysOnId(1), true), ExpectChecked(C::OffId(1), false),
                    ExpectChecked(C::ByConfigId(0), true)};
        c.saveButton = C::kSave;
        c.boxes = kSuccess;
        c.check = [](HarnessDevice& d) { EXPECT_EQ(StoredAlarmIO(d, 7), ModeRecord({2, 1, 2})); };
        RunOnDevsim(c);
    }
    {
        PageCase c =
            OutputCase("all off, saved: mode 0 everywhere, the other bytes kept", 3, {2, 1, 7});
        c.shown = {ExpectChecked(C::AlwaysOnId(1), true), ExpectChecked(C::OffId(2), false),
                   ExpectChecked(C::ByConfigId(2), false)};
        c.edits = {ClickOn(C::kAllOff)};
        c.edited = {ExpectChecked(C::kAllOff, true), ExpectChecked(C::OffId(1), true),
                    ExpectChecked(C::AlwaysOnId(1), false)};
        c.saveButton = C::kSave;
        c.progress = {"1,0", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = kSuccess;
        c.check = [](HarnessDevice& d) { EXPECT_EQ(StoredAlarmIO(d, 7), ModeRecord({0, 0, 0})); };
        RunOnDevsim(c);
    }
    {
        // The hidden trigger button reports its write as Save does.
        PageCase c = OutputCase("trigger: a refused write reported", 2, {2, 2});
        c.afterOpen = [](HarnessDevice& d) {
            std::string error;
            EXPECT_TRUE(dynamic_cast<DevsimDevice&>(d).Simulator().faults().replace(
                {"fail-alarm-io=7@0"}, &error))
                << error;
        };
        c.saveButton = C::kTrigger;
        c.progress = {"1,0", "2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {"Error|SaveFail|16"};
        RunOnDevsim(c);
    }
}

TEST_F(AlarmOutputPageTest, LampsAndShortAnswers) {
    {
        // Output 1 in mode 1 reports active on its own; output 3 forced by the device file.
        PageCase c = OutputCase("lamps of outputs 1 and 3 red", 4, {1, 2, 2, 0});
        c.seed = [](HarnessDevice& d) {
            SeedAlarmIO(d, 7, ModeRecord({1, 2, 2, 0}));
            SeedAlarmIO(d, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x01, 0, 0, 0, 0});
        };
        c.inspect = [this](CWnd& page) {
            auto& p = dynamic_cast<C&>(page);
            EXPECT_TRUE(p.Active(0));
            EXPECT_FALSE(p.Active(1));
            EXPECT_TRUE(p.Active(2));
            EXPECT_FALSE(p.Active(3));
            const std::string png = std::string(PAGES_SCREENSHOT_DIR) + "/alarm-output-page.png";
            Screenshot(page, "alarm-output-page");
            QImage picture(QString::fromStdString(png));
            ASSERT_FALSE(picture.isNull());
            for (int k = 0; k < 4; ++k) {
                CRect lamp;
                page.GetDlgItem(C::LampId(k))->GetWindowRect(&lamp);
                page.ScreenToClient(&lamp);
                const QColor mid = picture.pixelColor(lamp.CenterPoint().x, lamp.CenterPoint().y);
                const bool red = mid.red() == 255 && mid.green() == 0 && mid.blue() == 0;
                EXPECT_EQ(red, k == 0 || k == 2) << k;
            }
        };
        RunOnDevsim(c);
    }
    {
        PageCase c = OutputCase("a short state answer leaves Save disabled", 3, {2, 2, 2});
        c.seed = [](HarnessDevice& d) {
            SeedAlarmIO(d, 7, ModeRecord({2, 2, 2}));
            SeedAlarmIO(d, 2, std::vector<uint8_t>(8, 0));
        };
        c.shown = {ExpectEnabled(C::kSave, false), ExpectChecked(C::kAllByConfig, false)};
        c.progress = {"1,0", "3,0"};
        RunOnDevsim(c);
    }
    {
        PageCase c = OutputCase("a short mode answer: lamps, but Save disabled", 3, {1, 2});
        c.seed = [](HarnessDevice& d) {
            SeedAlarmIO(d, 7, ModeRecord({1, 2}));
            SeedAlarmIO(d, 2, std::vector<uint8_t>(12, 0));
        };
        c.shown = {ExpectEnabled(C::kSave, false), ExpectChecked(C::kAllByConfig, false)};
        c.progress = {"1,0", "2,50", "2,100", "3,0"};
        c.inspect = [](CWnd& page) { EXPECT_TRUE(dynamic_cast<C&>(page).Active(0)); };
        RunOnDevsim(c);
    }
}

}  // namespace
