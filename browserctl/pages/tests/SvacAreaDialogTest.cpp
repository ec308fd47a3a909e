// The SVAC region-of-interest dialog over a 1920 x 1072 picture (60 x 33
// cells): the regions widened to cell pairs in the editor, the layout, OK
// converting back to the grid, a refused overlapping move, moves snapped to
// cells, the enable check and a drawn rectangle enabling its entry, Cancel,
// and a picture size that gives no cells.

#include <array>
#include <cstdint>

#include "bedrock/ByteOrder.h"
#include "browserctl/pages/media/CDlgSvacAreaSet.h"
#include "browserctl/pages/tests/DevsimDevice.h"
#include "browserctl/pages/tests/FakePageControl.h"
#include "browserctl/pages/tests/PageTestSupport.h"

namespace {

using Dlg = CDlgSvacAreaSet;
using ORLEX::Bytes::loadLE32;
using ORLEX::Bytes::storeLE32;

void SetEntry(Dlg& d, int e, uint8_t enable, int l, int t, int r, int b) {
    uint8_t* p = d.m_areas.data() + e * Dlg::kEntryBytes;
    p[0] = enable;
    storeLE32(p + 4, static_cast<uint32_t>(l));
    storeLE32(p + 8, static_cast<uint32_t>(t));
    storeLE32(p + 12, static_cast<uint32_t>(r));
    storeLE32(p + 16, static_cast<uint32_t>(b));
}

std::array<int, 4> Entry(const Dlg& d, int e) {
    const uint8_t* p = d.m_areas.data() + e * Dlg::kEntryBytes;
    return {static_cast<int>(loadLE32(p + 4)), static_cast<int>(loadLE32(p + 8)),
            static_cast<int>(loadLE32(p + 12)), static_cast<int>(loadLE32(p + 16))};
}

CRect Shown(Dlg& d, int slot) {
    CRect r;
    EXPECT_TRUE(d.Editor().RectAt(slot, r));
    return r;
}

class SvacAreaDialogTest : public pagestest::PagesUiTest {
protected:
    void Prepare(Dlg& d) {
        control.picture = pagestest::QuarterBitmap(480, 268);
        d.m_control = &control;
        d.m_login = 3;
        d.m_channel = 1;
        d.m_pictureWidth = 1920;
        d.m_pictureHeight = 1072;
        SetEntry(d, 0, 1, 0, 0, 1000, 1000);        // top-left cell: starts at column 2
        SetEntry(d, 1, 0, 4096, 4096, 8192, 8192);  // to the corner: two columns short
        SetEntry(d, 2, 1, 11, 22, 33, 44);          // never shown
    }
    pagestest::FakePageControl control;
};

TEST_F(SvacAreaDialogTest, RegionsOnCellPairsAndBackOnOk) {
    Dlg dlg;
    Prepare(dlg);
    const INT_PTR result = driver.RunModal(dlg, [&](CDialog& d) {
        auto& s = static_cast<Dlg&>(d);
        // 60 x 33 cells of 15 pixels: 900 x 495, snapped to 900 x 480.
        CRect client;
        s.Editor().GetClientRect(&client);
        EXPECT_EQ(client, CRect(0, 0, 900, 480));
        EXPECT_EQ(s.Editor().Capacity(), 2);
        EXPECT_EQ(Shown(s, 0), CRect(30, 0, 105, 75));
        // Cells (30, 16)-(59, 33), moved up by the row the snap cut.
        EXPECT_EQ(Shown(s, 1), CRect(450, 225, 885, 480));
        EXPECT_EQ(s.Editor().ColourAt(0), Dlg::kEnabledColour);
        EXPECT_EQ(s.Editor().ColourAt(1), Dlg::kDisabledColour);
        EXPECT_TRUE(s.Editor().HasBackgroundPicture());
        // The row: 1057 ends 5 left of the centre, OK starts 5 right of it, 20 below the editor.
        CRect dlgClient, capture, ok, cancel, enable;
        s.GetClientRect(&dlgClient);
        EXPECT_EQ(dlgClient.Width(), 20 + 900 + 20);
        auto item = [&](int id) {
            CRect r;
            s.GetDlgItem(id)->GetWindowRect(&r);
            s.ScreenToClient(&r);
            return r;
        };
        capture = item(Dlg::kCapture);
        ok = item(IDOK);
        cancel = item(IDCANCEL);
        enable = item(Dlg::kEnable);
        EXPECT_EQ(capture.right, 470 - 5);
        EXPECT_EQ(ok.left, 470 + 5);
        EXPECT_EQ(cancel.left, ok.right + 10);
        EXPECT_EQ(enable.right, capture.left - 10);
        EXPECT_EQ(capture.top, 10 + 480 + 20);
        EXPECT_EQ(enable.top, capture.top + 2);
        EXPECT_EQ(dlgClient.bottom, ok.bottom + 20);
        Screenshot(s, "svac_area_dialog");
        driver.Click(s, IDOK);
    });
    EXPECT_EQ(result, IDOK);
    // Cells (2, 0)-(6, 4) and (30, 15)-(58, 31) on the 8192 grid (136 x 248 per cell).
    EXPECT_EQ(Entry(dlg, 0), (std::array<int, 4>{272, 0, 816, 992}));
    EXPECT_EQ(Entry(dlg, 1), (std::array<int, 4>{4080, 3720, 7888, 7688}));
    EXPECT_EQ(Entry(dlg, 2), (std::array<int, 4>{11, 22, 33, 44}));
    EXPECT_EQ(dlg.m_areas[0], 1);
    EXPECT_EQ(dlg.m_areas[Dlg::kEntryBytes], 0);
}

TEST_F(SvacAreaDialogTest, MovesSnapToCellsAndNeverOverlap) {
    Dlg dlg;
    Prepare(dlg);
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& s = static_cast<Dlg&>(d);
        CRectSetCtrl& editor = s.Editor();
        // Onto the other region in one move: refused.
        driver.Drag(editor, CPoint(60, 30), CPoint(500, 270), MK_LBUTTON, 1);
        EXPECT_EQ(Shown(s, 0), CRect(30, 0, 105, 75));
        // A move snapped to whole cell pairs.
        driver.Drag(editor, CPoint(60, 30), CPoint(130, 100), MK_LBUTTON, 3);
        const CRect moved = Shown(s, 0);
        EXPECT_EQ(moved.left % 30, 0);
        EXPECT_EQ(moved.top % 30, 0);
        EXPECT_EQ(moved.right % 30, 0);
        EXPECT_EQ(moved.bottom % 30, 0);
        EXPECT_GT(moved.left, 30);
        EXPECT_GT(moved.top, 0);
        // The corner of region 2 pulled onto region 1: the change is refused.
        const CRect other = Shown(s, 1);
        driver.Drag(editor, CPoint(other.left - 2, other.top - 2),
                    CPoint(moved.left + 5, moved.top + 5), MK_LBUTTON, 1);
        EXPECT_EQ(Shown(s, 1), other);
        driver.Click(s, IDCANCEL);
    });
    // Cancel: nothing changed.
    EXPECT_EQ(Entry(dlg, 0), (std::array<int, 4>{0, 0, 1000, 1000}));
}

TEST_F(SvacAreaDialogTest, TheEnableCheckAndADrawnRectangle) {
    Dlg dlg;
    Prepare(dlg);
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& s = static_cast<Dlg&>(d);
        CRectSetCtrl& editor = s.Editor();
        // Selecting region 2 shows its (clear) enable; checking it enables and colours it.
        driver.ClickAt(editor, CPoint(600, 400));
        driver.PumpUntilIdle();
        EXPECT_EQ(editor.SelectedIndex(), 1);
        EXPECT_EQ(mfc::CUiDriver::CheckState(s, Dlg::kEnable), BST_UNCHECKED);
        driver.Check(s, Dlg::kEnable, BST_CHECKED);
        EXPECT_EQ(editor.ColourAt(1), Dlg::kEnabledColour);
        // Region 1 selected shows its check; cleared, it turns grey.
        driver.ClickAt(editor, CPoint(60, 30));
        driver.PumpUntilIdle();
        EXPECT_EQ(mfc::CUiDriver::CheckState(s, Dlg::kEnable), BST_CHECKED);
        driver.Check(s, Dlg::kEnable, BST_UNCHECKED);
        EXPECT_EQ(editor.ColourAt(0), Dlg::kDisabledColour);
        // A rectangle drawn in a freed slot enables its entry.
        editor.DeleteRect(0);
        driver.ClickAt(editor, CPoint(200, 200));
        driver.PumpUntilIdle();
        ASSERT_EQ(editor.UsedSlots(), 2);
        EXPECT_EQ(editor.SelectedIndex(), 0);
        EXPECT_EQ(mfc::CUiDriver::CheckState(s, Dlg::kEnable), BST_CHECKED);
        driver.Click(s, IDOK);
    });
    EXPECT_EQ(dlg.m_areas[0], 1);
    EXPECT_EQ(dlg.m_areas[Dlg::kEntryBytes], 1);
    EXPECT_EQ(dlg.m_areas[2 * Dlg::kEntryBytes], 1);
}

TEST_F(SvacAreaDialogTest, APictureWithoutCellsChangesNothing) {
    for (auto [w, h] : {std::pair{0, 1072}, std::pair{31, 31}, std::pair{2000000, 1080}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        Dlg dlg;
        Prepare(dlg);
        dlg.m_pictureWidth = w;
        dlg.m_pictureHeight = h;
        const auto before = dlg.m_areas;
        driver.RunModal(dlg, [&](CDialog& d) {
            CRect client;
            static_cast<Dlg&>(d).Editor().GetClientRect(&client);
            EXPECT_EQ(client.Width(), 0);
            driver.Click(d, IDOK);
        });
        EXPECT_EQ(dlg.m_areas, before);
    }
}

TEST_F(SvacAreaDialogTest, OverADevsimPicture) {
    pagestest::DevsimDevice device("channels=4 profile=recorder", Host().GetSafeHwnd(), true);
    ASSERT_TRUE(device.ok());
    Dlg dlg;
    Prepare(dlg);
    dlg.m_control = &device.Control();
    dlg.m_login = device.Login();
    dlg.m_channel = 0;
    driver.RunModal(dlg, [&](CDialog& d) {
        auto& s = static_cast<Dlg&>(d);
        EXPECT_TRUE(s.Editor().HasBackgroundPicture());
        Screenshot(s, "svac_area_dialog_devsim");
        driver.Click(s, IDCANCEL);
    });
}

}  // namespace
