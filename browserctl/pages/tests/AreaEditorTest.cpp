// The area editor (dialog 3018) headless: stored areas shown and replaced by
// the first click, corners and outlines of the clicks, the three-area limit,
// the right button, and the snapshot behind the canvas.

#include <cstring>
#include <string>
#include <vector>

#include <QImage>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/analysis/CDLGFuzeView.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using namespace pages::analysis;
using ORLEX::Bytes::storeLE32;

// A w x h 24-bit BMP of one colour (blue, green, red).
std::vector<uint8_t> FlatBitmap(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    const int row = (w * 3 + 3) & ~3;
    std::vector<uint8_t> bmp(54 + static_cast<size_t>(row * h), 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    storeLE32(&bmp[2], static_cast<uint32_t>(bmp.size()));
    storeLE32(&bmp[10], 54);
    storeLE32(&bmp[14], 40);
    storeLE32(&bmp[18], static_cast<uint32_t>(w));
    storeLE32(&bmp[22], static_cast<uint32_t>(h));
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &bmp[54 + static_cast<size_t>(y * row + x * 3)];
            p[0] = b;
            p[1] = g;
            p[2] = r;
        }
    }
    return bmp;
}

class AreaEditorTest : public pagestest::PagesUiTest {
protected:
    // No preview starts unless a test gives the device a picture (no waiting for one).
    void SetUp() override {
        PagesUiTest::SetUp();
        control.failPreview = true;
    }
    void Prepare(CDLGFuzeView& dlg) {
        dlg.m_control = &control;
        dlg.m_login = 5;
        dlg.m_channel = 1;
    }
    // A point of the canvas in the dialog's coordinates.
    static CPoint At(CDLGFuzeView& d, int x, int y) {
        const CRect r = d.CanvasRect();
        return CPoint(r.left + x, r.top + y);
    }
    // Clicks the corners, then double-clicks the last one.
    void DrawArea(CDLGFuzeView& d, const std::vector<CPoint>& corners) {
        for (const CPoint& c : corners) {
            EXPECT_TRUE(driver.ClickAt(d, At(d, c.x, c.y)));
        }
        EXPECT_TRUE(driver.DoubleClickAt(d, At(d, corners.back().x, corners.back().y)));
    }
    static bool Green(const QImage& picture, CPoint p) {
        const QColor c = picture.pixelColor(p.x, p.y);
        return c.red() == 0 && c.green() == 255 && c.blue() == 0;
    }
    pagestest::FakePageControl control;
};

TEST_F(AreaEditorTest, StoredAreasAreShownAndTheFirstClickReplacesThem) {
    CDLGFuzeView dlg;
    Prepare(dlg);
    dlg.m_area.count = 2;
    const SDK_DETECT_POINT first[4] = {{100, 100}, {300, 100}, {300, 250}, {100, 250}};
    const SDK_DETECT_POINT second[4] = {{400, 300}, {600, 300}, {600, 500}, {400, 500}};
    std::memcpy(dlg.m_area.areas[0], first, sizeof first);
    std::memcpy(dlg.m_area.areas[1], second, sizeof second);
    dlg.m_area.areas[5][0] = {9, 9};  // a slot beyond the three: cleared with the rest
    EXPECT_EQ(driver.RunModal(dlg,
                              [&](CDialog& d) {
                                  auto& v = static_cast<CDLGFuzeView&>(d);
                                  EXPECT_EQ(v.CanvasRect().Width(), CDLGFuzeView::kCanvasWidth);
                                  EXPECT_EQ(v.CanvasRect().Height(), CDLGFuzeView::kCanvasHeight);
                                  const std::string png =
                                      std::string(PAGES_SCREENSHOT_DIR) + "/area-editor-stored.png";
                                  Screenshot(d, "area-editor-stored");
                                  QImage picture(QString::fromStdString(png));
                                  ASSERT_FALSE(picture.isNull());
                                  // Both outlines in green on the black canvas.
                                  EXPECT_TRUE(Green(picture, At(v, 200, 100)));
                                  EXPECT_TRUE(Green(picture, At(v, 600, 400)));
                                  EXPECT_FALSE(Green(picture, At(v, 200, 180)));
                                  const QColor inside =
                                      picture.pixelColor(At(v, 200, 180).x, At(v, 200, 180).y);
                                  EXPECT_EQ(inside.red() + inside.green() + inside.blue(), 0);
                                  EXPECT_TRUE(driver.ClickAt(d, At(v, 50, 60)));
                                  SDK_DETECT_AREA replaced{};
                                  replaced.areas[0][0] = {50, 60};
                                  EXPECT_EQ(std::memcmp(&v.m_area, &replaced, sizeof replaced), 0);
                                  // The release started an outline and confined the
                                  // cursor to the canvas; the right button frees it.
                                  EXPECT_TRUE(v.Drawing());
                                  EXPECT_TRUE(driver.ClickAt(d, At(v, 50, 60), MK_RBUTTON));
                                  EXPECT_TRUE(driver.Click(d, IDOK));
                              }),
              IDOK);
    const SDK_DETECT_AREA none{};  // the unfinished area does not count
    EXPECT_EQ(std::memcmp(&dlg.m_area, &none, sizeof none), 0);
}

TEST_F(AreaEditorTest, CornersOutlinesAndTheThreeAreaLimit) {
    CDLGFuzeView dlg;
    Prepare(dlg);
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& v = static_cast<CDLGFuzeView&>(d);
        // Five corners: the first four are stored; the outline keeps every segment.
        DrawArea(v, {{10, 10}, {200, 10}, {200, 150}, {120, 200}, {10, 150}});
        EXPECT_EQ(v.m_area.count, 1u);
        EXPECT_EQ(v.m_area.areas[0][3].x, 120);
        EXPECT_EQ(v.m_area.areas[0][3].y, 200);
        EXPECT_EQ(v.m_area.areas[1][0].x, 0);
        ASSERT_EQ(v.Tracking().regions.size(), 1u);
        EXPECT_EQ(v.Tracking().regions[0]->lines().size(), 5u);  // closed back to the start
        EXPECT_EQ(v.Tracking().regions[0]->Corners().size(), 5u);
        EXPECT_FALSE(v.Drawing());
        EXPECT_EQ(v.Corner(), 0);

        // A right button release abandons the outline; the corners stay.
        EXPECT_TRUE(driver.ClickAt(d, At(v, 300, 300)));
        EXPECT_TRUE(driver.ClickAt(d, At(v, 400, 300)));
        EXPECT_TRUE(v.Drawing());
        EXPECT_TRUE(driver.ClickAt(d, At(v, 350, 350), MK_RBUTTON));
        EXPECT_FALSE(v.Drawing());
        EXPECT_EQ(v.m_area.areas[1][1].x, 400);
        EXPECT_EQ(v.Tracking().regions.size(), 1u);

        // Areas two and three (the abandoned one's corners count: two more fit).
        DrawArea(v, {{420, 300}, {420, 400}, {300, 400}});
        EXPECT_EQ(v.m_area.areas[1][3].y, 400);
        EXPECT_EQ(v.m_area.areas[1][3].x, 420);
        DrawArea(v, {{20, 300}, {150, 300}, {150, 450}, {20, 450}});
        EXPECT_EQ(v.Finished(), 3);
        EXPECT_EQ(v.m_area.count, 3u);
        EXPECT_EQ(v.m_area.areas[2][2].x, 150);
        EXPECT_EQ(v.Tracking().regions.size(), 3u);
        Screenshot(d, "area-editor-three-areas");

        // No fourth area: no corner stored, no outline started.
        SDK_DETECT_AREA before = v.m_area;
        EXPECT_TRUE(driver.ClickAt(d, At(v, 600, 100)));
        EXPECT_TRUE(driver.DoubleClickAt(d, At(v, 600, 100)));
        EXPECT_EQ(std::memcmp(&v.m_area, &before, sizeof before), 0);
        EXPECT_FALSE(v.Drawing());
        EXPECT_EQ(v.Tracking().regions.size(), 3u);
        // Clicks outside the canvas do nothing.
        EXPECT_TRUE(driver.ClickAt(d, CPoint(2, 2)));
        EXPECT_EQ(std::memcmp(&v.m_area, &before, sizeof before), 0);
        EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
}

TEST_F(AreaEditorTest, OnOkOnlyAreasWithFourCornersCount) {
    CDLGFuzeView dlg;
    Prepare(dlg);
    EXPECT_EQ(driver.RunModal(dlg,
                              [&](CDialog& d) {
                                  auto& v = static_cast<CDLGFuzeView&>(d);
                                  // Three corners (the double-click's press is the third).
                                  DrawArea(v, {{10, 10}, {90, 10}});
                                  DrawArea(v, {{100, 100}, {200, 100}, {200, 200}, {100, 200}});
                                  EXPECT_EQ(v.Finished(), 2);
                                  EXPECT_TRUE(driver.Click(d, IDOK));
                              }),
              IDOK);
    EXPECT_EQ(dlg.m_area.count, 1u);
    EXPECT_EQ(dlg.m_area.areas[0][0].x, 100);
    EXPECT_EQ(dlg.m_area.areas[0][3].y, 200);
    EXPECT_EQ(dlg.m_area.areas[1][0].x, 0);

    // Without a click the areas handed in go back as they came.
    CDLGFuzeView untouched;
    Prepare(untouched);
    untouched.m_area.count = 2;
    untouched.m_area.areas[1][0] = {5, 6};
    const SDK_DETECT_AREA before = untouched.m_area;
    driver.RunModal(untouched, [&](CDialog& d) { EXPECT_TRUE(driver.Click(d, IDOK)); });
    EXPECT_EQ(std::memcmp(&untouched.m_area, &before, sizeof before), 0);
}

TEST_F(AreaEditorTest, TheSnapshotIsTheCanvasBackground) {
    control.failPreview = false;
    control.picture = FlatBitmap(176, 144, 30, 60, 200);
    CDLGFuzeView dlg;
    Prepare(dlg);
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& v = static_cast<CDLGFuzeView&>(d);
        EXPECT_TRUE(v.HasPicture());
        DrawArea(v, {{100, 100}, {500, 120}, {450, 400}, {80, 380}});
        const std::string png = std::string(PAGES_SCREENSHOT_DIR) + "/area-editor-snapshot.png";
        Screenshot(d, "area-editor-snapshot");
        QImage picture(QString::fromStdString(png));
        ASSERT_FALSE(picture.isNull());
        const QColor c = picture.pixelColor(At(v, 300, 250).x, At(v, 300, 250).y);
        EXPECT_EQ(c.red(), 200);
        EXPECT_EQ(c.green(), 60);
        EXPECT_EQ(c.blue(), 30);
        // A second snapshot that cannot be taken: the canvas goes black.
        control.failPreview = true;
        EXPECT_TRUE(driver.Click(d, CDLGFuzeView::kCapture));
        EXPECT_FALSE(v.HasPicture());
        EXPECT_TRUE(driver.Click(d, IDCANCEL));
    });
    EXPECT_EQ(control.previews, (std::vector<std::string>{"start 1", "stop 77", "start 1"}));
}

}  // namespace
