// The main panel in its test host against the device simulator through the
// real adapter: video in the 36-pane panel with its titles and selection
// frame, the video, record and fluency commands on live panes, and the
// thermal picture of a thermal camera (screenshots kept in the build folder).

#include <gtest/gtest.h>

#include "PanelTestEnvironment.h"

#include <sys/stat.h>

#include <QImage>
#include <cstdlib>
#include <memory>
#include <string>

#include "../core/ControlTestSupport.h"
#include "PanelFixture.h"
#include "browserctl/core/CtlMessages.h"
#include "platform/mfc/CControlsDriver.h"
#include "platform/mfc/CVideoSurface.h"
#include "testing/Files.h"
#include "tools/devsim/MediaClip.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace {

bool Near(QRgb c, int r, int g, int b, int tolerance = 28) {
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
           std::abs(qBlue(c) - b) <= tolerance;
}

// Device 0: a 16-channel recorder; device 1: a thermal camera.
class PanelDevsimTest : public kq410test::ControlFoldersTest, public kq410test::PanelFixture {
protected:
    void SetUp() override {
        ControlFoldersTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        const std::string list = Dir().file("devices.txt");
        ASSERT_TRUE(orlextest::writeFile(
            list,
            std::string("name=cam0 channels=16\nname=ir0 channels=1 profile=thermal-camera\n")));
        devsim::SimOptions o = devsim_test::loopbackOptions(2);
        o.devicesFile = list;
        o.recordsFile = std::string(ORLEX_SOURCE_DIR) + "/tools/devsim/profiles/thermal-camera.txt";
        o.alarmOnListen = false;
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;
        Open(CtlAdapterFactory::Library(), 880, 660);
    }
    void TearDown() override {
        mfc::CControlsDriver::SetPopupMenuResponder(nullptr);
        Close();
        m_sim.reset();
        ControlFoldersTest::TearDown();
    }
    int Login(int device) {
        int login = 0;
        int channels = 0;
        EXPECT_EQ(Engine().Login(device == 0 ? "cam0" : "ir0", "127.0.0.1",
                                 m_sim->device(device).port, "admin", "admin", &login, &channels),
                  1);
        host->iID = login;
        return login;
    }
    HWND Pane(int pane) { return ::GetDlgItem(panel.m_hWnd, 601 + pane); }
    bool PaneHasVideo(int pane) { return mfc::CVideoSurface::Stats(Pane(pane)).presented >= 3; }
    QImage Screenshot(const std::string& name) {
        const std::string file = std::string(KQ410_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(mfc::CUiDriver::Screenshot(panel, file));
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }
    CRect PaneRect(int pane) {
        CRect r;
        ::GetWindowRect(Pane(pane), &r);
        panel.ScreenToClient(&r);
        return r;
    }

    std::unique_ptr<devsim::Simulator> m_sim;
};

TEST_F(PanelDevsimTest, VideoInThe36PanePanelWithTitlesAndSelection) {
    const int login = Login(0);
    ASSERT_EQ(Engine().SetSplitMode(36), 1);
    const int playing[] = {0, 1, 7, 14, 20, 35};
    for (int p : playing) {
        ASSERT_EQ(Engine().RealPlay(p, login, p % 16, 2, 0), 1) << p;
    }
    ASSERT_TRUE(driver->PumpUntil(
        [&] {
            for (int p : playing) {
                if (!PaneHasVideo(p)) {
                    return false;
                }
            }
            return true;
        },
        60000));
    Engine().UpdatePaneTitles();
    // The user selects pane 7.
    const CRect seven = PaneRect(7);
    ASSERT_TRUE(driver->ClickAt(panel, seven.CenterPoint()));
    driver->PumpUntilIdle();
    int selected = -1;
    ASSERT_EQ(Engine().GetSelectedPane(&selected), 1);
    EXPECT_EQ(selected, 7);
    // The fluency button shows the selected live pane's level.
    int level = 0;
    ASSERT_EQ(Engine().GetPaneFluency(7, &level), 1);
    EXPECT_EQ(mfc::CUiDriver::Text(panel, 1261).str(), Engine().GetLangText(1034 - level));
    panel.Invalidate();
    driver->PumpUntilIdle();
    const QImage shot = Screenshot("panel_36");
    for (int p : playing) {
        const CRect r = PaneRect(p);
        const devsim::Rgb c = devsim::patternColour(0, p % 16);
        const QRgb got = shot.pixel(r.left + r.Width() / 3, r.top + r.Height() / 3);
        EXPECT_TRUE(Near(got, c.r, c.g, c.b)) << "pane " << p;
    }
    // Titles: white text on the panel's colour (what the title's brush paints).
    CRect title;
    ::GetWindowRect(::GetDlgItem(panel.m_hWnd, 661 + 2), &title);
    panel.ScreenToClient(&title);
    int white = 0;
    for (int y = title.top; y < title.bottom; ++y) {
        for (int x = title.left; x < title.left + 40; ++x) {
            white += Near(shot.pixel(x, y), 255, 255, 255, 60) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 5);
    EXPECT_TRUE(Near(shot.pixel(title.right - 2, title.top + 1), 33, 49, 61, 6));
    // The selection frame around pane 7 (0xE7AE70 is blue E7, green AE, red 70).
    EXPECT_TRUE(
        Near(shot.pixel(seven.left - 1, seven.top + seven.Height() / 2), 0x70, 0xAE, 0xE7, 4));
}

TEST_F(PanelDevsimTest, VideoRecordAndFluencyCommandsOnALivePane) {
    const int login = Login(0);
    ASSERT_EQ(Engine().SetSplitMode(4), 1);
    ASSERT_EQ(Engine().RealPlay(1, login, 1, 2, 0), 1);
    ASSERT_TRUE(driver->PumpUntil([&] { return PaneHasVideo(1); }, 60000));
    EXPECT_EQ(panel.PaneImages(1001, 1).normal, 291);  // the engine set the running image

    // Record toggles through the engine, which posts the state back.
    ASSERT_TRUE(driver->Click(panel, 402));
    ASSERT_TRUE(driver->PumpUntil([&] { return panel.RecordShown(1); }, 5000));
    EXPECT_EQ(panel.PaneImages(401, 1).normal, 295);
    ASSERT_TRUE(driver->Click(panel, 402));
    ASSERT_TRUE(driver->PumpUntil([&] { return !panel.RecordShown(1); }, 5000));

    // The fluency menu checks the live pane's level by position; a choice sets it.
    ASSERT_TRUE(driver->ClickAt(panel, PaneRect(1).CenterPoint()));
    int level = 0;
    ASSERT_EQ(Engine().GetPaneFluency(1, &level), 1);
    int checkedAt = -1;
    mfc::CControlsDriver::SetPopupMenuResponder([&](const CMenu& menu) -> UINT_PTR {
        for (size_t p = 0; p < menu.Items().size(); ++p) {
            if ((menu.Items()[p].flags & MF_CHECKED) != 0) {
                checkedAt = static_cast<int>(p);
            }
        }
        return 32777;  // "默认等级", level 3
    });
    ASSERT_TRUE(driver->Click(panel, 1261));
    driver->PumpUntilIdle();
    EXPECT_EQ(checkedAt, 6 - level);
    ASSERT_EQ(Engine().GetPaneFluency(1, &level), 1);
    EXPECT_EQ(level, 3);
    EXPECT_EQ(mfc::CUiDriver::Text(panel, 1261).str(), Engine().GetLangText(1031));

    // The video button stops the pane; again, it reopens the last live view.
    ASSERT_TRUE(driver->Click(panel, 1002));
    tagPaneInfo info{};
    Engine().GetPaneInfo(1, &info);
    EXPECT_EQ(info.state, -1);
    EXPECT_EQ(panel.PaneImages(1001, 1).normal, 433);
    ASSERT_TRUE(driver->Click(panel, 1002));
    Engine().GetPaneInfo(1, &info);
    EXPECT_EQ(info.state, 0);
    // An idle pane whose last view is unknown: nothing.
    ASSERT_TRUE(driver->Click(panel, 1003));
    Engine().GetPaneInfo(2, &info);
    EXPECT_EQ(info.state, -1);
    EXPECT_EQ(Engine().StopAll(0, 0), 1);
}

TEST_F(PanelDevsimTest, ALocalFileHasAGreenTitleAndFrameAndItsEndFiresOnPBLEnd) {
    const int login = Login(0);
    Engine().SetFolders(MediaRoot() + "/snap/", MediaRoot() + "/rec/");
    ASSERT_EQ(Engine().SetSplitMode(4), 1);
    ASSERT_EQ(Engine().RealPlay(0, login, 0, 2, 0), 1);
    ASSERT_TRUE(driver->PumpUntil([&] { return PaneHasVideo(0); }, 60000));
    ASSERT_EQ(Engine().StartRecord(0), 1);
    const int play = Engine().GetPane(0)->playHandle;
    ASSERT_TRUE(driver->PumpUntil(
        [&] {
            const std::string file = Engine().Recorder().CurrentFile(play);
            struct stat st {};
            return !file.empty() && ::stat(file.c_str(), &st) == 0 && st.st_size > 60000;
        },
        30000));
    const std::string file = Engine().Recorder().CurrentFile(play);
    ASSERT_EQ(Engine().StopRecord(0), 1);

    ASSERT_EQ(Engine().LocalPlayFile(3, file.c_str()), 1);
    ASSERT_TRUE(driver->PumpUntil([&] { return PaneHasVideo(3); }, 30000));
    Engine().PauseLocalPlay(3, 1);
    panel.Invalidate();
    driver->PumpUntilIdle();
    const QImage shot = Screenshot("panel_local_file");
    const CRect r = PaneRect(3);
    // The green frame one pixel outside the pane.
    EXPECT_TRUE(Near(shot.pixel(r.left - 1, r.top + r.Height() / 2), 0, 255, 0, 10));
    // The title's text is green.
    CRect title;
    ::GetWindowRect(::GetDlgItem(panel.m_hWnd, 661 + 3), &title);
    panel.ScreenToClient(&title);
    int green = 0;
    for (int y = title.top; y < title.bottom; ++y) {
        for (int x = title.left; x < title.left + 60; ++x) {
            green += Near(shot.pixel(x, y), 0, 255, 0, 70) ? 1 : 0;
        }
    }
    EXPECT_GT(green, 5);
    // The file's end stops the pane and fires OnPBLEnd(1).
    Engine().PauseLocalPlay(3, 0);
    for (int i = 0; i < 4; ++i) {
        Engine().FastLocalPlay(3);
    }
    ASSERT_TRUE(driver->PumpUntil([&] { return host->Count("OnPBLEnd 1") > 0; }, 60000));
    tagPaneInfo info{};
    Engine().GetPaneInfo(3, &info);
    EXPECT_EQ(info.state, -1);
    EXPECT_EQ(Engine().StopAll(0, 0), 1);
}

TEST_F(PanelDevsimTest, ThermalPictureInTheFirstPane) {
    Login(1);
    ASSERT_EQ(Engine().SetSplitMode(1), 1);
    driver->PumpUntilIdle();
    // The first tick after login finds the thermal camera and paints.
    ASSERT_TRUE(driver->FireTimer(panel, CMainWnd::kTimerThermal));
    ASSERT_TRUE(panel.IsThermal());
    ASSERT_EQ(panel.Thermal().Width(), 32);
    ASSERT_EQ(panel.Thermal().Height(), 24);
    EXPECT_FLOAT_EQ(panel.Thermal().Max(), 45.5F);
    EXPECT_FLOAT_EQ(panel.Thermal().Min(), 24.0F);
    ASSERT_EQ(panel.RegionTrackers().GetCount(), 2);
    const CRect pane = PaneRect(0);
    // The mouse over the pane, then a paint tick.
    ASSERT_TRUE(driver->MouseMove(panel, {pane.left + 20, pane.top + 40}));
    ASSERT_TRUE(driver->FireTimer(panel, CMainWnd::kTimerThermal));
    const QImage shot = Screenshot("thermal_picture");
    // The warm spot (column 0 of row 12) is red; the room is far from red.
    const int spotX = pane.left + pane.Width() / 64;
    const int spotY = pane.top + 12 * pane.Height() / 24 + pane.Height() / 48;
    EXPECT_TRUE(Near(shot.pixel(spotX, spotY), 255, 0, 0, 70))
        << qRed(shot.pixel(spotX, spotY)) << "," << qGreen(shot.pixel(spotX, spotY)) << ","
        << qBlue(shot.pixel(spotX, spotY));
    const QRgb room = shot.pixel(pane.left + pane.Width() / 2, pane.top + pane.Height() / 8);
    EXPECT_LT(qRed(room), 100);
    // The first rectangle's red outline: region (100, 120) on the 640 x 480 picture.
    RECT first{};
    ASSERT_TRUE(panel.RegionTrackers().GetTrackerRect(0, &first));
    EXPECT_TRUE(Near(shot.pixel(pane.left + first.left + 10, pane.top + first.top), 255, 0, 0, 40));

    // The next read moves the spot one column.
    ASSERT_TRUE(driver->FireTimer(panel, CMainWnd::kTimerThermalRead));
    EXPECT_FLOAT_EQ(panel.Thermal().Temperature(1, 12), 45.5F);
    EXPECT_FLOAT_EQ(panel.Thermal().Temperature(0, 12), 24.0F);
    // A matrix that reads empty ends the display for good.
    std::string error;
    ASSERT_TRUE(m_sim->seedRecords(1, "config 244 ch=0 u16@0=0 u16@2=0\n", &error)) << error;
    ASSERT_TRUE(driver->FireTimer(panel, CMainWnd::kTimerThermalRead));
    EXPECT_EQ(panel.Timer555Id(), 0U);
    EXPECT_EQ(panel.Timer1Id(), 0U);
    EXPECT_FALSE(driver->FireTimer(panel, CMainWnd::kTimerThermal));
}

TEST_F(PanelDevsimTest, ARecorderIsNoThermalCamera) {
    Login(0);
    ASSERT_TRUE(driver->FireTimer(panel, CMainWnd::kTimerThermal));
    EXPECT_FALSE(panel.IsThermal());
    EXPECT_EQ(panel.Timer555Id(), 0U);
    EXPECT_FALSE(driver->FireTimer(panel, CMainWnd::kTimerThermalRead));
}

}  // namespace
