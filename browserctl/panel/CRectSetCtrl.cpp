#include "browserctl/panel/CRectSetCtrl.h"

#include <algorithm>

namespace {

constexpr int kCodes = 9;
constexpr int kMoveCode = 4;

// v rounded to the nearest multiple of step (integer division, as the
// device pages expect), then kept within [lo, hi].
int Snap(int v, int step, int lo, int hi) {
    const int s = std::max(step, 1);
    return std::max(std::min(s * ((v + s / 2) / s), hi), lo);
}

int RoundToStep(int v, int step) {
    const int s = std::max(step, 1);
    return s * ((v + s / 2) / s);
}

// A margin or gap on the grid: a positive value never rounds away.
int StepValue(int v, int step) {
    const int r = RoundToStep(v, step);
    return v > 0 && r <= 0 ? std::max(step, 1) : r;
}

bool Intersects(const CRect& a, const CRect& b) {
    return std::max(a.left, b.left) < std::min(a.right, b.right) &&
           std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

// The zones of the hit codes, in the order they are asked.
CRect Zone(int code, const CRect& r, int h) {
    switch (code) {
        case 0:
            return CRect(r.left - h, r.top - h, r.left, r.top);
        case 1:
            return CRect(r.left, r.top - h, r.right, r.top + 2);
        case 2:
            return CRect(r.right, r.top - h, r.right + h, r.top);
        case 3:
            return CRect(r.left - h, r.top, r.left + 2, r.bottom);
        case 4:
            return CRect(r.left + 2, r.top + 2, r.right - 2, r.bottom - 2);
        case 5:
            return CRect(r.right - 2, r.top, r.right + h, r.bottom);
        case 6:
            return CRect(r.left - h, r.bottom, r.left, r.bottom + h);
        case 7:
            return CRect(r.left, r.bottom - 2, r.right, r.bottom + h);
        default:
            return CRect(r.right, r.bottom, r.right + h, r.bottom + h);
    }
}

LPCSTR CursorOf(int code) {
    switch (code) {
        case 0:
        case 8:
            return IDC_SIZENWSE;
        case 2:
        case 6:
            return IDC_SIZENESW;
        case 1:
        case 7:
            return IDC_SIZENS;
        case 3:
        case 5:
            return IDC_SIZEWE;
        default:
            return IDC_SIZEALL;
    }
}

}  // namespace

struct CRectSetCtrl::Item {
    int handleSize = kHandleSize;
    int flags = kMove;
    CPoint anchor;
    CRect startRect;
    CRect rect;
    int selected = 0;
    int dragCode = -1;
    CRect lastRect;
    CRectSetCtrl* owner = nullptr;
    int slot = 0;
    int value = 0;
    COLORREF fillColour = kFill;

    int HitCode(CPoint p) const {
        CRect outer = rect;
        outer.InflateRect(handleSize, handleSize);
        if (!outer.PtInRect(p)) {
            return -1;
        }
        for (int code = 0; code < kCodes; ++code) {
            if (!Zone(code, rect, handleSize).PtInRect(p)) {
                continue;
            }
            if (code == kMoveCode) {
                return flags != 0 ? code : -1;
            }
            return (flags & kResize) != 0 ? code : -1;
        }
        return -1;
    }
    // The area the item draws on: the rectangle and its handles.
    CRect Area() const {
        CRect a = rect;
        a.InflateRect(handleSize + 1, handleSize + 1);
        return a;
    }
};

BEGIN_MESSAGE_MAP(CRectSetCtrl, CWnd)
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONUP()
ON_WM_KILLFOCUS()
ON_WM_SETCURSOR()
END_MESSAGE_MAP()

CRectSetCtrl::CRectSetCtrl() {
    m_backgroundBrush.CreateSolidBrush(kBackground);
}

CRectSetCtrl::~CRectSetCtrl() {
    // The window goes first, while the items it paints still exist.
    if (m_hWnd) {
        CRectSetCtrl::DestroyWindow();
    }
}

BOOL CRectSetCtrl::DestroyWindow() {
    m_backgroundPicture.Destroy();
    EndDrag();
    return CWnd::DestroyWindow();
}

CRectSetCtrl::Item* CRectSetCtrl::At(int slot) const {
    if (slot < 0 || slot >= Capacity()) {
        return nullptr;
    }
    return m_slots[static_cast<size_t>(slot)].get();
}

CRect CRectSetCtrl::Client() const {
    CRect c;
    if (m_hWnd) {
        GetClientRect(&c);
    }
    return c;
}

int CRectSetCtrl::UsedSlots() const {
    return static_cast<int>(
        std::count_if(m_slots.begin(), m_slots.end(), [](const auto& s) { return s != nullptr; }));
}

bool CRectSetCtrl::RectAt(int slot, CRect& rect) const {
    const Item* item = At(slot);
    if (!item) {
        return false;
    }
    rect = item->rect;
    return true;
}

int CRectSetCtrl::ValueAt(int slot) const {
    const Item* item = At(slot);
    return item ? item->value : 0;
}

COLORREF CRectSetCtrl::ColourAt(int slot) const {
    const Item* item = At(slot);
    return item ? item->fillColour : 0;
}

int CRectSetCtrl::HitCode(int slot, CPoint p) const {
    const Item* item = At(slot);
    return item ? item->HitCode(p) : -1;
}

int CRectSetCtrl::SetRects(const RECT* rects, int count, int capacity, const int* values) {
    EndDrag();
    m_slots.clear();
    m_slots.resize(static_cast<size_t>(std::max(capacity, 0)));
    m_selectedIndex = -1;
    for (int j = 0; rects != nullptr && j < count; ++j) {
        AddRect(rects[j], values ? values[j] : 0);
    }
    Repaint(Client());
    return 1;
}

int CRectSetCtrl::GetRects(RECT* out) const {
    int n = 0;
    for (const auto& item : m_slots) {
        if (item) {
            out[n++] = item->rect;
        }
    }
    return n;
}

BOOL CRectSetCtrl::AddRect(RECT rect, int value) {
    const auto empty = std::find(m_slots.begin(), m_slots.end(), nullptr);
    if (empty == m_slots.end()) {
        return FALSE;
    }
    const CRect client = Client();
    CRect r = rect;
    if (r.Width() > client.Width()) {
        r = CRect(0, r.top, client.Width(), r.bottom);
    }
    if (r.Height() > client.Height()) {
        r = CRect(r.left, 0, r.right, client.Height());
    }
    if (r.left < client.left) {
        r.OffsetRect(client.left - r.left, 0);
    }
    if (r.top < client.top) {
        r.OffsetRect(0, client.top - r.top);
    }
    if (r.right > client.right) {
        r.OffsetRect(client.right - r.right, 0);
    }
    if (r.bottom > client.bottom) {
        r.OffsetRect(0, client.bottom - r.bottom);
    }
    auto item = std::make_unique<Item>();
    item->rect = r;
    item->lastRect = r;
    item->value = value;
    item->flags = m_newItemFlags;
    item->owner = this;
    item->slot = static_cast<int>(empty - m_slots.begin());
    const int slot = item->slot;
    *empty = std::move(item);
    DrawItem(slot);
    SelectRect(slot);
    return TRUE;
}

int CRectSetCtrl::DeleteRect(int slot) {
    Item* item = At(slot);
    if (!item) {
        return 1;
    }
    const CRect area = item->Area();
    if (item->dragCode >= 0) {
        EndDrag();
    }
    // The rectangle drawn selected, if another, is unselected with the index.
    if (Item* selected = At(m_selectedIndex); selected && selected != item) {
        selected->selected = 0;
        DrawItem(m_selectedIndex);
    }
    m_slots[static_cast<size_t>(slot)].reset();
    m_selectedIndex = -1;
    for (int s = 0; s < Capacity(); ++s) {
        if (At(s)) {
            SelectRect(s);
            break;
        }
    }
    Repaint(area);
    return 1;
}

void CRectSetCtrl::DeleteAllRects() {
    EndDrag();
    for (auto& item : m_slots) {
        item.reset();
    }
    m_selectedIndex = -1;
    Repaint(Client());
}

int CRectSetCtrl::SelectRect(int slot) {
    if (slot == m_selectedIndex) {
        return 1;
    }
    if (Item* old = At(m_selectedIndex)) {
        old->selected = 0;
        DrawItem(m_selectedIndex);
    }
    m_selectedIndex = -1;
    Item* item = At(slot);
    if (!item) {
        return 1;
    }
    m_selectedIndex = slot;
    item->selected = 1;
    DrawItem(slot);
    PostToParent(WM_RECTSET_SELECT, static_cast<WPARAM>(slot), static_cast<LPARAM>(item->value));
    return 1;
}

void CRectSetCtrl::SetRectColor(int slot, COLORREF colour) {
    if (Item* item = At(slot)) {
        item->fillColour = colour;
        DrawItem(slot);
    }
}

BOOL CRectSetCtrl::SetBackgroundImage(LPCTSTR path) {
    m_backgroundPicture.Destroy();
    if (path != nullptr && m_backgroundPicture.Load(path) != 0) {
        m_backgroundPicture.Destroy();
    }
    Repaint(Client());
    return TRUE;
}

int CRectSetCtrl::SetDefaultRectSize(int width, int height) {
    m_defaultWidth = std::max(RoundToStep(width, m_gridX), m_minWidth);
    m_defaultHeight = std::max(RoundToStep(height, m_gridY), m_minHeight);
    return 1;
}

BOOL CRectSetCtrl::SetMinRectSize(int width, int height) {
    if (height < 0) {
        return FALSE;
    }
    const int w = RoundToStep(std::max(width, m_gridX), m_gridX);
    const int h = RoundToStep(height, m_gridY);
    m_minWidth = w <= 0 ? std::max(m_gridX, 1) : w;
    m_minHeight = h <= 0 ? std::max(m_gridY, 1) : h;
    SetDefaultRectSize(m_defaultWidth, m_defaultHeight);
    return TRUE;
}

BOOL CRectSetCtrl::SetMargins(int left, int top, int right, int bottom) {
    if (left < 0 || top < 0 || right < 0 || bottom < 0) {
        return FALSE;
    }
    m_marginLeft = StepValue(left, m_gridX);
    m_marginTop = StepValue(top, m_gridY);
    m_marginRight = StepValue(right, m_gridX);
    m_marginBottom = StepValue(bottom, m_gridY);
    return TRUE;
}

int CRectSetCtrl::SnapToGrid() {
    const CRect client = Client();
    if (m_hWnd) {
        // The frame, if any, keeps its size around the shrunk client area.
        CRect window;
        GetWindowRect(&window);
        const int frameX = window.Width() - client.Width();
        const int frameY = window.Height() - client.Height();
        SetWindowPos(nullptr, 0, 0, client.Width() / kSnapStep * kSnapStep + frameX,
                     client.Height() / kSnapStep * kSnapStep + frameY, SWP_NOMOVE | SWP_NOZORDER);
    }
    m_gridX = kSnapStep;
    m_gridY = kSnapStep;
    // A minimum never set stays unset.
    if (m_minWidth >= 0 && m_minHeight >= 0) {
        SetMinRectSize(m_minWidth, m_minHeight);
    }
    m_gapX = StepValue(m_gapX, m_gridX);
    m_gapY = StepValue(m_gapY, m_gridY);
    SetMargins(m_marginLeft, m_marginTop, m_marginRight, m_marginBottom);
    SetDefaultRectSize(m_defaultWidth, m_defaultHeight);
    Repaint(Client());
    return 1;
}

bool CRectSetCtrl::RectAcceptable(int slot, const CRect& r) const {
    const CRect client = Client();
    if ((m_minWidth > 0 && r.Width() < m_minWidth) ||
        (m_minHeight > 0 && r.Height() < m_minHeight)) {
        return false;
    }
    if (r.left < 0 || r.top < 0 || r.right > client.right || r.bottom > client.bottom) {
        return false;
    }
    if (m_allowOverlap == 0) {
        for (int s = 0; s < Capacity(); ++s) {
            const Item* other = At(s);
            if (!other || s == slot) {
                continue;
            }
            CRect inflated = other->rect;
            inflated.InflateRect(m_gapX, m_gapY);
            if (Intersects(r, inflated)) {
                return false;
            }
        }
    }
    if (m_gridX >= 2 && (r.left % m_gridX != 0 || r.right % m_gridX != 0)) {
        return false;
    }
    return !(m_gridY >= 2 && (r.top % m_gridY != 0 || r.bottom % m_gridY != 0));
}

CRect CRectSetCtrl::ProposedDrag(const Item& item, CPoint p) const {
    const CPoint a = item.anchor;
    const CRect& s = item.startRect;
    CRect r = s;
    switch (item.dragCode) {
        case 0:
            r = CRect(std::min(p.x, a.x), std::min(p.y, a.y), a.x, a.y);
            break;
        case 2:
            r = CRect(a.x, std::min(p.y, a.y), std::max(p.x, a.x), a.y);
            break;
        case 6:
            r = CRect(std::min(p.x, a.x), a.y, a.x, std::max(p.y, a.y));
            break;
        case 8:
            r = CRect(a.x, a.y, std::max(p.x, a.x), std::max(p.y, a.y));
            break;
        case 1:
            r.top = std::min(p.y, s.bottom);
            break;
        case 3:
            r.left = std::min(p.x, s.right);
            break;
        case 5:
            r.right = std::max(p.x, s.left);
            break;
        case 7:
            r.bottom = std::max(p.y, s.top);
            break;
        default:
            r.OffsetRect(p.x - a.x, p.y - a.y);
            break;
    }
    const CRect client = Client();
    r.left = Snap(r.left, m_gridX, 0, client.Width());
    r.right = Snap(r.right, m_gridX, 0, client.Width());
    r.top = Snap(r.top, m_gridY, 0, client.Height());
    r.bottom = Snap(r.bottom, m_gridY, 0, client.Height());
    return r;
}

void CRectSetCtrl::StartDrag(Item& item, int code, CPoint p) {
    item.dragCode = code;
    item.startRect = item.rect;
    const CRect& r = item.rect;
    switch (code) {
        case 0:
            item.anchor = CPoint(r.right, r.bottom);
            break;
        case 2:
            item.anchor = CPoint(r.left, r.bottom);
            break;
        case 6:
            item.anchor = CPoint(r.right, r.top);
            break;
        case 8:
            item.anchor = CPoint(r.left, r.top);
            break;
        default:
            item.anchor = p;
            break;
    }
    CRect confine;
    GetWindowRect(&confine);
    confine.left += m_marginLeft;
    confine.top += m_marginTop;
    confine.right -= m_marginRight;
    confine.bottom -= m_marginBottom;
    if (code == kMoveCode) {
        // The whole rectangle stays inside: the pointer keeps its offset in it.
        confine.left += p.x - r.left;
        confine.top += p.y - r.top;
        confine.right -= r.right - p.x;
        confine.bottom -= r.bottom - p.y;
    }
    ::ClipCursor(&confine);
    SetFocus();
}

void CRectSetCtrl::EndDrag() {
    bool dragging = false;
    for (auto& item : m_slots) {
        if (item && item->dragCode >= 0) {
            item->dragCode = -1;
            dragging = true;
        }
    }
    if (dragging) {
        ::ClipCursor(nullptr);
    }
}

void CRectSetCtrl::OnLButtonDown(UINT, CPoint p) {
    for (int s = 0; s < Capacity(); ++s) {
        Item* item = At(s);
        const int code = item ? item->HitCode(p) : -1;
        if (code >= 0) {
            SelectRect(s);
            StartDrag(*item, code, p);
            return;
        }
    }
}

void CRectSetCtrl::OnMouseMove(UINT, CPoint p) {
    Item* item = At(m_selectedIndex);
    if (!item || item->dragCode < 0) {
        return;
    }
    CRect proposed = ProposedDrag(*item, p);
    const CRect client = Client();
    if (m_validateCallback != nullptr &&
        m_validateCallback(client.Width(), client.Height(), &proposed, m_selectedIndex,
                           m_validateUserData) == 0) {
        return;
    }
    if (proposed == item->rect || !RectAcceptable(m_selectedIndex, proposed)) {
        return;
    }
    const CRect old = item->Area();
    item->rect = proposed;
    Repaint(old);
    DrawItem(m_selectedIndex);
}

void CRectSetCtrl::OnLButtonUp(UINT, CPoint p) {
    Item* selected = At(m_selectedIndex);
    if (selected && selected->dragCode >= 0) {
        EndDrag();
        return;
    }
    for (int s = 0; s < Capacity(); ++s) {
        Item* item = At(s);
        if (item && item->HitCode(p) >= 0) {
            EndDrag();
            return;
        }
    }
    const CRect client = Client();
    const CRect r(Snap(p.x, m_gridX, 0, client.Width()), Snap(p.y, m_gridY, 0, client.Height()),
                  Snap(p.x + std::max(m_defaultWidth, m_minWidth), m_gridX, 0, client.Width()),
                  Snap(p.y + std::max(m_defaultHeight, m_minHeight), m_gridY, 0, client.Height()));
    if (RectAcceptable(-1, r) && AddRect(r, -1)) {
        PostToParent(WM_RECTSET_ADDED, 1, static_cast<LPARAM>(m_selectedIndex));
    }
}

void CRectSetCtrl::OnKillFocus(CWnd* next) {
    EndDrag();
    CWnd::OnKillFocus(next);
}

BOOL CRectSetCtrl::OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) {
    int code = -1;
    if (const Item* selected = At(m_selectedIndex); selected && selected->dragCode >= 0) {
        code = selected->dragCode;
    } else {
        CPoint p;
        ::GetCursorPos(&p);
        ScreenToClient(&p);
        for (int s = 0; s < Capacity() && code < 0; ++s) {
            if (const Item* item = At(s)) {
                code = item->HitCode(p);
            }
        }
    }
    if (code < 0) {
        return CWnd::OnSetCursor(wnd, hitTest, message);
    }
    ::SetCursor(::LoadCursor(nullptr, CursorOf(code)));
    return TRUE;
}

BOOL CRectSetCtrl::OnEraseBkgnd(CDC*) {
    return TRUE;  // the paint covers the whole client area
}

void CRectSetCtrl::OnPaint() {
    CPaintDC dc(this);
    const CRect client = Client();
    if (!m_backgroundPicture.IsNull()) {
        dc.SetStretchBltMode(HALFTONE);
        m_backgroundPicture.Draw(dc.GetSafeHdc(), client);
    } else {
        CBrush* old = dc.SelectObject(&m_backgroundBrush);
        dc.Rectangle(&client);
        dc.SelectObject(old);
    }
    CPen gridPen(PS_SOLID, 1, kGridLine);
    CPen* oldPen = dc.SelectObject(&gridPen);
    if (m_gridX >= 2) {
        for (int x = client.left + m_gridX; x < client.right; x += m_gridX) {
            dc.MoveTo(x, client.top);
            dc.LineTo(x, client.bottom);
        }
    }
    if (m_gridY >= 2) {
        for (int y = client.top + m_gridY; y < client.bottom; y += m_gridY) {
            dc.MoveTo(client.left, y);
            dc.LineTo(client.right, y);
        }
    }
    dc.SelectObject(oldPen);
    CBrush frame(kSelection);
    for (const auto& item : m_slots) {
        if (!item) {
            continue;
        }
        const CRect& r = item->rect;
        dc.FillSolidRect(&r, item->fillColour);
        if (item->selected != 0) {
            dc.FrameRect(&r, &frame);
        }
        if ((item->flags & kResize) != 0) {
            const int h = item->handleSize;
            const CRect corners[] = {CRect(r.left - h, r.top - h, r.left, r.top),
                                     CRect(r.right, r.top - h, r.right + h, r.top),
                                     CRect(r.left - h, r.bottom, r.left, r.bottom + h),
                                     CRect(r.right, r.bottom, r.right + h, r.bottom + h)};
            for (CRect c : corners) {
                c.left = std::max(c.left, client.left);
                c.top = std::max(c.top, client.top);
                c.right = std::min(c.right, client.right);
                c.bottom = std::min(c.bottom, client.bottom);
                if (!c.IsRectEmpty()) {
                    dc.FillSolidRect(&c, kSelection);
                }
            }
        }
        item->lastRect = r;
    }
}

void CRectSetCtrl::DrawItem(int slot) {
    if (const Item* item = At(slot)) {
        Repaint(item->Area());
    }
}

void CRectSetCtrl::Repaint(const CRect& area) {
    if (m_hWnd) {
        InvalidateRect(&area, FALSE);
    }
}

void CRectSetCtrl::PostToParent(UINT message, WPARAM wParam, LPARAM lParam) const {
    if (CWnd* parent = m_hWnd ? GetParent() : nullptr) {
        parent->PostMessage(message, wParam, lParam);
    }
}
