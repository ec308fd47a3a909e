// Controls drawn by the program: owner-drawn buttons and statics (WM_DRAWITEM
// to the parent, reflected to DrawItem), bitmap buttons, icon statics and a
// static subclass painting itself.

#include <string>
#include <vector>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CDialog.h"
#include "platform/mfc/CGdiObject.h"
#include "platform/mfc/CStatic.h"
#include "platform/mfc/tests/drawing/DrawingTestSupport.h"

namespace {

using drawtest::DrawingTest;
using drawtest::Near;

// What a WM_DRAWITEM carried.
struct DrawRecord {
    int id;
    DRAWITEMSTRUCT dis;
};

// A panel that draws button 810 itself and lets the others reflect.
class CPanel : public CDialog {
public:
    CPanel() : CDialog(drawtest::IDD_PANEL) {}
    std::vector<DrawRecord> drawn;
    bool handle = true;

protected:
    void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
        if (!handle || id != 810) {
            CDialog::OnDrawItem(id, dis);  // reflects to the control
            return;
        }
        CDC* dc = CDC::FromHandle(dis->hDC);
        CRect r(dis->rcItem);
        dc->FillSolidRect(&r, (dis->itemState & ODS_SELECTED) ? RGB(0, 0, 160) : RGB(0, 160, 0));
        drawn.push_back({id, *dis});
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CPanel, CDialog)
ON_WM_DRAWITEM()
END_MESSAGE_MAP()

class CReflectedButton : public CButton {
public:
    int draws = 0;

protected:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        ++draws;
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, RGB(250, 120, 0));
    }
};

class CReflectedStatic : public CStatic {
public:
    std::vector<DRAWITEMSTRUCT> drawn;

protected:
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        drawn.push_back(*dis);
        CDC* dc = CDC::FromHandle(dis->hDC);
        dc->FillSolidRect(&dis->rcItem, RGB(0, 0, 0));
        dc->SetTextColor(RGB(255, 255, 0));
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText("在线", &dis->rcItem, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
};

// A static that paints itself, as the panels' state lamps do.
class CLamp : public CStatic {
public:
    COLORREF colour = RGB(0, 200, 0);
    int paints = 0;

protected:
    void OnPaint() {
        CPaintDC dc(this);
        CRect r;
        GetClientRect(&r);
        CBrush brush(colour);
        dc.FillRect(&r, &brush);
        ++paints;
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CLamp, CStatic)
ON_WM_PAINT()
END_MESSAGE_MAP()

class OwnerDrawTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        ASSERT_TRUE(driver.OpenModeless(panel, drawtest::IDD_PANEL));
        driver.PumpUntilIdle();
    }
    void TearDown() override {
        DrawingTest::TearDown();
        panel.DestroyWindow();
    }
    QColor At(const QImage& shot, int id, int dx = 0, int dy = 0) {
        CRect r;
        panel.GetDlgItem(id)->GetWindowRect(&r);
        panel.ScreenToClient(&r);
        return shot.pixelColor(r.CenterPoint().x + dx, r.CenterPoint().y + dy);
    }
    CPanel panel;
};

TEST_F(OwnerDrawTest, TheParentDrawsWithARealDrawItemStruct) {
    ASSERT_FALSE(panel.drawn.empty());
    const DrawRecord first = panel.drawn.back();
    CWnd* button = panel.GetDlgItem(810);
    CRect client;
    button->GetClientRect(&client);
    EXPECT_EQ(first.id, 810);
    EXPECT_EQ(first.dis.CtlType, ODT_BUTTON);
    EXPECT_EQ(first.dis.CtlID, 810u);
    EXPECT_EQ(first.dis.hwndItem, button->m_hWnd);
    EXPECT_TRUE(CRect(first.dis.rcItem) == client);
    EXPECT_NE(first.dis.itemAction & ODA_DRAWENTIRE, 0u);
    EXPECT_EQ(first.dis.itemState & ODS_SELECTED, 0u);
    // Held down: ODS_SELECTED; the picture follows.
    panel.drawn.clear();
    ASSERT_TRUE(driver.Press(panel, 810));
    ASSERT_FALSE(panel.drawn.empty());
    EXPECT_NE(panel.drawn.back().dis.itemState & ODS_SELECTED, 0u);
    QImage shot = drawtest::Grab(panel, "mfc_ownerdraw_pressed.png");
    EXPECT_TRUE(Near(At(shot, 810), QColor(0, 0, 160)));
    ASSERT_TRUE(driver.Release(panel, 810));
    EXPECT_EQ(panel.drawn.back().dis.itemState & ODS_SELECTED, 0u);
    // Disabled and focused states.
    panel.GetDlgItem(810)->SetFocus();
    driver.PumpUntilIdle();
    EXPECT_NE(panel.drawn.back().dis.itemState & ODS_FOCUS, 0u);
    panel.GetDlgItem(810)->EnableWindow(FALSE);
    driver.PumpUntilIdle();
    EXPECT_NE(panel.drawn.back().dis.itemState & ODS_DISABLED, 0u);
}

TEST_F(OwnerDrawTest, UnhandledDrawItemIsReflectedToTheControls) {
    panel.handle = false;
    CReflectedButton button;
    CReflectedStatic label;
    ASSERT_TRUE(button.SubclassDlgItem(810, &panel));
    ASSERT_TRUE(label.SubclassDlgItem(821, &panel));
    button.Invalidate();
    label.Invalidate();
    driver.PumpUntilIdle();
    EXPECT_GT(button.draws, 0);
    ASSERT_FALSE(label.drawn.empty());
    EXPECT_EQ(label.drawn.back().CtlType, ODT_STATIC);
    EXPECT_EQ(label.drawn.back().CtlID, 821u);
    QImage shot = drawtest::Grab(panel, "mfc_ownerdraw_reflected.png");
    EXPECT_TRUE(Near(At(shot, 810), QColor(250, 120, 0)));
    EXPECT_TRUE(Near(At(shot, 821, -16, -6), QColor(0, 0, 0)));
    button.UnsubclassWindow();
    label.UnsubclassWindow();
}

TEST_F(OwnerDrawTest, PicturesOnButtonsAndStatics) {
    QImage shot = drawtest::Grab(panel, "mfc_pictures.png");
    // The icon static shows the template's icon: a red disc on the dialog's face.
    EXPECT_TRUE(Near(At(shot, 820), QColor(220, 0, 0)));
    EXPECT_FALSE(Near(At(shot, 820, -15, -15), QColor(220, 0, 0)));
    CStatic* icon = static_cast<CStatic*>(panel.GetDlgItem(820));
    EXPECT_NE(icon->GetIcon(), nullptr);
    CRect iconRect;
    icon->GetWindowRect(&iconRect);
    EXPECT_EQ(iconRect.Size(), CSize(32, 32));  // sized to its icon
    // A bitmap on a BS_BITMAP button, and a bitmap put on a static in place of its icon.
    HBITMAP snap = ::LoadBitmap(nullptr, MAKEINTRESOURCE(drawtest::IDB_SNAP_PRESSED));
    ASSERT_NE(snap, nullptr);
    CButton* bitmapButton = static_cast<CButton*>(panel.GetDlgItem(811));
    EXPECT_EQ(bitmapButton->SetBitmap(snap), nullptr);
    EXPECT_EQ(bitmapButton->GetBitmap(), snap);
    HBITMAP out = static_cast<HBITMAP>(
        ::LoadImage(nullptr, MAKEINTRESOURCE(drawtest::IDB_SNAP_OUT), IMAGE_BITMAP, 0, 0, 0));
    icon->ModifyStyle(SS_TYPEMASK, SS_BITMAP);
    icon->SetBitmap(out);
    driver.PumpUntilIdle();
    shot = drawtest::Grab(panel, "mfc_pictures_set.png");
    EXPECT_TRUE(Near(At(shot, 811), drawtest::kPressed));
    EXPECT_TRUE(Near(At(shot, 820), drawtest::kOut));
    EXPECT_EQ(icon->GetBitmap(), out);
    bitmapButton->SetBitmap(nullptr);
    icon->SetBitmap(nullptr);
    ::DeleteObject(snap);
    ::DeleteObject(out);
    EXPECT_EQ(::LoadImage(nullptr, MAKEINTRESOURCE(9999), IMAGE_BITMAP, 0, 0, 0), nullptr);
    EXPECT_NE(::LoadImage(nullptr, MAKEINTRESOURCE(drawtest::IDI_CAMERA), IMAGE_ICON, 0, 0, 0),
              nullptr);
}

TEST_F(OwnerDrawTest, AStaticSubclassPaintsItself) {
    CLamp lamp;
    ASSERT_TRUE(lamp.SubclassDlgItem(822, &panel));
    lamp.Invalidate();
    driver.PumpUntilIdle();
    EXPECT_GT(lamp.paints, 0);
    QImage shot = drawtest::Grab(panel, "mfc_lamp.png");
    EXPECT_TRUE(Near(At(shot, 822), QColor(0, 200, 0)));
    lamp.colour = RGB(200, 0, 0);
    lamp.Invalidate();
    driver.PumpUntilIdle();
    shot = drawtest::Grab(panel, "mfc_lamp_red.png");
    EXPECT_TRUE(Near(At(shot, 822), QColor(200, 0, 0)));
    lamp.UnsubclassWindow();
}

TEST(GdiHandles, FromHandleGivesDistinctTemporaries) {
    HBRUSH red = ::CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = ::CreateSolidBrush(RGB(0, 0, 255));
    // Two in one expression do not alias each other.
    CBrush* a = CBrush::FromHandle(red);
    CBrush* b = CBrush::FromHandle(blue);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->GetSafeHandle(), red);
    EXPECT_EQ(b->GetSafeHandle(), blue);
    EXPECT_EQ(CBrush::FromHandle(red), a);  // one per handle
    ::DeleteObject(red);
    ::DeleteObject(blue);
}

}  // namespace
