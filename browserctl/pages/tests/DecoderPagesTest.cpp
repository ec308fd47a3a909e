// The decoder pages through the harness against devsim's decoder profiles:
// what each page shows from the device's records, the bytes its saves
// change, the names and their event, and the failures.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/decoder/CDlgRChanCfg.h"
#include "browserctl/pages/frame/CDlgChanSel.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;

constexpr const char* kSaved = "strTishi|SaveSucess|64";
constexpr const char* kDecoderLine = "channels=4 profile=decoder,decoder-channels";
constexpr const char* kRemoteLine = "channels=4 profile=decoder,decoder-remote";
// Entry c of command 105 and its fields.
constexpr int Entry(int c) {
    return 4 + 6708 * c;
}

// Ability 41 with the channel layout byte (decode channels 8, both kinds, 8 rows).
std::vector<uint8_t> DecoderAbility(uint8_t layout) {
    std::vector<uint8_t> a(24, 0);
    a[0] = 8;
    a[2] = 3;
    a[8] = layout;
    a[10] = 8;
    return a;
}

std::vector<int> Range(int from, int to) {
    std::vector<int> out;
    for (int i = from; i <= to; ++i) {
        out.push_back(i);
    }
    return out;
}

class DecoderPagesTest : public PageHarnessTest {
protected:
    void RunOnDevsim(const PageCase& c, std::vector<std::string> notifies = {},
                     const char* line = kDecoderLine) {
        DevsimDevice device(line, Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
        EXPECT_EQ(device.Notifies(), notifies) << c.name;
    }
};

TEST_F(DecoderPagesTest, ChannelPageInNamesModeWritesTheEntryAndTheName) {
    PageCase c;
    c.name = "names mode: port clamped, name written after the entry, event";
    c.pageId = 38;
    c.shown = {
        ExpectText(793, "T1067"),    ExpectText(411, "T128 05"), ExpectVisible(927, true),
        ExpectText(928, "Camera 5"), ExpectText(588, "37777"),   ExpectText(783, "192.168.1.101"),
        ExpectText(593, "admin"),    ExpectSelection(412, 0),    ExpectVisible(308, true),
        ExpectVisible(1097, false),  ExpectSelection(1062, 0),   ExpectEnabled(413, false),
        ExpectChecked(585, true),    ExpectText(414, "1")};
    c.edits = {SelectItem(411, 2), TypeInto(588, "70000"), TypeInto(928, "Door")};
    c.edited = {ExpectText(588, "65535"), ExpectText(411, "T128 07"), ExpectText(414, "3")};
    c.saveButton = 321;
    // Entry 2 at 8 + 2 x 668: the port at +6; name entry 4 + 2 at 8 + 36 x 6.
    c.writes = {{39, -1, {1350, 1351}}, {103, -1, Range(224, 231)}};
    c.progress = {"1,0", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
    c.afterSave = {ExpectText(928, "Door"), ExpectText(411, "T128 07")};
    c.boxes = {kSaved};
    c.screenshot = "decoder_channel_page";
    RunOnDevsim(c, {"1,1,0,"});
}

TEST_F(DecoderPagesTest, ChannelPageCases) {
    std::string user128(128, 'a');
    PageCase cases[5];
    cases[0].name = "layout 2: numbered from 1, no names, kind 18 hides the search";
    cases[0].seed = [](HarnessDevice& d) {
        d.SeedAbility(41, DecoderAbility(2));
        std::vector<uint8_t> r = d.Stored(39, -1);
        r[12] = 18;
        d.SeedRecord(39, -1, r);
    };
    cases[0].shown = {ExpectText(793, "T1066"),  ExpectText(411, "T128 01"),
                      ExpectVisible(927, false), ExpectVisible(928, false),
                      ExpectSelection(412, 1),   ExpectVisible(308, false)};
    cases[0].edits = {TypeInto(593, user128)};
    cases[0].saveButton = 321;
    cases[0].writes = {{39, -1, Range(33, 159)}};  // 128 bytes, no terminator; 'a' kept
    cases[0].progress = {"1,0", "2,100", "3,1", "1,0", "2,50", "2,100", "3,0"};
    cases[0].boxes = {kSaved};
    cases[0].afterSave = {ExpectText(593, user128)};

    cases[1].name = "unchanged name: both records written as they were, no event";
    cases[1].saveButton = 321;
    cases[1].writes = {{39, -1, {}}, {103, -1, {}}};
    cases[1].boxes = {kSaved};

    cases[2].name = "a record count of 0: an empty list, a save that does nothing";
    cases[2].seed = [](HarnessDevice& d) {
        std::vector<uint8_t> r = d.Stored(39, -1);
        r[4] = 0;
        d.SeedRecord(39, -1, r);
    };
    cases[2].shown = {ExpectText(411, "")};
    cases[2].saveButton = 321;
    cases[2].progress = {};

    cases[3].name = "a failed read disables the save";
    cases[3].seed = [](HarnessDevice& d) { d.FailRead(39); };
    cases[3].shown = {ExpectEnabled(321, false)};
    cases[3].progress = {"1,0", "3,0"};

    cases[4].name = "a failed name write is reported and fires nothing";
    cases[4].seed = [](HarnessDevice& d) { d.FailWrite(103); };
    cases[4].edits = {TypeInto(928, "Gate")};
    cases[4].saveButton = 321;
    cases[4].writes = {{39, -1, {}}, {103, -1, {152, 154, 156, 157, 158, 159}}};
    cases[4].progress = {"1,0", "2,100", "3,0", "1,0", "2,50", "2,100", "3,0"};
    for (PageCase& c : cases) {
        c.pageId = 38;
        RunOnDevsim(c);
    }
}

TEST_F(DecoderPagesTest, NewerChannelPageShowsTheEntryAndSavesOneMode) {
    PageCase c;
    c.name = "mode 1 saved with its interval clamped; the number keeps its value";
    c.pageId = 55;
    c.shown = {ExpectText(793, "T1066"),        ExpectText(411, "T128 05"),
               ExpectVisible(323, true),        ExpectChecked(585, true),
               ExpectSelection(417, 0),         ExpectText(940, "1"),
               ExpectVisible(940, true),        ExpectVisible(941, false),
               ExpectCell(547, 0, 0, "1"),      ExpectCell(547, 0, 1, "Camera 1"),
               ExpectCell(547, 0, 2, "DE_IPC"), ExpectCell(547, 1, 4, "2"),
               ExpectCell(547, 2, 2, "Rtsp"),   ExpectCell(547, 2, 3, "192.168.1.103"),
               ExpectCell(547, 3, 1, ""),       ExpectCell(547, 3, 2, "DE_IPC")};
    c.inspect = [](CWnd& page) {
        auto* rows = static_cast<CListCtrl*>(page.GetDlgItem(547));
        EXPECT_EQ(rows->GetItemCount(), 8);
        EXPECT_TRUE(rows->GetCheck(0));
        EXPECT_FALSE(rows->GetCheck(2));
        CRect client;
        rows->GetClientRect(&client);
        int fifth = static_cast<int>(client.Width() / 5.0);
        EXPECT_EQ(rows->GetColumnWidth(0), fifth);
        EXPECT_EQ(rows->GetColumnWidth(4), client.Width() - 3 * fifth);
    };
    c.edits = {SelectItem(417, 1), TypeInto(941, "700"), LeaveControl(941)};
    c.edited = {ExpectVisible(941, true), ExpectVisible(940, false), ExpectText(941, "600")};
    c.saveButton = 321;
    c.writes = {{105, 4, {Entry(4) + 8, Entry(4) + 12, Entry(4) + 13}}};
    c.progress = {"3,1", "1,0", "2,50", "2,100", "3,0"};
    c.boxes = {kSaved};
    c.screenshot = "decoder_remote_page";
    RunOnDevsim(c, {}, kRemoteLine);
}

TEST_F(DecoderPagesTest, NewerChannelPageCopiesTheWholeEntryToTheChosenChannels) {
    DevsimDevice device(kRemoteLine, Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    PageCase c;
    c.name = "copy: boxes from 5, entries 5 and 11 written, entry 4 itself not";
    c.pageId = 55;
    c.edits = {SelectItem(417, 1)};
    c.withPage = [&](CWnd&) {
        driver.ExpectModal(CDlgChanSel::IDD, [&](CDialog& d) {
            EXPECT_EQ(Text(d, CDlgChanSel::kFirstBoxId), "5");
            EXPECT_EQ(Text(d, CDlgChanSel::kFirstBoxId + 7), "12");
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, CDlgChanSel::kFirstBoxId + 8));
            driver.Click(d, CDlgChanSel::kFirstBoxId + 1);
            driver.Click(d, CDlgChanSel::kFirstBoxId + 7);
            driver.Click(d, IDOK);
        });
    };
    c.saveButton = 360;
    // The whole record travels; the page's copy of entry 4 holds the new mode too.
    c.writes = {{105, 5, {Entry(4) + 8, Entry(5) + 8}},
                {105, 11, {Entry(4) + 8, Entry(5) + 8, Entry(11) + 8}}};
    c.progress = {"3,1"};
    c.boxes = {kSaved};
    c.check = [](HarnessDevice& d) {
        std::vector<uint8_t> stored = d.Stored(105, -1);
        ASSERT_EQ(stored.size(), 214660u);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + Entry(4) + 8), 0u);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + Entry(5) + 8), 1u);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + Entry(6) + 8), 0u);
        EXPECT_EQ(ORLEX::Bytes::loadLE32(stored.data() + Entry(11) + 8), 1u);
    };
    Run(c, device);
}

TEST_F(DecoderPagesTest, NewerChannelPageRowsEditAndCheckOnlyThePagesCopy) {
    PageCase c;
    c.name = "row 3 edited in the dialog, row 1 unchecked; Refresh discards both";
    c.pageId = 55;
    c.withPage = [&](CWnd& page) {
        auto* rows = static_cast<CListCtrl*>(page.GetDlgItem(547));
        rows->SetCheck(0, FALSE);
        driver.ExpectModal(CDlgRChanCfg::IDD, [&](CDialog& d) {
            EXPECT_EQ(Text(d, 594), "Onvif 3");
            EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, 412), 1);  // Onvif
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 308));       // no search for kind 18
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, 593));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 1097));
            EXPECT_EQ(Text(d, 1097), "");  // no credentials in a hidden control
            EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, 1062), 1);
            EXPECT_EQ(Text(d, 783), "192.168.1.103");
            Screenshot(d, "decoder_remote_channel_dialog");
            driver.SelectCombo(d, 412, 0);
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, 308));
            d.SetDlgItemText(594, "Gate");
            driver.Click(d, IDOK);
        });
        CRect row;
        rows->GetItemRect(2, &row, LVIR_BOUNDS);
        driver.DoubleClickAt(*rows, CPoint(row.left + 40, row.top + 3));
        EXPECT_EQ(std::string(rows->GetItemText(2, 1).GetString()), "Gate");
        EXPECT_EQ(std::string(rows->GetItemText(2, 2).GetString()), "DE_IPC");
        EXPECT_FALSE(rows->GetCheck(0));
        driver.Click(page, 322);
        EXPECT_TRUE(rows->GetCheck(0));
        EXPECT_EQ(std::string(rows->GetItemText(2, 1).GetString()), "Onvif 3");
    };
    c.progress = {"1,0", "2,50", "2,100", "3,0", "1,0", "2,50", "2,100", "3,0"};
    RunOnDevsim(c, {}, kRemoteLine);
}

TEST_F(DecoderPagesTest, NewerChannelPageFailures) {
    PageCase cases[2];
    cases[0].name = "a failed read disables Save and Copy";
    cases[0].seed = [](HarnessDevice& d) { d.FailRead(105); };
    cases[0].shown = {ExpectEnabled(321, false), ExpectEnabled(360, false)};
    cases[0].progress = {"1,0", "3,0"};
    cases[1].name = "a failed copy write is reported";
    cases[1].seed = [](HarnessDevice& d) { d.FailWrite(105); };
    cases[1].withPage = [&](CWnd&) {
        driver.ExpectModal(CDlgChanSel::IDD, [&](CDialog& d) {
            driver.Click(d, CDlgChanSel::kFirstBoxId + 1);
            driver.Click(d, IDOK);
        });
    };
    cases[1].saveButton = 360;
    cases[1].writes = {{105, 5, {}}};
    cases[1].progress = {"3,0"};
    for (PageCase& c : cases) {
        c.pageId = 55;
        RunOnDevsim(c, {}, kRemoteLine);
    }
}

}  // namespace
