#include "browserctl/panel/CLineTracker.h"

#include <cmath>

#include "platform/mfc/WinUser.h"

namespace {

CPoint MessagePoint(LPARAM lParam) {
    // The message's two unsigned 16-bit words, as the tracker reads them.
    const auto value = static_cast<DWORD>(lParam);
    return CPoint(LOWORD(value), HIWORD(value));
}

bool IsCancel(const MSG& msg) {
    return (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) || msg.message == WM_RBUTTONDOWN;
}

}  // namespace

CLineTracker::CLineTracker() {
    m_cursors[hitStart] = LoadCursor(nullptr, IDC_SIZENWSE);
    m_cursors[hitEnd] = LoadCursor(nullptr, IDC_SIZENESW);
    m_cursors[hitLine] = LoadCursor(nullptr, IDC_SIZEALL);
}

CRect CLineTracker::Bounds() const {
    CRect bounds(m_line);
    bounds.NormalizeRect();
    bounds.InflateRect(m_handleSize, m_handleSize);
    return bounds;
}

CRect CLineTracker::HandleSquare(int x, int y) const {
    const int left = x - m_handleSize / 2;
    const int top = y - m_handleSize / 2;
    return CRect(left, top, left + m_handleSize, top + m_handleSize);
}

void CLineTracker::Draw(CDC* dc) {
    m_lastBounds = Bounds();
    CPen pen(PS_SOLID, 1, m_colour);
    CPen* oldPen = dc->SelectObject(&pen);
    dc->MoveTo(m_line.left, m_line.top);
    dc->LineTo(m_line.right, m_line.bottom);
    dc->SelectObject(oldPen);
    if (m_selected != 0) {
        CBrush fill(m_handleColour);
        CBrush* oldBrush = dc->SelectObject(&fill);
        for (const CRect& square :
             {HandleSquare(m_line.left, m_line.top), HandleSquare(m_line.right, m_line.bottom)}) {
            dc->Rectangle(square);
        }
        dc->SelectObject(oldBrush);
    }
}

int CLineTracker::HitTest(int x, int y) {
    const CPoint point(x, y);
    if (HandleSquare(m_line.left, m_line.top).PtInRect(point)) {
        return hitStart;
    }
    if (HandleSquare(m_line.right, m_line.bottom).PtInRect(point)) {
        return hitEnd;
    }
    const double x1 = m_line.left;
    const double y1 = m_line.top;
    const double dx = m_line.right - x1;
    const double dy = m_line.bottom - y1;
    const double length = dx * dx + dy * dy;
    double t = 0.0;
    if (length > 2.0) {
        t = ((y - y1) * dy + (x - x1) * dx) / length;
        t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    }
    const double distance = std::hypot(x - (x1 + t * dx), y - (y1 + t * dy));
    return static_cast<int>(distance) < 4 ? hitLine : hitNothing;
}

BOOL CLineTracker::SetCursor(CWnd* canvas, UINT hitTest) {
    if (hitTest != HTCLIENT) {
        return FALSE;
    }
    POINT cursor{};
    GetCursorPos(&cursor);
    canvas->ScreenToClient(&cursor);
    const int code = HitTest(cursor.x, cursor.y);
    if (code == hitStart || code == hitEnd || code == hitLine) {
        ::SetCursor(m_cursors[code]);
        return TRUE;
    }
    return FALSE;
}

void CLineTracker::DrawInverted(CDC* dc) const {
    const int oldMode = dc->SetROP2(R2_NOT);
    dc->MoveTo(m_line.left, m_line.top);
    dc->LineTo(m_line.right, m_line.bottom);
    dc->SetROP2(oldMode);
}

BOOL CLineTracker::Track(CWnd* canvas, int x, int y, CWnd* clip) {
    const int code = HitTest(x, y);
    if (code == hitNothing || CWnd::GetCapture() != nullptr) {
        return FALSE;
    }
    CClientDC dc(clip != nullptr ? clip : canvas);
    canvas->SetCapture();
    CPoint last(x, y);
    bool drawn = false;
    BOOL result = TRUE;
    MSG msg{};
    for (;;) {
        if (CWnd::GetCapture() != canvas) {
            break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            ReleaseCapture();
            result = FALSE;
            break;
        }
        if (IsCancel(msg)) {
            ReleaseCapture();
            result = FALSE;
            break;
        }
        if (msg.message != WM_MOUSEMOVE && msg.message != WM_LBUTTONUP) {
            DispatchMessage(&msg);
            continue;
        }
        if (drawn) {
            DrawInverted(&dc);
        }
        const CPoint point = MessagePoint(msg.lParam);
        if (code == hitStart) {
            m_line.left = point.x;
            m_line.top = point.y;
        } else if (code == hitEnd) {
            m_line.right = point.x;
            m_line.bottom = point.y;
        } else {
            const int dx = point.x - last.x;
            const int dy = point.y - last.y;
            m_line.left += dx;
            m_line.top += dy;
            m_line.right += dx;
            m_line.bottom += dy;
        }
        last = point;
        DrawInverted(&dc);
        drawn = true;
        if (msg.message == WM_LBUTTONUP) {
            ReleaseCapture();
            break;
        }
    }
    return result;
}

BOOL CLineTracker::TrackRubberBand(CWnd* canvas, int x, int y) {
    if (CWnd::GetCapture() != nullptr) {
        return FALSE;
    }
    canvas->SetCapture();
    CClientDC dc(canvas);
    const RECT original = m_line;
    bool drawn = false;
    MSG msg{};
    for (;;) {
        if (!GetMessage(&msg, nullptr, 0, 0) || IsCancel(msg)) {
            if (drawn) {
                DrawInverted(&dc);
            }
            m_line = original;
            ReleaseCapture();
            return FALSE;
        }
        if (msg.message == WM_MOUSEMOVE) {
            if (drawn) {
                DrawInverted(&dc);
            }
            const CPoint point = MessagePoint(msg.lParam);
            m_line = RECT{x, y, point.x, point.y};
            DrawInverted(&dc);
            drawn = true;
        } else if (msg.message == WM_LBUTTONUP) {
            if (drawn) {
                DrawInverted(&dc);
            }
            const CPoint point = MessagePoint(msg.lParam);
            ReleaseCapture();
            m_line = RECT{x, y, point.x, point.y};
            return TRUE;
        }
    }
}

void CLineTracker::SetRect(int left, int top, int right, int bottom) {
    m_line = RECT{left, top, right, bottom};
}

void CLineTracker::Invalidate(CWnd* canvas) {
    const CRect bounds = Bounds();
    if (bounds != CRect(m_lastBounds)) {
        canvas->InvalidateRect(&m_lastBounds, TRUE);
    }
    canvas->InvalidateRect(bounds, TRUE);
}
