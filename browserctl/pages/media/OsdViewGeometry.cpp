#include "browserctl/pages/media/OsdViewGeometry.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace media::osdview {

namespace {

int Clamp(int v, int low, int high) {
    return std::max(low, std::min(v, high));
}

// (a * b) / c in 64 bits, truncated; 0 for c <= 0.
int Scale(int a, int b, int c) {
    if (c <= 0) {
        return 0;
    }
    return static_cast<int>(static_cast<int64_t>(a) * b / c);
}

// The same in float arithmetic, truncated; saturated at the int range.
int FloatScale(int64_t a, int b, int c) {
    if (c <= 0) {
        return 0;
    }
    const float v = static_cast<float>(a) * static_cast<float>(b) / static_cast<float>(c);
    if (!(v > -2147483520.0f)) {
        return std::numeric_limits<int>::min();
    }
    if (!(v < 2147483520.0f)) {
        return std::numeric_limits<int>::max();
    }
    return static_cast<int>(v);
}

}  // namespace

CRect DrawingArea(const CRect& client) {
    return {client.left + kMarginLeft, client.top + kMarginTop, client.right - kMarginRight,
            client.bottom - kMarginBottom};
}

CPoint MaxTitlePosition(const CRect& area) {
    return {area.left + Scale(area.Width(), 7400, kDeviceRange),
            area.top + Scale(area.Height(), 7850, kDeviceRange)};
}

CPoint TitleLabelPosition(const CRect& area, int left, int top) {
    const CPoint most = MaxTitlePosition(area);
    int x = FloatScale(area.Width(), left, kDeviceRange) + area.left;
    int y = FloatScale(area.Height(), top, kDeviceRange) + area.top;
    if (x < area.left) {
        x = area.left;
    } else if (x + kLabelWidth > most.x) {
        x = most.x;
    }
    if (y < area.top) {
        y = area.top;
    } else if (y > most.y) {
        y = most.y;
    }
    return {x, y};
}

CPoint TitleDevicePosition(const CRect& area, int x, int y) {
    return {Clamp(FloatScale(static_cast<int64_t>(x) - area.left, kDeviceRange, area.Width()), 0,
                  kDeviceRange),
            Clamp(FloatScale(static_cast<int64_t>(y) - area.top, kDeviceRange, area.Height()), 0,
                  kDeviceRange)};
}

int ToPixelX(const CRect& area, int device) {
    return Clamp(area.left + Scale(area.Width(), device, kDeviceRange), area.left, area.right);
}

int ToPixelY(const CRect& area, int device) {
    return Clamp(area.top + Scale(area.Height(), device, kDeviceRange), area.top, area.bottom);
}

int ToDeviceX(const CRect& area, int x) {
    return Clamp(Scale(x - area.left, kDeviceRange, area.Width()), 0, kDeviceRange);
}

int ToDeviceY(const CRect& area, int y) {
    return Clamp(Scale(y - area.top, kDeviceRange, area.Height()), 0, kDeviceRange);
}

CSize CellSize(const CRect& area, int rows, int columns) {
    if (rows <= 0 || columns <= 0) {
        return {0, 0};
    }
    return {(area.Width() - 2) / std::min(columns, kMaxGrid),
            (area.Height() - 2) / std::min(rows, kMaxGrid)};
}

CPoint CellAt(const CRect& area, int rows, int columns, CPoint p) {
    const CSize cell = CellSize(area, rows, columns);
    if (cell.cx <= 0 || cell.cy <= 0) {
        return {-1, -1};
    }
    return {Clamp((p.x - area.left - 1) / cell.cx, 0, std::min(columns, kMaxGrid) - 1),
            Clamp((p.y - area.top - 1) / cell.cy, 0, std::min(rows, kMaxGrid) - 1)};
}

int HitTest(const CRect& rect, CPoint p) {
    if (p.x < rect.left - kHitTolerance || p.x > rect.right + kHitTolerance ||
        p.y < rect.top - kHitTolerance || p.y > rect.bottom + kHitTolerance) {
        return kNoHit;
    }
    const bool left = std::abs(p.x - rect.left) <= kHitTolerance;
    const bool right = std::abs(p.x - rect.right) <= kHitTolerance;
    const bool top = std::abs(p.y - rect.top) <= kHitTolerance;
    const bool bottom = std::abs(p.y - rect.bottom) <= kHitTolerance;
    // Bottom-right first: a new, empty rectangle is sized from that corner.
    if (bottom && right) {
        return kBottomRight;
    }
    if (top && right) {
        return kTopRight;
    }
    if (bottom && left) {
        return kBottomLeft;
    }
    if (top && left) {
        return kTopLeft;
    }
    if (top) {
        return kTop;
    }
    if (right) {
        return kRight;
    }
    if (bottom) {
        return kBottom;
    }
    if (left) {
        return kLeft;
    }
    return kInside;
}

CRect DragRect(const CRect& rect, int hit, int dx, int dy, const CRect& area) {
    CRect r = rect;
    if (hit == kInside) {
        dx = Clamp(dx, area.left - r.left, area.right - r.right);
        dy = Clamp(dy, area.top - r.top, area.bottom - r.bottom);
        r.OffsetRect(dx, dy);
        return r;
    }
    const bool moveTop = hit == kTop || hit == kTopRight || hit == kTopLeft;
    const bool moveBottom = hit == kBottom || hit == kBottomRight || hit == kBottomLeft;
    const bool moveLeft = hit == kLeft || hit == kTopLeft || hit == kBottomLeft;
    const bool moveRight = hit == kRight || hit == kTopRight || hit == kBottomRight;
    if (moveTop) {
        r.top = Clamp(r.top + dy, area.top, r.bottom);
    }
    if (moveBottom) {
        r.bottom = Clamp(r.bottom + dy, r.top, area.bottom);
    }
    if (moveLeft) {
        r.left = Clamp(r.left + dx, area.left, r.right);
    }
    if (moveRight) {
        r.right = Clamp(r.right + dx, r.left, area.right);
    }
    return r;
}

}  // namespace media::osdview
