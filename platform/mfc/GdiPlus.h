#pragma once

// The GDI+ subset of the analysis canvases and editors: graphics on a device
// context (or a bitmap), pens with a width, dash style and end caps (the
// arrow anchor among them), solid brushes, lines, polygons, rectangles,
// ellipses, paths with inside and outline hit tests, pictures from files,
// and the antialiasing mode. Texts are UTF-8 (LPCWSTR). Coordinates are
// pixels of the surface. An object is used by one thread at a time; a
// graphics object on a window's DC belongs to the UI thread.
//
//   ULONG_PTR token;
//   Gdiplus::GdiplusStartupInput input;
//   Gdiplus::GdiplusStartup(&token, &input, nullptr);
//   Gdiplus::Graphics g(dc.GetSafeHdc());
//   Gdiplus::Pen pen(Gdiplus::Color(255, 255, 0, 0), 4);
//   pen.SetEndCap(Gdiplus::LineCapArrowAnchor);
//   g.DrawLine(&pen, 10, 10, 60, 10);

#include <memory>
#include <vector>

#include "platform/mfc/CGdiObject.h"

namespace Gdiplus {

using REAL = float;
using INT = int;
using UINT32 = std::uint32_t;
using ARGB = DWORD;

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    GdiplusNotInitialized = 18,
};

enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
};

enum DashStyle {
    DashStyleSolid,
    DashStyleDash,
    DashStyleDot,
    DashStyleDashDot,
    DashStyleDashDotDot
};

enum SmoothingMode {
    SmoothingModeInvalid = -1,
    SmoothingModeDefault = 0,
    SmoothingModeHighSpeed = 1,
    SmoothingModeHighQuality = 2,
    SmoothingModeNone = 3,
    SmoothingModeAntiAlias = 4,
};

enum InterpolationMode {
    InterpolationModeDefault = 0,
    InterpolationModeLowQuality = 1,
    InterpolationModeHighQuality = 2,
    InterpolationModeBilinear = 3,
    InterpolationModeBicubic = 4,
    InterpolationModeNearestNeighbor = 5,
    InterpolationModeHighQualityBilinear = 6,
    InterpolationModeHighQualityBicubic = 7,
};

// Alternate: a point is inside when a ray from it crosses the outline an
// odd number of times; winding: when the outline winds around it.
enum FillMode { FillModeAlternate, FillModeWinding };

using PixelFormat = INT;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;

struct GdiplusStartupInput {
    UINT32 GdiplusVersion = 1;
    void* DebugEventCallback = nullptr;
    BOOL SuppressBackgroundThread = FALSE;
    BOOL SuppressExternalCodecs = FALSE;
};
struct GdiplusStartupOutput {
    void* NotificationHook = nullptr;
    void* NotificationUnhook = nullptr;
};

// Starts GDI+ (version 1) and hands out a token for GdiplusShutdown. Objects
// made before any start, or after the last shutdown, report
// GdiplusNotInitialized and draw nothing.
MFC_API Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input,
                              GdiplusStartupOutput* output);
MFC_API void GdiplusShutdown(ULONG_PTR token);

class MFC_API Color {
public:
    Color() = default;
    Color(BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(255, r, g, b)) {}
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : m_argb(MakeARGB(a, r, g, b)) {}
    explicit Color(ARGB argb) : m_argb(argb) {}
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b) {
        return (static_cast<ARGB>(a) << 24) | (static_cast<ARGB>(r) << 16) |
               (static_cast<ARGB>(g) << 8) | b;
    }
    BYTE GetA() const { return static_cast<BYTE>(m_argb >> 24); }
    BYTE GetR() const { return static_cast<BYTE>(m_argb >> 16); }
    BYTE GetG() const { return static_cast<BYTE>(m_argb >> 8); }
    BYTE GetB() const { return static_cast<BYTE>(m_argb); }
    ARGB GetValue() const { return m_argb; }
    void SetValue(ARGB argb) { m_argb = argb; }
    void SetFromCOLORREF(COLORREF c) {
        m_argb = MakeARGB(255, GetRValue(c), GetGValue(c), GetBValue(c));
    }
    COLORREF ToCOLORREF() const { return RGB(GetR(), GetG(), GetB()); }

private:
    ARGB m_argb = 0xFF000000u;  // opaque black
};

struct Point {
    Point() = default;
    Point(INT x, INT y) : X(x), Y(y) {}
    INT X = 0;
    INT Y = 0;
};
struct PointF {
    PointF() = default;
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    REAL X = 0;
    REAL Y = 0;
};
struct Rect {
    Rect() = default;
    Rect(INT x, INT y, INT w, INT h) : X(x), Y(y), Width(w), Height(h) {}
    BOOL Contains(INT x, INT y) const {
        return x >= X && x < X + Width && y >= Y && y < Y + Height;
    }
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    INT X = 0;
    INT Y = 0;
    INT Width = 0;
    INT Height = 0;
};
struct RectF {
    RectF() = default;
    RectF(REAL x, REAL y, REAL w, REAL h) : X(x), Y(y), Width(w), Height(h) {}
    REAL X = 0;
    REAL Y = 0;
    REAL Width = 0;
    REAL Height = 0;
};

class MFC_API Brush {
public:
    virtual ~Brush() = default;
    virtual Brush* Clone() const = 0;
    Status GetLastStatus() const { return m_status; }
    // The brush's colour (the subset has solid brushes only).
    virtual Color FillColor() const = 0;

protected:
    Status m_status = Ok;
};

class MFC_API SolidBrush : public Brush {
public:
    explicit SolidBrush(const Color& color);
    Brush* Clone() const override { return new SolidBrush(m_color); }
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);
    Color FillColor() const override { return m_color; }

private:
    Color m_color;
};

class MFC_API Pen {
public:
    explicit Pen(const Color& color, REAL width = 1.0f);
    explicit Pen(const Brush* brush, REAL width = 1.0f);
    Pen* Clone() const { return new Pen(*this); }
    Status SetWidth(REAL width);
    REAL GetWidth() const { return m_width; }
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetStartCap(LineCap cap);
    Status SetEndCap(LineCap cap);
    Status SetLineCap(LineCap startCap, LineCap endCap, int dashCap = 0);
    LineCap GetStartCap() const { return m_startCap; }
    LineCap GetEndCap() const { return m_endCap; }
    Status SetDashStyle(DashStyle style);
    DashStyle GetDashStyle() const { return m_dash; }
    Status GetLastStatus() const { return m_status; }

private:
    Color m_color;
    REAL m_width = 1.0f;
    LineCap m_startCap = LineCapFlat;
    LineCap m_endCap = LineCapFlat;
    DashStyle m_dash = DashStyleSolid;
    Status m_status = Ok;
};

class Graphics;
struct PathData;
struct ImageData;

// Figures of lines, polygons, rectangles and ellipses.
class MFC_API GraphicsPath {
public:
    explicit GraphicsPath(FillMode fillMode = FillModeAlternate);
    ~GraphicsPath();
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;
    GraphicsPath* Clone() const;

    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const Point& a, const Point& b) { return AddLine(a.X, a.Y, b.X, b.Y); }
    // An open polyline through the points (continuing the current figure).
    Status AddLines(const Point* points, INT count);
    Status AddLines(const PointF* points, INT count);
    // A closed figure through the points.
    Status AddPolygon(const Point* points, INT count);
    Status AddPolygon(const PointF* points, INT count);
    Status AddRectangle(const Rect& rect);
    Status AddEllipse(INT x, INT y, INT width, INT height);
    Status AddEllipse(const Rect& rect) {
        return AddEllipse(rect.X, rect.Y, rect.Width, rect.Height);
    }
    Status StartFigure();
    Status CloseFigure();
    Status Reset();
    INT GetPointCount() const;
    Status SetFillMode(FillMode mode);
    FillMode GetFillMode() const;
    Status GetBounds(Rect* bounds) const;
    // Whether the point lies inside the path (filled by its fill mode).
    BOOL IsVisible(INT x, INT y, const Graphics* g = nullptr) const;
    BOOL IsVisible(const Point& p, const Graphics* g = nullptr) const {
        return IsVisible(p.X, p.Y, g);
    }
    // Whether the point lies on the outline as pen would draw it.
    BOOL IsOutlineVisible(INT x, INT y, const Pen* pen, const Graphics* g = nullptr) const;
    BOOL IsOutlineVisible(const Point& p, const Pen* pen, const Graphics* g = nullptr) const {
        return IsOutlineVisible(p.X, p.Y, pen, g);
    }
    Status GetLastStatus() const { return m_status; }

private:
    friend class Graphics;
    std::unique_ptr<PathData> m_path;
    Status m_status = Ok;
};

// A picture: from a file (BMP, JPEG, PNG, GIF), a bitmap handle, or new.
class MFC_API Image {
public:
    explicit Image(LPCWSTR filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    static Image* FromFile(LPCWSTR filename, BOOL useEmbeddedColorManagement = FALSE);
    Image* Clone() const;
    UINT GetWidth() const;
    UINT GetHeight() const;
    Status GetLastStatus() const { return m_status; }

protected:
    Image() = default;
    friend class Graphics;
    std::shared_ptr<ImageData> m_image;
    Status m_status = Ok;
};

class MFC_API Bitmap : public Image {
public:
    explicit Bitmap(LPCWSTR filename, BOOL useEmbeddedColorManagement = FALSE);
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // A copy of a GDI bitmap's picture.
    Bitmap(HBITMAP bitmap, void* palette);
    static Bitmap* FromFile(LPCWSTR filename, BOOL useEmbeddedColorManagement = FALSE);
    static Bitmap* FromHBITMAP(HBITMAP bitmap, void* palette);
    Status GetPixel(INT x, INT y, Color* color) const;
    Status SetPixel(INT x, INT y, const Color& color);
    // A new GDI bitmap of the picture over background (the caller deletes it).
    Status GetHBITMAP(const Color& background, HBITMAP* out) const;
};

// Drawing on a device context (its surface: the window's paint, client
// layer, or a memory DC's bitmap) or on a bitmap.
class MFC_API Graphics {
public:
    explicit Graphics(HDC hdc);
    explicit Graphics(Image* image);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    static Graphics* FromHDC(HDC hdc) { return new Graphics(hdc); }
    static Graphics* FromImage(Image* image) { return new Graphics(image); }

    Status SetSmoothingMode(SmoothingMode mode);
    SmoothingMode GetSmoothingMode() const { return m_smoothing; }
    Status SetInterpolationMode(InterpolationMode mode);
    Status Clear(const Color& color);

    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const Point& a, const Point& b) {
        return DrawLine(pen, a.X, a.Y, b.X, b.Y);
    }
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    Status FillPolygon(const Brush* brush, const Point* points, INT count,
                       FillMode mode = FillModeAlternate);
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
    Status DrawRectangle(const Pen* pen, const Rect& r) {
        return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
    }
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangle(const Brush* brush, const Rect& r) {
        return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
    }
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    // The picture at its size, or stretched to the rectangle.
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    Status DrawImage(Image* image, const Rect& r) {
        return DrawImage(image, r.X, r.Y, r.Width, r.Height);
    }
    Status Flush() { return Ok; }
    Status GetLastStatus() const { return m_status; }

private:
    struct Target;
    // One drawing call on the target's painter, set up and restored around fn.
    template <typename Fn>
    Status Draw(Fn fn);

    std::unique_ptr<Target> m_target;
    SmoothingMode m_smoothing = SmoothingModeDefault;
    InterpolationMode m_interpolation = InterpolationModeDefault;
    Status m_status = Ok;
};

}  // namespace Gdiplus
