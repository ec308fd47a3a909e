// The interference detection page (page 54) through the page harness, on the
// in-memory device and on devsim: the area conversions through the area
// editor, the channel-list checks, the tour row of a one-channel device, the
// masks of cleared flags, and the save through the record read again.

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browserctl/pages/alarm/CDlgInteredCfg.h"
#include "browserctl/pages/alarm/InterferenceRecord.h"
#include "browserctl/pages/analysis/CDLGFuzeView.h"
#include "browserctl/pages/record/CDlgTimeWeek.h"
#include "browserctl/pages/tests/AlarmSeeds.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using namespace pages::alarm;
using pages::analysis::SDK_DETECT_AREA;
using C = CDlgInteredCfg;

constexpr int kChannel = 542, kEnable = 543, kAreaButton = 545, kScheduleButton = 308, kSave = 321,
              kRecordWord = 455, kRecordBox1 = 456, kTourWord = 468, kTourBox1 = 469,
              kTourBox2 = 470, kSnapshotWord = 478, kSnapshotBox1 = 479;
const std::vector<std::string> kSuccess = {"strTishi|SaveSucess|64"};

// Every slot valid for the controls (so an unedited save changes nothing), with
// words no control shows; slot 1 enabled with two areas.
std::unique_ptr<SDK_INTERFERE_CFG> SeedRecord() {
    auto r = std::make_unique<SDK_INTERFERE_CFG>();
    std::memset(r.get(), 0, sizeof(SDK_INTERFERE_CFG));
    r->reserved0 = 0x11223344;
    for (int c = 0; c < kInterferenceSlots; ++c) {
        SDK_INTERFERE_CHANNEL& s = r->channels[c];
        s.sensitivity = 3;
        s.reserved8 = 0x77;
        s.schedule[0] = {1, 0, 0, 0, 23, 59, 59, {0, 0}};
        s.handler.recordMask = 1;
        s.handler.record = 1;
        s.handler.recordDelay = 10;
        s.handler.outputDelay = 10;
        s.handler.debounce = 5;
        s.handler.word216 = 0x5A;
        s.handler.reserved220[3] = static_cast<uint8_t>(c);
        s.reserved760 = 0x99;
    }
    SDK_INTERFERE_CHANNEL& s1 = r->channels[1];
    s1.enable = 1;
    s1.area.count = 2;
    s1.area.areas[0][0] = {8191, 8191};
    s1.area.areas[0][1] = {0, 0};
    s1.area.areas[1][2] = {9000, -5};  // outside the grid: clamped
    return r;
}

void SeedDevice(HarnessDevice& d, const SDK_INTERFERE_CFG& r) {
    d.SeedAbility(53, {1});
    for (int channel = -1; channel < 4; ++channel) {
        d.SeedRecord(kCmdInterference, channel, Bytes(r));
    }
    // The in-memory device takes no preview, so the area editor does not wait for a picture.
    if (auto* fake = dynamic_cast<FakePageControl*>(&d.Control())) {
        fake->failPreview = true;
    }
}

template <class Record>
std::vector<int> Changed(const Record& before, const Record& after) {
    return Diff(Bytes(before), Bytes(after));
}

class InterferencePageTest : public PageHarnessTest {
protected:
    void RunOnBoth(const PageCase& c, const std::function<void()>& beforeEach = nullptr) {
        SCOPED_TRACE(c.name);
        if (beforeEach) {
            beforeEach();
        }
        auto memory = MakeMemoryDevice();
        Run(c, *memory);
        if (beforeEach) {
            beforeEach();
        }
        DevsimDevice devsim("channels=4 profile=recorder,mask-rights,interference",
                            Host().GetSafeHwnd());
        ASSERT_TRUE(devsim.ok());
        Run(c, devsim);
    }
};

PageCase InterferenceCase(const char* name, const SDK_INTERFERE_CFG& seed) {
    PageCase c;
    c.name = name;
    c.pageId = C::kPageId;
    c.info = {{49, 2}};
    c.seed = [seed](HarnessDevice& d) { SeedDevice(d, seed); };
    return c;
}

TEST_F(InterferencePageTest, AreasGoBothWaysBetweenTheGridAndTheCanvas) {
    struct Row {
        int32_t x, y;
        int32_t canvasX, canvasY;
    } rows[] = {{8191, 8191, 704, 576}, {0, 0, 0, 0}, {9000, -5, 704, 0}, {4095, 4095, 351, 287}};
    for (const Row& r : rows) {
        SDK_DETECT_AREA a{};
        a.count = 1;
        a.areas[0][0] = {r.x, r.y};
        AreasToCanvas(a);
        EXPECT_EQ(a.areas[0][0].x, r.canvasX) << r.x;
        EXPECT_EQ(a.areas[0][0].y, r.canvasY) << r.y;
    }
    SDK_DETECT_AREA back{};
    back.count = 5;  // handled as 3
    back.areas[0][0] = {704, 576};
    back.areas[1][1] = {352, 288};
    back.areas[2][3] = {800, -1};
    back.areas[3][0] = {352, 288};  // beyond the count: untouched
    AreasToDevice(back);
    EXPECT_EQ(back.count, 3u);
    EXPECT_EQ(back.areas[0][0].x, 8191);
    EXPECT_EQ(back.areas[0][0].y, 8191);
    EXPECT_EQ(back.areas[1][1].x, 4095);
    EXPECT_EQ(back.areas[1][1].y, 4095);
    EXPECT_EQ(back.areas[2][3].x, 8191);
    EXPECT_EQ(back.areas[2][3].y, 0);
    EXPECT_EQ(back.areas[3][0].x, 352);
}

TEST_F(InterferencePageTest, TheAreaEditorOpensOnTheCanvasAndItsAreasAreSaved) {
    auto seed = SeedRecord();
    PageCase c = InterferenceCase("channel 2's areas through the editor", *seed);
    c.edits = {SelectItem(kChannel, 1), ClickOn(kAreaButton), ClickOn(kAreaButton)};
    c.shown = {ExpectChecked(kEnable, false)};
    c.edited = {ExpectChecked(kEnable, true)};
    c.saveButton = kSave;
    auto expected = std::make_unique<SDK_INTERFERE_CFG>(*seed);
    SDK_DETECT_AREA& a = expected->channels[1].area;
    std::memset(&a, 0, sizeof a);
    a.count = 1;
    a.areas[0][0] = {4095, 4095};
    a.areas[0][1] = {8191, 4095};
    a.areas[0][2] = {8191, 8191};
    a.areas[0][3] = {4095, 8191};
    c.writes = {{kCmdInterference, 1, Changed(*seed, *expected)}};
    c.boxes = kSuccess;
    RunOnBoth(c, [this] {
        driver.ExpectModal(CDLGFuzeView::IDD, [this](CDialog& d) {
            auto& v = static_cast<CDLGFuzeView&>(d);
            EXPECT_EQ(v.m_area.count, 2u);
            EXPECT_EQ(v.m_area.areas[0][0].x, 704);
            EXPECT_EQ(v.m_area.areas[0][0].y, 576);
            EXPECT_EQ(v.m_area.areas[1][2].x, 704);
            EXPECT_EQ(v.m_area.areas[1][2].y, 0);
            const CRect r = v.CanvasRect();
            for (CPoint p :
                 {CPoint(352, 288), CPoint(704, 288), CPoint(704, 576), CPoint(352, 576)}) {
                EXPECT_TRUE(driver.ClickAt(d, CPoint(r.left + p.x, r.top + p.y)));
            }
            EXPECT_TRUE(driver.DoubleClickAt(d, CPoint(r.left + 352, r.top + 576)));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        // Opened again and cancelled: the slot keeps the edited areas.
        driver.ExpectModal(CDLGFuzeView::IDD, [this](CDialog& d) {
            auto& v = static_cast<CDLGFuzeView&>(d);
            EXPECT_EQ(v.m_area.areas[0][0].x, 351);  // 4095 on the grid
            EXPECT_TRUE(driver.ClickAt(d, CPoint(v.CanvasRect().left + 9, v.CanvasRect().top + 9)));
            EXPECT_TRUE(driver.ClickAt(d, CPoint(v.CanvasRect().left + 9, v.CanvasRect().top + 9),
                                       MK_RBUTTON));
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
    });
}

TEST_F(InterferencePageTest, ChecksFlagsAndTheSaveThroughAFreshRead) {
    auto seed = SeedRecord();
    {
        PageCase c = InterferenceCase("record checked without a channel: refused", *seed);
        c.edits = {SetCheck(kRecordWord, true), SetCheck(kRecordBox1, false)};
        c.saveButton = kSave;
        c.boxes = {"|T906|0"};  // strActRecProChansel
        RunOnBoth(c);
    }
    {
        // The snapshot flag is checked in the record but hidden without ability 48: no check.
        auto withSnapshot = std::make_unique<SDK_INTERFERE_CFG>(*seed);
        withSnapshot->channels[0].handler.snapshot = 1;
        withSnapshot->channels[0].handler.snapshotMask = 0;
        PageCase c = InterferenceCase("a hidden snapshot flag is not checked", *withSnapshot);
        c.shown = {ExpectVisible(kSnapshotWord, false)};
        c.saveButton = kSave;
        c.writes = {{kCmdInterference, 0, {}}};
        c.boxes = kSuccess;
        RunOnBoth(c);
        PageCase shown = InterferenceCase("a shown snapshot flag needs a box", *withSnapshot);
        shown.seed = [r = *withSnapshot](HarnessDevice& d) {
            SeedDevice(d, r);
            d.SeedAbility(48, std::vector<uint8_t>(128, 1));
        };
        shown.shown = {ExpectVisible(kSnapshotWord, true), ExpectVisible(kSnapshotBox1, true),
                       ExpectChecked(kSnapshotWord, true)};
        shown.saveButton = kSave;
        shown.boxes = {"|T907|0"};  // strActSnapProChansel
        RunOnBoth(shown);
    }
    {
        // An unchecked tour flag keeps the tour mask; another page's change survives.
        auto tours = std::make_unique<SDK_INTERFERE_CFG>(*seed);
        tours->channels[0].handler.tour = 1;
        tours->channels[0].handler.tourMask = 0x6;
        PageCase c =
            InterferenceCase("tour flag cleared, mask kept; slot 3 changed meanwhile", *tours);
        c.shown = {ExpectChecked(kTourWord, true), ExpectChecked(kTourBox2, true)};
        c.edits = {SetCheck(kTourWord, false), SetCheck(kTourBox2, false),
                   SetCheck(kTourBox1, true)};
        c.beforeSave = [](HarnessDevice& d) {
            auto now = FromBytes<SDK_INTERFERE_CFG>(d.Stored(kCmdInterference, -1));
            now->channels[2].enable = 1;
            now->channels[0].enable = 1;  // the saved slot is the page's
            SeedDevice(d, *now);
        };
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_INTERFERE_CFG>(*tours);
        expected->channels[0].handler.tour = 0;
        expected->channels[2].enable = 1;
        c.writes = {{kCmdInterference, 0, Changed(*tours, *expected)}};
        c.progress = {"1,0", "2,33", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = kSuccess;
        RunOnBoth(c);
    }
    {
        PageCase c = InterferenceCase("a failed fresh read writes nothing", *seed);
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(kCmdInterference); };
        c.saveButton = kSave;
        c.writes = {};
        c.progress = {"1,0", "2,33", "2,100", "3,-1", "1,0", "3,0"};
        c.boxes = {"Error|SaveFail|16"};
        RunOnBoth(c);
    }
    {
        PageCase c = InterferenceCase("without ability 53 nothing is read or written", *seed);
        c.seed = [](HarnessDevice& d) { d.SeedAbility(53, {0}); };
        c.saveButton = kSave;
        c.progress = {"1,0", "2,33", "2,100", "3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {"Error|SaveFail|16"};
        RunOnBoth(c);
    }
    {
        PageCase c = InterferenceCase("one channel: no tour row", *seed);
        c.channels = 1;
        c.shown = {ExpectVisible(kTourWord, false), ExpectVisible(kTourBox1, false),
                   ExpectVisible(kRecordBox1, true), ExpectVisible(kRecordBox1 + 2, false)};
        RunOnBoth(c);
    }
}

TEST_F(InterferencePageTest, ScheduleAndPicture) {
    auto seed = SeedRecord();
    PageCase c = InterferenceCase("channel 1's Tuesday through the week editor", *seed);
    c.edits = {ClickOn(kScheduleButton)};
    c.saveButton = kSave;
    auto expected = std::make_unique<SDK_INTERFERE_CFG>(*seed);
    expected->channels[0].schedule[12] = {1, 8, 0, 0, 9, 30, 0, {0, 0}};
    c.writes = {{kCmdInterference, 0, Changed(*seed, *expected)}};
    c.boxes = kSuccess;
    RunOnBoth(c, [this] {
        driver.ExpectModal(CDlgTimeWeek::IDD, [this](CDialog& d) {
            static_cast<CDlgTimeWeek&>(d).m_week[2][0] = {1, 8, 0, 0, 9, 30, 0};
            driver.Click(d, IDOK);
        });
    });

    PageCase shot;
    shot.name = "interference page";
    shot.pageId = C::kPageId;
    shot.info = {{49, 2}};
    shot.seed = [](HarnessDevice& d) { d.SeedAbility(48, std::vector<uint8_t>(128, 1)); };
    shot.edits = {SelectItem(kChannel, 1)};
    shot.screenshot = "interference-page";
    DevsimDevice devsim("channels=4 profile=recorder,mask-rights,interference",
                        Host().GetSafeHwnd(), true);
    ASSERT_TRUE(devsim.ok());
    Run(shot, devsim);
}

}  // namespace
