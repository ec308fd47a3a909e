// The older platform pages (Bell, Mega, management platform, Shenyan) through
// the page harness on the in-memory device and devsim: the confirmation both
// ways, the close codes only after a good write, the Mega switch bits, the
// change test, the port limits, and the one Bell object for two platform ids.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/core/CCtl.h"
#include "browserctl/pages/engine/FieldCodec.h"
#include "browserctl/pages/frame/CDlgConfig.h"
#include "browserctl/pages/platform/CDlgPlatBellCfg.h"
#include "browserctl/pages/platform/CDlgPlatKQ630Cfg.h"
#include "browserctl/pages/platform/CDlgPlatMegaCfg.h"
#include "browserctl/pages/platform/CDlgPlatShenyanCfg.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/PageTestSupport.h"
#include "browserctl/pages/tests/PlatformSeeds.h"

namespace {

using namespace pagestest;
using Bytes = std::vector<uint8_t>;

const std::string kSaved = "strTishi|SaveSucess|64";
const std::string kFailed = "Error|SaveFail|16";
const std::vector<std::string> kRefreshed = {"1,0", "2,50", "2,100", "3,0"};
const std::vector<std::string> kWritten = {"1,0", "2,100", "3,1"};

struct OlderPage {
    const char* name;
    int pageId;
    const pages::PageDescription& description;
    uint32_t command;
    int channel;
    int closeCode;
};
const OlderPage kBell{"Bell", 45, CDlgPlatBellCfg::PageDescription(), 219, 550, 12};
const OlderPage kMega{"Mega", 46, CDlgPlatMegaCfg::PageDescription(), 65, -1, 12};
const OlderPage kKq630{"management", 48, CDlgPlatKQ630Cfg::PageDescription(), 66, -1, 12};
const OlderPage kShenyan{"Shenyan", 49, CDlgPlatShenyanCfg::PageDescription(), 67, -1, 13};

class PlatformOlderPagesTest : public PageHarnessTest {
protected:
    template <typename F>
    void OnBoth(F run) {
        {
            SCOPED_TRACE("memory");
            auto device = MakeMemoryDevice(true);
            run(*device, "|T350|0");
        }
        {
            SCOPED_TRACE("devsim");
            DevsimDevice device("channels=4 profile=recorder,mask-rights,platform",
                                Host().GetSafeHwnd());
            ASSERT_TRUE(device.ok());
            run(device, "|T350|0");
        }
    }
    static PageCase Base(const OlderPage& p, const Bytes& seed) {
        PageCase c;
        c.name = p.name;
        c.pageId = p.pageId;
        c.seed = [p, seed](HarnessDevice& d) { d.SeedRecord(p.command, p.channel, seed); };
        return c;
    }
};

TEST_F(PlatformOlderPagesTest, ConfirmedSavesCloseOnlyAfterAGoodWrite) {
    struct Row {
        const OlderPage& page;
        int edit;
        int offset;  // of the edited text field
    };
    const Row rows[] = {
        {kBell, 592, 672}, {kMega, 591, 56}, {kKq630, 592, 44}, {kShenyan, 800, 76}};
    enum class Outcome { Yes, No, WriteFails };
    for (const Row& row : rows) {
        for (Outcome o : {Outcome::Yes, Outcome::No, Outcome::WriteFails}) {
            SCOPED_TRACE(std::string(row.page.name) + " " + std::to_string(static_cast<int>(o)));
            OnBoth([&](HarnessDevice& device, const std::string& confirm) {
                const Bytes seed = CleanRecord(row.page.description, row.page.pageId);
                PageCase c = Base(row.page, seed);
                c.shown = {ExpectText(row.edit, "f" + std::to_string(row.offset)),
                           ExpectEnabled(321, true)};
                c.edits = {PasteInto(row.edit, "abc")};
                c.saveButton = 321;
                c.answers = {o == Outcome::No ? IDNO : IDYES};
                c.boxes = {confirm};
                if (o == Outcome::No) {
                    // The change-test pages report the start of the save before asking.
                    c.progress = kRefreshed;
                    if (row.page.pageId == 48 || row.page.pageId == 49) {
                        c.progress.insert(c.progress.begin(), "1,0");
                    }
                    c.afterSave = {ExpectText(row.edit, "f" + std::to_string(row.offset))};
                } else {
                    c.writes = {
                        {row.page.command, row.page.channel,
                         Diff(seed, PutText(seed, static_cast<size_t>(row.offset), 8, "abc"))}};
                    c.boxes.push_back(o == Outcome::Yes ? kSaved : kFailed);
                    if (o == Outcome::WriteFails) {
                        c.beforeSave = [&row](HarnessDevice& d) { d.FailWrite(row.page.command); };
                    }
                }
                const int code = row.page.closeCode;
                c.check = [o, code](HarnessDevice& d) {
                    EXPECT_EQ(d.CloseCodes(),
                              o == Outcome::Yes ? std::vector<int>{code} : std::vector<int>{});
                };
                Run(c, device);
            });
        }
    }
}

TEST_F(PlatformOlderPagesTest, MegaSwitchBitsKeepTheOthers) {
    OnBoth([&](HarnessDevice& device, const std::string& confirm) {
        Bytes seed = CleanRecord(kMega.description, 46);
        ORLEX::Bytes::storeLE16(seed.data() + 154, 0xF0F6);  // network, pre-recording on
        PageCase c = Base(kMega, seed);
        c.shown = {ExpectChecked(719, false), ExpectChecked(601, true), ExpectChecked(721, true),
                   ExpectChecked(722, false)};
        c.edits = {SetCheck(719, true), SetCheck(601, false), SetCheck(721, false),
                   SetCheck(722, true)};
        c.saveButton = 321;
        c.answers = {IDYES};
        c.boxes = {confirm, kSaved};
        c.progress = kWritten;
        c.writes = {{65, -1, {154}}};
        c.screenshot = "platform_mega";
        Run(c, device);
        EXPECT_EQ(ORLEX::Bytes::loadLE16(device.Stored(65, -1).data() + 154), 0xF0F9);
    });
}

TEST_F(PlatformOlderPagesTest, ChangeTestOfShenyanAndManagementPages) {
    struct Row {
        const OlderPage& page;
        int password;
        int passwordAt;
    };
    for (const Row& row : {Row{kShenyan, 309, 132}, Row{kKq630, 593, 76}}) {
        SCOPED_TRACE(row.page.name);
        OnBoth([&](HarnessDevice& device, const std::string& confirm) {
            const Bytes seed = CleanRecord(row.page.description, row.page.pageId);
            {
                PageCase c = Base(row.page, seed);
                c.name = "unchanged: refreshed, nothing asked or written";
                c.saveButton = 321;
                c.progress = {"1,0", "1,0", "2,50", "2,100", "3,0"};
                Run(c, device);
            }
            {
                PageCase c = Base(row.page, seed);
                c.name = "only the password changed: asked, written";
                c.edits = {PasteInto(row.password, "pw")};
                c.saveButton = 321;
                c.answers = {IDYES};
                c.boxes = {confirm, kSaved};
                c.writes = {
                    {row.page.command, -1,
                     Diff(seed, PutText(seed, static_cast<size_t>(row.passwordAt), 8, "pw"))}};
                Run(c, device);
            }
        });
    }
}

TEST_F(PlatformOlderPagesTest, PortLimitsOnLeaving) {
    struct Row {
        const OlderPage& page;
        const char* typed;
        const char* shown;
    };
    const Row rows[] = {{kShenyan, "0", "1"}, {kKq630, "70000", "65535"}, {kKq630, "0", "1"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.page.name) + " " + row.typed);
        auto device = MakeMemoryDevice();
        PageCase c = Base(row.page, CleanRecord(row.page.description, row.page.pageId));
        c.edits = {PasteInto(837, row.typed), LeaveControl(837)};
        c.edited = {ExpectText(837, row.shown)};
        Run(c, *device);
    }
}

// One Bell object for pages 45 and 98: each showing reads its platform id; after
// a failed read Save stays disabled, so one platform's values never reach the other.
TEST_F(PlatformOlderPagesTest, BellPagesReadTheirPlatformIds) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights,platform", Host().GetSafeHwnd(),
                        true);
    ASSERT_TRUE(device.ok());
    CDlgConfig window;
    uint8_t mode = 0;
    int returned = 0;
    ASSERT_EQ(device.Engine().QueryDevAbility(device.Login(), 40, &mode, 1, &returned), 1);
    uint8_t rights[32] = {};
    device.Engine().QueryDevAbility(device.Login(), 51, rights, sizeof(rights), &returned);
    window.SetMaskMode(rights);
    uint8_t info[CDlgConfig::kDeviceInfoBytes] = {};
    info[52] = 4;
    window.SetDeviceInfo(info);
    window.SetLogin(device.Login());
    window.SetControl(&device.Control());
    ASSERT_TRUE(driver.OpenModeless(window, CDlgConfig::IDD));
    driver.PumpUntilIdle();
    window.ShowPage(45);
    driver.PumpUntilIdle();
    EXPECT_EQ(Text(*window.CurrentPage(), 590), "SN20260001");
    Screenshot(window, "devsim_platform_bell");
    window.ShowPage(98);
    driver.PumpUntilIdle();
    EXPECT_EQ(window.FixedPage(98), window.FixedPage(45));
    EXPECT_EQ(Text(*window.CurrentPage(), 590), "SN20260002");
    EXPECT_TRUE(window.CurrentPage()->GetDlgItem(321)->IsWindowEnabled());
    device.FailRead(219);
    window.ShowPage(45);
    driver.PumpUntilIdle();
    EXPECT_FALSE(window.CurrentPage()->GetDlgItem(321)->IsWindowEnabled());
    for (int id : {46, 48, 49}) {
        device.ClearFaults();
        window.ShowPage(id);
        driver.PumpUntilIdle();
        Screenshot(window, "devsim_platform_older_" + std::to_string(id));
    }
    window.DestroyWindow();
}

}  // namespace
