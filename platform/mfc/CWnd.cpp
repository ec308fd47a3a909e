#include "platform/mfc/CWnd.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <cstdlib>
#include <cstring>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CPrompter.h"
#include "platform/mfc/ControlSupport_p.h"
#include "platform/mfc/WindowSystem_p.h"

using mfc::FindRecord;
using mfc::WindowRecord;

// ---- CWnd: handles -------------------------------------------------------------

CWnd::~CWnd() {
    if (m_hWnd && FindRecord(m_hWnd)) {
        WindowRecord* rec = FindRecord(m_hWnd);
        if (rec->wnd == this) {
            // PostNcDestroy must not reach a half-destroyed object.
            rec->wnd = nullptr;
            mfc::DestroyWindowTree(m_hWnd);
        }
    }
    m_hWnd = nullptr;
}

CWnd* CWnd::FromHandle(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return FromHandle(hwnd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec) {
        return nullptr;
    }
    if (rec->wnd) {
        return rec->wnd;
    }
    if (!rec->temp) {
        rec->temp.reset(rec->cls && rec->cls->makeWrapper ? rec->cls->makeWrapper() : new CWnd);
        rec->temp->m_hWnd = hwnd;
    }
    return rec->temp.get();
}

CWnd* CWnd::FromHandlePermanent(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return FromHandlePermanent(hwnd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    return rec ? rec->wnd : nullptr;
}

BOOL CWnd::Attach(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return Attach(hwnd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (m_hWnd || !rec || rec->wnd) {
        return FALSE;
    }
    rec->wnd = this;
    m_hWnd = hwnd;
    return TRUE;
}

HWND CWnd::Detach() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return Detach(); });
    }
    HWND h = m_hWnd;
    if (WindowRecord* rec = FindRecord(h)) {
        if (rec->wnd == this) {
            rec->wnd = nullptr;
        }
    }
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SubclassWindow(hwnd); });
    }
    if (!Attach(hwnd)) {
        return FALSE;
    }
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    if (!parent) {
        return FALSE;
    }
    return SubclassWindow(::GetDlgItem(parent->m_hWnd, static_cast<int>(id)));
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id) {
    return CreateEx(0, className, text, style, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id) {
    if (m_hWnd) {
        return FALSE;
    }
    // With a parent a child window unless it is a pop-up (then owned by it).
    if (parent && !(style & WS_POPUP)) {
        style |= WS_CHILD;
    }
    return mfc::CreateWindowFor(this, exStyle, className, text, style, rect,
                                parent ? parent->m_hWnd : nullptr, static_cast<int>(id),
                                nullptr) != nullptr;
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR text, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU idOrMenu, void* param) {
    if (m_hWnd) {
        return FALSE;
    }
    RECT r{x, y, x + width, y + height};
    int id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<std::intptr_t>(idOrMenu)) : 0;
    return mfc::CreateWindowFor(this, exStyle, className, text, style, r, parent, id, param) !=
           nullptr;
}

BOOL CWnd::DestroyWindow() {
    if (mfc::RefuseOffUiThread("DestroyWindow")) {
        return FALSE;
    }
    if (!m_hWnd) {
        return FALSE;
    }
    return mfc::DestroyWindowTree(m_hWnd) ? TRUE : FALSE;
}

// ---- Messages ------------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    // Bounded: a parent chain longer than this is a cycle.
    HWND h = pMsg->hwnd;
    for (int depth = 0; h && depth < 256; ++depth) {
        if (CWnd* wnd = FromHandlePermanent(h)) {
            if (wnd->PreTranslateMessage(pMsg)) {
                return TRUE;
            }
        }
        if (h == hWndStop) {
            break;
        }
        h = ::GetParent(h);
    }
    return FALSE;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    if (!OnWndMsg(message, wParam, lParam, &result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) {
            return FALSE;
        }
        result = 1;
    } else if (message == WM_NOTIFY) {
        if (!OnNotify(wParam, lParam, &result)) {
            return FALSE;
        }
    } else {
        const auto* e = FindMessageEntry(message, 0, 0);
        if (!e) {
            return FALSE;
        }
        result = e->thunk(this, wParam, lParam);
    }
    if (pResult) {
        *pResult = result;
    }
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return 0;
    }
    // A registered class's own procedure (which calls ::DefWindowProc itself).
    if (rec->windowClass && rec->windowClass->proc) {
        return rec->windowClass->proc(m_hWnd, message, wParam, lParam);
    }
    if (rec->cls && rec->cls->proc) {
        bool handled = false;
        LRESULT r = rec->cls->proc(*rec, message, wParam, lParam, handled);
        if (handled) {
            return r;
        }
        rec = FindRecord(m_hWnd);
        if (!rec) {
            return r;
        }
    }
    return mfc::GenericWindowProc(*rec, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    return mfc::CurrentDefault(*this);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) {
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM) {
    return OnCmdMsg(LOWORD(wParam), static_cast<int>(HIWORD(wParam)), nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    auto* hdr = reinterpret_cast<NMHDR*>(lParam);
    if (!hdr) {
        return FALSE;
    }
    const auto* e = FindMessageEntry(WM_NOTIFY, hdr->code, static_cast<UINT>(hdr->idFrom));
    if (!e) {
        return FALSE;
    }
    LRESULT r = e->thunk(this, static_cast<WPARAM>(hdr->idFrom), lParam);
    if (pResult) {
        *pResult = r;
    }
    return TRUE;
}

// ---- Text ------------------------------------------------------------------------

void CWnd::SetWindowText(LPCTSTR text) {
    ::SetWindowText(m_hWnd, text);
}

int CWnd::GetWindowText(LPTSTR buffer, int size) const {
    return ::GetWindowText(m_hWnd, buffer, size);
}

void CWnd::GetWindowText(CString& text) const {
    int n = GetWindowTextLength();
    std::string buf(static_cast<std::size_t>(n) + 1, '\0');
    int got = ::GetWindowText(m_hWnd, &buf[0], n + 1);
    buf.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    text = buf;
}

int CWnd::GetWindowTextLength() const {
    return ::GetWindowTextLength(m_hWnd);
}

// ---- State and geometry ---------------------------------------------------------------

BOOL CWnd::ShowWindow(int cmd) {
    return ::ShowWindow(m_hWnd, cmd);
}
BOOL CWnd::IsWindowVisible() const {
    return ::IsWindowVisible(m_hWnd);
}
BOOL CWnd::EnableWindow(BOOL enable) {
    return ::EnableWindow(m_hWnd, enable);
}
BOOL CWnd::IsWindowEnabled() const {
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return IsIconic(); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    return rec && rec->widget && rec->widget->isMinimized();
}

BOOL CWnd::IsZoomed() const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return IsZoomed(); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    return rec && rec->widget && rec->widget->isMaximized();
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
    if (rect) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top,
                   repaint);
    }
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetWindowPos(insertAfter, x, y, cx, cy, flags); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec || !rec->widget) {
        return FALSE;
    }
    QWidget* w = rec->widget;
    QRect g = w->geometry();
    if (!(flags & SWP_NOMOVE)) {
        g.moveTo(x, y);
    }
    if (!(flags & SWP_NOSIZE)) {
        g.setSize(QSize(cx, cy));
    }
    mfc::PlaceWindow(*rec, g.x(), g.y(), g.width(), g.height());
    if (!(flags & SWP_NOZORDER)) {
        if (insertAfter == reinterpret_cast<const CWnd*>(HWND_BOTTOM)) {
            w->lower();
        } else if (!insertAfter) {
            w->raise();
        }
    }
    if (flags & SWP_SHOWWINDOW) {
        ShowWindow(SW_SHOW);
    }
    if (flags & SWP_HIDEWINDOW) {
        ShowWindow(SW_HIDE);
    }
    return TRUE;
}

void CWnd::GetWindowRect(LPRECT rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(LPRECT rect) const {
    ::GetClientRect(m_hWnd, rect);
}

namespace {

// Moves point between hwnd's client and screen co-ordinates.
void MapPoint(HWND hwnd, LPPOINT point, bool toScreen) {
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget || !point) {
        return;
    }
    QPoint q(point->x, point->y);
    QPoint p = toScreen ? rec->widget->mapToGlobal(q) : rec->widget->mapFromGlobal(q);
    point->x = p.x();
    point->y = p.y();
}

// The same for both corners of rect.
void MapRect(HWND hwnd, LPRECT rect, bool toScreen) {
    if (!rect) {
        return;
    }
    POINT a{rect->left, rect->top}, b{rect->right, rect->bottom};
    MapPoint(hwnd, &a, toScreen);
    MapPoint(hwnd, &b, toScreen);
    *rect = RECT{a.x, a.y, b.x, b.y};
}

}  // namespace

void CWnd::ClientToScreen(LPPOINT point) const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ClientToScreen(point); });
    }
    MapPoint(m_hWnd, point, true);
}

void CWnd::ClientToScreen(LPRECT rect) const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ClientToScreen(rect); });
    }
    MapRect(m_hWnd, rect, true);
}

void CWnd::ScreenToClient(LPPOINT point) const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ScreenToClient(point); });
    }
    MapPoint(m_hWnd, point, false);
}

void CWnd::ScreenToClient(LPRECT rect) const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ScreenToClient(rect); });
    }
    MapRect(m_hWnd, rect, false);
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return CenterWindow(alternateOwner); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec || !rec->widget) {
        return;
    }
    QRect area;
    CWnd* ref = alternateOwner ? alternateOwner : GetOwner();
    WindowRecord* r = ref ? FindRecord(ref->m_hWnd) : nullptr;
    if (r && r->widget && r->widget->isVisible()) {
        area = QRect(r->widget->mapToGlobal(QPoint(0, 0)), r->widget->size());
    } else if (QScreen* s = QGuiApplication::primaryScreen()) {
        area = s->availableGeometry();
    }
    if (!area.isValid()) {
        return;
    }
    QRect g = rec->widget->geometry();
    g.moveCenter(area.center());
    rec->widget->move(g.topLeft());
}

void CWnd::Invalidate(BOOL) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return Invalidate(); });
    }
    mfc::NotifyControlRefresh(m_hWnd);
    // The repaint covers what client DCs drew, as on Windows.
    mfc::ClearClientLayer(m_hWnd);
    if (WindowRecord* rec = FindRecord(m_hWnd)) {
        if (rec->widget) {
            rec->widget->update();
        }
    }
}

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return InvalidateRect(rect, erase); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec || !rec->widget) {
        return;
    }
    if (!rect) {
        Invalidate(erase);
        return;
    }
    mfc::NotifyControlRefresh(m_hWnd);
    rec = FindRecord(m_hWnd);
    if (!rec || !rec->widget) {
        return;
    }
    rec->widget->update(
        QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top));
}

void CWnd::UpdateWindow() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return UpdateWindow(); });
    }
    mfc::NotifyControlRefresh(m_hWnd);
    if (WindowRecord* rec = FindRecord(m_hWnd)) {
        if (rec->widget) {
            rec->widget->repaint();
        }
    }
}

void CWnd::SetRedraw(BOOL redraw) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetRedraw(redraw); });
    }
    if (WindowRecord* rec = FindRecord(m_hWnd)) {
        if (rec->widget) {
            rec->widget->setUpdatesEnabled(redraw != FALSE);
        }
    }
}

DWORD CWnd::GetStyle() const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetStyle(); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return 0;
    }
    DWORD s = rec->style & ~(WS_VISIBLE | WS_DISABLED);
    if (rec->widget && !rec->widget->isHidden()) {
        s |= WS_VISIBLE;
    }
    if (rec->widget && rec->widget->testAttribute(Qt::WA_ForceDisabled)) {
        s |= WS_DISABLED;
    }
    return s;
}

DWORD CWnd::GetExStyle() const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetExStyle(); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    return rec ? rec->exStyle : 0;
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ModifyStyle(remove, add); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return FALSE;
    }
    DWORD old = rec->style;
    rec->style = (rec->style & ~remove) | add;
    // Control classes apply what they can (read-only, password, ...).
    if (rec->cls && rec->cls->proc) {
        bool handled = false;
        rec->cls->proc(*rec, WM_STYLECHANGED, old, static_cast<LPARAM>(rec->style), handled);
    }
    return TRUE;
}

CString CWnd::GetClassName() const {
    char buf[64];
    int n = ::GetClassName(m_hWnd, buf, sizeof(buf));
    return CString(buf, n);
}

// ---- Focus, capture, font, icon ----------------------------------------------------------------

CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
CWnd* CWnd::GetActiveWindow() {
    return FromHandle(::GetActiveWindow());
}

CDC* CWnd::GetDC() {
    return CDC::FromHandle(::GetDC(m_hWnd));
}

int CWnd::ReleaseDC(CDC* dc) {
    return dc ? ::ReleaseDC(m_hWnd, dc->GetSafeHdc()) : 0;
}

CWnd* mfc::WindowFromHandle(HWND hwnd) {
    return CWnd::FromHandle(hwnd);
}

CDC* mfc::DcFromHandle(HDC hdc) {
    return CDC::FromHandle(hdc);
}

void CWnd::SetFont(CFont* font, BOOL) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetFont(font); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec || !font) {
        return;
    }
    rec->font = std::make_unique<CFont>(*font);
    if (!rec->widget) {
        return;
    }
    QFont f = mfc::QtFont(*font, rec->widget->font());
    rec->widget->setFont(f);
}

CFont* CWnd::GetFont() const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetFont(); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return nullptr;
    }
    if (!rec->font) {
        rec->font = std::make_unique<CFont>();
        if (rec->widget) {
            QFont f = rec->widget->font();
            rec->font->CreatePointFont(static_cast<int>(f.pointSizeF() * 10),
                                       f.family().toStdString().c_str());
        }
    }
    return rec->font.get();
}

HICON CWnd::SetIcon(HICON icon, BOOL big) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetIcon(icon, big); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return nullptr;
    }
    HICON old = rec->icons[big ? 0 : 1];
    rec->icons[big ? 0 : 1] = icon;
    return old;
}

HICON CWnd::GetIcon(BOOL big) const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetIcon(big); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    return rec ? rec->icons[big ? 0 : 1] : nullptr;
}

CMenu* CWnd::GetSystemMenu(BOOL revert) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetSystemMenu(revert); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return nullptr;
    }
    if (revert || !rec->systemMenu) {
        rec->systemMenu = std::make_unique<CMenu>();
    }
    return rec->systemMenu.get();
}

BOOL CWnd::SetForegroundWindow() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetForegroundWindow(); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec || !rec->widget) {
        return FALSE;
    }
    rec->widget->activateWindow();
    return TRUE;
}

void CWnd::BringWindowToTop() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return BringWindowToTop(); });
    }
    if (WindowRecord* rec = FindRecord(m_hWnd)) {
        if (rec->widget) {
            rec->widget->raise();
        }
    }
}
