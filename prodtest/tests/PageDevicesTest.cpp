// The configuration page against devsim, over the station's main dialog:
// opened by a double-click on the list, its tree, the activation (login,
// version, camera record, live video) and the closing of devices, login
// failures, full-screen video, PTZ buttons while logged in, calibrations.

#include <QCoreApplication>
#include <QPainter>

#include <cstdlib>
#include <regex>

#include "PageStation.h"
#include "platform/mfc/CControlsDriver.h"
#include "prodtest/Resource.h"
#include "testing/Files.h"
#include "tools/devsim/MediaClip.h"

namespace {

using mfc::CControlsDriver;
using mfc::CUiDriver;
using orlextest::NetnsLab;

// The offscreen test platform gives top-level windows a 2-pixel frame and
// keeps a frame that would lie off the screen on it, so a top-level window's
// position may come back that far from where it was put.
constexpr int kFrameMargin = 2;

class PageDevices : public corvalatest::PageStationTest {};

TEST_F(PageDevices, DoubleClickOnTheListOpensThePageOnItsDevice) {
    StartStation();
    bool ran = false;
    m_driver->ExpectModal([&](CDialog& dialog) {
        auto& page = dynamic_cast<CDlgConfiguration&>(dialog);
        ran = true;
        // autoRunEnable 0: the page activates the row's device by itself.
        ASSERT_TRUE(m_driver->PumpUntil([&] { return page.GetPlayHandle() != 0; }, 10000));
        ASSERT_EQ(page.Devices().size(), 3u);
        QCHELPER::DeviceContextPtr device = page.GetSelectedDevice();
        ASSERT_TRUE(device);
        EXPECT_EQ(QCHELPER::DeviceAddress(device->record), Cell(1, 2));
        EXPECT_NE(page.ActiveItem(), nullptr);
        for (const char* request :
             {"login user=admin", "ability ch=0 type=50", "live ch=0 stream=2"}) {
            EXPECT_TRUE(HasRequest(1, request)) << request;
        }
        EXPECT_TRUE(std::regex_search(
            [&] {
                std::string all;
                for (const auto& l : Requests(1)) {
                    all += l + "\n";
                }
                return all;
            }(),
            std::regex("get-config ch=0 command=231 ")));
        // The boxes: the search record, the device's version, its camera record
        // (IR-cut byte 15 = 1, light mode byte 24 = 2), the hardware version as the device type.
        EXPECT_EQ(CUiDriver::Text(page, IDC_DEVICE_NAME), "cam-c");
        EXPECT_EQ(CUiDriver::Text(page, IDC_IP_ADDRESS), Cell(1, 2));
        EXPECT_EQ(CUiDriver::Text(page, IDC_NET_PORT), "9008");
        EXPECT_EQ(CUiDriver::Text(page, IDC_MAC), "02-00-00-00-00-0C");
        EXPECT_EQ(CUiDriver::Text(page, IDC_UUID), "UUID-C");
        EXPECT_EQ(CUiDriver::Text(page, IDC_CMEI), "CMEI0000000C");
        EXPECT_EQ(CUiDriver::Text(page, IDC_SOFTWARE_VERSION), "V2.0.1");
        EXPECT_EQ(CUiDriver::ComboSelection(page, IDC_IRCUT_MODE), 1);
        EXPECT_EQ(CUiDriver::ComboSelection(page, IDC_LIGHT_MODE), 2);
        EXPECT_EQ(page.DeviceType(), "HW2.1");
        for (int id : {IDC_AUDIO, IDC_SWITCH_IRCUT, IDC_SWITCH_LIGHT, IDC_RESET_DEVICE}) {
            EXPECT_TRUE(CUiDriver::IsEnabled(page, id)) << id;
        }
        ScreenshotOf(page, "corvala_page_zh.png");
        page.SendMessage(WM_CLOSE);
    });
    ASSERT_TRUE(CControlsDriver::ClickListItem(List(), 1, 1, false, true));
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(List().GetCheck(1));
    // Closing the page closed the device.
    std::vector<std::string> requests = Requests(1);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "stream-stop");
    EXPECT_EQ(requests.back(), "logout");
}

struct TreeCase {
    const char* name;
    int showAll;
    std::vector<int> checked;  // list rows checked before the page opens
    int selected;              // the selected list row
    std::vector<int> items;    // list rows the tree shows
    int selectedItem;          // the tree position selected (-1: none)
};

class PageTree : public PageDevices, public ::testing::WithParamInterface<TreeCase> {};

TEST_P(PageTree, ShowsTheRowsOfItsSettingWithTheSelectedOne) {
    const TreeCase& c = GetParam();
    WriteIni("configuration", "showAll", std::to_string(c.showAll));
    WriteIni("autoCheck", "autoRunEnable", "1");  // nothing happens before a double-click
    StartStation();
    for (int row : c.checked) {
        ASSERT_TRUE(CControlsDriver::ToggleListCheck(List(), row));
    }
    OpenPage(c.selected);
    ASSERT_EQ(Tree().GetCount(), c.items.size());
    for (size_t i = 0; i < c.items.size(); ++i) {
        EXPECT_EQ(Tree().GetItemText(TreeItem(static_cast<int>(i))).str(), Cell(c.items[i], 2));
    }
    EXPECT_EQ(Tree().GetSelectedItem(), c.selectedItem < 0 ? nullptr : TreeItem(c.selectedItem));
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(HasRequest(row, "login user=admin")) << row;
    }
    EXPECT_EQ(m_page->GetLoginHandle(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, PageTree,
    ::testing::Values(TreeCase{"AllRows", 0, {}, 1, {0, 1, 2}, 1},
                      TreeCase{"CheckedRows", 1, {0, 2}, 2, {0, 2}, 1},
                      TreeCase{"SelectedRowNotChecked", 1, {0, 2}, 1, {0, 2}, -1}),
    [](const ::testing::TestParamInfo<TreeCase>& info) { return info.param.name; });

TEST_F(PageDevices, ActivatingTheActiveDeviceClosesItAndAnotherSwitchesToIt) {
    StartStation();
    OpenPage(0);
    ASSERT_NE(m_page->GetPlayHandle(), 0);
    HTREEITEM first = TreeItem(0);
    EXPECT_EQ(m_page->ActiveItem(), first);
    // The active device's item is drawn in red, the others are not.
    ScreenshotOf(*m_page, "corvala_page_tree.png");
    QImage shot = corvalatest::LoadShot("corvala_page_tree.png");
    RECT active;
    RECT other;
    ASSERT_TRUE(CControlsDriver::TreeItemRect(Tree(), first, active));
    ASSERT_TRUE(CControlsDriver::TreeItemRect(Tree(), TreeItem(1), other));
    // The texts lie right of the 32-pixel icons (whose red dot is no text).
    active.left += 36;
    other.left += 36;
    EXPECT_GT(corvalatest::ShareOfColour(shot, active, qRgb(255, 0, 0), 70), 0.01);
    EXPECT_EQ(corvalatest::ShareOfColour(shot, other, qRgb(255, 0, 0), 70), 0.0);

    // Double-clicking the active device closes it and leaves nothing active.
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), first, false, true));
    m_driver->PumpUntilIdle();
    std::vector<std::string> requests = Requests(0);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[requests.size() - 2], "stream-stop");
    EXPECT_EQ(requests.back(), "logout");
    EXPECT_EQ(m_page->ActiveItem(), nullptr);
    EXPECT_EQ(m_page->GetLoginHandle(), 0);
    EXPECT_EQ(m_page->GetPlayHandle(), 0);
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_AUDIO));

    // Again: logged in again.
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), first, false, true));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Requests(0).back().rfind("live", 0), 0u);
    EXPECT_EQ(m_page->ActiveItem(), first);

    // Another item: the first device is closed, the other one opened.
    HTREEITEM third = TreeItem(2);
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), third, false, true));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Requests(0).back(), "logout");
    EXPECT_TRUE(HasRequest(2, "login user=admin"));
    EXPECT_EQ(m_page->ActiveItem(), third);
    EXPECT_NE(m_page->GetPlayHandle(), 0);
    EXPECT_EQ(CUiDriver::Text(*m_page, IDC_DEVICE_NAME), "IPC");
}

TEST_F(PageDevices, AWrongPasswordShowsOneLoginBoxAndAProvenOneIsKept) {
    std::vector<std::string> lines = corvalatest::ThreeDevices();
    for (std::string& l : lines) {
        l = std::regex_replace(l, std::regex("password=morvu462"), "password=Zx-42");
    }
    WriteIni("autoCheck", "autoRunEnable", "1");
    StartStation(lines);
    OpenPage(0);
    HTREEITEM first = TreeItem(0);
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), first, false, true));
    m_driver->PumpUntilIdle();
    auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0].caption, "Login");
    EXPECT_EQ(prompts[0].text, "登录设备失败, 错误的用户名或密码!");
    EXPECT_EQ(prompts[0].style & MB_ICONMASK, MB_ICONERROR);
    EXPECT_EQ(m_page->ActiveItem(), nullptr);
    EXPECT_FALSE(CUiDriver::IsEnabled(*m_page, IDC_AUDIO));

    // During a check the failure shows no box.
    g_AutoCheckRunning = 1;
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), first, false, true));
    m_driver->PumpUntilIdle();
    EXPECT_EQ(Prompts().size(), 1u);
    g_AutoCheckRunning = 0;

    // A port field that is no number logs in to port 0: nothing answers there.
    CUiDriver::Item(*m_page, IDC_LOGIN_PORT)->SetWindowText("abc");
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), first, false, true));
    m_driver->PumpUntilIdle();
    ASSERT_EQ(Prompts().size(), 2u);
    EXPECT_EQ(Prompts()[1].text, "登录设备失败, 连接设备超时!");
    CUiDriver::Item(*m_page, IDC_LOGIN_PORT)->SetWindowText("9008");

    // The right password: logged in, and only now it becomes the setting.
    EXPECT_EQ(orlextest::readText(DataDir() + "secrets.ini").find("Zx-42"), std::string::npos);
    CUiDriver::Item(*m_page, IDC_LOGIN_PASSWORD)->SetWindowText("");
    ASSERT_TRUE(m_driver->Type(*m_page, IDC_LOGIN_PASSWORD, "Zx-42"));
    EXPECT_EQ(orlextest::readText(DataDir() + "secrets.ini").find("Zx-42"), std::string::npos);
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), first, false, true));
    m_driver->PumpUntilIdle();
    EXPECT_NE(m_page->GetLoginHandle(), 0);
    EXPECT_NE(orlextest::readText(DataDir() + "secrets.ini").find("Password=Zx-42"),
              std::string::npos);
    EXPECT_EQ(orlextest::readText(IniPath()).find("Zx-42"), std::string::npos);
    EXPECT_EQ(Prompts().size(), 2u);
}

TEST_F(PageDevices, VideoGoesFullScreenOnADoubleClickAndEscapeBringsThePageBack) {
    StartStation();
    OpenPage(0);
    ASSERT_NE(m_page->GetPlayHandle(), 0);
    CDlgConfiguration& page = *m_page;
    CRect pageBefore;
    page.GetWindowRect(&pageBefore);
    RECT videoBefore = corvalatest::RectInPage(page, IDC_VIDEO);
    const int listed[] = {IDC_DEVICE_TREE, IDC_PTZ_UP_LEFT,   IDC_PTZ_ZOOM_IN,      IDC_PTZ_AUTO,
                          IDC_PTZ_SPEED,   IDC_LOGIN_ACCOUNT, IDC_FACTORY_GROUP,    IDC_CMEI,
                          IDC_SET_NETWORK, IDC_WIFI_SIGNAL,   IDC_DEVICE_OPS_GROUP, IDC_AUTO_CHECK};
    const int unlisted[] = {IDC_LED_STATE, IDC_MES_GROUP, IDC_LOGIN_PORT, IDC_AUTO_CONFIG};

    ASSERT_TRUE(m_driver->DoubleClick(page, IDC_VIDEO));
    m_driver->PumpUntilIdle();
    ASSERT_TRUE(page.IsVideoEnlarged());
    int width = ::GetSystemMetrics(SM_CXSCREEN);
    int height = ::GetSystemMetrics(SM_CYSCREEN);
    RECT video = corvalatest::RectInPage(page, IDC_VIDEO);
    EXPECT_EQ(video.left, 0);
    EXPECT_EQ(video.top, 0);
    EXPECT_EQ(video.right, width);
    EXPECT_EQ(video.bottom, height);
    CRect client;
    page.GetClientRect(&client);
    page.ClientToScreen(&client);
    EXPECT_NEAR(client.left, 0, kFrameMargin);
    EXPECT_NEAR(client.top, 0, kFrameMargin);
    EXPECT_EQ(client.Width(), width);
    EXPECT_EQ(client.Height(), height);
    for (int id : listed) {
        EXPECT_FALSE(CUiDriver::IsVisible(page, id)) << id;
    }
    for (int id : unlisted) {
        EXPECT_TRUE(CUiDriver::IsVisible(page, id)) << id;
    }
    ScreenshotOf(page, "corvala_page_fullscreen.png");

    ASSERT_TRUE(m_driver->PressKey(page, 0, VK_ESCAPE));
    m_driver->PumpUntilIdle();
    EXPECT_FALSE(page.IsVideoEnlarged());
    CRect pageAfter;
    page.GetWindowRect(&pageAfter);
    EXPECT_EQ(pageAfter.Width(), pageBefore.Width());
    EXPECT_EQ(pageAfter.Height(), pageBefore.Height());
    EXPECT_NEAR(pageAfter.left, pageBefore.left, kFrameMargin);
    EXPECT_NEAR(pageAfter.top, pageBefore.top, kFrameMargin);
    RECT videoAfter = corvalatest::RectInPage(page, IDC_VIDEO);
    EXPECT_EQ(videoAfter.left, videoBefore.left);
    EXPECT_EQ(videoAfter.bottom, videoBefore.bottom);
    EXPECT_EQ(videoAfter.right, videoBefore.right);
    for (int id : listed) {
        EXPECT_TRUE(CUiDriver::IsVisible(page, id)) << id;
    }
    // Escape again changes nothing and never closes the page.
    ASSERT_TRUE(m_driver->PressKey(page, 0, VK_ESCAPE));
    m_driver->PumpUntilIdle();
    EXPECT_TRUE(page.IsWindowVisible());
}

TEST_F(PageDevices, PtzButtonsSendTheirCommandWhileTheButtonIsHeld) {
    StartStation();
    OpenPage(0);
    int handle = m_page->GetLoginHandle();
    ASSERT_NE(handle, 0);
    for (int i = 0; i < 14; ++i) {
        CQelPTZButton& button = m_page->PtzButton(i);
        int command = CQelPTZButton::CommandOfIndex(i);
        button.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        m_driver->PumpUntilIdle();
        PtzCommand sent = button.LastCommand();
        EXPECT_EQ(sent.handle, handle);
        EXPECT_EQ(sent.channel, 1);
        EXPECT_EQ(sent.command, command) << i;
        EXPECT_EQ(sent.stop, 0);
        EXPECT_EQ(sent.speed, 5);
        EXPECT_EQ(button.LastResult(), -1);  // camclient sends no PTZ command
        button.PostMessage(WM_LBUTTONUP, 0, 0);
        m_driver->PumpUntilIdle();
        EXPECT_EQ(button.LastCommand().command, command);
        EXPECT_EQ(button.LastCommand().stop, 1);
        EXPECT_EQ(button.SentCount(), 2);
    }
    EXPECT_EQ(m_page->m_resumeScans, 14);

    // The speed is read at each press: combo index + 1, 0 without a selection.
    auto* speed = static_cast<CComboBox*>(CUiDriver::Item(*m_page, IDC_PTZ_SPEED));
    CQelPTZButton& zoom = m_page->PtzButton(4);
    for (auto [index, expected] : {std::pair<int, int>{2, 3}, {-1, 0}, {7, 8}}) {
        speed->SetCurSel(index);
        zoom.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        m_driver->PumpUntilIdle();
        EXPECT_EQ(zoom.LastCommand().speed, expected) << index;
        EXPECT_EQ(zoom.LastCommand().command, 257);
    }

    // A fifteenth button presses and posts like the others but sends nothing.
    {
        CQelPTZButton extra;
        EXPECT_EQ(extra.Index(), 14);
        ASSERT_TRUE(extra.SubclassDlgItem(IDC_PTZ_WIPER, m_page.get()));
        extra.PostMessage(WM_LBUTTONDOWN, MK_LBUTTON, 0);
        extra.PostMessage(WM_LBUTTONUP, 0, 0);
        m_driver->PumpUntilIdle();
        EXPECT_EQ(extra.SentCount(), 0);
        EXPECT_EQ(m_page->m_resumeScans, 15);
        extra.Detach();
    }
    EXPECT_EQ(g_PtzButtonCount, 14);
    m_page->DestroyWindow();
    m_page.reset();
    EXPECT_EQ(g_PtzButtonCount, 0);
}

TEST_F(PageDevices, CalibrationsReportTheCommandTheDeviceLibraryLacks) {
    StartStation();
    OpenPage(0);
    ASSERT_NE(m_page->GetLoginHandle(), 0);
    for (int id : {IDC_FEEDER_CALIBRATION, IDC_TEMP_CALIBRATION}) {
        m_page->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
    }
    auto prompts = Prompts();
    ASSERT_EQ(prompts.size(), 2u);
    for (const auto& p : prompts) {
        EXPECT_EQ(p.caption, "DeviceCtrl");
        EXPECT_EQ(p.text, "设备库不支持此操作");
    }
    for (const auto& l : Requests(0)) {
        EXPECT_EQ(l.rfind("reset", 0), std::string::npos) << l;
    }
}

}  // namespace

namespace {

// The page on a station's 1366 x 768 screen (the offscreen platform's screen
// is made that size when this process has no Qt application yet).
class PageVideo : public PageDevices {
protected:
    void SetUp() override {
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (!QCoreApplication::instance() && (!platform || std::string(platform) == "offscreen")) {
            m_screenFolder = std::make_unique<orlextest::TempDir>("screen");
            std::string config = m_screenFolder->path() + "/screen.json";
            orlextest::writeFile(config, R"({"screens": [{"name": "station", "x": 0, "y": 0,
                "width": 1366, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96,
                "dpr": 1}]})");
            ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).c_str(), 1);
        }
        PageDevices::SetUp();
    }
    // The video area's picture once the device library presented some.
    void WaitForPictures(int count) {
        HWND video = ::GetDlgItem(m_page->m_hWnd, IDC_VIDEO);
        ASSERT_TRUE(m_driver->PumpUntil(
            [&] {
                return mfc::CVideoSurface::Stats(video).presented >= static_cast<uint64_t>(count);
            },
            20000))
            << mfc::CVideoSurface::Stats(video).presented;
    }
    // The screen as the operator sees it: the page where it lies on a grey desktop.
    void ScreenPicture(const std::string& pageShot, const std::string& name) {
        int width = ::GetSystemMetrics(SM_CXSCREEN);
        int height = ::GetSystemMetrics(SM_CYSCREEN);
        QImage screen(width, height, QImage::Format_RGB32);
        screen.fill(qRgb(58, 110, 165));
        CRect window;
        m_page->GetWindowRect(&window);
        QPainter painter(&screen);
        painter.drawImage(window.left, window.top, corvalatest::LoadShot(pageShot));
        painter.end();
        std::string file = std::string(PRODTEST_SCREENSHOT_DIR) + "/" + name;
        EXPECT_TRUE(screen.save(QString::fromStdString(file))) << file;
    }

    std::unique_ptr<orlextest::TempDir> m_screenFolder;
};

struct VideoCase {
    const char* name;
    const char* language;
};

class PageVideoLanguage : public PageVideo, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(PageVideoLanguage, TheDevicesMovingPictureFillsTheVideoArea) {
    WriteIni("language", "LangContext", GetParam().language);
    StartStation();
    OpenPage(0);
    ASSERT_NE(m_page->GetPlayHandle(), 0);
    WaitForPictures(10);
    const std::string shot = std::string("corvala_page_video_") + GetParam().name + ".png";
    ScreenshotOf(*m_page, shot);
    QImage first = corvalatest::LoadShot(shot);
    RECT video = corvalatest::RectInPage(*m_page, IDC_VIDEO);
    // The pattern's background colour (one device per simulator: device 0, channel 0).
    const devsim::Rgb c = devsim::patternColour(0, 0);
    RECT upper = video;
    upper.bottom = video.top + (video.bottom - video.top) / 3;
    EXPECT_GT(corvalatest::ShareOfColour(first, upper, qRgb(c.r, c.g, c.b), 24), 0.9);
    // The white square moves along the middle row.
    RECT middle = video;
    middle.top = video.top + (video.bottom - video.top) * 3 / 8;
    middle.bottom = video.top + (video.bottom - video.top) * 5 / 8;
    EXPECT_GT(corvalatest::ShareOfColour(first, middle, qRgb(255, 255, 255), 24), 0.005);
    HWND area = ::GetDlgItem(m_page->m_hWnd, IDC_VIDEO);
    uint64_t before = mfc::CVideoSurface::Stats(area).presented;
    WaitForPictures(static_cast<int>(before) + 10);
    // Each language's own file names: ctest runs both cases at once.
    const std::string laterShot = std::string("corvala_page_video_later_") + GetParam().name + ".png";
    ScreenshotOf(*m_page, laterShot);
    QImage later = corvalatest::LoadShot(laterShot);
    int moved = 0;
    for (int y = middle.top; y < middle.bottom; ++y) {
        for (int x = middle.left; x < middle.right; ++x) {
            moved += first.pixel(x, y) != later.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_GT(moved, 100);
    // On the station's screen the page fits with its frame.
    if (::GetSystemMetrics(SM_CXSCREEN) == 1366) {
        CRect window;
        m_page->GetWindowRect(&window);
        EXPECT_GE(window.left, 0);
        EXPECT_GE(window.top, 0);
        EXPECT_LE(window.right, 1366);
        EXPECT_LE(window.bottom, 768);
    }
    ScreenPicture(shot, std::string("corvala_page_1366x768_") + GetParam().name + ".png");

    // Closing the device stops the picture: the area turns black.
    ASSERT_TRUE(CControlsDriver::ClickTreeItem(Tree(), TreeItem(0), false, true));
    m_driver->PumpUntilIdle();
    const std::string stoppedShot =
        std::string("corvala_page_video_stopped_") + GetParam().name + ".png";
    ScreenshotOf(*m_page, stoppedShot);
    QImage stopped = corvalatest::LoadShot(stoppedShot);
    EXPECT_GT(corvalatest::ShareOfColour(stopped, video, qRgb(0, 0, 0), 8), 0.99);
}

INSTANTIATE_TEST_SUITE_P(Languages, PageVideoLanguage,
                         ::testing::Values(VideoCase{"zh", ""},
                                           VideoCase{"en", "CorvalaLang_en.ini"}),
                         [](const ::testing::TestParamInfo<VideoCase>& info) {
                             return info.param.name;
                         });

}  // namespace
