// The week schedule: its codec and painter intervals, the two day editors,
// the week editor and the painters' pixel columns.

#include <QImage>

#include <cstring>
#include <string>
#include <vector>

#include "browserctl/pages/record/CDlgDay.h"
#include "browserctl/pages/record/CDlgTimeDay.h"
#include "browserctl/pages/record/CDlgTimeWeek.h"
#include "browserctl/pages/record/CWeekTimeBar.h"
#include "browserctl/pages/record/WeekPlanPainter.h"
#include "browserctl/pages/record/WeekSchedule.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "platform/mfc/CControlsDriver.h"

namespace {

using namespace schedule;
using pagestest::FakePageControl;

SDK_TIMESECTION Section(uint32_t flags, int h1, int m1, int s1, int h2, int m2, int s2) {
    return SDK_TIMESECTION{flags, h1, m1, s1, h2, m2, s2};
}

bool SameTimes(const SDK_TIMESECTION& a, const SDK_TIMESECTION& b) {
    return a.startHour == b.startHour && a.startMinute == b.startMinute &&
           a.startSecond == b.startSecond && a.endHour == b.endHour && a.endMinute == b.endMinute &&
           a.endSecond == b.endSecond;
}

std::string PickerText(CWnd& d, int id) {
    SYSTEMTIME t{};
    static_cast<CDateTimeCtrl*>(d.GetDlgItem(id))->GetTime(&t);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", t.wHour, t.wMinute, t.wSecond);
    return text;
}

void SetPicker(CWnd& d, int id, int h, int m, int s) {
    SYSTEMTIME t{2000, 1, 0, 1, static_cast<WORD>(h), static_cast<WORD>(m), static_cast<WORD>(s),
                 0};
    ASSERT_TRUE(mfc::CControlsDriver::SetDateTime(*d.GetDlgItem(id), t));
}

// ---- The record ----

TEST(WeekScheduleTest, WeekRoundTripsAtAnOffsetAndRefusesRecordsTooShort) {
    Week week = {};
    week[0][0] = Section(0x80000005u, 0, 0, 0, 24, 0, 0);
    week[6][5] = Section(2, 22, 30, 15, 23, 59, 59);
    std::vector<uint8_t> record(4 + kWeekBytes + 4, 0xEE);
    ASSERT_TRUE(EncodeWeek(week, record.data(), record.size(), 4));
    EXPECT_EQ(record[0], 0xEE);
    EXPECT_EQ(record[4 + kWeekBytes], 0xEE);
    // Day 6, section 5 starts at 4 + 6 x 168 + 5 x 28; its start minute is 4 bytes in.
    EXPECT_EQ(record[4 + 6 * 168 + 5 * 28 + 8], 30);
    EXPECT_EQ(record[4 + 3], 0x80);

    Week back;
    ASSERT_TRUE(DecodeWeek(record.data(), record.size(), 4, back));
    EXPECT_EQ(back[0][0].flags, 0x80000005u);
    EXPECT_TRUE(SameTimes(back[6][5], week[6][5]));

    EXPECT_FALSE(DecodeWeek(record.data(), record.size(), 9, back));  // one byte past the end
    EXPECT_EQ(back[0][0].flags, 0u);                                  // zeroed
    EXPECT_FALSE(EncodeWeek(week, record.data(), kWeekBytes - 1, 0));
    EXPECT_FALSE(DecodeWeek(nullptr, 0, 0, back));
}

TEST(WeekScheduleTest, PainterIntervalsAreClampedToTheDay) {
    struct Case {
        const char* name;
        SDK_TIMESECTION section;
        Interval expected;
    };
    const Case cases[] = {
        {"a plain section", Section(1, 8, 0, 0, 12, 30, 0), {28800, 45000}},
        {"the end of the day", Section(1, 22, 0, 0, 24, 0, 0), {79200, 86399}},
        {"negative start", Section(1, -1, 0, 0, 1, 0, 0), {0, 3600}},
        {"end before start", Section(1, 10, 0, 0, 9, 0, 0), {0, 0}},
        {"huge device values",
         Section(1, 0x7FFFFFFF, 0x7FFFFFFF, 0, 0x7FFFFFFF, 0, 0),
         {86399, 86399}},
        {"empty", Section(0, 0, 0, 0, 0, 0, 0), {0, 0}},
    };
    for (const Case& c : cases) {
        Interval iv = PainterInterval(c.section);
        EXPECT_EQ(iv.start, c.expected.start) << c.name;
        EXPECT_EQ(iv.end, c.expected.end) << c.name;
    }
}

// ---- The day editors ----

class DayEditorTest : public pagestest::PagesUiTest {
protected:
    // Runs dlg with script, which ends it.
    INT_PTR Run(CDlgTimeDay& dlg, const std::function<void(CDialog&)>& script) {
        dlg.m_control = &control;
        return driver.RunModal(dlg, script);
    }
    FakePageControl control;
};

TEST_F(DayEditorTest, SectionsAreShownAndStoredByTheRules) {
    struct Case {
        const char* name;
        SDK_TIMESECTION in;
        std::string shownStart, shownEnd;
        SDK_TIMESECTION out;
    };
    const Case cases[] = {
        {"24:00:00 is the day's last second", Section(4, 22, 0, 0, 24, 0, 0), "22:00:00",
         "23:59:59", Section(4, 22, 0, 0, 23, 59, 59)},
        {"equal start and end store an empty section with its flags",
         Section(0x80000003u, 8, 0, 0, 8, 0, 0), "08:00:00", "08:00:00",
         Section(0x80000003u, 0, 0, 0, 0, 0, 0)},
        {"an empty section stays empty", Section(0, 0, 0, 0, 0, 0, 0), "00:00:00", "00:00:00",
         Section(0, 0, 0, 0, 0, 0, 0)},
        {"out-of-range device values show as midnight", Section(1, 99, 0, 0, 12, 0, 0), "00:00:00",
         "12:00:00", Section(1, 0, 0, 0, 12, 0, 0)},
    };
    for (const Case& c : cases) {
        CDlgTimeDay dlg;
        dlg.m_dayIndex = 2;
        dlg.m_sections[2] = c.in;
        INT_PTR result = Run(dlg, [&](CDialog& d) {
            EXPECT_EQ(PickerText(d, CDlgTimeDay::kStartIds[2]), c.shownStart) << c.name;
            EXPECT_EQ(PickerText(d, CDlgTimeDay::kEndIds[2]), c.shownEnd) << c.name;
            driver.Click(d, IDOK);
        });
        EXPECT_EQ(result, IDOK) << c.name;
        EXPECT_TRUE(SameTimes(dlg.m_sections[2], c.out)) << c.name;
        EXPECT_EQ(dlg.m_sections[2].flags, c.out.flags) << c.name;
    }
}

TEST_F(DayEditorTest, AnEndBeforeItsStartKeepsTheDialogOpen) {
    CDlgTimeDay dlg;
    dlg.m_sections[0] = Section(1, 10, 0, 0, 11, 0, 0);
    dlg.m_sections[4] = Section(1, 1, 0, 0, 2, 0, 0);
    Run(dlg, [&](CDialog& d) {
        SetPicker(d, CDlgTimeDay::kEndIds[4], 0, 30, 0);  // row 5 now ends before it starts
        SetPicker(d, CDlgTimeDay::kStartIds[0], 10, 30, 0);
        driver.Click(d, IDOK);
        EXPECT_TRUE(d.IsWindowVisible());
        EXPECT_EQ(Prompts(), (std::vector<std::string>{"|T365|0"}));
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(dlg.m_sections[0].startMinute, 0);  // nothing stored
    EXPECT_EQ(dlg.m_sections[4].endHour, 2);
}

TEST_F(DayEditorTest, ChecksFollowTheFlagBitsAndKeepTheDevicesOtherBits) {
    CDlgTimeDay dlg;
    dlg.m_sections[1] = Section(0x10u | kTimerBit | kAlarmBit, 1, 0, 0, 2, 0, 0);
    Run(dlg, [&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, CDlgTimeDay::kTimerIds[1]), 1);
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, CDlgTimeDay::kAlarmIds[1]), 1);
        EXPECT_EQ(mfc::CUiDriver::CheckState(d, CDlgTimeDay::kMotionIds[1]), 0);
        driver.Click(d, CDlgTimeDay::kTimerIds[1]);
        driver.Click(d, CDlgTimeDay::kMotionIds[1]);
        driver.Click(d, IDOK);
    });
    EXPECT_EQ(dlg.m_sections[1].flags, 0x10u | kMotionBit | kAlarmBit);

    CDlgDay twin;  // the week page's editor writes exactly the three check bits
    twin.m_sections[1] = Section(0x10u | kTimerBit, 1, 0, 0, 2, 0, 0);
    Run(twin, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CDlgTimeDay::kDefaultTimeId), "defualttime");
        EXPECT_EQ(Text(d, CDlgTimeDay::kLabelIds[5]), "section6");
        EXPECT_EQ(Text(d, CDlgTimeDay::kWeekdayIds[2]), "thuesday");
        driver.Click(d, IDOK);
    });
    EXPECT_EQ(twin.m_sections[1].flags, kTimerBit);
}

TEST_F(DayEditorTest, TheTwinsBadSectionMessageIsItsOwn) {
    CDlgDay twin;
    twin.m_sections[0] = Section(1, 10, 0, 0, 11, 0, 0);
    Run(twin, [&](CDialog& d) {
        SetPicker(d, CDlgTimeDay::kEndIds[0], 9, 0, 0);
        driver.Click(d, IDOK);
        EXPECT_EQ(Prompts(), (std::vector<std::string>{"时间格式不正确|时间格式不正确|0"}));
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(DayEditorTest, WholeWeekAndTheCopyFlags) {
    struct Case {
        const char* name;
        std::vector<int> checkFirst;  // weekdays the user checks before whole week
        bool wholeWeek;
        std::vector<int> flags;
    };
    const Case cases[] = {
        {"one day cleared: whole week checks all seven",
         {0, 2, 3, 4, 5},
         true,
         {1, 1, 1, 1, 1, 1, 1}},
        {"all seven checked: whole week keeps only the edited day",
         {0, 2, 3, 4, 5, 6},
         true,
         {0, 1, 0, 0, 0, 0, 0}},
        {"checked days are copied", {3}, false, {0, 1, 0, 1, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        CDlgTimeDay dlg;
        dlg.m_dayIndex = 1;
        Run(dlg, [&](CDialog& d) {
            EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgTimeDay::kWeekdayIds[1])) << c.name;
            EXPECT_EQ(mfc::CUiDriver::CheckState(d, CDlgTimeDay::kWeekdayIds[1]), 1) << c.name;
            for (int w : c.checkFirst) {
                driver.Click(d, CDlgTimeDay::kWeekdayIds[w]);
            }
            if (c.wholeWeek) {
                driver.Click(d, CDlgTimeDay::kWholeWeekId);
            }
            driver.Click(d, IDOK);
        });
        EXPECT_EQ(std::vector<int>(dlg.m_copyFlags, dlg.m_copyFlags + 7), c.flags) << c.name;
    }
}

TEST_F(DayEditorTest, DefaultAndCurrentTimeGoToTheFocusedPicker) {
    CDlgTimeDay dlg;
    for (auto& s : dlg.m_sections) {
        s = Section(0, 6, 0, 0, 7, 0, 0);
    }
    Run(dlg, [&](CDialog& d) {
        driver.Click(d, CDlgTimeDay::kDefaultTimeId);  // no picker focused: nothing
        for (int r = 0; r < 6; ++r) {
            EXPECT_EQ(PickerText(d, CDlgTimeDay::kStartIds[r]), "06:00:00");
            EXPECT_EQ(PickerText(d, CDlgTimeDay::kEndIds[r]), "07:00:00");
        }
        EXPECT_EQ(dlg.m_focusedPicker, -1);
        driver.Focus(d, CDlgTimeDay::kEndIds[2]);
        EXPECT_EQ(dlg.m_focusedPicker, 32);
        driver.Click(d, CDlgTimeDay::kDefaultTimeId);
        EXPECT_EQ(PickerText(d, CDlgTimeDay::kEndIds[2]), "23:59:59");
        driver.Focus(d, CDlgTimeDay::kStartIds[4]);
        EXPECT_EQ(dlg.m_focusedPicker, 51);
        driver.Click(d, CDlgTimeDay::kDefaultTimeId);
        EXPECT_EQ(PickerText(d, CDlgTimeDay::kStartIds[4]), "00:00:00");

        std::time_t before = std::time(nullptr);
        driver.Click(d, CDlgTimeDay::kCurrentTimeId);
        std::time_t after = std::time(nullptr);
        SYSTEMTIME t{};
        static_cast<CDateTimeCtrl*>(d.GetDlgItem(CDlgTimeDay::kStartIds[4]))->GetTime(&t);
        int shown = t.wHour * 3600 + t.wMinute * 60 + t.wSecond;
        std::tm lb{}, la{};
        localtime_r(&before, &lb);
        localtime_r(&after, &la);
        int from = lb.tm_hour * 3600 + lb.tm_min * 60 + lb.tm_sec;
        int to = la.tm_hour * 3600 + la.tm_min * 60 + la.tm_sec;
        EXPECT_TRUE(from <= to ? (shown >= from && shown <= to) : (shown >= from || shown <= to))
            << shown;
        EXPECT_EQ(PickerText(d, CDlgTimeDay::kEndIds[2]), "23:59:59");  // the others unchanged
        d.EndDialog(IDCANCEL);
    });
}

TEST_F(DayEditorTest, BothModesOnScreen) {
    for (int mode : {CDlgTimeDay::kModeFull, CDlgTimeDay::kModeEnableOnly}) {
        CDlgTimeDay dlg;
        dlg.m_mode = mode;
        dlg.m_dayIndex = 3;
        dlg.m_sections[0] = Section(5, 8, 0, 0, 12, 0, 0);
        dlg.m_sections[1] = Section(2, 13, 30, 0, 24, 0, 0);
        Run(dlg, [&](CDialog& d) {
            const bool full = mode == CDlgTimeDay::kModeFull;
            for (int r = 0; r < 6; ++r) {
                EXPECT_EQ(mfc::CUiDriver::IsVisible(d, CDlgTimeDay::kTimerIds[r]), full);
                EXPECT_EQ(mfc::CUiDriver::IsVisible(d, CDlgTimeDay::kAlarmIds[r]), full);
                EXPECT_TRUE(mfc::CUiDriver::IsVisible(d, CDlgTimeDay::kMotionIds[r]));
                EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, 442));  // snapshot columns
            }
            for (int id : {448, 439, 440, 441}) {
                EXPECT_EQ(mfc::CUiDriver::IsVisible(d, id), full) << id;
            }
            EXPECT_EQ(Text(d, CDlgTimeDay::kLabelIds[0]), "T1231");
            Screenshot(d, full ? "day_editor_full" : "day_editor_enable_only");
            d.EndDialog(IDCANCEL);
        });
    }
}

// ---- The week editor and the painters ----

class WeekEditorTest : public pagestest::PagesUiTest {
protected:
    FakePageControl control;
};

// The colour of a COLORREF as the picture holds it.
bool IsColour(const QImage& picture, int x, int y, COLORREF c) {
    QColor p = picture.pixelColor(x, y);
    return p.red() == GetRValue(c) && p.green() == GetGValue(c) && p.blue() == GetBValue(c);
}

TEST_F(WeekEditorTest, MondayCopiedToWednesdayOnlyAndOnlyBitZeroIsPainted) {
    CDlgTimeWeek dlg;
    dlg.m_control = &control;
    dlg.m_week[0][0] = Section(kMotionBit, 6, 0, 0, 12, 0, 0);   // painted
    dlg.m_week[5][0] = Section(kTimerBit, 6, 0, 0, 12, 0, 0);    // not painted: no bit 0
    dlg.m_week[6][0] = Section(kMotionBit, 22, 0, 0, 24, 0, 0);  // to the right edge
    SDK_TIMESECTION friday = dlg.m_week[5][0];
    driver.ExpectModal(CDlgTimeDay::IDD, [&](CDialog& d) {
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, CDlgTimeDay::kTimerIds[0]));  // enable-only
        SetPicker(d, CDlgTimeDay::kStartIds[0], 12, 0, 0);
        SetPicker(d, CDlgTimeDay::kEndIds[0], 18, 0, 0);
        driver.Click(d, CDlgTimeDay::kMotionIds[0]);
        driver.Click(d, CDlgTimeDay::kWeekdayIds[3]);
        driver.Click(d, IDOK);
    });
    driver.RunModal(dlg, [&](CDialog& d) {
        CString caption;
        d.GetWindowText(caption);
        EXPECT_EQ(caption.str(), "T544");
        EXPECT_EQ(Text(d, 314), "T139");
        driver.Click(d, CDlgTimeWeek::kFirstSetId + 1);  // Monday
        dlg.EditDay(7);                                  // beyond Saturday: nothing
        driver.PumpUntilIdle();

        std::string png = std::string(PAGES_SCREENSHOT_DIR) + "/week_editor.png";
        ASSERT_TRUE(mfc::CUiDriver::Screenshot(d, png));
        QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        const RECT& r = dlg.Bar().Rect();
        const int width = r.right - r.left;
        EXPECT_EQ(width % 12, 0);
        const int rowHeight = (r.bottom - r.top) / 7;
        auto mid = [&](int day) { return r.top + day * rowHeight + rowHeight / 3; };
        const COLORREF green = CDlgTimeWeek::kEnabledColour;
        auto x = [&](int seconds) {
            return r.left + static_cast<int>(seconds * double(width) / 86400);
        };
        // Sunday 06:00..12:00: the columns of a quarter and a half of the width.
        EXPECT_FALSE(IsColour(picture, x(6 * 3600) - 1, mid(0), green));
        EXPECT_TRUE(IsColour(picture, x(6 * 3600), mid(0), green));
        EXPECT_TRUE(IsColour(picture, x(12 * 3600) - 1, mid(0), green));
        EXPECT_FALSE(IsColour(picture, x(12 * 3600), mid(0), green));
        // Monday and Wednesday 12:00..18:00, Tuesday empty.
        for (int day : {1, 3}) {
            EXPECT_TRUE(IsColour(picture, x(15 * 3600), mid(day), green)) << day;
            EXPECT_FALSE(IsColour(picture, x(18 * 3600), mid(day), green)) << day;
        }
        EXPECT_FALSE(IsColour(picture, x(15 * 3600), mid(2), green));
        // Friday's timer section is not painted; Saturday ends at the right edge.
        EXPECT_FALSE(IsColour(picture, x(9 * 3600), mid(5), green));
        EXPECT_TRUE(IsColour(picture, r.right - 1, mid(6), green));
        EXPECT_TRUE(IsColour(picture, x(22 * 3600), mid(6), green));
        driver.Click(d, IDOK);
    });
    for (int day = 0; day < 7; ++day) {
        const bool edited = day == 1 || day == 3;
        EXPECT_EQ(dlg.m_week[day][0].startHour, edited ? 12 : dlg.m_week[day][0].startHour) << day;
        if (edited) {
            EXPECT_EQ(dlg.m_week[day][0].endHour, 18);
            EXPECT_EQ(dlg.m_week[day][0].flags, kMotionBit);
        }
    }
    EXPECT_EQ(dlg.m_week[2][0].flags, 0u);
    EXPECT_TRUE(SameTimes(dlg.m_week[5][0], friday));
    EXPECT_EQ(dlg.m_week[0][0].startHour, 6);
}

TEST_F(WeekEditorTest, CancelDropsTheDayEdit) {
    CDlgTimeWeek dlg;
    dlg.m_control = &control;
    std::vector<uint8_t> bytes(kWeekBytes, 0);
    Week seed = {};
    seed[4][2] = Section(1, 3, 0, 0, 4, 0, 0);
    EncodeWeek(seed, bytes.data(), bytes.size(), 0);
    ASSERT_TRUE(dlg.SetWeek(bytes.data(), bytes.size()));
    driver.ExpectModal(CDlgTimeDay::IDD, [&](CDialog& d) {
        SetPicker(d, CDlgTimeDay::kEndIds[2], 5, 0, 0);
        d.EndDialog(IDCANCEL);
    });
    driver.RunModal(dlg, [&](CDialog& d) {
        driver.Click(d, CDlgTimeWeek::kFirstSetId + 4);
        driver.Click(d, IDOK);
    });
    std::vector<uint8_t> back(kWeekBytes, 0xFF);
    ASSERT_TRUE(dlg.GetWeek(back.data(), back.size()));
    EXPECT_EQ(back, bytes);
    EXPECT_FALSE(dlg.GetWeek(back.data(), kWeekBytes - 1));
}

TEST_F(WeekEditorTest, PlanPainterDrawsEverySectionWithFlagsAndTheBarOnlyValidOnes) {
    // Both painters into one memory picture: the bar with three types (the
    // record page's form), the plan painter with its one band.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, 700, 500);
    dc.SelectObject(&bitmap);
    const COLORREF colours[3] = {0x578B2E, 0x20A5DA, 0x2222B2};
    CWeekTimeBar bar;
    bar.Create(&control, RECT{50, 20, 650, 230}, 0, 3, colours);  // 600 wide, rows of 30
    bar.Segment(0, 0, 0, 0) = {0, 43200};
    bar.Segment(0, 1, 0, 1) = {43200, 86399};
    bar.Segment(0, 2, 0, 2) = {3600, 3600};  // empty: not drawn
    bar.Segment(1, 0, 0, 2) = {-5, 3600};    // invalid start: not drawn by the bar
    bar.Draw(&dc);
    bar.Draw(nullptr);
    WeekPlanPainter plan;
    plan.Create(&control, RECT{50, 260, 655, 470}, &colours[0]);
    EXPECT_EQ(plan.Rect().right, 650);  // 605 wide cut to 600
    plan.Segment(2, 0) = {0, 21600};
    plan.Segment(3, 0) = {79200, 86399};
    plan.Draw(&dc);

    // Bar: row height 30, spacing 2, bands of (30 - 2) / 3 = 9.
    auto bandMid = [](int day, int type) { return 20 + day * 30 + type * 9 + 4; };
    EXPECT_EQ(dc.GetPixel(51, bandMid(0, 0)), colours[0]);  // 50: the grid line
    EXPECT_EQ(dc.GetPixel(349, bandMid(0, 0)), colours[0]);
    EXPECT_EQ(dc.GetPixel(350, bandMid(0, 0)), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(350, bandMid(0, 1)), colours[1]);
    EXPECT_EQ(dc.GetPixel(649, bandMid(0, 1)), colours[1]);
    EXPECT_EQ(dc.GetPixel(100, bandMid(0, 2)), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(60, bandMid(1, 2)), 0xFFFFFFu);
    // Plan: one band a day (28 high), 06:00 at a quarter.
    auto planMid = [](int day) { return 260 + day * 30 + 14; };
    EXPECT_EQ(dc.GetPixel(199, planMid(2)), colours[0]);
    EXPECT_EQ(dc.GetPixel(200, planMid(2)), 0xFFFFFFu);
    EXPECT_EQ(dc.GetPixel(600, planMid(3)), colours[0]);
    EXPECT_EQ(dc.GetPixel(649, planMid(3)), colours[0]);
    EXPECT_EQ(dc.GetPixel(599, planMid(3)), 0xFFFFFFu);

    QImage picture(700, 500, QImage::Format_RGB32);
    for (int y = 0; y < 500; ++y) {
        for (int x = 0; x < 700; ++x) {
            COLORREF c = dc.GetPixel(x, y);
            picture.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    }
    picture.save(QString::fromStdString(std::string(PAGES_SCREENSHOT_DIR) + "/week_painters.png"));
}

}  // namespace
