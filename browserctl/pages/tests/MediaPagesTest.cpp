// The output mode page and the video password dialog: the overlay bits
// with and without digital channels (byte diffs of the writes), a failed
// reading, and the password dialog's channel rows and view type.

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgMarginCfg.h"
#include "browserctl/pages/media/CDlgOutModeCfg.h"
#include "browserctl/pages/media/CDlgSetVideoPWD.h"
#include "browserctl/pages/tests/DevsimDevice.h"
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
        PageCase c =
            OutModeCase("no digital channels: their checks disabled, written back as read", 0);
        c.shown = {
            ExpectChecked(719, true),   ExpectChecked(720, false), ExpectChecked(1007, true),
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
    EXPECT_EQ(
        driver.RunModal(
            dlg,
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
    EXPECT_EQ(
        driver.RunModal(cancelled,
                        [&](CDialog& d) {
                            EXPECT_NE(d.GetDlgItem(CDlgSetVideoPWD::kFirstChannel + 31), nullptr);
                            EXPECT_EQ(d.GetDlgItem(CDlgSetVideoPWD::kFirstChannel + 32), nullptr);
                            EXPECT_TRUE(driver.Click(d, IDCANCEL));
                        }),
        IDCANCEL);
    EXPECT_EQ(cancelled.m_save, 0);
}

// ---- The picture margin page ----

// Command 46: left 10, top 150 (above the range), right 30, bottom 0, the
// hidden rows 70, 80, 90, offset 0 patterned.
std::vector<uint8_t> Margins() {
    std::vector<uint8_t> r = Pattern(60, CDlgMarginCfg::kMarginSize);
    const uint32_t values[] = {10, 150, 30, 0, 70, 80, 90};
    for (size_t i = 0; i < 7; ++i) {
        ORLEX::Bytes::storeLE32(r.data() + 4 + 4 * i, values[i]);
    }
    return r;
}

int SliderAt(CWnd& page, int id) {
    return static_cast<int>(page.GetDlgItem(id)->SendMessage(TBM_GETPOS));
}

TEST_F(MediaPagesTest, PictureMarginPage) {
    auto seed = [](HarnessDevice& d) { d.SeedRecord(CDlgMarginCfg::kCmdMargin, -1, Margins()); };
    std::vector<PageCase> cases;
    {
        PageCase c;
        c.name = "a value above 100 shows as read and goes out as 100; hidden rows as read";
        c.pageId = CDlgMarginCfg::kPageId;
        c.seed = seed;
        c.shown = {ExpectText(862, "10"), ExpectText(860, "150"),    ExpectText(863, "30"),
                   ExpectText(861, "0"),  ExpectVisible(831, false), ExpectVisible(307, false),
                   ExpectText(307, "70"), ExpectEnabled(321, true)};
        c.withPage = [](CWnd& page) {
            EXPECT_EQ(SliderAt(page, 824), 100);
            EXPECT_EQ(SliderAt(page, 833), 90);
        };
        c.saveButton = 321;
        c.writes = {{CDlgMarginCfg::kCmdMargin, -1, {8}}};  // 150 -> 100
        c.progress = {"1,0", "2,50", "3,1", "1,0", "2,50", "2,100", "3,0"};
        c.boxes = kSuccess;
        c.screenshot = "margin_page";
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name =
            "250 typed moves the slider to 100 and becomes 100 on leaving; a fourth digit refused";
        c.pageId = CDlgMarginCfg::kPageId;
        c.seed = seed;
        c.edits = {TypeInto(862, "250")};
        c.withPage = [this](CWnd& page) {
            EXPECT_EQ(SliderAt(page, 826), 100);
            EXPECT_EQ(Text(page, 862), "250");
            EXPECT_TRUE(driver.Focus(page, 862));
            EXPECT_TRUE(driver.KillFocus(page, 862));
            EXPECT_EQ(Text(page, 862), "100");
            page.SetDlgItemText(863, "");
            EXPECT_TRUE(driver.Type(page, 863, "4567"));
            EXPECT_EQ(Text(page, 863), "456");
            EXPECT_EQ(SliderAt(page, 827), 100);
            // A slider moved by hand rewrites its edit.
            CWnd* slider = page.GetDlgItem(825);
            slider->SendMessage(TBM_SETPOS, TRUE, 42);
            page.SendMessage(WM_HSCROLL, TB_THUMBPOSITION,
                             reinterpret_cast<LPARAM>(slider->GetSafeHwnd()));
            EXPECT_EQ(Text(page, 861), "42");
        };
        c.saveButton = 321;
        c.writes = {{CDlgMarginCfg::kCmdMargin, -1, {4, 8, 12, 16}}};
        c.boxes = kSuccess;
        c.check = [](HarnessDevice& d) {
            const std::vector<uint8_t> r = d.Stored(CDlgMarginCfg::kCmdMargin, -1);
            EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 4), 100u);
            EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 12), 100u);
            EXPECT_EQ(ORLEX::Bytes::loadLE32(r.data() + 16), 42u);
        };
        cases.push_back(c);
    }
    {
        PageCase c;
        c.name = "a failed reading disables Save";
        c.pageId = CDlgMarginCfg::kPageId;
        c.seed = [seed](HarnessDevice& d) {
            seed(d);
            d.FailRead(CDlgMarginCfg::kCmdMargin);
        };
        c.shown = {ExpectEnabled(321, false)};
        c.progress = {"1,0", "3,0"};
        cases.push_back(c);
    }
    for (const PageCase& c : cases) {
        auto device = MakeMemoryDevice();
        Run(c, *device);
    }
}

// Both pages against devsim: an unchanged save writes back exactly what was read
// (the hidden margin rows and the record's other bytes included).
TEST_F(MediaPagesTest, PicturePagesOnDevsim) {
    const std::pair<int, uint32_t> pages[] = {
        {CDlgMarginCfg::kPageId, CDlgMarginCfg::kCmdMargin},
        {CDlgOutModeCfg::kPageId, CDlgOutModeCfg::kCmdOutMode}};
    for (auto [page, command] : pages) {
        PageCase c;
        c.name = page == CDlgMarginCfg::kPageId ? "devsim: margins saved unchanged"
                                                : "devsim: output mode saved unchanged";
        c.pageId = page;
        if (page == CDlgMarginCfg::kPageId) {
            c.shown = {ExpectText(860, "4"), ExpectText(307, "50"), ExpectText(512, "10")};
        } else {
            c.shown = {ExpectChecked(719, true), ExpectChecked(1009, true),
                       ExpectChecked(1007, false)};
        }
        c.saveButton = 321;
        c.writes = {{command, -1, {}}};
        c.boxes = {"提示|保存成功！|64"};  // the engine's Chinese texts
        c.screenshot =
            page == CDlgMarginCfg::kPageId ? "margin_page_devsim" : "outmode_page_devsim";
        DevsimDevice device("channels=4 profile=recorder,mask-rights,picture", Host().GetSafeHwnd(),
                            true);
        ASSERT_TRUE(device.ok());
        Run(c, device);
    }
}

}  // namespace
