// The mouse as windows get it: moves without a button, the three buttons,
// the wheel, modifiers, WM_SETCURSOR and cursors, leave tracking, capture
// and the cursor confinement.

#include <QWidget>

#include "platform/mfc/CEdit.h"
#include "platform/mfc/WindowSystem_p.h"
#include "platform/mfc/tests/input/InputTestSupport.h"

namespace {

using inputtest::CCanvas;
using inputtest::InputTest;

TEST_F(InputTest, PlainWindowsGetCreatePaintEraseAndMouse) {
    CCanvas other;
    ASSERT_TRUE(other.CreateIn(dlg, CRect(160, 90, 200, 130), 3001));
    EXPECT_EQ(other.log.front(), "create canvas");
    driver.PumpUntilIdle();
    EXPECT_TRUE(other.Has("erase"));
    EXPECT_TRUE(other.Has("paint"));
    // A move without any button held, WM_SETCURSOR before it.
    ASSERT_TRUE(driver.Hover(canvas, CPoint(20, 30)));
    ASSERT_EQ(canvas.log.size(), 2u);
    EXPECT_EQ(canvas.log[0], "setcursor");
    EXPECT_EQ(canvas.log[1], "move 20,30");
    EXPECT_EQ(canvas.lastFlags, 0u);
}

TEST_F(InputTest, ButtonsWheelAndModifiersArriveAsTheirOwnMessages) {
    struct Case {
        UINT button;
        const char* down;
        const char* up;
    } cases[] = {{MK_LBUTTON, "down 5,6", "up 5,6"},
                 {MK_MBUTTON, "mdown 5,6", "mup 5,6"},
                 {MK_RBUTTON, "rdown 5,6", nullptr}};
    for (const Case& c : cases) {
        canvas.log.clear();
        ASSERT_TRUE(driver.ClickAt(canvas, CPoint(5, 6), c.button));
        EXPECT_TRUE(canvas.Has(c.down)) << c.down;
        if (c.up) {
            EXPECT_TRUE(canvas.Has(c.up)) << c.up;
        }
        // A middle click is never a left one.
        EXPECT_EQ(canvas.Has("down 5,6"), c.button == MK_LBUTTON) << c.down;
    }
    // Shift held: the flags and GetKeyState inside the handler say so.
    ASSERT_TRUE(driver.MouseDown(canvas, CPoint(7, 8), MK_LBUTTON, MK_SHIFT));
    EXPECT_EQ(canvas.lastFlags, MK_LBUTTON | MK_SHIFT);
    EXPECT_LT(canvas.lastKeyShift, 0);
    // The message's cursor position is the screen point of the press.
    POINT screen{7, 8};
    canvas.ClientToScreen(&screen);
    EXPECT_EQ(GET_X_LPARAM(canvas.lastMessagePos), screen.x);
    EXPECT_EQ(GET_Y_LPARAM(canvas.lastMessagePos), screen.y);
    EXPECT_EQ(driver.CursorPos().x, screen.x);
    ASSERT_TRUE(driver.MouseUp(canvas, CPoint(7, 8)));
    ASSERT_TRUE(driver.DoubleClickAt(canvas, CPoint(9, 9)));
    EXPECT_TRUE(canvas.Has("dblclk 9,9"));
    // Two notches towards the user with Ctrl held.
    ASSERT_TRUE(driver.Wheel(canvas, CPoint(10, 10), -2 * WHEEL_DELTA, MK_CONTROL));
    EXPECT_EQ(canvas.wheelDelta, -240);
    EXPECT_EQ(canvas.lastFlags, MK_CONTROL);
}

TEST_F(InputTest, TrackMouseEventReportsTheLeaveOnce) {
    ASSERT_TRUE(driver.Hover(canvas, CPoint(30, 30)));
    TRACKMOUSEEVENT track;
    track.dwFlags = TME_LEAVE;
    track.hwndTrack = canvas.m_hWnd;
    ASSERT_TRUE(TrackMouseEvent(&track));
    // Moving inside is no leave; onto another window is.
    ASSERT_TRUE(driver.Hover(canvas, CPoint(40, 30)));
    driver.PumpUntilIdle();
    EXPECT_EQ(canvas.Count("leave"), 0);
    ASSERT_TRUE(driver.Hover(dlg, CPoint(300, 250)));
    driver.PumpUntilIdle();
    EXPECT_EQ(canvas.Count("leave"), 1);
    // Leaving the application's windows, tracked again.
    ASSERT_TRUE(driver.Hover(canvas, CPoint(30, 30)));
    ASSERT_TRUE(TrackMouseEvent(&track));
    ASSERT_TRUE(driver.Leave(canvas));
    driver.PumpUntilIdle();
    EXPECT_EQ(canvas.Count("leave"), 2);
    // Untracked: no leave.
    ASSERT_TRUE(driver.Hover(canvas, CPoint(30, 30)));
    ASSERT_TRUE(driver.Leave(canvas));
    driver.PumpUntilIdle();
    EXPECT_EQ(canvas.Count("leave"), 2);
}

TEST_F(InputTest, TheCursorOfWmSetCursorAndTheClassDefault) {
    canvas.cursor = LoadCursor(nullptr, IDC_CROSS);
    ASSERT_NE(canvas.cursor, nullptr);
    ASSERT_TRUE(driver.Hover(canvas, CPoint(10, 10)));
    EXPECT_EQ(driver.Cursor(), canvas.cursor);
    QWidget* w = mfc::ClientWidget(canvas.m_hWnd);
    EXPECT_EQ(w->cursor().shape(), Qt::CrossCursor);
    // A window that does not answer WM_SETCURSOR gets its class cursor, the arrow.
    canvas.cursor = nullptr;
    ASSERT_TRUE(driver.Hover(canvas, CPoint(12, 10)));
    EXPECT_EQ(driver.Cursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(LoadCursor(nullptr, MAKEINTRESOURCE(1)), LoadCursor(nullptr, MAKEINTRESOURCE(1)));
    EXPECT_EQ(LoadCursor(nullptr, "no such cursor"), nullptr);
}

TEST_F(InputTest, CaptureTakesTheMouseAndReportsItsLoss) {
    canvas.captureOnPress = true;
    ASSERT_TRUE(driver.MouseDown(canvas, CPoint(10, 10)));
    EXPECT_EQ(CWnd::GetCapture(), &canvas);
    // Over the edit beside it, the move still comes to the canvas, in its
    // co-ordinates (the edit lies above and left of the canvas).
    CWnd* edit = dlg.GetDlgItem(2001);
    ASSERT_TRUE(driver.MouseMove(*edit, CPoint(3, 3), MK_LBUTTON));
    ASSERT_FALSE(canvas.moves.empty());
    EXPECT_LT(canvas.moves.back().y, 0);
    ASSERT_TRUE(driver.MouseUp(*edit, CPoint(3, 3)));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
    EXPECT_TRUE(canvas.Has("capture released"));
    // Another window taking the capture tells the one that had it.
    canvas.log.clear();
    canvas.SetCapture();
    edit->SetCapture();
    EXPECT_TRUE(canvas.Has("capture lost to a window"));
    EXPECT_EQ(::GetCapture(), edit->m_hWnd);
    ReleaseCapture();
}

// A button that confines the cursor while it is pressed, as the PTZ
// buttons do; the release outside it still reaches it.
class CHoldButton : public CButton {
public:
    std::vector<std::string> log;

protected:
    void OnLButtonDown(UINT flags, CPoint p) {
        CRect r;
        GetWindowRect(&r);
        ::ClipCursor(&r);
        log.push_back("press");
        CButton::OnLButtonDown(flags, p);
    }
    void OnLButtonUp(UINT flags, CPoint p) {
        CRect client;
        GetClientRect(&client);
        log.push_back(client.PtInRect(p) ? "release inside" : "release outside");
        CButton::OnLButtonUp(flags, p);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CHoldButton, CButton)
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

TEST_F(InputTest, TheConfinementKeepsTheCursorInAndEndsWithThePress) {
    CHoldButton button;
    ASSERT_TRUE(button.SubclassDlgItem(2003, &dlg));
    CRect r;
    button.GetWindowRect(&r);
    ASSERT_TRUE(driver.Press(dlg, 2003));
    // Dragged far outside, the cursor stays on the button.
    ASSERT_TRUE(driver.MouseMove(dlg, CPoint(5, 5), MK_LBUTTON));
    EXPECT_TRUE(r.PtInRect(driver.CursorPos()));
    ASSERT_TRUE(driver.MouseUp(dlg, CPoint(5, 5)));
    EXPECT_EQ(button.log, (std::vector<std::string>{"press", "release inside"}));
    // The press is over: so is the confinement, although the button did not lift it.
    RECT clip;
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_FALSE(CRect(clip) == r);
    // Set without a button held, it lasts until lifted.
    CRect window;
    dlg.GetWindowRect(&window);
    ::ClipCursor(&window);
    ASSERT_TRUE(driver.ClickAt(dlg, CPoint(2, 2)));
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_TRUE(CRect(clip) == window);
    ::ClipCursor(nullptr);
    ASSERT_TRUE(GetClipCursor(&clip));
    EXPECT_FALSE(CRect(clip) == window);
    button.Detach();
}

}  // namespace
