#include "platform/mfc/GdiPlus.h"

#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>

#include <atomic>
#include <cmath>

#include "platform/mfc/CDC_p.h"
#include "platform/mfc/CGdiObject_p.h"

namespace Gdiplus {

namespace {

std::atomic<int> g_started{0};
std::atomic<ULONG_PTR> g_nextToken{1};

bool Started() {
    return g_started.load() > 0;
}

QColor ToQ(const Color& c) {
    return QColor(c.GetR(), c.GetG(), c.GetB(), c.GetA());
}

bool IsAnchor(LineCap cap) {
    return cap == LineCapArrowAnchor || cap == LineCapSquareAnchor || cap == LineCapRoundAnchor ||
           cap == LineCapDiamondAnchor;
}

Qt::PenCapStyle QtCap(LineCap cap) {
    switch (cap) {
        case LineCapSquare:
            return Qt::SquareCap;
        case LineCapRound:
            return Qt::RoundCap;
        default:
            return Qt::FlatCap;
    }
}

QPen QtPen(const Pen& pen) {
    Color c;
    pen.GetColor(&c);
    QPen q(ToQ(c));
    q.setWidthF(std::max(pen.GetWidth(), 1.0f));
    // Anchors are drawn as shapes of their own; the line itself ends flat there.
    q.setCapStyle(QtCap(IsAnchor(pen.GetEndCap()) ? LineCapFlat : pen.GetEndCap()));
    q.setJoinStyle(Qt::MiterJoin);
    switch (pen.GetDashStyle()) {
        case DashStyleDash:
            q.setStyle(Qt::DashLine);
            break;
        case DashStyleDot:
            q.setStyle(Qt::DotLine);
            break;
        case DashStyleDashDot:
            q.setStyle(Qt::DashDotLine);
            break;
        case DashStyleDashDotDot:
            q.setStyle(Qt::DashDotDotLine);
            break;
        default:
            q.setStyle(Qt::SolidLine);
            break;
    }
    return q;
}

// An anchor cap at tip of the segment from tail (tip is where the line ends):
// the arrow's point lies on tip, its base two pen widths back. Returns where
// the line itself stops.
QPointF DrawAnchor(QPainter& p, LineCap cap, QPointF tail, QPointF tip, const Pen& pen) {
    if (!IsAnchor(cap)) {
        return tip;
    }
    QPointF d = tip - tail;
    double len = std::hypot(d.x(), d.y());
    if (len < 1e-6) {
        return tip;
    }
    QPointF u = d / len, n(-u.y(), u.x());
    double w = std::max<double>(pen.GetWidth(), 1.0);
    Color c;
    pen.GetColor(&c);
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(ToQ(c));
    QPointF base = tip - u * (2 * w);
    switch (cap) {
        case LineCapArrowAnchor: {
            QPointF pts[3] = {tip, base + n * w, base - n * w};
            p.drawPolygon(pts, 3);
            p.restore();
            return base;
        }
        case LineCapDiamondAnchor: {
            QPointF pts[4] = {tip + u * w, tip + n * w, tip - u * w, tip - n * w};
            p.drawPolygon(pts, 4);
            break;
        }
        case LineCapRoundAnchor:
            p.drawEllipse(tip, w, w);
            break;
        default:
            p.drawRect(QRectF(tip.x() - w, tip.y() - w, 2 * w, 2 * w));
            break;
    }
    p.restore();
    return tip;
}

// Draws an open polyline with the pen's caps.
void DrawPolyline(QPainter& p, const Pen& pen, std::vector<QPointF> pts) {
    if (pts.size() < 2) {
        return;
    }
    pts.front() = DrawAnchor(p, pen.GetStartCap(), pts[1], pts.front(), pen);
    pts.back() = DrawAnchor(p, pen.GetEndCap(), pts[pts.size() - 2], pts.back(), pen);
    p.setPen(QtPen(pen));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(pts.data(), static_cast<int>(pts.size()));
}

template <typename P>
std::vector<QPointF> ToQ(const P* points, INT count) {
    std::vector<QPointF> out;
    if (points && count > 0) {
        out.reserve(static_cast<std::size_t>(count));
        for (INT i = 0; i < count; ++i) {
            out.emplace_back(points[i].X, points[i].Y);
        }
    }
    return out;
}

}  // namespace

struct PathData {
    QPainterPath path;
    bool figureOpen = false;  // the next line continues the current figure
};

struct ImageData {
    std::shared_ptr<QImage> image;  // ARGB32 premultiplied
};

// ---- Start-up ------------------------------------------------------------------------

Status GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput*) {
    if (!token || (input && input->GdiplusVersion != 1)) {
        return InvalidParameter;
    }
    *token = g_nextToken++;
    ++g_started;
    return Ok;
}

void GdiplusShutdown(ULONG_PTR token) {
    if (token != 0 && g_started.load() > 0) {
        --g_started;
    }
}

// ---- Brushes and pens -------------------------------------------------------------------

SolidBrush::SolidBrush(const Color& color) : m_color(color) {
    m_status = Started() ? Ok : GdiplusNotInitialized;
}

Status SolidBrush::GetColor(Color* color) const {
    if (!color) {
        return InvalidParameter;
    }
    *color = m_color;
    return Ok;
}

Status SolidBrush::SetColor(const Color& color) {
    m_color = color;
    return Ok;
}

Pen::Pen(const Color& color, REAL width) : m_color(color), m_width(width) {
    m_status = !Started() ? GdiplusNotInitialized : width < 0 ? InvalidParameter : Ok;
}

Pen::Pen(const Brush* brush, REAL width) : Pen(brush ? brush->FillColor() : Color(), width) {
    if (!brush) {
        m_status = InvalidParameter;
    }
}

Status Pen::SetWidth(REAL width) {
    if (width < 0) {
        return InvalidParameter;
    }
    m_width = width;
    return Ok;
}

Status Pen::SetColor(const Color& color) {
    m_color = color;
    return Ok;
}

Status Pen::GetColor(Color* color) const {
    if (!color) {
        return InvalidParameter;
    }
    *color = m_color;
    return Ok;
}

Status Pen::SetStartCap(LineCap cap) {
    m_startCap = cap;
    return Ok;
}

Status Pen::SetEndCap(LineCap cap) {
    m_endCap = cap;
    return Ok;
}

Status Pen::SetLineCap(LineCap startCap, LineCap endCap, int) {
    m_startCap = startCap;
    m_endCap = endCap;
    return Ok;
}

Status Pen::SetDashStyle(DashStyle style) {
    m_dash = style;
    return Ok;
}

// ---- Paths ------------------------------------------------------------------------------

GraphicsPath::GraphicsPath(FillMode fillMode) : m_path(std::make_unique<PathData>()) {
    m_status = Started() ? Ok : GdiplusNotInitialized;
    SetFillMode(fillMode);
}

GraphicsPath::~GraphicsPath() = default;

GraphicsPath* GraphicsPath::Clone() const {
    auto* copy = new GraphicsPath(GetFillMode());
    *copy->m_path = *m_path;
    return copy;
}

Status GraphicsPath::AddLine(INT x1, INT y1, INT x2, INT y2) {
    return AddLine(static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                   static_cast<REAL>(y2));
}

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
    PointF pts[2] = {PointF(x1, y1), PointF(x2, y2)};
    return AddLines(pts, 2);
}

Status GraphicsPath::AddLines(const Point* points, INT count) {
    std::vector<PointF> f;
    for (INT i = 0; points && i < count; ++i) {
        f.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
    }
    return AddLines(f.data(), count);
}

Status GraphicsPath::AddLines(const PointF* points, INT count) {
    if (!points || count < 2) {
        return InvalidParameter;
    }
    QPainterPath& p = m_path->path;
    QPointF first(points[0].X, points[0].Y);
    if (m_path->figureOpen && p.elementCount() > 0) {
        p.lineTo(first);
    } else {
        p.moveTo(first);
    }
    for (INT i = 1; i < count; ++i) {
        p.lineTo(points[i].X, points[i].Y);
    }
    m_path->figureOpen = true;
    return Ok;
}

Status GraphicsPath::AddPolygon(const Point* points, INT count) {
    std::vector<PointF> f;
    for (INT i = 0; points && i < count; ++i) {
        f.emplace_back(static_cast<REAL>(points[i].X), static_cast<REAL>(points[i].Y));
    }
    return AddPolygon(f.data(), count);
}

Status GraphicsPath::AddPolygon(const PointF* points, INT count) {
    if (!points || count < 1) {
        return InvalidParameter;
    }
    QPainterPath& p = m_path->path;
    p.moveTo(points[0].X, points[0].Y);
    for (INT i = 1; i < count; ++i) {
        p.lineTo(points[i].X, points[i].Y);
    }
    p.closeSubpath();
    m_path->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddRectangle(const Rect& r) {
    m_path->path.addRect(r.X, r.Y, r.Width, r.Height);
    m_path->figureOpen = false;
    return Ok;
}

Status GraphicsPath::AddEllipse(INT x, INT y, INT width, INT height) {
    m_path->path.addEllipse(x, y, width, height);
    m_path->figureOpen = false;
    return Ok;
}

Status GraphicsPath::StartFigure() {
    m_path->figureOpen = false;
    return Ok;
}

Status GraphicsPath::CloseFigure() {
    m_path->path.closeSubpath();
    m_path->figureOpen = false;
    return Ok;
}

Status GraphicsPath::Reset() {
    FillMode mode = GetFillMode();
    m_path->path = QPainterPath();
    m_path->figureOpen = false;
    return SetFillMode(mode);
}

INT GraphicsPath::GetPointCount() const {
    return m_path->path.elementCount();
}

Status GraphicsPath::SetFillMode(FillMode mode) {
    m_path->path.setFillRule(mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    return Ok;
}

FillMode GraphicsPath::GetFillMode() const {
    return m_path->path.fillRule() == Qt::WindingFill ? FillModeWinding : FillModeAlternate;
}

Status GraphicsPath::GetBounds(Rect* bounds) const {
    if (!bounds) {
        return InvalidParameter;
    }
    QRect r = m_path->path.boundingRect().toAlignedRect();
    *bounds = Rect(r.x(), r.y(), r.width(), r.height());
    return Ok;
}

BOOL GraphicsPath::IsVisible(INT x, INT y, const Graphics*) const {
    return m_path->path.contains(QPointF(x, y)) ? TRUE : FALSE;
}

BOOL GraphicsPath::IsOutlineVisible(INT x, INT y, const Pen* pen, const Graphics*) const {
    if (!pen) {
        return FALSE;
    }
    // Points at the pen's half width count as on it (a pixel each side of a
    // line for a pen of width 2).
    QPainterPathStroker stroker;
    stroker.setWidth(std::max(pen->GetWidth(), 1.0f) + 0.5);
    stroker.setCapStyle(Qt::FlatCap);
    stroker.setJoinStyle(Qt::MiterJoin);
    return stroker.createStroke(m_path->path).contains(QPointF(x, y)) ? TRUE : FALSE;
}

// ---- Images -------------------------------------------------------------------------------

namespace {
Status LoadInto(std::shared_ptr<ImageData>& data, LPCWSTR filename) {
    if (!Started()) {
        return GdiplusNotInitialized;
    }
    if (!filename || !QFileInfo(QString::fromUtf8(filename)).isFile()) {
        return FileNotFound;
    }
    auto img = mfc::ReadPicture(filename);
    if (!img) {
        return UnknownImageFormat;
    }
    data = std::make_shared<ImageData>();
    data->image = std::move(img);
    return Ok;
}
}  // namespace

Image::Image(LPCWSTR filename, BOOL) {
    m_status = LoadInto(m_image, filename);
}

Image::~Image() = default;

Image* Image::FromFile(LPCWSTR filename, BOOL embedded) {
    return new Image(filename, embedded);
}

Image* Image::Clone() const {
    auto* copy = new Image();
    copy->m_status = m_status;
    if (m_image) {
        copy->m_image = std::make_shared<ImageData>();
        copy->m_image->image = std::make_shared<QImage>(m_image->image->copy());
    }
    return copy;
}

UINT Image::GetWidth() const {
    return m_image ? static_cast<UINT>(m_image->image->width()) : 0;
}

UINT Image::GetHeight() const {
    return m_image ? static_cast<UINT>(m_image->image->height()) : 0;
}

Bitmap::Bitmap(LPCWSTR filename, BOOL) {
    m_status = LoadInto(m_image, filename);
}

Bitmap::Bitmap(INT width, INT height, PixelFormat) {
    // Bounded so that a bad size cannot ask for gigabytes.
    if (!Started()) {
        m_status = GdiplusNotInitialized;
        return;
    }
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        m_status = InvalidParameter;
        return;
    }
    m_image = std::make_shared<ImageData>();
    m_image->image = std::make_shared<QImage>(width, height, QImage::Format_ARGB32_Premultiplied);
    m_image->image->fill(Qt::transparent);
}

Bitmap::Bitmap(HBITMAP bitmap, void*) {
    auto src = mfc::BitmapImage(bitmap);
    if (!Started() || !src) {
        m_status = Started() ? InvalidParameter : GdiplusNotInitialized;
        return;
    }
    m_image = std::make_shared<ImageData>();
    m_image->image = std::make_shared<QImage>(src->copy());
}

Bitmap* Bitmap::FromFile(LPCWSTR filename, BOOL embedded) {
    return new Bitmap(filename, embedded);
}

Bitmap* Bitmap::FromHBITMAP(HBITMAP bitmap, void* palette) {
    return new Bitmap(bitmap, palette);
}

Status Bitmap::GetPixel(INT x, INT y, Color* color) const {
    if (!m_image || !color || !m_image->image->valid(x, y)) {
        return InvalidParameter;
    }
    QColor c = m_image->image->pixelColor(x, y);
    *color = Color(static_cast<BYTE>(c.alpha()), static_cast<BYTE>(c.red()),
                   static_cast<BYTE>(c.green()), static_cast<BYTE>(c.blue()));
    return Ok;
}

Status Bitmap::SetPixel(INT x, INT y, const Color& color) {
    if (!m_image || !m_image->image->valid(x, y)) {
        return InvalidParameter;
    }
    m_image->image->setPixelColor(x, y, ToQ(color));
    return Ok;
}

Status Bitmap::GetHBITMAP(const Color& background, HBITMAP* out) const {
    if (!m_image || !out) {
        return InvalidParameter;
    }
    auto img =
        std::make_shared<QImage>(m_image->image->size(), QImage::Format_ARGB32_Premultiplied);
    img->fill(ToQ(background));
    QPainter p(img.get());
    p.drawImage(0, 0, *m_image->image);
    p.end();
    *out = mfc::NewBitmapHandle(std::move(img));
    return *out ? Ok : OutOfMemory;
}

// ---- Graphics -------------------------------------------------------------------------------

// What a graphics object draws on: a DC (whose painter may change, as a
// window DC follows its window) or a picture of its own painter.
struct Graphics::Target {
    CDC* dc = nullptr;
    std::shared_ptr<ImageData> image;
    std::unique_ptr<QPainter> own;

    QPainter* Painter() {
        if (dc) {
            return mfc::DcAccess::Painter(*dc);
        }
        return own.get();
    }
};

Graphics::Graphics(HDC hdc) : m_target(std::make_unique<Target>()) {
    m_target->dc = CDC::FromHandle(hdc);
    m_status = !Started() ? GdiplusNotInitialized : m_target->dc ? Ok : InvalidParameter;
}

Graphics::Graphics(Image* image) : m_target(std::make_unique<Target>()) {
    if (!Started() || !image || !image->m_image) {
        m_status = Started() ? InvalidParameter : GdiplusNotInitialized;
        return;
    }
    m_target->image = image->m_image;
    m_target->own = std::make_unique<QPainter>(image->m_image->image.get());
}

Graphics::~Graphics() = default;

template <typename Fn>
Status Graphics::Draw(Fn fn) {
    if (m_status != Ok) {
        return m_status;
    }
    QPainter* p = m_target->Painter();
    if (!p) {
        return WrongState;
    }
    p->save();
    p->setCompositionMode(QPainter::CompositionMode_SourceOver);
    p->setRenderHint(QPainter::Antialiasing, m_smoothing == SmoothingModeAntiAlias ||
                                                 m_smoothing == SmoothingModeHighQuality);
    p->setRenderHint(QPainter::SmoothPixmapTransform,
                     m_interpolation != InterpolationModeNearestNeighbor &&
                         m_interpolation != InterpolationModeLowQuality);
    fn(*p);
    p->restore();
    return Ok;
}

Status Graphics::SetSmoothingMode(SmoothingMode mode) {
    if (mode == SmoothingModeInvalid) {
        return InvalidParameter;
    }
    m_smoothing = mode;
    return Ok;
}

Status Graphics::SetInterpolationMode(InterpolationMode mode) {
    m_interpolation = mode;
    return Ok;
}

Status Graphics::Clear(const Color& color) {
    return Draw([&](QPainter& p) {
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(QRect(0, 0, p.device()->width(), p.device()->height()), ToQ(color));
    });
}

Status Graphics::DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2) {
    return DrawLine(pen, static_cast<REAL>(x1), static_cast<REAL>(y1), static_cast<REAL>(x2),
                    static_cast<REAL>(y2));
}

Status Graphics::DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
    if (!pen) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) { DrawPolyline(p, *pen, {QPointF(x1, y1), QPointF(x2, y2)}); });
}

Status Graphics::DrawLines(const Pen* pen, const Point* points, INT count) {
    if (!pen || !points || count < 2) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) { DrawPolyline(p, *pen, ToQ(points, count)); });
}

Status Graphics::DrawPolygon(const Pen* pen, const Point* points, INT count) {
    if (!pen || !points || count < 2) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) {
        auto pts = ToQ(points, count);
        p.setPen(QtPen(*pen));
        p.setBrush(Qt::NoBrush);
        p.drawPolygon(pts.data(), count);
    });
}

Status Graphics::FillPolygon(const Brush* brush, const Point* points, INT count, FillMode mode) {
    if (!brush || !points || count < 3) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) {
        auto pts = ToQ(points, count);
        p.setPen(Qt::NoPen);
        p.setBrush(ToQ(brush->FillColor()));
        p.drawPolygon(pts.data(), count,
                      mode == FillModeWinding ? Qt::WindingFill : Qt::OddEvenFill);
    });
}

Status Graphics::DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height) {
    if (!pen) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) {
        p.setPen(QtPen(*pen));
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(x, y, width, height));
    });
}

Status Graphics::FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height) {
    if (!brush) {
        return InvalidParameter;
    }
    return Draw(
        [&](QPainter& p) { p.fillRect(QRectF(x, y, width, height), ToQ(brush->FillColor())); });
}

Status Graphics::DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height) {
    if (!pen) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) {
        p.setPen(QtPen(*pen));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(x, y, width, height));
    });
}

Status Graphics::FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height) {
    if (!brush) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(ToQ(brush->FillColor()));
        p.drawEllipse(QRectF(x, y, width, height));
    });
}

Status Graphics::DrawPath(const Pen* pen, const GraphicsPath* path) {
    if (!pen || !path) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) {
        p.setPen(QtPen(*pen));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path->m_path->path);
    });
}

Status Graphics::FillPath(const Brush* brush, const GraphicsPath* path) {
    if (!brush || !path) {
        return InvalidParameter;
    }
    return Draw([&](QPainter& p) { p.fillPath(path->m_path->path, ToQ(brush->FillColor())); });
}

Status Graphics::DrawImage(Image* image, INT x, INT y) {
    if (!image || !image->m_image) {
        return InvalidParameter;
    }
    return DrawImage(image, x, y, static_cast<INT>(image->GetWidth()),
                     static_cast<INT>(image->GetHeight()));
}

Status Graphics::DrawImage(Image* image, INT x, INT y, INT width, INT height) {
    if (!image || !image->m_image) {
        return InvalidParameter;
    }
    return Draw(
        [&](QPainter& p) { p.drawImage(QRect(x, y, width, height), *image->m_image->image); });
}

}  // namespace Gdiplus
