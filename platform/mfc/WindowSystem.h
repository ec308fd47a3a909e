#pragma once

// The window system behind CWnd: the handle table, the UI thread's message
// dispatch, cross-thread sends, timers and the registry of control classes.
// This header is for control implementations (it shows Qt); programs use
// CWnd and WinUser.h.
//
// Threads: one UI thread, the one that called InitUiThread. Every function
// here runs on it, except PostToUi and RunOnUiThread, which any thread may call.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CWnd.h"

class QPainter;
class QKeyEvent;

namespace mfc {

struct ControlClass;

// Everything the layer knows of one window. Owned by the handle table.
struct WindowRecord {
    HWND hwnd = nullptr;
    QPointer<QWidget> widget;           // the Qt widget (owned by its Qt parent or the record)
    CWnd* wnd = nullptr;                // the program's attached object, if any
    std::unique_ptr<CWnd> temp;         // temporary wrapper of FromHandle
    const ControlClass* cls = nullptr;  // control class, null for dialogs and plain windows
    std::string className;              // class tag ("Edit", "#32770", ...)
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
};

// Adds (or replaces) a control class.
MFC_API void RegisterControlClass(const ControlClass& cls);
MFC_API const ControlClass* FindControlClass(const std::string& name);

// Makes the calling thread the UI thread (a QApplication must exist) and
// registers the standard controls. Idempotent.
MFC_API void InitUiThread();
// Ends the window system: destroys remaining windows, releases blocked senders.
MFC_API void ShutdownUiThread();
MFC_API bool IsUiThread();

MFC_API WindowRecord* FindRecord(HWND hwnd);
// The window of widget or of its nearest ancestor that is a window.
MFC_API HWND HandleOfWidget(const QWidget* widget);
// Enters widget into the table as a window; returns its handle.
MFC_API HWND RegisterWindow(QWidget* widget, const std::string& className, const ControlClass* cls,
                            HWND parent, HWND owner, int id, DWORD style, DWORD exStyle);
// The wrapper class tag of hwnd: "CEdit", "CButton", ..., "CDialog" for
// dialogs, "CWnd" otherwise; empty when hwnd is no window.
MFC_API std::string ClassTag(HWND hwnd);
// Creates a control of class name as child of parent (client pixels).
MFC_API HWND CreateControl(const std::string& className, const std::string& text, DWORD style,
                           DWORD exStyle, const RECT& rect, HWND parent, int id);
// Destroys hwnd and its descendants (WM_DESTROY parent first, then children).
MFC_API bool DestroyWindowTree(HWND hwnd);

// Calls hwnd's window procedure now (SendMessage on the UI thread).
MFC_API LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A queued message: PreTranslateMessage walk, then the window procedure.
MFC_API void DispatchQueuedMessage(MSG& msg);
// An input message from Qt: like a queued message; returns true when Qt
// should go on with its own handling (nothing swallowed it and the handler,
// if any, asked for the default processing).
MFC_API bool DispatchInputMessage(MSG& msg);
// Keyboard input for target: WM_KEYDOWN (and WM_CHAR for text) through
// PreTranslateMessage; true when Qt should still handle the key.
MFC_API bool TranslateKeyEvent(QWidget* target, const QKeyEvent& event);
// While set, Qt key events pass the input filter untranslated (the test
// driver translates them itself before it hands them to the widget).
MFC_API void SetInputBypass(bool bypass);
// Set by DefWindowProc: the message being handled gets default processing.
MFC_API void RequestDefaultProcessing();

// Queues fn for the UI thread's event loop (any thread).
MFC_API bool PostToUi(std::function<void()> fn);
// Runs fn on the UI thread and returns its result; from another thread the
// caller blocks until the UI thread ran it (its loops and waits keep serving
// these calls). Returns 0 when the window system has ended.
MFC_API LRESULT RunOnUiThread(const std::function<LRESULT()>& fn);
// Runs the calls that other threads are waiting on (the wait pump).
MFC_API void PumpSentMessages();
// Processes queued events until nothing is left (bounded), for tests.
MFC_API void PumpUntilIdle(int maxRounds = 50);

// WM_COMMAND (id, code) from control ctl to its parent, unless suppressed.
MFC_API void NotifyCommand(HWND ctl, UINT code);
// WM_NOTIFY with hdr (hwndFrom, idFrom filled in) to ctl's parent.
MFC_API LRESULT NotifyParent(HWND ctl, NMHDR& hdr);

// Timer table of CWnd::SetTimer / KillTimer.
MFC_API UINT_PTR StartTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
MFC_API bool StopTimer(HWND hwnd, UINT_PTR id);
// DefWindowProc of the message wnd is handling (CWnd::Default).
MFC_API LRESULT CurrentDefault(CWnd& wnd);

// Whether timer id of hwnd runs; fires it now as its tick would (tests).
MFC_API bool IsTimerRunning(HWND hwnd, UINT_PTR id);
MFC_API bool FireTimer(HWND hwnd, UINT_PTR id);

// Places rec's widget at rect (parent client pixels), as MoveWindow does.
MFC_API void PlaceWindow(WindowRecord& rec, int x, int y, int width, int height);

// The widget that holds hwnd's children (its client area).
MFC_API QWidget* ClientWidget(HWND hwnd);
// The generic window procedure under the control classes' own.
MFC_API LRESULT GenericWindowProc(WindowRecord& rec, UINT message, WPARAM wParam, LPARAM lParam);
// Copies text into a WM_GETTEXT buffer of size bytes; returns the bytes copied.
MFC_API LRESULT CopyWindowText(const std::string& text, WPARAM size, LPARAM buffer);

// Converts Win32 '&' mnemonics into display text ("&&" -> "&").
MFC_API std::string StripMnemonic(const std::string& text);

// The colour hook of the controls (WM_CTLCOLOR*): called with a control's
// record when it has been created and whenever it is invalidated (Invalidate,
// InvalidateRect, UpdateWindow, enable changes), the moments at which Windows
// would ask its parent for colours on the next paint. The device-context code
// installs it; null removes it.
MFC_API void SetControlRefreshHook(void (*hook)(WindowRecord& control));
MFC_API void NotifyControlRefresh(HWND control);

// Observers of modal dialogs (the test driver): called when a modal dialog
// has been initialised and shown, inside its loop.
MFC_API void SetModalObserver(std::function<void(CWnd& dialog)> observer);
MFC_API void NotifyModalShown(CWnd& dialog);

}  // namespace mfc
