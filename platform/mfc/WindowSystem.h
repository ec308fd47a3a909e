#pragma once

// The window system behind CWnd, as the programs and their tests see it: the
// UI thread, calls onto it from other threads, the pumps that serve them,
// timers and a few services of the dialogs. Windows types only; the layer's
// own side (window records, control classes, Qt widgets) is WindowSystem_p.h.
//
// Threads: one UI thread, the one that called InitUiThread. PostToUi,
// RunOnUiThread and IsUiThread may be called from any thread; everything
// else here on the UI thread only.

#include <functional>
#include <string>

#include "platform/mfc/CWnd.h"

namespace mfc {

// Makes the calling thread the UI thread (a QApplication must exist).
// Idempotent.
MFC_API void InitUiThread();
// Ends the window system: destroys remaining windows, releases blocked senders.
MFC_API void ShutdownUiThread();
MFC_API bool IsUiThread();
// True while hwnd names a live window. Any thread (IsWindow).
MFC_API bool IsWindowAlive(HWND hwnd);

// Queues fn for the UI thread (any thread); false when the system has ended.
MFC_API bool PostToUi(std::function<void()> fn);
// Runs fn on the UI thread and returns its result; from another thread the
// caller blocks until the UI thread ran it (the UI thread serves such calls
// from its message loop and its pumping waits, before posted messages).
// Returns 0 when the window system has ended.
MFC_API LRESULT RunOnUiThread(const std::function<LRESULT()>& fn);
// Runs the calls that other threads are waiting on (the wait pump).
MFC_API void PumpSentMessages();
// Processes queued events until nothing is left (bounded), for tests.
MFC_API void PumpUntilIdle(int maxRounds = 50);

// Calls hwnd's window procedure now (SendMessage on the UI thread).
MFC_API LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// A queued message: PreTranslateMessage walk, then the window procedure.
MFC_API void DispatchQueuedMessage(MSG& msg);

// The wrapper class tag of hwnd: "CEdit", "CButton", ..., "CDialog" for
// dialogs, "CWnd" otherwise; empty when hwnd is no window.
MFC_API std::string ClassTag(HWND hwnd);
// Creates a control of class name as child of parent (client pixels).
MFC_API HWND CreateControl(const std::string& className, const std::string& text, DWORD style,
                           DWORD exStyle, const RECT& rect, HWND parent, int id);
// Destroys hwnd and its descendants (WM_DESTROY parent first, then children).
MFC_API bool DestroyWindowTree(HWND hwnd);

// WM_COMMAND (id, code) from control ctl to its parent, unless suppressed.
MFC_API void NotifyCommand(HWND ctl, UINT code);
// WM_NOTIFY with hdr (hwndFrom, idFrom filled in) to ctl's parent.
MFC_API LRESULT NotifyParent(HWND ctl, NMHDR& hdr);

// Timer table of CWnd::SetTimer / KillTimer.
MFC_API UINT_PTR StartTimer(HWND hwnd, UINT_PTR id, UINT elapseMs);
MFC_API bool StopTimer(HWND hwnd, UINT_PTR id);
// Whether timer id of hwnd runs; fires it now as its tick would (tests).
MFC_API bool IsTimerRunning(HWND hwnd, UINT_PTR id);
MFC_API bool FireTimer(HWND hwnd, UINT_PTR id);

// Converts Win32 '&' mnemonics into display text ("&&" -> "&").
MFC_API std::string StripMnemonic(const std::string& text);
// Copies text into a WM_GETTEXT buffer of size bytes; returns the bytes copied.
MFC_API LRESULT CopyWindowText(const std::string& text, WPARAM size, LPARAM buffer);

// Observers of modal dialogs (the test driver): called when a modal dialog
// has been initialised and shown, inside its loop.
MFC_API void SetModalObserver(std::function<void(CWnd& dialog)> observer);
MFC_API void NotifyModalShown(CWnd& dialog);

}  // namespace mfc
