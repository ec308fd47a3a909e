#pragma once

// The arithmetic of the main panel's drag gesture over a pane: the drag's
// direction code, its PTZ speed and the digital-zoom rectangle on a
// 0..1024 grid. Nothing in the control starts the gesture; the panel keeps
// its release handling on these functions. Pure functions, any thread.

#include "browserctl/core/Kq410Export.h"
#include "platform/mfc/CDC.h"
#include "platform/mfc/CRect.h"

// Direction codes: -1 none (start and end coincide), 0 up-left, 1 up,
// 2 up-right, 3 right, 4 down-right, 5 down, 6 down-left, 7 left.
KQ410_API int DragDirection(POINT start, POINT end);

// The PTZ speed of a drag in a pane: 9 x the drag's share of the pane
// along its longer axis, clamped to 1..8.
KQ410_API int DragPtzSpeed(POINT start, POINT end, int paneWidth, int paneHeight);

constexpr int kZoomGrid = 1024;

// A pane's digital zoom: off shows the whole picture.
struct DigitalZoom {
    bool enabled = false;
    CRect region{0, 0, kZoomGrid, kZoomGrid};
};

// Applies a drag released over its own pane in digital-zoom mode: the
// up-left and up-right codes reset (off, the whole picture), up and down
// pan vertically, left and right horizontally (a fifth of the drag's share
// of the pane, keeping the size inside the grid), down-left and down-right
// zoom to the drag rectangle (mapped into the current region when zoomed).
// True with region set when the engine is to show a new region.
KQ410_API bool ApplyZoomDrag(DigitalZoom& zoom, POINT start, POINT end, int paneWidth,
                             int paneHeight, CRect* region);

// The feedback of a running drag on a pane's video surface, in white: a
// double-headed vertical arrow for codes 1 and 5, a horizontal one for 3
// and 7, the drag rectangle's frame otherwise; nothing for -1.
KQ410_API void DrawDragShape(CDC* dc, POINT start, POINT end);
