#include "platform/mfc/CRectTracker.h"

#include <algorithm>

namespace {

CRect Normalized(CRect r) {
    r.NormalizeRect();
    return r;
}

// The edges a handle moves: x (left or right, or none) and y.
struct Edges {
    LONG CRect::*x;
    LONG CRect::*y;
};

Edges EdgesOf(int handle) {
    switch (handle) {
        case CRectTracker::hitTopLeft:
        case CRectTracker::hitMiddle:
            return {&CRect::left, &CRect::top};
        case CRectTracker::hitTopRight:
            return {&CRect::right, &CRect::top};
        case CRectTracker::hitBottomRight:
            return {&CRect::right, &CRect::bottom};
        case CRectTracker::hitBottomLeft:
            return {&CRect::left, &CRect::bottom};
        case CRectTracker::hitTop:
            return {nullptr, &CRect::top};
        case CRectTracker::hitRight:
            return {&CRect::right, nullptr};
        case CRectTracker::hitBottom:
            return {nullptr, &CRect::bottom};
        case CRectTracker::hitLeft:
            return {&CRect::left, nullptr};
        default:
            return {nullptr, nullptr};
    }
}

LPCSTR CursorOf(int hit) {
    switch (hit) {
        case CRectTracker::hitTopLeft:
        case CRectTracker::hitBottomRight:
            return IDC_SIZENWSE;
        case CRectTracker::hitTopRight:
        case CRectTracker::hitBottomLeft:
            return IDC_SIZENESW;
        case CRectTracker::hitTop:
        case CRectTracker::hitBottom:
            return IDC_SIZENS;
        case CRectTracker::hitLeft:
        case CRectTracker::hitRight:
            return IDC_SIZEWE;
        default:
            return IDC_SIZEALL;
    }
}

}  // namespace

CRectTracker::CRectTracker() = default;

CRectTracker::CRectTracker(LPCRECT rect, UINT style) : m_nStyle(style) {
    if (rect) {
        m_rect = *rect;
    }
}

CRect CRectTracker::HandleRect(int handle) const {
    CRect r = Normalized(m_rect);
    int s = m_nHandleSize;
    bool outside = (m_nStyle & resizeOutside) != 0;
    // A handle's square: outside the corner (or edge) or inside it.
    int left = outside ? r.left - s : r.left;
    int right = outside ? r.right : r.right - s;
    int top = outside ? r.top - s : r.top;
    int bottom = outside ? r.bottom : r.bottom - s;
    int midX = (r.left + r.right) / 2 - s / 2, midY = (r.top + r.bottom) / 2 - s / 2;
    int x = 0, y = 0;
    switch (handle) {
        case hitTopLeft:
            x = left, y = top;
            break;
        case hitTopRight:
            x = right, y = top;
            break;
        case hitBottomRight:
            x = right, y = bottom;
            break;
        case hitBottomLeft:
            x = left, y = bottom;
            break;
        case hitTop:
            x = midX, y = top;
            break;
        case hitRight:
            x = right, y = midY;
            break;
        case hitBottom:
            x = midX, y = bottom;
            break;
        case hitLeft:
            x = left, y = midY;
            break;
        default:
            return CRect();
    }
    return CRect(x, y, x + s, y + s);
}

UINT CRectTracker::GetHandleMask() const {
    return 0xFF;
}

void CRectTracker::GetTrueRect(LPRECT rect) const {
    if (!rect) {
        return;
    }
    CRect r = Normalized(m_rect);
    if (m_nStyle & (resizeOutside | hatchedBorder)) {
        r.InflateRect(m_nHandleSize, m_nHandleSize);
    }
    *rect = r;
}

int CRectTracker::NormalizeHit(int handle) const {
    if (handle < hitTopLeft || handle > hitLeft) {
        return handle;
    }
    bool flipX = m_rect.right < m_rect.left, flipY = m_rect.bottom < m_rect.top;
    // Corners mirror across the inverted axis; sides across their own.
    static const int kFlipX[] = {hitTopRight, hitTopLeft, hitBottomLeft, hitBottomRight,
                                 hitTop,      hitLeft,    hitBottom,     hitRight};
    static const int kFlipY[] = {hitBottomLeft, hitBottomRight, hitTopRight, hitTopLeft,
                                 hitBottom,     hitRight,       hitTop,      hitLeft};
    if (flipX) {
        handle = kFlipX[handle];
    }
    if (flipY) {
        handle = kFlipY[handle];
    }
    return handle;
}

int CRectTracker::HitTest(CPoint point) const {
    if (m_nStyle & (resizeInside | resizeOutside)) {
        UINT mask = GetHandleMask();
        for (int h = hitTopLeft; h <= hitLeft; ++h) {
            if ((mask & (1u << h)) && HandleRect(h).PtInRect(point)) {
                return NormalizeHit(h);
            }
        }
    }
    return Normalized(m_rect).PtInRect(point) ? hitMiddle : hitNothing;
}

void CRectTracker::Draw(CDC* dc) const {
    if (!dc) {
        return;
    }
    CRect r = Normalized(m_rect);
    if (m_nStyle & (solidLine | dottedLine)) {
        CPen pen((m_nStyle & dottedLine) ? PS_DOT : PS_SOLID, 1, RGB(0, 0, 0));
        CPen* oldPen = dc->SelectObject(&pen);
        HGDIOBJ oldBrush = dc->SelectStockObject(NULL_BRUSH);
        dc->Rectangle(&r);
        dc->SelectObject(oldPen);
        dc->SelectObject(oldBrush);
    }
    if (m_nStyle & (hatchedBorder | hatchInside)) {
        // The hatch as every second pixel in grey.
        CRect band = r;
        if (m_nStyle & hatchedBorder) {
            band.InflateRect(m_nHandleSize, m_nHandleSize);
        }
        for (int y = band.top; y < band.bottom; ++y) {
            for (int x = band.left; x < band.right; ++x) {
                bool inside = r.PtInRect(CPoint(x, y));
                bool hatch = (m_nStyle & hatchInside) ? inside : !inside;
                if (hatch && ((x + y) % 4) == 0) {
                    dc->SetPixel(x, y, RGB(128, 128, 128));
                }
            }
        }
    }
    if (m_nStyle & (resizeInside | resizeOutside)) {
        UINT mask = GetHandleMask();
        for (int h = hitTopLeft; h <= hitLeft; ++h) {
            if (mask & (1u << h)) {
                CRect square = HandleRect(h);
                dc->FillSolidRect(&square, RGB(0, 0, 0));
            }
        }
    }
}

BOOL CRectTracker::SetCursor(CWnd* wnd, UINT hitTest) const {
    if (!wnd || hitTest != HTCLIENT) {
        return FALSE;
    }
    CPoint p;
    ::GetCursorPos(&p);
    wnd->ScreenToClient(&p);
    int hit = HitTest(p);
    if (hit < 0) {
        return FALSE;
    }
    ::SetCursor(::LoadCursor(nullptr, CursorOf(hit)));
    return TRUE;
}

BOOL CRectTracker::Track(CWnd* wnd, CPoint point, BOOL allowInvert, CWnd* clipTo) {
    if (!wnd || ::GetCapture()) {
        return FALSE;
    }
    int handle = HitTest(point);
    if (handle < 0) {
        return FALSE;
    }
    m_allowInvert = allowInvert;
    // The handle as it is on the stored rectangle (HitTest gave the shown one).
    return TrackHandle(NormalizeHit(handle), wnd, point, clipTo);
}

BOOL CRectTracker::TrackRubberBand(CWnd* wnd, CPoint point, BOOL allowInvert) {
    if (!wnd || ::GetCapture()) {
        return FALSE;
    }
    m_allowInvert = allowInvert;
    m_rect = CRect(point.x, point.y, point.x, point.y);
    TrackHandle(hitBottomRight, wnd, point, nullptr);
    if (!allowInvert) {
        m_rect.NormalizeRect();
    }
    return !Normalized(m_rect).IsRectEmpty();
}

void CRectTracker::DrawTrackerRect(LPCRECT rect, CWnd*, CDC* dc, CWnd*) {
    if (!dc || !rect) {
        return;
    }
    CRect r(*rect);
    r.NormalizeRect();
    dc->DrawFocusRect(&r);
}

void CRectTracker::AdjustRect(int, LPRECT) {}

void CRectTracker::OnChangedRect(const CRect&) {}

BOOL CRectTracker::TrackHandle(int handle, CWnd* wnd, CPoint point, CWnd* clipTo) {
    const CRect saved = m_rect;
    const int width = m_rect.Width(), height = m_rect.Height();
    Edges edges = EdgesOf(handle);
    // The dragged edges keep their distance to the mouse.
    int dx = edges.x ? point.x - m_rect.*edges.x : 0;
    int dy = edges.y ? point.y - m_rect.*edges.y : 0;
    wnd->SetCapture();
    CWnd* canvas = clipTo ? clipTo : wnd;
    CDC* dc = canvas->GetDC();
    bool moved = false, cancelled = false;
    CRect drawn;
    for (;;) {
        MSG msg;
        BOOL got = ::GetMessage(&msg, nullptr, 0, 0);
        if (got <= 0) {
            if (got == 0) {
                ::PostQuitMessage(static_cast<int>(msg.wParam));  // for the outer loop
            }
            cancelled = true;
            break;
        }
        if (::GetCapture() != wnd->m_hWnd) {
            break;  // another window took the mouse: the drag ends where it is
        }
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_LBUTTONUP) {
            CRect old = m_rect;
            if (edges.x) {
                m_rect.*edges.x = GET_X_LPARAM(msg.lParam) - dx;
            }
            if (edges.y) {
                m_rect.*edges.y = GET_Y_LPARAM(msg.lParam) - dy;
            }
            if (handle == hitMiddle) {
                m_rect.right = m_rect.left + width;
                m_rect.bottom = m_rect.top + height;
            } else if (!m_allowInvert) {
                // Not inside out, and not below the minimum size.
                if (edges.x == &CRect::right) {
                    m_rect.right = std::max<LONG>(m_rect.right, m_rect.left + m_sizeMin.cx);
                } else if (edges.x == &CRect::left) {
                    m_rect.left = std::min<LONG>(m_rect.left, m_rect.right - m_sizeMin.cx);
                }
                if (edges.y == &CRect::bottom) {
                    m_rect.bottom = std::max<LONG>(m_rect.bottom, m_rect.top + m_sizeMin.cy);
                } else if (edges.y == &CRect::top) {
                    m_rect.top = std::min<LONG>(m_rect.top, m_rect.bottom - m_sizeMin.cy);
                }
            }
            AdjustRect(handle, &m_rect);
            bool done = msg.message == WM_LBUTTONUP;
            if (m_rect != old || done) {
                if (moved) {
                    DrawTrackerRect(&drawn, clipTo, dc, wnd);  // erases the last feedback
                }
                OnChangedRect(old);
                moved = moved || m_rect != saved;
                if (done) {
                    break;
                }
                DrawTrackerRect(&m_rect, clipTo, dc, wnd);
                drawn = m_rect;
            }
            continue;
        }
        if ((msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) ||
            msg.message == WM_RBUTTONDOWN) {
            if (moved) {
                DrawTrackerRect(&drawn, clipTo, dc, wnd);
            }
            cancelled = true;
            break;
        }
        ::DispatchMessage(&msg);
    }
    canvas->ReleaseDC(dc);
    if (::GetCapture() == wnd->m_hWnd) {
        ::ReleaseCapture();
    }
    if (cancelled || !moved) {
        m_rect = saved;
    }
    return m_rect != saved;
}
