// The broadcast-music page through the page harness, on the in-memory device
// and on devsim: the file and plan lists as read, the plan edits (days,
// enabled, start, duration), adding (on top, weekdays 0xFF, six at most) and
// deleting plans, the plans sent, play and stop, the volume limits, deleting a
// file after a Yes, every failed write told, the selection colours, and the
// page with the real texts in Chinese and English.

#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/alarm/CDlgMusic.h"
#include "browserctl/pages/alarm/MusicRecords.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CListCtrl.h"

namespace {

using namespace pagestest;
using namespace pages::music;
using Page = CDlgMusic;
using mfc::CControlsDriver;

constexpr const char* kOperateFails = "strTishi|OperateFails|48";

struct Plan {
    std::string name;
    uint8_t enabled = 1;
    uint8_t duration = 30;
    uint8_t days = 0x3E;
    uint8_t hour = 8;
    uint8_t minute = 5;
};

std::vector<uint8_t> Files(const std::vector<std::string>& names, int firstSlot = 0) {
    std::vector<uint8_t> r(kListBytes, 0);
    for (size_t i = 0; i < names.size(); ++i) {
        std::memcpy(r.data() + kNamesAt + kNameBytes * (firstSlot + i), names[i].data(),
                    names[i].size());
    }
    return r;
}

std::vector<uint8_t> Plans(uint8_t volume, const std::vector<Plan>& plans) {
    std::vector<uint8_t> r(kPlanBytes, 0);
    for (size_t k = 0; k < plans.size(); ++k) {
        uint8_t* s = r.data() + kSlotsAt + kSlotBytes * k;
        s[kEnabledAt] = plans[k].enabled;
        s[kDurationAt] = plans[k].duration;
        s[kDaysAt] = plans[k].days;
        s[kHourAt] = plans[k].hour;
        s[kMinuteAt] = plans[k].minute;
        std::memcpy(s + kPlanNameAt, plans[k].name.data(), plans[k].name.size());
    }
    r[kSlotsAt + kVolumeAt] = volume;
    return r;
}

// The user sets the start picker to hour:minute.
void SetStart(CWnd& page, int hour, int minute) {
    SYSTEMTIME at{};
    at.wYear = 2026;
    at.wMonth = 1;
    at.wDay = 1;
    at.wHour = static_cast<WORD>(hour);
    at.wMinute = static_cast<WORD>(minute);
    EXPECT_TRUE(CControlsDriver::SetDateTime(*mfc::CUiDriver::Item(page, Page::kStartTime), at));
}

const std::vector<std::string> kThreeFiles = {"a.mp3", "bell.mp3", "c.mp3"};

std::vector<Plan> NPlans(int n) {
    std::vector<Plan> plans;
    for (int i = 0; i < n; ++i) {
        plans.push_back(
            Plan{"p" + std::to_string(i) + ".mp3", 1, 10, 0x3E, 7, static_cast<uint8_t>(i)});
    }
    return plans;
}

PageCase Music(const char* name, std::vector<uint8_t> files, std::vector<uint8_t> plans) {
    PageCase c;
    c.name = name;
    c.pageId = Page::kPageId;
    c.seed = [files, plans](HarnessDevice& d) {
        d.SeedRecord(kListCommand, -1, files);
        d.SeedRecord(kPlanCommand, -1, plans);
    };
    return c;
}

class MusicPageTest : public BothDevicesTest {
public:
    mfc::CUiDriver& Ui() { return driver; }
    CListCtrl& List(CWnd& page, int id) {
        return *static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, id));
    }
    void ClickRow(CWnd& page, int list, int row) {
        EXPECT_TRUE(CControlsDriver::ClickListItem(List(page, list), row)) << list << " " << row;
        driver.PumpUntilIdle();
    }
    void Click(CWnd& page, int id) {
        EXPECT_TRUE(driver.Click(page, id)) << id;
        driver.PumpUntilIdle();
    }
    // The slot changes a plan record goes through, as the offsets that differ.
    static std::vector<int> Changed(const std::vector<uint8_t>& from,
                                    const std::vector<uint8_t>& to) {
        return Diff(from, to);
    }
};

// What the page shows of the records it read.
std::vector<PageCase> ShownCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = Music(
            "files, plans and the volume", Files(kThreeFiles),
            Plans(60, {Plan{"bell.mp3", 1, 30, 0x3E, 8, 5}, Plan{"c.mp3", 0, 10, 0x41, 18, 30}}));
        c.shown = {ExpectCell(Page::kFileList, 0, 0, "a.mp3"),
                   ExpectCell(Page::kFileList, 2, 0, "c.mp3"),
                   ExpectCell(Page::kPlanList, 0, 0, "bell.mp3"),
                   ExpectCell(Page::kPlanList, 0, 1, "musicopen"),
                   ExpectCell(Page::kPlanList, 0, 2, "8:5"),
                   ExpectCell(Page::kPlanList, 0, 3, "30"),
                   ExpectCell(Page::kPlanList, 1, 1, "musicclose"),
                   ExpectCell(Page::kPlanList, 1, 2, "18:30"),
                   ExpectText(Page::kVolume, "60"),
                   ExpectText(Page::kPlay, "musicstart")};
        c.inspect = [](CWnd& page) {
            auto& files = *static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, Page::kFileList));
            auto& plans = *static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, Page::kPlanList));
            EXPECT_EQ(files.GetItemCount(), 3);
            EXPECT_EQ(plans.GetItemCount(), 2);
        };
        cases.push_back(c);
    }
    {
        // Names behind an empty first slot are not shown, nor plans behind an empty slot 0.
        std::vector<uint8_t> plans = Plans(40, {Plan{"", 1}, Plan{"x.mp3", 1}});
        PageCase c =
            Music("an empty first name shows an empty list", Files({"b.mp3", "c.mp3"}, 1), plans);
        c.inspect = [](CWnd& page) {
            EXPECT_EQ(static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, Page::kFileList))
                          ->GetItemCount(),
                      0);
            EXPECT_EQ(static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, Page::kPlanList))
                          ->GetItemCount(),
                      0);
        };
        c.shown = {ExpectText(Page::kVolume, "40")};
        cases.push_back(c);
    }
    return cases;
}

TEST_F(MusicPageTest, ShowsWhatItRead) {
    RunBoth(ShownCases());
}

TEST_F(MusicPageTest, ReadFailuresLeaveTheListsAsTheyWere) {
    auto device = MakeMemoryDevice();
    PageCase c = Music("reads fail after opening", Files(kThreeFiles), Plans(60, NPlans(2)));
    c.afterOpen = [](HarnessDevice& d) {
        d.FailRead(kListCommand);
        d.FailRead(kPlanCommand);
    };
    c.withPage = [this](CWnd& page) {
        Click(page, Page::kReadFiles);
        Click(page, Page::kReadPlans);
        EXPECT_EQ(List(page, Page::kFileList).GetItemCount(), 3);
        EXPECT_EQ(List(page, Page::kPlanList).GetItemCount(), 2);
        // The kept names are still those a later play uses.
        ClickRow(page, Page::kFileList, 1);
        Click(page, Page::kPlay);
    };
    c.writes = {{kControlCommand, -1, {4, 8, 9, 10, 11, 12, 13, 14, 15}, true}};
    c.edited = {};
    Run(c, *device);
}

// Adding, editing, deleting and sending plans.
std::vector<PageCase> PlanCases(MusicPageTest& t) {
    std::vector<PageCase> cases;
    {
        // Five plans and a sixth added from file "bell.mp3" at 7:05 (the picker's time is
        // set first), 60 minutes; the seventh refused. The new plan is slot 0, the others
        // one slot down, the volume kept in slot 0.
        const std::vector<uint8_t> seed = Plans(70, NPlans(5));
        std::vector<uint8_t> expected(kPlanBytes, 0);
        std::memcpy(expected.data() + kSlotsAt + kSlotBytes, seed.data() + kSlotsAt,
                    kSlotBytes * 5);
        uint8_t* s = expected.data() + kSlotsAt;
        s[kVolumeAt] = 70;
        s[kEnabledAt] = 1;
        s[kDurationAt] = 60;
        s[kDaysAt] = 0xFF;
        s[kHourAt] = 7;
        s[kMinuteAt] = 5;
        std::memcpy(s + kPlanNameAt, "bell.mp3", 8);
        PageCase c =
            Music("the sixth plan lands on top, the seventh is refused", Files(kThreeFiles), seed);
        c.edits = {SelectItem(Page::kDuration, 6)};
        c.withPage = [&t](CWnd& page) {
            SetStart(page, 7, 5);
            t.ClickRow(page, Page::kFileList, 1);
            t.Click(page, Page::kAddPlan);
            t.Click(page, Page::kAddPlan);
        };
        c.edited = {};
        c.afterSave = {ExpectCell(Page::kPlanList, 0, 0, "bell.mp3"),
                       ExpectCell(Page::kPlanList, 0, 1, "musicopen"),
                       ExpectCell(Page::kPlanList, 0, 2, "7:5"),
                       ExpectCell(Page::kPlanList, 0, 3, "60"),
                       ExpectCell(Page::kPlanList, 1, 0, "p0.mp3"),
                       ExpectCell(Page::kPlanList, 5, 0, "p4.mp3"),
                       ExpectText(Page::kVolume, "70")};
        c.saveButton = Page::kSendPlans;
        c.writes = {{kPlanCommand, -1, MusicPageTest::Changed(seed, expected)}};
        c.boxes = {"添加失败|添加失败，计划上限为六个|48"};
        cases.push_back(c);
    }
    {
        // A volume byte of 0 becomes 80 with the first added plan, shown and sent.
        const std::vector<uint8_t> seed = Plans(0, {});
        PageCase c =
            Music("a new plan on an empty list sets the volume 80", Files(kThreeFiles), seed);
        c.withPage = [&t](CWnd& page) {
            t.ClickRow(page, Page::kFileList, 0);
            t.Click(page, Page::kAddPlan);
        };
        c.afterSave = {ExpectText(Page::kVolume, "80"), ExpectCell(Page::kPlanList, 0, 3, "1")};
        c.saveButton = Page::kSendPlans;
        c.check = [](HarnessDevice& d) {
            const std::vector<uint8_t> r = d.Stored(kPlanCommand, -1);
            ASSERT_EQ(r.size(), kPlanBytes);
            EXPECT_EQ(r[kSlotsAt + kVolumeAt], 80);
            EXPECT_EQ(r[kSlotsAt + kDaysAt], 0xFF);
            EXPECT_EQ(r[kSlotsAt + kDurationAt], 1);
            EXPECT_EQ(PlanName(r.data() + kSlotsAt), "a.mp3");
        };
        c.writes = {{kPlanCommand, -1, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}};
        cases.push_back(c);
    }
    {
        // Without a selected file Add does nothing; Delete without a selected plan neither.
        PageCase c =
            Music("add and delete need a selection", Files(kThreeFiles), Plans(50, NPlans(2)));
        c.edits = {ClickOn(Page::kAddPlan), ClickOn(Page::kDeletePlan)};
        c.afterSave = {ExpectCell(Page::kPlanList, 0, 0, "p0.mp3")};
        c.saveButton = Page::kSendPlans;
        c.writes = {{kPlanCommand, -1, {}}};
        cases.push_back(c);
    }
    {
        // Deleting plan 1 of 3 moves plans 2 and 3 up and leaves slots 3 to 5 empty; the
        // page's volume goes back into byte 4.
        const std::vector<uint8_t> seed = Plans(55, NPlans(3));
        std::vector<uint8_t> expected(kPlanBytes, 0);
        std::memcpy(expected.data() + kSlotsAt, seed.data() + kSlotsAt + kSlotBytes,
                    kSlotBytes * 2);
        expected[kSlotsAt + kVolumeAt] = 55;
        PageCase c = Music("deleting plan 1 of 3", Files(kThreeFiles), seed);
        c.withPage = [&t](CWnd& page) {
            t.ClickRow(page, Page::kPlanList, 0);
            t.Click(page, Page::kDeletePlan);
        };
        c.afterSave = {ExpectCell(Page::kPlanList, 0, 0, "p1.mp3"),
                       ExpectCell(Page::kPlanList, 1, 0, "p2.mp3")};
        c.saveButton = Page::kSendPlans;
        c.writes = {{kPlanCommand, -1, MusicPageTest::Changed(seed, expected)}};
        c.check = [expected](HarnessDevice& d) { EXPECT_EQ(d.Stored(kPlanCommand, -1), expected); };
        cases.push_back(c);
    }
    {
        // The checks show the clicked plan; Sunday on, Monday off, disabled, 20 minutes,
        // 21:07; the other plan untouched.
        const std::vector<uint8_t> seed =
            Plans(30, {Plan{"a.mp3", 1, 10, 0x00, 6, 0}, Plan{"c.mp3", 1, 30, 0x3E, 8, 5}});
        PageCase c = Music("editing the second plan", Files(kThreeFiles), seed);
        c.withPage = [&t](CWnd& page) {
            t.ClickRow(page, Page::kPlanList, 1);
            const int shown[] = {1, 1, 1, 1, 1, 0, 0};  // Monday .. Sunday
            for (int i = 0; i < 7; ++i) {
                EXPECT_EQ(mfc::CUiDriver::CheckState(page, Page::kMonday + i), shown[i]) << i;
            }
            EXPECT_EQ(mfc::CUiDriver::CheckState(page, Page::kEnabled), 1);
            t.Click(page, Page::kSunday);
            t.Click(page, Page::kMonday);
            t.Click(page, Page::kEnabled);
            EXPECT_TRUE(t.Ui().SelectCombo(page, Page::kDuration, 4));
            SetStart(page, 21, 7);
            t.Ui().PumpUntilIdle();
        };
        c.afterSave = {ExpectCell(Page::kPlanList, 1, 1, "musicclose"),
                       ExpectCell(Page::kPlanList, 1, 2, "21:7"),
                       ExpectCell(Page::kPlanList, 1, 3, "20"),
                       ExpectCell(Page::kPlanList, 0, 2, "6:0")};
        c.saveButton = Page::kSendPlans;
        const int slot1 = static_cast<int>(kSlotsAt + kSlotBytes);
        c.writes = {{kPlanCommand, -1, {slot1 + 1, slot1 + 2, slot1 + 3, slot1 + 4, slot1 + 5}}};
        c.check = [](HarnessDevice& d) {
            const std::vector<uint8_t> r = d.Stored(kPlanCommand, -1);
            ASSERT_EQ(r.size(), kPlanBytes);
            const uint8_t* s = r.data() + kSlotsAt + kSlotBytes;
            EXPECT_EQ(s[kDaysAt], 0x3D);
            EXPECT_EQ(s[kEnabledAt], 0);
            EXPECT_EQ(s[kDurationAt], 20);
            EXPECT_EQ(s[kHourAt], 21);
            EXPECT_EQ(s[kMinuteAt], 7);
        };
        cases.push_back(c);
    }
    {
        // "Every day" checks all seven boxes and sets the seven bits of the selected plan.
        const std::vector<uint8_t> seed = Plans(30, {Plan{"a.mp3", 1, 10, 0x00, 6, 0}});
        PageCase c = Music("every day", Files(kThreeFiles), seed);
        c.withPage = [&t](CWnd& page) {
            t.ClickRow(page, Page::kPlanList, 0);
            t.Click(page, Page::kAllDays);
            for (int id = Page::kMonday; id <= Page::kSunday; ++id) {
                EXPECT_EQ(mfc::CUiDriver::CheckState(page, id), 1) << id;
            }
        };
        c.saveButton = Page::kSendPlans;
        c.writes = {{kPlanCommand, -1, {static_cast<int>(kSlotsAt + kDaysAt)}}};
        c.check = [](HarnessDevice& d) {
            EXPECT_EQ(d.Stored(kPlanCommand, -1)[kSlotsAt + kDaysAt], 0x7F);
        };
        cases.push_back(c);
    }
    return cases;
}

TEST_F(MusicPageTest, PlansAreEditedInThePageAndSentWithApply) {
    RunBoth(PlanCases(*this));
}

// Play, stop and the volume: control records of command 115, compared with zeros.
std::vector<PageCase> ControlCases(MusicPageTest& t) {
    std::vector<PageCase> cases;
    {
        PageCase c = Music("play the selected file, then stop", Files(kThreeFiles), Plans(50, {}));
        c.edits = {ClickOn(Page::kPlay)};  // nothing selected: nothing sent
        c.withPage = [&t](CWnd& page) {
            t.ClickRow(page, Page::kFileList, 1);
            t.Click(page, Page::kPlay);
            EXPECT_EQ(mfc::CUiDriver::Text(page, Page::kPlay).str(), "musicstop");
            t.Click(page, Page::kPlay);
        };
        // {0, 1, "bell.mp3"}, then {0, 0, zero}.
        c.writes = {{kControlCommand, -1, {4, 8, 9, 10, 11, 12, 13, 14, 15}, true},
                    {kControlCommand, -1, {}, true}};
        c.afterSave = {ExpectText(Page::kPlay, "musicstart")};
        cases.push_back(c);
    }
    struct Volume {
        const char* name;
        uint8_t volume;
        int button;
        const char* shown;
        bool sent;
    };
    const Volume rows[] = {
        {"100 and plus: nothing", 100, Page::kVolumeUp, "100", false},
        {"3 and minus: nothing", 3, Page::kVolumeDown, "3", false},
        {"95 and plus: 100", 95, Page::kVolumeUp, "100", true},
        {"5 and minus: 0", 5, Page::kVolumeDown, "0", true},
        {"50 and minus: 45", 50, Page::kVolumeDown, "45", true},
    };
    for (const Volume& v : rows) {
        PageCase c = Music(v.name, Files(kThreeFiles), Plans(v.volume, {}));
        c.edits = {ClickOn(v.button)};
        c.afterSave = {ExpectText(Page::kVolume, v.shown)};
        if (v.sent) {
            const int value = std::stoi(v.shown);
            std::vector<int> changed = {4};
            if (value != 0) {
                changed.push_back(8);
            }
            c.writes = {{kControlCommand, -1, changed, true}};
            c.check = [value](HarnessDevice& d) {
                const std::vector<uint8_t> r = d.Stored(kControlCommand, -1);
                ASSERT_EQ(r.size(), kControlBytes);
                EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 4), 2u);
                EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 8), static_cast<uint32_t>(value));
            };
        }
        cases.push_back(c);
    }
    return cases;
}

TEST_F(MusicPageTest, PlayStopAndVolumeWriteControlRecords) {
    RunBoth(ControlCases(*this));
}

// Every failed write is told with "OperateFails" (the page would otherwise be silent).
TEST_F(MusicPageTest, FailedWritesAreTold) {
    struct Row {
        const char* name;
        uint32_t command;
        std::function<void(CWnd&)> act;
        std::vector<Expect> after;
    };
    const std::vector<Row> rows = {
        {"send plans", kPlanCommand, [this](CWnd& p) { Click(p, Page::kSendPlans); }, {}},
        {"play",
         kControlCommand,
         [this](CWnd& p) {
             ClickRow(p, Page::kFileList, 0);
             Click(p, Page::kPlay);
         },
         {ExpectText(Page::kPlay, "musicstart")}},
        {"volume", kControlCommand, [this](CWnd& p) { Click(p, Page::kVolumeUp); }, {}},
        {"delete a file",
         kListCommand,
         [this](CWnd& p) {
             ClickRow(p, Page::kFileList, 2);
             Click(p, Page::kDeleteFile);
         },
         {ExpectCell(Page::kFileList, 2, 0, "c.mp3")}},
    };
    std::vector<PageCase> cases;
    for (const Row& r : rows) {
        PageCase c = Music(r.name, Files(kThreeFiles), Plans(50, NPlans(1)));
        const uint32_t command = r.command;
        c.afterOpen = [command](HarnessDevice& d) { d.FailWrite(command); };
        c.withPage = r.act;
        c.writes = {{command, -1, {}, true}};
        c.answers = {IDYES};
        c.afterSave = r.after;
        c.boxes = {kOperateFails};
        if (command == kListCommand) {
            c.boxes.insert(c.boxes.begin(), "|musicAskDelete|32");
            c.writes = {{command, -1, {4, 5, 6, 7, 8}, true}};
        } else if (command == kControlCommand) {
            c.writes = {{command, -1, {4, 8}, true}};
            if (std::string(r.name) == "play") {
                c.writes = {{command, -1, {4, 8, 9, 10, 11, 12}, true}};
            }
        } else {
            c.writes = {{command, -1, {}}};
        }
        cases.push_back(c);
    }
    RunBoth(cases);
}

// A file is deleted from the device after a Yes only; the list is read again.
TEST_F(MusicPageTest, DeletingAFileAsksFirstAndReadsTheListAgain) {
    for (int answer : {IDNO, IDYES}) {
        DevsimDevice device("profile=recorder,music", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        PageCase c;
        c.name = answer == IDYES ? "yes" : "no";
        c.pageId = Page::kPageId;
        c.answers = {answer};
        c.withPage = [this](CWnd& page) {
            ClickRow(page, Page::kFileList, 1);
            Click(page, Page::kDeleteFile);
        };
        c.boxes = {"|musicAskDelete|32"};
        if (answer == IDYES) {
            // The zeroed record with "spring.mp3" in the first slot.
            c.writes = {{kListCommand, -1, {4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, true}};
            c.afterSave = {ExpectCell(Page::kFileList, 0, 0, "morning-bell.mp3"),
                           ExpectCell(Page::kFileList, 1, 0, "anthem.mp3")};
            c.check = [](HarnessDevice& d) {
                const std::vector<uint8_t> r = d.Stored(kListCommand, -1);
                EXPECT_EQ(FileNames(r.data(), r.size()),
                          (std::vector<std::string>{"morning-bell.mp3", "anthem.mp3"}));
            };
        } else {
            c.afterSave = {ExpectCell(Page::kFileList, 1, 0, "spring.mp3")};
        }
        Run(c, device);
    }
}

// Selected rows green on blue, the others black on white; the page on devsim's
// music profile with the real texts, in Chinese and in English.
TEST_F(MusicPageTest, SelectedRowsAreGreenOnBlueWithTheRealTexts) {
    struct Language {
        int number;
        const char* shot;
        const char* playText;
    };
    for (const Language& l :
         {Language{0, "music_page", "播放"}, Language{1, "music_page_eng", "Play"}}) {
        DevsimDevice device("profile=recorder,music", Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        device.Engine().LoadLanguage(l.number);
        PageCase c;
        c.name = l.shot;
        c.pageId = Page::kPageId;
        c.shown = {ExpectText(Page::kPlay, l.playText), ExpectText(Page::kVolume, "60")};
        c.withPage = [this, &l](CWnd& page) {
            ClickRow(page, Page::kFileList, 1);
            ClickRow(page, Page::kPlanList, 0);
            CWnd& window = *page.GetParent();
            Screenshot(window, l.shot);
            const std::string png = std::string(PAGES_SCREENSHOT_DIR) + "/" + l.shot + ".png";
            const QImage shot =
                QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
            ASSERT_FALSE(shot.isNull());
            struct Cell {
                int list, row, column;
                QRgb colour;
            };
            const Cell cells[] = {{Page::kFileList, 1, 0, qRgb(0, 0, 255)},
                                  {Page::kFileList, 0, 0, qRgb(255, 255, 255)},
                                  {Page::kPlanList, 0, 3, qRgb(0, 0, 255)},
                                  {Page::kPlanList, 1, 3, qRgb(255, 255, 255)}};
            for (const Cell& cell : cells) {
                RECT r;
                ASSERT_TRUE(
                    CControlsDriver::ListCellRect(List(page, cell.list), cell.row, cell.column, r));
                EXPECT_EQ(shot.pixel(QPoint(r.right - 3, r.top + 2)), cell.colour)
                    << cell.list << " row " << cell.row;
            }
            // Green text in the selected file row.
            RECT r;
            ASSERT_TRUE(CControlsDriver::ListCellRect(List(page, Page::kFileList), 1, 0, r));
            bool green = false;
            for (int x = r.left; x < r.right && !green; ++x) {
                for (int y = r.top; y < r.bottom && !green; ++y) {
                    const QRgb p = shot.pixel(x, y);
                    green = qGreen(p) > 160 && qRed(p) < 90 && qBlue(p) < 140;
                }
            }
            EXPECT_TRUE(green);
        };
        Run(c, device);
    }
}

}  // namespace
