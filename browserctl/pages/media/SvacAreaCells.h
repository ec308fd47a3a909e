#pragma once

// The cell arithmetic of the SVAC region-of-interest dialog: regions live on
// a 0..8192 grid, the picture is cut into cells of 32 x 32 picture pixels
// drawn 15 x 15 pixels each, and regions cover whole pairs of cells. Pure
// integer functions; every division by a size that is not positive fails.

#include "browserctl/core/Kq410Export.h"

namespace media::svac {

constexpr int kGrid = 8192;
constexpr int kCellPixels = 32;  // picture pixels per cell
constexpr int kCellDrawn = 15;   // control pixels per cell

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Box& o) const {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

struct Cells {
    int columns = 0, rows = 0;  // nx, ny
    int width = 0, height = 0;  // the area control in pixels
};

// The cells of a picture of w x h pixels.
KQ410_API Cells CellsOf(int pictureWidth, int pictureHeight);

// The cell indices (X1, Y1, X2, Y2) of a rectangle of a sw x sh space; false
// when it starts outside the cells.
KQ410_API bool RectToCells(const Box& rect, int sw, int sh, int nx, int ny, Box& cells);

// A rectangle of an sw x sh space converted through the cells of a w x h
// picture into a dw x dh space.
KQ410_API bool ConvertRectByCells(int sw, int sh, int dw, int dh, int w, int h, const Box& in,
                                  Box& out);

// A region of the grid widened to whole cell pairs, in area control pixels.
KQ410_API bool RegionToControl(const Box& region, int pictureWidth, int pictureHeight, Box& out);

// A rectangle of the area control (cw x ch pixels) back on the grid.
KQ410_API bool ControlToRegion(const Box& rect, int cw, int ch, int pictureWidth, int pictureHeight,
                               Box& out);

}  // namespace media::svac
