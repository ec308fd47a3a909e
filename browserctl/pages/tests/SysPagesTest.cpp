// The disk-information and restore-defaults pages through the page harness,
// on the memory device and on devsim.

#include <cstdlib>
#include <string>

#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/DiskCtlCases.h"
#include "browserctl/pages/tests/GeneralPageCases.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/SysPageCases.h"
#include "testing/TempDir.h"

namespace {

using namespace pagestest;

using SysPagesTest = DocumentsHarnessTest;

TEST_F(SysPagesTest, DiskInfoPage) {
    for (const PageCase& c : DiskInfoCases()) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(SysPagesTest, DiskInfoPageOnDevsim) {
    for (const PageCase& c : DiskInfoCases()) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

TEST_F(SysPagesTest, RestorePage) {
    for (const PageCase& c : RestoreCases(driver.Prompter(), m_folder)) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(SysPagesTest, RestorePageOnDevsim) {
    for (const PageCase& c : RestoreCases(driver.Prompter(), m_folder)) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

// Export and import through devsim: the records of the exported file come back.
TEST_F(SysPagesTest, ImportRestoresTheExportedRecords) {
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    const std::vector<uint8_t> before = device.Stored(10, -1);
    const std::string file = m_folder + "/round.coi";
    PageCase c;
    c.name = "export, change, import";
    c.pageId = 24;
    c.seed = [&](HarnessDevice&) {
        driver.Prompter().Answer(IDOK, file);
        driver.Prompter().Answer(IDOK);
        driver.Prompter().Answer(IDOK, file);
    };
    c.edits = {ClickOn(611)};
    c.beforeSave = [](HarnessDevice& d) { d.SeedRecord(10, -1, std::vector<uint8_t>(20, 9)); };
    c.saveButton = 613;
    c.boxes = {"||0", "|T288|64", "||0", "|T349|0", "|T288|64"};
    c.check = [&](HarnessDevice& d) {
        EXPECT_EQ(d.Stored(10, -1), before);
        EXPECT_EQ(d.CloseCodes(), std::vector<int>{8});
    };
    Run(c, device);
}

TEST_F(SysPagesTest, GeneralPage) {
    for (const PageCase& c : GeneralPageCases(driver)) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(SysPagesTest, DiskManagementPage) {
    for (const PageCase& c : DiskCtlNewerCases(driver)) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
    for (const PageCase& c : DiskCtlOlderCases(driver)) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(SysPagesTest, DiskManagementPageOnDevsim) {
    for (const PageCase& c : DiskCtlNewerCases(driver)) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
    for (const PageCase& c : DiskCtlOlderCases(driver)) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

TEST_F(SysPagesTest, GeneralPageOnDevsim) {
    for (const PageCase& c : GeneralPageCases(driver, true)) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

// The general page with the engine's Chinese texts, newer form, devsim's own records.
TEST_F(SysPagesTest, GeneralPageOnDevsimWithTexts) {
    PageCase c;
    c.name = "the recorder's general page";
    c.pageId = 6;
    c.shown = {ExpectVisible(319, true), ExpectEnabled(321, true)};
    c.progress = {"1,0", "2,50", "2,100", "3,0"};
    c.screenshot = "general_page_devsim";
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

// A decoder on devsim: no disk-full row, its output video formats instead of the standard.
TEST_F(SysPagesTest, GeneralPageOfADecoderOnDevsim) {
    PageCase c;
    c.name = "the decoder's general page";
    c.pageId = 6;
    c.shown = {ExpectVisible(318, false), ExpectVisible(336, true), ExpectText(336, "1080P@25fps"),
               ExpectVisible(319, false)};
    c.screenshot = "general_page_decoder_devsim";
    DevsimDevice device("channels=4 profile=decoder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    Run(c, device);
}

// devsim's own disks (the kq410 profile) with the engine's Chinese texts.
TEST_F(SysPagesTest, DiskInfoPageOnDevsimDefaults) {
    for (bool newer : {true, false}) {
        PageCase c;
        c.name = newer ? "the profile's two disks" : "the profile's disk state";
        c.pageId = 3;
        c.seed = [newer](HarnessDevice& d) {
            d.SeedAbility(53, {static_cast<uint8_t>(newer ? 1 : 0)});
        };
        if (newer) {
            c.shown = {ExpectCell(302, 0, 3, "1200GB/2TB"), ExpectCell(302, 1, 3, "900GB/1500GB"),
                       ExpectCell(302, 2, 3, "300GB/500GB"), ExpectCell(302, 3, 3, "800GB/1TB"),
                       ExpectCell(302, 4, 3, "800GB/1TB")};
            c.screenshot = "disk_info_page_devsim";
        } else {
            c.shown = {ExpectCell(302, 0, 3, "2048000/3096576MB"),
                       ExpectCell(302, 3, 3, "819200/1048576MB")};
        }
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

}  // namespace
