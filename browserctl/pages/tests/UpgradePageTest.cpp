// The firmware upgrade page on devsim: a whole upgrade whose file devsim stores
// with the file's SHA-256, ending with CloseIE(4); the confirmation answered no
// and refused files sending nothing; a start the device refuses; a failure
// while the device writes; and a device that falls silent, given up after 31
// ticks of the stall timer with text 251 and CloseIE(10).

#include <Poco/DigestEngine.h>
#include <Poco/SHA2Engine.h>

#include <string>

#include "browserctl/pages/system/CDlgUpgrade.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "platform/mfc/CProgressCtrl.h"
#include "testing/Files.h"
#include "testing/TempDir.h"
#include "testing/Wait.h"
#include "tools/devsim/SimDevice.h"
#include "tools/devsim/Simulator.h"

namespace {

using namespace pagestest;

constexpr int kPath = 647, kUpgrade = 780, kProgress = 297;

std::string Sha256(const std::string& data) {
    Poco::SHA2Engine sha(Poco::SHA2Engine::SHA_256);
    sha.update(data.data(), data.size());
    return Poco::DigestEngine::digestToHex(sha.digest());
}

// A package of 200000 bytes that starts with 55.
std::string Firmware() {
    std::string data(200000, '\0');
    for (size_t i = 0; i < data.size(); ++i) {
        data[i] = static_cast<char>((i * 31 + 7) & 0xFF);
    }
    data[0] = 0x55;
    return data;
}

int Position(CWnd& page) {
    return static_cast<CProgressCtrl*>(mfc::CUiDriver::Item(page, kProgress))->GetPos();
}

class UpgradePageTest : public PageHarnessTest {
protected:
    PageCase Upgrade(const char* name, const std::string& file) {
        PageCase c;
        c.name = name;
        c.pageId = CDlgUpgrade::kPageId;
        c.edits = {PasteInto(kPath, file), ClickOn(kUpgrade)};
        return c;
    }

    // Pumps the page's posts until its upgrade ends (bounded).
    bool UntilIdle(CWnd& page) {
        auto& upgrade = static_cast<CDlgUpgrade&>(page);
        return orlextest::waitFor(
            [&] {
                driver.PumpUntilIdle();
                return !upgrade.Running();
            },
            20000);
    }

    void Faults(DevsimDevice& device, const std::vector<std::string>& faults) {
        std::string error;
        EXPECT_TRUE(device.Simulator().faults().replace(faults, &error)) << error;
    }

    static std::string Requests(DevsimDevice& device) {
        std::string all;
        for (const std::string& r : device.NewRequests()) {
            all += r + "\n";
        }
        return all;
    }

    orlextest::TempDir m_dir;
};

TEST_F(UpgradePageTest, AWholeUpgradeIsStoredAsSent) {
    const std::string file = m_dir.path() + "/fw.UFG";
    const std::string data = Firmware();
    ASSERT_TRUE(orlextest::writeFile(file, data));
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    PageCase c = Upgrade("sent, written, done", file);
    c.seed = [&](HarnessDevice&) {
        driver.Prompter().Answer(IDYES);
        driver.Prompter().Answer(IDOK);
    };
    c.edited = {ExpectEnabled(kUpgrade, false)};
    c.withPage = [&](CWnd& page) {
        ASSERT_TRUE(UntilIdle(page));
        EXPECT_EQ(Position(page), 100);
        EXPECT_TRUE(mfc::CUiDriver::IsEnabled(page, kUpgrade));
    };
    c.boxes = {"|T172|0", "|T250|0"};
    c.check = [&](HarnessDevice&) {
        EXPECT_EQ(device.CloseCodes(), std::vector<int>{4});
        std::lock_guard<std::mutex> lock(device.Simulator().device(0).mutex);
        EXPECT_EQ(device.Simulator().device(0).lastUpgradeSha256, Sha256(data));
        EXPECT_EQ(device.Simulator().device(0).lastUpgradeSize, data.size());
    };
    Run(c, device);
}

TEST_F(UpgradePageTest, NothingIsSentWithoutAYesAndAGoodFile) {
    const std::string good = m_dir.path() + "/fw.ufg";
    const std::string bad = m_dir.path() + "/bad.ufg";
    ASSERT_TRUE(orlextest::writeFile(good, Firmware()));
    ASSERT_TRUE(orlextest::writeFile(bad, std::string("\xAE\xB2\xB1\x00 more", 9)));
    struct Row {
        const char* name;
        std::string file;
        int answer;
        std::vector<std::string> boxes;
    } rows[] = {
        {"answered no", good, IDNO, {"|T172|0"}},
        {"a refused file", bad, IDYES, {"|T172|0", "|T339|0"}},
        {"another extension", m_dir.path() + "/fw.bin", IDYES, {"|T172|0"}},
        {"a short path", "a.uf", IDYES, {}},
    };
    for (const Row& r : rows) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        PageCase c = Upgrade(r.name, r.file);
        c.seed = [&](HarnessDevice&) {
            driver.Prompter().Answer(r.answer);
            driver.Prompter().Answer(IDOK);
        };
        c.boxes = r.boxes;
        c.check = [&](HarnessDevice&) {
            EXPECT_EQ(Requests(device).find("upgrade-start"), std::string::npos);
            EXPECT_TRUE(device.CloseCodes().empty());
        };
        Run(c, device);
    }
}

TEST_F(UpgradePageTest, RefusedFailedAndStalledUpgrades) {
    const std::string file = m_dir.path() + "/fw.ufg";
    ASSERT_TRUE(orlextest::writeFile(file, Firmware()));
    {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Faults(device, {"sdk-upgrade-refuse@0"});
        PageCase c = Upgrade("the device refuses the start", file);
        c.seed = [&](HarnessDevice&) {
            driver.Prompter().Answer(IDYES);
            driver.Prompter().Answer(IDOK);
        };
        c.edited = {ExpectEnabled(kUpgrade, true)};
        c.withPage = [&](CWnd& page) { EXPECT_FALSE(static_cast<CDlgUpgrade&>(page).Running()); };
        c.boxes = {"|T172|0", "|T251|0"};
        c.check = [&](HarnessDevice&) { EXPECT_TRUE(device.CloseCodes().empty()); };
        Run(c, device);
    }
    {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Faults(device, {"sdk-upgrade-fail=30@0"});
        PageCase c = Upgrade("the device fails while writing", file);
        c.seed = [&](HarnessDevice&) { driver.Prompter().Answer(IDYES); };
        c.withPage = [&](CWnd& page) {
            ASSERT_TRUE(UntilIdle(page));
            EXPECT_EQ(Position(page), 60);  // the device's 20 % of writing
        };
        c.boxes = {"|T172|0", "|T251|0"};
        c.check = [&](HarnessDevice&) { EXPECT_EQ(device.CloseCodes(), std::vector<int>{10}); };
        Run(c, device);
    }
    {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Faults(device, {"sdk-upgrade-stall=60@0"});
        PageCase c = Upgrade("the device falls silent at 60 %", file);
        c.seed = [&](HarnessDevice&) { driver.Prompter().Answer(IDYES); };
        c.withPage = [&](CWnd& page) {
            // Writing reaches 50 % of the device (75 on the bar), then nothing comes.
            ASSERT_TRUE(orlextest::waitFor(
                [&] {
                    driver.PumpUntilIdle();
                    return Position(page) == 75;
                },
                20000));
            Screenshot(*page.GetParent(), "upgrade_page_writing");
            for (int tick = 0; tick < CDlgUpgrade::kStallTicks; ++tick) {
                EXPECT_TRUE(driver.FireTimer(page, CDlgUpgrade::kStallTimer));
            }
            EXPECT_TRUE(static_cast<CDlgUpgrade&>(page).Running());  // 30 ticks are allowed
            EXPECT_TRUE(driver.FireTimer(page, CDlgUpgrade::kStallTimer));
            EXPECT_FALSE(static_cast<CDlgUpgrade&>(page).Running());
            EXPECT_TRUE(mfc::CUiDriver::IsEnabled(page, kUpgrade));
        };
        c.boxes = {"|T172|0", "|T251|0"};
        c.check = [&](HarnessDevice&) { EXPECT_EQ(device.CloseCodes(), std::vector<int>{10}); };
        Run(c, device);
    }
}

}  // namespace
