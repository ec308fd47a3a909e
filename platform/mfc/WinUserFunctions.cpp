// The global window functions of WinUser.h over the window system.

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/mfc/CPrompter.h"
#include "platform/mfc/WindowSystemState_p.h"
#include "platform/win32/WinBase.h"

using mfc::FindRecord;
using mfc::WindowRecord;

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    if (mfc::System* sys = mfc::TheSystem()) {
        msg.pt = sys->cursorPos;
    }
    return mfc::PostQueuedMessage(msg) ? TRUE : FALSE;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (mfc::IsUiThread()) {
        return mfc::DeliverMessage(hwnd, message, wParam, lParam);
    }
    if (!IsWindow(hwnd)) {
        return 0;
    }
    return mfc::RunOnUiThread([=] { return mfc::DeliverMessage(hwnd, message, wParam, lParam); });
}

BOOL IsWindow(HWND hwnd) {
    return mfc::IsWindowAlive(hwnd) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return IsWindowVisible(hwnd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    return rec && rec->widget && rec->widget->isVisible();
}

BOOL IsWindowEnabled(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return IsWindowEnabled(hwnd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    return rec && rec->widget && !rec->widget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return EnableWindow(hwnd, enable); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget) {
        return FALSE;
    }
    BOOL wasDisabled = rec->widget->testAttribute(Qt::WA_ForceDisabled);
    rec->widget->setEnabled(enable != FALSE);
    if (enable) {
        rec->style &= ~WS_DISABLED;
    } else {
        rec->style |= WS_DISABLED;
    }
    mfc::NotifyControlRefresh(hwnd);
    return wasDisabled;
}

BOOL ShowWindow(HWND hwnd, int cmd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return ShowWindow(hwnd, cmd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget) {
        return FALSE;
    }
    BOOL wasVisible = !rec->widget->isHidden();
    bool show = cmd != SW_HIDE;
    if (show != (wasVisible != FALSE)) {
        // WM_SHOWWINDOW before the window appears or goes, as on Windows.
        mfc::DeliverMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!(rec = FindRecord(hwnd)) || !rec->widget) {
            return wasVisible;
        }
    }
    switch (cmd) {
        case SW_HIDE:
            rec->widget->hide();
            break;
        case SW_SHOWMINIMIZED:
        case SW_MINIMIZE:
            rec->widget->showMinimized();
            break;
        case SW_SHOWMAXIMIZED:
            rec->widget->showMaximized();
            break;
        case SW_RESTORE:
            rec->widget->showNormal();
            break;
        default:
            rec->widget->show();
            break;
    }
    return wasVisible;
}

HWND GetDlgItem(HWND dialog, int id) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetDlgItem(dialog, id); });
    }
    WindowRecord* rec = FindRecord(dialog);
    if (!rec) {
        return nullptr;
    }
    for (HWND c : rec->children) {
        if (WindowRecord* child = FindRecord(c)) {
            if (child->id == id) {
                return c;
            }
        }
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetDlgCtrlID(hwnd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    return rec ? rec->id : 0;
}

HWND GetParent(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetParent(hwnd); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec) {
        return nullptr;
    }
    return rec->parent ? rec->parent : rec->owner;
}

HWND SetParent(HWND child, HWND newParent) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetParent(child, newParent); });
    }
    WindowRecord* rec = FindRecord(child);
    WindowRecord* target = newParent ? FindRecord(newParent) : nullptr;
    if (!rec || !rec->widget || (newParent && (!target || !target->widget)) || child == newParent) {
        return nullptr;
    }
    const HWND old = rec->parent;
    if (WindowRecord* previous = FindRecord(old)) {
        auto& c = previous->children;
        c.erase(std::remove(c.begin(), c.end(), child), c.end());
    }
    const bool visible = !rec->widget->isHidden();
    const QRect place = rec->widget->geometry();
    if (target) {
        rec->widget->setParent(target->widget);
        target->children.push_back(child);
        rec->style = (rec->style | WS_CHILD) & ~WS_POPUP;
    } else {
        // A top-level window without a frame, where the child stood on the screen.
        const QPoint screen = rec->widget->mapToGlobal(QPoint(0, 0));
        rec->widget->setParent(nullptr, Qt::Window | Qt::FramelessWindowHint);
        rec->widget->move(screen);
        rec->style = (rec->style & ~WS_CHILD) | WS_POPUP;
    }
    rec->parent = newParent;
    if (target) {
        rec->widget->move(place.topLeft());
    }
    if (visible) {
        rec->widget->show();
    }
    return old;
}

HWND GetWindow(HWND hwnd, UINT relation) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetWindow(hwnd, relation); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec) {
        return nullptr;
    }
    if (relation == GW_CHILD) {
        return rec->children.empty() ? nullptr : rec->children.front();
    }
    if (relation == GW_OWNER) {
        return rec->owner;
    }
    WindowRecord* parent = FindRecord(rec->parent);
    if (!parent) {
        return nullptr;
    }
    const auto& sib = parent->children;
    auto it = std::find(sib.begin(), sib.end(), hwnd);
    if (it == sib.end()) {
        return nullptr;
    }
    switch (relation) {
        case GW_HWNDFIRST:
            return sib.front();
        case GW_HWNDLAST:
            return sib.back();
        case GW_HWNDNEXT:
            return it + 1 == sib.end() ? nullptr : *(it + 1);
        case GW_HWNDPREV:
            return it == sib.begin() ? nullptr : *(it - 1);
        default:
            return nullptr;
    }
}

HWND GetFocus() {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetFocus(); });
    }
    return mfc::HandleOfWidget(QApplication::focusWidget());
}

HWND SetFocus(HWND hwnd) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetFocus(hwnd); });
    }
    HWND old = GetFocus();
    WindowRecord* rec = FindRecord(hwnd);
    if (rec && rec->widget) {
        QWidget* w = rec->widget;
        if (w->focusProxy()) {
            w = w->focusProxy();
        }
        if (QWidget* top = w->window()) {
            top->activateWindow();
        }
        w->setFocus(Qt::OtherFocusReason);
    }
    return old;
}

BOOL SetWindowText(HWND hwnd, LPCSTR text) {
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                        : FALSE;
}

int GetWindowText(HWND hwnd, LPSTR buffer, int size) {
    if (!buffer || size <= 0) {
        return 0;
    }
    buffer[0] = '\0';
    return static_cast<int>(
        SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd) {
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

BOOL GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetWindowRect(hwnd, rect); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget || !rect) {
        return FALSE;
    }
    QWidget* w = rec->widget;
    QPoint tl = w->isWindow() ? w->geometry().topLeft() : w->mapToGlobal(QPoint(0, 0));
    *rect = RECT{tl.x(), tl.y(), tl.x() + w->width(), tl.y() + w->height()};
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, LPRECT rect) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetClientRect(hwnd, rect); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, rec->widget->width(), rec->widget->height()};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return MoveWindow(hwnd, x, y, width, height, repaint); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget) {
        return FALSE;
    }
    mfc::PlaceWindow(*rec, x, y, width, height);
    if (repaint) {
        rec->widget->update();
    }
    return TRUE;
}

int GetClassName(HWND hwnd, LPSTR buffer, int size) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetClassName(hwnd, buffer, size); });
    }
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !buffer || size <= 0) {
        return 0;
    }
    return static_cast<int>(mfc::CopyWindowText(rec->className, static_cast<WPARAM>(size),
                                                reinterpret_cast<LPARAM>(buffer)));
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, void*) {
    return mfc::OnUiThread([=] { return mfc::StartTimer(hwnd, id, elapseMs); });
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return mfc::OnUiThread([=] { return mfc::StopTimer(hwnd, id) ? TRUE : FALSE; });
}

BOOL DestroyWindow(HWND hwnd) {
    if (mfc::RefuseOffUiThread("DestroyWindow")) {
        return FALSE;
    }
    CWnd* wnd = CWnd::FromHandle(hwnd);
    return wnd ? wnd->DestroyWindow() : FALSE;
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(dialog, id), message, wParam, lParam);
}

BOOL SetDlgItemText(HWND dialog, int id, LPCSTR text) {
    return SetWindowText(GetDlgItem(dialog, id), text);
}

int GetSystemMetrics(int index) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetSystemMetrics(index); });
    }
    QScreen* s = qApp ? QGuiApplication::primaryScreen() : nullptr;
    if (!s) {
        return 0;
    }
    if (index == SM_CXSCREEN) {
        return s->geometry().width();
    }
    if (index == SM_CYSCREEN) {
        return s->geometry().height();
    }
    return 0;
}

COLORREF GetSysColor(int index) {
    switch (index) {
        case COLOR_WINDOW:
        case COLOR_HIGHLIGHTTEXT:
        case COLOR_BTNHIGHLIGHT:
            return RGB(255, 255, 255);
        case COLOR_HIGHLIGHT:
            return RGB(0, 120, 215);
        case COLOR_BTNFACE:
            return RGB(240, 240, 240);
        case COLOR_BTNSHADOW:
            return RGB(160, 160, 160);
        case COLOR_GRAYTEXT:
            return RGB(109, 109, 109);
        case COLOR_3DDKSHADOW:
            return RGB(105, 105, 105);
        case COLOR_3DLIGHT:
            return RGB(227, 227, 227);
        default:
            return RGB(0, 0, 0);
    }
}

void PostQuitMessage(int exitCode) {
    MSG msg;
    msg.message = WM_QUIT;
    msg.wParam = static_cast<WPARAM>(exitCode);
    msg.time = GetTickCount();
    mfc::PostQueuedMessage(msg);
}

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    mfc::PromptRequest r;
    r.owner = owner;
    r.text = text ? text : "";
    r.caption = caption ? caption : "错误";
    r.style = type;
    return mfc::ShowPrompt(r);
}

int MessageBoxTimeoutW(HWND owner, LPCSTR text, LPCSTR caption, UINT type, WORD, DWORD ms) {
    mfc::PromptRequest r;
    r.owner = owner;
    r.text = text ? text : "";
    r.caption = caption ? caption : "";
    r.style = type;
    r.timeoutMs = ms;
    return mfc::ShowPrompt(r);
}

HICON LoadIcon(HINSTANCE, UINT id) {
    return reinterpret_cast<HICON>(static_cast<std::uintptr_t>(id));
}
