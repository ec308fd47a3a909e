#include "browserctl/pages/analysis/CDLGFuzeView.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "browserctl/pages/alarm/AlarmTexts.h"
#include "browserctl/pages/media/SnapshotCapture.h"
#include "platform/mfc/GdiPlus.h"

using namespace pages::analysis;

BEGIN_MESSAGE_MAP(CDLGFuzeView, CDialog)
ON_WM_PAINT()
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_RBUTTONUP()
ON_WM_DESTROY()
ON_BN_CLICKED(CDLGFuzeView::kCapture, &CDLGFuzeView::OnCaptureButton)
END_MESSAGE_MAP()

CDLGFuzeView::CDLGFuzeView(CWnd* parent) : CDialog(IDD, parent) {}

CDLGFuzeView::~CDLGFuzeView() {
    m_surface.graphics.reset();
    m_surface.background.reset();
    m_frame.reset();
    if (m_gdiplus != 0) {
        Gdiplus::GdiplusShutdown(m_gdiplus);
    }
}

BOOL CDLGFuzeView::OnInitDialog() {
    CDialog::OnInitDialog();
    for (DetectInfo_EX* rule : std::initializer_list<DetectInfo_EX*>{
             &m_tracking, &m_crossLine, &m_crossNet, &m_converse, &m_wander, &m_static, &m_lost}) {
        rule->ClearRegions();
    }
    m_tracking.maxRegions = kUsedAreas;
    m_tracking.maxPoints = 12;
    m_tracking.colorIndex = 0;
    m_tracking.enabled = true;
    SetWindowText(pages::alarm::TextOfKey(m_control, "cfgTreeWireoload"));
    SetDlgItemText(kCapture, pages::alarm::TextOfKey(m_control, "strZhuaTu"));
    SetDlgItemText(IDOK, pages::alarm::TextOfKey(m_control, "strQueding"));
    SetDlgItemText(IDCANCEL, pages::alarm::TextOfKey(m_control, "strQuxiao"));
    if (CWnd* canvas = GetDlgItem(kCanvas)) {
        // The dialog paints the canvas; the window marks its place and takes the preview.
        CRect r;
        canvas->GetWindowRect(&r);
        ScreenToClient(&r);
        canvas->MoveWindow(r.left, r.top, kCanvasWidth, kCanvasHeight);
        canvas->ShowWindow(SW_HIDE);
    }
    Gdiplus::GdiplusStartupInput input;
    Gdiplus::GdiplusStartup(&m_gdiplus, &input, nullptr);
    m_frame = std::make_unique<Gdiplus::Bitmap>(kSurfaceWidth, kSurfaceHeight);
    m_surface.graphics = std::make_unique<Gdiplus::Graphics>(m_frame.get());
    CaptureBackground();
    return TRUE;
}

void CDLGFuzeView::OnOK() {
    if (m_replaced) {
        SDK_DETECT_AREA kept{};
        // The areas finished in this run (the count the clicks kept follows the closed
        // outlines, which may fall behind).
        const int finished = std::min(m_finished, kUsedAreas);
        for (int a = 0; a < finished; ++a) {
            if (m_cornersOf[a] == kAreaCorners) {
                std::memcpy(kept.areas[kept.count++], m_area.areas[a], sizeof(m_area.areas[a]));
            }
        }
        m_area = kept;
    }
    CDialog::OnOK();
}

void CDLGFuzeView::OnDestroy() {
    ReleaseCursor();
    CDialog::OnDestroy();
}

CRect CDLGFuzeView::CanvasRect() const {
    CRect r;
    if (CWnd* canvas = GetDlgItem(kCanvas)) {
        canvas->GetWindowRect(&r);
        ScreenToClient(&r);
    }
    return r;
}

bool CDLGFuzeView::InCanvas(CPoint dialogPoint, CPoint& canvasPoint) const {
    const CRect r = CanvasRect();
    if (!r.PtInRect(dialogPoint)) {
        return false;
    }
    canvasPoint = CPoint(dialogPoint.x - r.left, dialogPoint.y - r.top);
    return true;
}

void CDLGFuzeView::CaptureBackground() {
    m_picture.Destroy();
    m_surface.background.reset();
    CWnd* canvas = GetDlgItem(kCanvas);
    if (m_control != nullptr &&
        media::CaptureSnapshot(*m_control, m_login, m_channel,
                               canvas ? canvas->GetSafeHwnd() : nullptr, m_picture)) {
        m_surface.background =
            std::make_unique<Gdiplus::Bitmap>(static_cast<HBITMAP>(m_picture), nullptr);
    }
    Redraw();
}

void CDLGFuzeView::OnCaptureButton() {
    CaptureBackground();
}

void CDLGFuzeView::Redraw() {
    SetTimer(kRedrawTimer, 1, nullptr);
}

void CDLGFuzeView::OnTimer(UINT_PTR id) {
    if (id != kRedrawTimer) {
        CDialog::OnTimer(id);
        return;
    }
    KillTimer(kRedrawTimer);
    InvalidateRect(CanvasRect(), FALSE);
}

void CDLGFuzeView::DrawFrame() {
    Gdiplus::Graphics& g = *m_surface.graphics;
    if (m_surface.background) {
        g.DrawImage(m_surface.background.get(), 0, 0, kSurfaceWidth, kSurfaceHeight);
    } else {
        const Gdiplus::SolidBrush black(Gdiplus::Color(0xFF000000));
        g.FillRectangle(&black, 0, 0, kSurfaceWidth, kSurfaceHeight);
    }
    for (const DetectInfo_EX* rule : std::initializer_list<const DetectInfo_EX*>{
             &m_tracking, &m_crossLine, &m_crossNet, &m_converse, &m_wander, &m_static, &m_lost}) {
        if (!rule->enabled) {
            continue;
        }
        const Gdiplus::Pen pen(SAPenColor(rule->colorIndex), 2);
        for (const auto& region : rule->regions) {
            region->Draw(m_surface, pen);
        }
    }
    const Gdiplus::Pen wide(SAPenColor(m_tracking.colorIndex), 6);
    if (m_outline) {
        m_outline->Draw(m_surface, wide);
    }
    if (m_drawing) {
        g.DrawLine(&wide, m_band.x1, m_band.y1, m_band.x2, m_band.y2);
    }
}

void CDLGFuzeView::DrawStoredAreas(CDC& dc, CPoint origin) const {
    CPen pen(PS_SOLID, 1, kAreaColour);
    CPen* old = dc.SelectObject(&pen);
    const int count = std::min<int>(static_cast<int>(m_area.count), kUsedAreas);
    for (int a = 0; a < count; ++a) {
        POINT corners[kAreaCorners + 1];
        for (int k = 0; k <= kAreaCorners; ++k) {
            const SDK_DETECT_POINT& p = m_area.areas[a][k % kAreaCorners];
            corners[k] = {origin.x + p.x, origin.y + p.y};
        }
        dc.Polyline(corners, kAreaCorners + 1);
    }
    dc.SelectObject(old);
}

void CDLGFuzeView::OnPaint() {
    CPaintDC dc(this);
    const CRect canvas = CanvasRect();
    if (m_surface.graphics) {
        DrawFrame();
        Gdiplus::Graphics target(dc.GetSafeHdc());
        target.DrawImage(m_frame.get(), canvas.left, canvas.top);
    }
    DrawStoredAreas(dc, canvas.TopLeft());
}

void CDLGFuzeView::OnLButtonDown(UINT /*flags*/, CPoint p) {
    CPoint at;
    m_leftDown = InCanvas(p, at);
    if (!m_leftDown) {
        return;
    }
    if (m_finished == 0 && !m_drawing) {
        std::memset(&m_area, 0, sizeof(m_area));  // the first click replaces the device's areas
        std::fill(std::begin(m_cornersOf), std::end(m_cornersOf), 0);
        m_replaced = true;
    }
    if (m_corner < kAreaCorners && m_finished < kUsedAreas) {
        m_area.areas[m_finished][m_corner] = {at.x, at.y};
        ++m_corner;
        m_cornersOf[m_finished] = std::max(m_cornersOf[m_finished], m_corner);
    }
    Redraw();
}

void CDLGFuzeView::OnLButtonUp(UINT /*flags*/, CPoint p) {
    CPoint at;
    const bool pressed = m_leftDown;
    m_leftDown = false;
    if (!pressed || !InCanvas(p, at)) {
        return;
    }
    if (!m_drawing && static_cast<int>(m_tracking.regions.size()) < m_tracking.maxRegions) {
        m_outline = m_tracking.NewRegion();
        m_drawing = true;
        if (CWnd* canvas = GetDlgItem(kCanvas)) {
            CRect screen;
            canvas->GetWindowRect(&screen);
            screen.right -= 3;
            screen.bottom -= 3;
            ClipCursor(&screen);
        }
    } else if (m_drawing && m_outline &&
               static_cast<int>(m_outline->lines().size()) < kMaxSegments) {
        m_outline->AddLine({m_band.x1, m_band.y1, at.x, at.y});
    } else {
        return;
    }
    m_band = {at.x, at.y, at.x, at.y};
    Redraw();
}

void CDLGFuzeView::OnMouseMove(UINT /*flags*/, CPoint p) {
    CPoint at;
    if (m_drawing && InCanvas(p, at)) {
        m_band.x2 = at.x;
        m_band.y2 = at.y;
        Redraw();
    }
}

void CDLGFuzeView::OnLButtonDblClk(UINT /*flags*/, CPoint p) {
    CPoint at;
    if (!InCanvas(p, at)) {
        return;
    }
    m_corner = 0;
    ++m_finished;
    m_area.count = static_cast<uint32_t>(
        std::min<size_t>(m_tracking.regions.size() + 1, static_cast<size_t>(kUsedAreas)));
    Redraw();
    if (!m_drawing || !m_outline || m_outline->lines().size() < 2) {
        return;
    }
    const SALine& first = m_outline->lines().front();
    if (first.x1 == m_band.x2 && first.y1 == m_band.y2) {
        return;
    }
    if (static_cast<int>(m_outline->lines().size()) == kMaxSegments) {
        m_outline->AddLine({m_band.x1, m_band.y1, at.x, at.y});
    }
    m_outline->AddLine({m_band.x2, m_band.y2, first.x1, first.y1});
    m_tracking.regions.push_back(std::move(m_outline));
    m_drawing = false;
    ReleaseCursor();
}

void CDLGFuzeView::OnRButtonDown(UINT /*flags*/, CPoint p) {
    CPoint at;
    m_rightDown = InCanvas(p, at);
}

void CDLGFuzeView::OnRButtonUp(UINT /*flags*/, CPoint p) {
    CPoint at;
    const bool pressed = m_rightDown;
    m_rightDown = false;
    if (!pressed || !InCanvas(p, at)) {
        return;
    }
    // The outline under construction is abandoned; the corners stored stay.
    m_outline.reset();
    m_drawing = false;
    m_band = {};
    ReleaseCursor();
    Redraw();
}

void CDLGFuzeView::ReleaseCursor() {
    ClipCursor(nullptr);
}
