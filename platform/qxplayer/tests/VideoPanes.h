#pragma once

// Shared set-up of the video window tests: the offscreen Qt application, a dialog of four
// video panes (2 x 2) that records the messages posted to it, screenshots and colour checks.

#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/CVideoSurface.h"
#include "platform/mfc/WinUser.h"
#include "platform/mfc/tests/UiTestBase.h"

namespace videotest {

constexpr UINT kPanesDialog = 700;
constexpr int kFirstPane = 1100;  // panes 1100..1103, left to right, top to bottom

inline const char* kPanesScript = R"(
DIALOG 700 0 0 372 300
CAPTION "视频测试"
FONT 9 "MS Shell Dlg"
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
BEGIN
    CONTROL 1100 Static "" 4 4 180 144 SS_BLACKRECT
    CONTROL 1101 Static "" 188 4 180 144 SS_BLACKRECT
    CONTROL 1102 Static "" 4 152 180 144 SS_BLACKRECT
    CONTROL 1103 Static "" 188 152 180 144 SS_BLACKRECT
END
)";

inline void PrepareUi() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    uitest::PrepareUiWith([](std::string& error) {
        return mfc::CResources::Instance().AddScript(kPanesScript, &error);
    });
}

// The panes dialog; messages from WM_USER on that are posted to it are kept.
class PanesDialog : public CDialog {
public:
    PanesDialog() : CDialog(kPanesDialog) {}
    HWND pane(int i) { return ::GetDlgItem(m_hWnd, kFirstPane + i); }
    std::vector<MSG> posted;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message >= WM_USER && message < WM_USER + 0x100) {
            MSG m;
            m.hwnd = m_hWnd;
            m.message = message;
            m.wParam = wParam;
            m.lParam = lParam;
            posted.push_back(m);
            return 0;
        }
        return CDialog::WindowProc(message, wParam, lParam);
    }
};

class PanesTest : public uitest::DriverTest<&PrepareUi> {
protected:
    void SetUp() override {
        uitest::DriverTest<&PrepareUi>::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, kPanesDialog));
        driver.PumpUntilIdle();
    }
    void TearDown() override {
        if (dlg.m_hWnd) {
            dlg.DestroyWindow();
        }
        uitest::DriverTest<&PrepareUi>::TearDown();
    }
    uint64_t presented(int i) { return mfc::CVideoSurface::Stats(dlg.pane(i)).presented; }
    // Saves the dialog as PNG in the build folder (kept for a look) and returns the picture.
    QImage screenshot(const std::string& name) {
        driver.PumpUntilIdle();
        const std::string file = name + ".png";
        EXPECT_TRUE(mfc::CUiDriver::Screenshot(dlg, file));
        return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    }
    // The colour at a quarter of pane i's width and height, in the dialog's screenshot.
    QRgb paneColour(const QImage& shot, int i) {
        RECT r;
        ::GetWindowRect(dlg.pane(i), &r);
        POINT p{r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4};
        dlg.ScreenToClient(&p);
        return shot.pixel(p.x, p.y);
    }
    PanesDialog dlg;
};

inline bool near(QRgb c, int r, int g, int b, int tolerance = 24) {
    return std::abs(qRed(c) - r) <= tolerance && std::abs(qGreen(c) - g) <= tolerance &&
           std::abs(qBlue(c) - b) <= tolerance;
}

}  // namespace videotest
