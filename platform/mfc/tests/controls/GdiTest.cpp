#include <QImage>
#include <QPainter>

#include <string>

#include "platform/mfc/tests/ControlsTestSupport.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/ControlColours.h"
#include "platform/mfc/WindowSystem_p.h"

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { ctltest::PrepareUi(); }
};

// A 16x16 memory DC on a white bitmap.
class Canvas {
public:
    Canvas(int w = 16, int h = 16) {
        EXPECT_TRUE(bitmap.CreateCompatibleBitmap(nullptr, w, h));
        dc.CreateCompatibleDC(nullptr);
        dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, kWhite);
    }
    COLORREF At(int x, int y) const { return dc.GetPixel(x, y); }
    // The row y as a string: '#' for colour c, '.' otherwise.
    std::string Row(int y, COLORREF c, int w = 16) const {
        std::string s;
        for (int x = 0; x < w; ++x) {
            s += At(x, y) == c ? '#' : '.';
        }
        return s;
    }
    CBitmap bitmap;
    CDC dc;
};

TEST_F(GdiTest, RectanglesExcludeRightAndBottomEdges) {
    Canvas c;
    CPen red(PS_SOLID, 1, kRed);
    CBrush blue(kBlue);
    c.dc.SelectObject(&red);
    c.dc.SelectObject(&blue);
    c.dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(c.Row(2, kRed), "..######........");
    EXPECT_EQ(c.Row(3, kRed), "..#....#........");
    EXPECT_EQ(c.Row(3, kBlue), "...####.........");
    EXPECT_EQ(c.Row(5, kRed), "..######........");
    EXPECT_EQ(c.Row(6, kWhite), "################");
    // A hollow brush leaves the inside alone.
    CBrush hollow;
    ASSERT_TRUE(hollow.CreateStockObject(HOLLOW_BRUSH));
    c.dc.SelectObject(&hollow);
    c.dc.FillSolidRect(10, 10, 4, 4, kBlack);
    c.dc.Rectangle(9, 9, 15, 15);
    EXPECT_EQ(c.At(11, 11), kBlack);
    EXPECT_EQ(c.At(9, 9), kRed);
    // FillRect, FrameRect.
    CRect r(0, 8, 6, 12);
    c.dc.FillRect(&r, &blue);
    CBrush redBrush(kRed);
    c.dc.FrameRect(&r, &redBrush);
    EXPECT_EQ(c.Row(8, kRed).substr(0, 8), "######..");
    EXPECT_EQ(c.Row(9, kRed).substr(0, 8), "#....#..");
    EXPECT_EQ(c.Row(9, kBlue).substr(0, 8), ".####...");
}

TEST_F(GdiTest, LinesLeaveOutTheirEndPoint) {
    Canvas c;
    c.dc.MoveTo(1, 3);
    c.dc.LineTo(9, 3);
    EXPECT_EQ(c.Row(3, kBlack), ".########.......");
    c.dc.MoveTo(12, 0);
    c.dc.LineTo(12, 4);
    EXPECT_EQ(c.At(12, 3), kBlack);
    EXPECT_EQ(c.At(12, 4), kWhite);
    // A null pen draws nothing.
    c.dc.SelectStockObject(NULL_PEN);
    c.dc.MoveTo(0, 10);
    c.dc.LineTo(15, 10);
    EXPECT_EQ(c.Row(10, kWhite), "################");
}

TEST_F(GdiTest, PolygonsAreFilledAndOutlined) {
    Canvas c;
    CPen red(PS_SOLID, 1, kRed);
    CBrush blue(kBlue);
    c.dc.SelectObject(&red);
    c.dc.SelectObject(&blue);
    POINT tri[] = {{2, 2}, {13, 2}, {2, 13}};
    c.dc.Polygon(tri, 3);
    EXPECT_EQ(c.At(2, 2), kRed);
    EXPECT_EQ(c.At(4, 4), kBlue);
    EXPECT_EQ(c.At(13, 13), kWhite);
    EXPECT_EQ(c.At(7, 2), kRed);
    EXPECT_FALSE(c.dc.Polygon(tri, 1));
}

TEST_F(GdiTest, InvertingDrawsUndoThemselves) {
    Canvas c;
    c.dc.FillSolidRect(0, 0, 8, 16, kBlue);
    int old = c.dc.SetROP2(R2_NOT);
    EXPECT_EQ(old, R2_COPYPEN);
    c.dc.SelectStockObject(NULL_BRUSH);
    c.dc.Rectangle(4, 4, 12, 12);             // a tracker frame over two colours
    EXPECT_EQ(c.At(4, 4), RGB(255, 255, 0));  // inverted blue
    EXPECT_EQ(c.At(11, 4), kBlack);           // inverted white
    EXPECT_EQ(c.At(6, 6), kBlue);             // the inside is untouched
    c.dc.Rectangle(4, 4, 12, 12);
    EXPECT_EQ(c.At(4, 4), kBlue);
    EXPECT_EQ(c.At(11, 4), kWhite);
    CRect r(0, 0, 2, 2);
    c.dc.InvertRect(&r);
    EXPECT_EQ(c.At(1, 1), RGB(255, 255, 0));
}

TEST_F(GdiTest, TextWithTransparentAndOpaqueBackgrounds) {
    Canvas c(80, 30);
    CFont font;
    font.CreateFont(-20, 0, 0, 0, 700, 0, 0, 0, 0, 0, 0, 0, 0, "WenQuanYi Micro Hei");
    c.dc.SelectObject(&font);
    c.dc.SetTextColor(kRed);
    c.dc.SetBkColor(kBlue);
    c.dc.SetBkMode(OPAQUE);
    c.dc.TextOut(2, 2, "测");
    CSize ext = c.dc.GetTextExtent("测");
    EXPECT_GE(ext.cy, 20);
    EXPECT_LE(ext.cy, 30);
    EXPECT_EQ(c.At(2, 2), kBlue);  // the opaque box
    int red = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 30; ++x) {
            if (c.At(x, y) == kRed) {
                ++red;
            }
        }
    }
    EXPECT_GT(red, 20);  // bold glyph strokes
    c.dc.SetBkMode(TRANSPARENT);
    c.dc.TextOut(40, 2, "测");
    EXPECT_EQ(c.At(40, 2), kWhite);
    // DrawText centres in a rectangle; DT_CALCRECT measures only.
    CRect box(0, 0, 10, 10);
    int h = c.dc.DrawText("测试", -1, &box, DT_CALCRECT | DT_SINGLELINE);
    EXPECT_GE(h, 20);
    EXPECT_GT(box.Width(), ext.cx);
}

TEST_F(GdiTest, BitmapsStretchAndLoadFromFiles) {
    ctltest::TempDir tmp;
    // A 2x2 picture: red, blue / white, black.
    QImage src(2, 2, QImage::Format_RGB32);
    src.setPixel(0, 0, qRgb(255, 0, 0));
    src.setPixel(1, 0, qRgb(0, 0, 255));
    src.setPixel(0, 1, qRgb(255, 255, 255));
    src.setPixel(1, 1, qRgb(0, 0, 0));
    for (const char* fmt : {"BMP", "PNG", "JPG"}) {
        std::string file = tmp.path() + "/pic." + std::string(fmt);
        QImage big = src.scaled(16, 16);
        ASSERT_TRUE(big.save(QString::fromStdString(file), fmt, 100));
        CImage img;
        ASSERT_EQ(img.Load(file.c_str()), 0) << fmt;
        EXPECT_EQ(img.GetWidth(), 16);
        Canvas c(32, 32);
        img.Draw(c.dc, CRect(0, 0, 32, 32));  // stretched twice
        COLORREF tl = c.At(4, 4), br = c.At(28, 28);
        EXPECT_GT(GetRValue(tl), 200) << fmt;
        EXPECT_LT(GetBValue(tl), 60) << fmt;
        EXPECT_LT(GetRValue(br) + GetGValue(br) + GetBValue(br), 90) << fmt;
    }
    CImage missing;
    EXPECT_NE(missing.Load((tmp.path() + "/none.png").c_str()), 0);
    EXPECT_TRUE(missing.IsNull());
    // A file that is no picture.
    std::string junk = tmp.path() + "/junk.bmp";
    FILE* f = std::fopen(junk.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("BM not really", f);
    std::fclose(f);
    EXPECT_EQ(LoadImage(nullptr, junk.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE), nullptr);
    // BitBlt and StretchBlt between memory DCs.
    Canvas from(2, 2), to(8, 8);
    from.dc.SetPixel(1, 1, kRed);
    to.dc.StretchBlt(0, 0, 8, 8, &from.dc, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(to.At(6, 6), kRed);
    EXPECT_EQ(to.At(1, 1), kWhite);
    to.dc.BitBlt(0, 0, 2, 2, &from.dc, 0, 0, SRCCOPY);
    EXPECT_EQ(to.At(1, 1), kRed);
    EXPECT_FALSE(to.dc.BitBlt(0, 0, 2, 2, &to.dc, 0, 0, SRCCOPY));
}

TEST_F(GdiTest, HandlesOfTheTable) {
    HBRUSH b = CreateSolidBrush(kRed);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));                            // twice
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH)));  // stock objects stay
    EXPECT_EQ(GetStockObject(99), nullptr);
    CBitmap huge;
    EXPECT_FALSE(huge.CreateBitmap(100000, 100000, 1, 32, nullptr));
}

// ---- Windows: WM_PAINT, WM_ERASEBKGND, WM_CTLCOLOR, client DCs -----------------------

class PaintDlg : public CDialog {
public:
    PaintDlg() : CDialog(300) {}
    int paints = 0;
    int erases = 0;
    CBrush legend{RGB(0, 200, 0)};
    CBrush readOnly{RGB(0, 0, 200)};
    void OnPaint() {
        ++paints;
        CPaintDC dc(this);
        dc.FillSolidRect(CRect(2, 2, 6, 6), kRed);
    }
    BOOL OnEraseBkgnd(CDC* dc) {
        ++erases;
        dc->FillSolidRect(CRect(0, 0, 2, 2), kBlue);
        return TRUE;
    }
    HBRUSH OnCtlColor(CDC* dc, CWnd* wnd, UINT kind) {
        if (kind == CTLCOLOR_STATIC && wnd->GetDlgCtrlID() == 1090) {
            dc->SetBkMode(TRANSPARENT);
            dc->SetTextColor(RGB(255, 255, 255));
            return legend;
        }
        if (kind == CTLCOLOR_STATIC && wnd->GetDlgCtrlID() == 1091) {
            dc->SetTextColor(kRed);  // the text colour alone, with the default brush
        }
        if (kind == CTLCOLOR_STATIC && wnd->GetDlgCtrlID() == 1061) {
            return readOnly;  // a read-only edit asks as a static does
        }
        return nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PaintDlg, CDialog)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

class WindowPaintTest : public ctltest::ControlsTest {};

TEST_F(WindowPaintTest, PaintEraseAndControlColours) {
    ctltest::TempDir tmp;
    PaintDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 300));
    QImage shot = ctltest::Grab(dlg, tmp.path());
    ASSERT_FALSE(shot.isNull());
    EXPECT_GT(dlg.paints, 0);
    EXPECT_GT(dlg.erases, 0);
    EXPECT_EQ(shot.pixel(1, 1), qRgb(0, 0, 255));  // erased before the paint
    EXPECT_EQ(shot.pixel(4, 4), qRgb(255, 0, 0));  // OnPaint
    // The legend static: the brush's green behind white text.
    CRect r;
    dlg.GetDlgItem(1090)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    int green = 0, white = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            QRgb p = shot.pixel(x, y);
            if (p == qRgb(0, 200, 0)) {
                ++green;
            }
            if (qRed(p) > 200 && qGreen(p) > 200 && qBlue(p) > 200) {
                ++white;
            }
        }
    }
    EXPECT_GT(green, r.Width() * r.Height() / 2);
    EXPECT_GT(white, 5);
    // A text colour with the default brush: red text on the dialog's background.
    dlg.GetDlgItem(1091)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    int red = 0;
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            QRgb p = shot.pixel(x, y);
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80 ? 1 : 0;
        }
    }
    EXPECT_GT(red, 5);
    // A read-only edit: the brush of its WM_CTLCOLORSTATIC fills the field.
    static_cast<CEdit*>(dlg.GetDlgItem(1061))->SetReadOnly(TRUE);
    driver.PumpUntilIdle();
    shot = ctltest::Grab(dlg, tmp.path());
    dlg.GetDlgItem(1061)->GetWindowRect(&r);
    dlg.ScreenToClient(&r);
    EXPECT_EQ(shot.pixel(r.right - 5, r.CenterPoint().y), qRgb(0, 0, 200));
    // Invalidate repaints on the next pump; UpdateWindow at once.
    int before = dlg.paints;
    dlg.Invalidate();
    driver.PumpUntilIdle();
    EXPECT_GT(dlg.paints, before);
    before = dlg.paints;
    dlg.Invalidate();
    dlg.UpdateWindow();
    EXPECT_GT(dlg.paints, before);
}

TEST_F(WindowPaintTest, ClientDcInvertsAndRestores) {
    ctltest::TempDir tmp;
    PaintDlg dlg;
    ASSERT_TRUE(driver.OpenModeless(dlg, 300));
    QImage plain = ctltest::Grab(dlg, tmp.path());
    auto tracker = [&] {
        CClientDC dc(&dlg);
        dc.SetROP2(R2_NOT);
        dc.SelectStockObject(NULL_BRUSH);
        dc.Rectangle(1, 1, 40, 40);
    };
    tracker();
    driver.PumpUntilIdle();
    QImage inverted = ctltest::Grab(dlg, tmp.path());
    QRgb p0 = plain.pixel(4, 1), p1 = inverted.pixel(4, 1);
    EXPECT_EQ(qRed(p1), 255 - qRed(p0));
    EXPECT_EQ(qGreen(p1), 255 - qGreen(p0));
    EXPECT_EQ(inverted.pixel(20, 20), plain.pixel(20, 20));
    tracker();
    driver.PumpUntilIdle();
    QImage restored = ctltest::Grab(dlg, tmp.path());
    EXPECT_EQ(restored.pixel(4, 1), p0);
    // Ordinary client DC drawings stay until the layer is cleared.
    {
        CClientDC dc(&dlg);
        dc.FillSolidRect(CRect(50, 50, 54, 54), kRed);
    }
    driver.PumpUntilIdle();
    EXPECT_EQ(ctltest::Grab(dlg, tmp.path()).pixel(52, 52), qRgb(255, 0, 0));
    mfc::ClearClientLayer(dlg.m_hWnd);
    driver.PumpUntilIdle();
    EXPECT_EQ(ctltest::Grab(dlg, tmp.path()).pixel(52, 52), plain.pixel(52, 52));
}

}  // namespace

namespace {

// The icon a minimised dialog draws in its OnPaint (a resource icon).
TEST_F(GdiTest, IconsFromResources) {
    ctltest::TempDir tmp;
    QImage red(32, 32, QImage::Format_ARGB32);
    red.fill(qRgb(255, 0, 0));
    std::string file = tmp.path() + "/app.png";
    ASSERT_TRUE(red.save(QString::fromStdString(file), "PNG"));
    ASSERT_TRUE(mfc::CResources::Instance().AddScript("ICON 9128 \"" + file + "\"\n"));
    HICON icon = LoadIcon(nullptr, 9128);
    Canvas c(40, 40);
    ASSERT_TRUE(c.dc.DrawIcon(4, 4, icon));
    EXPECT_EQ(c.At(20, 20), kRed);
    EXPECT_EQ(c.At(2, 2), kWhite);
    EXPECT_FALSE(c.dc.DrawIcon(0, 0, LoadIcon(nullptr, 9129)));  // no such icon
}

}  // namespace
