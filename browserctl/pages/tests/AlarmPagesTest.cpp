// The alarm pages through the page harness: the exception page on a device
// with the compact record and on one with the full record of commands 7 and
// 47, its kinds, limits and checks, and saves with their byte diffs.

#include <cstddef>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "browserctl/pages/alarm/AlarmRecords.h"
#include "browserctl/pages/alarm/CDlgYuntaiPeizhi.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/media/CDlgCodeCfgView.h"
#include "browserctl/pages/media/OsdViewGeometry.h"
#include "browserctl/pages/record/CDlgTimeWeek.h"
#include "browserctl/pages/tests/AlarmSeeds.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using namespace pages::alarm;

constexpr int kExceptionPage = 28;
constexpr int kKind = 440, kEnable = 614, kLimit = 615, kOutputWord = 448, kMail = 467,
              kRecordWord = 455, kSave = 321;
constexpr int kRecordBox1 = 456, kRecordBox4 = 460, kRecordBox5 = 461;

const std::vector<std::string> kSuccess = {"strTishi|SaveSucess|64"};
const std::vector<std::string> kSaved = {"1,0", "2,20", "2,33",  "2,100", "3,1",
                                         "1,0", "2,50", "2,100", "3,0"};

constexpr size_t kException1 = offsetof(SDK_ALARM_CFG_ALL, exception1);
constexpr size_t kException2 = offsetof(SDK_ALARM_CFG_ALL, exception2);

std::vector<uint8_t> Ability(size_t size, std::vector<std::pair<size_t, uint8_t>> bytes) {
    std::vector<uint8_t> r(size);
    for (auto [at, v] : bytes) {
        r.at(at) = v;
    }
    return r;
}

// An older device: ability 53 answers 0; commands 7 and 47 as given.
void SeedOlder(HarnessDevice& d, const SDK_ALARM_CFG_ALL& full, const SDK_EXCEPTION_CFG& kind4) {
    d.SeedAbility(53, {0});
    d.SeedAbility(59, Ability(4, {{0, 100}}));
    d.SeedRecord(kCmdAlarmAll, -1, Bytes(full));
    d.SeedRecord(kCmdException, -1, Bytes(kind4));
}

// A newer device: one compact record behind commands 58..62.
void SeedCompactDevice(HarnessDevice& d, const SDK_ALARM_CFG_EX& compact) {
    d.SeedAbility(53, {1});
    d.SeedAbility(59, Ability(4, {{0, 100}}));
    for (uint32_t command = kCmdFirstException; command < kCmdFirstException + 5; ++command) {
        d.SeedRecord(command, -1, Bytes(compact));
    }
}

// The detection page's records: command 7 (older) or 55..57 (compact), on
// channel -1 and on the channels a save names.
void SeedDetectionOlder(HarnessDevice& d, const SDK_ALARM_CFG_ALL& full) {
    d.SeedAbility(53, {0});
    for (int channel = -1; channel < 4; ++channel) {
        d.SeedRecord(kCmdAlarmAll, channel, Bytes(full));
    }
}

void SeedDetectionCompact(HarnessDevice& d, const SDK_ALARM_CFG_EX& compact) {
    d.SeedAbility(53, {1});
    for (uint32_t command : {kCmdMotion, kCmdVideoLoss, kCmdBlind}) {
        for (int channel = -1; channel < 4; ++channel) {
            d.SeedRecord(command, channel, Bytes(compact));
        }
    }
}

template <class Record>
std::vector<int> Changed(const Record& before, const Record& after) {
    return Diff(Bytes(before), Bytes(after));
}

// Every case runs on the in-memory device and on devsim (a recorder with the
// alarm records of profile; the case's seeds go over them).
class AlarmPagesTest : public PageHarnessTest {
protected:
    void RunOnBoth(const std::vector<PageCase>& cases, const char* profile = "alarm-compact",
                   const std::function<void()>& beforeEach = nullptr) {
        for (const PageCase& c : cases) {
            if (beforeEach) {
                beforeEach();
            }
            auto memory = MakeMemoryDevice();
            Run(c, *memory);
            if (beforeEach) {
                beforeEach();
            }
            DevsimDevice devsim(std::string("channels=4 profile=recorder,mask-rights,") + profile,
                                Host().GetSafeHwnd());
            ASSERT_TRUE(devsim.ok());
            Run(c, devsim);
        }
    }

    // The week editor's script: Monday's first section 12:00..18:00 with bit 0,
    // then OK or Cancel; with a name, a picture of the editor as it opened.
    std::function<void(CDialog&)> EditMonday(bool ok, const char* picture = nullptr) {
        return [this, ok, picture](CDialog& d) {
            if (picture != nullptr) {
                Screenshot(d, picture);
            }
            static_cast<CDlgTimeWeek&>(d).m_week[1][0] = {1, 12, 0, 0, 18, 0, 0};
            driver.Click(d, ok ? IDOK : IDCANCEL);
        };
    }
};

TEST_F(AlarmPagesTest, ExceptionPageOnAnOlderDevicePatchesOnlyTheSavedKind) {
    std::vector<PageCase> cases;
    {
        PageCase c;
        c.name = "kind 1 enabled: command 7 with only its enable changed";
        c.pageId = kExceptionPage;
        c.seed = [](HarnessDevice& d) {
            auto full = SeedFull(3);
            full->exception1.byte0 = 0;
            SeedOlder(d, *full, *SeedException(5));
        };
        c.edits = {SelectItem(kKind, 1), SetCheck(kEnable, true)};
        c.saveButton = kSave;
        c.writes = {{kCmdAlarmAll, -1, {static_cast<int>(kException1)}}};
        c.progress = kSaved;
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "kind 4: a fresh command 47 only, another page's change kept";
        c.pageId = kExceptionPage;
        c.seed = [](HarnessDevice& d) {
            auto kind4 = SeedException(5);
            kind4->enable = 0;
            SeedOlder(d, *SeedFull(3), *kind4);
        };
        c.edits = {SelectItem(kKind, 4), SetCheck(kEnable, true)};
        c.edited = {ExpectVisible(kRecordWord, true), ExpectVisible(kMail, false)};
        c.beforeSave = [](HarnessDevice& d) {
            // Another client changes a byte no page shows.
            auto kind4 = FromBytes<SDK_EXCEPTION_CFG>(d.Stored(kCmdException, -1));
            kind4->handler.reserved229[0] ^= 0xFF;
            d.SeedRecord(kCmdException, -1, Bytes(*kind4));
        };
        c.saveButton = kSave;
        c.writes = {
            {kCmdException, -1, {4, static_cast<int>(offsetof(SDK_EXCEPTION_CFG, handler) + 229)}}};
        c.progress = kSaved;
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "disk space: 150 typed shows and stores 99";
        c.pageId = kExceptionPage;
        c.seed = [](HarnessDevice& d) {
            auto full = SeedFull(3);
            full->exception2.byte1 = 20;
            SeedOlder(d, *full, *SeedException(5));
        };
        c.edits = {SelectItem(kKind, 2), TypeInto(kLimit, "150")};
        c.edited = {ExpectText(kLimit, "99"), ExpectVisible(kLimit, true)};
        c.saveButton = kSave;
        c.writes = {{kCmdAlarmAll, -1, {static_cast<int>(kException2 + 1)}}};
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "a failed re-read at save writes nothing";
        c.pageId = kExceptionPage;
        c.seed = [](HarnessDevice& d) { SeedOlder(d, *SeedFull(3), *SeedException(5)); };
        c.edits = {SelectItem(kKind, 0), SetCheck(kEnable, true)};
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(kCmdAlarmAll); };
        c.saveButton = kSave;
        c.progress = {"1,0", "2,20", "2,33", "2,100", "3,-1", "1,0", "3,0"};
        c.afterSave = {ExpectEnabled(kSave, false)};
        c.boxes = {"Error|SaveFail|16"};
        cases.push_back(c);
    }
    RunOnBoth(cases);
}

TEST_F(AlarmPagesTest, ExceptionPageShowsEachKindsControls) {
    struct Row {
        int kind;
        bool record, mail, limit;
    } rows[] = {{0, false, true, false},
                {1, false, true, false},
                {2, false, true, true},
                {3, true, false, false},
                {4, true, false, false}};
    for (const Row& r : rows) {
        PageCase c;
        c.name = "kind's controls";
        c.pageId = kExceptionPage;
        c.info = {{49, 2}};  // two alarm outputs
        c.seed = [](HarnessDevice& d) { SeedCompactDevice(d, *SeedCompact(7)); };
        c.edits = {SelectItem(kKind, r.kind)};
        c.edited = {ExpectVisible(kRecordWord, r.record),
                    ExpectVisible(kRecordBox1, r.record),
                    ExpectVisible(kRecordBox4, r.record),
                    ExpectVisible(kRecordBox5, false),
                    ExpectVisible(kMail, r.mail),
                    ExpectVisible(kLimit, r.limit),
                    ExpectVisible(kOutputWord, true),
                    ExpectVisible(450, true),
                    ExpectVisible(451, true),
                    ExpectVisible(468, false)};
        RunOnBoth({c});
    }
}

TEST_F(AlarmPagesTest, ExceptionPageOnACompactDevice) {
    std::vector<PageCase> cases;
    {
        PageCase c;
        c.name = "record without a channel stops with its message";
        c.pageId = kExceptionPage;
        c.seed = [](HarnessDevice& d) {
            auto compact = SeedCompact(7);
            compact->exceptions[3].handler.recordMask = 0;
            SeedCompactDevice(d, *compact);
        };
        c.edits = {SelectItem(kKind, 3), SetCheck(kRecordWord, true)};
        c.saveButton = kSave;
        c.boxes = {"|T906|0"};
        c.progress = {};
        cases.push_back(c);
    }
    {
        // 4 analog and 4 digital channels: 4 boxes shown, the mask kept over 8.
        PageCase c;
        c.name = "kind 3: command 61 with the record mask's box bit changed";
        c.pageId = kExceptionPage;
        auto compact = SeedCompact(7);
        SDK_EVENT_HANDLER_EX& h = compact->exceptions[3].handler;
        h.recordMask = 0x40;  // channel 7, a digital channel without a box
        h.record = 1;
        c.seed = [compact = *compact](HarnessDevice& d) {
            SeedCompactDevice(d, compact);
            d.SeedAbility(41, Ability(24, {{0, 4}}));
        };
        c.edits = {SelectItem(kKind, 3), SetCheck(kRecordBox1, true)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
        expected->exceptions[3].handler.recordMask = 0x41;
        c.writes = {{kCmdFirstException + 3, -1, Diff(Bytes(*compact), Bytes(*expected))}};
        c.progress = kSaved;
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "a failed read disables Save";
        c.pageId = kExceptionPage;
        c.seed = [](HarnessDevice& d) {
            SeedCompactDevice(d, *SeedCompact(7));
            d.FailRead(kCmdFirstException);
        };
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    RunOnBoth(cases);
}

constexpr int kDetectionPage = 22;
constexpr int kFtp = 574;
constexpr int kChannel = 542, kSensitivity = 544, kRegion = 545, kDebounce = 512, kBuzzer = 519,
              kTourWord = 468, kTourBox1 = 469, kCopy = 360, kPtzButton = 311, kMotionEnable = 543;

TEST_F(AlarmPagesTest, DetectionPageOnAnOlderDeviceWritesOnlyTheEditedEntry) {
    PageCase c;
    c.name = "motion on channel 3: command 7 on channel 2, inputs and exceptions as held";
    c.pageId = kDetectionPage;
    auto full = SeedFull(11);
    full->motion[2].enable = 0;
    c.seed = [full = *full](HarnessDevice& d) { SeedDetectionOlder(d, full); };
    c.edits = {SelectItem(kChannel, 2), SetCheck(kMotionEnable, true)};
    c.beforeSave = [](HarnessDevice& d) {
        // Another page changes alarm input 5 meanwhile.
        auto now = FromBytes<SDK_ALARM_CFG_ALL>(d.Stored(kCmdAlarmAll, -1));
        now->inputs[5].byte1 ^= 1;
        SeedDetectionOlder(d, *now);
    };
    c.saveButton = kSave;
    auto expected = std::make_unique<SDK_ALARM_CFG_ALL>(*full);
    expected->motion[2].enable = 1;
    expected->inputs[5].byte1 ^= 1;
    c.writes = {{kCmdAlarmAll, 2, Changed(*full, *expected)}};
    c.progress = {"1,0", "2,33", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
    c.boxes = kSuccess;
    std::vector<PageCase> cases = {c};

    // The FTP box reaches bit 7 of the full record (the device's rule would drop it).
    PageCase ftp;
    ftp.name = "FTP upload cleared: bit 7 of motion 1 cleared, the other bits kept";
    ftp.pageId = kDetectionPage;
    auto withFtp = SeedFull(11);
    withFtp->motion[0].handler.flags |= kActFtp;
    ftp.seed = [full = *withFtp](HarnessDevice& d) {
        SeedDetectionOlder(d, full);
        d.SeedAbility(59, Ability(4, {{0, 100}}));
        d.SeedAbility(112, Ability(128, {{0, 0xA8}}));
    };
    ftp.shown = {ExpectVisible(kFtp, true), ExpectChecked(kFtp, true)};
    ftp.edits = {SetCheck(kFtp, false)};
    ftp.saveButton = kSave;
    auto cleared = std::make_unique<SDK_ALARM_CFG_ALL>(*withFtp);
    cleared->motion[0].handler.flags &= ~kActFtp;
    ftp.writes = {{kCmdAlarmAll, 0, Changed(*withFtp, *cleared)}};
    ftp.boxes = kSuccess;
    cases.push_back(ftp);
    RunOnBoth(cases, "alarm-full");
}

TEST_F(AlarmPagesTest, DetectionPageControlsAndLimits) {
    std::vector<PageCase> cases;
    auto compact = SeedCompact(13);
    compact->motion[0].sensitivity = 0;
    compact->motion[1].sensitivity = 7;
    compact->motion[0].handler.debounce = 20;
    {
        PageCase c;
        c.name = "sensitivity 0 shows the lowest item and is stored as 1; debounce 900 as 600";
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact](HarnessDevice& d) { SeedDetectionCompact(d, compact); };
        c.shown = {ExpectSelection(kSensitivity, 0), ExpectVisible(kRegion, true),
                   ExpectVisible(kDebounce, true)};
        c.edits = {TypeInto(kDebounce, "900")};
        c.edited = {ExpectText(kDebounce, "600")};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
        expected->motion[0].sensitivity = 1;
        expected->motion[0].handler.debounce = 600;
        c.writes = {{kCmdMotion, 0, Changed(*compact, *expected)}};
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "sensitivity 7 shows the lowest item";
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact](HarnessDevice& d) { SeedDetectionCompact(d, compact); };
        c.edits = {SelectItem(kChannel, 1)};
        c.edited = {ExpectSelection(kSensitivity, 0)};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "video loss hides sensitivity, region and debounce; blind shows sensitivity";
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact](HarnessDevice& d) { SeedDetectionCompact(d, compact); };
        c.edits = {SelectItem(kKind, 1)};
        c.edited = {ExpectVisible(kSensitivity, false), ExpectVisible(kRegion, false),
                    ExpectVisible(kDebounce, false)};
        cases.push_back(c);
        c.edits = {SelectItem(kKind, 2)};
        c.edited = {ExpectVisible(kSensitivity, true), ExpectVisible(kRegion, false),
                    ExpectVisible(kDebounce, false)};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "device kind 101: no buzzer, tours disabled";
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact](HarnessDevice& d) {
            SeedDetectionCompact(d, compact);
            d.SeedAbility(59, Ability(4, {{0, 101}}));
        };
        c.shown = {ExpectVisible(kBuzzer, false), ExpectEnabled(kTourWord, false),
                   ExpectEnabled(kTourBox1, false)};
        cases.push_back(c);
        c.name = "device kind 100: buzzer shown, tours enabled";
        c.seed = [compact = *compact](HarnessDevice& d) {
            SeedDetectionCompact(d, compact);
            d.SeedAbility(59, Ability(4, {{0, 100}}));
        };
        c.shown = {ExpectVisible(kBuzzer, true), ExpectEnabled(kTourWord, true),
                   ExpectEnabled(kTourBox1, true)};
        cases.push_back(c);
    }
    // The kinds offered: ability 136 bits 1..3, and no video loss for device model 29.
    struct Kinds {
        uint8_t hidden;
        uint8_t model;
        const char* second;  // the text of item 1 (or the first without one)
    } kinds[] = {{0, 3, "T161"}, {0, 29, "T162"}, {0x08, 29, "T160"}, {0x04, 3, "T162"}};
    for (const Kinds& k : kinds) {
        PageCase c;
        c.name = "the kinds the device offers";
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact, k](HarnessDevice& d) {
            SeedDetectionCompact(d, compact);
            d.SeedAbility(136, Ability(16, {{0, k.hidden}}));
            d.SeedRecord(0x80000261, -1, Ability(34, {{1, k.model}}));
        };
        c.shown = {ExpectText(kKind, "T160")};
        c.edits = {SelectItem(kKind, k.hidden == 0x08 ? 0 : 1)};
        c.edited = {ExpectText(kKind, k.second)};
        cases.push_back(c);
    }
    RunOnBoth(cases);
}

TEST_F(AlarmPagesTest, DetectionPageRegionGridThroughTheGridEditor) {
    auto compact = SeedCompact(17);
    SDK_MOTION_CFG_EX& m = compact->motion[0];
    m.sensitivity = 2;
    m.rows = 18;
    m.columns = 22;
    std::memset(m.grid, 0, sizeof(m.grid));
    m.grid[0][0] = 1;
    m.grid[0][25] = 1;  // beyond the columns: the editor never sees it, it stays
    PageCase c;
    c.name = "region: cell (1, 1) set in the editor, saved with the entry";
    c.pageId = kDetectionPage;
    c.seed = [compact = *compact](HarnessDevice& d) { SeedDetectionCompact(d, compact); };
    c.withPage = [this](CWnd& page) {
        driver.ExpectModal(CDlgCodeCfgView::IDD, [this](CDialog& d) {
            auto& v = static_cast<CDlgCodeCfgView&>(d);
            EXPECT_EQ(v.m_mode, CDlgCodeCfgView::kMotionGrid);
            EXPECT_EQ(v.m_grid[0], 1);
            EXPECT_EQ(v.m_grid[25], 0);
            const CSize cell = media::osdview::CellSize(v.Area(), 18, 22);
            EXPECT_TRUE(driver.ClickAt(d, CPoint(v.Area().left + 1 + cell.cx + cell.cx / 2,
                                                 v.Area().top + 1 + cell.cy + cell.cy / 2)));
            EXPECT_TRUE(driver.Click(d, IDOK));
        });
        EXPECT_TRUE(driver.Click(page, kRegion));
        // Cancel keeps the entry.
        driver.ExpectModal(CDlgCodeCfgView::IDD, [this](CDialog& d) {
            EXPECT_TRUE(driver.ClickAt(d, CPoint(20, 20)));
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        });
        EXPECT_TRUE(driver.Click(page, kRegion));
    };
    c.saveButton = kSave;
    auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
    expected->motion[0].grid[1][1] = 1;
    c.writes = {{kCmdMotion, 0, Changed(*compact, *expected)}};
    c.boxes = kSuccess;
    auto memory = MakeMemoryDevice();
    Run(c, *memory);
}

TEST_F(AlarmPagesTest, DetectionPageCopiesAndEditsThePtzBlock) {
    auto compact = SeedCompact(17);
    {
        PageCase c;
        c.name = "copy of channel 1 to channels 2 and 4: command 55 on channel -1";
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact](HarnessDevice& d) { SeedDetectionCompact(d, compact); };
        c.saveButton = kCopy;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
        expected->motion[1] = compact->motion[0];
        expected->motion[3] = compact->motion[0];
        c.writes = {{kCmdMotion, -1, Changed(*compact, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth({c}, "alarm-compact", [this] {
            driver.ExpectModal(CDlgChanSel::IDD, [this](CDialog& d) {
                driver.Click(d, CDlgChanSel::kFirstBoxId + 1);
                driver.Click(d, CDlgChanSel::kFirstBoxId + 3);
                driver.Click(d, IDOK);
            });
        });
    }
    {
        PageCase c;
        c.name = "the PTZ dialog's block goes into the saved entry";
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact](HarnessDevice& d) { SeedDetectionCompact(d, compact); };
        c.edits = {ClickOn(kPtzButton)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
        expected->motion[0].handler.ptz.links[1] = {2, 9};
        c.writes = {{kCmdMotion, 0, Changed(*compact, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth({c}, "alarm-compact", [this] {
            driver.ExpectModal(CDlgYuntaiPeizhi::IDD, [this](CDialog& d) {
                driver.SelectCombo(d, CDlgYuntaiPeizhi::ComboId(1), 2);
                d.SetDlgItemText(CDlgYuntaiPeizhi::EditId(1), "9");
                driver.Click(d, IDOK);
            });
        });
    }
}

constexpr int kInputPage = 21;
constexpr int kInput = 443, kInputEnable = 444, kRecordWordInputs = 455;
constexpr int kRecordBoxes[] = {456, 458, 459, 460, 461, 462, 463, 464,
                                487, 488, 489, 490, 491, 492, 493, 494};

size_t InputOffset(int i) {
    return offsetof(SDK_ALARM_CFG_ALL, inputs) + i * sizeof(SDK_ALARM_IN_CFG);
}

void SeedInputsCompact(HarnessDevice& d, const SDK_ALARM_CFG_EX& compact) {
    d.SeedAbility(53, {1});
    for (uint32_t command : {kCmdAlarmInputs, kCmdNetAlarmInputs}) {
        for (int channel = -1; channel < 8; ++channel) {
            d.SeedRecord(command, channel, Bytes(compact));
        }
    }
}

// The schedule button: the entry's week in the week editor, and back into the
// entry on OK (the compact form through its bytes), written at Save.
constexpr int kScheduleButton = 308;

TEST_F(AlarmPagesTest, SchedulesThroughTheWeekEditorReachTheWrittenEntry) {
    // The detection page on the compact form, each kind into its own array.
    auto compact = SeedCompact(17);
    struct Compact {
        const char* name;
        int item;
        uint32_t command;
        SDK_TIME_SECT_EX* (*entry)(SDK_ALARM_CFG_EX&);
    };
    const Compact detection[] = {
        {"detection, compact: motion 2's Monday into command 55", 0, kCmdMotion,
         [](SDK_ALARM_CFG_EX& r) { return &r.motion[1].schedule[6]; }},
        {"detection, compact: video loss 2's Monday into command 56", 1, kCmdVideoLoss,
         [](SDK_ALARM_CFG_EX& r) { return &r.videoLoss[1].schedule[6]; }},
        {"detection, compact: blind 2's Monday into command 57", 2, kCmdBlind,
         [](SDK_ALARM_CFG_EX& r) { return &r.blind[1].schedule[6]; }},
    };
    for (const Compact& k : detection) {
        PageCase c;
        c.name = k.name;
        c.pageId = kDetectionPage;
        c.seed = [compact = *compact](HarnessDevice& d) { SeedDetectionCompact(d, compact); };
        c.edits = {SelectItem(kKind, k.item), SelectItem(kChannel, 1), ClickOn(kScheduleButton)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
        SDK_TIME_SECT_EX* s = k.entry(*expected);
        *s = {1, 12, 0, 0, 18, 0, 0, {s->reserved[0], s->reserved[1]}};
        c.writes = {{k.command, 1, Changed(*compact, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth({c}, "alarm-compact", [this, k] {
            driver.ExpectModal(
                CDlgTimeWeek::IDD,
                EditMonday(true, k.item == 0 ? "week-editor-from-detection" : nullptr));
        });
    }
    std::vector<PageCase> cases;
    {
        // An older device: the edited schedule converted into command 7 read again.
        PageCase c;
        c.name = "detection, older device: motion 3's Monday into command 7 on channel 2";
        c.pageId = kDetectionPage;
        auto full = SeedFull(11);
        c.seed = [full = *full](HarnessDevice& d) { SeedDetectionOlder(d, full); };
        c.edits = {SelectItem(kChannel, 2), ClickOn(kScheduleButton)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_ALL>(*full);
        expected->motion[2].schedule[6] = {1, 12, 0, 0, 18, 0, 0};
        c.writes = {{kCmdAlarmAll, 2, Changed(*full, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth({c}, "alarm-full",
                  [this] { driver.ExpectModal(CDlgTimeWeek::IDD, EditMonday(true)); });
    }
    {
        // The alarm-input page: the full entry's schedule as it is; Cancel drops the edit.
        PageCase c;
        c.name = "alarm input 2, older device: Monday saved, a cancelled edit dropped";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        auto full = SeedFull(21);
        c.seed = [full = *full](HarnessDevice& d) {
            d.SeedAbility(53, {0});
            d.SeedRecord(kCmdAlarmAll, -1, Bytes(full));
        };
        c.edits = {SelectItem(kInput, 1), ClickOn(kScheduleButton), ClickOn(kScheduleButton)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_ALL>(*full);
        expected->inputs[1].schedule[6] = {1, 12, 0, 0, 18, 0, 0};
        c.writes = {{kCmdAlarmAll, -1, Changed(*full, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth({c}, "alarm-full", [this] {
            driver.ExpectModal(CDlgTimeWeek::IDD, EditMonday(true));
            driver.ExpectModal(CDlgTimeWeek::IDD, [this](CDialog& d) {
                static_cast<CDlgTimeWeek&>(d).m_week[2][3] = {1, 1, 0, 0, 2, 0, 0};
                driver.Click(d, IDCANCEL);
            });
        });
    }
    {
        PageCase c;
        c.name = "alarm input 2, compact form: Monday saved into command 54 on channel 1";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        auto compact23 = SeedCompact(23);
        c.seed = [compact = *compact23](HarnessDevice& d) { SeedInputsCompact(d, compact); };
        c.edits = {SelectItem(kInput, 1), ClickOn(kScheduleButton)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact23);
        SDK_TIME_SECT_EX& s = expected->inputs[1].schedule[6];
        s = {1, 12, 0, 0, 18, 0, 0, {s.reserved[0], s.reserved[1]}};
        c.writes = {{kCmdAlarmInputs, 1, Changed(*compact23, *expected)}};
        c.boxes = kSuccess;
        RunOnBoth({c}, "alarm-compact",
                  [this] { driver.ExpectModal(CDlgTimeWeek::IDD, EditMonday(true)); });
    }
}

TEST_F(AlarmPagesTest, AlarmInputPage) {
    std::vector<PageCase> cases;
    {
        PageCase c;
        c.name = "ability 53 zero: command 7 only, on channel -1";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        auto full = SeedFull(21);
        full->inputs[1].byte1 = 0;
        c.seed = [full = *full](HarnessDevice& d) {
            d.SeedAbility(53, {0});
            d.SeedRecord(kCmdAlarmAll, -1, Bytes(full));
        };
        c.edits = {SelectItem(kInput, 1), SetCheck(kInputEnable, true)};
        c.saveButton = kSave;
        c.writes = {{kCmdAlarmAll, -1, {static_cast<int>(InputOffset(1) + 1)}}};
        c.progress = {"1,0", "2,33", "2,66", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "unchecking the outputs keeps the output list";
        c.pageId = kInputPage;
        c.info = {{48, 4}, {49, 2}};
        auto full = SeedFull(21);
        full->inputs[0].handler.flags |= kActOutputs;
        full->inputs[0].handler.outputs[0] = 1;
        full->inputs[0].handler.outputs[1] = 1;
        c.seed = [full = *full](HarnessDevice& d) {
            d.SeedAbility(53, {0});
            d.SeedRecord(kCmdAlarmAll, -1, Bytes(full));
        };
        c.shown = {ExpectChecked(450, true), ExpectChecked(451, true), ExpectVisible(517, false)};
        c.edits = {SetCheck(kOutputWord, false), SetCheck(450, false)};
        c.saveButton = kSave;
        c.writes = {{kCmdAlarmAll,
                     -1,
                     {static_cast<int>(InputOffset(0) + offsetof(SDK_ALARM_IN_CFG, handler) +
                                       offsetof(SDK_EVENT_HANDLER, flags))}}};
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "record checked without a channel stops with its message";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        c.seed = [](HarnessDevice& d) {
            d.SeedAbility(53, {0});
            d.SeedRecord(kCmdAlarmAll, -1, Bytes(*SeedFull(21)));
        };
        c.edits = {SetCheck(kRecordWordInputs, true)};
        for (int k = 0; k < 4; ++k) {
            c.edits.push_back(SetCheck(kRecordBoxes[k], false));
        }
        c.saveButton = kSave;
        c.boxes = {"|T906|0"};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "4 analog and 8 digital channels: input 3 sets mask bits 4..11 on channel 2";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        auto compact = SeedCompact(23);
        SDK_EVENT_HANDLER_EX& h = compact->inputs[2].handler;
        h.recordMask = 0x5;
        h.record = 1;
        c.seed = [compact = *compact](HarnessDevice& d) {
            SeedInputsCompact(d, compact);
            d.SeedAbility(41, Ability(24, {{0, 8}}));
        };
        c.edits = {SelectItem(kInput, 2)};
        for (int k = 4; k < 12; ++k) {
            c.edits.push_back(SetCheck(kRecordBoxes[k], true));
        }
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
        expected->inputs[2].handler.recordMask = 0xFF5;
        c.writes = {{kCmdAlarmInputs, 2, Changed(*compact, *expected)}};
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "ability 136 bits 0 and 5: no kinds, no inputs";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        c.seed = [](HarnessDevice& d) {
            SeedInputsCompact(d, *SeedCompact(23));
            d.SeedAbility(136, Ability(16, {{0, 0x21}}));
        };
        c.shown = {ExpectText(kKind, ""), ExpectText(kInput, ""), ExpectVisible(kCopy, false)};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "ability 136 bit 0: the list starts with the network inputs";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        c.seed = [](HarnessDevice& d) {
            SeedInputsCompact(d, *SeedCompact(23));
            d.SeedAbility(136, Ability(16, {{0, 0x01}}));
            d.SeedAbility(41, Ability(24, {{0, 3}}));
        };
        c.shown = {ExpectText(kKind, "NetInput"), ExpectText(kInput, "T148  01"),
                   ExpectVisible(kCopy, true)};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "one alarm input hides Copy";
        c.pageId = kInputPage;
        c.info = {{48, 1}};
        c.seed = [](HarnessDevice& d) { SeedInputsCompact(d, *SeedCompact(23)); };
        c.shown = {ExpectVisible(kCopy, false)};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "network input 18: command 0x8036 on channel 17";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        auto compact = SeedCompact(29);
        compact->inputs[17].enable = 0;
        c.seed = [compact = *compact](HarnessDevice& d) {
            SeedInputsCompact(d, compact);
            d.SeedRecord(kCmdNetAlarmInputs, 17, Bytes(compact));  // the write's seed
            d.SeedAbility(136, Ability(16, {{0, 0x01}}));
            d.SeedAbility(41, Ability(24, {{0, 20}}));
        };
        c.edits = {SelectItem(kInput, 17), SetCheck(kInputEnable, true)};
        c.saveButton = kSave;
        auto expected = std::make_unique<SDK_ALARM_CFG_EX>(*compact);
        expected->inputs[17].enable = 1;
        c.writes = {{kCmdNetAlarmInputs, 17, Changed(*compact, *expected)}};
        c.boxes = kSuccess;
        cases.push_back(c);
    }
    {
        // A read would fail now and take Copy away.
        PageCase c;
        c.name = "selecting the current kind does not read again";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        c.seed = [](HarnessDevice& d) { SeedInputsCompact(d, *SeedCompact(23)); };
        c.afterOpen = [](HarnessDevice& d) { d.FailRead(kCmdAlarmInputs); };
        c.edits = {SelectItem(kKind, 0)};
        c.edited = {ExpectEnabled(kCopy, true)};
        cases.push_back(c);
        c.name = "refresh does read (and fails)";
        c.edits = {ClickOn(322)};
        c.edited = {ExpectEnabled(kCopy, false)};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "a good read gives Copy back after a failed one";
        c.pageId = kInputPage;
        c.info = {{48, 4}};
        c.seed = [](HarnessDevice& d) {
            SeedInputsCompact(d, *SeedCompact(23));
            d.FailRead(kCmdAlarmInputs);
        };
        c.shown = {ExpectEnabled(kCopy, false)};
        c.afterOpen = [](HarnessDevice& d) { d.ClearFaults(); };
        c.edits = {ClickOn(322)};
        c.edited = {ExpectEnabled(kCopy, true)};
        cases.push_back(c);
    }
    RunOnBoth(cases);
}

// The profiles' own records, unseeded: a save loses nothing the pages do not show.
TEST_F(AlarmPagesTest, DevsimProfilesKeepWhatThePagesDoNotShow) {
    struct Row {
        const char* profile;
        uint32_t command;
        int channel;
        size_t changed;
    } rows[] = {
        {"alarm-full", kCmdAlarmAll, 2,
         offsetof(SDK_ALARM_CFG_ALL, motion) + 2 * sizeof(SDK_MOTION_CFG)},
        {"alarm-compact", kCmdMotion, 2,
         offsetof(SDK_ALARM_CFG_EX, motion) + 2 * sizeof(SDK_MOTION_CFG_EX) +
             offsetof(SDK_MOTION_CFG_EX, enable)},
    };
    for (const Row& r : rows) {
        PageCase c;
        c.name = r.profile;
        c.pageId = kDetectionPage;
        c.edits = {SelectItem(kChannel, 2), SetCheck(kMotionEnable, false)};
        c.saveButton = kSave;
        c.writes = {{r.command, r.channel, {static_cast<int>(r.changed)}}};
        c.boxes = kSuccess;
        DevsimDevice devsim(std::string("channels=4 profile=recorder,mask-rights,") + r.profile,
                            Host().GetSafeHwnd());
        ASSERT_TRUE(devsim.ok());
        Run(c, devsim);
    }
}

// Pictures of the three pages with the engine's Chinese texts.
TEST_F(AlarmPagesTest, Screenshots) {
    struct Shot {
        int page;
        const char* profile;
        uint8_t hiddenKinds;  // ability 136, first byte
        const char* picture;
    } shots[] = {
        {kInputPage, "alarm-full", 0, "alarm-input-page"},
        {kDetectionPage, "alarm-compact", 0, "detection-page-motion"},
        {kDetectionPage, "alarm-compact", 0x02, "detection-page-video-loss"},
        {kDetectionPage, "alarm-compact", 0x06, "detection-page-blind"},
        {kExceptionPage, "alarm-full", 0, "exception-page"},
    };
    for (const Shot& s : shots) {
        PageCase c;
        c.name = s.picture;
        c.pageId = s.page;
        c.info = {{48, 4}, {49, 2}};
        uint8_t hidden = s.hiddenKinds;
        c.seed = [hidden](HarnessDevice& d) {
            d.SeedAbility(136, Ability(16, {{0, hidden}}));
            d.SeedAbility(48, Ability(128, {{0, 1}}));
        };
        c.screenshot = s.picture;
        DevsimDevice devsim(std::string("channels=4 profile=recorder,mask-rights,") + s.profile,
                            Host().GetSafeHwnd(), true);
        ASSERT_TRUE(devsim.ok());
        Run(c, devsim);
    }
}

}  // namespace
