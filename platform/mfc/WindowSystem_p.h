#pragma once

// The window system's own side (private to the layer and its tests): window
// records over Qt widgets, the registry of control classes, input
// translation and the hooks between the parts.
//
// Threads: UI thread only, like the records.

#include <QPointer>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/mfc/WindowSystem.h"

class QPainter;
class QKeyEvent;

namespace mfc {

struct ControlClass;
struct WindowClassInfo;

// Runs fn on the UI thread and returns its result. A window belongs to the
// UI thread: a worker's call of a window function runs there while the
// worker waits, as Windows sends it to the window's thread (directly when
// the caller is the UI thread; the result's default when the system ended).
template <typename Fn>
auto OnUiThread(Fn&& fn) -> decltype(fn()) {
    using R = decltype(fn());
    if (IsUiThread()) {
        return fn();
    }
    if constexpr (std::is_void_v<R>) {
        RunOnUiThread([&] {
            fn();
            return LRESULT(0);
        });
    } else {
        R result{};
        RunOnUiThread([&] {
            result = fn();
            return LRESULT(0);
        });
        return result;
    }
}

// Refuses a call that only the UI thread may make (creating or destroying
// windows, running dialogs): false on the UI thread's own calls. Debug
// builds stop at such a call from another thread, where Windows would refuse
// it (the windows are the UI thread's).
MFC_API bool RefuseOffUiThread(const char* what);

// Everything the layer knows of one window. Owned by the handle table;
// created, changed and destroyed on the UI thread only.
struct WindowRecord {
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;           // the Qt widget (owned by its Qt parent or the record)
    CWnd* wnd = nullptr;                // the program's attached object, if any
    std::unique_ptr<CWnd> temp;         // temporary wrapper of FromHandle
    const ControlClass* cls = nullptr;  // control class, null for dialogs and plain windows
    std::shared_ptr<const WindowClassInfo> windowClass;  // registered class of plain windows
    std::string className;                               // class tag ("Edit", "#32770", ...)
    int id = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;           // parent of a child window
    HWND owner = nullptr;            // owner of a top-level window
    std::vector<HWND> children;      // in Z order (creation order)
    std::string text;                // window text of windows without a text widget
    std::map<UINT_PTR, int> timers;  // timer id -> Qt timer id
    std::unique_ptr<CMenu> systemMenu;
    std::unique_ptr<CFont> font;  // font set by SetFont (a copy)
    HICON icons[2] = {nullptr, nullptr};
    QPainter* painter = nullptr;      // set while WM_PAINT is dispatched (the drawing hook)
    int suppressNotify = 0;           // >0 while the layer changes the control itself
    bool destroyStarted = false;      // DestroyWindowTree runs for this window
    bool destroying = false;          // being removed: no longer found
    DWORD trackMouse = 0;             // TrackMouseEvent requests pending (TME_LEAVE, TME_HOVER)
    bool mouseInside = false;         // the mouse is over the window (for WM_MOUSELEAVE)
    std::shared_ptr<void> classData;  // state of the control class
};

// A control class of the registry, found by its name (case-blind).
struct ControlClass {
    std::string name;         // "Edit", "Button", "Static", "ComboBox", "ListBox", ...
    std::string wrapperName;  // the wrapper class tag: "CEdit", "CButton", ...
    // Builds the widget under parent for rec (hwnd, id, style set) with the
    // initial text, and connects its signals to notifications.
    QWidget* (*create)(WindowRecord& rec, QWidget* parent, const std::string& text);
    // The class's window procedure; handled = false passes to the generic one.
    LRESULT (*proc)(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
    // A new object of the wrapper class (CEdit for "Edit") for FromHandle.
    CWnd* (*makeWrapper)();
    // The height of the rectangle includes the dropped-down list (combo
    // boxes): the widget keeps the height of its field.
    bool dropDownHeight = false;
    // Called once the new control has its place (a picture static then
    // takes the size of its picture).
    void (*placed)(WindowRecord& rec) = nullptr;
};

// A window class of RegisterClass / AfxRegisterWndClass, for plain windows.
struct WindowClassInfo {
    std::string name;
    UINT style = 0;
    WNDPROC proc = nullptr;  // null: the generic procedure (DefWindowProc)
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    HICON icon = nullptr;
};

// The registered window class of name (case-blind); null when none.
MFC_API std::shared_ptr<const WindowClassInfo> FindWindowClass(const std::string& name);

// Creates a window of a control class or registered window class for
// CreateWindowEx and CWnd::CreateEx: attaches object (when given) before
// WM_CREATE, which may refuse the window (-1); shows it with WS_VISIBLE.
// rect is in the parent's client pixels (screen pixels for top-level
// windows). Null on failure. UI thread.
MFC_API HWND CreateWindowFor(CWnd* object, DWORD exStyle, const char* className, const char* text,
                             DWORD style, const RECT& rect, HWND parent, int id, void* param);

// Adds (or replaces) a control class.
MFC_API void RegisterControlClass(const ControlClass& cls);
MFC_API const ControlClass* FindControlClass(const std::string& name);

// The record of a live window; null otherwise. UI thread: the record is
// changed and freed on that thread only (other threads ask IsWindow).
MFC_API WindowRecord* FindRecord(HWND hwnd);
// The window of widget or of its nearest ancestor that is a window.
MFC_API HWND HandleOfWidget(const QWidget* widget);
// Enters widget into the table as a window; returns its handle.
MFC_API HWND RegisterWindow(QWidget* widget, const std::string& className, const ControlClass* cls,
                            HWND parent, HWND owner, int id, DWORD style, DWORD exStyle);

// An input message from Qt: like a queued message; returns true when Qt
// should go on with its own handling (nothing swallowed it and the handler,
// if any, asked for the default processing).
MFC_API bool DispatchInputMessage(MSG& msg);
// Keyboard input for target: WM_KEYDOWN (and WM_CHAR for text) through
// PreTranslateMessage; true when Qt should still handle the key.
MFC_API bool TranslateKeyEvent(QWidget* target, const QKeyEvent& event);
// While set, Qt input events pass the input filter untranslated (the test
// driver and DispatchMessage translate them themselves before they hand them
// to the widget).
MFC_API void SetInputBypass(bool bypass);
// Set by DefWindowProc: the message being handled gets default processing.
MFC_API void RequestDefaultProcessing();
// DefWindowProc of the message wnd is handling (CWnd::Default).
MFC_API LRESULT CurrentDefault(CWnd& wnd);

// Places rec's widget at rect (parent client pixels), as MoveWindow does.
MFC_API void PlaceWindow(WindowRecord& rec, int x, int y, int width, int height);
// The widget that holds hwnd's children (its client area).
MFC_API QWidget* ClientWidget(HWND hwnd);
// The generic window procedure under the control classes' own.
MFC_API LRESULT GenericWindowProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam);

// The colour hook of the controls (WM_CTLCOLOR*): called with a control's
// record when it has been created and whenever it is invalidated (Invalidate,
// InvalidateRect, UpdateWindow, enable changes), the moments at which Windows
// would ask its parent for colours on the next paint. The device-context code
// installs it; null removes it.
MFC_API void SetControlRefreshHook(void (*hook)(WindowRecord& control));
MFC_API void NotifyControlRefresh(HWND control);

}  // namespace mfc
