// The editor's arithmetic as tables: title limits, device to pixel and
// back, grid cells, hit codes, dragging limits, and the bitmap check.

#include <gtest/gtest.h>

#include <vector>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/OsdViewGeometry.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "browserctl/pages/media/SvacAreaCells.h"

namespace {

namespace gv = media::osdview;

const CRect kArea = gv::DrawingArea(CRect(0, 0, 368, 397));  // 352 x 349 at (8, 8)

TEST(OsdGeometry, TitleLimitsAndPositions) {
    EXPECT_EQ(kArea, CRect(8, 8, 360, 357));
    const CPoint most = gv::MaxTitlePosition(kArea);
    EXPECT_EQ(most, CPoint(8 + 352 * 7400 / 8191, 8 + 349 * 7850 / 8191));
    struct Case {
        int left, top;
        CPoint shown;
    } cases[] = {
        {0, 0, {8, 8}},
        {8191, 8191, most},                // never outside the picture
        {4096, 4096, {8 + 176, 8 + 174}},  // float arithmetic, truncated
        {7000, 100, {most.x, 8 + 4}},      // the label would end past the limit
        {-50, -50, {8, 8}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gv::TitleLabelPosition(kArea, c.left, c.top), c.shown) << c.left << "," << c.top;
    }
    EXPECT_EQ(gv::TitleDevicePosition(kArea, 8, 8), CPoint(0, 0));
    EXPECT_EQ(gv::TitleDevicePosition(kArea, 184, 182), CPoint(4095, 4083));
    EXPECT_EQ(gv::TitleDevicePosition(kArea, 0, 900), CPoint(0, 8191));
}

TEST(OsdGeometry, DeviceAndPixelConversions) {
    struct Case {
        int device, x, backX;
    } cases[] = {
        {0, 8, 0}, {8191, 360, 8191}, {4096, 184, 4095}, {1000, 50, 977}, {9000, 360, 8191}};
    for (const Case& c : cases) {
        EXPECT_EQ(gv::ToPixelX(kArea, c.device), c.x) << c.device;
        EXPECT_EQ(gv::ToDeviceX(kArea, c.x), c.backX) << c.device;
    }
    EXPECT_EQ(gv::ToPixelY(kArea, 8191), 357);
    EXPECT_EQ(gv::ToDeviceY(kArea, 2), 0);               // clamped
    EXPECT_EQ(gv::ToDeviceX(CRect(8, 8, 8, 8), 50), 0);  // an empty area divides by nothing
}

TEST(OsdGeometry, GridCellsAndHitCodes) {
    EXPECT_EQ(gv::CellSize(kArea, 18, 22), CSize(350 / 22, 347 / 18));
    EXPECT_EQ(gv::CellAt(kArea, 18, 22, CPoint(9, 9)), CPoint(0, 0));
    EXPECT_EQ(gv::CellAt(kArea, 18, 22, CPoint(1000, 1000)), CPoint(21, 17));
    EXPECT_EQ(gv::CellAt(kArea, 0, 22, CPoint(50, 50)), CPoint(-1, -1));
    EXPECT_EQ(gv::CellAt(kArea, 40, 40, CPoint(1000, 1000)), CPoint(31, 31));

    const CRect r(100, 100, 200, 160);
    struct Case {
        CPoint p;
        int hit;
    } cases[] = {
        {{150, 130}, gv::kInside},    {{150, 96}, gv::kTop},          {{204, 95}, gv::kTopRight},
        {{206, 130}, gv::kRight},     {{200, 160}, gv::kBottomRight}, {{150, 165}, gv::kBottom},
        {{95, 166}, gv::kBottomLeft}, {{94, 130}, gv::kLeft},         {{100, 100}, gv::kTopLeft},
        {{93, 130}, gv::kNoHit},      {{150, 167}, gv::kNoHit}};
    for (const Case& c : cases) {
        EXPECT_EQ(gv::HitTest(r, c.p), c.hit) << c.p.x << "," << c.p.y;
    }
    // A zero-size rectangle is grabbed by its bottom-right corner.
    EXPECT_EQ(gv::HitTest(CRect(50, 50, 50, 50), CPoint(52, 49)), gv::kBottomRight);
}

TEST(OsdGeometry, DraggingStaysInsideAndNeverTurnsInsideOut) {
    const CRect r(100, 100, 200, 160);
    EXPECT_EQ(gv::DragRect(r, gv::kInside, -500, 20, kArea), CRect(8, 120, 108, 180));
    EXPECT_EQ(gv::DragRect(r, gv::kInside, 500, 500, kArea), CRect(260, 297, 360, 357));
    EXPECT_EQ(gv::DragRect(r, gv::kLeft, 300, 0, kArea), CRect(200, 100, 200, 160));
    EXPECT_EQ(gv::DragRect(r, gv::kTopRight, 500, -500, kArea), CRect(100, 8, 360, 160));
    EXPECT_EQ(gv::DragRect(r, gv::kBottom, 0, -100, kArea), CRect(100, 100, 200, 100));
}

TEST(OsdGeometry, OnlyWholeBitmapsPass) {
    std::vector<uint8_t> b(54 + 12, 0);
    b[0] = 'B';
    b[1] = 'M';
    ORLEX::Bytes::storeLE32(&b[2], static_cast<uint32_t>(b.size()));
    ORLEX::Bytes::storeLE32(&b[10], 54);
    ORLEX::Bytes::storeLE32(&b[18], 2);
    ORLEX::Bytes::storeLE32(&b[22], 2);
    EXPECT_TRUE(media::LooksLikeBitmap(b.data(), b.size()));
    EXPECT_FALSE(media::LooksLikeBitmap(b.data(), b.size() - 1));  // shorter than declared
    EXPECT_FALSE(media::LooksLikeBitmap(b.data(), 20));
    EXPECT_FALSE(media::LooksLikeBitmap(nullptr, 0));
    auto broken = b;
    broken[1] = 'X';
    EXPECT_FALSE(media::LooksLikeBitmap(broken.data(), broken.size()));
    broken = b;
    ORLEX::Bytes::storeLE32(&broken[10], static_cast<uint32_t>(b.size()));  // pixels past the end
    EXPECT_FALSE(media::LooksLikeBitmap(broken.data(), broken.size()));
    broken = b;
    ORLEX::Bytes::storeLE32(&broken[18], 0);
    EXPECT_FALSE(media::LooksLikeBitmap(broken.data(), broken.size()));
}

// ---- SVAC region cells ----

namespace sv = media::svac;

TEST(SvacCells, PictureCellsAndTheirCorners) {
    const sv::Cells c = sv::CellsOf(1920, 1072);
    EXPECT_EQ(c.columns, 60);
    EXPECT_EQ(c.rows, 33);
    EXPECT_EQ(c.width, 900);
    EXPECT_EQ(c.height, 495);
    struct Case {
        const char* what;
        sv::Box rect;
        bool ok;
        sv::Box cells;
    } cases[] = {
        {"the top-left cell starts at column 2", {0, 0, 100, 100}, true, {2, 0, 2, 2}},
        {"the whole picture ends two columns short", {0, 0, 8192, 8192}, true, {2, 0, 58, 33}},
        {"a region inside", {816, 992, 3128, 2232}, true, {6, 4, 23, 9}},
        {"a start beyond the last column fails", {8190, 10, 8192, 20}, false, {}},
        {"a start beyond the last row fails", {10, 8190, 20, 8192}, false, {}},
    };
    for (const Case& k : cases) {
        sv::Box cells;
        EXPECT_EQ(sv::RectToCells(k.rect, 8192, 8192, 60, 33, cells), k.ok) << k.what;
        if (k.ok) {
            EXPECT_EQ(cells, k.cells) << k.what;
        }
    }
    sv::Box out;
    EXPECT_FALSE(
        sv::RectToCells({0, 0, 1, 1}, 10, 8192, 60, 33, out));  // space narrower than the cells
    EXPECT_FALSE(sv::RectToCells({0, 0, 1, 1}, 8192, 8192, 0, 33, out));
    EXPECT_FALSE(sv::ConvertRectByCells(8192, 8192, 60, 33, 31, 1072, {0, 0, 1, 1}, out));
    EXPECT_FALSE(sv::ConvertRectByCells(0, 8192, 60, 33, 1920, 1072, {0, 0, 1, 1}, out));
    ASSERT_TRUE(sv::ConvertRectByCells(8192, 8192, 60, 33, 1920, 1072, {0, 0, 8192, 8192}, out));
    EXPECT_EQ(out, (sv::Box{2, 0, 58, 33}));
}

TEST(SvacCells, RegionsToTheControlAndBack) {
    sv::Box shown;
    ASSERT_TRUE(sv::RegionToControl({1000, 1000, 3000, 2000}, 1920, 1072, shown));
    EXPECT_EQ(shown, (sv::Box{90, 60, 345, 135}));  // widened to cell pairs, 15 pixels a cell
    sv::Box back;
    ASSERT_TRUE(sv::ControlToRegion(shown, 900, 495, 1920, 1072, back));
    EXPECT_EQ(back, (sv::Box{816, 992, 2992, 1984}));
    EXPECT_FALSE(sv::RegionToControl({0, 0, 10, 10}, 16, 1072, shown));   // no columns
    EXPECT_FALSE(sv::ControlToRegion(shown, 10, 495, 1920, 1072, back));  // no control columns
}

}  // namespace
