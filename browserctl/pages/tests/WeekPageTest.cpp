// The week page (page 101) through the page harness, on the in-memory device
// and on devsim: command 116 read at opening, a day edit copied to another
// day and written whole, and a failed write reported to the window.

#include <string>
#include <vector>

#include "browserctl/pages/record/CDlgDay.h"
#include "browserctl/pages/record/CDlgWeek.h"
#include "browserctl/pages/record/WeekSchedule.h"
#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CControlsDriver.h"

namespace {

using namespace pagestest;
using namespace schedule;

constexpr size_t kMonday = 4 + 1 * kDayBytes;
constexpr size_t kWednesday = 4 + 3 * kDayBytes;
// Monday's end hour, and Wednesday's flags, start hour and end hour.
const ExpectedWrite kMondayWrite{
    CDlgWeek::kCommand,
    -1,
    {static_cast<int>(kMonday + 16), static_cast<int>(kWednesday), static_cast<int>(kWednesday + 4),
     static_cast<int>(kWednesday + 16)}};

std::vector<uint8_t> WeekRecord() {
    std::vector<uint8_t> r(CDlgWeek::kRecordBytes, 0);
    r[0] = 0xA5;  // the head word is written back as read
    Week week = {};
    week[1][0] = SDK_TIMESECTION{1, 8, 0, 0, 12, 0, 0};
    week[5][3] = SDK_TIMESECTION{0x10, 20, 0, 0, 24, 0, 0};  // any flag is painted
    EncodeWeek(week, r.data(), r.size(), 4);
    return r;
}

class WeekPageTest : public BothDevicesTest {
protected:
    // The day editor's answer: Monday's first section ends at 13:00 and is
    // copied to Wednesday.
    void ExpectMondayEdit() {
        driver.ExpectModal(CDlgTimeDay::IDD, [this](CDialog& d) {
            SYSTEMTIME end{2000, 1, 0, 1, 13, 0, 0, 0};
            mfc::CControlsDriver::SetDateTime(*d.GetDlgItem(CDlgTimeDay::kEndIds[0]), end);
            driver.Click(d, CDlgTimeDay::kWeekdayIds[3]);
            driver.Click(d, IDOK);
        });
    }
    std::vector<PageCase> Cases() {
        std::vector<PageCase> cases;
        {
            PageCase c;
            c.name = "a day edit is copied and written whole";
            c.pageId = CDlgWeek::kPageId;
            c.seed = [](HarnessDevice& d) { d.SeedRecord(CDlgWeek::kCommand, -1, WeekRecord()); };
            c.shown = {ExpectText(308, "setstr"), ExpectVisible(CDlgWeek::kConfirmId, false),
                       ExpectVisible(IDOK, false)};
            c.afterOpen = [this](HarnessDevice&) { ExpectMondayEdit(); };
            c.edits = {ClickOn(309)};
            c.writes = {kMondayWrite};
            c.screenshot = "week_page";
            cases.push_back(c);
        }
        {
            PageCase c;
            c.name = "a failed write is reported";
            c.pageId = CDlgWeek::kPageId;
            c.seed = [](HarnessDevice& d) { d.SeedRecord(CDlgWeek::kCommand, -1, WeekRecord()); };
            c.afterOpen = [this](HarnessDevice& d) {
                d.FailWrite(CDlgWeek::kCommand);
                ExpectMondayEdit();
            };
            c.edits = {ClickOn(309)};
            c.writes = {kMondayWrite};  // tried, refused
            c.progress = {"3,-1"};
            c.boxes = {"Error|SaveFail|16"};
            cases.push_back(c);
        }
        return cases;
    }
};

TEST_F(WeekPageTest, InMemory) {
    RunInMemory(Cases());
}

TEST_F(WeekPageTest, OnDevsim) {
    RunOnDevsim(Cases());
}

}  // namespace
