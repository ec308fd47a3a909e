// The GDI+ subset as the analysis canvases use it: a graphics object on the
// canvas window's DC drawing regions with arrow-capped pens over a
// background picture, path hit tests, bitmaps and the start-up rule.

#include <string>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/GdiPlus.h"
#include "platform/mfc/tests/drawing/DrawingTestSupport.h"

namespace {

using namespace Gdiplus;
using drawtest::DrawingTest;
using drawtest::Near;

class GdiPlusTest : public DrawingTest {
protected:
    void SetUp() override {
        DrawingTest::SetUp();
        GdiplusStartupInput input;
        ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    }
    void TearDown() override {
        GdiplusShutdown(token);
        DrawingTest::TearDown();
    }
    ULONG_PTR token = 0;
};

QColor PixelOf(const Bitmap& b, int x, int y) {
    Color c;
    EXPECT_EQ(b.GetPixel(x, y, &c), Ok);
    return QColor(c.GetR(), c.GetG(), c.GetB());
}

TEST(GdiPlusStartup, NothingWorksBeforeStartupAndAfterShutdown) {
    SolidBrush early(Color(255, 0, 0));
    EXPECT_EQ(early.GetLastStatus(), GdiplusNotInitialized);
    Bitmap none(4, 4);
    EXPECT_EQ(none.GetLastStatus(), GdiplusNotInitialized);
    ULONG_PTR token = 0;
    GdiplusStartupInput wrong;
    wrong.GdiplusVersion = 2;
    EXPECT_EQ(GdiplusStartup(&token, &wrong, nullptr), InvalidParameter);
    EXPECT_EQ(GdiplusStartup(nullptr, nullptr, nullptr), InvalidParameter);
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
    Bitmap fine(4, 4);
    EXPECT_EQ(fine.GetLastStatus(), Ok);
    GdiplusShutdown(token);
    Pen late(Color(255, 0, 0), 2);
    EXPECT_EQ(late.GetLastStatus(), GdiplusNotInitialized);
}

// The canvas: a plain window the page draws on through a graphics object
// made on its DC once, redrawn from a timer.
class CCanvas : public CWnd {};

TEST_F(GdiPlusTest, ArrowAndPolygonOnTheCanvasWindow) {
    CDialog dlg{drawtest::IDD_PANEL};
    ASSERT_TRUE(driver.OpenModeless(dlg, drawtest::IDD_PANEL));
    dlg.MoveWindow(0, 0, 320, 240);
    CCanvas canvas;
    ASSERT_TRUE(canvas.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD | WS_VISIBLE,
                                CRect(10, 10, 210, 160), &dlg, 3020));
    driver.PumpUntilIdle();
    CDC* dc = canvas.GetDC();
    ASSERT_NE(dc, nullptr);
    {
        Graphics g(dc->GetSafeHdc());
        ASSERT_EQ(g.GetLastStatus(), Ok);
        SolidBrush black(Color(255, 0, 0, 0));
        ASSERT_EQ(g.FillRectangle(&black, 0, 0, 200, 150), Ok);
        // A region: a filled quadrilateral with its outline.
        const Point quad[] = {{20, 20}, {90, 20}, {90, 80}, {20, 80}};
        SolidBrush blue(Color(255, 0, 0, 255));
        ASSERT_EQ(g.FillPolygon(&blue, quad, 4), Ok);
        Pen green(Color(255, 0, 255, 0), 2);
        ASSERT_EQ(g.DrawPolygon(&green, quad, 4), Ok);
        // The direction of a cross line: a cloned pen, width 4, arrow anchor at the end.
        Pen red(Color(255, 255, 0, 0), 1);
        std::unique_ptr<Pen> arrow(red.Clone());
        arrow->SetWidth(4);
        ASSERT_EQ(arrow->SetEndCap(static_cast<LineCap>(20)), Ok);
        EXPECT_EQ(arrow->GetEndCap(), LineCapArrowAnchor);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        ASSERT_EQ(g.DrawLine(arrow.get(), 110, 110, 180, 110), Ok);
        ASSERT_EQ(g.DrawEllipse(&green, 120, 20, 60, 40), Ok);
    }
    canvas.ReleaseDC(dc);
    driver.PumpUntilIdle();
    QImage shot = drawtest::Grab(canvas, "mfc_gdiplus_canvas.png");
    ASSERT_FALSE(shot.isNull());
    EXPECT_TRUE(Near(shot.pixelColor(55, 50), QColor(0, 0, 255)));    // inside the region
    EXPECT_TRUE(Near(shot.pixelColor(20, 50), QColor(0, 255, 0)));    // its outline
    EXPECT_TRUE(Near(shot.pixelColor(5, 5), QColor(0, 0, 0)));        // the black ground
    EXPECT_TRUE(Near(shot.pixelColor(140, 110), QColor(255, 0, 0)));  // the line
    // The arrow head is wider than the line near its end, not at its start.
    EXPECT_GT(shot.pixelColor(173, 107).red(), 150);
    EXPECT_LT(shot.pixelColor(114, 107).red(), 60);
    // Past the tip nothing is drawn.
    EXPECT_LT(shot.pixelColor(186, 110).red(), 60);
    dlg.DestroyWindow();
}

TEST_F(GdiPlusTest, PathHitTestsInsideAndOnTheOutline) {
    // A region's polygon: alternate fill mode, so the centre of a pentagram is outside.
    const Point star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    GraphicsPath polygon(FillModeAlternate);
    ASSERT_EQ(polygon.AddPolygon(star, 5), Ok);
    GraphicsPath wound(FillModeWinding);
    wound.AddPolygon(star, 5);
    struct Case {
        Point p;
        BOOL alternate, winding;
    } inside[] = {
        {{50, 10}, TRUE, TRUE},   // a point of the star
        {{50, 50}, FALSE, TRUE},  // the centre: crossed twice
        {{5, 5}, FALSE, FALSE},   // outside
        {{-10, 200}, FALSE, FALSE},
    };
    for (const Case& c : inside) {
        EXPECT_EQ(polygon.IsVisible(c.p), c.alternate) << c.p.X << "," << c.p.Y;
        EXPECT_EQ(wound.IsVisible(c.p), c.winding) << c.p.X << "," << c.p.Y;
    }
    // A cross line: the open polyline, hit within about a pixel of it with a 2-wide pen.
    const Point line[] = {{10, 10}, {60, 10}, {60, 60}};
    GraphicsPath polyline;
    ASSERT_EQ(polyline.AddLines(line, 3), Ok);
    Pen pen(Color(0xFFFF0000), 2);
    struct OnLine {
        Point p;
        BOOL hit;
    } outline[] = {
        {{30, 10}, TRUE},  {{30, 11}, TRUE},  {{30, 13}, FALSE}, {{61, 40}, TRUE},
        {{64, 40}, FALSE}, {{40, 40}, FALSE},  // inside the corner: no fill for an outline
        {{10, 60}, FALSE},                     // the open end is not closed back
    };
    for (const OnLine& c : outline) {
        EXPECT_EQ(polyline.IsOutlineVisible(c.p, &pen), c.hit) << c.p.X << "," << c.p.Y;
    }
    EXPECT_FALSE(polyline.IsOutlineVisible(Point(30, 10), nullptr));
    GraphicsPath empty;
    EXPECT_FALSE(empty.IsVisible(0, 0));
    Rect bounds;
    ASSERT_EQ(polyline.GetBounds(&bounds), Ok);
    EXPECT_EQ(bounds.X, 10);
    EXPECT_EQ(bounds.GetRight(), 60);
}

TEST_F(GdiPlusTest, BitmapsPixelsAntialiasingAndHandles) {
    Bitmap surface(40, 40);
    ASSERT_EQ(surface.GetLastStatus(), Ok);
    {
        Graphics g(&surface);
        g.Clear(Color(255, 255, 255, 255));
        Pen black(Color(255, 0, 0, 0), 1);
        g.SetSmoothingMode(SmoothingModeNone);
        g.DrawLine(&black, 0, 0, 39, 13);
        g.SetSmoothingMode(SmoothingModeAntiAlias);
        g.DrawLine(&black, 0, 20, 39, 33);
    }
    // Without smoothing only black and white; with it, shades between.
    auto shades = [&](int top, int bottom) {
        int grey = 0;
        for (int y = top; y < bottom; ++y) {
            for (int x = 0; x < 40; ++x) {
                int l = PixelOf(surface, x, y).lightness();
                grey += l > 30 && l < 225 ? 1 : 0;
            }
        }
        return grey;
    };
    EXPECT_EQ(shades(0, 18), 0);
    EXPECT_GT(shades(19, 36), 10);
    // Pixels set and read back, and a round trip through an HBITMAP.
    ASSERT_EQ(surface.SetPixel(3, 3, Color(255, 10, 200, 30)), Ok);
    EXPECT_EQ(PixelOf(surface, 3, 3), QColor(10, 200, 30));
    Color c;
    EXPECT_EQ(surface.GetPixel(40, 0, &c), InvalidParameter);
    HBITMAP h = nullptr;
    ASSERT_EQ(surface.GetHBITMAP(Color(255, 0, 0, 0), &h), Ok);
    ASSERT_NE(h, nullptr);
    std::unique_ptr<Bitmap> back(Bitmap::FromHBITMAP(h, nullptr));
    ASSERT_EQ(back->GetLastStatus(), Ok);
    EXPECT_EQ(back->GetWidth(), 40u);
    EXPECT_EQ(PixelOf(*back, 3, 3), QColor(10, 200, 30));
    ::DeleteObject(h);
}

TEST_F(GdiPlusTest, BackgroundPicturesFromFiles) {
    orlextest::TempDir tmp("mfcgdip");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(QColor(0, 128, 255));
    const std::string file = tmp.file("snap.jpg");
    ASSERT_TRUE(picture.save(QString::fromStdString(file), "JPG", 95));
    Image background(file.c_str());
    ASSERT_EQ(background.GetLastStatus(), Ok);
    EXPECT_EQ(background.GetWidth(), 64u);
    EXPECT_EQ(background.GetHeight(), 48u);
    // Drawn stretched over the canvas, as the redraw does.
    Bitmap canvas(128, 96);
    {
        Graphics g(&canvas);
        ASSERT_EQ(g.DrawImage(&background, 0, 0, 128, 96), Ok);
    }
    EXPECT_TRUE(Near(PixelOf(canvas, 120, 90), QColor(0, 128, 255)));
    // A snapshot that was never written, and one that is no picture.
    Image missing(tmp.file("none.jpg").c_str());
    EXPECT_EQ(missing.GetLastStatus(), FileNotFound);
    ASSERT_TRUE(drawtest::WriteFile(tmp.file("junk.jpg"), "not a picture"));
    std::unique_ptr<Image> junk(Image::FromFile(tmp.file("junk.jpg").c_str()));
    EXPECT_EQ(junk->GetLastStatus(), UnknownImageFormat);
    EXPECT_EQ(junk->GetWidth(), 0u);
    Bitmap nothing(16, 16);
    Graphics g(&nothing);
    EXPECT_NE(g.DrawImage(junk.get(), 0, 0), Ok);
}

}  // namespace
