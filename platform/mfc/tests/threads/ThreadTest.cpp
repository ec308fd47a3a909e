// The layer's cross-thread paths, as Windows has them: sends and prompts
// from worker threads served by the UI thread's loop and its waits for
// workers (never by a plain Sleep), sends before posts, window functions of
// workers run on the UI thread, windows made only there.

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/UiWait.h"
#include "platform/mfc/tests/UiTestSupport.h"
#include "platform/win32/WinBase.h"
#include "testing/Wait.h"

namespace {

constexpr UINT kSent = WM_USER + 1;
constexpr UINT kPosted = WM_USER + 2;

class CCountingDlg : public CDialog {
public:
    CCountingDlg() : CDialog(105) {}
    LRESULT OnSent(WPARAM w, LPARAM) {
        ++calls;
        log.push_back("sent");
        uiThreadOnly = uiThreadOnly && std::this_thread::get_id() == ui;
        return static_cast<LRESULT>(w * 2);
    }
    LRESULT OnPosted(WPARAM, LPARAM) {
        log.push_back("posted");
        return 0;
    }
    void OnShowWindow(BOOL show, UINT) {
        log.push_back(show ? "shown" : "hidden");
        uiThreadOnly = uiThreadOnly && std::this_thread::get_id() == ui;
    }
    std::thread::id ui = std::this_thread::get_id();
    int calls = 0;
    bool uiThreadOnly = true;
    std::vector<std::string> log;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingDlg, CDialog)
ON_MESSAGE(kSent, &CCountingDlg::OnSent)
ON_MESSAGE(kPosted, &CCountingDlg::OnPosted)
ON_WM_SHOWWINDOW()
END_MESSAGE_MAP()

class ThreadTest : public uitest::UiTest {
protected:
    void SetUp() override {
        uitest::UiTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, 105));
        dlg.log.clear();
    }
    CCountingDlg dlg;
};

TEST_F(ThreadTest, WaitsForWorkersServeTheirSendsAPlainSleepDoesNot) {
    HWND h = dlg.m_hWnd;
    HANDLE done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<bool> sending{false};
    std::atomic<LRESULT> result{0};
    std::thread worker([&] {
        sending = true;
        result = ::SendMessage(h, kSent, 21, 0);
        SetEvent(done);
    });
    ASSERT_TRUE(orlextest::waitFor([&] { return sending.load(); }));
    // A handler that sleeps keeps its window as it was (Windows never runs
    // a sent message in a plain Sleep).
    Sleep(50);
    EXPECT_EQ(dlg.calls, 0);
    // The UI thread waits for the worker, which waits for the UI thread:
    // the wait serves the send.
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(dlg.calls, 1);
    EXPECT_TRUE(dlg.uiThreadOnly);
    CloseHandle(done);
}

TEST_F(ThreadTest, SentMessagesAreServedBeforePostedOnes) {
    HWND h = dlg.m_hWnd;
    for (int i = 0; i < 3; ++i) {
        ::PostMessage(h, kPosted, 0, 0);
    }
    std::thread worker([&] { ::SendMessage(h, kSent, 1, 0); });
    // The send is queued behind the posts; it is served first all the same.
    // Nothing is pumped until it is queued.
    EXPECT_TRUE(driver.WaitForSend(5000));
    ASSERT_TRUE(driver.PumpUntil([&] { return dlg.calls == 1 && dlg.log.size() == 4; }, 5000));
    worker.join();
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"sent", "posted", "posted", "posted"}));
}

TEST_F(ThreadTest, JoiningAWorkerThatSendsDoesNotDeadlock) {
    HWND h = dlg.m_hWnd;
    std::thread worker([h] {
        for (int i = 0; i < 5; ++i) {
            ::SendMessage(h, kSent, 1, 0);
        }
    });
    mfc::JoinPumping(worker);
    EXPECT_FALSE(worker.joinable());
    EXPECT_EQ(dlg.calls, 5);
    mfc::JoinPumping(worker);  // not joinable: nothing
}

TEST_F(ThreadTest, AWorkersBoxShownWhileTheUiThreadJoinsItCompletes) {
    std::thread::id shownOn;
    driver.Prompter().SetResponder([&](mfc::PromptRequest&) {
        shownOn = std::this_thread::get_id();
        return IDYES;
    });
    int result = 0;
    std::thread worker(
        [&] { result = ::MessageBox(dlg.m_hWnd, "云台是否正常转动?", "请确认", MB_YESNO); });
    mfc::JoinPumping(worker);
    EXPECT_EQ(result, IDYES);
    EXPECT_EQ(shownOn, std::this_thread::get_id());
    EXPECT_EQ(driver.Prompter().Count(), 1u);
}

TEST_F(ThreadTest, WindowFunctionsOfAWorkerRunOnTheUiThread) {
    CWnd* edit = dlg.GetDlgItem(2001);
    CWnd* button = dlg.GetDlgItem(IDOK);
    ASSERT_TRUE(edit && button);
    HWND e = edit->m_hWnd;
    BOOL visibleAfter = TRUE;
    CString text;
    CRect moved;
    std::thread worker([&] {
        // The wrapper members a worker calls, as the production-test check does.
        CWnd* item = CWnd::FromHandle(e);
        item->ShowWindow(SW_HIDE);
        item->SetWindowText("来自工作线程");
        item->MoveWindow(5, 6, 70, 20);
        item->Invalidate();
        ::EnableWindow(button->m_hWnd, FALSE);
        visibleAfter = item->IsWindowVisible();
        item->GetWindowText(text);
        item->GetClientRect(&moved);
        dlg.ShowWindow(SW_HIDE);  // WM_SHOWWINDOW runs on the UI thread
    });
    mfc::JoinPumping(worker);
    EXPECT_FALSE(visibleAfter);
    EXPECT_EQ(text, CString("来自工作线程"));
    EXPECT_EQ(moved.Width(), 70);
    EXPECT_FALSE(mfc::CUiDriver::IsVisible(dlg, 2001));
    EXPECT_FALSE(mfc::CUiDriver::IsEnabled(dlg, IDOK));
    EXPECT_EQ(dlg.log, std::vector<std::string>{"hidden"});
    EXPECT_TRUE(dlg.uiThreadOnly);
}

TEST_F(ThreadTest, PostsFromManyThreadsAllArrive) {
    HWND h = dlg.m_hWnd;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([h] {
            for (int i = 0; i < 50; ++i) {
                ::PostMessage(h, kSent, 1, 0);
            }
        });
    }
    for (auto& p : posters) {
        p.join();
    }
    EXPECT_TRUE(driver.PumpUntil([&] { return dlg.calls >= 200; }, 5000));
    EXPECT_EQ(dlg.calls, 200);
    EXPECT_TRUE(dlg.uiThreadOnly);
}

TEST_F(ThreadTest, SendToAWindowThatWentAwayReturnsZero) {
    HWND h = dlg.m_hWnd;
    dlg.DestroyWindow();
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = ::SendMessage(h, kSent, 21, 0); });
    worker.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(dlg.calls, 0);
}

// Windows are the UI thread's: a worker cannot make or end one.
TEST_F(ThreadTest, MakingOrEndingWindowsOffTheUiThreadIsRefused) {
    auto makeDialog = [] {
        BOOL made = TRUE;
        std::thread worker([&] {
            CDialog other(105);
            made = other.Create(105);
        });
        worker.join();
        return made;
    };
#ifdef NDEBUG
    EXPECT_FALSE(makeDialog());
    BOOL destroyed = TRUE;
    std::thread worker([&] { destroyed = ::DestroyWindow(dlg.m_hWnd); });
    worker.join();
    EXPECT_FALSE(destroyed);
    EXPECT_TRUE(IsWindow(dlg.m_hWnd));
#else
    // Debug builds stop there, as the faulty program should learn at once.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(makeDialog(), "");
#endif
}

TEST_F(ThreadTest, WorkerPromptsRunOnTheUiThreadWhileTheWorkerWaits) {
    std::thread::id shownOn;
    driver.Prompter().SetResponder([&](mfc::PromptRequest&) {
        shownOn = std::this_thread::get_id();
        return IDRETRY;
    });
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    int result = 0;
    std::thread worker([&] {
        result = ::MessageBox(nullptr, "from worker", "提示", MB_RETRYCANCEL);
        SetEvent(done);
    });
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(result, IDRETRY);
    EXPECT_EQ(shownOn, std::this_thread::get_id());
    CloseHandle(done);
}

}  // namespace
