// The factory page's bad-pixel test with a slow device call off the UI
// thread: the note box closed by the worker with the reboot question after
// it, or closed by the user while the call still runs (then the page and its
// window go before the worker ends, which only posts to a window that is
// gone). Also under ThreadSanitizer.

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgNote.h"
#include "browserctl/pages/system/BadPixelWorkers.h"
#include "browserctl/pages/system/CDlgCfgSuper.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using pagestest::FakePageControl;
using S = CDlgCfgSuper;

std::vector<uint8_t> TestAbility() {
    std::vector<uint8_t> a(S::kAbilityBytes, 0);
    a[0] = 0x04;  // the bad-pixel test offered
    return a;
}

// A device whose bad-pixel call takes delayMs (bounded), off the UI thread.
class SlowTestDevice : public FakePageControl {
public:
    std::atomic<int> delayMs{200};
    std::atomic<int> testCalls{0};
    std::atomic<int> testWait{0};
    int AdapterGetDevConfig(int login, uint32_t command, int channel, void* buffer, int size,
                            int* returned, int waitMs) override {
        if (command == S::kTestCommand) {
            testWait = waitMs;
            std::this_thread::sleep_for(std::chrono::milliseconds(delayMs.load()));
            ++testCalls;
            return 1;
        }
        return FakePageControl::AdapterGetDevConfig(login, command, channel, buffer, size, returned,
                                                    waitMs);
    }
};

class BadPixelTest : public pagestest::PagesUiTest {
protected:
    void Open() {
        device.SetAbility(150, TestAbility());
        device.SetRecord(S::kCommand, -1, std::vector<uint8_t>(S::kRecordBytes, 0));
        page.SetControl(&device);
        page.SetLogin(5);
        ASSERT_TRUE(driver.OpenModeless(page, S::IDD, &Host()));
    }
    SlowTestDevice device;
    S page;
};

TEST_F(BadPixelTest, TheWorkerClosesTheNoteAndTheRebootFollows) {
    S::SetTestWaitMs(1500);
    Open();
    bool closedByWorker = false;
    driver.ExpectModal(CDlgNote::IDD, [&](CDialog& d) {
        EXPECT_EQ(Text(d, CDlgNote::kTextId), "Testing");
        Screenshot(d, "bad_pixel_note");
        closedByWorker = driver.PumpUntil([&] { return !d.IsModal(); }, 10000);
    });
    driver.Prompter().Answer(IDYES);
    driver.Click(page, S::kTestId);
    EXPECT_TRUE(closedByWorker);
    EXPECT_EQ(device.testCalls.load(), 1);
    EXPECT_EQ(device.testWait.load(), 1500);
    EXPECT_EQ(Prompts(), (std::vector<std::string>{"BadPointTest|TestReboot|0"}));
    ASSERT_EQ(device.CallsOf("reboot").size(), 1u);
    EXPECT_EQ(device.CallsOf("reboot")[0].channel, 5);  // the login
    EXPECT_EQ(device.closedWith, (std::vector<int>{3}));
    badpixel::JoinAll(5000);
    EXPECT_FALSE(badpixel::Running());
    page.DestroyWindow();
    S::SetTestWaitMs(S::kDefaultTestWaitMs);
}

TEST_F(BadPixelTest, ClosingTheNoteAndThePageWhileTheCallRuns) {
    device.delayMs = 600;
    Open();
    driver.ExpectModal(CDlgNote::IDD, [&](CDialog& d) { d.SendMessage(WM_CLOSE); });  // Escape
    driver.Prompter().Answer(IDNO);
    driver.Click(page, S::kTestId);
    EXPECT_TRUE(badpixel::Running());  // the device call still runs
    // A second test waits for the first worker.
    driver.Click(page, S::kTestId);
    EXPECT_EQ(Prompts().size(), 1u);
    page.DestroyWindow();
    badpixel::JoinAll(10000);
    EXPECT_FALSE(badpixel::Running());
    EXPECT_EQ(device.testCalls.load(), 1);
    EXPECT_TRUE(device.CallsOf("reboot").empty());
    EXPECT_TRUE(device.closedWith.empty());
}

}  // namespace
