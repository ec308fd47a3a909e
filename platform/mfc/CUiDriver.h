#pragma once

// Test driver of the window layer: opens dialogs modeless or drives modal
// ones from scripts, acts as the user (clicks, typing, selections, keys
// through PreTranslateMessage, the mouse over any window), fires timers,
// pumps, reads the controls back and saves screenshots. It installs a
// scripted prompter and an empty pop-up menu responder for its lifetime, so
// no box or menu ever blocks and no answer leaks from one test into the
// next. UI thread only (the test's main thread).

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CPrompter.h"

namespace mfc {

class MFC_API CUiDriver {
public:
    // Creates the process's Qt application (offscreen unless QT_QPA_PLATFORM
    // is set) and makes this thread the UI thread. Idempotent.
    static void EnsureApplication();
    // Ends the window system and the Qt application (end of the test program).
    static void ShutdownApplication();

    CUiDriver();
    ~CUiDriver();
    CUiDriver(const CUiDriver&) = delete;
    CUiDriver& operator=(const CUiDriver&) = delete;

    // The scripted prompter: queue answers, read the recorded prompts.
    CScriptedPrompter& Prompter() { return *m_prompter; }

    // Creates dlg modeless from template id under parent and shows it.
    bool OpenModeless(CDialog& dlg, UINT id, CWnd* parent = nullptr);
    // Queues script for the next modal dialog that starts; it runs inside
    // that dialog's loop. A dialog that the script leaves open is ended with
    // IDABORT and counted as a failure; so is a modal dialog without a script.
    void ExpectModal(std::function<void(CDialog&)> script);
    // The same for the next modal dialog of template dialogId only: scripts
    // of other ids wait for their own dialogs (nested dialogs take theirs).
    void ExpectModal(UINT dialogId, std::function<void(CDialog&)> script);
    // ExpectModal(script), then dlg.DoModal(); returns its result.
    INT_PTR RunModal(CDialog& dlg, std::function<void(CDialog&)> script);
    // Problems the driver saw (dialogs left open, unexpected modal dialogs).
    const std::vector<std::string>& Failures() const { return m_failures; }

    static CWnd* Item(CWnd& dlg, int id);
    // A user's click in the middle of the control, as the real button down
    // and up (the control's own WM_LBUTTONDOWN / WM_LBUTTONUP handlers see
    // both): buttons (BN_CLICKED, check changes), statics with SS_NOTIFY
    // (STN_CLICKED). False when the control is missing or disabled.
    bool Click(CWnd& dlg, int id);
    bool DoubleClick(CWnd& dlg, int id);
    // The two halves of a click, for press-and-hold buttons.
    bool Press(CWnd& dlg, int id);
    bool Release(CWnd& dlg, int id);

    // ---- The mouse over any window, at a point of its client area --------
    // button: MK_LBUTTON, MK_RBUTTON or MK_MBUTTON; keys: the buttons held and
    // MK_SHIFT / MK_CONTROL. The event goes where the user's would: to the
    // control at that point, or to the capture window.
    bool MouseMove(CWnd& wnd, POINT at, UINT keys = 0);
    bool MouseDown(CWnd& wnd, POINT at, UINT button = MK_LBUTTON, UINT keys = 0);
    bool MouseUp(CWnd& wnd, POINT at, UINT button = MK_LBUTTON, UINT keys = 0);
    bool ClickAt(CWnd& wnd, POINT at, UINT button = MK_LBUTTON, UINT keys = 0);
    bool DoubleClickAt(CWnd& wnd, POINT at, UINT button = MK_LBUTTON, UINT keys = 0);
    // A drag: the press at from, then steps moves to to and the release at
    // to. The moves and the release are queued before the press is given, so
    // a handler that tracks the drag in its own message loop (CRectTracker,
    // GetMessage) gets them as well as window handlers do.
    bool Drag(CWnd& wnd, POINT from, POINT to, UINT button = MK_LBUTTON, int steps = 4,
              UINT keys = 0);
    // The cursor rests over the window (a move without buttons) / leaves
    // the application's windows.
    bool Hover(CWnd& wnd, POINT at);
    bool Leave(CWnd& wnd);
    // The wheel turned by delta (WHEEL_DELTA a notch; positive away from the user).
    bool Wheel(CWnd& wnd, POINT at, int delta, UINT keys = 0);
    // The cursor in screen pixels and its shape (GetCursorPos, GetCursor).
    static POINT CursorPos();
    static HCURSOR Cursor();
    // Types text into the control key by key (each key through
    // PreTranslateMessage; edits send EN_CHANGE per character).
    bool Type(CWnd& dlg, int id, const std::string& text);
    // A key press and release on the control (or the dialog when id is 0),
    // with MK_SHIFT / MK_CONTROL held when keys says so.
    bool PressKey(CWnd& dlg, int id, UINT vk, UINT keys = 0);
    // The user's selection of item index in a combo box (CBN_SELCHANGE) or list box.
    bool SelectCombo(CWnd& dlg, int id, int index);
    bool SelectList(CWnd& dlg, int id, int index);
    // Clicks a check box until it shows state (at most three clicks).
    bool Check(CWnd& dlg, int id, int state);
    // Focus in and out as the user moves it (EN_SETFOCUS / EN_KILLFOCUS).
    bool Focus(CWnd& dlg, int id);
    bool KillFocus(CWnd& dlg, int id);
    // Dispatches a tick of a running timer now.
    bool FireTimer(CWnd& wnd, UINT_PTR id);
    void PumpUntilIdle();
    // Processes events until condition holds or timeoutMs passed.
    bool PumpUntil(const std::function<bool()>& condition, int timeoutMs);
    // Waits, serving nothing, until another thread's SendMessage waits for
    // the UI thread; false when timeoutMs passed first.
    bool WaitForSend(int timeoutMs);

    static CString Text(CWnd& dlg, int id);
    static int CheckState(CWnd& dlg, int id);
    static int ComboSelection(CWnd& dlg, int id);
    static bool IsVisible(CWnd& dlg, int id);
    static bool IsEnabled(CWnd& dlg, int id);
    // Saves a picture of the window as PNG; false on failure.
    static bool Screenshot(CWnd& wnd, const std::string& pngPath);
    // Saves a picture of a pop-up menu as TrackPopupMenu shows it.
    static bool MenuScreenshot(const CMenu& menu, const std::string& pngPath);

private:
    void OnModal(CWnd& dialog);

    std::shared_ptr<CScriptedPrompter> m_prompter;
    std::shared_ptr<CPrompter> m_previous;
    struct Script {
        UINT dialogId;  // 0: any dialog
        std::function<void(CDialog&)> run;
    };
    std::deque<Script> m_scripts;
    std::vector<std::string> m_failures;
};

}  // namespace mfc
