// The screen division and tour pages through the harness against devsim's
// decoder-split profile: display states, the combination dialog's results,
// the tour list edits and what each save writes of command 43.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/decoder/CDlgDecoderSTCComCfg.h"
#include "browserctl/pages/decoder/SplitRecords.h"
#include "browserctl/pages/frame/CDlgInfo.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using Combination = CDlgDecoderSTCComCfg;

constexpr const char* kSplitLine = "channels=4 profile=decoder,decoder-channels,decoder-split";
constexpr const char* kSaved = "strTishi|SaveSucess|64";
constexpr const char* kFourPanes = "T737T744";  // the window's mode text of 4 panes

int CheckedBoxes(CWnd& d) {
    int n = 0;
    for (int k = 0; k < 32; ++k) {
        n += mfc::CUiDriver::CheckState(d, Combination::kFirstBox + k) == 1 ? 1 : 0;
    }
    return n;
}

void SelectRow(CWnd& page, int list, int row) {
    static_cast<CListCtrl*>(page.GetDlgItem(list))->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

class DecoderSplitPagesTest : public PageHarnessTest {
protected:
    void RunOnDevsim(PageCase& c) {
        DevsimDevice device(kSplitLine, Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
};

TEST_F(DecoderSplitPagesTest, SplitPageShowsTheDisplayAndTheTourList) {
    PageCase c;
    c.name = "split display of 4 panes; the tour list by pane order";
    c.pageId = 41;
    c.shown = {ExpectChecked(862, true),
               ExpectChecked(864, true),
               ExpectChecked(863, false),
               ExpectChecked(861, false),
               ExpectSelection(803, 1),
               ExpectText(809, std::string(kFourPanes) + "_T128:1,*2,3,4"),
               ExpectEnabled(411, false),
               ExpectEnabled(805, false),
               ExpectEnabled(812, true),
               ExpectVisible(812, true),
               ExpectCell(892, 0, 0, kFourPanes),
               ExpectCell(892, 0, 1, "*1,2,3,4"),
               ExpectCell(892, 1, 1, "*5,6,7,8"),
               ExpectText(802, "30")};
    c.edits = {ClickOn(863), TypeInto(802, "200"), LeaveControl(802)};
    c.edited = {ExpectText(802, "120"), ExpectEnabled(805, true), ExpectEnabled(803, false)};
    c.saveButton = 321;
    c.writes = {{43, -1, {16, 18}}};  // tour on, 120 s; the split display as read
    c.progress = {"1,0", "2,50", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
    c.boxes = {kSaved};
    c.withPage = [&](CWnd& page) { Screenshot(page, "decoder_split_page_tour"); };
    c.screenshot = "decoder_split_page_split";
    RunOnDevsim(c);
}

TEST_F(DecoderSplitPagesTest, SplitPageChoosesCombinations) {
    PageCase cases[3];
    cases[0].name = "a fifth channel replaces channel 1; split save keeps the interval";
    cases[0].withPage = [&](CWnd& page) {
        driver.ExpectModal(Combination::IDD, [&](CDialog& d) {
            EXPECT_EQ(CheckedBoxes(d), 4);
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, Combination::kFirstRadio + 1), 1);
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, Combination::kFirstBox + 11));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, Combination::kFirstBox + 12));
            driver.Click(d, Combination::kFirstBox + 4);
            driver.Click(d, IDOK);
        });
        driver.Click(page, 812);
        EXPECT_EQ(Text(page, 809), std::string(kFourPanes) + "_T128:*2,3,4,5");
    };
    cases[0].saveButton = 321;
    cases[0].writes = {{43, -1, {8}}};
    cases[0].boxes = {kSaved};

    cases[1].name = "2 panes: channels 2 and *3 are not a listed group";
    cases[1].edits = {SelectItem(803, 0)};
    cases[1].withPage = [&](CWnd& page) {
        EXPECT_EQ(Text(page, 809), "");
        driver.ExpectModal(Combination::IDD, [&](CDialog& d) {
            driver.Click(d, Combination::kFirstBox + 2);  // 1, 2 -> 2, 3
            driver.Click(d, IDOK);
        });
        driver.Click(page, 812);
        EXPECT_EQ(Text(page, 809), "");
    };
    cases[1].saveButton = 321;
    cases[1].writes = {{43, -1, {}}};
    cases[1].boxes = {"|T836!|0", kSaved};

    cases[2].name = "single picture of channel 6";
    cases[2].edits = {ClickOn(861), SelectItem(411, 5)};
    cases[2].edited = {ExpectEnabled(411, true), ExpectEnabled(863, false),
                       ExpectChecked(862, false)};
    cases[2].saveButton = 321;
    cases[2].writes = {{43, -1, {4, 8, 12}}};
    cases[2].boxes = {kSaved};
    cases[2].check = [](HarnessDevice& d) {
        std::vector<uint8_t> r = d.Stored(43, -1);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 8), 0x20u);
        EXPECT_EQ(r[12], 5);
    };
    for (PageCase& c : cases) {
        c.pageId = 41;
        RunOnDevsim(c);
    }
}

TEST_F(DecoderSplitPagesTest, SplitPageEditsTheTourList) {
    PageCase cases[2];
    cases[0].name = "a group of a new mode raises the rule count; the same again is refused";
    cases[0].edits = {ClickOn(863), SelectItem(805, 3)};  // 8 panes
    cases[0].withPage = [&](CWnd& page) {
        for (int round = 0; round < 2; ++round) {
            driver.ExpectModal(Combination::IDD, [&](CDialog& d) {
                EXPECT_EQ(CheckedBoxes(d), 8);
                driver.Click(d, IDOK);
            });
            driver.Click(page, 890);
        }
    };
    cases[0].afterSave = {ExpectCell(892, 2, 1, "*1,2,3,4,5,6,7,8")};
    cases[0].saveButton = 321;
    cases[0].writes = {{43, -1, {16, 20, 284, 285, 286, 288}}};
    cases[0].boxes = {"Error|VModeExist|16", kSaved};

    cases[1].name = "deleting the last groups leaves the rule with none";
    cases[1].edits = {ClickOn(863)};
    cases[1].withPage = [&](CWnd& page) {
        for (int round = 0; round < 2; ++round) {
            SelectRow(page, 892, 0);
            driver.Click(page, 891);
        }
        EXPECT_EQ(static_cast<CListCtrl*>(page.GetDlgItem(892))->GetItemCount(), 0);
    };
    cases[1].saveButton = 321;
    cases[1].writes = {{43, -1, {16, 26, 28, 36, 40}}};
    cases[1].boxes = {kSaved};
    cases[1].check = [](HarnessDevice& d) {
        std::vector<uint8_t> r = d.Stored(43, -1);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 20), 1u);  // the rule stays
        EXPECT_EQ(r[24], 2);
    };
    for (PageCase& c : cases) {
        c.pageId = 41;
        RunOnDevsim(c);
    }
}

TEST_F(DecoderSplitPagesTest, SplitPageLimitsAndFailures) {
    PageCase cases[2];
    cases[0].name = "one allowed combination in all hides the choice";
    cases[0].seed = [](HarnessDevice& d) {
        std::vector<uint8_t> a(8328, 0);
        ORLEX::Bytes::storeLE32(a.data(), 0x5);  // single picture and 4 panes
        ORLEX::Bytes::storeLE32(a.data() + 4, 2);
        pages::decoder::StoreSplitRule({0, 0, {}}, a.data() + 8);
        pages::decoder::StoreSplitRule({2, 1, {{0xF, 0}}}, a.data() + 268);
        d.SeedAbility(47, a);
    };
    cases[0].shown = {ExpectVisible(803, false), ExpectVisible(812, false),
                      ExpectVisible(816, false), ExpectVisible(809, true)};
    cases[1].name = "a failed read at save writes nothing";
    cases[1].beforeSave = [](HarnessDevice& d) { d.FailRead(43); };
    cases[1].saveButton = 321;
    cases[1].progress = {"1,0", "3,-1"};
    cases[1].shown = {ExpectEnabled(321, true)};
    cases[1].afterSave = {ExpectEnabled(321, false)};
    cases[1].boxes = {"Error|SaveFail|16"};
    for (PageCase& c : cases) {
        c.pageId = 41;
        RunOnDevsim(c);
    }
}

TEST_F(DecoderSplitPagesTest, TourPageKeepsTheDisplayAndIgnoresDuplicates) {
    PageCase c;
    c.name = "tour on saved; a group added twice is kept once, silently";
    c.pageId = 40;
    c.channels = 12;
    c.shown = {ExpectChecked(614, false), ExpectText(802, "30"), ExpectCell(806, 1, 1, "*5,6,7,8"),
               ExpectSelection(803, 0)};
    c.edits = {SetCheck(614, true), SelectItem(803, 4)};  // 9 panes
    c.withPage = [&](CWnd& page) {
        for (int round = 0; round < 2; ++round) {
            driver.ExpectModal(Combination::IDD, [&](CDialog& d) {
                EXPECT_EQ(CheckedBoxes(d), 9);
                driver.Click(d,
                             Combination::kFirstRadio + 1);  // channels 1..9 with *1 are excluded
                driver.Click(d, IDOK);
            });
            driver.Click(page, 792);
        }
        EXPECT_EQ(static_cast<CListCtrl*>(page.GetDlgItem(806))->GetItemCount(), 3);
    };
    c.saveButton = 321;
    c.writes = {{43, -1, {16, 20, 284, 285, 286, 288, 289, 292}}};
    c.progress = {"1,0", "2,25", "2,50", "3,1", "1,0", "2,50", "2,100", "3,0"};
    c.boxes = {kSaved};
    c.screenshot = "decoder_tour_page";
    RunOnDevsim(c);
}

}  // namespace
