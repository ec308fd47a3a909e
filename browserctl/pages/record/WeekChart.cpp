#include "browserctl/pages/record/WeekChart.h"

namespace schedule {

namespace {

void Line(CDC& dc, int x1, int y1, int x2, int y2) {
    dc.MoveTo(x1, y1);
    dc.LineTo(x2, y2);
}

// left + seconds x width / 86400, truncated after a floating division.
int XOf(int left, int width, int seconds) {
    return left + static_cast<int>(static_cast<double>(seconds) * width / kDaySeconds);
}

}  // namespace

void WeekChartGdi::Create(int count, const COLORREF* colours) {
    Release();
    const int n = count < kMaxBrushes ? count : kMaxBrushes;
    for (int i = 0; i < n; ++i) {
        brushes[static_cast<size_t>(i)].CreateSolidBrush(colours ? colours[i]
                                                                 : DefaultBrushColour(i));
    }
    background.CreateSolidBrush(kWhite);
    font.CreateFont(kFontHeight, kFontWidth, 0, 0, 400, 0, 0, 0, kGb2312Charset, 0, 0, 0, 0,
                    "Arial");
}

void WeekChartGdi::Release() {
    for (CBrush& b : brushes) {
        b.DeleteObject();
    }
    background.DeleteObject();
    font = CFont();
}

CBrush* WeekChartGdi::Brush(int i) {
    if (i < 0 || i >= kMaxBrushes) {
        return nullptr;
    }
    CBrush& b = brushes[static_cast<size_t>(i)];
    return b.GetSafeHandle() ? &b : nullptr;
}

void DrawWeekChart(CDC& dc, const WeekChartLayout& l, const WeekChartSource& src) {
    const int left = l.rect.left;
    const int right = l.rect.right;
    const int top = l.rect.top;
    const int width = right - left;
    CFont* oldFont = src.font ? dc.SelectObject(src.font) : nullptr;

    const int rowHeight = (l.rect.bottom - top) / kDays;
    const int bands = l.types * l.groups;
    const int band =
        bands == 0 ? 0 : static_cast<int>(static_cast<double>(rowHeight - l.spacing) / bands);

    HGDIOBJ oldPen = dc.SelectStockObject(NULL_PEN);
    for (int d = 0; d < kDays; ++d) {
        const int y = top + d * rowHeight;
        for (int g = 0; g < l.groups; ++g) {
            for (int i = 0; i < l.types; ++i) {
                const int bandTop = y + (i + l.types * g) * band;
                RECT bandRect{left, bandTop, right, bandTop + band};
                if (src.background) {
                    dc.FillRect(&bandRect, src.background);
                }
                CBrush* brush = src.brush(i);
                if (!brush) {
                    continue;
                }
                for (int s = 0; s < kSectionsPerDay; ++s) {
                    Interval iv = src.interval(d, s, g, i);
                    if (src.validityTest && !(iv.end > 0 && iv.start < iv.end && iv.start >= 0 &&
                                              iv.end <= kDaySeconds)) {
                        continue;
                    }
                    int x1 = XOf(left, width, iv.start);
                    int x2 = iv.end >= kLastSecond ? right : XOf(left, width, iv.end);
                    if (src.validityTest && !(left <= x1 && x1 < x2 && x2 <= right)) {
                        continue;
                    }
                    if (x1 < x2) {
                        RECT bar{x1, bandRect.top, x2, bandRect.bottom};
                        dc.FillRect(&bar, brush);
                    }
                }
            }
        }
    }
    dc.SelectObject(oldPen);

    dc.SetTextColor(0);
    int oldMode = dc.SetBkMode(TRANSPARENT);
    for (int d = 0; d < kDays; ++d) {
        CString label = src.dayLabel(d);
        dc.TextOut(l.labelX, l.labelY + d * rowHeight + (rowHeight - kFontHeight) / 2, label);
    }
    for (int k = 0; k <= 12; ++k) {
        CString hour;
        hour.Format("%d", k * 2);
        int x = left + k * width / 12;
        CSize size = dc.GetTextExtent(hour);
        dc.TextOut(x - size.cx / 2, top - kFontHeight, hour);
    }

    CPen grid(PS_SOLID, 1, 0);
    CPen* previous = dc.SelectObject(&grid);
    for (int d = 0; d < kDays; ++d) {
        const int y = top + d * rowHeight;
        const int bottom = y + bands * band;
        Line(dc, left, y, right, y);
        const int lastGroupTop = y + l.types * (l.groups - 1) * band;
        Line(dc, left, lastGroupTop, right, lastGroupTop);
        Line(dc, left, bottom, right, bottom);
        Line(dc, left, y, left, bottom);
        Line(dc, right, y, right, bottom);
        for (int g = 0; g < l.groups; ++g) {
            const int groupTop = y + l.types * g * band;
            if (l.types > 1) {
                for (int b = 1; b <= 2 && b < l.types; ++b) {
                    const int ty = groupTop + b * band;
                    Line(dc, left, ty, left + 4, ty);
                    Line(dc, right - 4, ty, right, ty);
                }
            }
            for (int k = 1; k <= 11; ++k) {
                const int x = left + k * width / 12;
                Line(dc, x, groupTop, x, groupTop + 4);
            }
        }
    }
    dc.SelectObject(previous);
    dc.SetBkMode(oldMode);
    if (oldFont) {
        dc.SelectObject(oldFont);
    }
}

}  // namespace schedule
