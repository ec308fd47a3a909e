// The client alarm linkage against the device simulator: a motion alarm the
// simulator raises reaches the control through the engine's dispatcher, is
// listed in the alarm dialog, and the linkage opens the channel's live video
// in a free pane, records it and, on the next alarm, snapshots it.

#include <gtest/gtest.h>
#include <dirent.h>

#include <string>

#include "ClientDevsimFixture.h"
#include "browserctl/dialogs/CDlgAlarm.h"
#include "platform/mfc/CVideoSurface.h"

namespace {

// Files below folder (recursively), bounded.
int CountFiles(const std::string& folder, const char* suffix, int depth = 0) {
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr || depth > 4) {
        if (dir != nullptr) {
            ::closedir(dir);
        }
        return 0;
    }
    int count = 0;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        const std::string path = folder + "/" + name;
        if (e->d_type == DT_DIR) {
            count += CountFiles(path, suffix, depth + 1);
        } else if (name.size() > std::strlen(suffix) &&
                   name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) ==
                       0) {
            ++count;
        }
    }
    ::closedir(dir);
    return count;
}

class LinkageDevsimTest : public kq410test::ClientDevsimTest {
protected:
    void SetUp() override {
        ControlFoldersTest::SetUp();
        Start("name=cam0 channels=4\n", 1);
    }
};

TEST_F(LinkageDevsimTest, AMotionAlarmOpensRecordsAndSnapshotsItsChannel) {
    ASSERT_EQ(m_control->Engine().SaveFolders(200, "C:\\Pics\\", "C:\\RC\\"), 1);
    const int login = LoginTo(0);
    const char listening[11] = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0};
    m_control->Engine().SetAlarmTypeFilter(listening);
    CDlgAlarm& dialog = m_control->AlarmDialog();
    dialog.SetLogin(login);
    ASSERT_TRUE(m_driver.OpenModeless(dialog, CDlgAlarm::IDD, m_control));
    dialog.ShowWindow(SW_HIDE);
    for (auto s : {CKQ410Ctrl::kLinkOpenVideo, CKQ410Ctrl::kLinkRecord, CKQ410Ctrl::kLinkSnapshot,
                   CKQ410Ctrl::kLinkShowAlarm}) {
        m_control->SetLinkSwitch(s, true);
    }

    auto raise = [&] { ASSERT_GT(m_sim->raiseAlarmMask(0, 0x2102, 1u << 2), 0); };
    raise();
    const tagPaneState* pane = m_control->Engine().GetPane(0);
    ASSERT_TRUE(m_driver.PumpUntil(
        [&] {
            m_control->DrainNotices();
            return pane->playHandle != 0 && pane->recording != 0;
        },
        20000));
    EXPECT_EQ(pane->channel, 2);
    EXPECT_TRUE(dialog.IsWindowVisible());
    CListCtrl* list = dialog.AlarmList();
    ASSERT_GE(list->GetItemCount(), 1);
    EXPECT_EQ(list->GetItemText(0, 2), m_control->GetLangTextById(1045));
    EXPECT_EQ(list->GetItemText(0, 4), "3");

    // Once the pane shows pictures, the next alarm of the channel takes a
    // quiet snapshot of it (the first pane of the channel; every alarm also
    // opens the next free pane) and the recording goes on.
    HWND panel = m_control->GetPanelWindow();
    ASSERT_TRUE(m_driver.PumpUntil(
        [&] { return mfc::CVideoSurface::Stats(::GetDlgItem(panel, 601)).presented >= 2; }, 30000));
    const std::string pictures = MediaRoot() + "/Pics";
    const int before = CountFiles(pictures, ".bmp") + CountFiles(pictures, ".jpg");
    // The alarm ends and starts again.
    ASSERT_GT(m_sim->raiseAlarmMask(0, 0x2102, 0), 0);
    raise();
    EXPECT_TRUE(m_driver.PumpUntil(
        [&] {
            m_control->DrainNotices();
            return CountFiles(pictures, ".bmp") + CountFiles(pictures, ".jpg") > before;
        },
        20000));
    EXPECT_EQ(m_control->Engine().GetPane(1)->channel, 2);
    EXPECT_NE(pane->recording, 0);
}

}  // namespace
