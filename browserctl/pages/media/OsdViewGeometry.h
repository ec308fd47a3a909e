#pragma once

// The arithmetic of the OSD, mask and motion-grid editor: the drawing area
// inside the dialog, device coordinates 0..8191 to and from its pixels, the
// title label's limits, the grid's cells and the mask rectangles' hit codes.
// Pure functions.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CRect.h"

namespace media::osdview {

constexpr int kMarginLeft = 8;
constexpr int kMarginTop = 8;
constexpr int kMarginRight = 8;
constexpr int kMarginBottom = 40;
constexpr int kDeviceRange = 8191;
constexpr int kLabelWidth = 60;
constexpr int kLabelHeight = 20;
constexpr int kMaxGrid = 32;
constexpr int kHitTolerance = 6;

// Mask hit codes: inside (move), then the edges and corners clockwise from the top.
enum Hit {
    kNoHit = -1,
    kInside = 0,
    kTop,
    kTopRight,
    kRight,
    kBottomRight,
    kBottom,
    kBottomLeft,
    kLeft,
    kTopLeft
};

// The client area less the margins.
KQ410_API CRect DrawingArea(const CRect& client);
// The largest left and top of the title label.
KQ410_API CPoint MaxTitlePosition(const CRect& area);
// Where the label of a title at device (left, top) is shown.
KQ410_API CPoint TitleLabelPosition(const CRect& area, int left, int top);
// The device position of a label at pixel (x, y).
KQ410_API CPoint TitleDevicePosition(const CRect& area, int x, int y);

// One device coordinate to a pixel of the area and back, clamped.
KQ410_API int ToPixelX(const CRect& area, int device);
KQ410_API int ToPixelY(const CRect& area, int device);
KQ410_API int ToDeviceX(const CRect& area, int x);
KQ410_API int ToDeviceY(const CRect& area, int y);

// The grid's cell size (0 for no rows or columns) and the cell of a point,
// clamped to the grid.
KQ410_API CSize CellSize(const CRect& area, int rows, int columns);
KQ410_API CPoint CellAt(const CRect& area, int rows, int columns, CPoint p);  // x column, y row

// The hit code of a point for a rectangle (within the tolerance), or kNoHit.
KQ410_API int HitTest(const CRect& rect, CPoint p);
// The rectangle moved (kInside) or resized by (dx, dy) for a hit code, kept
// inside the area and never inside out.
KQ410_API CRect DragRect(const CRect& rect, int hit, int dx, int dy, const CRect& area);

}  // namespace media::osdview
