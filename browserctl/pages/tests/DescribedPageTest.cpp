// The description format: its compile-time checks (each kind of broken table
// is caught, and which row), and the page-base runner CDescribedCfgPage that
// turns a description into InitPage and BindFields.

#include <vector>

#include "browserctl/pages/engine/CDescribedCfgPage.h"
#include "browserctl/pages/engine/DescriptionCheck.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CControlsDriver.h"

namespace {

using namespace pages;
using pagestest::FakePageControl;

// ---- The checks, at compile time ----

constexpr RecordSpec kRecords[] = {EngineRecord("test", 77, 64), Ability("flags", 41, 24)};

constexpr Binding kFitting[] = {Text(1001, I32(0, 60)), Text(1007, Utf8(0, 48, 16))};
constexpr Binding kPastTheEnd[] = {Text(1001, I32(0, 0)), Text(1007, Utf8(0, 50, 16))};
constexpr Binding kWrongRecord[] = {Text(1001, I32(2, 0))};
constexpr Binding kWritingAnAbility[] = {Text(1001, I32(0, 0)), Check(1002, U8(1, 8))};
constexpr Binding kShowingAnAbility[] = {Check(1002, U8(1, 8)).ShowOnly()};
constexpr Binding kIpInANumber[] = {IpText(1004, I32(0, 0))};
constexpr Binding kSwitchWithoutEdit[] = {ComboSwitch(1003, U8(0, 0), 0, 1, 31)};
constexpr CellSpec kGoodCells[] = {Cell(302, 0, 1, "%d/%d%%", U8(0, 0), U8(0, 1)),
                                   Cell(302, 1, 1, "%s", Ansi(0, 2, 8))};
constexpr CellSpec kBadCells[] = {Cell(302, 0, 1, "%d", U8(0, 0)),
                                  Cell(302, 1, 1, "%d", Ansi(0, 2, 8))};
constexpr CellSpec kMissingArgument[] = {Cell(302, 0, 1, "%d and %d", U8(0, 0))};
constexpr Step kWriteAbility[] = {Begin(), Write(1)};
constexpr Step kReadOpening[] = {Begin(), Read(1)};
constexpr RecordSpec kWrongSizes[] = {AdapterRecord("maintenance", 10, 21), State("odd", 5, 4),
                                      AdapterRecord("general", 1, 212).In(Slot::DiskState)};

constexpr PageDescription Base() {
    return PageDescription("CTest", 9100).Records(kRecords);
}

static_assert(FirstBadBinding(Base().Bindings(kFitting)) < 0, "fields at the record's end fit");
static_assert(FirstBadBinding(Base().Bindings(kPastTheEnd)) == 1, "a text past the end");
static_assert(FirstBadBinding(Base().Bindings(kWrongRecord)) == 0, "no record 2");
static_assert(FirstBadBinding(Base().Bindings(kWritingAnAbility)) == 1, "abilities are read only");
static_assert(FirstBadBinding(Base().Bindings(kShowingAnAbility)) < 0, "but may be shown");
static_assert(FirstBadBinding(Base().Bindings(kIpInANumber)) == 0, "dotted text needs a text");
static_assert(FirstBadBinding(Base().Bindings(kSwitchWithoutEdit)) == 0, "a switch needs its edit");
static_assert(FirstBadCell(Base().Cells(kGoodCells)) < 0, "formats that fit");
static_assert(FirstBadCell(Base().Cells(kBadCells)) == 1, "%d of a text");
static_assert(FirstBadCell(Base().Cells(kMissingArgument)) == 0, "a conversion without a field");
static_assert(FirstBadStep(Base(), Cycle{kWriteAbility, 0}) == 1, "abilities are not written");
static_assert(FirstBadStep(Base(), Cycle{kReadOpening, 0}) == 1, "opening records are not re-read");
static_assert(FirstBadRecord(PageDescription("x", 1).Records(kWrongSizes)) == 0,
              "command 10 is 20 bytes in the adapter");
static_assert(!RecordOk(kWrongSizes[1]), "the adapter knows states 4, 8, 15 and 40 only");
static_assert(!RecordOk(kWrongSizes[2]), "a shared record has its slot's size");
static_assert(Conversion("%02d:00", 0) == 'd' && Conversion("%02d:00", 1) == 0, "widths");

// ---- The runner ----

bool NameGiven(const PageFacts& f) {
    return !f.ControlText(1001).IsEmpty();
}
bool NotADecoder(const PageFacts& f) {
    return f.Byte(1, 8) != 1;
}
bool CheckOn(const PageFacts& f) {
    return f.Checked(1002);
}

constexpr Binding kBindings[] = {
    Text(1001, Utf8(0, 0, 8)),     Check(1002, U8(0, 8)),   Combo(1003, U16(0, 10)),
    IpText(1004, Ansi(0, 12, 16)), Slider(1005, U8(0, 28)), CheckPair(1008, I32(0, 32), 0, 2),
    TextKeep(1007, I32(0, 36)),
};
constexpr ComboItem kItems[] = {ItemText("five", 5), ItemText("nine", 9)};
constexpr ComboFill kCombos[] = {ComboItems(1003, kItems)};
constexpr SliderSpec kSliders[] = {{1005, 1009, 0, 50}};
constexpr EditRule kEdits[] = {AnsiLimit(1010, 4), ClampOnLeave(1011, 10, 20)};
constexpr Validation kValidations[] = {{NameGiven, 0, "errNameEmpty"}};
constexpr ControlRule kRules[] = {
    ShowWhile(NotADecoder, 1007).AtOpening(),
    EnableWhile(CheckOn, 1011).OnChangeOf(1002),
};
constexpr TextSpec kTexts[] = {TextId(321, 409), TextKey(322, "ctlRefresh")};

constexpr PageDescription kDescription = PageDescription("CDlgTestDescribed", 9100)
                                             .Records(kRecords)
                                             .Bindings(kBindings)
                                             .Combos(kCombos)
                                             .Sliders(kSliders)
                                             .Edits(kEdits)
                                             .Validations(kValidations)
                                             .Rules(kRules)
                                             .Texts(kTexts)
                                             .Buttons(321, 322)
                                             .OwnProgress();
PAGES_CHECK_DESCRIPTION(kDescription);

class DescribedPageTest : public pagestest::PagesUiTest {
protected:
    void Open(std::vector<uint8_t> record, bool decoder = false) {
        control.SetRecord(77, -1, record);
        std::vector<uint8_t> a41(24);
        a41[8] = decoder ? 1 : 0;
        control.SetAbility(41, a41);
        page.SetControl(&control);
        page.SetLogin(3);
        ASSERT_TRUE(driver.OpenModeless(page, 9100, &Host()));
    }
    void TearDown() override {
        page.DestroyWindow();
        PagesUiTest::TearDown();
    }
    CWnd& Item(int id) { return *mfc::CUiDriver::Item(page, id); }

    // A record: "abc" at 0, check 1 at 8, 9 at 10, "10.0.0.7" at 12, 40 at 28, 2 at 32, -7 at 36.
    static std::vector<uint8_t> Seed() {
        std::vector<uint8_t> r = pagestest::Pattern(5, 64);
        const char name[] = "abc";
        std::fill(r.begin(), r.begin() + 8, 0);
        std::copy(name, name + 4, r.begin());
        r[8] = 1;
        r[10] = 9;
        r[11] = 0;
        const char ip[] = "10.0.0.7";
        std::fill(r.begin() + 12, r.begin() + 28, 0);
        std::copy(ip, ip + sizeof(ip), r.begin() + 12);
        r[28] = 40;
        r[32] = 2;
        r[33] = r[34] = r[35] = 0;
        r[36] = 0xF9;
        r[37] = r[38] = r[39] = 0xFF;
        return r;
    }

    FakePageControl control;
    CDescribedCfgPage page{kDescription};
};

TEST_F(DescribedPageTest, BindsTheRecordAndShowsIt) {
    Open(Seed());
    EXPECT_EQ(Text(page, 1001), "abc");
    EXPECT_EQ(mfc::CUiDriver::CheckState(page, 1002), 1);
    EXPECT_EQ(mfc::CUiDriver::ComboSelection(page, 1003), 1);
    EXPECT_EQ(Text(page, 1004), "10.0.0.7");
    EXPECT_EQ(Item(1005).SendMessage(TBM_GETPOS), 40);
    EXPECT_EQ(Text(page, 1009), "40");
    EXPECT_EQ(mfc::CUiDriver::CheckState(page, 1008), 1);
    EXPECT_EQ(Text(page, 1007), "-7");
    EXPECT_EQ(Text(page, 321), "T409");
    EXPECT_EQ(Text(page, 322), "ctlRefresh");
    EXPECT_TRUE(mfc::CUiDriver::IsVisible(page, 1007));
    ASSERT_EQ(control.CallsOf("get").size(), 1u);
    EXPECT_EQ(control.CallsOf("get")[0].channel, -1);
}

TEST_F(DescribedPageTest, SaveWritesTheEditedFieldsOnly) {
    std::vector<uint8_t> seed = Seed();
    Open(seed);
    driver.SelectCombo(page, 1003, 0);
    driver.Check(page, 1008, 0);
    mfc::CControlsDriver::MoveSlider(Item(1005), 12);
    EXPECT_EQ(Text(page, 1009), "12");
    driver.Click(page, 321);
    auto writes = control.CallsOf("set");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(pagestest::Diff(seed, writes[0].bytes), (std::vector<int>{10, 28, 32}));
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Save|SaveSucess|0"});
    EXPECT_EQ(control.pauses, 2);  // the own bar at 50 and 100
}

TEST_F(DescribedPageTest, AFailedValidationStopsTheSave) {
    Open(Seed());
    Item(1001).SetWindowText("");
    driver.Click(page, 321);
    EXPECT_TRUE(control.CallsOf("set").empty());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"|errNameEmpty|0"});
}

TEST_F(DescribedPageTest, RefreshButtonReadsAgain) {
    Open(Seed());
    std::vector<uint8_t> changed = Seed();
    changed[28] = 7;
    control.SetRecord(77, -1, changed);
    driver.Click(page, 322);
    EXPECT_EQ(Item(1005).SendMessage(TBM_GETPOS), 7);
    EXPECT_EQ(control.CallsOf("get").size(), 2u);
}

TEST_F(DescribedPageTest, RulesAndEditLimits) {
    Open(Seed(), true);
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, 1007));  // the opening rule
    driver.Check(page, 1002, 0);
    EXPECT_FALSE(mfc::CUiDriver::IsEnabled(page, 1011));
    driver.Check(page, 1002, 1);
    EXPECT_TRUE(mfc::CUiDriver::IsEnabled(page, 1011));
    driver.Type(page, 1010, "中文abc");
    EXPECT_EQ(Text(page, 1010), "中文");
    Item(1011).SetWindowText("35");
    driver.Focus(page, 1011);
    driver.KillFocus(page, 1011);
    EXPECT_EQ(Text(page, 1011), "20");
}

}  // namespace
