// The disk-information and restore-defaults pages through the page harness,
// on the memory device and on devsim.

#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/SysPageCases.h"

namespace {

using namespace pagestest;

class SysPagesTest : public PageHarnessTest {};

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
