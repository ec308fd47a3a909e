#include "browserctl/panel/MainWndDrag.h"

#include <algorithm>

namespace {

CRect DragRect(POINT start, POINT end) {
    CRect r(start.x, start.y, end.x, end.y);
    r.NormalizeRect();
    return r;
}

int ClampGrid(int v) {
    return std::clamp(v, 0, kZoomGrid);
}

// Moves r by d along one axis (low/high its edges), keeping it inside the grid.
void Pan(LONG& low, LONG& high, int d) {
    const int size = high - low;
    const int moved = std::clamp(static_cast<int>(low) + d, 0, kZoomGrid - size);
    low = moved;
    high = moved + size;
}

}  // namespace

int DragDirection(POINT start, POINT end) {
    if (start.x == end.x && start.y == end.y) {
        return -1;
    }
    const CRect r = DragRect(start, end);
    const int w = r.Width();
    const int h = r.Height();
    const bool right = end.x > start.x;
    const bool down = end.y > start.y;
    if (h == 0 || (w / h) > 5) {
        return right ? 3 : 7;
    }
    if (w == 0 || (h / w) > 5) {
        return down ? 5 : 1;
    }
    if (down) {
        return right ? 4 : 6;
    }
    return right ? 2 : 0;
}

int DragPtzSpeed(POINT start, POINT end, int paneWidth, int paneHeight) {
    const CRect r = DragRect(start, end);
    double share = 0.0;
    if (r.Width() >= r.Height()) {
        share = paneWidth > 0 ? static_cast<double>(r.Width()) / paneWidth : 1.0;
    } else {
        share = paneHeight > 0 ? static_cast<double>(r.Height()) / paneHeight : 1.0;
    }
    return std::clamp(static_cast<int>(9.0 * share), 1, 8);
}

bool ApplyZoomDrag(DigitalZoom& zoom, POINT start, POINT end, int paneWidth, int paneHeight,
                   CRect* region) {
    if (paneWidth <= 0 || paneHeight <= 0) {
        return false;
    }
    const int code = DragDirection(start, end);
    const int dx = static_cast<int>(end.x - start.x);
    const int dy = static_cast<int>(end.y - start.y);
    CRect next = zoom.enabled ? zoom.region : CRect(0, 0, kZoomGrid, kZoomGrid);
    switch (code) {
        case 0:
        case 2:
            zoom = DigitalZoom{};
            *region = zoom.region;
            return true;
        case 1:
        case 5:
            Pan(next.top, next.bottom, dy * kZoomGrid / (paneHeight * 5));
            break;
        case 3:
        case 7:
            Pan(next.left, next.right, dx * kZoomGrid / (paneWidth * 5));
            break;
        case 4:
        case 6: {
            const CRect drag = DragRect(start, end);
            const CRect base = next;
            next = CRect(base.left + drag.left * base.Width() / paneWidth,
                         base.top + drag.top * base.Height() / paneHeight,
                         base.left + drag.right * base.Width() / paneWidth,
                         base.top + drag.bottom * base.Height() / paneHeight);
            break;
        }
        default:
            return false;
    }
    next = CRect(ClampGrid(next.left), ClampGrid(next.top), ClampGrid(next.right),
                 ClampGrid(next.bottom));
    if (next.IsRectEmpty()) {
        return false;
    }
    zoom.enabled = code == 4 || code == 6 || zoom.enabled;
    zoom.region = next;
    *region = next;
    return true;
}

void DrawDragShape(CDC* dc, POINT start, POINT end) {
    const int code = DragDirection(start, end);
    if (code == -1 || dc == nullptr) {
        return;
    }
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&white);
    const CRect r = DragRect(start, end);
    constexpr int kHead = 5;
    if (code == 1 || code == 5) {
        const int x = start.x;
        dc->MoveTo(x, r.top);
        dc->LineTo(x, r.bottom + 1);
        for (const int y : {static_cast<int>(r.top), static_cast<int>(r.bottom)}) {
            const int d = y == r.top ? kHead : -kHead;
            dc->MoveTo(x - kHead, y + d);
            dc->LineTo(x, y);
            dc->LineTo(x + kHead + 1, y + d + (d > 0 ? 1 : -1));
        }
    } else if (code == 3 || code == 7) {
        const int y = start.y;
        dc->MoveTo(r.left, y);
        dc->LineTo(r.right + 1, y);
        for (const int x : {static_cast<int>(r.left), static_cast<int>(r.right)}) {
            const int d = x == r.left ? kHead : -kHead;
            dc->MoveTo(x + d, y - kHead);
            dc->LineTo(x, y);
            dc->LineTo(x + d + (d > 0 ? 1 : -1), y + kHead + 1);
        }
    } else {
        const HGDIOBJ oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(r);
        dc->SelectObject(oldBrush);
    }
    dc->SelectObject(old);
}
