// The rectangle editor as a page uses it: created as a notifying static in a
// host dialog, driven by the mouse through the UI driver. The grid snap and
// the click that adds a rectangle, the sizes on a grid, fitting, hit codes
// by edit flags, moves and resizes with their limits (margins, overlap with
// gaps, the owner's check), deletion and the messages the host hears.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browserctl/panel/CRectSetCtrl.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CUiDriver.h"
#include "platform/mfc/tests/UiTestBase.h"

namespace {

::testing::Environment* const g_uiEnvironment =
    ::testing::AddGlobalTestEnvironment(new uitest::UiEnvironment);

constexpr UINT kHostDialog = 9401;
constexpr UINT kEditorId = 1000;

struct Posted {
    UINT message;
    WPARAM w;
    LPARAM l;
    bool operator==(const Posted& o) const { return message == o.message && w == o.w && l == o.l; }
};

std::ostream& operator<<(std::ostream& os, const Posted& p) {
    return os << (p.message == WM_RECTSET_SELECT ? "select(" : "added(") << p.w << ", " << p.l
              << ")";
}

Posted Select(int slot, int value) {
    return {WM_RECTSET_SELECT, static_cast<WPARAM>(slot), static_cast<LPARAM>(value)};
}

Posted Added(int slot) {
    return {WM_RECTSET_ADDED, 1, static_cast<LPARAM>(slot)};
}

// The page that holds the editor: it keeps what the editor posts.
class CHost : public CDialog {
public:
    CHost() : CDialog(kHostDialog) {}
    std::vector<Posted> posted;

protected:
    LRESULT OnSelect(WPARAM w, LPARAM l) {
        posted.push_back({WM_RECTSET_SELECT, w, l});
        return 0;
    }
    LRESULT OnAdded(WPARAM w, LPARAM l) {
        posted.push_back({WM_RECTSET_ADDED, w, l});
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHost, CDialog)
ON_MESSAGE(WM_RECTSET_SELECT, &CHost::OnSelect)
ON_MESSAGE(WM_RECTSET_ADDED, &CHost::OnAdded)
END_MESSAGE_MAP()

void PrepareUi() {
    mfc::CUiDriver::EnsureApplication();
}

class RectSetTest : public uitest::DriverTest<&PrepareUi> {
protected:
    void SetUp() override {
        uitest::DriverTest<&PrepareUi>::SetUp();
        ASSERT_TRUE(driver.OpenModeless(host, kHostDialog));
        host.MoveWindow(0, 0, 620, 560);
    }
    void TearDown() override {
        editor.DestroyWindow();
        host.DestroyWindow();
        uitest::DriverTest<&PrepareUi>::TearDown();
    }
    // The editor at (10, 10) of the host with a client area of w x h.
    void Create(int w, int h) { Create(editor, w, h); }
    void Create(CRectSetCtrl& e, int w, int h) {
        ASSERT_TRUE(e.Create("Static", "", WS_CHILD | WS_VISIBLE | SS_NOTIFY,
                             CRect(10, 10, 10 + w, 10 + h), &host, kEditorId));
        driver.PumpUntilIdle();
    }
    // What was posted since the last call.
    std::vector<Posted> Messages() {
        driver.PumpUntilIdle();
        std::vector<Posted> out;
        out.swap(host.posted);
        return out;
    }
    CRect RectOf(int slot) {
        CRect r;
        EXPECT_TRUE(editor.RectAt(slot, r)) << "slot " << slot;
        return r;
    }
    std::string Shot(const char* name) {
        return std::string(KQ410_SCREENSHOT_DIR) + "/" + name + ".png";
    }

    CHost host;
    CRectSetCtrl editor;
};

TEST_F(RectSetTest, SnappedToTheGridAClickAddsARectangleOfWholeCells) {
    Create(425, 370);
    EXPECT_EQ(editor.Capacity(), 0);
    // Without slots a click adds nothing.
    driver.ClickAt(editor, CPoint(47, 50));
    EXPECT_TRUE(Messages().empty());

    editor.SnapToGrid();
    CRect client;
    editor.GetClientRect(&client);
    EXPECT_EQ(client.Width(), 420);
    EXPECT_EQ(client.Height(), 360);
    EXPECT_EQ(editor.GridSteps(), CSize(30, 30));
    EXPECT_EQ(editor.DefaultRectSize(), CSize(60, 60));
    ASSERT_TRUE(editor.SetMinRectSize(30, 30));
    editor.SetRects(nullptr, 0, 2, nullptr);

    driver.ClickAt(editor, CPoint(47, 50));
    EXPECT_EQ(RectOf(0), CRect(60, 60, 120, 120));
    EXPECT_EQ(editor.ValueAt(0), -1);
    EXPECT_EQ(editor.SelectedIndex(), 0);
    EXPECT_EQ(Messages(), (std::vector<Posted>{Select(0, -1), Added(0)}));

    // A click on the rectangle adds nothing; one beside it takes the second slot.
    driver.ClickAt(editor, CPoint(90, 90));
    EXPECT_EQ(editor.UsedSlots(), 1);
    driver.ClickAt(editor, CPoint(250, 250));
    EXPECT_EQ(RectOf(1), CRect(240, 240, 300, 300));
    EXPECT_EQ(Messages(), (std::vector<Posted>{Select(1, -1), Added(1)}));
    // Both slots used: nothing more, nothing posted.
    driver.ClickAt(editor, CPoint(350, 30));
    EXPECT_EQ(editor.UsedSlots(), 2);
    EXPECT_TRUE(Messages().empty());
    // A click whose rectangle, cut at the client's edge, is below the minimum is refused.
    editor.DeleteRect(1);
    Messages();
    driver.ClickAt(editor, CPoint(412, 352));
    EXPECT_EQ(editor.UsedSlots(), 1);
    EXPECT_TRUE(Messages().empty());

    driver.PumpUntilIdle();
    const std::string file = Shot("rectset_grid");
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(host, file));
    // The background, a grid line, the fill and the selection frame, in the host's client.
    CImage picture;
    ASSERT_EQ(picture.Load(file.c_str()), 0);
    CPoint origin(0, 0);
    editor.ClientToScreen(&origin);
    host.ScreenToClient(&origin);
    auto at = [&](int x, int y) { return picture.GetPixel(origin.x + x, origin.y + y); };
    EXPECT_EQ(at(15, 15), CRectSetCtrl::kBackground);
    EXPECT_EQ(at(30, 15), CRectSetCtrl::kGridLine);
    EXPECT_EQ(at(90, 90), CRectSetCtrl::kFill);
    EXPECT_EQ(at(60, 90), CRectSetCtrl::kSelection);
}

TEST_F(RectSetTest, SizesAndMarginsOnAGrid) {
    struct Row {
        const char* name;
        bool snapped;
        int call;  // 0 minimum, 1 margins, 2 default size
        int a, b, c, d;
        BOOL result;
        CSize minimum;
        CRect margins;
        CSize defaults;
    };
    const Row rows[] = {
        {"minimum without grid", false, 0, 10, 5, 0, 0, TRUE, {10, 5}, {}, {50, 50}},
        {"minimum raised to one step", true, 0, 10, 5, 0, 0, TRUE, {30, 30}, {}, {60, 60}},
        {"minimum rounds", true, 0, 50, 44, 0, 0, TRUE, {60, 30}, {}, {60, 60}},
        {"default size raised to the minimum", true, 0, 90, 90, 0, 0, TRUE, {90, 90}, {}, {90, 90}},
        {"negative height refused", true, 0, 30, -1, 0, 0, FALSE, {-1, -1}, {}, {60, 60}},
        {"margin of 1 becomes a step",
         true,
         1,
         0,
         1,
         0,
         0,
         TRUE,
         {-1, -1},
         {0, 30, 0, 0},
         {60, 60}},
        {"margins round", true, 1, 44, 46, 14, 75, TRUE, {-1, -1}, {30, 60, 30, 90}, {60, 60}},
        {"negative margin refused", true, 1, 0, 0, -1, 0, FALSE, {-1, -1}, {}, {60, 60}},
        {"default rounds", true, 2, 35, 34, 0, 0, TRUE, {-1, -1}, {}, {30, 30}},
        {"default without grid", false, 2, 35, 34, 0, 0, TRUE, {-1, -1}, {}, {35, 34}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        CRectSetCtrl fresh;
        Create(fresh, 300, 240);
        if (r.snapped) {
            fresh.SnapToGrid();
        }
        BOOL result = TRUE;
        if (r.call == 0) {
            result = fresh.SetMinRectSize(r.a, r.b);
        } else if (r.call == 1) {
            result = fresh.SetMargins(r.a, r.b, r.c, r.d);
        } else {
            result = fresh.SetDefaultRectSize(r.a, r.b);
        }
        EXPECT_EQ(result, r.result);
        EXPECT_EQ(fresh.MinRectSize(), r.minimum);
        EXPECT_EQ(fresh.Margins(), r.margins);
        EXPECT_EQ(fresh.DefaultRectSize(), r.defaults);
    }
}

TEST_F(RectSetTest, AddedRectanglesAreFittedIntoTheClientArea) {
    Create(300, 200);
    const RECT rects[] = {{20, 180, 60, 230},     // past the bottom: moved up
                          {-30, 10, 20, 40},      // past the left: moved right
                          {10, 20, 400, 50},      // wider: the whole width
                          {250, -10, 280, 500}};  // taller: the whole height
    const int values[] = {7, 8, 9, 10};
    editor.SetRects(rects, 4, 5, values);
    EXPECT_EQ(RectOf(0), CRect(20, 150, 60, 200));
    EXPECT_EQ(RectOf(1), CRect(0, 10, 50, 40));
    EXPECT_EQ(RectOf(2), CRect(0, 20, 300, 50));
    EXPECT_EQ(RectOf(3), CRect(250, 0, 280, 200));
    // Each addition selected its rectangle in turn.
    EXPECT_EQ(Messages(),
              (std::vector<Posted>{Select(0, 7), Select(1, 8), Select(2, 9), Select(3, 10)}));
    RECT out[5];
    EXPECT_EQ(editor.GetRects(out), 4);
    EXPECT_EQ(CRect(out[3]), CRect(250, 0, 280, 200));
    // More rectangles than slots: the first ones only.
    editor.SetRects(rects, 4, 2, nullptr);
    EXPECT_EQ(editor.GetRects(out), 2);
    EXPECT_EQ(editor.ValueAt(1), 0);
}

TEST_F(RectSetTest, HitCodesFollowTheEditFlags) {
    Create(300, 300);
    const RECT rect = {100, 100, 200, 200};
    struct Row {
        CPoint at;
        int resizable;  // flags 3
        int moveOnly;   // flags 1
    };
    const Row rows[] = {
        {{97, 97}, 0, -1},   {{150, 97}, 1, -1},  {{202, 97}, 2, -1},   {{97, 150}, 3, -1},
        {{150, 150}, 4, 4},  {{101, 150}, 3, -1}, {{199, 150}, 5, -1},  {{97, 202}, 6, -1},
        {{150, 199}, 7, -1}, {{202, 202}, 8, -1}, {{205, 150}, -1, -1}, {{90, 90}, -1, -1},
    };
    for (int flags : {3, 1, 0}) {
        editor.m_newItemFlags = flags;
        editor.SetRects(&rect, 1, 1, nullptr);
        for (const Row& r : rows) {
            const int expected = flags == 3 ? r.resizable : flags == 1 ? r.moveOnly : -1;
            EXPECT_EQ(editor.HitCode(0, r.at), expected)
                << "flags " << flags << " at " << r.at.x << "," << r.at.y;
        }
    }
}

TEST_F(RectSetTest, MoveOnlyRectanglesMoveButTheirEdgesDoNotReact) {
    Create(300, 300);
    const RECT rect = {100, 100, 160, 160};
    editor.SetRects(&rect, 1, 1, nullptr);                    // flags 1
    driver.Drag(editor, CPoint(159, 130), CPoint(220, 130));  // right edge
    EXPECT_EQ(RectOf(0), CRect(100, 100, 160, 160));
    EXPECT_EQ(editor.UsedSlots(), 1);
    driver.Drag(editor, CPoint(130, 130), CPoint(150, 110));
    EXPECT_EQ(RectOf(0), CRect(120, 80, 180, 140));
    // The cursor is free again after the release.
    RECT clip;
    EXPECT_FALSE(::GetClipCursor(&clip) && CRect(clip).Width() < 300);
}

TEST_F(RectSetTest, ResizingKeepsTheAnchorAndNeverTurnsInsideOut) {
    Create(300, 300);
    editor.m_newItemFlags = CRectSetCtrl::kMove | CRectSetCtrl::kResize;
    const RECT rect = {100, 100, 160, 160};
    struct Row {
        const char* name;
        CPoint from, to;
        CRect expected;
    };
    const Row rows[] = {
        {"bottom-right corner", {162, 162}, {200, 190}, {100, 100, 200, 190}},
        {"top-left corner past the anchor", {97, 97}, {250, 250}, {160, 160, 160, 160}},
        {"top-left corner", {97, 97}, {50, 70}, {50, 70, 160, 160}},
        {"top-right corner", {162, 97}, {220, 40}, {100, 40, 220, 160}},
        {"bottom-left corner", {97, 162}, {20, 240}, {20, 100, 160, 240}},
        {"left edge past the right one", {100, 130}, {250, 130}, {160, 100, 160, 160}},
        {"bottom edge", {130, 159}, {130, 280}, {100, 100, 160, 280}},
        {"top edge stops at the client", {130, 100}, {130, -40}, {100, 0, 160, 160}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        editor.SetRects(&rect, 1, 1, nullptr);
        driver.Drag(editor, r.from, r.to);
        EXPECT_EQ(RectOf(0), r.expected);
    }
    // With a minimum the corner stops before the rectangle gets too small.
    ASSERT_TRUE(editor.SetMinRectSize(40, 40));
    editor.SetRects(&rect, 1, 1, nullptr);
    driver.Drag(editor, CPoint(162, 162), CPoint(110, 110), MK_LBUTTON, 10);
    EXPECT_GE(RectOf(0).Width(), 40);
    EXPECT_GE(RectOf(0).Height(), 40);
}

TEST_F(RectSetTest, MarginsConfineTheDrag) {
    Create(300, 300);
    ASSERT_TRUE(editor.SetMargins(20, 20, 40, 30));
    const RECT rect = {100, 100, 160, 160};
    editor.SetRects(&rect, 1, 1, nullptr);
    // Moving far to the bottom right: the rectangle stops at the margins.
    driver.MouseDown(editor, CPoint(130, 130));
    RECT clip;
    ASSERT_TRUE(::GetClipCursor(&clip));
    CRect window;
    editor.GetWindowRect(&window);
    EXPECT_EQ(CRect(clip), CRect(window.left + 20 + 30, window.top + 20 + 30,
                                 window.right - 40 - 30, window.bottom - 30 - 30));
    driver.MouseMove(editor, CPoint(290, 295), MK_LBUTTON);
    driver.MouseUp(editor, CPoint(290, 295));
    const CRect moved = RectOf(0);
    EXPECT_LE(moved.right, 300 - 40);
    EXPECT_LE(moved.bottom, 300 - 30);
    EXPECT_EQ(moved.Size(), CSize(60, 60));
    // And to the top left.
    driver.Drag(editor, CPoint(moved.left + 30, moved.top + 30), CPoint(0, 0));
    EXPECT_EQ(RectOf(0).TopLeft(), CPoint(20, 20));
}

TEST_F(RectSetTest, WithoutOverlapARectangleKeepsItsGapToTheOthers) {
    Create(420, 360);
    editor.SnapToGrid();
    editor.m_allowOverlap = 0;
    editor.m_gapX = 30;
    editor.m_gapY = 30;
    const RECT rects[] = {{30, 30, 90, 90}, {240, 30, 300, 90}};
    editor.SetRects(rects, 2, 2, nullptr);
    // Slot 0 moved right towards slot 1, step by step: it stops 30 short.
    driver.Drag(editor, CPoint(60, 60), CPoint(260, 60), MK_LBUTTON, 20);
    EXPECT_EQ(RectOf(0), CRect(150, 30, 210, 90));
    // Nor can a click place a rectangle inside the gap.
    Messages();
    driver.ClickAt(editor, CPoint(215, 40));
    EXPECT_EQ(editor.UsedSlots(), 2);
    EXPECT_EQ(Messages(), (std::vector<Posted>{}));
    // With overlap allowed the same move goes on top of it.
    editor.m_allowOverlap = 1;
    driver.Drag(editor, CPoint(180, 60), CPoint(270, 60), MK_LBUTTON, 6);
    EXPECT_EQ(RectOf(0), CRect(240, 30, 300, 90));
}

int RefuseBelow80(int, int, RECT* proposed, int, void* calls) {
    ++*static_cast<int*>(calls);
    return proposed->bottom <= 80 ? 1 : 0;
}

TEST_F(RectSetTest, TheOwnersCheckCanRefuseAChange) {
    Create(300, 300);
    int calls = 0;
    editor.m_validateCallback = &RefuseBelow80;
    editor.m_validateUserData = &calls;
    const RECT rect = {10, 10, 50, 50};
    editor.SetRects(&rect, 1, 1, nullptr);
    driver.Drag(editor, CPoint(30, 30), CPoint(30, 80), MK_LBUTTON, 5);
    EXPECT_GT(calls, 0);
    EXPECT_EQ(RectOf(0), CRect(10, 40, 50, 80));  // the last move it allowed
}

TEST_F(RectSetTest, DeletingTheSelectedRectangleSelectsTheFirstRemaining) {
    Create(300, 300);
    const RECT rects[] = {{10, 10, 50, 50}, {100, 10, 140, 50}, {200, 10, 240, 50}};
    const int values[] = {5, 6, 7};
    editor.SetRects(rects, 3, 3, values);
    Messages();
    editor.SelectRect(1);
    EXPECT_EQ(Messages(), (std::vector<Posted>{Select(1, 6)}));
    editor.DeleteRect(1);
    EXPECT_EQ(editor.SelectedIndex(), 0);
    EXPECT_EQ(Messages(), (std::vector<Posted>{Select(0, 5)}));
    // Empty and unknown slots change nothing.
    editor.DeleteRect(1);
    editor.DeleteRect(9);
    editor.DeleteRect(-1);
    EXPECT_EQ(editor.UsedSlots(), 2);
    EXPECT_TRUE(Messages().empty());
    // A click in the freed slot fills it.
    driver.ClickAt(editor, CPoint(100, 150));
    EXPECT_EQ(RectOf(1), CRect(100, 150, 150, 200));
    EXPECT_EQ(Messages(), (std::vector<Posted>{Select(1, -1), Added(1)}));
    editor.SetRectColor(1, RGB(1, 2, 3));
    EXPECT_EQ(editor.ColourAt(1), RGB(1, 2, 3));
    // Deleting a slot that is not the selected one selects the first remaining; the
    // one selected before is no longer drawn selected.
    editor.DeleteRect(2);
    EXPECT_EQ(editor.SelectedIndex(), 0);
    EXPECT_EQ(Messages(), (std::vector<Posted>{Select(0, 5)}));
    driver.PumpUntilIdle();
    const std::string file = Shot("rectset_deleted");
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(editor, file));
    CImage shot;
    ASSERT_EQ(shot.Load(file.c_str()), 0);
    EXPECT_EQ(shot.GetPixel(10, 30), CRectSetCtrl::kSelection);
    EXPECT_EQ(shot.GetPixel(100, 170), RGB(1, 2, 3));
    editor.DeleteAllRects();
    EXPECT_EQ(editor.UsedSlots(), 0);
    EXPECT_EQ(editor.SelectedIndex(), -1);
    EXPECT_EQ(editor.Capacity(), 3);
}

TEST_F(RectSetTest, ABackgroundPictureThatDoesNotLoadLeavesThePlainBackground) {
    Create(200, 150);
    const std::string picture = Shot("rectset_background_source");
    ASSERT_TRUE(mfc::CUiDriver::Screenshot(host, picture));
    EXPECT_TRUE(editor.SetBackgroundImage(picture.c_str()));
    EXPECT_TRUE(editor.HasBackgroundPicture());
    EXPECT_TRUE(editor.SetBackgroundImage("/nonexistent/picture.bmp"));
    EXPECT_FALSE(editor.HasBackgroundPicture());
}

}  // namespace
