#pragma once

// Shared set-up of the drawing tests: pictures made for the test in a
// folder of their own, a script there that names them relative to itself
// with ids from a header it includes, and pixel helpers.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <fstream>
#include <string>

#include "platform/mfc/CResources.h"
#include "platform/mfc/tests/UiTestBase.h"
#include "testing/TempDir.h"

namespace drawtest {

// The ids the script and the tests share, as a program's resource.h.
constexpr UINT IDB_SNAP_IN = 6001, IDB_SNAP_OUT = 6002, IDB_SNAP_PRESSED = 6003,
               IDB_SNAP_DISABLED = 6004, IDI_CAMERA = 6010, IDR_PTZ_MENU = 6020, IDD_PANEL = 6100;
constexpr UINT ID_PRESET = 6201, ID_CRUISE = 6202, ID_STOP = 6203, ID_FAST = 6211, ID_SLOW = 6212;

inline const char* kHeader = R"(#define IDB_SNAP_IN 6001
#define IDB_SNAP_OUT 6002
#define IDB_SNAP_PRESSED 6003
#define IDB_SNAP_DISABLED 6004
#define IDI_CAMERA 6010
#define IDR_PTZ_MENU 6020
#define IDD_PANEL 6100
#define ID_PRESET 6201
#define ID_CRUISE 6202
#define ID_STOP 6203
#define ID_FAST 6211
#define ID_SLOW 6212
)";

// A panel of custom-drawn things: bitmap buttons (one in check-box mode),
// an owner-drawn button, a bitmap button, an icon static, an owner-drawn
// static and one a subclass paints.
inline const char* kScript = R"(#include "ids.h"
BITMAP IDB_SNAP_IN "res/in.bmp"
BITMAP IDB_SNAP_OUT "res/out.bmp"
BITMAP IDB_SNAP_PRESSED "res/pressed.bmp"
BITMAP IDB_SNAP_DISABLED "res/disabled.bmp"
ICON IDI_CAMERA "res/camera.png"
DIALOG IDD_PANEL 0 0 240 160
CAPTION "面板"
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
BEGIN
    CONTROL 801 Button "" 5 5 24 24 BS_PUSHBUTTON
    CONTROL 802 Button "" 35 5 24 24 BS_PUSHBUTTON
    CONTROL 803 Button "" 65 5 24 24 BS_PUSHBUTTON
    CONTROL 804 Button "" 95 5 24 24 BS_PUSHBUTTON
    CONTROL 805 Button "录像" 125 5 40 24 BS_AUTOCHECKBOX
    CONTROL 810 Button "画" 5 40 60 20 BS_OWNERDRAW
    CONTROL 811 Button "" 70 40 30 30 BS_BITMAP
    CONTROL 820 Static IDI_CAMERA 110 40 32 32 SS_ICON
    CONTROL 821 Static "" 150 40 40 20 SS_OWNERDRAW
    CONTROL 822 Static "" 150 70 40 20
    CONTROL 830 Edit "" 5 80 60 12
END
STRINGTABLE
BEGIN
    369 "抓图"
END
MENU IDR_PTZ_MENU
BEGIN
    POPUP "云台"
    BEGIN
        MENUITEM "预置点" ID_PRESET
        MENUITEM SEPARATOR
        MENUITEM "巡航" ID_CRUISE CHECKED
        MENUITEM "停止" ID_STOP GRAYED
        POPUP "速度"
        BEGIN
            MENUITEM "快" ID_FAST
            MENUITEM "慢" ID_SLOW
        END
    END
END
)";

// The colours of the button pictures; magenta is their transparent colour.
inline const QColor kIn(40, 200, 40), kOut(40, 40, 220), kPressed(240, 200, 0),
    kDisabled(128, 128, 128), kMagenta(255, 0, 255);

// A 16x16 picture of one colour with magenta corners (2x2 each).
inline QImage ButtonPicture(const QColor& c) {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(c);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            image.setPixelColor(x, y, kMagenta);
            image.setPixelColor(15 - x, y, kMagenta);
            image.setPixelColor(x, 15 - y, kMagenta);
            image.setPixelColor(15 - x, 15 - y, kMagenta);
        }
    }
    return image;
}

// The folder of the pictures and the script; lives as long as the program.
inline orlextest::TempDir& Folder() {
    static orlextest::TempDir dir("mfcdraw");
    return dir;
}

inline bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

inline void PrepareUi() {
    uitest::PrepareUiWith([](std::string& error) {
        const std::string dir = Folder().path();
        if (!QDir().mkpath(QString::fromStdString(dir + "/res"))) {
            error = "cannot make the picture folder";
            return false;
        }
        const std::pair<const char*, QColor> pictures[] = {
            {"in", kIn}, {"out", kOut}, {"pressed", kPressed}, {"disabled", kDisabled}};
        for (const auto& p : pictures) {
            if (!ButtonPicture(p.second).save(
                    QString::fromStdString(dir + "/res/" + p.first + ".bmp"), "BMP")) {
                error = "cannot write a picture";
                return false;
            }
        }
        // The camera icon: a red disc on a transparent square.
        QImage icon(32, 32, QImage::Format_ARGB32);
        icon.fill(Qt::transparent);
        {
            QPainter p(&icon);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(220, 0, 0));
            p.drawEllipse(2, 2, 28, 28);
        }
        if (!icon.save(QString::fromStdString(dir + "/res/camera.png"), "PNG") ||
            !WriteFile(dir + "/ids.h", kHeader) || !WriteFile(dir + "/panel.rc", kScript)) {
            error = "cannot write the script";
            return false;
        }
        // The script is read from its own folder, whatever the working folder.
        return mfc::CResources::Instance().LoadScriptFile(dir + "/panel.rc", &error);
    });
}

class DrawingTest : public uitest::DriverTest<&PrepareUi> {};

// The picture of a window, as the screen shows it.
inline QImage Grab(CWnd& wnd, const std::string& name) {
    const std::string file = uitest::ScreenshotFile(name);
    if (!mfc::CUiDriver::Screenshot(wnd, file)) {
        return QImage();
    }
    return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

// Whether two colours are within tolerance per channel.
inline bool Near(const QColor& a, const QColor& b, int tolerance = 24) {
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

}  // namespace drawtest
