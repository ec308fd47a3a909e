// The IP permission, 3G and GB28181 pages through the page harness, against
// the memory device and devsim: lists, checks and prompts, saves with their
// byte diffs, injected read, re-read and write failures; devsim's own records
// in Chinese for the pictures.

#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/Net2PageCases.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;

class Net2PagesTest : public BothDevicesTest {};

TEST_F(Net2PagesTest, IpPermissionPage) {
    RunBoth(IpPermissionPageCases());
}

TEST_F(Net2PagesTest, ModemPage) {
    RunBoth(ModemPageCases());
}

TEST_F(Net2PagesTest, Gb28181Page) {
    RunBoth(Gb28181PageCases());
}

TEST_F(Net2PagesTest, DevsimDefaultsInChinese) {
    struct Shown {
        int pageId;
        std::vector<Expect> shown;
        const char* screenshot;
    };
    const Shown pages[] = {
        {37,
         {ExpectChecked(585, true), ExpectCell(547, 0, 1, "192.168.1.66"),
          ExpectCell(547, 1, 1, "10.0.0.99"), ExpectCell(547, 2, 1, "")},
         "ip_permission_devsim_chs"},
        {89,
         {ExpectChecked(585, true), ExpectSelection(305, 0), ExpectText(589, "10.64.12.7"),
          ExpectText(1188, "23")},
         "modem_3g_devsim_chs"},
        {51,
         {ExpectText(1290, "34.120.0.10"), ExpectText(1292, "5060"), ExpectSelection(1304, 1),
          ExpectText(1300, "116.397128"), ExpectText(1299, "39.916527"),
          ExpectText(592, "34020000001310000001")},
         "gb28181_devsim_chs"},
    };
    for (const Shown& p : pages) {
        DevsimDevice device("channels=4 profile=camera,name-rights", Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        PageCase c;
        c.name = p.screenshot;
        c.pageId = p.pageId;
        c.shown = p.shown;
        c.screenshot = p.screenshot;
        Run(c, device);
    }
}

}  // namespace
