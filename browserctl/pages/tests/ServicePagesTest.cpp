// The network service pages through the page harness, against the memory
// device and devsim: edits, saves with their byte diffs, and injected read,
// re-read and write failures.

#include "browserctl/pages/tests/BothDevicesTest.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/PageHarness.h"
#include "browserctl/pages/tests/ServicePageCases.h"

namespace {

using namespace pagestest;

class ServicePagesTest : public BothDevicesTest {};

TEST_F(ServicePagesTest, FtpPage) {
    RunBoth(FtpPageCases());
}

TEST_F(ServicePagesTest, UpnpPage) {
    RunBoth(UpnpPageCases());
}

TEST_F(ServicePagesTest, RtspPage) {
    RunBoth(RtspPageCases());
}

TEST_F(ServicePagesTest, P2pPage) {
    RunBoth(P2pPageCases());
}

TEST_F(ServicePagesTest, RegServerPage) {
    RunBoth(RegServerPageCases());
}

TEST_F(ServicePagesTest, OneNetPage) {
    RunBoth(OneNetPageCases());
}

TEST_F(ServicePagesTest, XingHuoMatrixPage) {
    RunBoth(MatrixPageCases());
}

TEST_F(ServicePagesTest, WifiPage) {
    RunBoth(WifiPageCases());
}

}  // namespace

namespace {

// devsim's own records of the service pages, with the engine's Chinese texts.
TEST_F(ServicePagesTest, DevsimDefaultsInChinese) {
    {
        DevsimDevice device("channels=4 profile=recorder,mask-rights,rtsp-multicast",
                            Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        PageCase c;
        c.name = "RTSP page with multicast from devsim's records";
        c.pageId = 52;
        c.shown = {ExpectText(912, "554"), ExpectText(783, "239.255.42.42"),
                   ExpectText(1064, "5004")};
        c.screenshot = "rtsp_page_devsim_chs";
        Run(c, device);
    }
    {
        DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
        ASSERT_TRUE(device.ok());
        PageCase c;
        c.name = "XingHuo matrix page from devsim's records";
        c.pageId = 57;
        c.shown = {ExpectSelection(967, 0), ExpectSelection(968, 0), ExpectChecked(970, true)};
        c.edits = {SelectItem(967, 3)};
        c.edited = {ExpectSelection(968, 3)};
        c.screenshot = "xinghuo_matrix_devsim_chs";
        Run(c, device);
    }
    DevsimDevice device("channels=4 profile=recorder,mask-rights", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    PageCase c;
    c.name = "FTP page from devsim's records";
    c.pageId = 50;
    c.shown = {ExpectText(589, "ftp.example.com"), ExpectText(588, "21"),
               ExpectText(821, "/record"), ExpectText(822, "128"), ExpectChecked(614, true)};
    c.edits = {SelectItem(305, 1)};
    c.edited = {ExpectText(821, "/picture"), ExpectChecked(614, false), ExpectEnabled(822, false)};
    c.screenshot = "ftp_page_devsim_chs";
    Run(c, device);
}

}  // namespace
