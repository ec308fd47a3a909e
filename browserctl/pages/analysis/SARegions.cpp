#include "browserctl/pages/analysis/SARegions.h"

#include <algorithm>
#include <cmath>

#include "platform/mfc/GdiPlus.h"

namespace pages::analysis {

namespace {

constexpr SARgb kColors[kSAColorCount] = {
    {0, 255, 0},     {255, 255, 0}, {0, 0, 255},    {0, 255, 255},  {1, 1, 1},
    {128, 128, 128}, {128, 128, 0}, {255, 0, 255},  {255, 128, 64}, {236, 0, 140},
    {143, 0, 240},   {64, 128, 128}, {0, 173, 23},  {255, 255, 255}, {255, 0, 0},
};

constexpr double kArrowLength = 40.0;
constexpr double kCrossHalf = 20.0;
constexpr double kBarbLength = 15.0;
constexpr double kBarbFirst = 1.2217304763960306;   // 70 degrees
constexpr double kBarbSecond = 1.9198621771937623;  // 110 degrees
constexpr float kArrowPenWidth = 4.0f;

int32_t trunc32(double v) {
    return static_cast<int32_t>(std::trunc(v));
}

// The arrow pen: a clone of pen, 4 wide, with the arrow-anchor end cap.
std::unique_ptr<Gdiplus::Pen> ArrowPen(const Gdiplus::Pen& pen) {
    std::unique_ptr<Gdiplus::Pen> clone(pen.Clone());
    clone->SetWidth(kArrowPenWidth);
    clone->SetEndCap(Gdiplus::LineCapArrowAnchor);
    return clone;
}

void DrawSegments(const std::vector<SALine>& lines, Gdiplus::Graphics& g,
                  const Gdiplus::Pen& pen) {
    for (const SALine& l : lines) {
        g.DrawLine(&pen, l.x1, l.y1, l.x2, l.y2);
    }
}

// Squared distance from p to the segment a-b.
double DistanceSquared(double px, double py, const SALine& l) {
    const double dx = l.x2 - l.x1;
    const double dy = l.y2 - l.y1;
    const double len2 = dx * dx + dy * dy;
    double t = 0.0;
    if (len2 > 0.0) {
        t = std::clamp(((px - l.x1) * dx + (py - l.y1) * dy) / len2, 0.0, 1.0);
    }
    const double ex = px - (l.x1 + t * dx);
    const double ey = py - (l.y1 + t * dy);
    return ex * ex + ey * ey;
}

}  // namespace

SARgb SAColor(int index) {
    if (index < 0 || index >= kSAColorCount) {
        index = 0;
    }
    return kColors[index];
}

Gdiplus::Color SAPenColor(int index) {
    const SARgb c = SAColor(index);
    return Gdiplus::Color(255, c.r, c.g, c.b);
}

SAGraphics::SAGraphics() = default;
SAGraphics::SAGraphics(int32_t w, int32_t h) : width(w), height(h) {}
SAGraphics::~SAGraphics() = default;

SAPolygon::~SAPolygon() = default;

bool SAPolygon::AddLine(const SALine& line) {
    if (!m_lines.empty()) {
        const SALine& last = m_lines.back();
        if (line.x1 != last.x2 || line.y1 != last.y2) {
            return false;
        }
    }
    if (line.x1 == line.x2 && line.y1 == line.y2) {
        return false;
    }
    if (m_lines.empty()) {
        bounds.left = std::min(line.x1, line.x2);
        bounds.right = std::max(line.x1, line.x2);
        bounds.top = std::min(line.y1, line.y2);
        bounds.bottom = std::max(line.y1, line.y2);
    } else {
        bounds.left = std::min(bounds.left, line.x2);
        bounds.right = std::max(bounds.right, line.x2);
        bounds.top = std::min(bounds.top, line.y2);
        bounds.bottom = std::max(bounds.bottom, line.y2);
    }
    m_lines.push_back(line);
    return true;
}

void SAPolygon::Offset(int32_t dx, int32_t dy) {
    for (SALine& l : m_lines) {
        l.x1 += dx;
        l.x2 += dx;
        l.y1 += dy;
        l.y2 += dy;
    }
    bounds.left += dx;
    bounds.right += dx;
    bounds.top += dy;
    bounds.bottom += dy;
}

std::vector<SAPoint> SAPolygon::Corners() const {
    std::vector<SAPoint> corners;
    corners.reserve(m_lines.size());
    for (const SALine& l : m_lines) {
        corners.push_back({l.x1, l.y1});
    }
    return corners;
}

void SAPolygon::CopySegmentsTo(SAPolygon& target) const {
    for (const SALine& l : m_lines) {
        target.AddLine(l);
    }
}

void SAPolygon::Draw(SAGraphics& surface, const Gdiplus::Pen& pen) const {
    if (surface.graphics) {
        DrawSegments(m_lines, *surface.graphics, pen);
    }
}

bool SAPolygon::HitTest(SAPoint point) const {
    if (m_lines.size() < 3) {
        return false;
    }
    // Even-odd rule over the corners: count crossings of a ray towards +x.
    bool inside = false;
    const double px = point.x;
    const double py = point.y;
    for (const SALine& l : m_lines) {
        const double yi = l.y1;
        const double yj = l.y2;
        if ((yi > py) != (yj > py)) {
            const double xCross = l.x1 + (py - yi) * (l.x2 - l.x1) / (yj - yi);
            if (px < xCross) {
                inside = !inside;
            }
        }
    }
    return inside;
}

std::unique_ptr<SAPolygon> SAPolygon::Copy() const {
    auto copy = std::make_unique<SAPolygon>();
    CopySegmentsTo(*copy);
    copy->bounds = bounds;
    return copy;
}

SAPolygon_EX::~SAPolygon_EX() = default;

std::unique_ptr<SAPolygon> SAPolygon_EX::Copy() const {
    auto copy = std::make_unique<SAPolygon_EX>();
    CopySegmentsTo(*copy);
    copy->bounds = bounds;
    return copy;
}

SACrossLinePolygon::~SACrossLinePolygon() = default;

void SACrossLinePolygon::Draw(SAGraphics& surface, const Gdiplus::Pen& pen) const {
    if (!surface.graphics) {
        return;
    }
    const auto arrowPen = ArrowPen(pen);
    for (const SALine& l : lines()) {
        surface.graphics->DrawLine(&pen, l.x1, l.y1, l.x2, l.y2);
        if (crossMode == 0 || crossMode == 1) {
            const SALine a = ComputeCrossArrow(l, crossMode);
            surface.graphics->DrawLine(arrowPen.get(), a.x1, a.y1, a.x2, a.y2);
        }
    }
}

bool SACrossLinePolygon::HitTest(SAPoint point) const {
    // The outline of a pen 2 wide: within one pixel of any segment.
    for (const SALine& l : lines()) {
        if (DistanceSquared(point.x, point.y, l) <= 1.0) {
            return true;
        }
    }
    return false;
}

std::unique_ptr<SAPolygon> SACrossLinePolygon::Copy() const {
    auto copy = std::make_unique<SACrossLinePolygon>();
    CopySegmentsTo(*copy);
    copy->crossMode = crossMode;
    return copy;
}

SAConverseDetectPolygon::~SAConverseDetectPolygon() = default;

void SAConverseDetectPolygon::Draw(SAGraphics& surface, const Gdiplus::Pen& pen) const {
    if (!surface.graphics) {
        return;
    }
    DrawSegments(lines(), *surface.graphics, pen);
    const auto arrowPen = ArrowPen(pen);
    if (hasDirection && !lines().empty()) {
        const SAPoint c = GetCentroid();
        const SAPoint tip = ArrowTip();
        surface.graphics->DrawLine(arrowPen.get(), c.x, c.y, tip.x, tip.y);
    }
}

std::unique_ptr<SAPolygon> SAConverseDetectPolygon::Copy() const {
    auto copy = std::make_unique<SAConverseDetectPolygon>();
    CopySegmentsTo(*copy);
    copy->hasDirection = hasDirection;
    copy->direction = direction;
    return copy;
}

SAPoint SAConverseDetectPolygon::GetCentroid() const {
    if (lines().empty()) {
        return {};
    }
    int64_t sx = 0;
    int64_t sy = 0;
    for (const SALine& l : lines()) {
        sx += l.x1;
        sy += l.y1;
    }
    const auto n = static_cast<int64_t>(lines().size());
    return {static_cast<int32_t>(sx / n), static_cast<int32_t>(sy / n)};
}

void SAConverseDetectPolygon::SetDirection(SAPoint point) {
    const SAPoint c = GetCentroid();
    direction = std::atan2(static_cast<double>(point.y - c.y), static_cast<double>(point.x - c.x));
    hasDirection = true;
}

SAPoint SAConverseDetectPolygon::ArrowTip() const {
    const SAPoint c = GetCentroid();
    return {c.x + trunc32(kArrowLength * std::cos(direction)),
            c.y + trunc32(kArrowLength * std::sin(direction))};
}

SALine ComputeCrossArrow(const SALine& segment, int32_t mode) {
    const double dx = static_cast<double>(segment.x2) - segment.x1;
    const double dy = static_cast<double>(segment.y2) - segment.y1;
    const double theta = std::atan2(dx, dy);
    // atan2 leaves a rounding residue in the cosine of a horizontal segment and
    // the sine of a vertical one; truncated near the origin it tilted the arrow
    // by a unit and turned the side sent to the module.
    const double a = dx == 0 ? 0.0 : kCrossHalf * std::sin(theta);
    const double b = dy == 0 ? 0.0 : kCrossHalf * std::cos(theta);
    const int64_t mx = (static_cast<int64_t>(segment.x1) + segment.x2) / 2;
    const int64_t my = (static_cast<int64_t>(segment.y1) + segment.y2) / 2;
    const SAPoint p{trunc32(static_cast<double>(mx) - b), trunc32(static_cast<double>(my) + a)};
    const SAPoint q{trunc32(static_cast<double>(mx) + b), trunc32(static_cast<double>(my) - a)};
    if (mode == 0) {
        return {p.x, p.y, q.x, q.y};
    }
    return {q.x, q.y, p.x, p.y};
}

SAArrowHeads ComputeArrowHeads(SAPoint tail, SAPoint tip) {
    const double phi = std::atan2(static_cast<double>(tip.y - tail.y),
                                  static_cast<double>(tip.x - tail.x));
    auto barb = [&](double alpha) {
        const int32_t s = trunc32(kBarbLength * std::sin(alpha));
        const int32_t c = trunc32(kBarbLength * std::cos(alpha));
        return SAPoint{static_cast<int16_t>(tip.x - s), static_cast<int16_t>(tip.y + c)};
    };
    return {barb(phi + kBarbFirst), barb(phi + kBarbSecond)};
}

}  // namespace pages::analysis
