// The note box ended by WM_CLOSE sent from a worker thread while it runs
// modally (the factory page's bad-pixel test closes it so); also under
// ThreadSanitizer.

#include <thread>

#include "browserctl/pages/frame/CDlgNote.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

class NoteThreadTest : public pagestest::PagesUiTest {};

TEST_F(NoteThreadTest, WmCloseFromAWorkerEndsTheNote) {
    for (int round = 0; round < 3; ++round) {
        CDlgNote note;
        note.m_text = "正在测试";
        std::thread worker;
        INT_PTR result = driver.RunModal(note, [&](CDialog& d) {
            HWND h = d.GetSafeHwnd();
            worker = std::thread([h] { ::SendMessage(h, WM_CLOSE, 0, 0); });
            EXPECT_TRUE(driver.PumpUntil([&] { return !note.IsModal(); }, 10000));
        });
        worker.join();
        EXPECT_EQ(result, IDCANCEL);
    }
}

}  // namespace
