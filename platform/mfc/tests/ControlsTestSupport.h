#pragma once

// Shared set-up of the common-control tests: the offscreen Qt application,
// a sample dialog with every common control, and helpers for screenshots.

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CResources.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/tests/UiTestBase.h"
#include "testing/TempDir.h"

namespace ctltest {

// The sample dialog: a checked device list, a device tree, a video pane and
// the small controls.
inline const char* kControlsScript = R"(
DIALOG 300 0 0 400 260
CAPTION "控件测试"
FONT 9 "MS Shell Dlg"
STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
BEGIN
    CONTROL 1000 SysListView32 "" 7 7 250 110 LVS_REPORT | LVS_SHOWSELALWAYS | WS_TABSTOP EXSTYLE WS_EX_CLIENTEDGE
    CONTROL 1023 SysTreeView32 "" 264 7 128 110 TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS EXSTYLE WS_EX_CLIENTEDGE
    CONTROL 1050 Static "" 7 122 160 110 SS_BLACKRECT
    CONTROL 297 msctls_progress32 "" 174 122 100 10 PBS_SMOOTH
    CONTROL 1060 msctls_trackbar32 "" 174 136 100 16 TBS_HORZ
    CONTROL 1061 Edit "" 174 156 40 12 ES_NUMBER EXSTYLE WS_EX_CLIENTEDGE
    CONTROL 1062 msctls_updown32 "" 214 156 10 12 UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS
    CONTROL 783 SysIPAddress32 "" 174 172 100 13 WS_TABSTOP
    CONTROL 1070 SysDateTimePick32 "" 280 122 70 13 DTS_TIMEFORMAT | DTS_UPDOWN
    CONTROL 1080 SysTabControl32 "" 280 140 112 60
    CONTROL 1090 Static "检测中" 174 190 40 10
    CONTROL 1091 Static "异常异常" 220 190 50 10
    CONTROL IDOK Button "确定" 290 240 50 14 BS_DEFPUSHBUTTON
    CONTROL IDCANCEL Button "取消" 343 240 50 14
END
)";

inline void PrepareUi() {
    uitest::PrepareUiWith([](std::string& error) {
        return mfc::CResources::Instance().AddScript(kControlsScript, &error);
    });
}

class ControlsTest : public uitest::DriverTest<&PrepareUi> {};

// A temporary folder for pictures, removed with the object.
class TempDir : public orlextest::TempDir {
public:
    TempDir() : orlextest::TempDir("mfcctl") {}
};

// The window's picture as the screen shows it.
inline QImage Grab(CWnd& wnd, const std::string& dir) {
    std::string file = dir + "/shot.png";
    if (!mfc::CUiDriver::Screenshot(wnd, file)) {
        return QImage();
    }
    return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

}  // namespace ctltest
