#include "browserctl/core/PaneLayout.h"

#include <algorithm>

namespace {

constexpr std::array<int, kLayoutButtonCount> kButtonSplits = {0,   1,  0,   0,  5,  106, 108, 9,
                                                               113, 16, 120, 25, 36, 0,   0};
constexpr std::array<int, 11> kSplitsByCount = {1, 4, 5, 106, 108, 9, 113, 16, 120, 25, 36};

// A block of cells in a grid of n x n cells with 1-pixel gaps: columns
// col..col+w-1 and rows row..row+h-1. The last column ends at R - 1 and the
// last row at B - 1.
struct Grid {
    CRect area;
    int n;
    int cw;
    int ch;
    Grid(const CRect& a, int cells) : area(a), n(cells) {
        // Floating point as the panel computes it, truncated.
        cw = static_cast<int>(static_cast<double>(a.Width() - n - 1) / n);
        ch = static_cast<int>(static_cast<double>(a.Height() - n - 1) / n);
    }
    CRect Block(int col, int row, int w, int h) const {
        CRect r;
        r.left = area.left + col * (cw + 1) + 1;
        r.right = r.left + w * cw + (w - 1);
        r.top = area.top + row * (ch + 1) + 1;
        r.bottom = r.top + h * ch + (h - 1);
        if (col + w == n) {
            r.right = area.right - 1;
        }
        if (row + h == n) {
            r.bottom = area.bottom - 1;
        }
        return r;
    }
};

void RegularGrid(const CRect& a, int n, PaneLayoutResult& out) {
    const Grid g(a, n);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            out.panes[i * n + j] = g.Block(j, i, 1, 1);
        }
    }
}

void Split5(const CRect& a, PaneLayoutResult& out) {
    const int o = a.Width() / 4;
    const int q = a.Height() / 4;
    for (int k = 0; k < 4; ++k) {
        out.panes[k] =
            CRect(a.left + k * o + 1, a.top + 1, a.left + (k + 1) * o - 1, a.top + q - 1);
    }
    out.panes[4] = CRect(a.left + 1, a.top + q + 1, a.right - 1, a.bottom - 1);
}

void Split106(const CRect& a, PaneLayoutResult& out) {
    const Grid g(a, 3);
    out.panes[0] = g.Block(0, 0, 2, 2);
    out.panes[1] = g.Block(2, 0, 1, 1);
    out.panes[2] = g.Block(2, 1, 1, 1);
    for (int k = 0; k < 3; ++k) {
        out.panes[3 + k] = g.Block(k, 2, 1, 1);
    }
}

void Split108(const CRect& a, PaneLayoutResult& out) {
    const Grid g(a, 4);
    out.panes[0] = g.Block(0, 0, 3, 3);
    for (int k = 0; k < 3; ++k) {
        out.panes[1 + k] = g.Block(3, k, 1, 1);
    }
    for (int k = 0; k < 4; ++k) {
        out.panes[4 + k] = g.Block(k, 3, 1, 1);
    }
}

void Split113(const CRect& a, PaneLayoutResult& out) {
    const Grid g(a, 4);
    out.panes[0] = g.Block(1, 1, 2, 2);
    int pane = 1;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            const bool centre = (row == 1 || row == 2) && (col == 1 || col == 2);
            if (!centre) {
                out.panes[pane++] = g.Block(col, row, 1, 1);
            }
        }
    }
}

void Split120(const CRect& a, PaneLayoutResult& out) {
    const Grid g(a, 6);
    out.panes[0] = g.Block(0, 0, 3, 3);
    out.panes[1] = g.Block(3, 0, 3, 3);
    int pane = 2;
    for (int row = 3; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            out.panes[pane++] = g.Block(col, row, 1, 1);
        }
    }
}

}  // namespace

int SplitPaneCount(int split) {
    switch (split) {
        case 1:
        case 4:
        case 5:
        case 9:
        case 16:
        case 25:
        case 36:
            return split;
        case 106:
        case 108:
        case 113:
        case 120:
            return split - 100;
        default:
            return -1;
    }
}

int NormaliseSplitCode(int code) {
    if (code == 8) {
        return 108;
    }
    return SplitPaneCount(code) > 0 ? code : -1;
}

const std::array<int, kLayoutButtonCount>& LayoutButtonSplits() {
    return kButtonSplits;
}

bool SplitOffered(int split, int channels) {
    if (split == 1 || split == 4 || channels <= 0) {
        return true;
    }
    int limit = 36;
    for (int s : kSplitsByCount) {
        if (SplitPaneCount(s) >= channels) {
            limit = SplitPaneCount(s);
            break;
        }
    }
    return SplitPaneCount(split) <= limit;
}

int ComputeLayout(const PaneLayoutInput& in, PaneLayoutResult& out) {
    const int count = SplitPaneCount(in.split);
    if (count < 0) {
        return -1;
    }
    PaneLayoutResult r;
    CRect a = in.area;
    if (in.buttonBar) {
        int f = (a.Width() - 2) / kLayoutButtonCount;
        if (f < 0) {
            f = 0;
        } else if (f > 30) {
            f = 34;
        }
        for (int k = 0; k < kLayoutButtonCount; ++k) {
            const int left = a.left + 1 + k * (f + 6);
            const int right = std::min(left + f + 3, static_cast<int>(a.right) - 1);
            r.buttons[k] = CRect(left, a.top, std::max(left, right), a.top + kButtonHeight);
        }
        a.top = std::min(a.top + kButtonBarHeight, a.bottom);
    }
    if (in.maximised) {
        const int selected = in.selected >= 0 && in.selected < count ? in.selected : 0;
        for (int p = 0; p < count; ++p) {
            r.panes[p] = CRect(a.left + 1, a.top + 1, a.left + 1, a.top + 1);
        }
        r.panes[selected] = CRect(a.left + 1, a.top + 1, a.right - 1, a.bottom - 1);
        out = r;
        return 1;
    }
    switch (in.split) {
        case 1:
            RegularGrid(a, 1, r);
            break;
        case 4:
            RegularGrid(a, 2, r);
            break;
        case 9:
            RegularGrid(a, 3, r);
            break;
        case 16:
            RegularGrid(a, 4, r);
            break;
        case 25:
            RegularGrid(a, 5, r);
            break;
        case 36:
            RegularGrid(a, 6, r);
            break;
        case 5:
            Split5(a, r);
            break;
        case 106:
            Split106(a, r);
            break;
        case 108:
            Split108(a, r);
            break;
        case 113:
            Split113(a, r);
            break;
        case 120:
            Split120(a, r);
            break;
        default:
            return -1;
    }
    out = r;
    return 1;
}

PaneControlPlaces ComputePaneControls(const CRect& pane, bool strip) {
    PaneControlPlaces places;
    if (!strip) {
        places.picture = pane;
        return places;
    }
    const int stripTop = std::max(pane.top, pane.bottom - kPaneStripHeight);
    places.picture = CRect(pane.left, pane.top, pane.right, stripTop);
    const int boxesLeft = pane.right - 4 * kPaneBoxSize;
    for (int k = 0; k < 4; ++k) {
        const int left = boxesLeft + k * kPaneBoxSize;
        places.boxes[k] = CRect(left, stripTop, left + kPaneBoxSize, pane.bottom);
    }
    const int extraLeft = boxesLeft - 2 * kPaneBoxSize;
    for (int k = 0; k < 2; ++k) {
        const int left = extraLeft + k * kPaneBoxSize;
        places.extra[k] = CRect(left, stripTop, left + kPaneBoxSize, pane.bottom);
    }
    places.title = CRect(pane.left, stripTop, std::max(pane.left, extraLeft), pane.bottom);
    return places;
}
