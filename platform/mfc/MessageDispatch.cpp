// Delivery of messages to window procedures: sent (now), queued and input
// messages (through PreTranslateMessage), notifications to parents, and the
// generic window procedure under the control classes' own.

#include <QWidget>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/WindowSystemState_p.h"

namespace mfc {

namespace {

// Delivers with a context; reports whether default processing was asked.
LRESULT Deliver(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, bool* wantsDefault) {
    System* sys = TheSystem();
    if (!sys) {
        return 0;
    }
    CWnd* wnd = CWnd::FromHandle(hwnd);
    if (!wnd) {
        return 0;
    }
    sys->contexts.push_back({hwnd, message, wParam, lParam, false});
    LRESULT r = wnd->WindowProc(message, wParam, lParam);
    if (wantsDefault) {
        *wantsDefault = sys->contexts.back().defaultRequested;
    }
    sys->contexts.pop_back();
    return r;
}

}  // namespace

LRESULT DeliverAskingDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                             bool& wantsDefault) {
    return Deliver(hwnd, message, wParam, lParam, &wantsDefault);
}

LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return Deliver(hwnd, message, wParam, lParam, nullptr);
}

void DispatchQueuedMessage(MSG& msg) {
    if (!FindRecord(msg.hwnd)) {
        return;
    }
    CWnd* main = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, &msg)) {
        return;
    }
    Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam, nullptr);
}

bool DispatchWithoutPreTranslate(MSG& msg) {
    if (!FindRecord(msg.hwnd)) {
        return false;
    }
    bool wantsDefault = false;
    Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam, &wantsDefault);
    return wantsDefault && FindRecord(msg.hwnd) != nullptr;
}

bool DispatchInputMessage(MSG& msg) {
    if (!FindRecord(msg.hwnd)) {
        return true;
    }
    CWnd* main = AfxGetMainWnd();
    if (CWnd::WalkPreTranslateTree(main ? main->m_hWnd : nullptr, &msg)) {
        return false;
    }
    bool wantsDefault = false;
    Deliver(msg.hwnd, msg.message, msg.wParam, msg.lParam, &wantsDefault);
    return wantsDefault && FindRecord(msg.hwnd) != nullptr;
}

void RequestDefaultProcessing() {
    System* sys = TheSystem();
    if (sys && !sys->contexts.empty()) {
        sys->contexts.back().defaultRequested = true;
    }
}

LRESULT CurrentDefault(CWnd& wnd) {
    System* sys = TheSystem();
    if (!sys || sys->contexts.empty()) {
        return 0;
    }
    MessageContext c = sys->contexts.back();
    return wnd.DefWindowProc(c.message, c.wParam, c.lParam);
}

void NotifyCommand(HWND ctl, UINT code) {
    WindowRecord* rec = FindRecord(ctl);
    if (!rec || rec->suppressNotify > 0 || !rec->parent) {
        return;
    }
    DeliverMessage(rec->parent, WM_COMMAND,
                   MAKEWPARAM(static_cast<WORD>(rec->id), static_cast<WORD>(code)),
                   reinterpret_cast<LPARAM>(ctl));
}

LRESULT NotifyParent(HWND ctl, NMHDR& hdr) {
    WindowRecord* rec = FindRecord(ctl);
    if (!rec || !rec->parent) {
        return 0;
    }
    hdr.hwndFrom = ctl;
    hdr.idFrom = static_cast<UINT_PTR>(rec->id);
    return DeliverMessage(rec->parent, WM_NOTIFY, static_cast<WPARAM>(rec->id),
                          reinterpret_cast<LPARAM>(&hdr));
}

namespace {

// WM_SETCURSOR's default: the parent first (TRUE from it ends the search),
// then, over the client area, the class cursor of a plain window (the
// arrow); a control keeps its own.
LRESULT DefaultSetCursor(WindowRecord& rec, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = rec.hwnd;
    if (rec.parent && DeliverMessage(rec.parent, WM_SETCURSOR, wParam, lParam)) {
        return TRUE;
    }
    WindowRecord* now = FindRecord(hwnd);
    if (!now || LOWORD(lParam) != HTCLIENT || reinterpret_cast<HWND>(wParam) != hwnd) {
        return FALSE;
    }
    if (!now->cls) {
        HCURSOR cursor = now->windowClass && now->windowClass->cursor
                             ? now->windowClass->cursor
                             : LoadCursor(nullptr, IDC_ARROW);
        ::SetCursor(cursor);
        return TRUE;
    }
    return FALSE;
}

// WM_ERASEBKGND's default for plain windows of a class with a background brush.
void EraseWithClassBrush(WindowRecord& rec, HDC hdc) {
    CDC* dc = CDC::FromHandle(hdc);
    if (rec.cls || !dc || !rec.windowClass || !rec.windowClass->background || !rec.widget) {
        return;
    }
    RECT r{0, 0, rec.widget->width(), rec.widget->height()};
    dc->FillRect(&r, CBrush::FromHandle(rec.windowClass->background));
}

}  // namespace

LRESULT GenericWindowProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SETTEXT: {
            rec.text = lParam ? reinterpret_cast<const char*>(lParam) : "";
            if (rec.widget && rec.widget->isWindow()) {
                rec.widget->setWindowTitle(QString::fromStdString(rec.text));
            }
            return TRUE;
        }
        case WM_GETTEXTLENGTH:
            return static_cast<LRESULT>(rec.text.size());
        case WM_GETTEXT:
            return CopyWindowText(rec.text, wParam, lParam);
        case WM_CLOSE:
            DestroyWindowTree(rec.hwnd);
            return 0;
        case WM_SYSCOMMAND:
            switch (wParam & 0xFFF0) {
                case SC_CLOSE:
                    DeliverMessage(rec.hwnd, WM_CLOSE, 0, 0);
                    break;
                case SC_MINIMIZE:
                    if (rec.widget) {
                        rec.widget->showMinimized();
                    }
                    break;
                case SC_MAXIMIZE:
                    if (rec.widget) {
                        rec.widget->showMaximized();
                    }
                    break;
                case SC_RESTORE:
                    if (rec.widget) {
                        rec.widget->showNormal();
                    }
                    break;
                default:
                    break;
            }
            return 0;
        case WM_ERASEBKGND:
            EraseWithClassBrush(rec, reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_QUERYDRAGICON:
            return reinterpret_cast<LRESULT>(rec.icons[0]);
        case WM_SETCURSOR:
            return DefaultSetCursor(rec, wParam, lParam);
        case WM_PAINT:
            // A control's own look (the program's OnPaint called Default).
            RequestDefaultProcessing();
            return 0;
        case WM_MOUSEWHEEL:
            // A plain window passes the wheel to its parent; a control scrolls.
            if (!rec.cls && rec.parent) {
                return DeliverMessage(rec.parent, WM_MOUSEWHEEL, wParam, lParam);
            }
            RequestDefaultProcessing();
            return 0;
        case WM_DRAWITEM: {
            // MFC's reflection: the owner-drawn control draws itself.
            const auto* dis = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            CWnd* item = dis ? CWnd::FromHandlePermanent(dis->hwndItem) : nullptr;
            LRESULT r = 0;
            return item && item->OnChildNotify(WM_DRAWITEM, wParam, lParam, &r) ? TRUE : FALSE;
        }
        default:
            if ((message >= WM_KEYDOWN && message <= WM_SYSKEYUP) ||
                (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL)) {
                RequestDefaultProcessing();
            }
            return 0;
    }
}

}  // namespace mfc
