// The control's channel snapshot and its name, snapshot bursts on timers
// 1000..1999, the folder properties (GetFld / SetFld), and SetPath /
// SetRecordSize with their dialogs, on a scripted adapter. Folders are
// Windows texts mapped into the test's media root ("D:\Pics\" is
// <media root>/Pics/).

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <mutex>
#include <regex>
#include <string>

#include "ControlFixture.h"
#include "browserctl/dialogs/CDlgSetPath.h"
#include "browserctl/dialogs/CDlgSetRecordSize.h"
#include "platform/mfc/WindowSystem.h"
#include "testing/OwnNamespace.h"

namespace {

using kq410test::ControlTest;

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A scripted adapter that keeps the paths of the pictures it is asked for.
class CPictureSdk final : public kq410test::CFakeSdk {
public:
    CPictureSdk() {
        for (const char* op :
             {"Login", "StartListen", "RealPlay", "StopRealPlay", "QueryDevAbility",
              "SetNotifyCallBack", "Logout", "StopListen", "CapturePicture"}) {
            SetResult(op, 1);
        }
        SetChannels(8);
    }
    int RealPlay(int login, int channel, int streamType, HWND window, int* play, int bufferedFrames,
                 int user) override {
        const int r =
            CFakeSdk::RealPlay(login, channel, streamType, window, play, bufferedFrames, user);
        if (r == 1 && play != nullptr) {
            *play = m_nextPlay++;
        }
        return r;
    }
    int CapturePicture(int play, const char* path) override {
        std::lock_guard<std::mutex> lock(m_pathLock);
        m_paths.emplace_back(path != nullptr ? path : "");
        return CFakeSdk::CapturePicture(play, path);
    }
    std::vector<std::string> Paths() {
        std::lock_guard<std::mutex> lock(m_pathLock);
        return m_paths;
    }
    void ClearPaths() {
        std::lock_guard<std::mutex> lock(m_pathLock);
        m_paths.clear();
    }

private:
    int m_nextPlay = 700;
    std::mutex m_pathLock;
    std::vector<std::string> m_paths;
};

class SnapshotFoldersTest : public ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        ::mkdir(MediaRoot().c_str(), 0700);
        m_pictureDispatch = NewControl(&m_pictures, &m_ctl);
        ASSERT_NE(m_ctl, nullptr);
    }
    void TearDown() override {
        m_pictureDispatch.Release();
        ControlTest::TearDown();
    }
    int LoginPictures() {
        int login = 0;
        int channels = 0;
        EXPECT_EQ(m_ctl->Engine().Login("cam", "10.1.2.3", 37777, "admin", "pw", &login, &channels),
                  1);
        m_ctl->m_iID = login;
        return login;
    }
    std::vector<std::string> Pictures() { return m_pictures.Paths(); }

    CPictureSdk m_pictures;
    CComPtr<IDispatch> m_pictureDispatch;
    CKQ410Ctrl* m_ctl = nullptr;
    mfc::CUiDriver m_driver;
};

TEST_F(SnapshotFoldersTest, ChannelSnapshotIsNamedByFolderAddressChannelAndTime) {
    const int login = LoginPictures();
    ASSERT_EQ(m_ctl->Engine().SaveFolders(300, "D:\\Pics\\", "D:\\Rec\\"), 1);
    ASSERT_EQ(m_ctl->Engine().RealPlay(0, login, 2, 3, 0), 1);
    for (long channel : {0L, 33L}) {
        m_ctl->m_iChaOpe = channel;
        EXPECT_EQ(m_ctl->CapturePicture(), 0);
    }
    EXPECT_TRUE(Pictures().empty());
    m_ctl->m_iChaOpe = 3;
    EXPECT_EQ(m_ctl->CapturePicture(), 1);
    ASSERT_EQ(Pictures().size(), 1U);
    const std::string root = MediaRoot();
    EXPECT_TRUE(std::regex_match(
        Pictures()[0], std::regex(root + "/Pics/10\\.1\\.2\\.3_03_20[0-9]{6}_[0-9]{6}\\.bmp")))
        << Pictures()[0];
    EXPECT_TRUE(IsFolder(root + "/Pics"));
    // A channel that no pane shows: the engine refuses, the method reports 0.
    m_ctl->m_iChaOpe = 5;
    EXPECT_EQ(m_ctl->CapturePicture(), 0);
}

TEST_F(SnapshotFoldersTest, BurstsTakeOnePictureAtOnceAndTheRestOnTheirTimer) {
    const int login = LoginPictures();
    ASSERT_EQ(m_ctl->Engine().RealPlay(0, login, 0, 3, 0), 1);
    const HWND window = m_ctl->GetSafeHwnd();
    struct Case {
        long count;
        UINT period;
    } cases[] = {{4, 250}, {3, 333}, {50, 20}};
    for (const Case& c : cases) {
        m_pictures.ClearPaths();
        const UINT_PTR id = m_ctl->NextBurstTimer();
        EXPECT_EQ(m_ctl->CapturePictures(login, 1, c.count, "shot"), 0);
        EXPECT_EQ(Pictures().size(), 1U);
        EXPECT_EQ(m_ctl->BurstPeriod(id), c.period);
        for (long tick = 1; tick < c.count; ++tick) {
            ASSERT_TRUE(mfc::IsTimerRunning(window, id)) << tick;
            ASSERT_TRUE(m_driver.FireTimer(*m_ctl, id));
        }
        EXPECT_FALSE(mfc::IsTimerRunning(window, id));
        EXPECT_EQ(Pictures().size(), static_cast<size_t>(c.count));
        EXPECT_EQ(m_ctl->PendingBursts(), 0U);
    }
    // One picture: no timer.
    const UINT_PTR next = m_ctl->NextBurstTimer();
    EXPECT_EQ(m_ctl->CapturePictures(login, 1, 1, "one"), 0);
    EXPECT_EQ(m_ctl->NextBurstTimer(), next);
    // Refused: a count below 1 or above 50 (its period would be under 20 ms), pane below 1.
    for (auto [wnd, count] : {std::pair{1L, 0L}, {1L, 51L}, {1L, 100000L}, {0L, 4L}}) {
        EXPECT_EQ(m_ctl->CapturePictures(login, wnd, count, "x"), -1) << count;
    }
}

TEST_F(SnapshotFoldersTest, BurstTimerIdsWrapFrom1999To1000) {
    const int login = LoginPictures();
    ASSERT_EQ(m_ctl->Engine().RealPlay(0, login, 0, 3, 0), 1);
    for (int i = 0; i < 1000; ++i) {
        m_ctl->CapturePictures(login, 1, 2, "x");
        // Each burst ends at once so the pending map stays small.
        m_driver.FireTimer(*m_ctl, 1000 + i);
    }
    EXPECT_EQ(m_ctl->NextBurstTimer(), 1000U);
    const UINT_PTR id = m_ctl->NextBurstTimer();
    EXPECT_EQ(m_ctl->CapturePictures(login, 1, 2, "x"), 0);
    EXPECT_EQ(id, 1000U);
    EXPECT_EQ(m_ctl->NextBurstTimer(), 1001U);
    EXPECT_EQ(m_ctl->BurstPeriod(1000), 500U);
}

TEST_F(SnapshotFoldersTest, SetFldRules) {
    const std::string root = MediaRoot();
    struct Case {
        const char* snapshots;
        const char* records;
        long size;
        long result;
        const char* storedSnapshots;  // the property afterwards
    } cases[] = {
        {"D:\\Rec", "D:\\Rec2\\", 300, 1, "D:\\Rec\\"},
        {"Rec", "D:\\Rec\\", 300, 0, "Rec"},
        {"", "D:\\Rec\\", 300, 0, ""},
        {"\\\\server\\share\\", "D:\\Rec\\", 300, 0, "\\\\server\\share\\"},
        {"D:\\..\\..\\etc\\", "D:\\Rec\\", 300, 0, "D:\\..\\..\\etc\\"},
        {"D:\\Pics\\A\\B\\", "D:\\Rec\\", 100, 1, "D:\\Pics\\A\\B\\"},
    };
    for (const Case& c : cases) {
        m_ctl->m_strCapPicFld = c.snapshots;
        m_ctl->m_strLacRecFld = c.records;
        m_ctl->m_iRecFileMaxSize = c.size;
        EXPECT_EQ(m_ctl->SetFld(), c.result) << c.snapshots;
        EXPECT_EQ(m_ctl->m_strCapPicFld, c.storedSnapshots);
        EXPECT_EQ(m_ctl->m_iRecFileMaxSize, c.size);
    }
    EXPECT_TRUE(IsFolder(root + "/Rec"));
    EXPECT_TRUE(IsFolder(root + "/Pics/A/B"));
    // The last save: size 100 stored as 200, folders read back in local form.
    ASSERT_EQ(m_ctl->GetFld(), 1);
    EXPECT_EQ(m_ctl->m_iRecFileMaxSize, 200);
    EXPECT_EQ(m_ctl->m_strCapPicFld, (root + "/Pics/A/B/").c_str());
    EXPECT_EQ(m_ctl->m_strLacRecFld, (root + "/Rec/").c_str());
    // What GetFld gives is taken back.
    EXPECT_EQ(m_ctl->SetFld(), 1);
    // A folder of 260 bytes or more is refused.
    m_ctl->m_strCapPicFld = ("D:\\" + std::string(258, 'p') + "\\").c_str();
    EXPECT_EQ(m_ctl->SetFld(), 0);
}

TEST_F(SnapshotFoldersTest, SetPathRunsTheFolderDialogAndSavesTheFolder) {
    ASSERT_EQ(m_ctl->Engine().SaveFolders(300, "D:\\Pics\\", "D:\\Rec\\"), 1);
    EXPECT_EQ(m_ctl->SetPath(2), 0);  // no dialog
    EXPECT_TRUE(m_driver.Failures().empty());

    m_driver.ExpectModal(CDlgSetPath::IDD, [&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::Text(d, CDlgSetPath::kEdit), (MediaRoot() + "/Rec/").c_str());
        d.SetDlgItemText(CDlgSetPath::kEdit, "D:\\Clips");
        m_driver.Click(d, IDOK);
    });
    EXPECT_EQ(m_ctl->SetPath(1), 1);
    EXPECT_TRUE(IsFolder(MediaRoot() + "/Clips"));
    std::string snapshots;
    std::string records;
    int size = 0;
    ASSERT_EQ(m_ctl->Engine().LoadFolders(snapshots, records, &size), 1);
    EXPECT_EQ(records, MediaRoot() + "/Clips/");
    EXPECT_EQ(snapshots, MediaRoot() + "/Pics/");

    // A folder without a drive: the invalid-folder box, nothing saved.
    m_driver.ExpectModal(CDlgSetPath::IDD, [&](CDialog& d) {
        d.SetDlgItemText(CDlgSetPath::kEdit, "Clips");
        m_driver.Click(d, IDOK);
    });
    EXPECT_EQ(m_ctl->SetPath(0), 0);
    const auto prompts = m_driver.Prompter().Prompts();
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].text, m_ctl->GetLangTextById(362).str());
    // Cancel: 0.
    m_driver.ExpectModal(CDlgSetPath::IDD, [&](CDialog& d) { m_driver.Click(d, IDCANCEL); });
    EXPECT_EQ(m_ctl->SetPath(0), 0);
    EXPECT_TRUE(m_driver.Failures().empty());
}

TEST_F(SnapshotFoldersTest, SetPathOnAFullDiskReportsItAfterSaving) {
    if (!orlextest::inOwnNamespace()) {
        orlextest::runInOwnNamespace(orlextest::Namespace::Mount);
        return;
    }
    {
        ASSERT_TRUE(kq410test::MountTmpfs(MediaRoot(), 1 << 20));
        ASSERT_EQ(m_ctl->Engine().SaveFolders(300, "D:\\Pics\\", "D:\\Rec\\"), 1);
        m_driver.ExpectModal(CDlgSetPath::IDD, [&](CDialog& d) {
            d.SetDlgItemText(CDlgSetPath::kEdit, "D:\\Small");
            m_driver.Click(d, IDOK);
        });
        EXPECT_EQ(m_ctl->SetPath(0), 0);
        const auto prompts = m_driver.Prompter().Prompts();
        ASSERT_EQ(prompts.size(), 1U);
        EXPECT_EQ(prompts[0].text, m_ctl->GetLangTextById(363).str());
        EXPECT_EQ(prompts[0].caption, "Error");
        std::string snapshots;
        std::string records;
        ASSERT_EQ(m_ctl->Engine().LoadFolders(snapshots, records, nullptr), 1);
        EXPECT_EQ(snapshots, MediaRoot() + "/Small/");
    }
}

TEST_F(SnapshotFoldersTest, SetRecordSizeRunsTheSizeDialog) {
    ASSERT_EQ(m_ctl->Engine().SaveFolders(300, "D:\\Pics\\", "D:\\Rec\\"), 1);
    m_driver.ExpectModal(CDlgSetRecordSize::IDD, [&](CDialog& d) {
        EXPECT_EQ(mfc::CUiDriver::Text(d, CDlgSetRecordSize::kEdit), "300");
        d.SetDlgItemText(CDlgSetRecordSize::kEdit, "800");
        m_driver.Click(d, IDOK);
    });
    EXPECT_EQ(m_ctl->SetRecordSize(), 1);
    EXPECT_EQ(m_ctl->m_iRecFileMaxSize, 800);
    int size = 0;
    std::string snapshots;
    std::string records;
    ASSERT_EQ(m_ctl->Engine().LoadFolders(snapshots, records, &size), 1);
    EXPECT_EQ(size, 800);
    m_driver.ExpectModal(CDlgSetRecordSize::IDD, [&](CDialog& d) { m_driver.Click(d, IDCANCEL); });
    EXPECT_EQ(m_ctl->SetRecordSize(), 0);
    EXPECT_TRUE(m_driver.Failures().empty());
}

TEST_F(SnapshotFoldersTest, PictureFilesOpenThePictureBoxInsideTheMediaRootsOnly) {
    m_ctl->m_sPBFilePathName = "D:\\shots\\a.BMP";
    EXPECT_EQ(m_ctl->LocPlayBackFile(), 1);
    ASSERT_NE(m_ctl->PictureBox(), nullptr);
    EXPECT_TRUE(m_ctl->PictureBox()->IsWindowVisible());
    CString title;
    m_ctl->PictureBox()->GetWindowText(title);
    EXPECT_EQ(title, (MediaRoot() + "/shots/a.BMP").c_str());
    // A path outside the roots shows nothing.
    m_ctl->m_sPBFilePathName = "/etc/secret.bmp";
    EXPECT_EQ(m_ctl->LocPlayBackFile(), 0);
    EXPECT_TRUE(m_ctl->PictureBox() == nullptr || !m_ctl->PictureBox()->GetSafeHwnd());
}

}  // namespace
