// The factory settings page (page 97): the sensor and profile lists as
// ability 150 allows them, the save question answered yes and no, a refused
// write that keeps the window, and the bad-pixel test with a slow device call:
// the note box closed by the worker, or by the user while the call still
// runs (then the page and its window go before the worker ends).

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/frame/CDlgNote.h"
#include "browserctl/pages/system/BadPixelWorkers.h"
#include "browserctl/pages/system/CDlgCfgSuper.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;
using S = CDlgCfgSuper;

std::vector<uint8_t> Ability150(uint8_t flags, uint32_t sensors, uint8_t profiles) {
    std::vector<uint8_t> a(S::kAbilityBytes, 0);
    a[0] = flags;
    ORLEX::Bytes::storeLE32(a.data() + 4, sensors);
    a[12] = profiles;
    return a;
}

std::vector<uint8_t> FactoryRecord(int8_t profile, int8_t sensor) {
    std::vector<uint8_t> r(S::kRecordBytes, 0x33);
    r[0] = static_cast<uint8_t>(profile);
    r[1] = static_cast<uint8_t>(sensor);
    return r;
}

const std::string kSaveQuestion = "strTishi|NeedRebootSet|48";

class FactoryPageTest : public PageHarnessTest {
protected:
    void RunFactory(PageCase& c, const std::vector<uint8_t>& ability, const std::vector<uint8_t>& record,
                    std::vector<int> closed) {
        auto device = MakeMemoryDevice();
        auto& fake = dynamic_cast<FakePageControl&>(device->Control());
        c.pageId = S::kPageId;
        c.seed = [ability, record](HarnessDevice& d) {
            d.SeedAbility(150, ability);
            d.SeedRecord(S::kCommand, -1, record);
        };
        Run(c, *device);
        EXPECT_EQ(fake.closedWith, closed);
    }
};

TEST_F(FactoryPageTest, TwoSensorsSortedAndNoProfile) {
    PageCase c;
    c.name = "ability 0x05 with sensors 0 and 29";
    c.shown = {ExpectSelection(S::kSensorCombo, 1), ExpectText(S::kSensorCombo, "LG_2810"),
               ExpectEnabled(S::kSensorCombo, true), ExpectEnabled(S::kProfileCombo, false),
               ExpectVisible(S::kTestId, true)};
    c.edits = {SelectItem(S::kSensorCombo, 0)};
    c.edited = {ExpectText(S::kSensorCombo, "APTINA_9P031_DC_1080P_CONTINUES")};
    c.saveButton = S::kSaveId;
    c.writes = {{S::kCommand, -1, {1}}};  // sensor 29 -> 0; the profile byte untouched
    c.boxes = {kSaveQuestion};
    c.screenshot = "factory_page";
    RunFactory(c, Ability150(0x05, 0x20000001u, 0x07), FactoryRecord(2, 29), {3});
}

TEST_F(FactoryPageTest, SaveQuestionAndWriteResults) {
    struct Case {
        const char* name;
        int answer;
        bool failWrite;
        std::vector<ExpectedWrite> writes;
        std::vector<std::string> boxes;
        std::vector<int> closed;
    };
    const Case cases[] = {
        {"a sensor outside the list saves the first item", IDYES, false,
         {{S::kCommand, -1, {0, 1}}}, {kSaveQuestion}, {3}},
        {"No writes nothing", IDNO, false, {}, {kSaveQuestion}, {}},
        {"a refused write keeps the window", IDYES, true, {{S::kCommand, -1, {0, 1}}},
         {kSaveQuestion, "Save|SaveFail|16"}, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PageCase c;
        c.name = k.name;
        // Sensors 3 and 5, profiles M and HP; the record names sensor 7 and profile 0.
        c.shown = {ExpectText(S::kSensorCombo, "OV_2715_DC_1080P"), ExpectText(S::kProfileCombo, "HP"),
                   ExpectEnabled(S::kProfileCombo, true), ExpectVisible(S::kTestId, false)};
        c.afterOpen = [this, k](HarnessDevice& d) {
            driver.Prompter().Answer(k.answer);
            if (k.failWrite) {
                d.FailWrite(S::kCommand);
            }
        };
        c.saveButton = S::kSaveId;
        c.writes = k.writes;
        c.boxes = k.boxes;
        RunFactory(c, Ability150(0x03, (1u << 3) | (1u << 5), 0x06), FactoryRecord(0, 7), k.closed);
    }
}

TEST_F(FactoryPageTest, AFailedAbilityReadLeavesEverythingOff) {
    PageCase c;
    c.name = "no ability 150";
    c.pageId = S::kPageId;
    c.seed = [](HarnessDevice& d) { d.SeedRecord(S::kCommand, -1, FactoryRecord(0, 0)); };
    c.shown = {ExpectEnabled(S::kSensorCombo, false), ExpectEnabled(S::kProfileCombo, false),
               ExpectVisible(S::kTestId, false), ExpectText(S::kSensorCombo, "")};
    auto device = MakeMemoryDevice();
    Run(c, *device);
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
        device.SetAbility(150, Ability150(0x04, 0, 0));
        device.SetRecord(S::kCommand, -1, FactoryRecord(0, 0));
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
