// The device log page on devsim: the day's log queried by type and range, the
// time-order check, a device without range queries, Backup into the log folder
// (appending, the ".log" rule, outside the folder and unopenable files refused)
// and Clear answered yes and no and refused by the device.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "browserctl/pages/system/CDlgLog.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CListCtrl.h"
#include "testing/TempDir.h"

namespace {

using namespace pagestest;

constexpr int kList = 302, kTypeBox = 305, kBackup = 306, kSearch = 308, kClear = 1017;
constexpr int kStartDate = 671, kStartTime = 672, kEndDate = 674, kEndTime = 675;
constexpr uint32_t kClearLogCommand = 0x10003C;
// Rows of the seeded day and of the test's own login, in all types.
constexpr int kSeededRows = 28;

CListCtrl& List(CWnd& page) {
    return *static_cast<CListCtrl*>(mfc::CUiDriver::Item(page, kList));
}

std::string Cell(CWnd& page, int row, int column) {
    return List(page).GetItemText(row, column).str();
}

void SetPicker(CWnd& page, int id, int hour, int minute, int second) {
    auto* picker = static_cast<CDateTimeCtrl*>(mfc::CUiDriver::Item(page, id));
    SYSTEMTIME t{};
    picker->GetTime(&t);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    picker->SetTime(&t);
}

std::string FileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogPageTest : public DocumentsHarnessTest {
protected:
    PageCase Log(const char* name) {
        PageCase c;
        c.name = name;
        c.pageId = CDlgLog::kPageId;
        return c;
    }

    void RunOnDevsim(const PageCase& c) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
};

TEST_F(LogPageTest, SearchListsTheDayNewestFirst) {
    PageCase c = Log("all types");
    c.shown = {ExpectSelection(kTypeBox, 0),  ExpectEnabled(kStartDate, true),
               ExpectVisible(kClear, true),   ExpectEnabled(kClear, false),  // name mode: mask 0
               ExpectEnabled(kBackup, false), ExpectText(kSearch, "T434")};
    c.edits = {ClickOn(kSearch)};
    c.edited = {ExpectEnabled(kBackup, true), ExpectCell(kList, 0, 0, "0000"),
                ExpectCell(kList, 0, 2, "用户 admin 登录")};
    c.withPage = [&](CWnd& page) {
        EXPECT_EQ(List(page).GetItemCount(), kSeededRows + 1);
        // The seeded day ends with the backup of the day before.
        EXPECT_EQ(Cell(page, 1, 2).rfind("备份 2 个文件，始于 ", 0), 0u) << Cell(page, 1, 2);
        Screenshot(*page.GetParent(), "log_page");
    };
    RunOnDevsim(c);

    PageCase account = Log("the account type hides password changes and illegal access");
    account.edits = {SelectItem(kTypeBox, 6), ClickOn(kSearch)};
    account.edited = {ExpectCell(kList, 1, 2, "用户 guest 登录")};
    account.withPage = [&](CWnd& page) { EXPECT_EQ(List(page).GetItemCount(), 5); };
    RunOnDevsim(account);
}

TEST_F(LogPageTest, TheRangeTravelsToTheDevice) {
    PageCase c = Log("start after end is refused, equal times are one moment");
    c.withPage = [&](CWnd& page) {
        SetPicker(page, kStartTime, 10, 0, 0);
        SetPicker(page, kEndTime, 9, 59, 0);
        EXPECT_TRUE(driver.Click(page, kSearch));
        EXPECT_EQ(List(page).GetItemCount(), 0);
        SetPicker(page, kStartTime, 7, 30, 0);
        SetPicker(page, kEndTime, 7, 30, 0);
        EXPECT_TRUE(driver.Click(page, kSearch));
        ASSERT_EQ(List(page).GetItemCount(), 1);
        EXPECT_EQ(Cell(page, 0, 2), "用户 admin 登录");
        EXPECT_EQ(Cell(page, 0, 1).substr(10), " 07:30:00");
        // The login in the alarm view: an answer without rows gives the empty-result
        // box and turns Backup off.
        EXPECT_TRUE(driver.SelectCombo(page, kTypeBox, 4));
        EXPECT_TRUE(driver.Click(page, kSearch));
        EXPECT_EQ(List(page).GetItemCount(), 0);
        EXPECT_FALSE(mfc::CUiDriver::IsEnabled(page, kBackup));
        // An empty answer: no box, Backup as it was.
        SetPicker(page, kStartTime, 23, 59, 58);
        SetPicker(page, kEndTime, 23, 59, 58);
        EXPECT_TRUE(driver.SelectCombo(page, kTypeBox, 0));
        EXPECT_TRUE(driver.Click(page, kSearch));
        EXPECT_EQ(List(page).GetItemCount(), 0);
    };
    c.boxes = {"|T365|0", "strTishi|sdkErrQueryRelEmpt|64"};
    RunOnDevsim(c);
}

TEST_F(LogPageTest, ADeviceWithoutRangeQueries) {
    PageCase c = Log("ability 130 bit 1 clear");
    c.seed = [](HarnessDevice& d) { d.SeedAbility(130, std::vector<uint8_t>(16, 0xFD)); };
    c.shown = {ExpectEnabled(kStartDate, false), ExpectEnabled(kEndTime, false),
               ExpectVisible(kClear, false)};
    c.edits = {ClickOn(kSearch)};
    c.withPage = [&](CWnd& page) { EXPECT_EQ(List(page).GetItemCount(), 0); };
    RunOnDevsim(c);

    PageCase failed = Log("a failed ability query keeps range queries");
    failed.seed = [](HarnessDevice& d) { d.FailAbility(130); };
    failed.shown = {ExpectEnabled(kStartDate, true), ExpectVisible(kClear, true)};
    failed.edits = {ClickOn(kSearch)};
    failed.withPage = [&](CWnd& page) { EXPECT_EQ(List(page).GetItemCount(), kSeededRows + 1); };
    RunOnDevsim(failed);
}

TEST_F(LogPageTest, BackupAppendsInsideTheLogFolder) {
    const std::string chosen = m_folder + "/day.txt";
    const std::string written = chosen + ".log";
    PageCase c = Log("two backups append, outside and unopenable are refused");
    c.seed = [&](HarnessDevice&) {
        driver.Prompter().Answer(IDOK, chosen);
        driver.Prompter().Answer(IDOK);
        driver.Prompter().Answer(IDOK, chosen);
        driver.Prompter().Answer(IDOK);
        driver.Prompter().Answer(IDOK, m_folder + "/../outside");
        driver.Prompter().Answer(IDOK);
        driver.Prompter().Answer(IDOK, m_folder + "/folder");  // a folder "folder.log" is there
        driver.Prompter().Answer(IDOK);
        driver.Prompter().Answer(IDCANCEL);
    };
    c.edits = {ClickOn(kSearch)};
    c.withPage = [&](CWnd& page) {
        std::filesystem::create_directories(m_folder + "/folder.log");
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(driver.Click(page, kBackup));
        }
        const std::string first =
            Cell(page, 0, 0) + "\t" + Cell(page, 0, 1) + "\t" + Cell(page, 0, 2) + "\r\n";
        const std::string text = FileText(written);
        EXPECT_EQ(text.rfind(first, 0), 0u);
        EXPECT_EQ(text.size() % 2, 0u);
        EXPECT_EQ(text.substr(text.size() / 2, first.size()), first);  // appended, not truncated
        EXPECT_FALSE(std::ifstream(m_documents.path() + "/orlex/outside.log").good());
    };
    c.boxes = {"||0", "|" + written + "|0", "||0", "|" + written + "|0", "||0", "|T290|64",
               "||0", "|T290|64",           "||0"};
    RunOnDevsim(c);
}

TEST_F(LogPageTest, ClearAskedAndCheckedWithTheDevice) {
    // The window's name mode leaves Clear disabled; the page's handler runs it.
    auto clear = [](CWnd& page) { static_cast<CDlgLog&>(page).OnClear(); };
    PageCase no = Log("clear answered no: the log stays");
    no.seed = [&](HarnessDevice&) { driver.Prompter().Answer(IDNO); };
    no.edits = {ClickOn(kSearch)};
    no.withPage = [&](CWnd& page) {
        clear(page);
        EXPECT_EQ(List(page).GetItemCount(), kSeededRows + 1);
        EXPECT_TRUE(driver.Click(page, kSearch));
        EXPECT_EQ(List(page).GetItemCount(), kSeededRows + 1);
    };
    no.boxes = {"Warning|ClearLogYesNo|48"};
    RunOnDevsim(no);

    PageCase yes = Log("clear answered yes: the device keeps only the clearing");
    yes.seed = [&](HarnessDevice&) { driver.Prompter().Answer(IDYES); };
    yes.edits = {ClickOn(kSearch)};
    yes.withPage = [&](CWnd& page) {
        clear(page);
        EXPECT_EQ(List(page).GetItemCount(), 0);
        EXPECT_TRUE(driver.Click(page, kSearch));
        ASSERT_EQ(List(page).GetItemCount(), 1);
        EXPECT_EQ(Cell(page, 0, 2), "清除日志");
    };
    yes.boxes = {"Warning|ClearLogYesNo|48"};
    RunOnDevsim(yes);

    PageCase refused = Log("a refused clearing keeps the list");
    refused.seed = [&](HarnessDevice& d) {
        d.FailRead(kClearLogCommand);
        driver.Prompter().Answer(IDYES);
    };
    refused.edits = {ClickOn(kSearch)};
    refused.withPage = [&](CWnd& page) {
        clear(page);
        EXPECT_EQ(List(page).GetItemCount(), kSeededRows + 1);
    };
    refused.boxes = {"Warning|ClearLogYesNo|48", "Error|设备不支持该操作|0"};
    RunOnDevsim(refused);
}

}  // namespace

namespace {

using namespace pagestest;

// The page with the engine's own texts, in the window and as the control's overlay
// (the overlay flag: no group box, the close button shown and ending the page).
TEST_F(LogPageTest, PicturesWithTheEngineTexts) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    PageCase c = Log("the window's page");
    c.edits = {ClickOn(kSearch)};
    c.withPage = [&](CWnd& page) {
        EXPECT_EQ(Cell(page, 0, 2), "用户 admin 登录");
        Screenshot(*page.GetParent(), "log_page_real_texts");
    };
    Run(c, device);

    CDlgLog overlay;
    overlay.SetOverlay(1);
    overlay.SetStyleChanges(0, 0);
    overlay.SetRightsMask(0x400);
    overlay.SetControl(&device.Control());
    overlay.SetLogin(device.Login());
    ASSERT_TRUE(driver.OpenModeless(overlay, CDlgLog::IDD, &Host()));
    driver.PumpUntilIdle();
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(overlay, 303));
    EXPECT_TRUE(mfc::CUiDriver::IsVisible(overlay, 641));
    EXPECT_TRUE(mfc::CUiDriver::IsEnabled(overlay, kClear));  // the overlay's mask has 0x400
    EXPECT_TRUE(driver.Click(overlay, kSearch));
    EXPECT_GT(List(overlay).GetItemCount(), 0);
    Screenshot(Host(), "log_overlay");
    EXPECT_EQ(OverlayColours(overlay, "log_overlay_page"),
              (std::vector<std::string>{"#476781", "#f6f3ed"}));  // the band and the panel
    overlay.DestroyWindow();
}

}  // namespace
