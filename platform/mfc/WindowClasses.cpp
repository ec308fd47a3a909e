// Window classes for plain windows (RegisterClass, AfxRegisterWndClass) and
// window creation of CreateWindowEx / CWnd::CreateEx: children of a parent,
// top-level windows, windows of control classes, each told WM_CREATE.

#include <QGuiApplication>
#include <QScreen>

#include <cctype>
#include <deque>
#include <mutex>
#include <unordered_map>

#include "platform/mfc/CWindowWidget_p.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/WindowSystemState_p.h"

namespace mfc {

namespace {

std::string Lower(const std::string& s) {
    std::string out = s;
    for (char& c : out) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

struct ClassTable {
    std::mutex lock;
    std::unordered_map<std::string, std::shared_ptr<const WindowClassInfo>> classes;
    std::deque<std::string> afxNames;  // names handed out by AfxRegisterWndClass (stable)
};

ClassTable& Classes() {
    static ClassTable* table = new ClassTable;  // outlives static windows at exit
    return *table;
}

// The class of CWnd::CreateEx without a class name.
constexpr const char* kDefaultClass = "AfxWnd";

}  // namespace

std::shared_ptr<const WindowClassInfo> FindWindowClass(const std::string& name) {
    ClassTable& t = Classes();
    std::lock_guard<std::mutex> g(t.lock);
    auto it = t.classes.find(Lower(name));
    return it == t.classes.end() ? nullptr : it->second;
}

HWND CreateWindowFor(CWnd* object, DWORD exStyle, const char* className, const char* text,
                     DWORD style, const RECT& rect, HWND parent, int id, void* param) {
    if (RefuseOffUiThread("CreateWindowEx")) {
        return nullptr;
    }
    if (!TheSystem()) {
        return nullptr;
    }
    std::string name = className && *className ? className : kDefaultClass;
    bool child = (style & WS_CHILD) != 0;
    if (child && !FindRecord(parent)) {
        return nullptr;
    }
    HWND hwnd = nullptr;
    if (FindControlClass(name)) {
        if (!child) {
            return nullptr;  // controls are children of a window
        }
        hwnd = CreateControl(name, text ? text : "", style, exStyle, rect, parent, id);
    } else {
        auto cls = FindWindowClass(name);
        if (!cls) {
            return nullptr;
        }
        QWidget* parentWidget = child ? ClientWidget(parent) : nullptr;
        Qt::WindowFlags flags = Qt::Widget;
        if (!child) {
            flags = Qt::Window;
            if (!(style & WS_CAPTION)) {
                flags |= Qt::FramelessWindowHint;
            }
        }
        auto* w = new CWindowWidget(parentWidget, flags);
        HWND owner = nullptr;
        if (!child && parent) {
            CWnd* top =
                CWnd::FromHandle(parent) ? CWnd::FromHandle(parent)->GetTopLevelParent() : nullptr;
            owner = top ? top->m_hWnd : nullptr;
        }
        hwnd = RegisterWindow(w, cls->name, nullptr, child ? parent : nullptr, owner,
                              child ? id : 0, style, exStyle);
        WindowRecord* rec = FindRecord(hwnd);
        rec->windowClass = cls;
        rec->text = text ? text : "";
        if (!child) {
            w->setWindowTitle(QString::fromUtf8(rec->text.c_str()));
        }
        PlaceWindow(*rec, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        w->setEnabled(!(style & WS_DISABLED));
        w->hide();
    }
    if (!hwnd) {
        return nullptr;
    }
    if (object && !object->Attach(hwnd)) {
        DestroyWindowTree(hwnd);
        return nullptr;
    }
    if (object) {
        object->PreSubclassWindow();
    }
    CREATESTRUCT cs;
    cs.lpCreateParams = param;
    cs.hwndParent = parent;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = text;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;
    if (DeliverMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindowTree(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd)) {
        return nullptr;
    }
    if (style & WS_VISIBLE) {
        ::ShowWindow(hwnd, SW_SHOW);
    }
    return hwnd;
}

}  // namespace mfc

using mfc::WindowClassInfo;

WORD RegisterClass(const WNDCLASS* cls) {
    if (!cls || !cls->lpszClassName || !*cls->lpszClassName ||
        mfc::FindControlClass(cls->lpszClassName)) {
        return 0;
    }
    auto info = std::make_shared<WindowClassInfo>();
    info->name = cls->lpszClassName;
    info->style = cls->style;
    info->proc = cls->lpfnWndProc == &DefWindowProc ? nullptr : cls->lpfnWndProc;
    info->cursor = cls->hCursor;
    info->background = cls->hbrBackground;
    info->icon = cls->hIcon;
    auto& t = mfc::Classes();
    std::lock_guard<std::mutex> g(t.lock);
    auto [it, added] = t.classes.emplace(mfc::Lower(info->name), info);
    return added ? static_cast<WORD>(0xC000 + t.classes.size()) : 0;
}

BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
    if (!name) {
        return FALSE;
    }
    auto& t = mfc::Classes();
    std::lock_guard<std::mutex> g(t.lock);
    return t.classes.erase(mfc::Lower(name)) ? TRUE : FALSE;
}

BOOL GetClassInfo(HINSTANCE, LPCSTR name, WNDCLASS* cls) {
    auto info = name ? mfc::FindWindowClass(name) : nullptr;
    if (!info || !cls) {
        return FALSE;
    }
    *cls = WNDCLASS();
    cls->style = info->style;
    cls->lpfnWndProc = info->proc ? info->proc : &DefWindowProc;
    cls->hCursor = info->cursor;
    cls->hbrBackground = info->background;
    cls->hIcon = info->icon;
    cls->lpszClassName = name;
    return TRUE;
}

LPCTSTR AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    // One class per combination, named as MFC names them.
    std::string name = "Afx:" + std::to_string(classStyle) + ":" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(cursor)) + ":" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(background)) + ":" +
                       std::to_string(reinterpret_cast<std::uintptr_t>(icon));
    auto& t = mfc::Classes();
    {
        std::lock_guard<std::mutex> g(t.lock);
        for (const std::string& n : t.afxNames) {
            if (n == name) {
                return n.c_str();
            }
        }
    }
    WNDCLASS cls;
    cls.style = classStyle;
    cls.hCursor = cursor;
    cls.hbrBackground = background;
    cls.hIcon = icon;
    cls.lpszClassName = name.c_str();
    RegisterClass(&cls);
    std::lock_guard<std::mutex> g(t.lock);
    t.afxNames.push_back(name);
    return t.afxNames.back().c_str();
}

LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    mfc::WindowRecord* rec = mfc::FindRecord(hwnd);
    return rec ? mfc::GenericWindowProc(*rec, message, wParam, lParam) : 0;
}

HWND CreateWindowEx(DWORD exStyle, LPCSTR className, LPCSTR text, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, HINSTANCE, void* param) {
    if (x == CW_USEDEFAULT) {
        x = y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    RECT r{x, y, x + width, y + height};
    int id = (style & WS_CHILD) ? static_cast<int>(reinterpret_cast<std::intptr_t>(menuOrId)) : 0;
    return mfc::CreateWindowFor(nullptr, exStyle, className, text, style, r, parent, id, param);
}

namespace {
// The default class of plain windows, registered at start-up.
const bool g_defaultClass = [] {
    WNDCLASS cls;
    cls.style = CS_DBLCLKS;
    cls.lpszClassName = "AfxWnd";
    return RegisterClass(&cls) != 0;
}();
}  // namespace
