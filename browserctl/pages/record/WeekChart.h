#pragma once

// The drawing both week painters share (CWeekTimeBar, WeekPlanPainter): a
// row per day, a band per type and group, the sections' bars, day and hour
// labels and the grid, in the integer arithmetic the painters' callers rely
// on (tests check pixel columns). Not part of the pages' interface.

#include <array>
#include <functional>

#include "browserctl/pages/record/WeekSchedule.h"
#include "platform/mfc/Mfc.h"

namespace schedule {

constexpr int kMaxBrushes = 32;
constexpr int kFontHeight = 12;
constexpr int kFontWidth = 6;
constexpr BYTE kGb2312Charset = 134;
constexpr COLORREF kWhite = 0xFFFFFF;

// The fill colour of type i when the caller gives no colours.
inline COLORREF DefaultBrushColour(int i) {
    return static_cast<COLORREF>(((i * 7) & 0xFF) << 16 | 0xFFFF);
}

// The font and brushes of a painter: brush i of colours[i] (or the default
// colour) for i < count (at most 32), a white background, the 12-pixel Arial.
struct WeekChartGdi {
    CFont font;
    std::array<CBrush, kMaxBrushes> brushes;
    CBrush background;

    // Releases what an earlier Create made first.
    void Create(int count, const COLORREF* colours);
    void Release();
    // Brush i when created, else null.
    CBrush* Brush(int i);
};

struct WeekChartLayout {
    RECT rect{};  // right already cut to a multiple of 12 from left
    int labelX = 0;
    int labelY = 0;
    int groups = 1;
    int types = 1;
    int spacing = 2;
};

// Right edge with a width that is a multiple of 12 (two hours per twelfth).
inline int TwelfthRight(int left, int right) {
    return left + ((right - left) / 12) * 12;
}

struct WeekChartSource {
    // The interval of (day, section, group, type).
    std::function<Interval(int day, int section, int group, int type)> interval;
    // The label of day d (0 Sunday).
    std::function<CString(int day)> dayLabel;
    // The brush of type i (null: not drawn).
    std::function<CBrush*(int type)> brush;
    CBrush* background = nullptr;
    CFont* font = nullptr;
    // WeekPlanPainter draws every interval; CWeekTimeBar only valid ones.
    bool validityTest = true;
};

void DrawWeekChart(CDC& dc, const WeekChartLayout& layout, const WeekChartSource& source);

}  // namespace schedule
