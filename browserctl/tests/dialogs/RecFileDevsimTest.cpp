// The remote record dialog, its downloads and the download box on the real
// adapter against the device simulator on loopback: the record search by
// command across channels (pages of 16 followed from the last end), the file
// search with its limit of 200, the span and year rules, playback of one and
// of several channels, queued downloads into the record folder and the
// control's DownRecFile with its progress box. Screenshots in Chinese and
// English.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <ctime>
#include <filesystem>
#include <sstream>

#include "ControlFixture.h"
#include "browserctl/core/CLangIni.h"
#include "browserctl/core/LocalTime.h"
#include "browserctl/dialogs/CDlgDownRecFile.h"
#include "browserctl/dialogs/CDlgRRecFile.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/tests/UiTestBase.h"
#include "testing/Files.h"
#include "tools/devsim/RecordIndex.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

// Ends the Qt application after the last test of the program.
static auto* const g_uiEnvironment = ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);

namespace {

using mfc::CControlsDriver;
using mfc::CUiDriver;

class RecFileDevsimTest : public kq410test::ControlFoldersTest {
protected:
    void SetUp() override {
        ControlFoldersTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        CUiDriver::EnsureApplication();
        CoInitialize(nullptr);
        const std::string list = Dir().file("devices.txt");
        ASSERT_TRUE(orlextest::writeFile(list, std::string("name=nvr0 channels=4\n")));
        devsim::SimOptions o = devsim_test::loopbackOptions(1);
        o.devicesFile = list;
        o.alarmOnListen = false;
        o.journalFile = Dir().file("journal.txt");
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        ASSERT_TRUE(
            m_host.CreateEx(0, nullptr, "host", WS_POPUP, CRect(0, 0, 960, 720), nullptr, 0));
        CKQ410Ctrl::SetAdapterFactory({});
        m_dispatch = com::CreateObject<CKQ410Ctrl>(com::ProcessModule());
        m_control = com::ObjectOf<CKQ410Ctrl>(m_dispatch);
        ASSERT_TRUE(m_control->CreateControlWindow(m_host, CRect(0, 0, 960, 720)));
        m_control->Engine().SetLanguage(0);
        m_today = GetLocalSystemTime();
    }
    void TearDown() override {
        m_dialog.reset();
        if (m_control) {
            m_control->Engine().StopAll(0, 0);
        }
        m_dispatch.Release();
        m_sim.reset();
        m_host.DestroyWindow();
        ControlFoldersTest::TearDown();
    }
    void Seed(const std::string& lines) {
        std::string error;
        ASSERT_TRUE(m_sim->seedRecords(0, lines, &error)) << error;
    }
    int Login() {
        int login = 0;
        int channels = 0;
        m_control->Engine().Login("nvr0", "127.0.0.1", m_sim->device(0).port, "admin", "admin",
                                  &login, &channels);
        m_control->m_iID = login;
        return login;
    }
    CDlgRRecFile& Open(int login) {
        if (!m_dialog) {
            m_dialog = std::make_unique<CDlgRRecFile>(m_control);
        }
        int channels = 0;
        m_control->Engine().GetChannelCount(login, &channels);
        SDK_DEVICEINFO info{};
        m_control->Engine().GetDeviceInfoCopy(login, &info);
        m_dialog->SetDevice(login, channels, info);
        EXPECT_TRUE(m_dialog->Open(m_control));
        m_driver.PumpUntilIdle();
        return *m_dialog;
    }
    SYSTEMTIME At(int hour, int minute, int second) const {
        SYSTEMTIME t = m_today;
        t.wHour = static_cast<WORD>(hour);
        t.wMinute = static_cast<WORD>(minute);
        t.wSecond = static_cast<WORD>(second);
        t.wMilliseconds = 0;
        return t;
    }
    // Sets the span as the user does (both pickers of each end).
    void SetSpan(CDlgRRecFile& d, const SYSTEMTIME& from, const SYSTEMTIME& to) {
        ASSERT_TRUE(CControlsDriver::SetDateTime(*CUiDriver::Item(d, 671), from));
        ASSERT_TRUE(CControlsDriver::SetDateTime(*CUiDriver::Item(d, 672), from));
        ASSERT_TRUE(CControlsDriver::SetDateTime(*CUiDriver::Item(d, 674), to));
        ASSERT_TRUE(CControlsDriver::SetDateTime(*CUiDriver::Item(d, 675), to));
    }
    // Calendar seconds of today's fields at h:m:s (the simulator reads the fields as given).
    int64_t Seconds(int hour, int minute, int second) const {
        std::tm tm{};
        tm.tm_year = m_today.wYear - 1900;
        tm.tm_mon = m_today.wMonth - 1;
        tm.tm_mday = m_today.wDay;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        return static_cast<int64_t>(::timegm(&tm));
    }
    CListCtrl& List(CDlgRRecFile& d) { return *static_cast<CListCtrl*>(CUiDriver::Item(d, 547)); }
    std::vector<std::string> PromptTexts() {
        std::vector<std::string> out;
        for (const auto& p : m_driver.Prompter().Prompts()) {
            out.push_back(p.text);
        }
        return out;
    }
    std::string Text(int id) { return m_control->GetLangTextById(id).str(); }
    // The simulator's journal lines that hold what.
    size_t JournalCount(const std::string& what) {
        std::istringstream journal(orlextest::readText(Dir().file("journal.txt")));
        size_t n = 0;
        for (std::string line; std::getline(journal, line);) {
            n += line.find(what) != std::string::npos ? 1 : 0;
        }
        return n;
    }
    std::string Shot(CWnd& wnd, const std::string& name) {
        const std::string file = std::string(KQ410_SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(CUiDriver::Screenshot(wnd, file));
        return file;
    }
    // Fires the poll timer until no download runs (bounded).
    bool DriveDownloads(CDlgRRecFile& d) {
        return m_driver.PumpUntil(
            [&] {
                m_driver.FireTimer(d, CDlgRRecFile::kPollTimer);
                return d.DownloadHandle() == 0 && d.QueuedDownloads() == 0;
            },
            60000);
    }

    CWnd m_host;
    std::unique_ptr<devsim::Simulator> m_sim;
    CComPtr<IDispatch> m_dispatch;
    CKQ410Ctrl* m_control = nullptr;
    std::unique_ptr<CDlgRRecFile> m_dialog;
    CUiDriver m_driver;
    SYSTEMTIME m_today{};
};

TEST_F(RecFileDevsimTest, SearchByCommandFollowsPagesOnEveryChannel) {
    Seed("ability 130 u8@0=1\nability 48 u32@0=1\n");
    const int login = Login();
    ASSERT_GT(login, 0);
    CDlgRRecFile& d = Open(login);
    ASSERT_TRUE(d.SearchByCommand());
    EXPECT_EQ(d.ChannelCount(), 4);
    EXPECT_TRUE(CUiDriver::IsEnabled(d, CDlgRRecFile::kViewPicture));
    EXPECT_FALSE(CUiDriver::IsEnabled(d, 629));  // ability 62 unset
    SetSpan(d, At(0, 0, 0), At(2, 0, 0));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));

    // Every channel's files of the span, in channel order: more than one page each, so
    // each later page started at the previous page's last end.
    std::vector<SDK_FILEINFO> expected;
    for (int ch = 0; ch < 4; ++ch) {
        const auto files = devsim::findRecordFiles(ch, 0, Seconds(0, 0, 0), Seconds(2, 0, 0));
        ASSERT_GT(files.size(), 16U);
        expected.insert(expected.end(), files.begin(), files.end());
    }
    const auto& results = d.Results();
    ASSERT_EQ(results.size(), expected.size());
    for (size_t i = 0; i < results.size(); ++i) {
        EXPECT_EQ(results[i]->channel, expected[i].channel) << i;
        EXPECT_EQ(recfile::ListTimeText(results[i]->startTime),
                  recfile::ListTimeText(expected[i].startTime))
            << i;
        EXPECT_EQ(results[i]->frameNum, expected[i].fileSize / 1024) << i;
        EXPECT_EQ(results[i]->startCluster, expected[i].startCluster) << i;
    }
    CListCtrl& list = List(d);
    ASSERT_EQ(list.GetItemCount(), static_cast<int>(expected.size()));
    EXPECT_EQ(list.GetItemText(0, 0).str(), "1");
    EXPECT_EQ(list.GetItemText(0, 1).str(), recfile::ListTimeText(expected[0].startTime));
    EXPECT_EQ(list.GetItemText(0, 4).str(), "1");
    EXPECT_EQ(list.GetItemText(0, 5).str(),
              CLangIni::Instance()->GetString(recfile::TypeTextKey(
                  recfile::TypeTexts::CommandRecordings, expected[0].startCluster)));
    EXPECT_FALSE(CUiDriver::IsVisible(d, CDlgRRecFile::kNote));
    EXPECT_TRUE(d.QueryRemembered());
    Shot(d, "recfile_by_command_chs.png");

    // Reopened in English: the remembered query is restored and searched at once.
    d.DestroyWindow();
    m_control->Engine().SetLanguage(1);
    CDlgRRecFile& again = Open(login);
    EXPECT_EQ(again.Results().size(), expected.size());
    EXPECT_EQ(List(again).GetItemCount(), static_cast<int>(expected.size()));
    Shot(again, "recfile_by_command_eng.png");
}

TEST_F(RecFileDevsimTest, FileSearchStopsAtTwoHundredExceptOnOneChannel) {
    const int login = Login();
    ASSERT_GT(login, 0);
    CDlgRRecFile& d = Open(login);
    ASSERT_FALSE(d.SearchByCommand());
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));  // today, all channels
    ASSERT_EQ(d.Results().size(), 200U);
    EXPECT_EQ(d.Results().front()->channel, 0U);
    EXPECT_TRUE(CUiDriver::IsVisible(d, CDlgRRecFile::kNote));
    EXPECT_EQ(CUiDriver::Text(d, CDlgRRecFile::kNote).str(),
              CLangIni::Instance()->GetString("ResultMax200"));
    for (size_t i = 1; i < d.Results().size(); ++i) {
        ASSERT_LE(d.Results()[i - 1]->channel, d.Results()[i]->channel) << i;
    }

    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kChannelCombo, 3));  // channel 3
    EXPECT_FALSE(CUiDriver::IsEnabled(d, CDlgRRecFile::ChannelCheckId(2)));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    const auto whole = devsim::findRecordFiles(2, 0, Seconds(0, 0, 0), Seconds(23, 59, 59));
    ASSERT_GT(whole.size(), 200U);
    EXPECT_EQ(d.Results().size(), whole.size());
    EXPECT_EQ(d.Results().back()->channel, 2U);
}

TEST_F(RecFileDevsimTest, SpanAndYearRules) {
    const int login = Login();
    ASSERT_GT(login, 0);
    CDlgRRecFile& d = Open(login);
    SetSpan(d, At(10, 0, 0), At(10, 0, 0));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    ASSERT_EQ(PromptTexts(), std::vector<std::string>{Text(365)});
    EXPECT_TRUE(d.Results().empty());

    struct Case {
        int id;
        WORD typed;
        WORD shown;
    };
    for (const Case& c : {Case{671, 1999, 2000}, Case{674, 2040, 2037}, Case{671, 2024, 2024}}) {
        SYSTEMTIME t = At(0, 0, 0);
        t.wYear = c.typed;
        ASSERT_TRUE(CControlsDriver::SetDateTime(*CUiDriver::Item(d, c.id), t));
        SYSTEMTIME got{};
        static_cast<CDateTimeCtrl*>(CUiDriver::Item(d, c.id))->GetTime(&got);
        EXPECT_EQ(got.wYear, c.shown) << c.typed;
    }
}

TEST_F(RecFileDevsimTest, DeviceWithoutRecordingsFindsNothing) {
    Seed("ability 41 u8@8=1\n");
    const int login = Login();
    ASSERT_GT(login, 0);
    CDlgRRecFile& d = Open(login);
    EXPECT_EQ(d.ChannelCount(), 0);
    EXPECT_EQ(static_cast<CComboBox*>(CUiDriver::Item(d, 411))->GetCount(), 1);
    EXPECT_FALSE(CUiDriver::IsVisible(d, CDlgRRecFile::kMultiGroup));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    EXPECT_TRUE(d.Results().empty());
    EXPECT_EQ(CUiDriver::Text(d, CDlgRRecFile::kNote).str(),
              CLangIni::Instance()->GetString("sdkErrQueryRelEmpt"));
    EXPECT_TRUE(CUiDriver::IsVisible(d, CDlgRRecFile::kNote));
    EXPECT_FALSE(d.QueryRemembered());
}

TEST_F(RecFileDevsimTest, PlayOneChannelThenSeveralTogether) {
    Seed("ability 62 u8@5=1\n");
    const int login = Login();
    ASSERT_GT(login, 0);
    m_control->Engine().SetSplitMode(4);
    m_control->m_iViewWnd = 3;
    CDlgRRecFile& d = Open(login);
    SetSpan(d, At(1, 0, 0), At(2, 0, 0));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    ASSERT_FALSE(d.Results().empty());
    // Pictures mode refuses to play.
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kModeCombo, 1));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kModeCombo, 0));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    ASSERT_TRUE(CControlsDriver::ClickListItem(List(d), 0, 1));
    EXPECT_EQ(CUiDriver::CheckState(d, CDlgRRecFile::ChannelCheckId(0)), BST_CHECKED);
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kPlay));
    EXPECT_EQ(d.GetSafeHwnd(), nullptr);  // played: the dialog closed
    const tagPaneState* pane = m_control->Engine().GetPane(2);
    ASSERT_NE(pane, nullptr);
    EXPECT_NE(pane->remotePlayHandle, 0);
    EXPECT_EQ(pane->channel, 0);

    // Two checked channels: asked first, then panes 0 and 1 started paused and resumed.
    CDlgRRecFile& two = Open(login);  // the remembered query searched again
    ASSERT_FALSE(two.Results().empty());
    ASSERT_TRUE(m_driver.Check(two, CDlgRRecFile::ChannelCheckId(0), BST_CHECKED));
    ASSERT_TRUE(m_driver.Check(two, CDlgRRecFile::ChannelCheckId(3), BST_CHECKED));
    ASSERT_TRUE(CControlsDriver::ClickListItem(List(two), 0, 1));
    m_driver.Prompter().Clear();
    m_driver.Prompter().Answer(IDOK);
    ASSERT_TRUE(m_driver.Click(two, CDlgRRecFile::kPlay));
    ASSERT_EQ(PromptTexts(), std::vector<std::string>{Text(317)});
    // Started paused, then resumed together: both pauses come before both resumes.
    std::vector<std::string> controls;
    std::istringstream journal(orlextest::readText(Dir().file("journal.txt")));
    for (std::string line; std::getline(journal, line);) {
        if (line.find("playback-ctrl op=") != std::string::npos) {
            controls.push_back(line.substr(line.find("op=")));
        }
    }
    EXPECT_EQ(controls, (std::vector<std::string>{"op=1 value=0", "op=1 value=0", "op=2 value=0",
                                                  "op=2 value=0"}));
    for (const auto& [paneIndex, channel] : std::vector<std::pair<int, int>>{{0, 0}, {1, 3}}) {
        const tagPaneState* p = m_control->Engine().GetPane(paneIndex);
        EXPECT_NE(p->remotePlayHandle, 0) << paneIndex;
        EXPECT_EQ(p->channel, channel) << paneIndex;
        EXPECT_EQ(p->paused, 0) << paneIndex;
    }
    EXPECT_EQ(m_control->Engine().GetPane(2)->remotePlayHandle, 0);  // stopped for this login
}

TEST_F(RecFileDevsimTest, QueuedDownloadsIntoTheRecordFolder) {
    const int login = Login();
    ASSERT_GT(login, 0);
    m_control->m_strLacRecFld = "";
    CDlgRRecFile& d = Open(login);
    SetSpan(d, At(3, 0, 0), At(3, 20, 0));
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kChannelCombo, 1));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    ASSERT_GE(d.Results().size(), 3U);
    m_driver.Prompter().Clear();
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kDownload));
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{Text(910)});  // nothing checked

    CListCtrl& list = List(d);
    for (int row = 0; row < 3; ++row) {
        ASSERT_TRUE(CControlsDriver::ToggleListCheck(list, row));
    }
    m_driver.Prompter().Clear();
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kDownload));
    EXPECT_NE(d.DownloadHandle(), 0);
    EXPECT_FALSE(list.GetCheck(0));
    EXPECT_TRUE(list.GetCheck(1));
    EXPECT_FALSE(CUiDriver::IsEnabled(d, CDlgRRecFile::kSearch));
    Shot(d, "recfile_downloading.png");
    ASSERT_TRUE(DriveDownloads(d));
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{"文件下载结束"});
    EXPECT_EQ(m_control->m_strLacRecFld.str(), "C:\\RC");
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(list.GetCheck(row));
        const std::string path =
            MediaRoot() + "/RC/" + recfile::TimeDigits(list.GetItemText(row, 2).str()) + ".dav";
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0) << path;
        EXPECT_GT(st.st_size, 0) << path;
    }
    EXPECT_TRUE(CUiDriver::IsEnabled(d, CDlgRRecFile::kSearch));

    // The same end time on two channels gives two files, not one overwritten.
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kChannelCombo, 0));
    SetSpan(d, At(3, 0, 0), At(3, 5, 0));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    int twin = -1;  // the row of channel 2 that ends when row 0 (channel 1) does
    for (int row = 1; row < list.GetItemCount() && twin < 0; ++row) {
        if (list.GetItemText(row, 4).str() == "2" &&
            list.GetItemText(row, 2).str() == list.GetItemText(0, 2).str()) {
            twin = row;
        }
    }
    ASSERT_GT(twin, 0);
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(list, 0));
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(list, twin));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kDownload));
    ASSERT_TRUE(DriveDownloads(d));
    const std::string name = recfile::TimeDigits(list.GetItemText(0, 2).str());
    for (const std::string& file : {name + "_1.dav", name + "_2.dav"}) {
        EXPECT_TRUE(std::filesystem::exists(MediaRoot() + "/RC/" + file)) << file;
    }

    // A downloaded recording opened as a local recording plays in the iViewWnd pane.
    m_control->m_iViewWnd = 1;
    m_driver.Prompter().Clear();
    m_driver.Prompter().Answer(IDOK, MediaRoot() + "/RC/missing.dav");
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kOpenLocalRecord));
    EXPECT_EQ(PromptTexts().back(), Text(343));
    m_driver.Prompter().Answer(IDOK, MediaRoot() + "/RC/" + name + "_1.dav");
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kOpenLocalRecord));
    EXPECT_EQ(d.GetSafeHwnd(), nullptr);
    int local = 0;
    m_control->Engine().IsPaneLocalPlayback(0, &local);
    EXPECT_EQ(local, 1);
}

TEST_F(RecFileDevsimTest, PicturesAreViewedAndSaved) {
    Seed("ability 130 u8@0=1\nability 48 u32@0=1\n");
    const int login = Login();
    ASSERT_GT(login, 0);
    CDlgRRecFile& d = Open(login);
    std::vector<std::string> shown;
    bool privateFolder = false;
    d.m_showPicture = [&](const std::string& path) {
        shown.push_back(path);
        struct stat folder {};
        privateFolder = ::stat(std::filesystem::path(path).parent_path().c_str(), &folder) == 0 &&
                        (folder.st_mode & 0777) == 0700;
        return true;
    };
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kModeCombo, 1));
    ASSERT_TRUE(m_driver.SelectCombo(d, CDlgRRecFile::kChannelCombo, 2));  // channel 2
    SetSpan(d, At(0, 0, 0), At(0, 10, 0));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    const auto pictures = devsim::findPictures(1, 0, Seconds(0, 0, 0), Seconds(0, 10, 0));
    ASSERT_EQ(d.Results().size(), pictures.size());
    CListCtrl& list = List(d);
    for (int row = 0; row < list.GetItemCount(); ++row) {
        EXPECT_EQ(list.GetItemText(row, 5).str(),
                  CLangIni::Instance()->GetString(
                      recfile::TypeTextKey(recfile::TypeTexts::CommandPictures,
                                           pictures[static_cast<size_t>(row)].startCluster)))
            << row;
    }
    Shot(d, "recfile_pictures.png");

    // View picture: a JPEG in a private file, handed to the viewer, then removed.
    ASSERT_TRUE(CControlsDriver::ClickListItem(list, 0, 1));
    m_driver.Prompter().Clear();
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kViewPicture));
    ASSERT_NE(d.DownloadHandle(), 0);
    ASSERT_TRUE(DriveDownloads(d));
    ASSERT_EQ(shown.size(), 1U);
    EXPECT_TRUE(privateFolder);
    EXPECT_FALSE(std::filesystem::exists(shown[0]));
    EXPECT_TRUE(PromptTexts().empty());  // no finished message for a view

    // Download in pictures mode: the save dialog names the file.
    const std::string saved = MediaRoot() + "/pic1.jpg";
    std::filesystem::create_directories(MediaRoot());
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(list, 1));
    m_driver.Prompter().Answer(IDOK, saved);
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kDownload));
    ASSERT_TRUE(DriveDownloads(d));
    const orlextest::Bytes jpeg = orlextest::readFile(saved);
    ASSERT_GT(jpeg.size(), 2U);
    EXPECT_EQ(jpeg[0], 0xFF);
    EXPECT_EQ(jpeg[1], 0xD8);
    CBitmap picture;
    EXPECT_TRUE(picture.LoadFromFile(saved));
    EXPECT_EQ(PromptTexts().back(), "文件下载结束");
}

TEST_F(RecFileDevsimTest, DownloadRefusedWhileTheChannelPlaysBack) {
    const int login = Login();
    ASSERT_GT(login, 0);
    CDlgRRecFile& d = Open(login);
    SetSpan(d, At(4, 0, 0), At(4, 20, 0));
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kSearch));
    ASSERT_FALSE(d.Results().empty());
    SDK_TIME from = d.Results()[0]->startTime;
    SDK_TIME to = d.Results()[0]->endTime;
    int play = 0;
    ASSERT_EQ(
        m_control->Engine().RemotePlayByTime(5, login, static_cast<int>(d.Results()[0]->channel),
                                             &from, &to, 0, 0, nullptr, &play, nullptr),
        1);
    ASSERT_TRUE(CControlsDriver::ToggleListCheck(List(d), 0));
    m_driver.Prompter().Clear();
    ASSERT_TRUE(m_driver.Click(d, CDlgRRecFile::kDownload));
    EXPECT_EQ(PromptTexts(), std::vector<std::string>{Text(346)});
    EXPECT_EQ(d.DownloadHandle(), 0);
}

TEST_F(RecFileDevsimTest, DownRecFileRunsTheProgressBox) {
    const int login = Login();
    ASSERT_GT(login, 0);
    SDK_FILEINFO file{};
    file.channel = 1;
    file.startTime = SDK_TIME{m_today.wYear, m_today.wMonth, m_today.wDay, 5, 0, 0};
    file.endTime = SDK_TIME{m_today.wYear, m_today.wMonth, m_today.wDay, 5, 1, 0};
    std::string text;
    ASSERT_EQ(CCtl::FileRecordToText(text, &file), 1);
    const CString listed = CString("\\05:00:00-05:01:00_") + text.c_str() + ".dav";
    std::filesystem::create_directories(MediaRoot());

    struct Case {
        bool closeWithX;
        INT_PTR result;
    };
    for (const Case& c : {Case{false, IDOK}, Case{true, IDCANCEL}}) {
        const std::string path = MediaRoot() + (c.closeWithX ? "/x" : "/whole");
        m_driver.Prompter().Clear();
        m_driver.Prompter().Answer(IDOK, path);
        INT_PTR seen = 0;
        m_driver.ExpectModal(CDlgDownRecFile::IDD, [&](CDialog& box) {
            if (c.closeWithX) {
                m_driver.Click(box, CDlgDownRecFile::kClose);
            } else {
                m_driver.PumpUntil(
                    [&] {
                        m_driver.FireTimer(box, CDlgDownRecFile::kPollTimer);
                        return box.GetSafeHwnd() == nullptr || !box.IsModal();
                    },
                    60000);
            }
            Shot(box, c.closeWithX ? "downrecfile_x.png" : "downrecfile.png");
            seen = 1;
        });
        const size_t stopsBefore = JournalCount("stream-stop");
        EXPECT_EQ(m_control->DownRecFile(login, listed), 1);
        EXPECT_EQ(seen, 1);
        EXPECT_EQ(JournalCount("stream-stop"), stopsBefore + 1);  // the caller stopped it
        EXPECT_TRUE(std::filesystem::exists(path + ".dav"));
        const auto prompts = PromptTexts();
        if (c.closeWithX) {
            EXPECT_EQ(prompts.size(), 1U);  // the save dialog only
        } else {
            ASSERT_EQ(prompts.size(), 2U);
            EXPECT_EQ(prompts[1], Text(265) + Text(288) + "!");
        }
    }
    EXPECT_TRUE(m_driver.Failures().empty());
    EXPECT_EQ(m_control->DownRecFile(login, CString("too short")), 0);
}

TEST_F(RecFileDevsimTest, ShowRecFileDlgRow) {
    m_control->m_iID = 4242;  // no such login
    COleDispatchDriver driver(m_dispatch, FALSE);
    long result = -1;
    driver.InvokeHelper(CKQ410Ctrl::Table().FindName("ShowRecFileDlg"), DISPATCH_METHOD, VT_I4,
                        &result, nullptr);
    EXPECT_EQ(result, 0);
    Login();
    driver.InvokeHelper(CKQ410Ctrl::Table().FindName("ShowRecFileDlg"), DISPATCH_METHOD, VT_I4,
                        &result, nullptr);
    EXPECT_EQ(result, 1);
    driver.InvokeHelper(CKQ410Ctrl::Table().FindName("ShowRecFileDlg"), DISPATCH_METHOD, VT_I4,
                        &result, nullptr);
    EXPECT_EQ(result, 1);  // an open window is replaced
}

}  // namespace
