#include "browserctl/pages/tests/SystemPageCases.h"

#include <map>
#include <string>

namespace pagestest {

namespace {

std::vector<uint8_t> With(std::vector<uint8_t> r, const std::map<size_t, uint8_t>& set) {
    for (auto [at, v] : set) {
        r.at(at) = v;
    }
    return r;
}

// Puts text with its terminator at offset.
std::vector<uint8_t> WithText(std::vector<uint8_t> r, size_t at, const std::string& text) {
    for (size_t i = 0; i <= text.size(); ++i) {
        r.at(at + i) = i < text.size() ? static_cast<uint8_t>(text[i]) : 0;
    }
    return r;
}

const std::vector<std::string> kOpened = {"1,0", "2,50", "2,100", "3,0"};
const std::vector<std::string> kSaved = {"1,0", "2,33", "2,66",  "2,100", "3,1",
                                         "1,0", "2,50", "2,100", "3,0"};
const std::vector<std::string> kWriteFailed = {"1,0", "2,33", "2,66",  "2,100", "3,-1",
                                               "1,0", "2,50", "2,100", "3,0"};
const std::string kSuccessBox = "strTishi|SaveSucess|64";
const std::string kFailureBox = "Error|SaveFail|16";

// ---- The auto-maintenance page ----

constexpr int kAutoMan = 33;
constexpr uint32_t kMaintenance = 10;
constexpr uint32_t kNoVideo = 707;
constexpr int kDays = 633, kHours = 634, kDeletion = 637, kDaysEdit = 716, kDaysUnit = 638,
              kNoVideoLabel = 635, kNoVideoCheck = 1234, kSave = 321;

struct Maintenance {
    std::map<size_t, uint8_t> record;  // bytes of command 10 over its pattern
    bool offersNoVideo = true;         // ability 55 byte 147
    uint8_t noVideo = 1;               // command 707 byte 0
    bool decoder = false;              // ability 41 byte 8 = 1
};

std::function<void(HarnessDevice&)> Seed(Maintenance m) {
    return [m](HarnessDevice& d) {
        // The pattern's bytes 4 and 5 lie beyond the lists; byte 6 is 9 days unless set.
        d.SeedRecord(kMaintenance, -1, With(With(Pattern(10, 20), {{6, 9}}), m.record));
        if (m.offersNoVideo) {
            d.SeedRecord(kNoVideo, -1, With(Pattern(70, 16), {{0, m.noVideo}}));
        }
        d.SeedAbility(55, With(std::vector<uint8_t>(156), {{147, m.offersNoVideo ? 1 : 0}}));
        d.SeedAbility(41, With(std::vector<uint8_t>(24), {{8, m.decoder ? 1 : 0}}));
    };
}

PageCase AutoMan(const char* name, Maintenance m) {
    PageCase c;
    c.name = name;
    c.pageId = kAutoMan;
    c.seed = Seed(m);
    return c;
}

// ---- The version page ----

constexpr int kVersion = 2;
constexpr int kList = 302;

void SeedNewer(HarnessDevice& d) {
    d.SeedAbility(52,
                  With(std::vector<uint8_t>(16), {{0, 4}, {1, 1}, {2, 2}, {3, 1}, {4, 8}, {5, 2}}));
    d.SeedAbility(49, WithText(std::vector<uint8_t>(48, 0x20), 0, "SN-\xD0\xF2\xC1\xD0"));  // GBK
    d.SeedAbility(50, WithText(std::vector<uint8_t>(64, 0x41), 0, "V1.2.3 中"));
}

void SeedOlder(HarnessDevice& d) {
    std::vector<uint8_t> general = With(Pattern(1, 212), {{8, 5},
                                                          {9, 3},
                                                          {10, 0xE0},
                                                          {11, 0x07},
                                                          {181, 4},
                                                          {193, 1},
                                                          {182, 2},
                                                          {184, 1},
                                                          {186, 8},
                                                          {187, 2}});
    d.SeedRecord(1, -1, WithText(general, 100, "SERIAL-9"));
    d.SeedState(15, WithText(Pattern(2, 1004), 88, "V1.2.3"));
}

std::vector<Expect> NewerRows() {
    return {
        ExpectCell(kList, 0, 1, "T421"),      ExpectCell(kList, 4, 1, "T428"),
        ExpectCell(kList, 0, 2, "SN-序列"),   ExpectCell(kList, 1, 2, "4/1"),
        ExpectCell(kList, 2, 2, "2/1"),       ExpectCell(kList, 3, 2, "8/2"),
        ExpectCell(kList, 4, 2, "V1.2.3 中"),
    };
}

}  // namespace

std::vector<PageCase> VersionPageCases() {
    std::vector<PageCase> cases;
    {
        PageCase c;
        c.name = "newer form: abilities 52, 49 and 50";
        c.pageId = kVersion;
        c.maskMode = true;
        c.seed = SeedNewer;
        c.shown = NewerRows();
        c.shown.push_back(ExpectText(303, "T377"));
        c.shown.push_back(ExpectText(308, "T410"));
        c.progress = {"1,0", "2,25", "2,50", "2,75", "2,100", "3,0"};
        c.screenshot = "version_page";
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "older form: the general record and the version state";
        c.pageId = kVersion;
        c.seed = SeedOlder;
        c.shown = {
            ExpectCell(kList, 0, 2, "SERIAL-9"),
            ExpectCell(kList, 1, 2, "4/1"),
            ExpectCell(kList, 2, 2, "2/1"),
            ExpectCell(kList, 3, 2, "8/2"),
            ExpectCell(kList, 4, 2, "V1.2.3,Build:2016-3-5"),
        };
        c.progress = {"1,0", "2,25", "2,50", "2,100", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "ability 49 failing after 52: the rows keep their texts";
        c.pageId = kVersion;
        c.maskMode = true;
        c.seed = SeedNewer;
        c.afterOpen = [](HarnessDevice& d) { d.FailAbility(49); };
        c.edits = {ClickOn(308)};
        c.edited = NewerRows();
        c.progress = {"1,0", "2,25", "2,50", "2,75", "2,100", "3,0", "1,0", "2,25", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "older form without the version state";
        c.pageId = kVersion;
        c.seed = [](HarnessDevice& d) {
            SeedOlder(d);
            d.FailState(15);
        };
        c.shown = {ExpectCell(kList, 1, 2, ""), ExpectCell(kList, 4, 2, "")};
        c.progress = {"1,0", "2,25", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "newer form without ability 52";
        c.pageId = kVersion;
        c.maskMode = true;
        c.seed = [](HarnessDevice& d) {
            SeedNewer(d);
            d.FailAbility(52);
        };
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    return cases;
}

std::vector<PageCase> AutoMaintenanceCases() {
    std::vector<PageCase> cases;
    {
        PageCase c = AutoMan("every day at 03:00, deletion never", {{{4, 1}, {5, 3}, {6, 0}}});
        c.shown = {
            ExpectSelection(kDays, 1),
            ExpectSelection(kHours, 3),
            ExpectSelection(kDeletion, 0),
            ExpectVisible(kDaysEdit, false),
            ExpectVisible(kDaysUnit, false),
            ExpectVisible(kNoVideoLabel, true),
            ExpectChecked(kNoVideoCheck, true),
            ExpectEnabled(kSave, true),
            ExpectText(632, "T575"),
            ExpectText(kDaysUnit, "T308T309"),
            ExpectText(kNoVideoLabel, "NoVideoReboot"),
            ExpectText(322, "T410"),
        };
        c.progress = kOpened;
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("deletion after 7 days", {{{4, 2}, {5, 23}, {6, 7}}, true, 0});
        c.shown = {
            ExpectSelection(kDays, 2),           ExpectSelection(kHours, 23),
            ExpectSelection(kDeletion, 1),       ExpectText(kDaysEdit, "7"),
            ExpectVisible(kDaysEdit, true),      ExpectVisible(kDaysUnit, true),
            ExpectChecked(kNoVideoCheck, false),
        };
        c.screenshot = "auto_maintenance_page";
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("day and hour beyond their lists", {{{4, 12}, {5, 24}, {6, 0}}});
        c.shown = {ExpectSelection(kDays, -1), ExpectSelection(kHours, -1)};
        cases.push_back(c);
    }
    struct Typed {
        const char* name;
        Action action;
        const char* shown;
    };
    const Typed typed[] = {
        {"45 typed gives 31", TypeInto(kDaysEdit, "45"), "31"},
        {"0 gives 1", PasteInto(kDaysEdit, "0"), "1"},
        {"07 gives 7", PasteInto(kDaysEdit, "07"), "7"},
        {"an empty text gives 1", PasteInto(kDaysEdit, ""), "1"},
    };
    for (const Typed& t : typed) {
        PageCase c = AutoMan(t.name, {{{6, 7}}});
        c.edits = {t.action};
        c.edited = {ExpectText(kDaysEdit, t.shown)};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("the deletion list shows the days edit", {{{6, 0}}});
        c.edits = {SelectItem(kDeletion, 1)};
        // The refresh's "0" went through the normalisation like any change.
        c.edited = {ExpectVisible(kDaysEdit, true), ExpectVisible(kDaysUnit, true),
                    ExpectText(kDaysEdit, "1")};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("a new plan saved", {{{4, 1}, {5, 3}, {6, 0}}});
        c.edits = {SelectItem(kDays, 2), SelectItem(kHours, 7), SelectItem(kDeletion, 1),
                   PasteInto(kDaysEdit, "9"), SetCheck(kNoVideoCheck, false)};
        c.saveButton = kSave;
        // Command 707 first, its whole first word (byte 0 was 1, bytes 1..3 the pattern's).
        c.writes = {{kNoVideo, -1, {0, 1, 2, 3}}, {kMaintenance, -1, {4, 5, 6}}};
        c.progress = kSaved;
        c.boxes = {kSuccessBox};
        c.afterSave = {ExpectSelection(kDays, 2), ExpectSelection(kHours, 7),
                       ExpectText(kDaysEdit, "9"), ExpectChecked(kNoVideoCheck, false)};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("deletion switched off", {{{6, 12}}});
        c.edits = {SelectItem(kDeletion, 0)};
        c.saveButton = kSave;
        c.writes = {{kNoVideo, -1, {1, 2, 3}}, {kMaintenance, -1, {6}}};
        c.boxes = {kSuccessBox};
        c.afterSave = {ExpectVisible(kDaysEdit, false)};
        cases.push_back(c);
    }
    {
        PageCase c =
            AutoMan("no no-video restart: 707 neither read nor written", {{{4, 1}}, false});
        c.shown = {ExpectVisible(kNoVideoLabel, false), ExpectVisible(kNoVideoCheck, false)};
        c.saveButton = kSave;
        c.writes = {{kMaintenance, -1, {}}};
        c.progress = kSaved;
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("decoder: no deletion row, byte 6 survives clamped",
                             {{{6, 40}}, true, 1, true});
        c.shown = {ExpectVisible(636, false), ExpectVisible(kDeletion, false),
                   ExpectVisible(kDaysEdit, false), ExpectVisible(kDaysUnit, false)};
        c.saveButton = kSave;
        c.writes = {{kNoVideo, -1, {1, 2, 3}}, {kMaintenance, -1, {6}}};  // 40 goes back as 31
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("decoder with 9 days: unchanged", {{{6, 9}}, false, 1, true});
        c.saveButton = kSave;
        c.writes = {{kMaintenance, -1, {}}};
        c.boxes = {kSuccessBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("failed read of command 10", {});
        c.seed = [s = Seed({})](HarnessDevice& d) {
            s(d);
            d.FailRead(kMaintenance);
        };
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("failed read of command 707", {});
        c.seed = [s = Seed({})](HarnessDevice& d) {
            s(d);
            d.FailRead(kNoVideo);
        };
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("a refresh after a failed one enables save", {});
        c.seed = [s = Seed({})](HarnessDevice& d) {
            s(d);
            d.FailRead(kMaintenance);
        };
        c.afterOpen = [](HarnessDevice& d) { d.ClearFaults(); };
        c.edits = {ClickOn(322)};
        c.edited = {ExpectEnabled(kSave, true)};
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("a failed write of 707 fails the save", {});
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kNoVideo); };
        c.saveButton = kSave;
        c.writes = {{kNoVideo, -1, {1, 2, 3}}, {kMaintenance, -1, {}}};
        c.progress = kWriteFailed;
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("a failed write of command 10", {});
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kMaintenance); };
        c.saveButton = kSave;
        c.writes = {{kNoVideo, -1, {1, 2, 3}}, {kMaintenance, -1, {}}};
        c.progress = kWriteFailed;
        c.boxes = {kFailureBox};
        cases.push_back(c);
    }
    {
        PageCase c = AutoMan("a failed fresh read writes nothing", {});
        c.beforeSave = [](HarnessDevice& d) { d.FailRead(kMaintenance); };
        c.saveButton = kSave;
        c.progress = {"1,0", "3,-1"};
        c.boxes = {kFailureBox};
        c.afterSave = {ExpectEnabled(kSave, true)};
        cases.push_back(c);
    }
    return cases;
}

}  // namespace pagestest
