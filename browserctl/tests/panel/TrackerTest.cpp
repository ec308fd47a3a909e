// The line and rectangle trackers and their list on a canvas dialog, driven
// through the window layer's driver and posted mouse and key messages.

#include <gtest/gtest.h>

#include "PanelTestEnvironment.h"

#include <string>
#include <vector>

#include "browserctl/panel/CLineTracker.h"
#include "browserctl/panel/CTrackerCtrl.h"
#include "browserctl/panel/CXRectTacker.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/MessageMap.h"
#include "platform/mfc/WinUser.h"

namespace {

constexpr UINT kCanvasDialog = 9501;

// A canvas whose left-button-down goes to its tracker list and whose paint draws it.
class CCanvas : public CDialog {
public:
    CTrackerCtrl trackers;
    RECT clip{};
    bool useClip = false;
    BOOL lastDown = -1;

protected:
    void OnLButtonDown(UINT flags, CPoint point) {
        lastDown = trackers.OnLButtonDown(this, useClip ? &clip : nullptr, flags, point.x, point.y);
    }
    void OnPaint() {
        CPaintDC dc(this);
        trackers.Draw(&dc);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCanvas, CDialog)
ON_WM_LBUTTONDOWN()
ON_WM_PAINT()
END_MESSAGE_MAP()

LPARAM At(int x, int y) {
    return static_cast<LPARAM>(MAKELONG(x, y));
}

class TrackerTest : public ::testing::Test {
protected:
    void SetUp() override {
        mfc::CUiDriver::EnsureApplication();
        ASSERT_TRUE(m_driver.OpenModeless(m_canvas, kCanvasDialog));
    }
    void TearDown() override {
        m_canvas.DestroyWindow();
        for (const auto& f : m_driver.Failures()) {
            ADD_FAILURE() << f;
        }
    }
    CXRectTacker* AddRect(int l, int t, int r, int b) {
        auto* tracker = new CXRectTacker;
        tracker->SetRect(l, t, r, b);
        m_canvas.trackers.Add(tracker);
        return tracker;
    }
    std::vector<int> Selection() const {
        std::vector<int> out;
        for (int i = 0; i < m_canvas.trackers.GetCount(); ++i) {
            out.push_back(m_canvas.trackers.GetAt(i)->m_selected);
        }
        return out;
    }

    mfc::CUiDriver m_driver;
    CCanvas m_canvas;
};

TEST_F(TrackerTest, LineHitTest) {
    struct Row {
        const char* name;
        RECT line;
        int x, y;
        int expected;
    };
    const Row rows[] = {
        {"start handle", {10, 10, 100, 10}, 12, 8, 0},
        {"end handle", {10, 10, 100, 10}, 99, 12, 1},
        {"on the line", {10, 10, 100, 10}, 55, 13, 8},
        {"four pixels off is off", {10, 10, 100, 10}, 55, 14, -1},
        {"diagonal near", {0, 0, 60, 60}, 31, 29, 8},
        {"past the end, outside the handle", {10, 10, 100, 10}, 106, 10, -1},
        // Coincident points: only the 7 x 7 start square answers.
        {"point, centre", {50, 50, 50, 50}, 50, 50, 0},
        {"point, square corner", {50, 50, 50, 50}, 47, 53, 0},
        {"point, just outside the square", {50, 50, 50, 50}, 54, 50, -1},
        {"point, left of the square", {50, 50, 50, 50}, 46, 50, -1},
    };
    for (const Row& row : rows) {
        CLineTracker line;
        line.SetRect(row.line.left, row.line.top, row.line.right, row.line.bottom);
        EXPECT_EQ(line.HitTest(row.x, row.y), row.expected) << row.name;
    }
}

TEST_F(TrackerTest, LineTrackingMovesHandlesAndEscapeKeepsTheDraggedPosition) {
    struct Posted {
        HWND hwnd;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };
    struct Row {
        const char* name;
        int fromX, fromY;
        std::vector<Posted> messages;
        BOOL expected;
        RECT line;
    };
    const HWND canvas = m_canvas.m_hWnd;
    const Row rows[] = {
        {"end handle to the release point",
         100,
         10,
         {{canvas, WM_MOUSEMOVE, MK_LBUTTON, At(120, 40)}, {canvas, WM_LBUTTONUP, 0, At(130, 50)}},
         TRUE,
         {10, 10, 130, 50}},
        {"whole line by the mouse's movement",
         55,
         10,
         {{canvas, WM_MOUSEMOVE, MK_LBUTTON, At(60, 15)}, {canvas, WM_LBUTTONUP, 0, At(65, 30)}},
         TRUE,
         {20, 30, 110, 30}},
        {"escape during a start drag",
         10,
         10,
         {{canvas, WM_MOUSEMOVE, MK_LBUTTON, At(70, 70)}, {canvas, WM_KEYDOWN, VK_ESCAPE, 0}},
         FALSE,
         {70, 70, 100, 10}},
        {"right button cancels",
         10,
         10,
         {{canvas, WM_RBUTTONDOWN, MK_RBUTTON, At(5, 5)}},
         FALSE,
         {10, 10, 100, 10}},
    };
    for (const Row& row : rows) {
        CLineTracker line;
        line.SetRect(10, 10, 100, 10);
        for (const Posted& msg : row.messages) {
            ::PostMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        }
        EXPECT_EQ(line.Track(&m_canvas, row.fromX, row.fromY, nullptr), row.expected) << row.name;
        EXPECT_EQ(CRect(line.GetRect()), CRect(row.line)) << row.name;
        EXPECT_EQ(CWnd::GetCapture(), nullptr) << row.name;
        m_driver.PumpUntilIdle();
    }
}

TEST_F(TrackerTest, LineTrackRefusesWhileCapturedAndRubberBand) {
    CLineTracker line;
    line.SetRect(10, 10, 100, 10);
    m_canvas.SetCapture();
    EXPECT_EQ(line.Track(&m_canvas, 10, 10, nullptr), FALSE);
    EXPECT_EQ(line.TrackRubberBand(&m_canvas, 10, 10), FALSE);
    ReleaseCapture();

    ::PostMessage(m_canvas.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(30, 30));
    ::PostMessage(m_canvas.m_hWnd, WM_LBUTTONUP, 0, At(40, 35));
    CLineTracker fresh;
    EXPECT_EQ(fresh.TrackRubberBand(&m_canvas, 5, 6), TRUE);
    EXPECT_EQ(CRect(fresh.GetRect()), CRect(5, 6, 40, 35));

    ::PostMessage(m_canvas.m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, At(30, 30));
    ::PostMessage(m_canvas.m_hWnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(fresh.TrackRubberBand(&m_canvas, 1, 1), FALSE);
    EXPECT_EQ(CRect(fresh.GetRect()), CRect(5, 6, 40, 35));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);
}

TEST_F(TrackerTest, RemoveSelectedRules) {
    struct Row {
        const char* name;
        int selected;  // -1: none
        int expectedCount;
        std::vector<int> expectedSelection;
    };
    const Row rows[] = {
        {"last selected: removed, first selected", 2, 2, {1, 0}},
        {"middle selected: the next moves up and is selected", 1, 2, {0, 1}},
        {"none selected: nothing", -1, 3, {0, 0, 0}},
    };
    for (const Row& row : rows) {
        m_canvas.trackers.RemoveAll();
        AddRect(10, 10, 30, 30);
        AddRect(40, 10, 60, 30);
        CXRectTacker* third = AddRect(70, 10, 90, 30);
        third->SetSelected(0);
        if (row.selected >= 0) {
            m_canvas.trackers.GetAt(row.selected)->SetSelected(1);
        }
        const RECT survivor = m_canvas.trackers.GetAt(row.selected == 1 ? 2 : 0)->GetRect();
        m_canvas.trackers.RemoveSelected();
        EXPECT_EQ(m_canvas.trackers.GetCount(), row.expectedCount) << row.name;
        EXPECT_EQ(Selection(), row.expectedSelection) << row.name;
        if (row.selected == 1) {
            EXPECT_EQ(CRect(m_canvas.trackers.GetAt(1)->GetRect()), CRect(survivor)) << row.name;
        }
    }
    RECT out{};
    EXPECT_EQ(m_canvas.trackers.GetTrackerRect(3, &out), FALSE);
    EXPECT_EQ(m_canvas.trackers.GetTrackerRect(-1, &out), FALSE);
    EXPECT_EQ(m_canvas.trackers.GetTrackerRect(2, &out), TRUE);
    EXPECT_EQ(CRect(out), CRect(70, 10, 90, 30));
}

TEST_F(TrackerTest, AddSelectsOnlyTheNewOneAndClicksSelectOrClear) {
    AddRect(10, 10, 60, 60);
    AddRect(100, 10, 150, 60);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 1}));

    // A drag inside the first moves it and leaves it alone selected.
    ASSERT_TRUE(m_driver.Drag(m_canvas, {30, 30}, {50, 40}));
    m_driver.PumpUntilIdle();
    EXPECT_EQ(m_canvas.lastDown, TRUE);
    EXPECT_EQ(Selection(), (std::vector<int>{1, 0}));
    EXPECT_EQ(CRect(m_canvas.trackers.GetAt(0)->GetRect()), CRect(30, 20, 80, 70));

    // A click on empty canvas deselects every tracker.
    ASSERT_TRUE(m_driver.ClickAt(m_canvas, {200, 150}));
    m_driver.PumpUntilIdle();
    EXPECT_EQ(m_canvas.lastDown, FALSE);
    EXPECT_EQ(Selection(), (std::vector<int>{0, 0}));
}

// Records the cursor confinement that is in force while it tracks.
class CClipRecorder : public CXRectTacker {
public:
    RECT seen{};
    BOOL Track(CWnd*, int, int, CWnd*) override {
        GetClipCursor(&seen);
        return TRUE;
    }
};

TEST_F(TrackerTest, MovingConfinesTheCursorSoTheWholeTrackerStaysInTheClip) {
    auto* tracker = new CClipRecorder;
    tracker->SetRect(20, 20, 60, 50);
    m_canvas.trackers.Add(tracker);
    CRect canvasScreen;
    m_canvas.GetClientRect(&canvasScreen);
    m_canvas.ClientToScreen(&canvasScreen);
    m_canvas.clip = canvasScreen;
    m_canvas.useClip = true;

    ASSERT_TRUE(m_driver.MouseDown(m_canvas, {30, 25}));
    m_driver.MouseUp(m_canvas, {30, 25});
    m_driver.PumpUntilIdle();
    const CRect& c = canvasScreen;
    // Cursor (30, 25) against the rectangle: 10 from its left, 5 from its
    // top, 30 from its right and 25 from its bottom.
    EXPECT_EQ(CRect(tracker->seen), CRect(c.left + 10, c.top + 5, c.right - 30, c.bottom - 25));
    RECT after{};
    GetClipCursor(&after);
    EXPECT_NE(CRect(after), CRect(tracker->seen));

    // Any other handle is confined to the clip itself.
    tracker->SetRect(20, 20, 60, 50);
    ASSERT_TRUE(m_driver.MouseDown(m_canvas, {60, 50}));
    m_driver.MouseUp(m_canvas, {60, 50});
    m_driver.PumpUntilIdle();
    EXPECT_EQ(CRect(tracker->seen), c);
}

TEST_F(TrackerTest, RectanglesAreNumberedFromOneInListOrder) {
    AddRect(10, 10, 110, 70);
    AddRect(130, 10, 230, 70);
    m_canvas.trackers.GetAt(0)->m_colour = RGB(255, 0, 0);
    CDC screen;
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 240, 80));
    dc.SelectObject(&bitmap);
    dc.FillSolidRect(0, 0, 240, 80, RGB(0, 0, 0));
    m_canvas.trackers.Draw(&dc);
    EXPECT_EQ(m_canvas.trackers.GetAt(0)->m_index, 0);
    EXPECT_EQ(m_canvas.trackers.GetAt(1)->m_index, 1);
    EXPECT_EQ(dc.GetPixel(50, 10), RGB(255, 0, 0));   // the outline in its colour
    EXPECT_EQ(dc.GetPixel(170, 10), RGB(200, 0, 0));  // the default colour
    // The numbers: pink pixels near each top-left corner; the "2" is wider
    // in ink than the "1" is.
    auto pink = [&](int x0) {
        int count = 0;
        for (int y = 11; y < 30; ++y) {
            for (int x = x0 + 1; x < x0 + 20; ++x) {
                count += dc.GetPixel(x, y) == RGB(255, 0, 128) ? 1 : 0;
            }
        }
        return count;
    };
    EXPECT_GT(pink(10), 0);
    EXPECT_GT(pink(130), pink(10));
    m_driver.PumpUntilIdle();
    m_canvas.Invalidate();
    m_driver.PumpUntilIdle();
    EXPECT_TRUE(
        mfc::CUiDriver::Screenshot(m_canvas, std::string(KQ410_SCREENSHOT_DIR) + "/trackers.png"));
}

}  // namespace
