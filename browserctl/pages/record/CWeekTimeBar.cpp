#include "browserctl/pages/record/CWeekTimeBar.h"

#include <algorithm>
#include <iterator>

#include "browserctl/pages/engine/DescriptionUi.h"
#include "browserctl/pages/record/WeekChart.h"

using namespace schedule;

namespace {
constexpr int kFirstDayText = 104;  // strWeekSun .. strWeekSat
}  // namespace

CWeekTimeBar::CWeekTimeBar() = default;

CWeekTimeBar::~CWeekTimeBar() {
    Release();
}

void CWeekTimeBar::ClearSegments() {
    for (auto& day : m_segments) {
        for (auto& section : day) {
            for (auto& group : section) {
                std::fill(std::begin(group), std::end(group), Interval{});
            }
        }
    }
}

bool CWeekTimeBar::Create(IPageControl* control, const RECT& rect, int labelMode, int typeCount,
                          const COLORREF* colours) {
    Release();
    ClearSegments();
    m_control = control;
    m_rect = rect;
    m_rect.right = TwelfthRight(rect.left, rect.right);
    const int width = m_rect.right - m_rect.left;
    m_labelX = labelMode == 1 ? m_rect.left + width / 2 - 6 : m_rect.left - 35;
    m_labelY = m_rect.top;
    m_groups = 1;
    m_types = std::clamp(typeCount, 1, kTypes);
    m_spacing = (m_rect.bottom - m_rect.top) / kDays < 3 ? 0 : 2;
    m_gdi.Create(m_types, colours);
    return true;
}

void CWeekTimeBar::Release() {
    m_gdi.Release();
}

void CWeekTimeBar::Draw(CDC* dc) {
    if (!dc) {
        return;
    }
    WeekChartLayout layout{m_rect, m_labelX, m_labelY, m_groups, m_types, m_spacing};
    WeekChartSource source;
    source.interval = [this](int d, int s, int g, int i) { return m_segments[d][s][g][i]; };
    source.dayLabel = [this](int d) {
        return pages::PageText(m_control, kFirstDayText + d, nullptr);
    };
    source.brush = [this](int i) { return m_gdi.Brush(i); };
    source.background = m_gdi.background.GetSafeHandle() ? &m_gdi.background : nullptr;
    source.font = &m_gdi.font;
    source.validityTest = true;
    DrawWeekChart(*dc, layout, source);
}
