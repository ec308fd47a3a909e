#pragma once

// Test driver of the window layer: opens dialogs modeless or drives modal
// ones from scripts, acts as the user (clicks, typing, selections, keys
// through PreTranslateMessage), fires timers, pumps, reads the controls back
// and saves screenshots. It installs a scripted prompter for its lifetime, so
// no box ever blocks. UI thread only (the test's main thread).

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
    // ExpectModal(script), then dlg.DoModal(); returns its result.
    INT_PTR RunModal(CDialog& dlg, std::function<void(CDialog&)> script);
    // Problems the driver saw (dialogs left open, unexpected modal dialogs).
    const std::vector<std::string>& Failures() const { return m_failures; }

    static CWnd* Item(CWnd& dlg, int id);
    // A user's click: buttons (BN_CLICKED, check changes), statics with
    // SS_NOTIFY (STN_CLICKED). False when the control is missing or disabled.
    bool Click(CWnd& dlg, int id);
    bool DoubleClick(CWnd& dlg, int id);
    // Types text into the control key by key (each key through
    // PreTranslateMessage; edits send EN_CHANGE per character).
    bool Type(CWnd& dlg, int id, const std::string& text);
    // A key press and release on the control (or the dialog when id is 0).
    bool PressKey(CWnd& dlg, int id, UINT vk);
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

    static CString Text(CWnd& dlg, int id);
    static int CheckState(CWnd& dlg, int id);
    static int ComboSelection(CWnd& dlg, int id);
    static bool IsVisible(CWnd& dlg, int id);
    static bool IsEnabled(CWnd& dlg, int id);
    // Saves a picture of the window as PNG; false on failure.
    static bool Screenshot(CWnd& wnd, const std::string& pngPath);

private:
    void OnModal(CWnd& dialog);

    std::shared_ptr<CScriptedPrompter> m_prompter;
    std::shared_ptr<CPrompter> m_previous;
    std::deque<std::function<void(CDialog&)>> m_scripts;
    std::vector<std::string> m_failures;
};

}  // namespace mfc
