#include <thread>

#include "platform/mfc/tests/UiTestSupport.h"
#include "platform/mfc/WindowSystem_p.h"
#include "platform/win32/WinBase.h"

namespace {

class PrompterTest : public uitest::UiTest {};

TEST_F(PrompterTest, RecordsEveryPromptAndAnswersByScript) {
    auto& p = driver.Prompter();
    CDialog dlg(105);
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    p.Answer(IDNO);
    EXPECT_EQ(dlg.MessageBox("确定要退出吗？", "提示", MB_YESNO | MB_ICONINFORMATION), IDNO);
    EXPECT_EQ(::MessageBoxTimeoutW(dlg.m_hWnd, "自动化测试中,请等待测试结束再重试...", "提示",
                                   MB_ICONINFORMATION, 0, 1500),
              MB_TIMEDOUT);
    EXPECT_EQ(AfxMessageBox("x", MB_ICONERROR), IDOK);
    auto prompts = p.Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].owner, dlg.m_hWnd);
    EXPECT_EQ(prompts[0].text, "确定要退出吗？");
    EXPECT_EQ(prompts[0].caption, "提示");
    EXPECT_EQ(prompts[0].style, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(prompts[1].timeoutMs, 1500u);
    EXPECT_EQ(prompts[2].caption, "mfc_windows_tests");  // the application's name
}

TEST_F(PrompterTest, DefaultAnswersPerButtonSet) {
    struct Case {
        UINT style;
        int expected;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL, IDOK},
        {MB_ABORTRETRYIGNORE, IDABORT},
        {MB_YESNOCANCEL, IDYES},
        {MB_YESNO | MB_ICONQUESTION, IDYES},
        {MB_RETRYCANCEL, IDRETRY},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(::MessageBox(nullptr, "t", "c", c.style), c.expected) << c.style;
    }
    driver.Prompter().SetResponder(
        [](mfc::PromptRequest& r) { return r.text == "no" ? IDNO : IDCANCEL; });
    EXPECT_EQ(::MessageBox(nullptr, "no", "c", MB_YESNO), IDNO);
    EXPECT_EQ(::MessageBox(nullptr, "other", "c", MB_YESNOCANCEL), IDCANCEL);
}

}  // namespace

#include "platform/mfc/CFileDialog.h"

namespace {

TEST_F(PrompterTest, FileDialogsGoThroughThePrompter) {
    auto& p = driver.Prompter();
    p.Answer(IDOK, "/tmp/fw/upgrade.bin");
    CFileDialog open(TRUE, nullptr, nullptr, OFN_FILEMUSTEXIST, "Firmware (*.bin)|*.bin||");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "/tmp/fw/upgrade.bin");
    EXPECT_EQ(open.GetFileName(), "upgrade.bin");
    EXPECT_EQ(open.GetFileExt(), "bin");
    EXPECT_EQ(open.GetFileTitle(), "upgrade");
    p.Answer(IDOK, "/tmp/result");
    CFileDialog save(FALSE, "xls");
    ASSERT_EQ(save.DoModal(), IDOK);
    EXPECT_EQ(save.GetPathName(), "/tmp/result.xls");
    CFileDialog cancelled(TRUE);
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);  // no queued answer: cancelled
    auto prompts = p.Prompts();
    ASSERT_EQ(prompts.size(), 3u);
    EXPECT_EQ(prompts[0].kind, mfc::PromptRequest::FileOpen);
    EXPECT_EQ(prompts[0].filter, "Firmware (*.bin)|*.bin||");
    EXPECT_EQ(prompts[1].kind, mfc::PromptRequest::FileSave);
}

}  // namespace

namespace {

// The interactive prompter on the offscreen screen: a box with a time-out
// closes itself and answers MB_TIMEDOUT.
TEST_F(PrompterTest, QtBoxWithATimeOutClosesItself) {
    auto previous = mfc::SetPrompter(std::make_shared<mfc::CQtPrompter>());
    CDialog dlg(105);
    ASSERT_TRUE(driver.OpenModeless(dlg, 105));
    EXPECT_EQ(::MessageBoxTimeoutW(dlg.m_hWnd, "自动化测试中", "提示", MB_ICONINFORMATION, 0, 50),
              MB_TIMEDOUT);
    EXPECT_TRUE(dlg.IsWindowEnabled());
    mfc::SetPrompter(previous);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
    EXPECT_GT(GetSystemMetrics(SM_CYSCREEN), 0);
}

}  // namespace
