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
    void RunBoth(std::vector<PageCase> cases) {
        for (PageCase& c : cases) {
            if (!c.check) {
                c.check = Closes({});
            }
        }
        for (const PageCase& c : cases) {
            auto device = MakeMemoryDevice(true);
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

namespace {

// devsim's own records of the network pages, drawn from the device line, with
// the engine's Chinese texts: an older device with two cards, and a newer one.
TEST_F(NetworkPagesTest, DevsimDefaultsInChinese) {
    {
        DevsimDevice device(
            "channels=4 ip=192.168.7.64 mask=255.255.255.0 gateway=192.168.7.1 "
            "profile=recorder,mask-rights,older-records,two-cards",
            Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        PageCase c;
        c.name = "older network page from devsim's records";
        c.pageId = 11;
        c.shown = {ExpectText(555, "192.168.7.64"), ExpectText(558, "192.168.7.1"),
                   ExpectText(561, "kq410-page-test"), ExpectText(563, "34567")};
        c.edits = {SelectItem(550, 1)};
        c.edited = {ExpectText(555, "10.0.0.10"), ExpectChecked(551, true)};
        c.screenshot = "network_page_devsim_chs";
        Run(c, device);
    }
    {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        PageCase c;
        c.name = "newer e-mail page from devsim's records";
        c.pageId = 12;
        c.shown = {ExpectText(586, "smtp.example.com"), ExpectText(598, "ops@example.com"),
                   ExpectChecked(1124, true), ExpectChecked(1125, false)};
        c.screenshot = "mail_page_devsim_chs";
        Run(c, device);
    }
}

}  // namespace
