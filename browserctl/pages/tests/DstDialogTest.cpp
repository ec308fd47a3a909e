// The daylight-saving dialog: blocks to modes and selections, the layout of
// each mode, and which start and end times it accepts.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/system/CDlgDst.h"
#include "browserctl/pages/system/PickerTime.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CControlsDriver.h"

namespace {

using Words = std::array<int32_t, 13>;

std::vector<uint8_t> Bytes(const Words& w) {
    std::vector<uint8_t> b(52);
    for (size_t i = 0; i < w.size(); ++i) {
        ORLEX::Bytes::storeLE32(&b[4 * i], static_cast<uint32_t>(w[i]));
    }
    return b;
}

Words WordsOf(const std::vector<uint8_t>& b) {
    Words w{};
    for (size_t i = 0; i < w.size(); ++i) {
        w[i] = static_cast<int32_t>(ORLEX::Bytes::loadLE32(&b[4 * i]));
    }
    return w;
}

CRect RectOf(CWnd& d, int id) {
    CRect r;
    d.GetDlgItem(id)->GetWindowRect(&r);
    d.ScreenToClient(&r);
    return r;
}

class DstDialogTest : public pagestest::PagesUiTest {
protected:
    // Runs the dialog on block with script; returns its result and the block it hands back.
    INT_PTR Run(const Words& block, const std::function<void(CDialog&)>& script, Words* out) {
        CDlgDst dlg(&control, control.GetLangTextById(365), control.GetLangTextById(366));
        std::vector<uint8_t> b = Bytes(block);
        dlg.SetBlock(b.data());
        INT_PTR r = driver.RunModal(dlg, script);
        dlg.GetBlock(b.data());
        *out = WordsOf(b);
        return r;
    }
    void SetDate(CDialog& d, int id, int y, int m, int day) {
        SYSTEMTIME t;
        t.wYear = static_cast<WORD>(y);
        t.wMonth = static_cast<WORD>(m);
        t.wDay = static_cast<WORD>(day);
        EXPECT_TRUE(mfc::CControlsDriver::SetDateTime(*d.GetDlgItem(id), t));
    }
    SYSTEMTIME DateOf(CDialog& d, int id) {
        SYSTEMTIME t;
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(id))->GetTime(&t);
        return t;
    }

    pagestest::FakePageControl control;
};

TEST_F(DstDialogTest, LastWeekRuleOpensInWeekMode) {
    // Last Sunday of March 2:00 to the last Sunday of October 3:00; the year words are kept.
    const Words block = {2024, 3, -1, 0, 2, 0, 2025, 10, -1, 0, 3, 0, 1};
    Words out{};
    INT_PTR r = Run(
        block,
        [&](CDialog& d) {
            CString caption;
            d.GetWindowText(caption);
            EXPECT_EQ(caption.str(), "T475");
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, 869), BST_CHECKED);
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, 870), BST_UNCHECKED);
            const std::pair<int, int> selected[] = {{872, 2}, {873, 9}, {874, 4}, {875, 4},
                                                    {876, 0}, {877, 0}, {878, 2}, {885, 3},
                                                    {886, 0}, {887, 0}};
            for (auto [list, position] : selected) {
                EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, list), position) << list;
            }
            EXPECT_EQ(mfc::CUiDriver::Text(d, 874).str(), "T846");
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, 872));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 883));
            Screenshot(d, "dst_dialog_week");
            // Week mode checks nothing: an end before the start is taken.
            EXPECT_TRUE(driver.SelectCombo(d, 873, 0));
            EXPECT_TRUE(driver.Click(d, IDOK));
        },
        &out);
    EXPECT_EQ(r, IDOK);
    const Words expected = {2024, 3, -1, 0, 2, 0, 2025, 1, -1, 0, 3, 0, 1};
    EXPECT_EQ(out, expected);
    EXPECT_TRUE(Prompts().empty());
}

TEST_F(DstDialogTest, AllZeroBlockOpensInDateModeAtToday) {
    const SYSTEMTIME today = syspages::LocalNow();
    Words out{};
    INT_PTR r = Run(
        Words{},
        [&](CDialog& d) {
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, 870), BST_CHECKED);
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 872));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 874));
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, 883));
            EXPECT_EQ(syspages::CompareDates(DateOf(d, 883), today), 0);
            EXPECT_EQ(syspages::CompareDates(DateOf(d, 884), today), 0);
            EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, 878), 0);
            EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, 887), 0);
            // The times took the week column; ":" and the minutes moved with them.
            const int shift = RectOf(d, 874).left - RectOf(d, 872).left;
            EXPECT_EQ(RectOf(d, 878).left, RectOf(d, 874).left);
            EXPECT_GT(shift, 0);
            EXPECT_EQ(RectOf(d, 886).left - RectOf(d, 888).left,
                      RectOf(d, 887).left - RectOf(d, 889).left);
            Screenshot(d, "dst_dialog_date");
            // Back to week mode: the lists and the times return to their columns.
            EXPECT_TRUE(driver.Click(d, 869));
            EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, 872));
            EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 883));
            EXPECT_GT(RectOf(d, 878).left, RectOf(d, 876).left);
            EXPECT_TRUE(driver.Click(d, IDCANCEL));
        },
        &out);
    EXPECT_EQ(r, IDCANCEL);
    EXPECT_EQ(out, Words{});
}

TEST_F(DstDialogTest, DateModeChecksTheTimes) {
    struct Case {
        const char* name;
        int startDay;  // of March 2026
        int startHour, startMinute;
        int endDay;
        int endHour, endMinute;
        const char* refusal;  // the box's text, or null when taken
    };
    const Case cases[] = {
        {"same day, one hour apart", 10, 1, 0, 10, 2, 0, "T366"},
        {"same day, an hour and a minute", 10, 1, 0, 10, 2, 1, nullptr},
        {"same day, end before start", 10, 5, 0, 10, 4, 0, "T365"},
        {"same day and time", 10, 5, 30, 10, 5, 30, "T365"},
        {"end a day before the start", 10, 1, 0, 9, 23, 59, "T365"},
        {"later day, earlier time", 10, 23, 0, 11, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        driver.Prompter().Clear();
        // A week-mode block: the dialog's date mode clears the two week words.
        const Words block = {0, 4, 2, 3, 0, 0, 0, 9, 1, 5, 0, 0, 1};
        Words out{};
        INT_PTR r = Run(
            block,
            [&](CDialog& d) {
                EXPECT_TRUE(driver.Click(d, 870));
                SetDate(d, 883, 2026, 3, c.startDay);
                SetDate(d, 884, 2026, 3, c.endDay);
                EXPECT_TRUE(driver.SelectCombo(d, 878, c.startHour));
                EXPECT_TRUE(driver.SelectCombo(d, 886, c.startMinute));
                EXPECT_TRUE(driver.SelectCombo(d, 885, c.endHour));
                EXPECT_TRUE(driver.SelectCombo(d, 887, c.endMinute));
                EXPECT_TRUE(driver.Click(d, IDOK));
                if (c.refusal) {
                    EXPECT_TRUE(driver.Click(d, IDCANCEL));
                }
            },
            &out);
        if (c.refusal) {
            EXPECT_EQ(r, IDCANCEL);
            EXPECT_EQ(Prompts(),
                      std::vector<std::string>{std::string("Error|") + c.refusal + "|0"});
        } else {
            EXPECT_EQ(r, IDOK);
            EXPECT_TRUE(Prompts().empty());
            const Words expected = {2026,          3,           0, c.startDay, c.startHour,
                                    c.startMinute, 2026,        3, 0,          c.endDay,
                                    c.endHour,     c.endMinute, 1};
            EXPECT_EQ(out, expected);
        }
    }
}

TEST_F(DstDialogTest, ValuesNoItemCarriesLeaveTheFirstItem) {
    // Week 7, weekday 9, month 13, hour 30: week mode (week not 0) at the first items.
    const Words block = {0, 13, 7, 9, 30, 61, 0, 0, 0, 0, 0, 0, 0};
    Words out{};
    Run(
        block,
        [&](CDialog& d) {
            for (int list : {872, 874, 876, 878, 886}) {
                EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, list), 0) << list;
            }
            EXPECT_TRUE(driver.Click(d, IDOK));
        },
        &out);
    const Words expected = {0, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0};
    EXPECT_EQ(out, expected);
}

}  // namespace
