// The snapshot page through the page harness on the memory device and on
// devsim: the rate list and the minimum interval from ability 48, the
// entries shown per channel, the limit checks that stop a save or a copy,
// the clamps on leaving the edits, and the whole record written with exactly
// the selected or copied entries changed.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using ORLEX::Bytes::storeLE16;
using ORLEX::Bytes::storeLE32;

constexpr int kPage = 32;
constexpr uint32_t kCmdSnap = 44;
constexpr int kAbility = 48;
constexpr int kChannels = 411, kEnable = 614, kQuality = 416, kPerSecond = 818, kInterval = 819,
              kRates = 417, kRateLabel = 806, kIntervalEdit = 804, kIntervalLabel = 805,
              kCount = 817, kSave = 321, kCopy = 360;

const std::string kSuccessBox = "strTishi|SaveSucess|64";
const std::string kFailureBox = "Error|SaveFail|16";

struct Entry {
    uint32_t enable = 1, quality = 4;
    int16_t mode = 0;
    uint16_t value = 2;
    uint32_t pictures = 3;
};

size_t At(int c) {
    return 8 + 20 * static_cast<size_t>(c);
}

// Word 0 holds a pattern the page must keep; entries past the given ones are zero.
std::vector<uint8_t> SnapRecord(uint32_t count, const std::vector<Entry>& entries) {
    std::vector<uint8_t> r(648, 0);
    storeLE32(r.data(), 0xA5C3E1F0u);
    storeLE32(r.data() + 4, count);
    for (size_t c = 0; c < entries.size(); ++c) {
        uint8_t* e = r.data() + At(static_cast<int>(c));
        storeLE32(e, static_cast<uint32_t>(c));
        storeLE32(e + 4, entries[c].enable);
        storeLE32(e + 8, entries[c].quality);
        storeLE16(e + 12, static_cast<uint16_t>(entries[c].mode));
        storeLE16(e + 14, entries[c].value);
        storeLE32(e + 16, entries[c].pictures);
    }
    return r;
}

struct Limits {
    uint32_t maxPictures = 10, rates = 0x1F, maxInterval = 60, minInterval = 0;
};

std::vector<uint8_t> AbilityRecord(const Limits& l) {
    std::vector<uint8_t> a(128, 0);
    storeLE32(a.data() + 4, l.maxPictures);
    storeLE32(a.data() + 8, l.rates);
    storeLE32(a.data() + 12, l.maxInterval);
    storeLE32(a.data() + 16, l.minInterval);
    return a;
}

const std::vector<Entry> kTwo = {{1, 4, 0, 2, 3}, {0, 6, 1, 30, 5}};

PageCase SnapCase(const char* name, std::vector<Entry> entries = kTwo, Limits limits = {},
                  uint32_t count = 2) {
    PageCase c;
    c.name = name;
    c.pageId = kPage;
    c.seed = [entries, limits, count](HarnessDevice& d) {
        d.SeedRecord(kCmdSnap, 0, SnapRecord(count, entries));
        d.SeedAbility(kAbility, AbilityRecord(limits));
    };
    return c;
}

std::vector<std::string> Items(CWnd& page, int control) {
    std::vector<std::string> items;
    auto* list = static_cast<CComboBox*>(page.GetDlgItem(control));
    for (int i = 0; list && i < list->GetCount() && i < 64; ++i) {
        CString text;
        list->GetLBText(i, text);
        items.emplace_back(static_cast<const char*>(text));
    }
    return items;
}

class SnapPageTest : public PageHarnessTest {};

TEST_F(SnapPageTest, RateChoicesAndMinimumIntervalComeFromTheAbility) {
    struct Row {
        const char* name;
        Limits limits;
        std::vector<std::string> rates;
        const char* interval;  // channel 2's stored interval of 1 as shown
    };
    const Row rows[] = {
        {"0x0005: three choices", {10, 0x0005, 60, 0}, {"1", "2", "3"}, "2"},
        {"high bits beyond 15 are ignored", {10, 0xFFFF8001u, 60, 0}, {"1"}, "2"},
        {"15 bits: fifteen choices",
         {10, 0x7FFF, 60, 0},
         {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15"},
         "2"},
        {"minimum 5 below maximum 60", {10, 1, 60, 5}, {"1"}, "5"},
        {"minimum 5 above maximum 3 stays 2", {10, 1, 3, 5}, {"1"}, "2"},
    };
    for (const Row& row : rows) {
        PageCase c = SnapCase(row.name, {kTwo[0], kTwo[1], {1, 2, 1, 1, 4}}, row.limits, 3);
        c.edits = {SelectItem(kChannels, 2)};
        c.edited = {ExpectChecked(kInterval, true), ExpectText(kIntervalEdit, row.interval),
                    ExpectVisible(kIntervalEdit, true), ExpectVisible(kRates, false)};
        c.withPage = [&row](CWnd& page) { EXPECT_EQ(Items(page, kRates), row.rates); };
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(SnapPageTest, NoRateChoicesLeaveOnlyTheIntervalMode) {
    // Channel 1's entry is stored per second: it shows as one picture every 2 seconds.
    PageCase c = SnapCase("ability word 0", kTwo, {10, 0, 60, 0});
    c.shown = {ExpectVisible(kPerSecond, false),  ExpectVisible(kRates, false),
               ExpectVisible(kRateLabel, false),  ExpectEnabled(kInterval, false),
               ExpectChecked(kInterval, true),    ExpectText(kIntervalEdit, "2"),
               ExpectVisible(kIntervalEdit, true)};
    c.saveButton = kSave;
    c.writes = {{kCmdSnap, 0, {static_cast<int>(At(0) + 12)}}};
    c.boxes = {kSuccessBox};
    c.withPage = [](CWnd& page) { EXPECT_TRUE(Items(page, kRates).empty()); };
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(SnapPageTest, ShowsEachChannelsEntry) {
    PageCase c = SnapCase("two entries");
    c.screenshot = "snap_page";
    c.shown = {ExpectText(kChannels, "T128 01"),
               ExpectChecked(kEnable, true),
               ExpectText(kQuality, "T133"),
               ExpectChecked(kPerSecond, true),
               ExpectChecked(kInterval, false),
               ExpectText(kRates, "2"),
               ExpectVisible(kRates, true),
               ExpectVisible(kIntervalEdit, false),
               ExpectVisible(kIntervalLabel, false),
               ExpectText(kCount, "3"),
               ExpectVisible(412, false),
               ExpectVisible(1096, false)};
    c.edits = {SelectItem(kChannels, 1)};
    c.edited = {ExpectChecked(kEnable, false),
                ExpectText(kQuality, "T131"),
                ExpectChecked(kInterval, true),
                ExpectText(kIntervalEdit, "30"),
                ExpectVisible(kIntervalLabel, true),
                ExpectVisible(kRateLabel, false),
                ExpectText(kCount, "5")};
    c.progress = {"1,0", "2,50", "2,100", "3,0"};
    c.withPage = [](CWnd& page) {
        EXPECT_EQ(Items(page, kChannels), (std::vector<std::string>{"T128 01", "T128 02"}));
    };
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(SnapPageTest, EntryCountIsBoundedByTheRecord) {
    PageCase c = SnapCase("count 40", kTwo, {}, 40);
    c.withPage = [](CWnd& page) { EXPECT_EQ(Items(page, kChannels).size(), 32u); };
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(SnapPageTest, EditsAreClampedWhenLeft) {
    PageCase c = SnapCase("clamps", kTwo, {10, 1, 60, 4});
    c.edits = {SelectItem(kChannels, 1), TypeInto(kCount, "0"), LeaveControl(kCount),
               TypeInto(kIntervalEdit, "1"), LeaveControl(kIntervalEdit)};
    c.edited = {ExpectText(kCount, "1"), ExpectText(kIntervalEdit, "4")};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

// A save writes the whole record; only the edited entry's bytes change.
TEST_F(SnapPageTest, SaveWritesTheSelectedEntry) {
    struct Row {
        const char* name;
        std::vector<Action> edits;
        std::vector<int> changed;
    };
    const Row rows[] = {
        {"unchanged", {}, {}},
        {"channel 2 to 5 per second, 7 pictures, quality 6",
         {SelectItem(kChannels, 1), ClickOn(kPerSecond), SelectItem(kRates, 4),
          SelectItem(kQuality, 5), TypeInto(kCount, "7")},
         // mode 1 -> 0 (byte 12), 30 -> 5 (byte 14), 5 -> 7 pictures (byte 16)
         {static_cast<int>(At(1) + 12), static_cast<int>(At(1) + 14),
          static_cast<int>(At(1) + 16)}},
        {"channel 1 to one picture every 45 seconds",
         {ClickOn(kInterval), TypeInto(kIntervalEdit, "45")},
         {static_cast<int>(At(0) + 12), static_cast<int>(At(0) + 14)}},
    };
    for (const Row& row : rows) {
        PageCase c = SnapCase(row.name);
        c.edits = row.edits;
        c.saveButton = kSave;
        c.writes = {{kCmdSnap, 0, row.changed}};
        c.progress = {"3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kSuccessBox};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(SnapPageTest, LimitsStopTheSave) {
    struct Row {
        const char* name;
        std::vector<Action> edits;
        std::string box;
    };
    const Row rows[] = {
        {"interval above the maximum",
         {ClickOn(kInterval), TypeInto(kIntervalEdit, "61"), TypeInto(kCount, "99")},
         "|T756:60(T758)|0"},
        {"count above the maximum", {TypeInto(kCount, "11")}, "|T757:10|0"},
    };
    for (const Row& row : rows) {
        PageCase c = SnapCase(row.name);
        c.edits = row.edits;
        c.saveButton = kSave;
        c.writes = {};
        c.progress = {};
        c.boxes = {row.box};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
    // Without the ability's answer at save time nothing is checked.
    PageCase c = SnapCase("no ability at save");
    c.edits = {TypeInto(kCount, "11")};
    c.beforeSave = [](HarnessDevice& d) { d.FailAbility(kAbility); };
    c.saveButton = kSave;
    c.writes = {{kCmdSnap, 0, {static_cast<int>(At(0) + 16)}}};
    c.boxes = {kSuccessBox};
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(SnapPageTest, FailuresAreReported) {
    {
        PageCase c = SnapCase("failed read leaves the controls");
        c.afterOpen = [](HarnessDevice& d) { d.FailRead(kCmdSnap); };
        c.edits = {TypeInto(kCount, "9"), ClickOn(322)};
        c.edited = {ExpectText(kCount, "9"), ExpectText(kChannels, "T128 01")};
        c.progress = {"1,0", "2,50", "2,100", "3,0", "1,0", "3,0"};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
    {
        PageCase c = SnapCase("refused write");
        c.beforeSave = [](HarnessDevice& d) { d.FailWrite(kCmdSnap); };
        c.saveButton = kSave;
        c.writes = {{kCmdSnap, 0, {}}};
        c.progress = {"3,-1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = {kFailureBox};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

void ChooseChannels(mfc::CUiDriver& driver, std::vector<int> channels) {
    driver.ExpectModal(CDlgChanSel::IDD, [&driver, channels](CDialog& dlg) {
        for (int ch : channels) {
            EXPECT_TRUE(driver.Click(dlg, CDlgChanSel::kFirstBoxId + ch));
        }
        EXPECT_TRUE(driver.Click(dlg, IDOK));
    });
}

// Channels 2 and 3 lie beyond the record's two entries but below the device's
// four channels: they take channel 1's entry with their own numbers.
TEST_F(SnapPageTest, CopyFillsChannelsBeyondTheEntryCount) {
    PageCase c = SnapCase("copy from channel 1 to 3 and 4");
    c.edits = {TypeInto(kCount, "8")};
    c.beforeSave = [this](HarnessDevice&) { ChooseChannels(driver, {2, 3}); };
    c.saveButton = kCopy;
    c.progress = {"3,1", "1,0", "2,50", "2,100", "3,0"};
    c.boxes = {kSuccessBox};
    // Entries 2 and 3 are numbered by SnapRecord.
    const std::vector<uint8_t> expected =
        SnapRecord(2, {{1, 4, 0, 2, 8}, kTwo[1], {1, 4, 0, 2, 8}, {1, 4, 0, 2, 8}});
    c.writes = {{kCmdSnap, 0, Diff(SnapRecord(2, kTwo), expected)}};
    c.check = [expected](HarnessDevice& d) { EXPECT_EQ(d.Stored(kCmdSnap, 0), expected); };
    auto device = MakeMemoryDevice();
    Run(c, *device);
}

TEST_F(SnapPageTest, CopyStopsOnALimitOrCancel) {
    {
        PageCase c = SnapCase("copy with too many pictures");
        c.edits = {TypeInto(kCount, "11")};
        c.beforeSave = [this](HarnessDevice&) { ChooseChannels(driver, {1}); };
        c.saveButton = kCopy;
        c.writes = {};
        c.progress = {};
        c.boxes = {"|T757:10|0"};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
    {
        PageCase c = SnapCase("copy cancelled");
        c.beforeSave = [this](HarnessDevice&) {
            driver.ExpectModal(CDlgChanSel::IDD,
                               [this](CDialog& dlg) { EXPECT_TRUE(driver.Click(dlg, IDCANCEL)); });
        };
        c.saveButton = kCopy;
        c.writes = {};
        c.progress = {};
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

const char* const kSnapDevice = "channels=4 profile=recorder,mask-rights,snapshot";

TEST_F(SnapPageTest, OnDevsim) {
    PageCase c;
    c.name = "devsim: reading and an unchanged save";
    c.pageId = kPage;
    c.shown = {ExpectText(kChannels, "T128 01"), ExpectChecked(kEnable, true),
               ExpectText(kRates, "1"), ExpectText(kCount, "1")};
    c.saveButton = kSave;
    c.writes = {{kCmdSnap, 0, {}}};
    c.boxes = {kSuccessBox};
    DevsimDevice device(kSnapDevice, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

TEST_F(SnapPageTest, ChineseScreenshotOnDevsim) {
    PageCase c;
    c.name = "devsim: Chinese";
    c.pageId = kPage;
    c.screenshot = "snap_page_chs";
    DevsimDevice device(kSnapDevice, Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

}  // namespace
