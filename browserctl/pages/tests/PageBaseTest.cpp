// The page base: every binding kind by every type code in both directions,
// with and without its control; the read, write, save and refresh paths with
// their progress and boxes; text limits, number ranges, slider labels and the
// combo and slider services.

#include <functional>
#include <vector>

#include "browserctl/pages/engine/CDlgCfgBase.h"
#include "browserctl/pages/engine/CfgControls.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CControlsDriver.h"

namespace {

using namespace pages;
using pagestest::FakePageControl;

constexpr UINT kTestPage = 9100;
constexpr int kEdit = 1001, kCheck = 1002, kCombo = 1003, kIp = 1004, kSlider = 1005, kRadio = 1006,
              kEdit2 = 1007, kPairCheck = 1008, kSliderLabel = 1009, kLimited = 1010,
              kRanged = 1011, kMissing = 9999;
constexpr uint32_t kCommand = 77;
constexpr int kRecordSize = 64;

// A page over a 64-byte record whose InitPage and BindFields the test supplies.
class CTestBasePage : public CDlgCfgBase {
public:
    CTestBasePage() : CDlgCfgBase(kTestPage, nullptr) {}

    std::vector<uint8_t> device = std::vector<uint8_t>(kRecordSize);
    std::vector<uint8_t> edit = std::vector<uint8_t>(kRecordSize);
    std::vector<uint8_t> defaults = std::vector<uint8_t>(kRecordSize, 0x5A);
    bool withEdit = true;
    bool withDevice = true;
    bool ownProgress = false;
    std::function<void(CTestBasePage&)> bind;
    std::function<int()> validate;

    void InitPage() override {
        m_command = kCommand;
        m_recordSize = kRecordSize;
        m_deviceCopy = withDevice ? device.data() : nullptr;
        m_editCopy = withEdit ? edit.data() : nullptr;
        m_defaultRecord = defaults.data();
        m_ownProgress = ownProgress ? 1 : 0;
        if (CWnd* combo = GetDlgItem(kCombo)) {
            const CString texts[] = {"five", "nine"};
            const int data[] = {5, 9};
            FillCombo(kCombo, texts, 2, 0, data);
            (void)combo;
        }
        SliderSetRangePos(0, 100, 0, GetDlgItem(kSlider));
    }
    int BindFields() override {
        if (bind) {
            bind(*this);
        }
        return 1;
    }
    int Validate() override { return validate ? validate() : 1; }
    uint8_t* Field(int offset) { return (withEdit ? edit : device).data() + offset; }
    int Channel() const { return m_channel; }
};

class PageBaseTest : public pagestest::PagesUiTest {
protected:
    // Opens the page with the device answering rec for command 77.
    void Open(std::vector<uint8_t> rec = std::vector<uint8_t>(kRecordSize)) {
        control.SetRecord(kCommand, -1, std::move(rec));
        page.SetControl(&control);
        ASSERT_TRUE(driver.OpenModeless(page, kTestPage, &Host()));
    }
    void TearDown() override {
        page.DestroyWindow();
        PagesUiTest::TearDown();
    }
    CWnd& Item(int id) { return *mfc::CUiDriver::Item(page, id); }

    FakePageControl control;
    CTestBasePage page;
};

constexpr int kAllTypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12};

// A field value that every type holds: 42 (texts: "42").
void Store42(tagCfgField& f) {
    f.FromInt(42);
}

// What the text "427" becomes in a field of each type.
int Stored427(int type) {
    switch (type) {
        case kFieldI8:
            return static_cast<int8_t>(427 & 0xFF);
        case kFieldU8:
            return 427 & 0xFF;
        default:
            return 427;
    }
}

TEST_F(PageBaseTest, TextKindsShowAndStoreEveryType) {
    for (int kind : {kBindText, kBindTextKeep}) {
        for (int type : kAllTypes) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " type " << type);
            page.bind = [&](CTestBasePage& p) {
                p.BindField(kEdit, kind, p.Field(8), type, 8);
                p.BindField(kMissing, kind, p.Field(20), type, 8);
            };
            Open();
            tagCfgField f{page.Field(8), type, 0, 8};
            tagCfgField lost{page.Field(20), type, 0, 8};
            Store42(f);
            Store42(lost);
            page.ShowConfig();
            EXPECT_EQ(Text(page, kEdit), f.ToText().str());
            EXPECT_EQ(Text(page, kEdit), type == 12 ? "42.000000" : "42");
            Item(kEdit).SetWindowText("427");
            page.ReadControls();
            EXPECT_EQ(f.ToInt(), Stored427(type));
            // The missing control: kind 0 stores an empty text, kind 6 keeps the field.
            EXPECT_EQ(lost.ToInt(), kind == kBindText ? 0 : 42);
            page.DestroyWindow();
        }
    }
}

TEST_F(PageBaseTest, CheckAndSliderKindsMoveIntegers) {
    for (int type : kAllTypes) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        page.bind = [&](CTestBasePage& p) {
            p.BindField(kCheck, kBindCheck, p.Field(0), type, 8);
            p.BindField(kSlider, kBindSlider, p.Field(16), type, 8);
            p.BindField(kMissing, kBindCheck, p.Field(32), type, 8);
            p.BindField(kMissing + 1, kBindSlider, p.Field(48), type, 8);
        };
        Open();
        tagCfgField check{page.Field(0), type, 0, 8};
        tagCfgField slider{page.Field(16), type, 0, 8};
        tagCfgField lostCheck{page.Field(32), type, 0, 8};
        tagCfgField lostSlider{page.Field(48), type, 0, 8};
        check.FromInt(1);
        slider.FromInt(30);
        lostCheck.FromInt(1);
        lostSlider.FromInt(30);
        page.ShowConfig();
        EXPECT_EQ(mfc::CUiDriver::CheckState(page, kCheck), 1);
        EXPECT_EQ(Item(kSlider).SendMessage(TBM_GETPOS), 30);
        driver.Check(page, kCheck, 0);
        mfc::CControlsDriver::MoveSlider(Item(kSlider), 70);
        page.ReadControls();
        EXPECT_EQ(check.ToInt(), 0);
        EXPECT_EQ(slider.ToInt(), 70);
        EXPECT_EQ(lostCheck.ToInt(), 0);    // kind 1 without its control stores 0
        EXPECT_EQ(lostSlider.ToInt(), 30);  // kind 4 leaves the field
        page.DestroyWindow();
    }
}

TEST_F(PageBaseTest, ComboKindSelectsByItemData) {
    for (int type : kAllTypes) {
        SCOPED_TRACE(testing::Message() << "type " << type);
        page.bind = [&](CTestBasePage& p) {
            p.BindField(kCombo, kBindCombo, p.Field(0), type, 8);
            p.BindField(kMissing, kBindCombo, p.Field(16), type, 8);
        };
        Open();
        tagCfgField f{page.Field(0), type, 0, 8};
        tagCfgField lost{page.Field(16), type, 0, 8};
        f.FromInt(9);
        page.ShowConfig();
        EXPECT_EQ(mfc::CUiDriver::ComboSelection(page, kCombo), 1);
        driver.SelectCombo(page, kCombo, 0);
        page.ReadControls();
        EXPECT_EQ(f.ToInt(), 5);
        Item(kCombo).SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
        page.ReadControls();
        // -1 in the field's width (u8 255, i8 -1, u16 65535; texts "-1").
        int none = type == 2 ? 255 : type == 3 || type == 7 ? 65535 : -1;
        EXPECT_EQ(f.ToInt(), none);
        EXPECT_EQ(lost.ToInt(), none);
        page.DestroyWindow();
    }
}

TEST_F(PageBaseTest, IpKindShowsTheDottedText) {
    for (int type : {kFieldAnsi, kFieldUtf8}) {
        page.bind = [&](CTestBasePage& p) {
            p.BindField(kIp, kBindIpAddress, p.Field(0), type, 16);
            p.BindField(kMissing, kBindIpAddress, p.Field(32), type, 16);
        };
        Open();
        tagCfgField f{page.Field(0), type, 0, 16};
        tagCfgField lost{page.Field(32), type, 0, 16};
        f.FromText("10.1.2.3");
        lost.FromText("1.1.1.1");
        page.ShowConfig();
        EXPECT_EQ(Text(page, kIp), "10.1.2.3");
        mfc::CControlsDriver::TypeIpField(Item(kIp), 3, "99");
        page.ReadControls();
        EXPECT_EQ(f.ToText().str(), "10.1.2.99");
        EXPECT_EQ(lost.ToText().str(), "1.1.1.1");
        f.FromText("no address");
        page.ShowConfig();
        EXPECT_EQ(Text(page, kIp), "255.255.255.255");
        page.DestroyWindow();
    }
}

TEST_F(PageBaseTest, RadioAndPairKinds) {
    const int32_t pair[2] = {0, 2};
    page.bind = [&](CTestBasePage& p) {
        p.BindField(kRadio, kBindRadio, p.Field(0), kFieldI32, 4);
        p.BindField(kPairCheck, kBindCheckPair, p.Field(4), kFieldI32, 4, 0, 0, pair, sizeof(pair));
        p.BindField(kMissing, kBindCheckPair, p.Field(8), kFieldI32, 4, 0, 0, pair, sizeof(pair));
    };
    Open();
    tagCfgField radio{page.Field(0), kFieldI32, 0, 4};
    tagCfgField paired{page.Field(4), kFieldI32, 0, 4};
    tagCfgField lost{page.Field(8), kFieldI32, 0, 4};
    // Kind 5 checks only when the field equals its compare value 0, and never
    // unchecks (the zero record at the start checked it).
    EXPECT_EQ(mfc::CUiDriver::CheckState(page, kRadio), 1);
    Item(kRadio).SendMessage(BM_SETCHECK, BST_UNCHECKED);
    radio.FromInt(1);
    page.ShowConfig();
    EXPECT_EQ(mfc::CUiDriver::CheckState(page, kRadio), 0);
    radio.FromInt(0);
    page.ShowConfig();
    EXPECT_EQ(mfc::CUiDriver::CheckState(page, kRadio), 1);
    radio.FromInt(1);
    page.ShowConfig();
    EXPECT_EQ(mfc::CUiDriver::CheckState(page, kRadio), 1);
    page.ReadControls();
    EXPECT_EQ(radio.ToInt(), 0);
    Item(kRadio).SendMessage(BM_SETCHECK, BST_UNCHECKED);
    radio.FromInt(6);
    page.ReadControls();
    EXPECT_EQ(radio.ToInt(), 6);  // unchecked: the field stays
    // Kind 7 with {0, 2}: 2 checks, anything else unchecks; back 2 or 0.
    for (int v : {2, 1, 0, 3}) {
        paired.FromInt(v);
        page.ShowConfig();
        EXPECT_EQ(mfc::CUiDriver::CheckState(page, kPairCheck), v == 2 ? 1 : 0) << v;
    }
    driver.Check(page, kPairCheck, 1);
    page.ReadControls();
    EXPECT_EQ(paired.ToInt(), 2);
    driver.Check(page, kPairCheck, 0);
    page.ReadControls();
    EXPECT_EQ(paired.ToInt(), 0);
    lost.FromInt(7);
    page.ReadControls();
    EXPECT_EQ(lost.ToInt(), 7);  // kind 7 needs its control
    // The value pair is the page's own copy.
    EXPECT_EQ(page.FindBinding(kPairCheck)->valuePairSize, 8);
}

TEST_F(PageBaseTest, FixedPatternKinds) {
    page.bind = [](CTestBasePage& p) {
        p.BindField(kCheck, kBindCheckNonZero, p.Field(0), kFieldI32, 4);
        p.BindField(kCombo, kBindComboValue, p.Field(4), kFieldU16, 2);
        p.BindField(kIp, kBindIpNumber, p.Field(8), kFieldU32, 4);
    };
    std::vector<uint8_t> rec(kRecordSize);
    rec[0] = 5;                               // nonzero: checked
    rec[4] = 4;                               // no item carries 4
    const uint8_t address[] = {10, 1, 2, 3};  // network order
    std::copy(address, address + 4, rec.begin() + 8);
    Open(rec);
    EXPECT_EQ(mfc::CUiDriver::CheckState(page, kCheck), 1);
    EXPECT_EQ(mfc::CUiDriver::ComboSelection(page, kCombo), 0);  // FillCombo's selection stays
    EXPECT_EQ(Text(page, kIp), "10.1.2.3");
    Item(kCombo).SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    mfc::CControlsDriver::TypeIpField(Item(kIp), 3, "99");
    page.ReadControls();
    EXPECT_EQ(page.edit[0], 1);  // back as 1
    EXPECT_EQ(page.edit[4], 4);  // no valid selection: the field stays
    EXPECT_EQ(std::vector<uint8_t>(page.edit.begin() + 8, page.edit.begin() + 12),
              (std::vector<uint8_t>{10, 1, 2, 99}));
    driver.SelectCombo(page, kCombo, 1);
    driver.Check(page, kCheck, 0);
    page.ReadControls();
    EXPECT_EQ(page.edit[4], 9);
    EXPECT_EQ(page.edit[0], 0);
    // By position: a value beyond the items selects none; back only a valid selection.
    page.bind = [](CTestBasePage& p) {
        p.BindField(kCombo, kBindComboPosition, p.Field(4), kFieldU8, 1);
    };
    page.BindFields();
    page.edit[4] = 7;
    page.ShowConfig();
    EXPECT_EQ(mfc::CUiDriver::ComboSelection(page, kCombo), -1);
    page.ReadControls();
    EXPECT_EQ(page.edit[4], 7);
    page.edit[4] = 1;
    page.ShowConfig();
    EXPECT_EQ(mfc::CUiDriver::ComboSelection(page, kCombo), 1);
}

TEST_F(PageBaseTest, StartReadsTheRecordOnChannelMinusOneIntoBothCopies) {
    page.bind = [](CTestBasePage& p) { p.BindField(kEdit, kBindText, p.Field(2), kFieldU8, 1); };
    std::vector<uint8_t> rec = pagestest::Pattern(3, kRecordSize);
    Open(rec);
    EXPECT_EQ(page.Channel(), -1);
    EXPECT_EQ(page.device, rec);
    EXPECT_EQ(page.edit, rec);
    EXPECT_EQ(Text(page, kEdit), std::to_string(rec[2]));
    auto reads = control.CallsOf("get");
    ASSERT_EQ(reads.size(), 1u);
    EXPECT_EQ(reads[0].channel, -1);
    EXPECT_EQ(reads[0].size, kRecordSize);
}

TEST_F(PageBaseTest, FailedStartReadStillBindsAndShows) {
    control.FailRead(kCommand);
    page.edit[2] = 9;
    page.bind = [](CTestBasePage& p) { p.BindField(kEdit, kBindText, p.Field(2), kFieldU8, 1); };
    Open();
    EXPECT_EQ(page.device, std::vector<uint8_t>(kRecordSize));  // cleared
    EXPECT_EQ(Text(page, kEdit), "9");                          // the old edit copy
}

TEST_F(PageBaseTest, FailedRefreshShowsNothingAgain) {
    page.ownProgress = true;
    page.bind = [](CTestBasePage& p) { p.BindField(kEdit, kBindText, p.Field(2), kFieldU8, 1); };
    Open(pagestest::Pattern(1, kRecordSize));
    std::string shown = Text(page, kEdit);
    control.FailRead(kCommand);
    page.edit[2] = 200;
    EXPECT_EQ(page.Refresh(), 0);
    EXPECT_EQ(Text(page, kEdit), shown);
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, CDlgCfgBase::kProgressBarId));
    control.ClearFaults();
    int pauses = control.pauses;
    EXPECT_EQ(page.Refresh(), 1);
    EXPECT_EQ(control.pauses - pauses, 2);  // 50 and 100, each followed by the pause
}

TEST_F(PageBaseTest, SaveWritesExactlyTheEditCopyAndShowsTheResult) {
    page.bind = [](CTestBasePage& p) { p.BindField(kEdit, kBindText, p.Field(5), kFieldU16, 2); };
    Open(pagestest::Pattern(2, kRecordSize));
    Item(kEdit).SetWindowText("1234");
    std::vector<uint8_t> expected = page.edit;
    expected[5] = 0xD2;  // 1234 little-endian
    expected[6] = 0x04;
    EXPECT_EQ(page.Save(), 1);
    auto writes = control.CallsOf("set");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].size, kRecordSize);
    EXPECT_EQ(writes[0].bytes, expected);
    EXPECT_EQ(writes[0].channel, -1);
    EXPECT_EQ(page.device, expected);
    control.FailWrite(kCommand);
    EXPECT_EQ(page.Save(), 0);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"Save|SaveSucess|0", "Save|SaveFail|16"}));
}

TEST_F(PageBaseTest, SaveWithoutAnEditCopyIsAFailure) {
    page.withEdit = false;
    page.bind = [](CTestBasePage& p) { p.BindField(kEdit, kBindText, p.Field(5), kFieldU8, 1); };
    Open();
    EXPECT_EQ(page.Save(), 0);
    EXPECT_TRUE(control.CallsOf("set").empty());
    EXPECT_EQ(Prompts(), std::vector<std::string>{"Save|SaveFail|16"});
    // Such pages save through SaveNoPrompt: the device copy, no box.
    Item(kEdit).SetWindowText("3");
    EXPECT_EQ(page.SaveNoPrompt(), 1);
    ASSERT_EQ(control.CallsOf("set").size(), 1u);
    EXPECT_EQ(control.CallsOf("set")[0].bytes[5], 3);
    EXPECT_EQ(driver.Prompter().Count(), 1u);
}

TEST_F(PageBaseTest, ValidateStopsTheSaveWithoutABox) {
    page.ownProgress = true;
    page.validate = [] { return 0; };
    Open();
    EXPECT_EQ(page.Save(), 0);
    EXPECT_TRUE(control.CallsOf("set").empty());
    EXPECT_EQ(driver.Prompter().Count(), 0u);
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(page, CDlgCfgBase::kProgressBarId));
}

TEST_F(PageBaseTest, SetConfigWithNothingToWriteAnswersOne) {
    Open();
    EXPECT_EQ(page.SetConfig(nullptr, kCommand, 10, 0), 1);
    uint8_t b[4] = {};
    EXPECT_EQ(page.SetConfig(b, kCommand, 0, 0), 1);
    EXPECT_TRUE(control.CallsOf("set").empty());
    EXPECT_EQ(page.SetConfig(b, 12, 4, 3), 1);
    control.FailWrite(12);
    EXPECT_EQ(page.SetConfig(b, 12, 4, 3), 0);
    EXPECT_EQ(control.CallsOf("set")[0].channel, 3);
}

TEST_F(PageBaseTest, RestoreConfigPutsTheDefaultRecordBack) {
    page.bind = [](CTestBasePage& p) { p.BindField(kEdit, kBindText, p.Field(1), kFieldU8, 1); };
    Open();
    page.RestoreConfig();
    EXPECT_EQ(page.edit, page.defaults);
    EXPECT_EQ(Text(page, kEdit), std::to_string(0x5A));
}

TEST_F(PageBaseTest, TextLimitCutsNowAndOnEveryChange) {
    Open();
    Item(kLimited).SetWindowText("abcdefghijkl");
    EXPECT_EQ(page.SetTextLimit(kLimited, 10), 1);
    EXPECT_EQ(Text(page, kLimited), "abcdefghij");
    Item(kLimited).SetWindowText("");
    driver.Type(page, kLimited, "中文中文中文");  // 2 GBK bytes each: five fit 10 bytes
    EXPECT_EQ(Text(page, kLimited), "中文中文中");
    EXPECT_EQ(page.SetTextLimit(kMissing, 3), 0);
}

TEST_F(PageBaseTest, NumberRangeClampsOnLeavingTheEdit) {
    Open();
    struct Case {
        int a, b;
        const char* typed;
        const char* after;
    };
    const Case cases[] = {
        {65535, 1, "007", "7"}, {65535, 1, "70000", "65535"}, {1, 65535, "", "1"},
        {0, 600, "", "0"},      {0, 600, "0600", "600"},      {0, 600, "-3", "0"},
        {0, 600, "5", "5"},
    };
    for (const Case& c : cases) {
        Item(kRanged).SetWindowText(c.typed);
        ASSERT_EQ(page.SetNumberRange(kRanged, c.a, c.b), 1);  // clamps at once
        EXPECT_EQ(Text(page, kRanged), c.after) << c.typed;
        Item(kRanged).SetWindowText(c.typed);
        driver.Focus(page, kEdit);  // the user comes from another edit
        driver.Focus(page, kRanged);
        driver.KillFocus(page, kRanged);
        EXPECT_EQ(Text(page, kRanged), c.after) << c.typed;
    }
    EXPECT_EQ(page.SetNumberRange(kMissing, 0, 1), 0);
}

TEST_F(PageBaseTest, SliderLabelsFollowTheSlider) {
    page.bind = [](CTestBasePage& p) {
        p.BindField(kSlider, kBindSlider, p.Field(0), kFieldU8, 1);
        p.BindSliderLabel(kSlider, kSliderLabel);
        p.BindSliderLabel(kMissing, kSliderLabel);
    };
    std::vector<uint8_t> rec(kRecordSize);
    rec[0] = 25;
    Open(rec);
    EXPECT_EQ(Text(page, kSliderLabel), "25");
    mfc::CControlsDriver::MoveSlider(Item(kSlider), 64);
    EXPECT_EQ(Text(page, kSliderLabel), "64");
}

TEST_F(PageBaseTest, ComboAndSliderServices) {
    Open();
    CWnd* combo = &Item(kCombo);
    EXPECT_EQ(ComboSelectByData(9, combo), 1);
    EXPECT_EQ(ComboGetSelData(combo), 9);
    EXPECT_EQ(ComboSelectByData(4, combo), 0);  // none carries 4: unchanged
    EXPECT_EQ(ComboGetSelData(combo), 9);
    combo->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(-1));
    EXPECT_EQ(ComboGetSelData(combo), -1);
    EXPECT_EQ(ComboGetSelData(nullptr), -1);
    const CString texts[] = {"a", "b", "c"};
    EXPECT_EQ(page.FillCombo(kEdit2, texts, 3, 0, nullptr),
              1);  // an edit is no combo, yet answers 1
    EXPECT_EQ(page.FillCombo(kMissing, texts, 3, 0, nullptr), 0);
    CWnd* slider = &Item(kSlider);
    SliderSetRangePos(10, 20, 15, slider);
    EXPECT_EQ(slider->SendMessage(TBM_GETPOS), 15);
    SliderSetRangePos(10, 20, 30, slider);  // outside: the position stays
    EXPECT_EQ(slider->SendMessage(TBM_GETPOS), 15);
    EXPECT_EQ(page.EnableControl(kEdit, FALSE), 1);
    EXPECT_FALSE(mfc::CUiDriver::IsEnabled(page, kEdit));
    EXPECT_EQ(page.EnableControl(kMissing, FALSE), 0);
    EXPECT_EQ(page.GetControlText(kMissing).str(), "");
}

TEST_F(PageBaseTest, BindingPastTheRecordIsRefused) {
    page.bind = [](CTestBasePage& p) {
        EXPECT_EQ(p.BindField(kEdit, kBindText, p.Field(62), kFieldI32, 4), 0);
        EXPECT_EQ(p.BindField(kEdit2, kBindText, p.Field(60), kFieldUtf8, 8), 0);
        EXPECT_EQ(p.BindField(kCheck, kBindCheck, p.Field(60), kFieldI32, 4), 1);
    };
    Open();
    EXPECT_EQ(page.FindBinding(kEdit), nullptr);
    EXPECT_EQ(page.FindBinding(kEdit2), nullptr);
    EXPECT_NE(page.FindBinding(kCheck), nullptr);
}

TEST_F(PageBaseTest, ReadControlReadsOneBinding) {
    page.bind = [](CTestBasePage& p) {
        p.BindField(kEdit, kBindText, p.Field(0), kFieldU8, 1);
        p.BindField(kEdit2, kBindText, p.Field(1), kFieldU8, 1);
    };
    Open();
    Item(kEdit).SetWindowText("4");
    Item(kEdit2).SetWindowText("5");
    EXPECT_EQ(page.ReadControl(kEdit), 1);
    EXPECT_EQ(page.edit[0], 4);
    EXPECT_EQ(page.edit[1], 0);
    EXPECT_EQ(page.ReadControl(kMissing), 0);
}

TEST_F(PageBaseTest, EnterAndEscapeDoNotClosePages) {
    Open();
    driver.PressKey(page, kEdit, VK_RETURN);
    driver.PressKey(page, kEdit, VK_ESCAPE);
    EXPECT_TRUE(page.IsWindowVisible());
}

}  // namespace
