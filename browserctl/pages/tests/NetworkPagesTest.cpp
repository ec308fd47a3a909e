// The network pages through the page harness, against the memory device and
// devsim: both record forms, edits, saves with their byte diffs, prompts
// answered both ways, and injected read, re-read and write failures.

#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/NetworkPageCases.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;

class NetworkPagesTest : public PageHarnessTest {
protected:
    void RunBoth(const std::vector<PageCase>& cases) {
        for (const PageCase& c : cases) {
            auto device = MakeMemoryDevice();
            Run(c, *device);
        }
        for (const PageCase& c : cases) {
            DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd());
            ASSERT_TRUE(device.ok());
            Run(c, device);
        }
    }
};

TEST_F(NetworkPagesTest, NtpPage) {
    RunBoth(NtpPageCases());
}

}  // namespace
