#include "browserctl/pages/record/WeekPlanPainter.h"

#include <algorithm>
#include <iterator>

#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/record/WeekChart.h"

using namespace schedule;

namespace {
constexpr const char* kDayKeys[kDays] = {"sunday",   "monday", "thuesday", "wednesday",
                                         "thursday", "friday", "saturday"};
}  // namespace

WeekPlanPainter::WeekPlanPainter() = default;

WeekPlanPainter::~WeekPlanPainter() {
    Release();
}

void WeekPlanPainter::ClearSegments() {
    for (auto& day : m_segments) {
        std::fill(std::begin(day), std::end(day), Interval{});
    }
}

bool WeekPlanPainter::Create(IPageControl* control, const RECT& rect, const COLORREF* colours) {
    Release();
    ClearSegments();
    m_control = control;
    m_rect = rect;
    m_rect.right = TwelfthRight(rect.left, rect.right);
    m_labelX = m_rect.left + (m_rect.right - m_rect.left) / 2 - 6;
    m_labelY = m_rect.top;
    m_spacing = (m_rect.bottom - m_rect.top) / kDays < 3 ? 0 : 2;
    m_gdi.Create(1, colours);
    return true;
}

void WeekPlanPainter::Release() {
    m_gdi.Release();
}

void WeekPlanPainter::Draw(CDC* dc) {
    if (!dc) {
        return;
    }
    WeekChartLayout layout{m_rect, m_labelX, m_labelY, m_groups, m_types, m_spacing};
    WeekChartSource source;
    source.interval = [this](int d, int s, int, int) { return m_segments[d][s]; };
    source.dayLabel = [this](int d) { return pages::PageText(m_control, 0, kDayKeys[d]); };
    source.brush = [this](int) { return m_gdi.Brush(0); };
    source.background = m_gdi.background.GetSafeHandle() ? &m_gdi.background : nullptr;
    source.font = &m_gdi.font;
    source.validityTest = false;
    DrawWeekChart(*dc, layout, source);
}
