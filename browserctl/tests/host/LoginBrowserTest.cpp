// A web page in headless Chromium logs in through kq410host against devsim,
// shows live video in four panes and hears an alarm and a lost device
// (browser_login_check.py tells the checks); then the host's window
// picture is checked for each pane's test pattern.

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>

#include "testing/Process.h"
#include "testing/TempDir.h"
#include "tools/devsim/MediaClip.h"

namespace {

bool Near(QRgb c, const devsim::Rgb& want) {
    return std::abs(qRed(c) - want.r) <= 24 && std::abs(qGreen(c) - want.g) <= 24 &&
           std::abs(qBlue(c) - want.b) <= 24;
}

TEST(HostLoginInBrowser, APageLogsInShowsFourPanesAndHearsTheDevice) {
    orlextest::TempDir work;
    orlextest::RunOptions options;
    options.timeoutMs = 240000;
    const auto r = orlextest::run({"/usr/bin/python3", KQ410HOST_LOGIN_CHECK, KQ410HOST_PROGRAM,
                                   DEVSIM_PROGRAM, work.path(), KQ410HOST_SCREENSHOT_DIR},
                                  options);
    ASSERT_TRUE(r.ok()) << r.output << r.errors;
    const QImage shot =
        QImage(QString(KQ410HOST_SCREENSHOT_DIR) + "/kq410host_live4.png")
            .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(shot.isNull());
    // Split 4 under the 30-pixel button bar: a point a quarter into each pane.
    const int top = 30;
    const int w = shot.width() / 2;
    const int h = (shot.height() - top) / 2;
    for (int pane = 0; pane < 4; ++pane) {
        const int x = (pane % 2) * w + w / 4;
        const int y = top + (pane / 2) * h + h / 4;
        EXPECT_TRUE(Near(shot.pixel(x, y), devsim::patternColour(0, pane)))
            << pane << " at " << x << "," << y;
    }
}

}  // namespace
