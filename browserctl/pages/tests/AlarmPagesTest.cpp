// The alarm pages through the page harness: the exception page on a device
// with the compact record and on one with the full record of commands 7 and
// 47, its kinds, limits and checks, and saves with their byte diffs.

#include <cstddef>
#include <string>
#include <vector>

#include "browserctl/pages/alarm/AlarmRecords.h"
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

class AlarmPagesTest : public PageHarnessTest {};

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
    for (const PageCase& c : cases) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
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
        auto device = MakeMemoryDevice();
        Run(c, *device);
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
    for (const PageCase& c : cases) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

}  // namespace
