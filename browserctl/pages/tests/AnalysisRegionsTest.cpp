// The analysis regions: segment continuity and bounds, the arrows of cross
// lines and retrograde regions, the hit tests, copying and clearing, and the
// drawn arrows on a real bitmap.

#include <gtest/gtest.h>

#include <cmath>

#include "browserctl/pages/analysis/SARegions.h"
#include "platform/mfc/GdiPlus.h"

using namespace pages::analysis;

namespace {

std::unique_ptr<SAPolygon> Polygon(std::initializer_list<SAPoint> corners) {
    auto p = std::make_unique<SAPolygon>();
    const std::vector<SAPoint> c(corners);
    for (size_t i = 0; i < c.size(); ++i) {
        const SAPoint& a = c[i];
        const SAPoint& b = c[(i + 1) % c.size()];
        EXPECT_TRUE(p->AddLine({a.x, a.y, b.x, b.y}));
    }
    return p;
}

TEST(AnalysisRegions, AddLineRefusesBreaksAndPointsAndKeepsBounds) {
    SAPolygon p;
    EXPECT_FALSE(p.AddLine({10, 10, 10, 10}));
    EXPECT_TRUE(p.lines().empty());
    EXPECT_EQ(p.bounds.top, 0);
    EXPECT_EQ(p.bounds.right, 0);

    ASSERT_TRUE(p.AddLine({0, 0, 100, 0}));
    EXPECT_FALSE(p.AddLine({101, 0, 100, 50}));  // does not continue
    EXPECT_FALSE(p.AddLine({100, 0, 100, 0}));   // a point
    EXPECT_EQ(p.lines().size(), 1u);
    ASSERT_TRUE(p.AddLine({100, 0, 100, 50}));
    EXPECT_EQ(p.bounds.top, 0);
    EXPECT_EQ(p.bounds.left, 0);
    EXPECT_EQ(p.bounds.right, 100);
    EXPECT_EQ(p.bounds.bottom, 50);
    ASSERT_TRUE(p.AddLine({100, 50, -5, 70}));
    EXPECT_EQ(p.bounds.left, -5);
    EXPECT_EQ(p.bounds.bottom, 70);

    p.ClearLines();
    EXPECT_TRUE(p.lines().empty());
    EXPECT_EQ(p.bounds.bottom, 70);  // bounds stay as they were
}

TEST(AnalysisRegions, CrossArrowAndArrowHeads) {
    struct Case {
        const char* name;
        SALine segment;
        int mode;
        SALine arrow;
    };
    const Case cases[] = {
        {"right, mode 0 points up", {0, 0, 100, 0}, 0, {50, 20, 50, -20}},
        {"right, mode 1 points down", {0, 0, 100, 0}, 1, {50, -20, 50, 20}},
        {"down, mode 0", {0, 0, 0, 100}, 0, {-20, 50, 20, 50}},
        // The midpoint truncates towards zero; a horizontal segment's arrow stays upright.
        {"odd midpoint truncates", {0, 0, -3, 0}, 0, {-1, -20, -1, 20}},
        {"right near the origin", {0, 0, 2, 0}, 1, {1, -20, 1, 20}},
        {"up near the origin", {0, 2, 0, 0}, 0, {20, 1, -20, 1}},
    };
    for (const Case& c : cases) {
        const SALine a = ComputeCrossArrow(c.segment, c.mode);
        EXPECT_EQ(a.x1, c.arrow.x1) << c.name;
        EXPECT_EQ(a.y1, c.arrow.y1) << c.name;
        EXPECT_EQ(a.x2, c.arrow.x2) << c.name;
        EXPECT_EQ(a.y2, c.arrow.y2) << c.name;
    }

    // Tail (0, 0) to tip (40, 0): barbs 15 back at 20 degrees from the shaft.
    const SAArrowHeads h = ComputeArrowHeads({0, 0}, {40, 0});
    EXPECT_EQ(h.first.x, 40 - static_cast<int>(15 * std::sin(1.2217304763960306)));
    EXPECT_EQ(h.first.y, static_cast<int>(15 * std::cos(1.2217304763960306)));
    EXPECT_EQ(h.first.x, 26);
    EXPECT_EQ(h.first.y, 5);
    EXPECT_EQ(h.second.x, 26);
    EXPECT_EQ(h.second.y, -5);
}

TEST(AnalysisRegions, CentroidAndDirection) {
    SAConverseDetectPolygon square;
    const auto corners = Polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    for (const SALine& l : corners->lines()) {
        square.AddLine(l);
    }
    EXPECT_EQ(square.GetCentroid(), (SAPoint{5, 5}));
    EXPECT_FALSE(square.hasDirection);

    square.SetDirection({5, 5});
    EXPECT_TRUE(square.hasDirection);
    EXPECT_DOUBLE_EQ(square.direction, 0.0);
    EXPECT_EQ(square.ArrowTip(), (SAPoint{45, 5}));
    square.SetDirection({5, 100});
    EXPECT_EQ(square.ArrowTip(), (SAPoint{5, 45}));

    EXPECT_EQ(SAConverseDetectPolygon().GetCentroid(), (SAPoint{0, 0}));
    // Integer division of negative sums truncates towards zero.
    SAConverseDetectPolygon tri;
    tri.AddLine({-1, 0, 0, 0});
    tri.AddLine({0, 0, 0, -1});
    tri.AddLine({0, -1, -1, 0});
    EXPECT_EQ(tri.GetCentroid(), (SAPoint{0, 0}));
}

TEST(AnalysisRegions, PolygonHitTestUsesTheEvenOddRule) {
    const auto square = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    // A self-crossing outline: the pentagram's centre is covered twice.
    const auto star = Polygon({{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}});
    SAPolygon twoSegments;
    twoSegments.AddLine({0, 0, 100, 0});
    twoSegments.AddLine({100, 0, 0, 100});
    struct Case {
        const char* name;
        const SAPolygon* region;
        SAPoint point;
        bool hit;
    };
    const Case cases[] = {
        {"inside square", square.get(), {50, 50}, true},
        {"outside square", square.get(), {150, 50}, false},
        {"star arm", star.get(), {50, 20}, true},
        {"star centre covered twice", star.get(), {50, 50}, false},
        {"outside star", star.get(), {5, 80}, false},
        {"two segments never contain", &twoSegments, {20, 10}, false},
        {"empty region", nullptr, {0, 0}, false},
    };
    const SAPolygon empty;
    for (const Case& c : cases) {
        const SAPolygon& r = c.region != nullptr ? *c.region : empty;
        EXPECT_EQ(r.HitTest(c.point), c.hit) << c.name;
    }
}

TEST(AnalysisRegions, CrossLineHitTestIsWithinOnePixel) {
    SACrossLinePolygon line;
    line.AddLine({0, 0, 100, 0});
    line.AddLine({100, 0, 100, 100});
    line.AddLine({100, 100, 0, 100});
    line.AddLine({0, 100, 0, 0});  // closed outline
    EXPECT_TRUE(line.HitTest({50, 1}));
    EXPECT_TRUE(line.HitTest({101, 50}));
    EXPECT_FALSE(line.HitTest({50, 3}));
    EXPECT_FALSE(line.HitTest({50, 50}));  // the inside of a closed polyline
    EXPECT_FALSE(SACrossLinePolygon().HitTest({0, 0}));
}

TEST(AnalysisRegions, CopyKeepsTheClassFieldsAndClearKeepsSelection) {
    SAConverseDetectPolygon r;
    r.AddLine({0, 0, 10, 0});
    r.AddLine({10, 0, 0, 10});
    r.SetDirection({20, 20});
    auto copy = r.Copy();
    auto* converse = dynamic_cast<SAConverseDetectPolygon*>(copy.get());
    ASSERT_NE(converse, nullptr);
    EXPECT_EQ(converse->lines().size(), 2u);
    EXPECT_TRUE(converse->hasDirection);
    EXPECT_DOUBLE_EQ(converse->direction, r.direction);

    SACrossLinePolygon cl;
    cl.AddLine({0, 0, 5, 5});
    cl.crossMode = 2;
    auto clCopy = cl.Copy();
    ASSERT_NE(dynamic_cast<SACrossLinePolygon*>(clCopy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<SACrossLinePolygon*>(clCopy.get())->crossMode, 2);

    CrossLineInfo rule;
    EXPECT_EQ(rule.maxRegions, 16);
    EXPECT_EQ(rule.alarmThreshold, 4);
    rule.regions.push_back(rule.NewRegion());
    rule.regions.push_back(rule.NewRegion());
    EXPECT_NE(dynamic_cast<SACrossLinePolygon*>(rule.regions[0].get()), nullptr);
    rule.selected = 1;
    rule.selectionActive = true;
    rule.ClearRegions();
    EXPECT_TRUE(rule.regions.empty());
    EXPECT_EQ(rule.selected, 1);
    EXPECT_TRUE(rule.selectionActive);

    TrackingDetectInfo_EX twin;
    EXPECT_EQ(twin.maxRegions, 1);
    EXPECT_NE(dynamic_cast<SAPolygon_EX*>(twin.NewRegion().get()), nullptr);
}

TEST(AnalysisRegions, ColourTableStaysInsideItsEntries) {
    EXPECT_EQ(SAColor(0).g, 255);
    EXPECT_EQ(SAColor(14).r, 255);
    EXPECT_EQ(SAColor(14).g, 0);
    EXPECT_EQ(SAColor(15).g, 255);  // out of range: entry 0
    EXPECT_EQ(SAColor(-1).g, 255);
    EXPECT_EQ(SAPenColor(9).GetValue(), 0xFFEC008Cu);
}

class AnalysisDrawing : public ::testing::Test {
protected:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&m_token, &input, nullptr), Gdiplus::Ok);
        m_bitmap = std::make_unique<Gdiplus::Bitmap>(200, 200);
        m_surface.graphics = std::make_unique<Gdiplus::Graphics>(m_bitmap.get());
        m_surface.graphics->Clear(Gdiplus::Color(255, 0, 0, 0));
    }
    void TearDown() override {
        m_surface.graphics.reset();
        m_bitmap.reset();
        Gdiplus::GdiplusShutdown(m_token);
    }
    bool Lit(int x, int y) const {
        Gdiplus::Color c;
        m_bitmap->GetPixel(x, y, &c);
        return c.GetG() > 128;
    }
    ULONG_PTR m_token = 0;
    std::unique_ptr<Gdiplus::Bitmap> m_bitmap;
    SAGraphics m_surface;
};

TEST_F(AnalysisDrawing, CrossLineArrowsFollowTheMode) {
    const Gdiplus::Pen pen(SAPenColor(0), 1);
    struct Case {
        int mode;
        bool upperArrow;
        bool lowerArrow;
    };
    // Segment (20, 100)-(180, 100): the arrow runs from (100, 120) to (100, 80).
    for (const Case& c : {Case{0, true, true}, Case{1, true, true}, Case{2, false, false}}) {
        m_surface.graphics->Clear(Gdiplus::Color(255, 0, 0, 0));
        SACrossLinePolygon line;
        line.AddLine({20, 100, 180, 100});
        line.crossMode = c.mode;
        line.Draw(m_surface, pen);
        EXPECT_TRUE(Lit(60, 100)) << c.mode;
        EXPECT_EQ(Lit(100, 90), c.upperArrow) << c.mode;
        EXPECT_EQ(Lit(100, 110), c.lowerArrow) << c.mode;
    }
    SAGraphics none;  // no graphics object: nothing happens
    SACrossLinePolygon line;
    line.AddLine({0, 0, 10, 10});
    line.Draw(none, pen);
}

TEST_F(AnalysisDrawing, RetrogradeArrowOnlyOnceDirectionIsSet) {
    const Gdiplus::Pen pen(SAPenColor(0), 1);
    SAConverseDetectPolygon r;
    r.AddLine({50, 50, 150, 50});
    r.AddLine({150, 50, 150, 150});
    r.AddLine({150, 150, 50, 150});
    r.AddLine({50, 150, 50, 50});
    r.Draw(m_surface, pen);
    EXPECT_TRUE(Lit(100, 50));
    EXPECT_FALSE(Lit(120, 100));
    r.SetDirection({200, 100});
    r.Draw(m_surface, pen);
    EXPECT_TRUE(Lit(120, 100));  // arrow from (100, 100) to (140, 100)
}

}  // namespace
