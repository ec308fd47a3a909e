// The output mode page and the video password dialog: the overlay bits
// with and without digital channels (byte diffs of the writes), a failed
// reading, and the password dialog's channel rows and view type.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgOutModeCfg.h"
#include "browserctl/pages/media/CDlgSetVideoPWD.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageHarness.h"

namespace {

using namespace pagestest;

constexpr int kSave = 321, kRefresh = 322;
const std::vector<std::string> kSuccess = {"strTishi|SaveSucess|64"};

// Command 89 over a pattern with overlay bits 0, 2, 5 and 7 set.
std::vector<uint8_t> OutMode() {
    std::vector<uint8_t> r = Pattern(40, CDlgOutModeCfg::kOutModeSize);
    ORLEX::Bytes::storeLE32(r.data() + 4, 0xABCD0000u | 0xA5u);
    return r;
}

PageCase OutModeCase(const char* name, uint32_t digitalChannels) {
    PageCase c;
    c.name = name;
    c.pageId = CDlgOutModeCfg::kPageId;
    c.seed = [digitalChannels](HarnessDevice& d) {
        d.SeedRecord(CDlgOutModeCfg::kCmdOutMode, -1, OutMode());
        std::vector<uint8_t> a41(24, 0);
        ORLEX::Bytes::storeLE32(a41.data(), digitalChannels);
        d.SeedAbility(41, a41);
    };
    return c;
}

class MediaPagesTest : public PageHarnessTest {};

TEST_F(MediaPagesTest, OutputModePage) {
    std::vector<PageCase> cases;
    {
        PageCase c = OutModeCase("no digital channels: their checks disabled, written back as read", 0);
        c.shown = {ExpectChecked(719, true),   ExpectChecked(720, false), ExpectChecked(1007, true),
                   ExpectChecked(1010, true),  ExpectChecked(1012, true), ExpectChecked(1011, false),
                   ExpectEnabled(719, true),   ExpectEnabled(1008, true), ExpectEnabled(1009, false),
                   ExpectEnabled(1012, false), ExpectEnabled(kSave, true)};
        c.saveButton = kSave;
        c.writes = {{CDlgOutModeCfg::kCmdOutMode, -1, {}}};
        c.progress = {"1,0", "2,50", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = kSuccess;
        c.screenshot = "outmode_page";
        cases.push_back(c);
    }
    {
        PageCase c = OutModeCase("digital channels: a digital and an analog bit changed", 4);
        c.shown = {ExpectEnabled(1009, true), ExpectEnabled(1012, true)};
        c.edits = {SetCheck(720, true), SetCheck(1012, false)};
        c.saveButton = kSave;
        c.writes = {{CDlgOutModeCfg::kCmdOutMode, -1, {4}}};  // 0xA5 -> 0x27
        c.boxes = kSuccess;
        c.check = [](HarnessDevice& d) {
            EXPECT_EQ(ORLEX::Bytes::loadLE32(d.Stored(CDlgOutModeCfg::kCmdOutMode, -1).data() + 4),
                      0xABCD0027u);
        };
        cases.push_back(c);
    }
    {
        PageCase c = OutModeCase("a failed reading disables Save", 0);
        c.seed = [](HarnessDevice& d) {
            d.SeedRecord(CDlgOutModeCfg::kCmdOutMode, -1, OutMode());
            d.FailRead(CDlgOutModeCfg::kCmdOutMode);
        };
        c.shown = {ExpectEnabled(kSave, false), ExpectChecked(719, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    {
        PageCase c = OutModeCase("no analog channels: their checks disabled", 0);
        c.channels = 0;
        c.shown = {ExpectEnabled(719, false), ExpectEnabled(1008, false)};
        cases.push_back(c);
    }
    for (const PageCase& c : cases) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

CRect ChildRect(CDialog& d, int id) {
    CRect r;
    d.GetDlgItem(id)->GetWindowRect(&r);
    d.ScreenToClient(&r);
    return r;
}

TEST_F(MediaPagesTest, VideoPasswordDialog) {
    FakePageControl control;
    CDlgSetVideoPWD dlg;
    dlg.m_control = &control;
    dlg.m_channels = 17;
    dlg.m_mask = (1u << 0) | (1u << 16) | (1u << 20);  // bit 20: no such channel
    dlg.m_password = "old";
    dlg.m_viewType = 5;
    EXPECT_EQ(driver.RunModal(dlg,
                              [&](CDialog& d) {
                                  EXPECT_EQ(mfc::CUiDriver::ComboSelection(d, CDlgSetVideoPWD::kViewType), 0);
                                  EXPECT_TRUE(d.GetDlgItem(CDlgSetVideoPWD::kPassword)->GetStyle() & ES_PASSWORD);
                                  EXPECT_FALSE(mfc::CUiDriver::IsVisible(d, CDlgSetVideoPWD::kHiddenCheck));
                                  const CRect first = ChildRect(d, CDlgSetVideoPWD::kFirstChannel);
                                  const CRect sixteenth = ChildRect(d, CDlgSetVideoPWD::kFirstChannel + 15);
                                  const CRect seventeenth = ChildRect(d, CDlgSetVideoPWD::kFirstChannel + 16);
                                  EXPECT_EQ(sixteenth.left - first.left, 15 * 25);
                                  EXPECT_EQ(seventeenth.left, first.left);
                                  EXPECT_EQ(seventeenth.top - first.top, 30);
                                  EXPECT_EQ(first.Width(), 22);
                                  EXPECT_EQ(Text(d, CDlgSetVideoPWD::kFirstChannel + 16), "17");
                                  EXPECT_EQ(d.GetDlgItem(CDlgSetVideoPWD::kFirstChannel + 17), nullptr);
                                  Screenshot(d, "video_password");
                                  // A password of 20 characters keeps 16.
                                  EXPECT_EQ(Text(d, CDlgSetVideoPWD::kPassword), "old");
                                  d.SetDlgItemText(CDlgSetVideoPWD::kPassword, "");
                                  EXPECT_TRUE(driver.Type(d, CDlgSetVideoPWD::kPassword, std::string(20, 'p')));
                                  EXPECT_TRUE(driver.Click(d, CDlgSetVideoPWD::kFirstChannel + 1));
                                  EXPECT_TRUE(driver.Click(d, CDlgSetVideoPWD::kFirstChannel + 16));
                                  EXPECT_TRUE(driver.SelectCombo(d, CDlgSetVideoPWD::kViewType, 2));
                                  EXPECT_TRUE(driver.Click(d, IDOK));
                              }),
              IDOK);
    EXPECT_EQ(dlg.m_save, 1);
    EXPECT_EQ(dlg.m_password.str(), std::string(16, 'p'));
    EXPECT_EQ(dlg.m_mask, (1u << 0) | (1u << 1));
    EXPECT_EQ(dlg.m_viewType, 2);

    // Cancel: nothing comes back.
    CDlgSetVideoPWD cancelled;
    cancelled.m_channels = 40;  // clamped to 32
    EXPECT_EQ(driver.RunModal(cancelled,
                              [&](CDialog& d) {
                                  EXPECT_NE(d.GetDlgItem(CDlgSetVideoPWD::kFirstChannel + 31), nullptr);
                                  EXPECT_EQ(d.GetDlgItem(CDlgSetVideoPWD::kFirstChannel + 32), nullptr);
                                  EXPECT_TRUE(driver.Click(d, IDCANCEL));
                              }),
              IDCANCEL);
    EXPECT_EQ(cancelled.m_save, 0);
}

}  // namespace
