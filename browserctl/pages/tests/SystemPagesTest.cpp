// The version-information and auto-maintenance pages through the page
// harness: both forms of the version page, the maintenance page's lists,
// days and no-video restart, saves with their byte diffs, and injected read
// and write failures.

#include <map>
#include <string>
#include <vector>

#include "browserctl/pages/system/CDlgAutoMan.h"
#include "browserctl/pages/system/CDlgVerInfo.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/SystemPageCases.h"

namespace {

using namespace pagestest;

class SystemPagesTest : public PageHarnessTest {};

TEST_F(SystemPagesTest, VersionPage) {
    for (const PageCase& c : VersionPageCases()) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

TEST_F(SystemPagesTest, AutoMaintenancePage) {
    for (const PageCase& c : AutoMaintenanceCases()) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

// The same rows against devsim: a recorder reached through the engine and the adapter.
TEST_F(SystemPagesTest, VersionPageOnDevsim) {
    for (const PageCase& c : VersionPageCases()) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

TEST_F(SystemPagesTest, AutoMaintenancePageOnDevsim) {
    for (const PageCase& c : AutoMaintenanceCases()) {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

}  // namespace
