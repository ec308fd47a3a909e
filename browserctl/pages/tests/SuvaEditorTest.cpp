// The video-analysis region editor over a snapshot: entries shown on the
// 704 x 576 canvas and read back, shapes drawn with the rubber band (too
// small ones dropped, no seventeenth), entries that make no shape cleared,
// and the empty entries written after the last shape.

#include <array>
#include <cstdint>

#include "browserctl/panel/CObjectTracker.h"
#include "browserctl/pages/analysis/CDlgCfgSUVA.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using Dlg = CDlgCfgSUVA;
using pages::analysis::SuvaEntry;

std::array<int, 5> Fields(const SuvaEntry& e) {
    return {e.kind, e.x1, e.y1, e.x2, e.y2};
}

class SuvaEditorTest : public pagestest::PagesUiTest {
protected:
    void Prepare(Dlg& d) {
        control.picture = pagestest::QuarterBitmap(352, 288);
        d.SetControl(&control);
        d.SetLogin(3);
        d.m_channel = 1;
        for (size_t i = 0; i < d.m_regions.bytes.size(); ++i) {
            d.m_regions.bytes[i] = static_cast<uint8_t>(0xA0 + i);  // untouched bytes show
        }
    }
    // A point of the canvas at (x, y) canvas pixels.
    static CPoint At(Dlg& d, int x, int y) {
        const CRect c = d.CanvasRect();
        return CPoint(c.left + x, c.top + y);
    }
    pagestest::FakePageControl control;
};

TEST_F(SuvaEditorTest, EntriesShownOnTheCanvasAndReadBackOnOk) {
    Dlg dlg;
    Prepare(dlg);
    dlg.m_regions.SetEntry(0, SuvaEntry{1, 0, 0, 176, 144});
    dlg.m_regions.SetEntry(1, SuvaEntry{4, 10, 20, 100, 120});
    dlg.m_regions.SetEntry(2, SuvaEntry{2, 30, 30, 30, 90});    // zero width: cleared
    dlg.m_regions.SetEntry(3, SuvaEntry{3, 40, 40, 40, 40});    // a point: cleared
    dlg.m_regions.SetEntry(4, SuvaEntry{2, 150, 0, 250, 200});  // beyond the grid: clamped
    dlg.m_regions.SetEntry(5, SuvaEntry{0, 1, 1, 9, 9});        // ends the list
    dlg.m_regions.SetEntry(6, SuvaEntry{1, 1, 1, 50, 50});
    const INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        auto& s = static_cast<Dlg&>(d);
        const CRect c = s.CanvasRect();
        EXPECT_EQ(c.Size(), CSize(704, 576));
        EXPECT_TRUE(s.HasSnapshot());
        ASSERT_EQ(s.Trackers().GetCount(), 3);
        EXPECT_EQ(CRect(s.Trackers().GetAt(0)->GetRect()), c);
        EXPECT_EQ(s.Trackers().GetAt(0)->m_colour, Dlg::kRed);
        EXPECT_EQ(CRect(s.Trackers().GetAt(1)->GetRect()),
                  CRect(c.left + 40, c.top + 80, c.left + 400, c.top + 480));
        EXPECT_EQ(s.Trackers().GetAt(1)->m_colour, Dlg::kBlue);
        EXPECT_EQ(CRect(s.Trackers().GetAt(2)->GetRect()),
                  CRect(c.left + 600, c.top, c.right, c.bottom));
        EXPECT_EQ(Fields(s.m_regions.Entry(2)), (std::array<int, 5>{0, 0, 0, 0, 0}));
        EXPECT_EQ(Fields(s.m_regions.Entry(3)), (std::array<int, 5>{0, 0, 0, 0, 0}));
        Screenshot(s, "suva_region_editor");
        driver.Click(s, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(Fields(dlg.m_regions.Entry(0)), (std::array<int, 5>{1, 0, 0, 176, 144}));
    EXPECT_EQ(Fields(dlg.m_regions.Entry(1)), (std::array<int, 5>{4, 10, 20, 100, 120}));
    EXPECT_EQ(Fields(dlg.m_regions.Entry(2)), (std::array<int, 5>{2, 150, 0, 176, 144}));
    for (int i = 3; i < 16; ++i) {
        EXPECT_EQ(Fields(dlg.m_regions.Entry(i)), (std::array<int, 5>{0, 255, 255, 255, 255})) << i;
    }
    // The bytes around the entries are the device's.
    EXPECT_EQ(dlg.m_regions.bytes[0], 0xA0);
    EXPECT_EQ(dlg.m_regions.bytes[3], 0xA3);
    EXPECT_EQ(dlg.m_regions.bytes[84], 0xA0 + 84);
    EXPECT_EQ(dlg.m_regions.bytes[127], static_cast<uint8_t>(0xA0 + 127));
}

TEST_F(SuvaEditorTest, RubberBandsMakeShapesOfTheCheckedKind) {
    Dlg dlg;
    Prepare(dlg);
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& s = static_cast<Dlg&>(d);
        CTrackerCtrl& t = s.Trackers();
        // Select and move is checked: a drag draws nothing.
        driver.Drag(s, At(s, 100, 100), At(s, 200, 200));
        EXPECT_EQ(t.GetCount(), 0);
        driver.Click(s, Dlg::kTRect);
        driver.Drag(s, At(s, 100, 100), At(s, 115, 115));
        EXPECT_EQ(t.GetCount(), 0) << "15 x 15 is too small";
        driver.Drag(s, At(s, 100, 100), At(s, 115, 125));
        ASSERT_EQ(t.GetCount(), 1);
        EXPECT_EQ(t.GetAt(0)->m_kind, 1);
        EXPECT_EQ(t.GetAt(0)->m_selected, 1);
        driver.Click(s, Dlg::kBLine);
        driver.Drag(s, At(s, 300, 300), At(s, 400, 350));
        ASSERT_EQ(t.GetCount(), 2);
        EXPECT_EQ(t.GetAt(1)->m_kind, 4);
        EXPECT_EQ(t.GetAt(1)->m_colour, Dlg::kBlue);
        EXPECT_EQ(CRect(t.GetAt(1)->GetRect()), CRect(At(s, 300, 300).x, At(s, 300, 300).y,
                                                      At(s, 400, 350).x, At(s, 400, 350).y));
        driver.Click(s, IDOK);
    });
    EXPECT_EQ(Fields(dlg.m_regions.Entry(0)), (std::array<int, 5>{1, 25, 25, 28, 31}));
    EXPECT_EQ(Fields(dlg.m_regions.Entry(1)), (std::array<int, 5>{4, 75, 75, 100, 87}));
    for (int i = 2; i < 16; ++i) {
        EXPECT_EQ(Fields(dlg.m_regions.Entry(i)), (std::array<int, 5>{0, 255, 255, 255, 255})) << i;
    }
}

TEST_F(SuvaEditorTest, NoSeventeenthShapeAndDeleteClearCancel) {
    Dlg dlg;
    Prepare(dlg);
    for (int i = 0; i < 16; ++i) {
        dlg.m_regions.SetEntry(
            i, SuvaEntry{3, static_cast<uint8_t>(i * 10), 2, static_cast<uint8_t>(i * 10 + 5), 4});
    }
    const auto before = dlg.m_regions.bytes;
    const INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        auto& s = static_cast<Dlg&>(d);
        CTrackerCtrl& t = s.Trackers();
        ASSERT_EQ(t.GetCount(), 16);
        driver.Click(s, Dlg::kTRect);
        driver.Drag(s, At(s, 200, 300), At(s, 400, 500));
        EXPECT_EQ(t.GetCount(), 16);
        // A click on the first line selects it; Delete removes it.
        driver.Drag(s, At(s, 10, 12), At(s, 10, 12), MK_LBUTTON, 1);
        driver.Click(s, Dlg::kDelete);
        EXPECT_EQ(t.GetCount(), 15);
        EXPECT_EQ(t.GetAt(0)->GetRect().left, s.CanvasRect().left + 40);
        driver.Click(s, Dlg::kClear);
        EXPECT_EQ(t.GetCount(), 0);
        driver.Click(s, IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dlg.m_regions.bytes, before);
}

}  // namespace
