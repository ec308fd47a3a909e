// The OSD, mask and motion-grid editor headless against the memory device:
// the title drag and its limits, the grid toggles, the mask rectangles'
// creation, hit codes, deletion and conversion back, the colour choice and
// the snapshot (no file outlives it), with screenshots.

#include <sys/stat.h>

#include <string>
#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgCodeCfgColor.h"
#include "browserctl/pages/media/CDlgCodeCfgView.h"
#include "platform/mfc/CDateTimeCtrl.h"
#include "browserctl/pages/media/EncodingRecords.h"
#include "browserctl/pages/media/OsdViewGeometry.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

namespace gv = media::osdview;
using ORLEX::Bytes::loadLE32;
using ORLEX::Bytes::storeLE32;

class OsdEditorTest : public pagestest::PagesUiTest {
protected:
    void Prepare(CDlgCodeCfgView& dlg, int mode) {
        dlg.m_control = &control;
        dlg.m_login = 5;
        dlg.m_mode = mode;
        dlg.m_channel = 2;
    }
    static int TitleAt(const CDlgCodeCfgView& d, size_t at) {
        return static_cast<int>(loadLE32(d.m_title.data() + at));
    }
    static CRect LabelRect(CDialog& d) {
        CRect r;
        d.GetDlgItem(CDlgCodeCfgView::kTitleLabel)->GetWindowRect(&r);
        d.ScreenToClient(&r);
        return r;
    }
    pagestest::FakePageControl control;
};

TEST_F(OsdEditorTest, TitleStartsWithinTheLimitsAndDragsToTheCorner) {
    CDlgCodeCfgView dlg;
    Prepare(dlg, CDlgCodeCfgView::kTimeTitle);
    storeLE32(dlg.m_title.data() + 0, 0x123456);  // front = back: front becomes the inverse
    storeLE32(dlg.m_title.data() + 4, 0x123456);
    storeLE32(dlg.m_title.data() + 8, 8191);
    storeLE32(dlg.m_title.data() + 12, 8191);
    storeLE32(dlg.m_title.data() + 16, 77);
    // The colour chooser answers the back colour: refused, the inverse is taken.
    driver.Prompter().SetResponder([](mfc::PromptRequest& r) {
        if (r.kind == mfc::PromptRequest::Colour) {
            r.colour = 0x123456;
            return IDOK;
        }
        return IDCANCEL;
    });
    EXPECT_EQ(driver.RunModal(
                  dlg,
                  [&](CDialog& d) {
                      auto& v = static_cast<CDlgCodeCfgView&>(d);
                      const CPoint most = gv::MaxTitlePosition(v.Area());
                      const CRect label = LabelRect(d);
                      EXPECT_EQ(label.TopLeft(), most);
                      EXPECT_LE(label.right, v.Area().right);
                      EXPECT_EQ(Text(d, CDlgCodeCfgView::kTitleLabel), "str_SHIJIANBIAOTI");
                      EXPECT_TRUE(driver.Click(d, CDlgCodeCfgView::kFrontColour));
                      Screenshot(d, "osd-title");
                      // The label's back colour fills it from the first paint.
                      CImage shot;
                      ASSERT_EQ(
                          shot.Load((std::string(PAGES_SCREENSHOT_DIR) + "/osd-title.png").c_str()),
                          0);
                      EXPECT_EQ(shot.GetPixel(label.left + 1, label.top + 1),
                                static_cast<COLORREF>(0x123456));
                      // Far past the top-left corner: the label stops at the area.
                      const CPoint grip(label.left + 5, label.top + 5);
                      EXPECT_TRUE(driver.Drag(d, grip, CPoint(-50, -50)));
                      EXPECT_EQ(LabelRect(d).TopLeft(), v.Area().TopLeft());
                      EXPECT_TRUE(driver.Click(d, IDOK));
                  }),
              IDOK);
    EXPECT_EQ(TitleAt(dlg, 0), 0xFFFFFF - 0x123456);  // the chooser's equal colour refused
    EXPECT_EQ(TitleAt(dlg, 4), 0x123456);
    EXPECT_EQ(TitleAt(dlg, 8), 0);
    EXPECT_EQ(TitleAt(dlg, 12), 0);
    EXPECT_EQ(TitleAt(dlg, 16), 0);  // right and bottom cleared by the drag
    ASSERT_EQ(driver.Prompter().Count(), 1u);
}

TEST_F(OsdEditorTest, GridCellsToggleOncePerDrag) {
    CDlgCodeCfgView dlg;
    Prepare(dlg, CDlgCodeCfgView::kMotionGrid);
    dlg.m_rows = 18;
    dlg.m_columns = 22;
    dlg.m_grid[0] = 1;            // (0, 0) set: the drag clears it
    dlg.m_grid[32 * 20 + 5] = 1;  // beyond the rows: not used, kept
    EXPECT_EQ(driver.RunModal(dlg,
                              [&](CDialog& d) {
                                  auto& v = static_cast<CDlgCodeCfgView&>(d);
                                  const CSize cell = gv::CellSize(v.Area(), 18, 22);
                                  auto centre = [&](int c, int r) {
                                      return CPoint(v.Area().left + 1 + c * cell.cx + cell.cx / 2,
                                                    v.Area().top + 1 + r * cell.cy + cell.cy / 2);
                                  };
                                  // Out to (2, 1) and back to (0, 0): each cell once.
                                  EXPECT_TRUE(driver.MouseDown(d, centre(0, 0)));
                                  EXPECT_TRUE(driver.MouseMove(d, centre(2, 1), MK_LBUTTON));
                                  EXPECT_TRUE(driver.MouseMove(d, centre(0, 0), MK_LBUTTON));
                                  EXPECT_TRUE(driver.MouseUp(d, centre(0, 0)));
                                  // Beyond the picture: clamped to the last cell.
                                  EXPECT_TRUE(driver.ClickAt(
                                      d, CPoint(v.Area().right + 3, v.Area().bottom - 1)));
                                  Screenshot(d, "osd-grid");
                                  EXPECT_TRUE(driver.Click(d, IDOK));
                              }),
              IDOK);
    std::vector<int> set;
    for (int i = 0; i < 32 * 32; ++i) {
        if (dlg.m_grid[static_cast<size_t>(i)] != 0) {
            set.push_back(i);
        }
    }
    EXPECT_EQ(set, (std::vector<int>{1, 2, 32, 33, 34, 32 * 17 + 21, 32 * 20 + 5}));

    // No rows: nothing toggles.
    CDlgCodeCfgView empty;
    Prepare(empty, CDlgCodeCfgView::kMotionGrid);
    empty.m_columns = 22;
    driver.RunModal(empty, [&](CDialog& d) {
        EXPECT_TRUE(driver.Drag(d, CPoint(20, 20), CPoint(200, 150)));
        EXPECT_TRUE(driver.Click(d, IDOK));
    });
    for (uint8_t b : empty.m_grid) {
        ASSERT_EQ(b, 0);
    }
}

TEST_F(OsdEditorTest, MaskRectanglesAreDrawnSelectedDeletedAndConvertedBack) {
    CDlgCodeCfgView dlg;
    Prepare(dlg, CDlgCodeCfgView::kMasks);
    auto region = [&](int i) {
        return dlg.m_mask.data() + media::mr::kRegions + i * media::mr::kRegionSize;
    };
    // Region 2 shown at (1000, 2000)-(4000, 5000); regions 1, 3, 4 hidden with old coordinates.
    storeLE32(region(1), 1000);
    storeLE32(region(1) + 4, 2000);
    storeLE32(region(1) + 8, 4000);
    storeLE32(region(1) + 12, 5000);
    region(1)[media::mr::kShow] = 1;
    storeLE32(region(3), 333);
    const std::vector<uint8_t> before(dlg.m_mask.begin(), dlg.m_mask.end());
    CRect area;
    EXPECT_EQ(driver.RunModal(
                  dlg,
                  [&](CDialog& d) {
                      auto& v = static_cast<CDlgCodeCfgView&>(d);
                      area = v.Area();
                      const CRect shown = v.MaskRect(1);
                      EXPECT_EQ(shown.left, area.left + area.Width() * 1000 / 8191);
                      EXPECT_EQ(shown.bottom, area.top + area.Height() * 5000 / 8191);
                      // A click in the picture makes a zero-size rectangle in region 1 ...
                      EXPECT_TRUE(driver.ClickAt(d, CPoint(area.left + 10, area.top + 10)));
                      EXPECT_TRUE(v.MaskEnabled(0));
                      EXPECT_EQ(v.Selected(), 0);
                      EXPECT_EQ(v.HitCode(), gv::kBottomRight);
                      // ... which the next click elsewhere removes (and takes its place).
                      const CPoint far(area.right - 40, area.bottom - 40);
                      EXPECT_TRUE(driver.ClickAt(d, far));
                      EXPECT_EQ(v.MaskRect(0), CRect(far.x, far.y, far.x, far.y));
                      // Pressing on it again and dragging sizes it, clamped to the picture.
                      EXPECT_TRUE(driver.Drag(d, far, CPoint(area.right + 30, area.bottom + 30)));
                      EXPECT_EQ(v.MaskRect(0), CRect(far.x, far.y, area.right, area.bottom));
                      // A press inside region 2 selects it; moving it keeps its size.
                      const CPoint in = shown.CenterPoint();
                      EXPECT_TRUE(driver.Drag(d, in, CPoint(in.x + 20, in.y + 10)));
                      EXPECT_EQ(v.Selected(), 1);
                      EXPECT_EQ(v.HitCode(), gv::kInside);
                      EXPECT_EQ(v.MaskRect(1).Width(), shown.Width());
                      EXPECT_EQ(v.MaskRect(1).left, shown.left + 20);
                      Screenshot(d, "osd-masks");
                      // A third rectangle, deleted by the DEL key.
                      EXPECT_TRUE(driver.Drag(d, CPoint(area.left + 5, area.bottom - 60),
                                              CPoint(area.left + 50, area.bottom - 30)));
                      EXPECT_EQ(v.Selected(), 2);
                      EXPECT_TRUE(driver.PressKey(d, CDlgCodeCfgView::kCapture, VK_DELETE));
                      EXPECT_FALSE(v.MaskEnabled(2));
                      EXPECT_EQ(v.Selected(), -1);
                      EXPECT_TRUE(driver.Click(d, IDOK));
                  }),
              IDOK);
    auto at = [&](int i, size_t off) { return static_cast<int>(loadLE32(region(i) + off)); };
    EXPECT_EQ(region(0)[media::mr::kShow], 1);
    EXPECT_EQ(at(0, 8), 8191);
    EXPECT_EQ(at(0, 12), 8191);
    EXPECT_EQ(at(0, 0), (area.Width() - 40) * 8191 / area.Width());
    EXPECT_EQ(region(1)[media::mr::kShow], 1);
    EXPECT_EQ(region(2)[media::mr::kShow], 0);
    EXPECT_EQ(region(3)[media::mr::kShow], 0);
    EXPECT_EQ(at(3, 0), 333);  // hidden regions keep their coordinates
    // Past the four regions nothing changed.
    const size_t tail = media::mr::kRegions + 4 * media::mr::kRegionSize;
    EXPECT_TRUE(std::equal(before.begin() + static_cast<long>(tail), before.end(),
                           dlg.m_mask.begin() + static_cast<long>(tail)));
    EXPECT_TRUE(
        std::equal(before.begin(), before.begin() + media::mr::kRegions, dlg.m_mask.begin()));

    // Clear, then Cancel: the caller's record stays.
    CDlgCodeCfgView cancelled;
    Prepare(cancelled, CDlgCodeCfgView::kMasks);
    cancelled.m_mask = dlg.m_mask;
    EXPECT_EQ(driver.RunModal(cancelled,
                              [&](CDialog& d) {
                                  auto& v = static_cast<CDlgCodeCfgView&>(d);
                                  EXPECT_TRUE(driver.Click(d, CDlgCodeCfgView::kClear));
                                  EXPECT_FALSE(v.MaskEnabled(0));
                                  EXPECT_FALSE(v.MaskEnabled(1));
                                  EXPECT_TRUE(driver.Click(d, IDCANCEL));
                              }),
              IDCANCEL);
    EXPECT_EQ(cancelled.m_mask, dlg.m_mask);
}

TEST_F(OsdEditorTest, SnapshotLoadsThePictureAndLeavesNoFile) {
    CDlgCodeCfgView dlg;
    Prepare(dlg, CDlgCodeCfgView::kMotionGrid);
    dlg.m_rows = 4;
    dlg.m_columns = 6;
    dlg.m_grid[32 + 2] = 1;
    control.picture = pagestest::QuarterBitmap(176, 144);
    control.capturesFailing = 3;  // the first tries fail, a later one succeeds
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& v = static_cast<CDlgCodeCfgView&>(d);
        EXPECT_FALSE(v.HasPicture());
        EXPECT_TRUE(driver.Click(d, CDlgCodeCfgView::kCapture));
        EXPECT_TRUE(v.HasPicture());
        Screenshot(d, "osd-snapshot");
        d.EndDialog(IDCANCEL);
    });
    ASSERT_EQ(control.capturedFiles.size(), 4u);
    struct stat st {};
    EXPECT_NE(::stat(control.capturedFiles[0].c_str(), &st), 0);  // removed
    EXPECT_EQ(control.capturedFiles[0].rfind(media::SnapshotFolder() + "/", 0), 0u);
    EXPECT_EQ(control.previews, (std::vector<std::string>{"start 2", "stop 77"}));

    // A pane playing the channel: no preview. No picture: nothing loaded, bounded tries.
    control.capturedFiles.clear();
    control.previews.clear();
    control.panePlay = 9;
    control.picture.clear();
    CDlgCodeCfgView none;
    Prepare(none, CDlgCodeCfgView::kMasks);
    driver.RunModal(none, [&](CDialog& d) {
        EXPECT_TRUE(driver.Click(d, CDlgCodeCfgView::kCapture));
        EXPECT_FALSE(static_cast<CDlgCodeCfgView&>(d).HasPicture());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(control.capturedFiles.size(), static_cast<size_t>(media::kSnapshotTries));
    EXPECT_TRUE(control.previews.empty());
    EXPECT_NE(::stat(control.capturedFiles[0].c_str(), &st), 0);

    // A file that is no bitmap is refused.
    control.picture = {'B', 'M', 1, 2, 3};
    control.capturedFiles.clear();
    CDlgCodeCfgView junk;
    Prepare(junk, CDlgCodeCfgView::kMasks);
    driver.RunModal(junk, [&](CDialog& d) {
        EXPECT_TRUE(driver.Click(d, CDlgCodeCfgView::kCapture));
        EXPECT_FALSE(static_cast<CDlgCodeCfgView&>(d).HasPicture());
        d.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(control.capturedFiles.size(), 1u);
}

// ---- The picture colour dialog ----

TEST_F(OsdEditorTest, ColourPeriodsTravelBetweenTheRecordsAndTheDialog) {
    std::vector<uint8_t> cr = pagestest::Pattern(3, media::kChannelRecordSize);
    std::vector<uint8_t> schedule = pagestest::Pattern(4, media::kColourScheduleSize);
    const size_t b = media::cr::kColour;
    // Enabled, 06:30:00 to 24:00:00; the colour bytes within the sliders.
    const uint32_t section[] = {1, 6, 30, 0, 24, 0, 0};
    for (size_t f = 0; f < 7; ++f) {
        storeLE32(cr.data() + b + 4 * f, section[f]);
    }
    for (size_t f = 28; f <= 34; ++f) {
        cr[b + f] = static_cast<uint8_t>(f);
    }
    cr[b + media::colour::kBrightness] = 61;
    cr[b + media::colour::kGainEnable] = 0;
    storeLE32(schedule.data() + 4, 33);  // period 1 sharpness
    const media::ConstSpan sched(schedule.data(), schedule.size());
    CDlgCodeCfgColor dlg;
    dlg.m_control = &control;
    dlg.m_periods = CDlgCodeCfgColor::LoadPeriods(media::ConstSpan(cr.data(), cr.size()), &sched);
    EXPECT_EQ(dlg.m_periods[0].sharpness, 33);
    EXPECT_EQ(dlg.m_periods[1].brightness, cr[b + 36 + media::colour::kBrightness]);
    // Ability 703 answers types 0..5 with sharpness; the presets read fails.
    std::vector<uint8_t> ability(media::kColourAbilitySize, 0);
    ability[0] = 0x3F;
    ability[2] = 1;
    control.SetAbility(media::kAbilityColour, ability);
    control.FailRead(CDlgCodeCfgColor::kCmdPresets);
    EXPECT_EQ(
        driver.RunModal(
            dlg,
            [&](CDialog& d) {
                EXPECT_EQ(Text(d, 1194), "61");
                EXPECT_FALSE(mfc::CUiDriver::IsEnabled(d, CDlgCodeCfgColor::kGain));
                EXPECT_TRUE(mfc::CUiDriver::IsEnabled(d, CDlgCodeCfgColor::kSharpness));
                // No presets read: only the custom type is offered.
                auto* type = static_cast<CComboBox*>(d.GetDlgItem(CDlgCodeCfgColor::kType));
                ASSERT_EQ(type->GetCount(), 1);
                EXPECT_EQ(type->GetItemData(0), 5u);
                SYSTEMTIME end{};
                static_cast<CDateTimeCtrl*>(d.GetDlgItem(CDlgCodeCfgColor::kEnd))->GetTime(&end);
                EXPECT_EQ(end.wHour * 10000 + end.wMinute * 100 + end.wSecond, 235959);
                EXPECT_TRUE(driver.Click(d, IDOK));
            }),
        IDOK);
    EXPECT_FALSE(dlg.PresetsRead());
    std::vector<uint8_t> back = cr;
    std::vector<uint8_t> backSchedule = schedule;
    CDlgCodeCfgColor::StorePeriods(dlg.m_periods, {back.data(), back.size()},
                                   {backSchedule.data(), backSchedule.size()});
    // The end goes back as 23:59:59; everything else as it came.
    EXPECT_EQ(pagestest::Diff(cr, back),
              (std::vector<int>{static_cast<int>(b) + 16, static_cast<int>(b) + 20,
                                static_cast<int>(b) + 24}));
    EXPECT_EQ(loadLE32(back.data() + b + 16), 23u);
    EXPECT_EQ(loadLE32(back.data() + b + 20), 59u);
    EXPECT_EQ(loadLE32(back.data() + b + 24), 59u);
    // A type the combo does not offer, period 2's words and the channel number stay.
    EXPECT_EQ(pagestest::Diff(schedule, backSchedule), std::vector<int>{});
}

// The editor over a devsim channel's picture, through the engine and the adapter
// (and the harness's text-id control, which once did not pass the picture calls on).
TEST_F(OsdEditorTest, SnapshotOfADevsimChannel) {
    pagestest::DevsimDevice device("channels=4 profile=recorder", Host().GetSafeHwnd());
    ASSERT_TRUE(device.ok());
    CDlgCodeCfgView dlg;
    Prepare(dlg, CDlgCodeCfgView::kMotionGrid);
    dlg.m_control = &device.Control();
    dlg.m_login = device.Login();
    dlg.m_channel = 1;
    dlg.m_rows = 4;
    dlg.m_columns = 6;
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& v = static_cast<CDlgCodeCfgView&>(d);
        EXPECT_TRUE(driver.Click(d, CDlgCodeCfgView::kCapture));
        EXPECT_TRUE(v.HasPicture());
        Screenshot(d, "osd-snapshot-devsim");
        d.EndDialog(IDCANCEL);
    });
}

}  // namespace
