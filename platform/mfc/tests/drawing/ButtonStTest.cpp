// The bitmap button kit: an image per state (normal, mouse over, pressed,
// disabled) with its transparent colour, per-state colours, the check-box
// mode, tooltips and the button cursor, as the panels set their buttons up.

#include "platform/mfc/CButtonST.h"
#include "platform/mfc/tests/drawing/DrawingTestSupport.h"

namespace {

using drawtest::DrawingTest;
using drawtest::Near;

constexpr COLORREF kPanel = RGB(33, 49, 61);

class ButtonStTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(dlg, drawtest::IDD_PANEL));
        for (int i = 0; i < 4; ++i) {
            CButtonST& b = buttons[i];
            ASSERT_TRUE(b.SubclassDlgItem(801 + i, &dlg));
            // (image while the mouse is over the button, image otherwise)
            ASSERT_EQ(b.SetBitmaps(drawtest::IDB_SNAP_IN, RGB(255, 0, 255), drawtest::IDB_SNAP_OUT,
                                   RGB(255, 0, 255)),
                      static_cast<DWORD>(CButtonST::BTNST_OK));
            ASSERT_EQ(b.SetStateBitmaps(drawtest::IDB_SNAP_PRESSED, drawtest::IDB_SNAP_DISABLED,
                                        RGB(255, 0, 255)),
                      static_cast<DWORD>(CButtonST::BTNST_OK));
            b.SetFlat(TRUE);
            b.DrawBorder(FALSE);
            for (BYTE c : {CButtonST::BTNST_COLOR_BK_IN, CButtonST::BTNST_COLOR_BK_OUT,
                           CButtonST::BTNST_COLOR_BK_FOCUS}) {
                b.SetColor(c, kPanel);
            }
        }
        driver.PumpUntilIdle();
    }
    void TearDown() override {
        DrawingTest::TearDown();
        dlg.DestroyWindow();
    }
    // The colour at the centre of button i, and at a corner of its picture.
    QColor Centre(const QImage& shot, int i, int dx = 0, int dy = 0) {
        CRect r;
        buttons[i].GetWindowRect(&r);
        dlg.ScreenToClient(&r);
        return shot.pixelColor(r.CenterPoint().x + dx, r.CenterPoint().y + dy);
    }
    CDialog dlg{drawtest::IDD_PANEL};
    CButtonST buttons[4];
};

TEST_F(ButtonStTest, FourStatesShowTheirImages) {
    // Normal, mouse over and disabled side by side; then pressed.
    ASSERT_TRUE(driver.Hover(buttons[1], CPoint(3, 3)));
    EXPECT_TRUE(buttons[1].IsMouseOver());
    buttons[3].EnableWindow(FALSE);
    driver.PumpUntilIdle();
    QImage shot = drawtest::Grab(dlg, "mfc_buttonst_states.png");
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(Near(Centre(shot, 0), drawtest::kOut));
    EXPECT_TRUE(Near(Centre(shot, 1), drawtest::kIn));
    EXPECT_TRUE(Near(Centre(shot, 3), drawtest::kDisabled));
    // The magenta corners are transparent: the button's background shows.
    EXPECT_TRUE(Near(Centre(shot, 0, -7, -7), QColor(33, 49, 61)));
    EXPECT_FALSE(Near(Centre(shot, 0, -7, -7), drawtest::kMagenta));
    // Held down, the pressed image; released with the mouse still over it, the over image.
    ASSERT_TRUE(driver.MouseDown(buttons[2], CPoint(4, 4)));
    EXPECT_TRUE(buttons[2].IsPressed());
    shot = drawtest::Grab(dlg, "mfc_buttonst_pressed.png");
    EXPECT_TRUE(Near(Centre(shot, 2, 1, 1), drawtest::kPressed));
    ASSERT_TRUE(driver.MouseUp(buttons[2], CPoint(4, 4)));
    EXPECT_FALSE(buttons[2].IsPressed());
    shot = drawtest::Grab(dlg, "mfc_buttonst_over.png");
    EXPECT_TRUE(Near(Centre(shot, 2), drawtest::kIn));
    // The mouse leaving: the normal image again.
    ASSERT_TRUE(driver.Hover(dlg, CPoint(300, 200)));
    driver.PumpUntilIdle();
    EXPECT_FALSE(buttons[2].IsMouseOver());
    shot = drawtest::Grab(dlg, "mfc_buttonst_left.png");
    EXPECT_TRUE(Near(Centre(shot, 2), drawtest::kOut));
}

TEST_F(ButtonStTest, TheCheckBoxModeStaysDownWhileChecked) {
    // A check box made a kit button keeps toggling its check, shown pressed while checked.
    CButtonST talk;
    ASSERT_TRUE(talk.SubclassDlgItem(805, &dlg));
    ASSERT_EQ(talk.SetBitmaps(drawtest::IDB_SNAP_IN, RGB(255, 0, 255), drawtest::IDB_SNAP_OUT,
                              RGB(255, 0, 255)),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    EXPECT_EQ(talk.GetCheck(), BST_UNCHECKED);
    ASSERT_TRUE(driver.Click(dlg, 805));
    EXPECT_EQ(talk.GetCheck(), BST_CHECKED);
    ASSERT_TRUE(driver.Hover(dlg, CPoint(300, 200)));
    driver.PumpUntilIdle();
    QImage shot = drawtest::Grab(dlg, "mfc_buttonst_check.png");
    CRect r;
    talk.GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    // Checked: the over image (no pressed image was given) left of the text,
    // moved by the pressed offset.
    EXPECT_TRUE(Near(shot.pixelColor(r.left + 3 + 1 + 8, r.CenterPoint().y + 1), drawtest::kIn));
    ASSERT_TRUE(driver.Click(dlg, 805));
    EXPECT_EQ(talk.GetCheck(), BST_UNCHECKED);
    talk.SetCheck(BST_CHECKED);
    EXPECT_EQ(talk.GetCheck(), BST_CHECKED);
    talk.UnsubclassWindow();
}

TEST_F(ButtonStTest, SettersAnswerBadInputTooltipsAndCursor) {
    CButtonST& b = buttons[0];
    EXPECT_EQ(b.SetBitmaps(9999, RGB(255, 0, 255)),
              static_cast<DWORD>(CButtonST::BTNST_INVALIDRESOURCE));
    EXPECT_EQ(b.SetColor(CButtonST::BTNST_MAX_COLORS, 0),
              static_cast<DWORD>(CButtonST::BTNST_INVALIDINDEX));
    EXPECT_EQ(b.SetAlign(9), static_cast<DWORD>(CButtonST::BTNST_INVALIDALIGN));
    EXPECT_EQ(b.SetPressedStyle(7), static_cast<DWORD>(CButtonST::BTNST_BADPARAM));
    COLORREF c = 0;
    ASSERT_EQ(b.GetColor(CButtonST::BTNST_COLOR_BK_OUT, &c),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    EXPECT_EQ(c, kPanel);
    b.SetDefaultColors();
    ASSERT_EQ(b.GetColor(CButtonST::BTNST_COLOR_BK_OUT, &c),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    EXPECT_EQ(c, ::GetSysColor(COLOR_BTNFACE));
    // Tooltips by text and by string resource.
    b.SetTooltipText("全屏/恢复");
    EXPECT_EQ(std::string(b.GetTooltipText()), "全屏/恢复");
    buttons[1].SetTooltipText(369);
    EXPECT_EQ(std::string(buttons[1].GetTooltipText()), "抓图");
    buttons[2].SetTooltipText(368);  // no such string: none
    EXPECT_TRUE(buttons[2].GetTooltipText().IsEmpty());
    // The hand over the button, the arrow elsewhere.
    b.SetBtnCursor(32649);
    ASSERT_TRUE(driver.Hover(b, CPoint(5, 5)));
    EXPECT_EQ(driver.Cursor(), LoadCursor(nullptr, IDC_HAND));
    ASSERT_TRUE(driver.Hover(dlg, CPoint(300, 200)));
    EXPECT_EQ(driver.Cursor(), LoadCursor(nullptr, IDC_ARROW));
}

// The per-pane buttons are made by the program, not the template.
TEST_F(DrawingTest, KitButtonsCreatedByTheProgram) {
    CDialog dlg{drawtest::IDD_PANEL};
    ASSERT_TRUE(driver.OpenModeless(dlg, drawtest::IDD_PANEL));
    CButtonST made;
    ASSERT_TRUE(made.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(200, 100, 224, 124),
                            &dlg, 837));
    EXPECT_EQ(made.GetButtonStyle() & BS_TYPEMASK, static_cast<UINT>(BS_OWNERDRAW));
    ASSERT_EQ(made.SetBitmaps(drawtest::IDB_SNAP_IN, RGB(255, 0, 255), drawtest::IDB_SNAP_OUT,
                              RGB(255, 0, 255)),
              static_cast<DWORD>(CButtonST::BTNST_OK));
    made.SetColor(CButtonST::BTNST_COLOR_BK_OUT, kPanel);
    driver.PumpUntilIdle();
    QImage shot = drawtest::Grab(dlg, "mfc_buttonst_made.png");
    EXPECT_TRUE(Near(shot.pixelColor(212, 112), drawtest::kOut));
    dlg.DestroyWindow();
}

}  // namespace
