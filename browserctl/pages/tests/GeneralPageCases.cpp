#include "browserctl/pages/tests/GeneralPageCases.h"

#include <map>
#include <string>

#include "bedrock/ByteOrder.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/Mfc.h"

namespace pagestest {

namespace {

constexpr int kPage = 6;
constexpr int kDate = 308, kTime = 309, kSaveTime = 310, kDaylightCheck = 311, kDaylightSet = 313,
              kDateFormat = 314, kSeparator = 315, kTimeFormat = 316, kLanguage = 317,
              kDiskFull = 318, kStandard = 319, kMachine = 320, kSave = 321, kRefresh = 322,
              kDiskFullLabel = 328, kVideoFormatList = 336, kResolution = 1095;
constexpr uint32_t kVideoFormat = 0x8000025F;

const std::string kSuccess = "strTishi|SaveSucess|64";
const std::string kFailure = "Error|SaveFail|16";
const std::vector<std::string> kOlderRefresh = {"1,0", "2,50", "2,25", "2,50", "2,100", "3,0"};
const std::vector<std::string> kNewerRefresh = {"1,0", "2,50", "2,100", "3,0"};

std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct Device {
    bool newer = false;
    uint32_t kind = 100;
    bool decoder = false;
    uint8_t outputs14 = 0;              // ability 52 byte 14 (menu output, resolution)
    uint8_t outputs15 = 0;              // the resolutions offered
    uint32_t formats = 0;               // ability 704
    std::map<size_t, uint8_t> general;  // command 1 over its defaults
    std::map<size_t, uint8_t> system;   // command 49 over its defaults
};

std::vector<uint8_t> Over(std::vector<uint8_t> r, const std::map<size_t, uint8_t>& set) {
    for (auto [at, v] : set) {
        r.at(at) = v;
    }
    return r;
}

std::vector<uint8_t> Word(uint32_t v, size_t size) {
    std::vector<uint8_t> r(size, 0);
    ORLEX::Bytes::storeLE32(r.data(), v);
    return r;
}

// Command 1: overwrite, no daylight saving, machine 12, PAL, month-day-year, "/", 24 hours,
// Chinese.
std::vector<uint8_t> GeneralRecord(const std::map<size_t, uint8_t>& set) {
    return Over(Over(Pattern(1, 212), {{198, 1},
                                       {200, 0},
                                       {202, 12},
                                       {203, 0},
                                       {204, 0},
                                       {205, 1},
                                       {206, 2},
                                       {207, 0},
                                       {208, 1}}),
                set);
}

// Command 49: overwrite, machine 12, the same formats, PAL, NTSC and SECAM offered with NTSC
// chosen, English, Chinese and Russian offered with Russian chosen, resolution 2, the clock
// the device's (2024-05-16 10:20:30: devsim shows its clock there), an empty daylight-saving
// rule switched on.
std::vector<uint8_t> SystemRecord(const std::map<size_t, uint8_t>& set) {
    std::vector<uint8_t> r = Pattern(49, 128);
    auto word = [&](size_t at, uint32_t v) { ORLEX::Bytes::storeLE32(&r[at], v); };
    word(4, 0x10 | 1);
    word(8, 12);
    r[16] = 1;
    r[17] = 2;
    r[18] = 0;
    r[20] = 7;
    r[21] = 1;
    word(24, 0x43);
    word(28, 6);
    r[30] = 0;
    r[31] = 2;
    const uint32_t clock[6] = {2024, 5, 16, 10, 20, 30};
    const size_t at[6] = {44, 48, 52, 60, 64, 68};
    for (int i = 0; i < 6; ++i) {
        word(at[i], clock[i]);
    }
    for (size_t i = 76; i < 128; ++i) {
        r[i] = 0;
    }
    r[124] = 1;
    return Over(r, set);
}

PageCase General(const char* name, Device d, std::function<void(HarnessDevice&)> more = {}) {
    PageCase c;
    c.name = name;
    c.pageId = kPage;
    c.seed = [d, more](HarnessDevice& h) {
        h.ClearFaults();
        h.SeedAbility(53, {static_cast<uint8_t>(d.newer ? 1 : 0)});
        h.SeedAbility(59, Word(d.kind, 4));
        std::vector<uint8_t> a41(24, 0);
        a41[8] = d.decoder ? 1 : 0;
        h.SeedAbility(41, a41);
        h.SeedAbility(56, Word(1, 12));
        std::vector<uint8_t> a52(16, 0);
        a52[14] = d.outputs14;
        a52[15] = d.outputs15;
        h.SeedAbility(52, a52);
        h.SeedAbility(704, Word(d.formats, 16));
        std::vector<uint8_t> state(388, 0);
        state[0] = 1;
        h.SeedState(4, state);
        std::vector<uint8_t> disks(2376, 0);
        disks[4] = 1;
        h.SeedRecord(80, -1, disks);
        h.SeedRecord(1, -1, GeneralRecord(d.general));
        h.SeedRecord(49, -1, SystemRecord(d.system));
        h.SeedRecord(kVideoFormat, -1, Word(0, 16));
        h.SetDeviceClock(SDK_TIME{2024, 5, 16, 10, 20, 30});
        if (more) {
            more(h);
        }
    };
    return c;
}

SYSTEMTIME PickerValue(CWnd& page, int id) {
    SYSTEMTIME t;
    static_cast<CDateTimeCtrl*>(page.GetDlgItem(id))->GetTime(&t);
    return t;
}

std::function<void(HarnessDevice&)> Expects(std::vector<std::string> operations,
                                            std::vector<int> closed) {
    return [=](HarnessDevice& d) {
        EXPECT_EQ(d.NewOperations(), operations);
        EXPECT_EQ(d.CloseCodes(), closed);
    };
}

}  // namespace

std::vector<PageCase> GeneralPageCases(mfc::CUiDriver& driver, bool devsim) {
    std::vector<PageCase> cases;
    mfc::CScriptedPrompter& prompter = driver.Prompter();
    {
        PageCase c = General("older form: the general record and the device clock", {});
        c.shown = {ExpectSelection(kDateFormat, 1),     ExpectSelection(kSeparator, 2),
                   ExpectSelection(kTimeFormat, 0),     ExpectSelection(kLanguage, 1),
                   ExpectSelection(kDiskFull, 1),       ExpectText(kMachine, "12"),
                   ExpectVisible(kStandard, true),      ExpectSelection(kStandard, 0),
                   ExpectVisible(kDaylightCheck, true), ExpectChecked(kDaylightCheck, false),
                   ExpectEnabled(kDiskFull, true),      ExpectText(kDiskFullLabel, "T466"),
                   ExpectText(kDateFormat, "T453"),     ExpectVisible(kVideoFormatList, false),
                   ExpectEnabled(kResolution, false),   ExpectVisible(780, false)};
        c.withPage = [](CWnd& page) {
            const SYSTEMTIME t = PickerValue(page, kTime);
            const SYSTEMTIME d = PickerValue(page, kDate);
            EXPECT_EQ(d.wYear, 2024);
            EXPECT_EQ(d.wDay, 16);
            EXPECT_EQ(t.wHour, 10);
            EXPECT_EQ(t.wSecond, 30);
        };
        c.progress = kOlderRefresh;
        cases.push_back(c);
    }
    {
        PageCase c = General("older form: the formats saved into command 1", {});
        c.edits = {SelectItem(kDateFormat, 2), SelectItem(kTimeFormat, 1), SelectItem(kDiskFull, 0),
                   PasteInto(kMachine, "345"), SetCheck(kDaylightCheck, true)};
        c.saveButton = kSave;
        c.writes = {{1, -1, {198, 200, 202, 203, 205, 207}}};
        c.progress = Join({"1,0", "2,50", "2,100", "3,1"}, kOlderRefresh);
        c.boxes = {kSuccess};
        c.afterSave = {ExpectSelection(kDateFormat, 2), ExpectText(kMachine, "345")};
        cases.push_back(c);
    }
    for (bool yes : {false, true}) {
        PageCase c =
            General(yes ? "a new language: question 359, yes: written, CloseIE 3"
                        : "a new language: question 359, no: nothing written",
                    {}, [&prompter, yes](HarnessDevice&) { prompter.Answer(yes ? IDYES : IDNO); });
        c.edits = {SelectItem(kLanguage, 0)};
        c.saveButton = kSave;
        if (yes) {
            c.writes = {{1, -1, {208}}};
            c.progress = {"1,0", "2,50"};
        } else {
            c.progress = Join({"1,0"}, kOlderRefresh);
        }
        c.boxes = {"|T359|0"};
        c.check = Expects({}, yes ? std::vector<int>{3} : std::vector<int>{});
        cases.push_back(c);
    }
    for (uint32_t kind : {100u, 104u}) {
        Device d;
        d.kind = kind;
        PageCase c = General(kind == 104 ? "device kind 104, a new video standard: question 360"
                                         : "a new video standard: question 359",
                             d);
        c.edits = {SelectItem(kStandard, 1)};
        c.saveButton = kSave;
        c.writes = {{1, -1, {204}}};
        c.boxes = {kind == 104 ? "|T360|0" : "|T359|0"};
        c.check = Expects({}, {3});
        if (kind == 104) {
            c.shown = {ExpectText(kDiskFullLabel, "T900")};
        }
        cases.push_back(c);
    }
    {
        Device d;
        d.kind = 104;
        PageCase c = General("question 360 answered no: nothing written, refreshed", d,
                             [&prompter](HarnessDevice&) { prompter.Answer(IDNO); });
        c.edits = {SelectItem(kStandard, 1)};
        c.saveButton = kSave;
        c.progress = Join({"1,0"}, kOlderRefresh);
        c.boxes = {"|T360|0"};
        c.afterSave = {ExpectSelection(kStandard, 0)};
        c.check = Expects({}, {});
        cases.push_back(c);
    }
    {
        const struct {
            const char* typed;
            const char* shown;
        } numbers[] = {{"0012", "12"}, {"1234", "998"}, {"-5", "0"}, {"", "0"}, {"7", "7"}};
        for (const auto& n : numbers) {
            PageCase c = General("the machine number normalised", {});
            c.edits = {PasteInto(kMachine, n.typed)};
            c.edited = {ExpectText(kMachine, n.shown)};
            cases.push_back(c);
        }
    }
    {
        PageCase c = General("the date picker set to 2099 shows 2080; timer 1 runs the clock", {});
        c.withPage = [&driver](CWnd& page) {
            SYSTEMTIME t;
            t.wYear = 2099;
            t.wMonth = 12;
            t.wDay = 31;
            EXPECT_TRUE(mfc::CControlsDriver::SetDateTime(*page.GetDlgItem(kDate), t));
            EXPECT_EQ(PickerValue(page, kDate).wYear, 2080);
            t.wYear = 2080;
            t.wHour = 23;
            t.wMinute = 59;
            t.wSecond = 59;
            static_cast<CDateTimeCtrl*>(page.GetDlgItem(kTime))->SetTime(&t);
            EXPECT_TRUE(driver.FireTimer(page, 1));
            const SYSTEMTIME d = PickerValue(page, kDate);
            const SYSTEMTIME n = PickerValue(page, kTime);
            EXPECT_EQ(d.wYear, 2081);  // the tick clamps before it adds the second
            EXPECT_EQ(d.wMonth, 1);
            EXPECT_EQ(n.wHour, 0);
            EXPECT_EQ(n.wSecond, 0);
            EXPECT_TRUE(driver.FireTimer(page, 1));
            EXPECT_EQ(PickerValue(page, kDate).wYear, 2080);
            EXPECT_EQ(PickerValue(page, kTime).wSecond, 1);
        };
        cases.push_back(c);
    }
    {
        PageCase c = General("the shown time saved, one second on", {});
        c.withPage = [](CWnd& page) {
            SYSTEMTIME t;
            t.wYear = 2026;
            t.wMonth = 2;
            t.wDay = 28;
            t.wHour = 23;
            t.wMinute = 59;
            t.wSecond = 59;
            static_cast<CDateTimeCtrl*>(page.GetDlgItem(kDate))->SetTime(&t);
            static_cast<CDateTimeCtrl*>(page.GetDlgItem(kTime))->SetTime(&t);
        };
        c.saveButton = kSaveTime;
        c.progress = Join({"1,0", "2,50", "2,100", "3,1"}, kOlderRefresh);
        c.boxes = {kSuccess};
        c.check = [](HarnessDevice& d) {
            EXPECT_EQ(d.NewOperations(), std::vector<std::string>{"set-time"});
            SDK_TIME t{};
            ASSERT_TRUE(d.DeviceClock(&t));
            EXPECT_EQ(t.month, 3);
            EXPECT_EQ(t.day, 1);
            EXPECT_EQ(t.hour, 0);
        };
        cases.push_back(c);
    }
    {
        PageCase c = General("older form: a failed disk-state read", {},
                             [](HarnessDevice& d) { d.FailState(4); });
        c.shown = {ExpectEnabled(kDiskFull, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        Device d;
        d.newer = true;
        PageCase c = General("newer form: command 49 into the shared general record", d);
        c.shown = {ExpectSelection(kDateFormat, 1),     ExpectSelection(kSeparator, 2),
                   ExpectText(kLanguage, "Russian"),    ExpectSelection(kLanguage, 2),
                   ExpectSelection(kDiskFull, 1),       ExpectText(kMachine, "12"),
                   ExpectText(kStandard, "NTSC / 30P"), ExpectChecked(kDaylightCheck, true)};
        c.progress = kNewerRefresh;
        c.screenshot = "general_page";
        cases.push_back(c);
    }
    {
        Device d;
        d.newer = true;
        d.system = {{20, 6}, {21, 1}};
        PageCase c = General("newer form: NTSC and SECAM only, saved unchanged", d);
        c.shown = {ExpectSelection(kStandard, 0), ExpectText(kStandard, "NTSC / 30P")};
        c.saveButton = kSave;
        c.writes = {{49, -1, {}}};
        c.progress = Join({"1,0", "2,50", "2,100", "3,1"}, kNewerRefresh);
        c.boxes = {kSuccess};
        cases.push_back(c);
    }
    {
        Device d;
        d.newer = true;
        d.system = {{44, 0xB2}, {45, 0x07}, {48, 1}, {52, 1}, {60, 5}, {64, 30}, {68, 0}};
        PageCase c = General("newer form: a 1970-01-01 05:30 clock shows 12:30", d);
        c.name = devsim ? nullptr : c.name;
        c.withPage = [](CWnd& page) {
            const SYSTEMTIME t = PickerValue(page, kTime);
            EXPECT_EQ(PickerValue(page, kDate).wYear, 1970);
            EXPECT_EQ(t.wHour, 12);
            EXPECT_EQ(t.wMinute, 30);
        };
        cases.push_back(c);
    }
    {
        Device d;
        d.newer = true;
        PageCase c =
            General("newer form: the daylight rule edited, then saved over a fresh read", d);
        c.withPage = [&driver](CWnd& page) {
            // The empty rule opens in date mode; week mode takes every list's first item.
            driver.ExpectModal(342, [&driver](CDialog& dst) {
                EXPECT_TRUE(driver.Click(dst, 869));
                EXPECT_TRUE(driver.Click(dst, IDOK));
            });
            EXPECT_TRUE(driver.Click(page, kDaylightSet));
        };
        c.saveButton = kSave;
        c.writes = {{49, -1, {80, 84, 104, 108}}};  // months 1 and weeks 1 of start and end
        c.boxes = {kSuccess};
        cases.push_back(c);
    }
    {
        Device d;
        d.newer = true;
        d.formats = 0x3;
        PageCase c = General("newer form: a new video format closes with CloseIE 3", d);
        c.name = devsim ? nullptr : c.name;
        c.shown = {ExpectVisible(kVideoFormatList, true), ExpectSelection(kVideoFormatList, 0),
                   ExpectVisible(kStandard, false)};
        c.edits = {SelectItem(kVideoFormatList, 1)};
        c.saveButton = kSave;
        c.writes = {{49, -1, {}}, {kVideoFormat, -1, {0}}};
        c.check = Expects({}, {3});
        cases.push_back(c);
    }
    for (uint32_t failing : {49u, kVideoFormat}) {
        Device d;
        d.newer = true;
        d.formats = 0x3;
        PageCase c =
            General(failing == 49 ? "a failed command 49 write is not hidden by the format write"
                                  : "a failed format write fails the save",
                    d);
        c.name = devsim ? nullptr : c.name;
        c.edits = {SelectItem(kVideoFormatList, 1)};
        c.beforeSave = [failing](HarnessDevice& h) { h.FailWrite(failing); };
        c.saveButton = kSave;
        c.writes = {{49, -1, {}}, {kVideoFormat, -1, {0}}};
        c.progress = {"1,0", "2,50", "3,-1"};
        c.boxes = {kFailure};
        c.check = Expects({}, {});
        cases.push_back(c);
    }
    for (bool yes : {false, true}) {
        Device d;
        d.newer = true;
        d.outputs14 = 2;
        d.outputs15 = 0xF;
        PageCase c =
            General(yes ? "a new resolution: HD1Reboot answered yes"
                        : "a new resolution: HD1Reboot answered no",
                    d, [&prompter, yes](HarnessDevice&) { prompter.Answer(yes ? IDYES : IDNO); });
        c.shown = {ExpectEnabled(kResolution, true), ExpectText(kResolution, "1280*720")};
        c.edits = {SelectItem(kResolution, 0)};
        c.saveButton = kSave;
        if (yes) {
            c.writes = {{49, -1, {31}}};
        }
        c.boxes = {"|HD1Reboot|0"};
        c.check = Expects({}, yes ? std::vector<int>{3} : std::vector<int>{});
        cases.push_back(c);
    }
    {
        Device d;
        d.newer = true;
        d.decoder = true;
        PageCase c = General("decoder: no disk-full row, the rows below moved up", d);
        c.shown = {ExpectVisible(kDiskFull, false), ExpectVisible(kDiskFullLabel, false)};
        c.withPage = [](CWnd& page) {
            auto top = [&](int id) {
                CRect r;
                page.GetDlgItem(id)->GetWindowRect(&r);
                page.ScreenToClient(&r);
                return r.top;
            };
            // The template's rows lie at equal steps: each moved one step up.
            const int step = top(kMachine) - top(kLanguage);
            EXPECT_EQ(top(kLanguage), top(kDiskFull));
            EXPECT_GT(step, 0);
            EXPECT_NEAR(top(kStandard) - top(kMachine), step, 1);
            EXPECT_NEAR(top(kSave), top(kStandard) + step, 1);
            EXPECT_EQ(top(kRefresh), top(kSave));
        };
        c.screenshot = "general_page_decoder";
        cases.push_back(c);
    }
    {
        Device d;
        d.newer = true;
        PageCase c = General("newer form: a failed read of command 49 disables save", d,
                             [](HarnessDevice& h) { h.FailRead(49); });
        c.shown = {ExpectEnabled(kSave, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    // Rows without a name are the memory device's only.
    std::vector<PageCase> kept;
    for (PageCase& c : cases) {
        if (c.name) {
            kept.push_back(std::move(c));
        }
    }
    return kept;
}

}  // namespace pagestest
