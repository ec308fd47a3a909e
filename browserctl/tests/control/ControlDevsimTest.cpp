// The control through its dispatch interface on the real adapter against
// the device simulator on loopback: a layout and live video chosen by
// properties and methods (screenshot kept), and a record search of the
// simulator's recordings to its end.

#include <gtest/gtest.h>

#include <QImage>

#include "DevsimControlFixture.h"
#include "browserctl/core/LocalTime.h"
#include "platform/mfc/CVideoSurface.h"
#include "tools/devsim/MediaClip.h"

namespace {

bool Near(QRgb c, const devsim::Rgb& want) {
    return std::abs(qRed(c) - want.r) <= 24 && std::abs(qGreen(c) - want.g) <= 24 &&
           std::abs(qBlue(c) - want.b) <= 24;
}

class ControlDevsimTest : public kq410test::DevsimControlTest {
protected:
    void SetUp() override {
        DevsimControlTest::SetUp();
        StartDevices("name=cam0 channels=16\n", 1, 960, 720);
    }
    // The simulator's device logged in through the engine: its login handle, or 0.
    int LoginToSimulator() {
        int login = 0;
        int channels = 0;
        m_control->Engine().Login("cam0", "127.0.0.1", m_sim->device(0).port, "admin", "admin",
                                  &login, &channels);
        return login;
    }
};

TEST_F(ControlDevsimTest, LayoutAndLiveVideoByScript) {
    const int login = LoginToSimulator();
    ASSERT_GT(login, 0);
    Put("iID", login);
    Put("iSlt", 4);
    ASSERT_EQ(Call("SetWndSlt"), 1);
    for (long pane = 1; pane <= 4; ++pane) {
        Put("iViewWnd", pane);
        Put("iWnd1Chan", pane);
        Put("iRealType", 0);
        ASSERT_EQ(Call("StartView"), 1) << pane;
    }
    HWND panel = m_control->GetPanelWindow();
    auto presented = [&](int pane) {
        return mfc::CVideoSurface::Stats(::GetDlgItem(panel, 601 + pane)).presented;
    };
    ASSERT_TRUE(m_driver.PumpUntil(
        [&] {
            return presented(0) >= 3 && presented(1) >= 3 && presented(2) >= 3 && presented(3) >= 3;
        },
        60000));
    m_driver.PumpUntilIdle();
    const std::string file = std::string(KQ410_SCREENSHOT_DIR) + "/control_split4.png";
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(m_host, file));
    const QImage shot = QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
    for (int pane = 0; pane < 4; ++pane) {
        RECT r;
        ::GetWindowRect(::GetDlgItem(panel, 601 + pane), &r);
        POINT at{r.left + (r.right - r.left) / 4, r.top + (r.bottom - r.top) / 4};
        m_host.ScreenToClient(&at);
        EXPECT_TRUE(Near(shot.pixel(at.x, at.y), devsim::patternColour(0, pane))) << pane;
    }
    // The selection moved on from the last pane of the layout to the first.
    int selected = -1;
    m_control->Engine().GetSelectedPane(&selected);
    EXPECT_EQ(selected, 0);
}

TEST_F(ControlDevsimTest, RecordSearchToItsEnd) {
    const int login = LoginToSimulator();
    ASSERT_GT(login, 0);
    SYSTEMTIME now = GetLocalSystemTime();
    const long from[6] = {now.wYear, now.wMonth, now.wDay, 0, 0, 0};
    const long to[6] = {now.wYear, now.wMonth, now.wDay, 0, 20, 0};
    m_control->m_iID = login;
    m_control->m_iPBChaOpe = 1;
    std::copy(from, from + 6, m_control->m_iPBStart);
    std::copy(to, to + 6, m_control->m_iPBEnd);
    ASSERT_EQ(Call("RemFindFileBegin"), 1);
    int names = 0;
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(Call("RemFindNextFile"), 1);
        const std::string name = m_control->m_sRPBSepcFileName.str();
        if (name.empty()) {
            break;
        }
        ++names;
        EXPECT_EQ(name[0], '\\');
        EXPECT_EQ(name.substr(name.size() - 4), ".dav");
    }
    EXPECT_GT(names, 0);
    EXPECT_TRUE(m_control->m_sRPBSepcFileName.IsEmpty());
    EXPECT_EQ(Call("RemFindFileEnd"), 1);
}

}  // namespace
