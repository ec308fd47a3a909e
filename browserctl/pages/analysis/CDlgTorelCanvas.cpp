// The analysis module page's canvas: drawing, selecting, dragging, deleting
// and recolouring the regions of the rule in the current tab. Points are
// canvas pixels (720 x 576); the mouse handlers scale the window's points
// onto them, and the redraw stretches the canvas onto the window.

#include <algorithm>

#include "browserctl/pages/analysis/CDlgTorel.h"

using namespace pages::analysis;

namespace {

constexpr int kRegionTabs = 7;
constexpr int kNormalPen = 2;
constexpr int kSelectedPen = 6;
constexpr int kCursorMargin = 3;

}  // namespace

// ---- Coordinates ----

SAPoint CDlgTorel::ToCanvas(CPoint canvasClient) const {
    CRect r;
    if (CWnd* canvas = GetDlgItem(kCanvas)) {
        canvas->GetClientRect(&r);
    }
    if (r.Width() <= 0 || r.Height() <= 0) {
        return {};
    }
    return {static_cast<int32_t>(canvasClient.x * kCanvasWidth / r.Width()),
            static_cast<int32_t>(canvasClient.y * kCanvasHeight / r.Height())};
}

CPoint CDlgTorel::FromCanvas(SAPoint point) const {
    CRect r;
    if (CWnd* canvas = GetDlgItem(kCanvas)) {
        canvas->GetClientRect(&r);
    }
    // The first window pixel that maps onto the point (or beyond it, where the
    // window has fewer pixels than the canvas).
    return CPoint((point.x * r.Width() + kCanvasWidth - 1) / kCanvasWidth,
                  (point.y * r.Height() + kCanvasHeight - 1) / kCanvasHeight);
}

bool CDlgTorel::CanvasPoint(CPoint pagePoint, SAPoint& out) const {
    CWnd* canvas = GetDlgItem(kCanvas);
    if (canvas == nullptr) {
        return false;
    }
    CRect r;
    canvas->GetWindowRect(&r);
    ScreenToClient(&r);
    if (!r.PtInRect(pagePoint)) {
        return false;
    }
    out = ToCanvas(CPoint(pagePoint.x - r.left, pagePoint.y - r.top));
    return true;
}

void CDlgTorel::ConfineCursor() {
    if (CWnd* canvas = GetDlgItem(kCanvas)) {
        CRect r;
        canvas->GetWindowRect(&r);
        r.right -= kCursorMargin;
        r.bottom -= kCursorMargin;
        ::ClipCursor(&r);
    }
}

// ---- Redraw ----

void CDlgTorel::RequestRedraw() {
    if (m_surface.graphics && GetSafeHwnd()) {
        SetTimer(kRedrawTimer, 1);
    }
}

void CDlgTorel::Redraw() {
    KillTimer(kRedrawTimer);
    if (!m_surface.graphics) {
        return;
    }
    Gdiplus::Graphics& g = *m_surface.graphics;
    if (m_surface.background) {
        g.DrawImage(m_surface.background.get(), 0, 0, m_surface.width, m_surface.height);
    } else {
        g.FillRectangle(m_black.get(), 0, 0, m_surface.width, m_surface.height);
    }
    const int current = CurrentTab();
    for (int tab = 0; tab < kRegionTabs; ++tab) {
        const DetectInfo* rule = RegionRule(tab);
        if (!rule->enabled) {
            continue;
        }
        const Gdiplus::Pen pen(SAPenColor(rule->colorIndex), kNormalPen);
        const Gdiplus::Pen selectedPen(SAPenColor(rule->colorIndex), kSelectedPen);
        for (size_t i = 0; i < rule->regions.size(); ++i) {
            const bool selected = tab == current && static_cast<int>(i) == rule->selected;
            rule->regions[i]->Draw(m_surface, selected ? selectedPen : pen);
        }
    }
    if (current < kRegionTabs) {
        const Gdiplus::Pen pen(SAPenColor(RegionRule(current)->colorIndex), kSelectedPen);
        if (m_outline) {
            m_outline->Draw(m_surface, pen);
        }
        if (m_drawing && current != kLost && !m_directionStep) {
            g.DrawLine(&pen, m_band.x1, m_band.y1, m_band.x2, m_band.y2);
        }
    }
    CWnd* canvas = GetDlgItem(kCanvas);
    if (canvas == nullptr || !m_canvasBitmap) {
        return;
    }
    CRect r;
    canvas->GetClientRect(&r);
    CClientDC dc(canvas);
    Gdiplus::Graphics out(dc.GetSafeHdc());
    out.DrawImage(m_canvasBitmap.get(), 0, 0, r.Width(), r.Height());
}

// ---- Hit test and mouse ----

int CDlgTorel::HitTestRegions(SAPoint point) const {
    const DetectInfo* rule = RegionRule(CurrentTab());
    if (rule == nullptr || !rule->enabled) {
        return -1;
    }
    for (size_t i = 0; i < rule->regions.size(); ++i) {
        if (rule->regions[i]->HitTest(point)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void CDlgTorel::OnLButtonDown(UINT /*flags*/, CPoint point) {
    SAPoint p;
    if (!CanvasPoint(point, p)) {
        return;
    }
    m_leftPressed = true;
    const DetectInfo* rule = RegionRule(CurrentTab());
    if (rule != nullptr && rule->enabled && rule->selectionActive && rule->selected >= 0 &&
        HitTestRegions(p) == rule->selected) {
        BeginDrag(p);
    }
}

void CDlgTorel::OnLButtonUp(UINT /*flags*/, CPoint point) {
    m_dragging = false;
    SAPoint p;
    if (m_leftPressed && CanvasPoint(point, p)) {
        OnCanvasClick(p, true);
    }
    m_leftPressed = false;
}

void CDlgTorel::OnLButtonDblClk(UINT /*flags*/, CPoint point) {
    SAPoint p;
    if (CanvasPoint(point, p)) {
        FinishOutline(p);
    }
}

void CDlgTorel::OnRButtonDown(UINT /*flags*/, CPoint point) {
    SAPoint p;
    if (CanvasPoint(point, p)) {
        m_rightPressed = true;
    }
}

void CDlgTorel::OnRButtonUp(UINT /*flags*/, CPoint point) {
    SAPoint p;
    if (m_rightPressed && CanvasPoint(point, p)) {
        OnCanvasClick(p, false);
    }
    m_rightPressed = false;
}

void CDlgTorel::OnMouseMove(UINT /*flags*/, CPoint point) {
    SAPoint p;
    if (CanvasPoint(point, p)) {
        OnCanvasMove(p);
    }
}

// ---- Editing ----

void CDlgTorel::OnCanvasClick(SAPoint point, bool left) {
    const int tab = CurrentTab();
    DetectInfo* rule = RegionRule(tab);
    if (rule == nullptr || !rule->enabled) {
        return;
    }
    if (left) {
        if (rule->selected < 0) {
            AddPoint(point);
        } else if (!m_dragging) {
            const int hit = HitTestRegions(point);
            if (hit != rule->selected || !rule->selectionActive) {
                rule->selected = hit;
                rule->selectionActive = hit >= 0;
            }
        }
    } else if (!rule->selectionActive) {
        ResetDrawing();
        rule->selectionActive = false;
    } else if (tab == kCrossLine && rule->selected >= 0 &&
               rule->selected < static_cast<int>(rule->regions.size())) {
        if (auto* line = dynamic_cast<SACrossLinePolygon*>(rule->regions[rule->selected].get())) {
            line->crossMode = (line->crossMode + 1) % 3;
        }
    }
    RequestRedraw();
}

void CDlgTorel::AddPoint(SAPoint point) {
    const int tab = CurrentTab();
    DetectInfo* rule = RegionRule(tab);
    if (rule == nullptr) {
        return;
    }
    if (!m_drawing) {
        if (static_cast<int>(rule->regions.size()) >= rule->maxRegions) {
            return;
        }
        m_drawing = true;
        m_outline = rule->NewRegion();
        ConfineCursor();
        m_band = {point.x, point.y, point.x, point.y};
        return;
    }
    const int segments = static_cast<int>(m_outline->lines().size());
    if (tab != kCrossLine) {
        if (segments >= rule->maxPoints - 2 && !m_directionStep) {
            return;
        }
        if (tab == kLost) {
            // An empty outline (a click without a move) is not a region.
            if (segments > 0) {
                CommitOutline();
            }
            return;
        }
        if (tab == kConverse && m_directionStep) {
            static_cast<SAConverseDetectPolygon&>(*m_outline).SetDirection(point);
            CommitOutline();
            return;
        }
    } else if (static_cast<int>(rule->regions.size()) + segments >= rule->maxRegions ||
               segments >= rule->maxPoints - 1) {
        return;
    }
    m_outline->AddLine({m_band.x1, m_band.y1, point.x, point.y});
    m_band = {point.x, point.y, point.x, point.y};
}

void CDlgTorel::FinishOutline(SAPoint point) {
    const int tab = CurrentTab();
    DetectInfo* rule = RegionRule(tab);
    if (rule == nullptr || !rule->enabled || !m_outline || m_outline->lines().empty() ||
        tab == kLost || m_directionStep) {
        return;
    }
    const SALine& first = m_outline->lines().front();
    if (first.x1 == m_band.x2 && first.y1 == m_band.y2) {
        return;
    }
    const int segments = static_cast<int>(m_outline->lines().size());
    if (tab == kCrossLine) {
        if (segments == rule->maxPoints - 1) {
            m_outline->AddLine({m_band.x1, m_band.y1, point.x, point.y});
        }
        CommitOutline();
        RequestRedraw();
        return;
    }
    if (segments == 1) {
        return;
    }
    if (segments == rule->maxPoints - 2) {
        m_outline->AddLine({m_band.x1, m_band.y1, point.x, point.y});
    }
    // Closed from where the outline ends (the rubber band's end after the
    // double-click's own point).
    const SALine& last = m_outline->lines().back();
    m_outline->AddLine({last.x2, last.y2, first.x1, first.y1});
    if (tab == kConverse) {
        m_directionStep = true;
        const SAPoint c = static_cast<SAConverseDetectPolygon&>(*m_outline).GetCentroid();
        m_band.x1 = c.x;
        m_band.y1 = c.y;
    } else {
        CommitOutline();
    }
    RequestRedraw();
}

void CDlgTorel::CommitOutline() {
    if (DetectInfo* rule = RegionRule(CurrentTab()); rule != nullptr && m_outline) {
        rule->regions.push_back(m_outline->Copy());
    }
    ResetDrawing();
}

void CDlgTorel::ResetDrawing() {
    m_drawing = false;
    m_directionStep = false;
    m_dragging = false;
    m_band = {};
    m_outline.reset();
    ::ClipCursor(nullptr);
}

void CDlgTorel::BeginDrag(SAPoint point) {
    m_dragging = true;
    m_anchor = point;
}

void CDlgTorel::OnCanvasMove(SAPoint point) {
    const int tab = CurrentTab();
    DetectInfo* rule = RegionRule(tab);
    if (rule == nullptr) {
        return;
    }
    if (m_dragging) {
        MoveRegion(point);
        m_anchor = point;
    } else if (!m_drawing) {
        if (rule->selectionActive) {
            return;
        }
        const int hit = HitTestRegions(point);
        if (hit != rule->selected) {
            rule->selected = hit;
            RequestRedraw();
        }
        return;
    } else if (m_directionStep) {
        static_cast<SAConverseDetectPolygon&>(*m_outline).SetDirection(point);
    } else {
        m_band.x2 = point.x;
        m_band.y2 = point.y;
        if (tab == kLost) {
            const int32_t x1 = m_band.x1;
            const int32_t y1 = m_band.y1;
            const int32_t x2 = point.x;
            const int32_t y2 = point.y;
            m_outline->ClearLines();
            m_outline->AddLine({x1, y1, x1, y2});
            m_outline->AddLine({x1, y2, x2, y2});
            m_outline->AddLine({x2, y2, x2, y1});
            m_outline->AddLine({x2, y1, x1, y1});
        }
    }
    RequestRedraw();
}

void CDlgTorel::MoveRegion(SAPoint point) {
    DetectInfo* rule = RegionRule(CurrentTab());
    if (rule == nullptr || rule->selected < 0 ||
        rule->selected >= static_cast<int>(rule->regions.size())) {
        return;
    }
    SAPolygon& region = *rule->regions[rule->selected];
    int32_t dx = point.x - m_anchor.x;
    int32_t dy = point.y - m_anchor.y;
    const SABounds& b = region.bounds;
    if (b.left + dx < 0) {
        dx = -b.left;
    }
    if (b.top + dy < 0) {
        dy = -b.top;
    }
    if (b.right + dx > m_surface.width) {
        dx = m_surface.width - b.right;
    }
    if (b.bottom + dy > m_surface.height) {
        dy = m_surface.height - b.bottom;
    }
    region.Offset(dx, dy);
}

void CDlgTorel::OnDeleteRegion() {
    DetectInfo* rule = RegionRule(CurrentTab());
    if (rule == nullptr || rule->selected < 0 ||
        rule->selected >= static_cast<int>(rule->regions.size())) {
        return;
    }
    rule->regions.erase(rule->regions.begin() + rule->selected);
    if (rule->regions.empty()) {
        rule->selected = -1;
        rule->selectionActive = false;
    } else if (rule->selected > static_cast<int>(rule->regions.size()) - 1) {
        rule->selected = static_cast<int>(rule->regions.size()) - 1;
    }
    RequestRedraw();
}

void CDlgTorel::OnColorSelChange() {
    OnColorChange();
}

void CDlgTorel::OnColorChange() {
    auto* box = static_cast<CComboBox*>(GetDlgItem(kColor));
    const int index = box != nullptr ? box->GetCurSel() : -1;
    if (index < 0 || index >= kSAColorCount) {
        return;
    }
    ShowSwatch(index);
    *RuleColor(CurrentTab()) = index;
    RequestRedraw();
}
