#pragma once

// The main panel of the device engine's devsim tests: a dialog with the main
// panel's control ids (it counts the file-end messages it gets), the device
// simulator with one 16-channel device on loopback, and an engine on the
// real adapter logged in to it.

#include <gtest/gtest.h>

#include <QImage>
#include <memory>
#include <string>

#include "../core/EngineTestSupport.h"
#include "browserctl/core/CCtl.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/CVideoSurface.h"
#include "testing/Files.h"
#include "tools/devsim/Simulator.h"
#include "tools/devsim/tests/LoopbackOptions.h"

namespace kq410test {

inline constexpr UINT kMainPanelDialog = 201;
inline constexpr UINT kFileEnd = WM_USER + 2;
inline constexpr int kPaneControls[kPaneWindows] = {601, 801, 401, 501, 1001, 701, 661, 837};
inline constexpr int kButtons[kLayoutButtons] = {312, 311, 300, 301, 319, 302, 303, 304,
                                                 305, 307, 308, 309, 310, 781, 314};

// The main panel stand-in: it keeps the file-end messages it gets.
class CDevsimPanel : public CDialog {
public:
    int fileEnds = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == kFileEnd) {
            ++fileEnds;
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class DevsimPanelTest : public ControlFoldersTest {
protected:
    void SetUp() override {
        ControlFoldersTest::SetUp();
        ::setenv("SDL_AUDIODRIVER", "dummy", 0);
        mfc::CUiDriver::EnsureApplication();
        m_driver = std::make_unique<mfc::CUiDriver>();
        ASSERT_TRUE(m_driver->OpenModeless(m_panel, kMainPanelDialog));
        m_panel.MoveWindow(0, 0, 960, 720);
        m_owner.control = m_panel.GetSafeHwnd();
        m_owner.panel = m_panel.GetSafeHwnd();

        const std::string list = Dir().file("devices.txt");
        ASSERT_TRUE(orlextest::writeFile(list, std::string("name=cam0 channels=16\n")));
        devsim::SimOptions o = devsim_test::loopbackOptions(1);
        o.devicesFile = list;
        o.alarmOnListen = false;
        o.upgradeDir = Dir().path();
        m_sim = std::make_unique<devsim::Simulator>(o);
        std::string error;
        ASSERT_TRUE(m_sim->start(&error)) << error;

        CtlAdapterFactory library = CtlAdapterFactory::Library();
        auto create = library.create;
        library.create = [this, create](int kind) {
            m_sdk = create(kind);
            return m_sdk;
        };
        m_engine = std::make_unique<CCtl>(&m_owner, library);
        std::vector<HWND> table;
        for (int pane = 0; pane < kPaneCount; ++pane) {
            for (int id : kPaneControls) {
                table.push_back(m_panel.GetDlgItem(id + pane)->GetSafeHwnd());
            }
        }
        for (int id : kButtons) {
            table.push_back(m_panel.GetDlgItem(id)->GetSafeHwnd());
        }
        CRect client;
        m_panel.GetClientRect(&client);
        HWND w = m_panel.GetSafeHwnd();
        ASSERT_EQ(
            m_engine->Init(w, w, m_panel.GetDlgItem(306)->GetSafeHwnd(), table.data(), 0, client),
            1);
        int channels = 0;
        ASSERT_EQ(m_engine->Login("cam0", "127.0.0.1", m_sim->device(0).port, "admin", "admin",
                                  &m_login, &channels),
                  1);
        ASSERT_EQ(channels, 16);
    }
    void TearDown() override {
        m_engine.reset();
        m_sim.reset();
        m_panel.DestroyWindow();
        for (const auto& f : m_driver->Failures()) {
            ADD_FAILURE() << f;
        }
        m_driver.reset();
        ControlFoldersTest::TearDown();
    }
    HWND Pane(int pane) { return m_panel.GetDlgItem(601 + pane)->GetSafeHwnd(); }
    uint64_t Presented(int pane) { return mfc::CVideoSurface::Stats(Pane(pane)).presented; }
    bool PaneHasVideo(int pane) { return Presented(pane) >= 3; }
    QImage Screenshot(const std::string& name) {
        const std::string file = std::string(KQ410_SCREENSHOT_DIR) + "/" + name + ".png";
        EXPECT_TRUE(mfc::CUiDriver::Screenshot(m_panel, file));
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }
    std::unique_ptr<mfc::CUiDriver> m_driver;
    CDevsimPanel m_panel;
    CRecordingOwner m_owner;
    std::unique_ptr<devsim::Simulator> m_sim;
    CSDKBase* m_sdk = nullptr;  // the engine's adapter object
    std::unique_ptr<CCtl> m_engine;
    int m_login = 0;
};

}  // namespace kq410test
