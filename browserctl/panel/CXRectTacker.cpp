#include "browserctl/panel/CXRectTacker.h"

#include <cstdio>

#include "platform/mfc/WinUser.h"

CXRectTacker::CXRectTacker() {
    m_nStyle = (m_nStyle & ~static_cast<UINT>(resizeInside)) | resizeOutside;
    m_rect.SetRectEmpty();
}

void CXRectTacker::Draw(CDC* dc) {
    CRect full;
    GetTrueRect(&full);
    m_lastBounds = full;
    CPen pen(PS_SOLID, 1, m_colour);
    CPen* oldPen = dc->SelectObject(&pen);
    const HGDIOBJ oldBrush = dc->SelectStockObject(NULL_BRUSH);
    dc->Rectangle(m_rect);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
    char number[16];
    std::snprintf(number, sizeof number, "%d", m_index + 1);
    const COLORREF oldText = dc->SetTextColor(RGB(255, 0, 128));
    const int oldMode = dc->SetBkMode(TRANSPARENT);
    dc->TextOut(m_rect.left, m_rect.top, number);
    dc->SetBkMode(oldMode);
    dc->SetTextColor(oldText);
    if (m_selected != 0) {
        CRectTracker::Draw(dc);
    }
}

BOOL CXRectTacker::SetCursor(CWnd* canvas, UINT /*hitTest*/) {
    POINT cursor{};
    GetCursorPos(&cursor);
    canvas->ScreenToClient(&cursor);
    LPCSTR name = nullptr;
    switch (HitTest(cursor.x, cursor.y)) {
        case hitTopLeft:
        case hitBottomRight:
            name = IDC_SIZENWSE;
            break;
        case hitTopRight:
        case hitBottomLeft:
            name = IDC_SIZENESW;
            break;
        case hitTop:
        case hitBottom:
            name = IDC_SIZENS;
            break;
        case hitRight:
        case hitLeft:
            name = IDC_SIZEWE;
            break;
        case hitMiddle:
            name = IDC_SIZEALL;
            break;
        default:
            return FALSE;
    }
    ::SetCursor(LoadCursor(nullptr, name));
    return TRUE;
}

BOOL CXRectTacker::Track(CWnd* canvas, int x, int y, CWnd* clip) {
    return CRectTracker::Track(canvas, CPoint(x, y), TRUE, clip);
}

int CXRectTacker::HitTest(int x, int y) {
    return CRectTracker::HitTest(CPoint(x, y));
}

void CXRectTacker::SetRect(int left, int top, int right, int bottom) {
    m_rect.SetRect(left, top, right, bottom);
}

void CXRectTacker::Invalidate(CWnd* canvas) {
    CRect full;
    GetTrueRect(&full);
    if (full != CRect(m_lastBounds)) {
        canvas->InvalidateRect(&m_lastBounds, TRUE);
    }
    canvas->InvalidateRect(full, TRUE);
}
