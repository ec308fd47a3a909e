// The layer's cross-thread paths: sends and prompts from worker threads,
// posts from many threads, waits of the UI thread that keep serving them.

#include <atomic>
#include <thread>

#include "platform/mfc/tests/UiTestSupport.h"
#include "platform/mfc/UiWait.h"
#include "platform/win32/WinBase.h"

namespace {

class CCountingDlg : public CDialog {
public:
    CCountingDlg() : CDialog(105) {}
    LRESULT OnUser(WPARAM w, LPARAM) {
        ++calls;
        uiThreadOnly = uiThreadOnly && std::this_thread::get_id() == ui;
        return static_cast<LRESULT>(w * 2);
    }
    std::thread::id ui = std::this_thread::get_id();
    int calls = 0;
    bool uiThreadOnly = true;

protected:
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CCountingDlg, CDialog)
ON_MESSAGE(WM_USER + 1, &CCountingDlg::OnUser)
END_MESSAGE_MAP()

class ThreadTest : public uitest::UiTest {};

TEST_F(ThreadTest, CrossThreadSendWhileTheUiThreadWaits) {
    CCountingDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    HWND h = dlg.m_hWnd;
    HANDLE done = CreateEvent(nullptr, FALSE, FALSE, nullptr);
    std::atomic<LRESULT> result{0};
    std::thread worker([&] {
        result = ::SendMessage(h, WM_USER + 1, 21, 0);
        SetEvent(done);
    });
    // The UI thread blocks on the worker, which blocks on the UI thread: the
    // wait serves the sent message.
    EXPECT_EQ(WaitForSingleObject(done, 5000), WAIT_OBJECT_0);
    worker.join();
    EXPECT_EQ(result.load(), 42);
    EXPECT_EQ(dlg.calls, 1);
    // Sleep on the UI thread serves them too.
    std::atomic<bool> sent{false};
    std::thread second([&] {
        ::SendMessage(h, WM_USER + 1, 1, 0);
        sent = true;
    });
    for (int i = 0; i < 500 && !sent; ++i) {
        Sleep(5);
    }
    second.join();
    EXPECT_TRUE(sent.load());
    EXPECT_TRUE(dlg.uiThreadOnly);
    CloseHandle(done);
}

TEST_F(ThreadTest, JoiningAWorkerThatSendsDoesNotDeadlock) {
    CCountingDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    HWND h = dlg.m_hWnd;
    std::thread worker([h] {
        for (int i = 0; i < 5; ++i) {
            ::SendMessage(h, WM_USER + 1, 1, 0);
        }
    });
    mfc::JoinPumping(worker);
    EXPECT_FALSE(worker.joinable());
    EXPECT_EQ(dlg.calls, 5);
    mfc::JoinPumping(worker);  // not joinable: nothing
}

TEST_F(ThreadTest, PostsFromManyThreadsAllArrive) {
    CCountingDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    HWND h = dlg.m_hWnd;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([h] {
            for (int i = 0; i < 50; ++i) {
                ::PostMessage(h, WM_USER + 1, 1, 0);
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
    CCountingDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    HWND h = dlg.m_hWnd;
    dlg.DestroyWindow();
    std::atomic<LRESULT> result{-1};
    std::thread worker([&] { result = ::SendMessage(h, WM_USER + 1, 21, 0); });
    worker.join();
    EXPECT_EQ(result.load(), 0);
    EXPECT_EQ(dlg.calls, 0);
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
