// The global window functions of WinUser.h over the window system.

#include <QApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cstring>

#include "platform/mfc/CPrompter.h"
#include "platform/mfc/WindowSystem_p.h"
#include "platform/win32/WinBase.h"

using mfc::FindRecord;
using mfc::WindowRecord;

namespace {
// Runs fn on the UI thread for the calls that other threads may make.
template <typename Fn>
LRESULT OnUi(Fn fn) {
    if (mfc::IsUiThread()) {
        return static_cast<LRESULT>(fn());
    }
    return mfc::RunOnUiThread([&] { return static_cast<LRESULT>(fn()); });
}
}  // namespace

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!IsWindow(hwnd)) {
        return FALSE;
    }
    return mfc::PostToUi([=] {
        MSG msg;
        msg.hwnd = hwnd;
        msg.message = message;
        msg.wParam = wParam;
        msg.lParam = lParam;
        msg.time = GetTickCount();
        mfc::DispatchQueuedMessage(msg);
    })
               ? TRUE
               : FALSE;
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
    return FindRecord(hwnd) != nullptr;
}

BOOL IsWindowVisible(HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    return rec && rec->widget && rec->widget->isVisible();
}

BOOL IsWindowEnabled(HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    return rec && rec->widget && !rec->widget->testAttribute(Qt::WA_ForceDisabled);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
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
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget) {
        return FALSE;
    }
    BOOL wasVisible = !rec->widget->isHidden();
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
    WindowRecord* rec = FindRecord(hwnd);
    return rec ? rec->id : 0;
}

HWND GetParent(HWND hwnd) {
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec) {
        return nullptr;
    }
    return rec->parent ? rec->parent : rec->owner;
}

HWND GetWindow(HWND hwnd, UINT relation) {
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
    return mfc::HandleOfWidget(QApplication::focusWidget());
}

HWND SetFocus(HWND hwnd) {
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

namespace {
HWND g_capture = nullptr;  // UI thread only
}

HWND GetCapture() {
    return FindRecord(g_capture) ? g_capture : nullptr;
}

HWND SetCapture(HWND hwnd) {
    HWND old = GetCapture();
    WindowRecord* rec = FindRecord(hwnd);
    if (rec && rec->widget) {
        g_capture = hwnd;
        rec->widget->grabMouse();
    }
    return old;
}

BOOL ReleaseCapture() {
    WindowRecord* rec = FindRecord(g_capture);
    if (rec && rec->widget) {
        rec->widget->releaseMouse();
    }
    g_capture = nullptr;
    return TRUE;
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
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !rec->widget || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, rec->widget->width(), rec->widget->height()};
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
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
    WindowRecord* rec = FindRecord(hwnd);
    if (!rec || !buffer || size <= 0) {
        return 0;
    }
    return static_cast<int>(mfc::CopyWindowText(rec->className, static_cast<WPARAM>(size),
                                                reinterpret_cast<LPARAM>(buffer)));
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, void*) {
    return static_cast<UINT_PTR>(OnUi([=] { return mfc::StartTimer(hwnd, id, elapseMs); }));
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    return OnUi([=] { return mfc::StopTimer(hwnd, id) ? TRUE : FALSE; }) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hwnd) {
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

void PostQuitMessage(int exitCode) {
    mfc::PostToUi([exitCode] { QCoreApplication::exit(exitCode); });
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
