// The focus and the activation as window messages, and top-level windows
// of a registered class that build their children in OnCreate.

#include <string>
#include <vector>

#include "platform/mfc/CEdit.h"
#include "platform/mfc/tests/input/InputTestSupport.h"

namespace {

using inputtest::InputTest;

std::vector<std::string> g_events;

std::string Name(CWnd* wnd) {
    if (!wnd) {
        return "none";
    }
    return std::to_string(wnd->GetDlgCtrlID());
}

class CFocusEdit : public CEdit {
protected:
    void OnSetFocus(CWnd* previous) {
        g_events.push_back("set " + Name(this) + " from " + Name(previous));
        CEdit::OnSetFocus(previous);
    }
    void OnKillFocus(CWnd* next) {
        g_events.push_back("kill " + Name(this) + " to " + Name(next));
        CEdit::OnKillFocus(next);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CFocusEdit, CEdit)
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

TEST_F(InputTest, FocusMovesWithKillBeforeSetAndTheOtherWindowNamed) {
    CFocusEdit first, second;
    ASSERT_TRUE(first.SubclassDlgItem(2001, &dlg));
    ASSERT_TRUE(second.SubclassDlgItem(2002, &dlg));
    first.SetFocus();
    driver.PumpUntilIdle();
    g_events.clear();
    // By program and by the user (a click), the same two messages.
    second.SetFocus();
    driver.PumpUntilIdle();
    EXPECT_EQ(g_events, (std::vector<std::string>{"kill 2001 to 2002", "set 2002 from 2001"}));
    EXPECT_EQ(CWnd::GetFocus(), &second);
    g_events.clear();
    ASSERT_TRUE(driver.ClickAt(first, CPoint(3, 3)));
    EXPECT_EQ(g_events, (std::vector<std::string>{"kill 2002 to 2001", "set 2001 from 2002"}));
    // The edit still tells its parent, as edits do.
    EXPECT_EQ(::GetFocus(), first.m_hWnd);
    first.UnsubclassWindow();
    second.UnsubclassWindow();
}

// A main window: a top-level window of a registered class whose OnCreate
// puts a child dialog in it.
class CMainWindow : public CWnd {
public:
    CDialog page{104};
    std::vector<std::string> log;
    bool refuse = false;

protected:
    int OnCreate(LPCREATESTRUCT cs) {
        if (refuse) {
            return -1;
        }
        log.push_back(std::string("create ") + cs->lpszName);
        if (!page.Create(104, this)) {
            return -1;
        }
        page.MoveWindow(0, 0, 300, 150);
        page.ShowWindow(SW_SHOW);
        return 0;
    }
    void OnActivate(UINT state, CWnd* other, BOOL minimized) {
        log.push_back(std::string(state == WA_INACTIVE ? "inactive" : "active") +
                      (other ? " other" : " none"));
        CWnd::OnActivate(state, other, minimized);
    }
    void OnDestroy() {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CMainWindow, CWnd)
ON_WM_CREATE()
ON_WM_ACTIVATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

TEST_F(InputTest, TopLevelWindowsBuildChildrenAndTakeTurnsBeingActive) {
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_ARROW));
    CMainWindow main;
    ASSERT_TRUE(main.CreateEx(0, cls, "主窗口", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(100, 100, 500, 400), nullptr, 0));
    ASSERT_FALSE(main.log.empty());
    EXPECT_EQ(main.log.front(), "create 主窗口");
    EXPECT_EQ(main.GetParent(), nullptr);
    CString title;
    main.GetWindowText(title);
    EXPECT_EQ(std::string(title), "主窗口");
    // The page is a child at the main window's client origin.
    EXPECT_EQ(main.page.GetParent(), &main);
    EXPECT_TRUE(main.page.IsWindowVisible());
    CRect pageRect, mainClient;
    main.page.GetWindowRect(&pageRect);
    main.GetClientRect(&mainClient);
    main.ClientToScreen(&mainClient);
    EXPECT_EQ(pageRect.TopLeft(), mainClient.TopLeft());
    EXPECT_NE(main.page.GetDlgItem(588), nullptr);
    // Activation moves between the two top-level windows.
    main.SetForegroundWindow();
    ASSERT_TRUE(driver.PumpUntil([&] { return CWnd::GetActiveWindow() == &main; }, 2000));
    main.log.clear();
    dlg.SetForegroundWindow();
    ASSERT_TRUE(driver.PumpUntil([&] { return CWnd::GetActiveWindow() == &dlg; }, 2000));
    EXPECT_EQ(main.log, (std::vector<std::string>{"inactive other"}));
    main.SetForegroundWindow();
    ASSERT_TRUE(driver.PumpUntil([&] { return CWnd::GetActiveWindow() == &main; }, 2000));
    EXPECT_EQ(main.log.back(), "active other");
    // Destroying it destroys the page too.
    HWND page = main.page.m_hWnd;
    ASSERT_TRUE(main.DestroyWindow());
    EXPECT_FALSE(IsWindow(page));
    EXPECT_EQ(main.log.back(), "destroy");
}

TEST_F(InputTest, OnCreateRefusingEndsTheCreation) {
    CMainWindow main;
    main.refuse = true;
    EXPECT_FALSE(main.CreateEx(0, AfxRegisterWndClass(0), "x", WS_OVERLAPPEDWINDOW,
                               CRect(0, 0, 100, 100), nullptr, 0));
    EXPECT_EQ(main.m_hWnd, nullptr);
    // A class nobody registered is refused too.
    CWnd plain;
    EXPECT_FALSE(plain.CreateEx(0, "NoSuchClass", "x", WS_CHILD, CRect(0, 0, 10, 10), &dlg, 1));
    EXPECT_EQ(plain.m_hWnd, nullptr);
}

}  // namespace
