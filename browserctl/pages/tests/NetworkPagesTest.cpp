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
            // Ability 35 offered (the PPPoE rows make it fail where they want the older record).
            DevsimDevice device("channels=4 profile=recorder,mask-rights,pppoe-extended",
                                Host().GetSafeHwnd());
            ASSERT_TRUE(device.ok());
            Run(c, device);
        }
    }
};

TEST_F(NetworkPagesTest, NtpPage) {
    RunBoth(NtpPageCases());
}

TEST_F(NetworkPagesTest, NetworkPage) {
    RunBoth(NetworkPageCases());
}

TEST_F(NetworkPagesTest, DnsPage) {
    RunBoth(DnsPageCases());
}

TEST_F(NetworkPagesTest, DdnsPage) {
    RunBoth(DdnsPageCases());
}

TEST_F(NetworkPagesTest, MultiDdnsPage) {
    RunBoth(MultiDdnsPageCases());
}

TEST_F(NetworkPagesTest, PppoePage) {
    RunBoth(PppoePageCases());
}

TEST_F(NetworkPagesTest, MailPage) {
    RunBoth(MailPageCases());
}

}  // namespace
