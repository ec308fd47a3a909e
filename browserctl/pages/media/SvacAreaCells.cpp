#include "browserctl/pages/media/SvacAreaCells.h"

#include <cstdint>
#include <limits>

namespace media::svac {

namespace {

// a * b / c in 64 bits (c > 0), truncated towards zero as the device does.
int MulDiv(int a, int b, int c) {
    return static_cast<int>(static_cast<int64_t>(a) * b / c);
}

// v into out when it is an int.
bool Store(int64_t v, int& out) {
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

}  // namespace

Cells CellsOf(int pictureWidth, int pictureHeight) {
    Cells c;
    c.columns = pictureWidth > 0 ? pictureWidth / kCellPixels : 0;
    c.rows = pictureHeight > 0 ? pictureHeight / kCellPixels : 0;
    c.width = kCellDrawn * c.columns;
    c.height = kCellDrawn * c.rows;
    return c;
}

bool RectToCells(const Box& rect, int sw, int sh, int nx, int ny, Box& cells) {
    if (nx <= 0 || ny <= 0) {
        return false;
    }
    sw = nx * (sw / nx);
    sh = ny * (sh / ny);
    if (sw <= 0 || sh <= 0) {
        return false;
    }
    Box c;
    c.left = MulDiv(nx, rect.left, sw);
    c.top = MulDiv(ny, rect.top, sh);
    if (c.left == 0 && c.top == 0) {
        c.left = 2;
    }
    if (c.left >= nx || c.top >= ny) {
        return false;
    }
    c.right = MulDiv(nx, rect.right, sw);
    c.bottom = MulDiv(ny, rect.bottom, sh);
    if (c.right <= c.left) {
        c.right += 2;
    }
    if (c.bottom <= c.top) {
        c.bottom += 2;
    }
    if (c.right >= nx - 1 && c.bottom >= ny - 1) {
        c.right -= 2;
    }
    cells = c;
    return true;
}

bool ConvertRectByCells(int sw, int sh, int dw, int dh, int w, int h, const Box& in, Box& out) {
    const int nx = w > 0 ? w / kCellPixels : 0;
    const int ny = h > 0 ? h / kCellPixels : 0;
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0 || nx <= 0 || ny <= 0) {
        return false;
    }
    Box cells;
    if (!RectToCells(in, sw, sh, nx, ny, cells)) {
        return false;
    }
    const int64_t cw = dw / nx;
    const int64_t ch = dh / ny;
    Box r;
    if (!Store(cw * cells.left, r.left) || !Store(cw * cells.right, r.right) ||
        !Store(ch * cells.top, r.top) || !Store(ch * cells.bottom, r.bottom)) {
        return false;
    }
    out = r;
    return true;
}

bool RegionToControl(const Box& region, int pictureWidth, int pictureHeight, Box& out) {
    const Cells c = CellsOf(pictureWidth, pictureHeight);
    if (c.columns <= 0 || c.rows <= 0) {
        return false;
    }
    const int i = kGrid / c.columns;
    const int k = kGrid / c.rows;
    if (i <= 0 || k <= 0) {
        return false;
    }
    Box wide;
    if (!Store(static_cast<int64_t>((region.left / i) & ~1) * i, wide.left) ||
        !Store(static_cast<int64_t>((region.top / k) & ~1) * k, wide.top) ||
        !Store(static_cast<int64_t>(i) * ((region.right / i) | 1), wide.right) ||
        !Store(static_cast<int64_t>(k) * ((region.bottom / k) | 1), wide.bottom)) {
        return false;
    }
    Box cells;
    if (!ConvertRectByCells(kGrid, kGrid, c.columns, c.rows, pictureWidth, pictureHeight, wide,
                            cells)) {
        return false;
    }
    Box drawn;
    if (!Store(static_cast<int64_t>(cells.left) * kCellDrawn, drawn.left) ||
        !Store(static_cast<int64_t>(cells.top) * kCellDrawn, drawn.top) ||
        !Store(static_cast<int64_t>(cells.right) * kCellDrawn, drawn.right) ||
        !Store(static_cast<int64_t>(cells.bottom) * kCellDrawn, drawn.bottom)) {
        return false;
    }
    out = drawn;
    return true;
}

bool ControlToRegion(const Box& rect, int cw, int ch, int pictureWidth, int pictureHeight,
                     Box& out) {
    const int columns = cw / kCellDrawn;
    const int rows = ch / kCellDrawn;
    const Box cells{rect.left / kCellDrawn, rect.top / kCellDrawn, rect.right / kCellDrawn - 1,
                    rect.bottom / kCellDrawn - 1};
    return ConvertRectByCells(columns, rows, kGrid, kGrid, pictureWidth, pictureHeight, cells, out);
}

}  // namespace media::svac
