// The pane-layout arithmetic: every split over several areas with the button
// bar on and off, the exact cells the panel relies on, the maximised pane,
// a pane's controls and the split buttons offered by channel count.

#include <gtest/gtest.h>

#include <set>

#include "browserctl/core/PaneLayout.h"

namespace {

bool Overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

const int kSplits[] = {1, 4, 5, 106, 108, 9, 113, 16, 120, 25, 36};

TEST(PaneLayout, EverySplitFillsItsAreaWithSeparatePanes) {
    const CRect areas[] = {CRect(0, 0, 200, 200), CRect(10, 20, 650, 500), CRect(0, 0, 1366, 700),
                           CRect(5, 5, 120, 90)};
    for (const CRect& area : areas) {
        for (bool bar : {false, true}) {
            for (int split : kSplits) {
                PaneLayoutInput in;
                in.area = area;
                in.split = split;
                in.buttonBar = bar;
                PaneLayoutResult out;
                ASSERT_EQ(ComputeLayout(in, out), 1) << split;
                const int top = bar ? area.top + kButtonBarHeight : area.top;
                const int count = SplitPaneCount(split);
                long long covered = 0;
                for (int p = 0; p < kLayoutPaneCount; ++p) {
                    const CRect& r = out.panes[p];
                    const std::string where = "split " + std::to_string(split) + " pane " +
                                              std::to_string(p) + " width " +
                                              std::to_string(area.Width()) + (bar ? " bar" : "");
                    if (p >= count) {
                        EXPECT_TRUE(r.IsRectEmpty()) << where;
                        continue;
                    }
                    ASSERT_FALSE(r.IsRectEmpty()) << where;
                    EXPECT_GE(r.left, area.left + 1) << where;
                    EXPECT_LE(r.right, area.right - 1) << where;
                    EXPECT_GE(r.top, top + 1) << where;
                    EXPECT_LE(r.bottom, area.bottom - 1) << where;
                    for (int q = 0; q < p; ++q) {
                        EXPECT_FALSE(Overlap(r, out.panes[q])) << where << " and " << q;
                    }
                    covered += static_cast<long long>(r.Width()) * r.Height();
                }
                // The panes leave only the 1-pixel gaps (and split 5's
                // narrow margins): at least 85% of the area is video.
                const long long inner = static_cast<long long>(area.Width()) * (area.bottom - top);
                if (area.Width() >= 200) {
                    EXPECT_GT(covered * 100, inner * 85) << split << (bar ? " bar" : "");
                }
                for (int b = 0; b < kLayoutButtonCount; ++b) {
                    if (!bar) {
                        EXPECT_TRUE(out.buttons[b].IsRectEmpty()) << split << " button " << b;
                    }
                }
                EXPECT_EQ(out.buttons[0].IsRectEmpty(), !bar) << split;
            }
        }
    }
    PaneLayoutInput in;
    in.split = 7;
    PaneLayoutResult out;
    out.panes[0] = CRect(1, 2, 3, 4);
    EXPECT_EQ(ComputeLayout(in, out), -1);
    EXPECT_EQ(out.panes[0], CRect(1, 2, 3, 4));
}

TEST(PaneLayout, ExactCells) {
    struct Row {
        const char* name;
        CRect area;
        int split;
        bool bar;
        int pane;
        CRect expected;
    };
    const Row rows[] = {
        {"split 4 first cell", CRect(0, 0, 200, 200), 4, false, 0, CRect(1, 1, 99, 99)},
        {"split 4 second cell", CRect(0, 0, 200, 200), 4, false, 1, CRect(100, 1, 199, 99)},
        {"split 4 last row", CRect(0, 0, 200, 200), 4, false, 3, CRect(100, 100, 199, 199)},
        {"split 4 offset", CRect(50, 40, 250, 240), 4, false, 1, CRect(150, 41, 249, 139)},
        {"split 4 under the bar", CRect(0, 0, 200, 230), 4, true, 2, CRect(1, 130, 99, 229)},
        {"split 1", CRect(0, 0, 300, 200), 1, false, 0, CRect(1, 1, 299, 199)},
        {"split 9 centre", CRect(0, 0, 301, 301), 9, false, 4, CRect(101, 101, 200, 200)},
        {"split 5 top row", CRect(0, 0, 400, 400), 5, false, 1, CRect(101, 1, 199, 99)},
        {"split 5 big pane", CRect(0, 0, 400, 400), 5, false, 4, CRect(1, 101, 399, 399)},
        {"split 106 big pane", CRect(0, 0, 301, 301), 106, false, 0, CRect(1, 1, 200, 200)},
        {"split 106 right column", CRect(0, 0, 301, 301), 106, false, 2, CRect(201, 101, 300, 200)},
        {"split 106 bottom row", CRect(0, 0, 301, 301), 106, false, 3, CRect(1, 201, 100, 300)},
        {"split 108 big pane", CRect(0, 0, 401, 401), 108, false, 0, CRect(1, 1, 300, 300)},
        {"split 108 corner", CRect(0, 0, 401, 401), 108, false, 7, CRect(301, 301, 400, 400)},
        {"split 113 centre", CRect(0, 0, 401, 401), 113, false, 0, CRect(101, 101, 300, 300)},
        {"split 113 first border", CRect(0, 0, 401, 401), 113, false, 1, CRect(1, 1, 100, 100)},
        {"split 113 left middle", CRect(0, 0, 401, 401), 113, false, 5, CRect(1, 101, 100, 200)},
        {"split 113 right middle", CRect(0, 0, 401, 401), 113, false, 6, CRect(301, 101, 400, 200)},
        {"split 120 second big", CRect(0, 0, 601, 601), 120, false, 1, CRect(301, 1, 600, 300)},
        {"split 120 first small", CRect(0, 0, 601, 601), 120, false, 2, CRect(1, 301, 100, 400)},
    };
    for (const Row& r : rows) {
        PaneLayoutInput in;
        in.area = r.area;
        in.split = r.split;
        in.buttonBar = r.bar;
        PaneLayoutResult out;
        ASSERT_EQ(ComputeLayout(in, out), 1) << r.name;
        EXPECT_EQ(out.panes[r.pane], r.expected)
            << r.name << ": " << out.panes[r.pane].left << "," << out.panes[r.pane].top << ","
            << out.panes[r.pane].right << "," << out.panes[r.pane].bottom;
    }
}

TEST(PaneLayout, ButtonBar) {
    const struct {
        int width;
        int button;
        CRect expected;
    } rows[] = {
        {200, 0, CRect(1, 0, 17, 22)},      // f = 13, step 19
        {200, 14, CRect(267, 0, 199, 22)},  // beyond the area: empty at its place
        {452, 12, CRect(433, 0, 451, 22)},  // f = 30: never beyond R - 1
        {1366, 1, CRect(41, 0, 78, 22)},    // f above 30 counts as 34
        {1366, 14, CRect(561, 0, 598, 22)}, {1, 0, CRect(1, 0, 1, 22)},  // f below 0 counts as 0
    };
    for (const auto& r : rows) {
        PaneLayoutInput in;
        in.area = CRect(0, 0, r.width, 300);
        in.split = 4;
        PaneLayoutResult out;
        ASSERT_EQ(ComputeLayout(in, out), 1);
        const CRect& b = out.buttons[r.button];
        EXPECT_EQ(b.left, r.expected.left) << r.width << " " << r.button;
        EXPECT_EQ(b.top, r.expected.top) << r.width << " " << r.button;
        EXPECT_EQ(b.bottom, r.expected.bottom) << r.width << " " << r.button;
        EXPECT_EQ(b.right, std::max(r.expected.left, r.expected.right))
            << r.width << " " << r.button;
    }
}

TEST(PaneLayout, MaximisedPaneAlone) {
    for (int split : kSplits) {
        PaneLayoutInput in;
        in.area = CRect(0, 0, 640, 480);
        in.split = split;
        in.buttonBar = false;
        in.maximised = true;
        in.selected = 3;
        PaneLayoutResult out;
        ASSERT_EQ(ComputeLayout(in, out), 1);
        const int selected = SplitPaneCount(split) > 3 ? 3 : 0;
        for (int p = 0; p < kLayoutPaneCount; ++p) {
            if (p == selected) {
                EXPECT_EQ(out.panes[p], CRect(1, 1, 639, 479)) << split;
            } else {
                EXPECT_TRUE(out.panes[p].IsRectEmpty()) << split << " " << p;
            }
        }
    }
}

TEST(PaneLayout, PaneControls) {
    const CRect pane(10, 20, 210, 120);
    const PaneControlPlaces on = ComputePaneControls(pane, true);
    EXPECT_EQ(on.picture, CRect(10, 20, 210, 104));
    EXPECT_EQ(on.boxes[0], CRect(146, 104, 162, 120));
    EXPECT_EQ(on.boxes[2], CRect(178, 104, 194, 120));
    EXPECT_EQ(on.boxes[3], CRect(194, 104, 210, 120));
    EXPECT_EQ(on.extra[1], CRect(130, 104, 146, 120));
    EXPECT_EQ(on.title, CRect(10, 104, 114, 120));
    const PaneControlPlaces off = ComputePaneControls(pane, false);
    EXPECT_EQ(off.picture, pane);
    EXPECT_TRUE(off.title.IsRectEmpty());
    for (const CRect& b : off.boxes) {
        EXPECT_TRUE(b.IsRectEmpty());
    }
}

TEST(PaneLayout, SplitButtonsOfferedByChannelCount) {
    const struct {
        int channels;
        std::set<int> offered;
    } rows[] = {
        {0, {1, 5, 106, 108, 9, 113, 16, 120, 25, 36}},
        {1, {1}},
        {4, {1}},
        {5, {1, 5}},
        {7, {1, 5, 106, 108}},
        {9, {1, 5, 106, 108, 9}},
        {16, {1, 5, 106, 108, 9, 113, 16}},
        {17, {1, 5, 106, 108, 9, 113, 16, 120}},
        {64, {1, 5, 106, 108, 9, 113, 16, 120, 25, 36}},
    };
    for (const auto& r : rows) {
        std::set<int> offered;
        for (int split : LayoutButtonSplits()) {
            if (split != 0 && SplitOffered(split, r.channels)) {
                offered.insert(split);
            }
        }
        EXPECT_EQ(offered, r.offered) << r.channels;
        EXPECT_TRUE(SplitOffered(4, r.channels));
    }
}

}  // namespace
