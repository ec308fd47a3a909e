// Drags tracked in a message loop of the handler's own: a plain GetMessage
// loop, PeekMessage, and the rectangle tracker (moving, resizing, rubber
// band, cancelling, cursors per handle).

#include <QImage>

#include <algorithm>
#include <string>

#include "platform/mfc/CRectTracker.h"
#include "platform/mfc/tests/input/InputTestSupport.h"

namespace {

using inputtest::InputTest;

// A window that, pressed, follows the mouse in its own loop until the
// button is released, as a slider or a drawing tool does.
class CLoopWindow : public CWnd {
public:
    std::vector<CPoint> followed;
    std::vector<UINT> seen;  // what else the loop took and dispatched
    CPoint releasedAt{-1, -1};
    int capturedDuringLoop = 0;

protected:
    void OnLButtonDown(UINT, CPoint) {
        SetCapture();
        MSG msg;
        for (int i = 0; i < 1000 && ::GetMessage(&msg, nullptr, 0, 0) > 0; ++i) {
            capturedDuringLoop += ::GetCapture() == m_hWnd ? 1 : 0;
            if (msg.message == WM_MOUSEMOVE && msg.hwnd == m_hWnd) {
                followed.emplace_back(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
                continue;
            }
            if (msg.message == WM_LBUTTONUP) {
                releasedAt = CPoint(GET_X_LPARAM(msg.lParam), GET_Y_LPARAM(msg.lParam));
                break;
            }
            seen.push_back(msg.message);
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        ::ReleaseCapture();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLoopWindow, CWnd)
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

TEST_F(InputTest, AHandlersOwnLoopTakesTheDragAndDispatchesTheRest) {
    CLoopWindow loop;
    ASSERT_TRUE(loop.CreateEx(0, AfxRegisterWndClass(0), "loop", WS_CHILD | WS_VISIBLE,
                              CRect(200, 90, 300, 170), &dlg, 3002));
    // A message posted to another window before the drag is dispatched from
    // inside the loop; the moves and the release come to the loop in order.
    const UINT kPing = WM_APP + 5;
    ASSERT_TRUE(canvas.PostMessage(kPing, 1, 2));
    ASSERT_TRUE(driver.Drag(loop, CPoint(10, 10), CPoint(50, 30), MK_LBUTTON, 4));
    ASSERT_EQ(loop.followed.size(), 4u);
    EXPECT_EQ(loop.followed.front(), CPoint(20, 15));
    EXPECT_EQ(loop.followed.back(), CPoint(50, 30));
    EXPECT_EQ(loop.releasedAt, CPoint(50, 30));
    EXPECT_NE(std::find(loop.seen.begin(), loop.seen.end(), kPing), loop.seen.end());
    EXPECT_EQ(loop.capturedDuringLoop,
              1 + static_cast<int>(loop.followed.size() + loop.seen.size()));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(InputTest, PeekMessageLooksRemovesAndFilters) {
    const UINT kFirst = WM_APP + 1, kSecond = WM_APP + 2;
    ASSERT_TRUE(canvas.PostMessage(kFirst, 7, 0));
    ASSERT_TRUE(dlg.PostMessage(kSecond, 8, 0));
    MSG msg;
    // Looking leaves it queued; a filter by window or range skips others.
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, kFirst);
    ASSERT_TRUE(::PeekMessage(&msg, dlg.m_hWnd, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, kSecond);
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, WM_APP + 10, WM_APP + 20, PM_REMOVE));
    ASSERT_TRUE(::PeekMessage(&msg, nullptr, kFirst, kFirst, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(msg.hwnd, canvas.m_hWnd);
    EXPECT_FALSE(::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    // WM_QUIT matches any filter, and GetMessage says so with 0.
    ::PostQuitMessage(3);
    EXPECT_EQ(::GetMessage(&msg, dlg.m_hWnd, kSecond, kSecond), 0);
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

// A window with a tracker on it, tracked as MFC programs do from
// OnLButtonDown and drawn in OnPaint.
class CTrackerWindow : public CWnd {
public:
    CRectTracker tracker{CRect(20, 20, 60, 50),
                         CRectTracker::solidLine | CRectTracker::resizeInside};
    BOOL result = -1;
    int changes = 0;

protected:
    void OnLButtonDown(UINT, CPoint p) {
        if (tracker.HitTest(p) == CRectTracker::hitNothing) {
            result = tracker.TrackRubberBand(this, p);
        } else {
            result = tracker.Track(this, p);
        }
        Invalidate();
    }
    BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT message) {
        if (tracker.SetCursor(this, hit)) {
            return TRUE;
        }
        return CWnd::OnSetCursor(wnd, hit, message);
    }
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, RGB(255, 255, 255));
        tracker.Draw(&dc);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CTrackerWindow, CWnd)
ON_WM_LBUTTONDOWN()
ON_WM_SETCURSOR()
ON_WM_PAINT()
END_MESSAGE_MAP()

class TrackerTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_TRUE(view.CreateEx(0, AfxRegisterWndClass(0), "tracker", WS_CHILD | WS_VISIBLE,
                                  CRect(160, 90, 360, 250), &dlg, 3003));
        view.tracker.m_sizeMin = CSize(8, 8);
        driver.PumpUntilIdle();
    }
    CTrackerWindow view;
};

TEST_F(TrackerTest, HitsAndCursorsOfTheHandles) {
    struct Case {
        CPoint at;
        int hit;
        LPCSTR cursor;
    } cases[] = {
        {{21, 21}, CRectTracker::hitTopLeft, IDC_SIZENWSE},
        {{58, 21}, CRectTracker::hitTopRight, IDC_SIZENESW},
        {{58, 48}, CRectTracker::hitBottomRight, IDC_SIZENWSE},
        {{21, 48}, CRectTracker::hitBottomLeft, IDC_SIZENESW},
        {{40, 21}, CRectTracker::hitTop, IDC_SIZENS},
        {{40, 48}, CRectTracker::hitBottom, IDC_SIZENS},
        {{21, 35}, CRectTracker::hitLeft, IDC_SIZEWE},
        {{58, 35}, CRectTracker::hitRight, IDC_SIZEWE},
        {{40, 35}, CRectTracker::hitMiddle, IDC_SIZEALL},
        {{100, 100}, CRectTracker::hitNothing, IDC_ARROW},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(view.tracker.HitTest(c.at), c.hit) << c.at.x << "," << c.at.y;
        ASSERT_TRUE(driver.Hover(view, c.at));
        EXPECT_EQ(driver.Cursor(), LoadCursor(nullptr, c.cursor)) << c.at.x << "," << c.at.y;
    }
    // Without a resize style there are no handles: the whole rectangle moves it.
    view.tracker.m_nStyle = CRectTracker::dottedLine;
    EXPECT_EQ(view.tracker.HitTest(CPoint(21, 21)), CRectTracker::hitMiddle);
    CRect trueRect;
    view.tracker.GetTrueRect(&trueRect);
    EXPECT_TRUE(trueRect == CRect(20, 20, 60, 50));
    view.tracker.m_nStyle = CRectTracker::resizeOutside;
    view.tracker.GetTrueRect(&trueRect);
    EXPECT_TRUE(trueRect.left < 20 && trueRect.bottom > 50);
}

TEST_F(TrackerTest, DragsMoveAndResizeTheRectangle) {
    struct Case {
        CPoint from, to;
        CRect expected;
        BOOL changed;
    } cases[] = {
        // The middle moves it whole.
        {{40, 35}, {60, 45}, {40, 30, 80, 60}, TRUE},
        // The bottom-right handle resizes; past the top-left it stops at the minimum size.
        {{79, 59}, {99, 69}, {40, 30, 100, 70}, TRUE},
        {{99, 69}, {0, 0}, {40, 30, 48, 38}, TRUE},
        {{47, 37}, {120, 110}, {40, 30, 121, 111}, TRUE},
        // The handle of the left side moves only the left edge.
        {{41, 70}, {10, 20}, {9, 30, 121, 111}, TRUE},
        // A drag that ends where it began changes nothing.
        {{60, 50}, {60, 50}, {9, 30, 121, 111}, FALSE},
    };
    for (const Case& c : cases) {
        view.result = -1;
        ASSERT_TRUE(driver.Drag(view, c.from, c.to));
        EXPECT_EQ(view.result, c.changed) << c.from.x << "," << c.from.y;
        EXPECT_TRUE(view.tracker.m_rect == c.expected)
            << view.tracker.m_rect.left << "," << view.tracker.m_rect.top << ","
            << view.tracker.m_rect.right << "," << view.tracker.m_rect.bottom;
        EXPECT_EQ(::GetCapture(), nullptr);
    }
}

TEST_F(TrackerTest, TheRubberBandMakesANewRectangle) {
    ASSERT_TRUE(driver.Drag(view, CPoint(150, 140), CPoint(100, 100)));
    EXPECT_EQ(view.result, TRUE);
    // Dragged up and left, it stays inside out (a rubber band may invert)…
    EXPECT_TRUE(view.tracker.m_rect == CRect(150, 140, 100, 100));
    // …and a click without a drag makes none.
    ASSERT_TRUE(driver.Drag(view, CPoint(190, 150), CPoint(190, 150)));
    EXPECT_EQ(view.result, FALSE);
}

TEST_F(TrackerTest, EscapeTheRightButtonOrACaptureCancel) {
    const CRect before = view.tracker.m_rect;
    struct Case {
        UINT message;
        WPARAM wParam;
    } cancels[] = {{WM_KEYDOWN, VK_ESCAPE}, {WM_RBUTTONDOWN, MK_RBUTTON}};
    for (const Case& c : cancels) {
        // A move, then the cancel, both queued before the press.
        ASSERT_TRUE(view.PostMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(90, 90)));
        ASSERT_TRUE(view.PostMessage(c.message, c.wParam, MAKELPARAM(90, 90)));
        ASSERT_TRUE(driver.MouseDown(view, CPoint(40, 35)));
        EXPECT_EQ(view.result, FALSE) << c.message;
        EXPECT_TRUE(view.tracker.m_rect == before) << c.message;
        EXPECT_EQ(::GetCapture(), nullptr);
        ASSERT_TRUE(driver.MouseUp(view, CPoint(40, 35)));
    }
    // Another window holding the mouse: no tracking at all.
    canvas.SetCapture();
    EXPECT_FALSE(view.tracker.Track(&view, CPoint(40, 35)));
    EXPECT_FALSE(view.tracker.TrackRubberBand(&view, CPoint(5, 5)));
    EXPECT_EQ(::GetCapture(), canvas.m_hWnd);
    ::ReleaseCapture();
}

TEST_F(TrackerTest, DrawnWithBorderAndHandles) {
    view.tracker.m_rect = CRect(30, 30, 120, 100);
    view.tracker.m_nStyle = CRectTracker::hatchedBorder | CRectTracker::resizeOutside;
    view.Invalidate();
    driver.PumpUntilIdle();
    const std::string png = uitest::ScreenshotFile("mfc_tracker.png");
    ASSERT_TRUE(driver.Screenshot(view, png));
    QImage shot(QString::fromStdString(png));
    ASSERT_FALSE(shot.isNull());
    // Inside and far outside stay white; the top-left handle is dark.
    EXPECT_EQ(shot.pixelColor(75, 65), QColor(Qt::white));
    EXPECT_EQ(shot.pixelColor(180, 150), QColor(Qt::white));
    CRect trueRect;
    view.tracker.GetTrueRect(&trueRect);
    EXPECT_LT(shot.pixelColor(trueRect.left + 1, trueRect.top + 1).lightness(), 100);
}

}  // namespace
