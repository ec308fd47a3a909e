// Window placements: child rectangles in parent client pixels, top-level ones
// in screen pixels, the show states, and what SetWindowPlacement refuses.

#include "platform/mfc/WindowPlacement.h"

#include "platform/mfc/tests/UiTestSupport.h"

namespace {

class WindowPlacementTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 102));
    }
    void TearDown() override {
        dlg.DestroyWindow();
        uitest::UiTest::TearDown();
    }
    // The control's rectangle in the dialog's client pixels.
    RECT ClientRectOf(int id) {
        RECT r;
        dlg.GetDlgItem(id)->GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return r;
    }
    CDialog dlg;
};

bool SameRect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(WindowPlacementTest, ChildMovesAwayAndComesBack) {
    CWnd* edit = dlg.GetDlgItem(1201);
    WINDOWPLACEMENT saved;
    ASSERT_TRUE(GetWindowPlacement(edit->m_hWnd, &saved));
    EXPECT_EQ(saved.length, sizeof(WINDOWPLACEMENT));
    EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    EXPECT_EQ(saved.ptMinPosition.x, -1);
    EXPECT_TRUE(SameRect(saved.rcNormalPosition, ClientRectOf(1201)));
    EXPECT_GT(saved.rcNormalPosition.left, 0);

    // Moved and hidden, as a full-screen mode leaves it; the placement puts it
    // back and shows it.
    edit->MoveWindow(0, 0, 300, 200);
    edit->ShowWindow(SW_HIDE);
    ASSERT_TRUE(SetWindowPlacement(edit->m_hWnd, &saved));
    EXPECT_TRUE(SameRect(ClientRectOf(1201), saved.rcNormalPosition));
    EXPECT_TRUE(edit->IsWindowVisible());

    // A hidden window still reports the normal show state.
    edit->ShowWindow(SW_HIDE);
    WINDOWPLACEMENT hidden;
    ASSERT_TRUE(GetWindowPlacement(edit->m_hWnd, &hidden));
    EXPECT_EQ(hidden.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
    // SW_HIDE in a placement hides.
    edit->ShowWindow(SW_SHOW);
    hidden.showCmd = SW_HIDE;
    ASSERT_TRUE(SetWindowPlacement(edit->m_hWnd, &hidden));
    EXPECT_FALSE(edit->IsWindowVisible());
}

TEST_F(WindowPlacementTest, TopLevelRectangleIsInScreenPixels) {
    dlg.MoveWindow(40, 30, 500, 320);
    WINDOWPLACEMENT saved;
    ASSERT_TRUE(GetWindowPlacement(dlg.m_hWnd, &saved));
    RECT window;
    dlg.GetWindowRect(&window);
    EXPECT_TRUE(SameRect(saved.rcNormalPosition, window));

    dlg.MoveWindow(0, 0, 200, 100);
    ASSERT_TRUE(SetWindowPlacement(dlg.m_hWnd, &saved));
    dlg.GetWindowRect(&window);
    EXPECT_TRUE(SameRect(window, saved.rcNormalPosition));

    // Maximised: reported as such; a normal placement restores the rectangle.
    dlg.ShowWindow(SW_SHOWMAXIMIZED);
    driver.PumpUntilIdle();
    WINDOWPLACEMENT maximised;
    ASSERT_TRUE(GetWindowPlacement(dlg.m_hWnd, &maximised));
    EXPECT_EQ(maximised.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
    ASSERT_TRUE(SetWindowPlacement(dlg.m_hWnd, &saved));
    driver.PumpUntilIdle();
    EXPECT_FALSE(dlg.IsZoomed());
    dlg.GetWindowRect(&window);
    EXPECT_TRUE(SameRect(window, saved.rcNormalPosition));
}

TEST_F(WindowPlacementTest, RefusesBadArguments) {
    CWnd* edit = dlg.GetDlgItem(1201);
    RECT before = ClientRectOf(1201);
    WINDOWPLACEMENT p;
    ASSERT_TRUE(GetWindowPlacement(edit->m_hWnd, &p));
    p.rcNormalPosition = RECT{0, 0, 10, 10};
    p.length = 0;  // the caller did not say which record this is
    EXPECT_FALSE(SetWindowPlacement(edit->m_hWnd, &p));
    EXPECT_TRUE(SameRect(ClientRectOf(1201), before));
    EXPECT_FALSE(SetWindowPlacement(edit->m_hWnd, nullptr));
    EXPECT_FALSE(GetWindowPlacement(edit->m_hWnd, nullptr));
    HWND gone = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x7fffff00));
    EXPECT_FALSE(GetWindowPlacement(gone, &p));
    p.length = sizeof p;
    EXPECT_FALSE(SetWindowPlacement(gone, &p));
    EXPECT_FALSE(GetWindowPlacement(nullptr, &p));
}

}  // namespace

namespace {

TEST_F(WindowPlacementTest, ReparentedChildBecomesTopLevelAndComesBack) {
    CWnd* edit = dlg.GetDlgItem(1201);
    HWND h = edit->m_hWnd;
    RECT before;
    ::GetWindowRect(h, &before);
    EXPECT_EQ(::SetParent(h, nullptr), dlg.m_hWnd);
    EXPECT_EQ(::GetParent(h), nullptr);
    EXPECT_EQ(dlg.GetDlgItem(1201), nullptr);  // no longer a child of the dialog
    RECT top;
    ::GetWindowRect(h, &top);
    EXPECT_TRUE(SameRect(top, before));  // where it stood on the screen
    ::MoveWindow(h, 0, 0, 320, 240, TRUE);
    ::GetWindowRect(h, &top);
    EXPECT_EQ(top.right - top.left, 320);
    EXPECT_TRUE(::IsWindowVisible(h));

    EXPECT_EQ(::SetParent(h, dlg.m_hWnd), nullptr);
    EXPECT_EQ(::GetParent(h), dlg.m_hWnd);
    EXPECT_EQ(dlg.GetDlgItem(1201)->m_hWnd, h);
    // Refused: no such window, or a window under itself.
    EXPECT_EQ(::SetParent(nullptr, dlg.m_hWnd), nullptr);
    EXPECT_EQ(::SetParent(h, h), nullptr);
    EXPECT_EQ(::GetParent(h), dlg.m_hWnd);
}

}  // namespace
