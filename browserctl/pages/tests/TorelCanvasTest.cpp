// The analysis page's canvas through the driver's mouse: outlines and their
// limits, the retrograde direction, the lost-object rectangle, hover,
// selection, dragging within the canvas, the cross-line modes, deleting,
// disabled rules and the fixed 720 x 576 mapping, with screenshots.

#include <gtest/gtest.h>

#include "browserctl/pages/tests/TorelPageFixture.h"

using namespace pages::analysis;
using toreltest::SAPoint;

namespace {

class TorelCanvas : public toreltest::TorelPageTest {
protected:
    // The corners of a region: its segments' starts.
    static std::vector<SAPoint> Corners(const SAPolygon& r) { return r.Corners(); }
    std::vector<SAPoint> Snapped(CDlgTorel& p, std::vector<SAPoint> points) {
        for (SAPoint& c : points) {
            c = Snap(p, c);
        }
        return points;
    }
    static Gdiplus::Color Pixel(const CDlgTorel& p, int x, int y) {
        Gdiplus::Color c;
        p.CanvasBitmap()->GetPixel(x, y, &c);
        return c;
    }
    static bool IsColor(const Gdiplus::Color& c, int index) {
        const SARgb want = SAColor(index);
        return c.GetR() == want.r && c.GetG() == want.g && c.GetB() == want.b;
    }
    // Fills a rule with its maximum of small squares.
    static void FillSquares(DetectInfo& rule, int count) {
        for (int i = 0; i < count; ++i) {
            auto r = rule.NewRegion();
            const int x = 10 + (i % 8) * 40;
            const int y = 10 + (i / 8) * 40;
            r->AddLine({x, y, x + 20, y});
            r->AddLine({x + 20, y, x + 20, y + 20});
            r->AddLine({x + 20, y + 20, x, y + 20});
            r->AddLine({x, y + 20, x, y});
            rule.regions.push_back(std::move(r));
        }
    }
};

TEST_F(TorelCanvas, MouseMapsOntoTheFixedCanvas) {
    Open([&](CDlgTorel& p) {
        CRect r;
        p.GetDlgItem(CDlgTorel::kCanvas)->GetClientRect(&r);
        EXPECT_NE(r.Width(), CDlgTorel::kCanvasWidth);  // the window is smaller than the canvas
        const struct {
            CPoint window;
            SAPoint canvas;
        } rows[] = {
            {{0, 0}, {0, 0}},
            {{r.Width() / 2, r.Height() / 2},
             {r.Width() / 2 * 720 / r.Width(), r.Height() / 2 * 576 / r.Height()}},
            {{r.Width() - 1, r.Height() - 1},
             {(r.Width() - 1) * 720 / r.Width(), (r.Height() - 1) * 576 / r.Height()}},
        };
        for (const auto& row : rows) {
            EXPECT_EQ(p.ToCanvas(row.window), row.canvas) << row.window.x;
        }
        for (SAPoint c : {SAPoint{50, 80}, SAPoint{719, 575}, SAPoint{361, 7}}) {
            const SAPoint back = Snap(p, c);
            EXPECT_GE(back.x, c.x);
            EXPECT_LE(back.x, c.x + 720 / r.Width() + 1);
            EXPECT_GE(back.y, c.y);
        }
        // The drawing is the canvas's, whatever the window: its bitmap is 720 x 576.
        EXPECT_EQ(p.CanvasBitmap()->GetWidth(), 720u);
        EXPECT_EQ(p.CanvasBitmap()->GetHeight(), 576u);
    });
}

TEST_F(TorelCanvas, FullRulesStartNothing) {
    const struct {
        int tab;
        int regions;
    } rows[] = {{CDlgTorel::kCrossNet, 4}, {CDlgTorel::kTracking, 1}, {CDlgTorel::kLost, 16}};
    Open([&](CDlgTorel& p) {
        for (const auto& r : rows) {
            SCOPED_TRACE(r.tab);
            SelectTab(p, r.tab);
            FillSquares(*p.RegionRule(r.tab), r.regions);
            Click(p, {600, 500});
            EXPECT_FALSE(p.Drawing());
            EXPECT_EQ(p.RegionRule(r.tab)->regions.size(), static_cast<size_t>(r.regions));
        }
        // One region fewer: the click starts an outline.
        p.RegionRule(CDlgTorel::kLost)->regions.pop_back();
        Click(p, {600, 500});
        EXPECT_TRUE(p.Drawing());
    });
}

TEST_F(TorelCanvas, PolygonOfTwelveCornersAtMost) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kCrossNet);
        std::vector<SAPoint> clicks;
        for (int i = 0; i < 11; ++i) {
            clicks.push_back({100 + 40 * i, i % 2 == 0 ? 100 : 160});
        }
        for (const SAPoint& c : clicks) {
            Click(p, c);
        }
        // Ten segments: the eleventh click was ignored.
        ASSERT_TRUE(p.Drawing());
        EXPECT_EQ(p.Outline()->lines().size(), 10u);
        DoubleClick(p, {520, 400});
        ASSERT_EQ(p.m_crossNet.regions.size(), 1u);
        const auto corners = Corners(*p.m_crossNet.regions[0]);
        ASSERT_EQ(corners.size(), 12u);
        EXPECT_EQ(corners.front(), Snap(p, clicks[0]));
        EXPECT_EQ(corners[10], Snap(p, clicks[10]));
        EXPECT_EQ(corners[11], Snap(p, {520, 400}));
        EXPECT_FALSE(p.Drawing());
    });
}

TEST_F(TorelCanvas, DoubleClicksThatCloseNothing) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kCrossNet);
        // Double-clicking at the very first corner.
        DoubleClick(p, {100, 100});
        EXPECT_TRUE(p.Drawing());
        EXPECT_TRUE(p.Outline()->lines().empty());
        // One segment: the outline stays under construction.
        DoubleClick(p, {300, 100});
        EXPECT_TRUE(p.Drawing());
        EXPECT_EQ(p.Outline()->lines().size(), 1u);
        EXPECT_TRUE(p.m_crossNet.regions.empty());
        // A right click abandons it.
        RightClick(p, {300, 300});
        EXPECT_FALSE(p.Drawing());
        EXPECT_EQ(p.Outline(), nullptr);
        Polygon(p, {{100, 100}, {300, 100}, {200, 300}});
        ASSERT_EQ(p.m_crossNet.regions.size(), 1u);
        EXPECT_EQ(Corners(*p.m_crossNet.regions[0]),
                  Snapped(p, {{100, 100}, {300, 100}, {200, 300}}));
    });
}

TEST_F(TorelCanvas, RetrogradeDirectionFollowsTheMouseUntilTheClick) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kConverse);
        Polygon(p, {{100, 100}, {400, 100}, {400, 400}, {100, 400}});
        ASSERT_TRUE(p.DirectionStep());
        EXPECT_TRUE(p.m_converse.regions.empty());
        auto* outline = static_cast<const SAConverseDetectPolygon*>(p.Outline());
        EXPECT_EQ(p.RubberBand().x1, outline->GetCentroid().x);
        Move(p, {600, 250});
        EXPECT_TRUE(outline->hasDirection);
        const double towardsRight = outline->direction;
        Move(p, {250, 550});
        EXPECT_NE(outline->direction, towardsRight);
        Redraw(p);
        Screenshot(p, "analysis-canvas-direction");
        Click(p, {250, 550});
        ASSERT_EQ(p.m_converse.regions.size(), 1u);
        auto& stored = static_cast<SAConverseDetectPolygon&>(*p.m_converse.regions[0]);
        EXPECT_TRUE(stored.hasDirection);
        EXPECT_GT(stored.direction, 0.5);  // downwards, y grows
        EXPECT_FALSE(p.Drawing());
    });
}

TEST_F(TorelCanvas, LostRectangleAndDragging) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kLost);
        Click(p, {50, 80});
        Move(p, {10, 20});
        Click(p, {10, 20});
        ASSERT_EQ(p.m_lost.regions.size(), 1u);
        const SAPoint a = Snap(p, {50, 80});
        const SAPoint b = Snap(p, {10, 20});
        SAPolygon& r = *p.m_lost.regions[0];
        EXPECT_EQ(Corners(r),
                  (std::vector<SAPoint>{{a.x, a.y}, {a.x, b.y}, {b.x, b.y}, {b.x, a.y}}));
        EXPECT_EQ(r.lines().back().x2, a.x);
        EXPECT_EQ(r.bounds.left, b.x);
        EXPECT_EQ(r.bounds.top, b.y);
        EXPECT_EQ(r.bounds.right, a.x);
        EXPECT_EQ(r.bounds.bottom, a.y);

        // Hover selects, a click fixes the selection, a drag moves it, but
        // never past the canvas's edges.
        Move(p, {30, 50});
        EXPECT_EQ(p.m_lost.selected, 0);
        Click(p, {30, 50});
        EXPECT_TRUE(p.m_lost.selectionActive);
        driver.Drag(p, At(p, {30, 50}), At(p, {5, 55}));
        EXPECT_EQ(r.bounds.left, 0);
        driver.Drag(p, At(p, {20, 55}), At(p, {715, 60}));
        EXPECT_EQ(r.bounds.right, 720);
        EXPECT_EQ(r.bounds.right - r.bounds.left, a.x - b.x);
        EXPECT_TRUE(p.m_lost.selectionActive);
        // A click beside it clears the selection.
        Click(p, {300, 400});
        EXPECT_FALSE(p.m_lost.selectionActive);
        EXPECT_EQ(p.m_lost.selected, -1);
    });
}

TEST_F(TorelCanvas, CrossLineModesCycleOnRightClicks) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kCrossLine);
        Click(p, {100, 300});
        Click(p, {400, 300});
        DoubleClick(p, {400, 500});
        ASSERT_EQ(p.m_crossLine.regions.size(), 1u);
        auto& line = static_cast<SACrossLinePolygon&>(*p.m_crossLine.regions[0]);
        EXPECT_EQ(line.lines().size(), 2u);
        // Hover on the line, click to select, right clicks: 1, 2, 0.
        const SAPoint on = Snap(p, {250, 300});
        Move(p, on);
        Click(p, on);
        ASSERT_TRUE(p.m_crossLine.selectionActive);
        std::vector<int> modes;
        for (int i = 0; i < 3; ++i) {
            RightClick(p, on);
            modes.push_back(line.crossMode);
            if (i == 1) {
                Redraw(p);
                Screenshot(p, "analysis-canvas-crossline-both-ways");
            }
        }
        EXPECT_EQ(modes, (std::vector<int>{1, 2, 0}));
    });
}

TEST_F(TorelCanvas, DeletingMovesTheSelection) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kCrossNet);
        FillSquares(p.m_crossNet, 3);
        const SAPolygon* third = p.m_crossNet.regions[2].get();
        Move(p, {60, 20});  // inside the second square
        EXPECT_EQ(p.m_crossNet.selected, 1);
        Click(p, {60, 20});
        driver.Click(p, CDlgTorel::kDelete);
        ASSERT_EQ(p.m_crossNet.regions.size(), 2u);
        EXPECT_EQ(p.m_crossNet.selected, 1);
        EXPECT_EQ(p.m_crossNet.regions[1].get(), third);
        driver.Click(p, CDlgTorel::kDelete);
        EXPECT_EQ(p.m_crossNet.selected, 0);
        driver.Click(p, CDlgTorel::kDelete);
        EXPECT_TRUE(p.m_crossNet.regions.empty());
        EXPECT_EQ(p.m_crossNet.selected, -1);
        EXPECT_FALSE(p.m_crossNet.selectionActive);
    });
}

TEST_F(TorelCanvas, DisabledRuleIsNotDrawnAndIgnoresTheMouse) {
    Open([&](CDlgTorel& p) {
        SelectTab(p, CDlgTorel::kCrossNet);
        FillSquares(p.m_crossNet, 1);
        p.m_crossNet.colorIndex = 3;
        Redraw(p);
        EXPECT_TRUE(IsColor(Pixel(p, 20, 10), 3));
        driver.Click(p, 761);
        EXPECT_FALSE(p.m_crossNet.enabled);
        Redraw(p);
        EXPECT_FALSE(IsColor(Pixel(p, 20, 10), 3));
        Move(p, {20, 20});
        EXPECT_EQ(p.m_crossNet.selected, -1);
        Click(p, {200, 200});
        EXPECT_FALSE(p.Drawing());
    });
}

TEST_F(TorelCanvas, EveryRuleDrawnOverThePicture) {
    Open([&](CDlgTorel& p) {
        const struct {
            int tab;
            int color;
            std::vector<SAPoint> corners;
        } rows[] = {
            {CDlgTorel::kTracking, 1, {{20, 20}, {700, 20}, {700, 556}, {20, 556}}},
            {CDlgTorel::kCrossNet, 2, {{60, 60}, {260, 80}, {200, 220}}},
            {CDlgTorel::kConverse, 3, {{420, 60}, {640, 60}, {640, 240}, {420, 240}}},
            {CDlgTorel::kWander, 4, {{60, 320}, {240, 300}, {260, 480}, {80, 500}}},
            {CDlgTorel::kStatic, 5, {{300, 300}, {400, 320}, {350, 420}}},
        };
        for (const auto& r : rows) {
            SelectTab(p, r.tab);
            driver.SelectCombo(p, CDlgTorel::kColor, r.color);
            Polygon(p, r.corners);
            if (r.tab == CDlgTorel::kConverse) {
                Click(p, {530, 60});
            }
        }
        SelectTab(p, CDlgTorel::kLost);
        driver.SelectCombo(p, CDlgTorel::kColor, 6);
        Click(p, {460, 340});
        Move(p, {660, 500});
        Click(p, {660, 500});
        SelectTab(p, CDlgTorel::kCrossLine);
        driver.SelectCombo(p, CDlgTorel::kColor, 7);
        Click(p, {100, 280});
        Click(p, {300, 260});
        DoubleClick(p, {420, 280});
        for (int tab = 0; tab < 7; ++tab) {
            EXPECT_EQ(p.RegionRule(tab)->regions.size(), 1u) << tab;
        }
        EXPECT_EQ(p.m_crossLine.colorIndex, 7);
        EXPECT_TRUE(mfc::CUiDriver::IsVisible(p, 776));  // swatch of colour 7
        EXPECT_FALSE(mfc::CUiDriver::IsVisible(p, CDlgTorel::kSwatch0));
        Redraw(p);
        EXPECT_TRUE(IsColor(Pixel(p, 360, 20), 1));
        EXPECT_TRUE(p.HasBackground());
        Screenshot(p, "analysis-canvas-rules");
    });
}

}  // namespace
