#pragma once

// The one road of message boxes and common dialogs: every MessageBox,
// AfxMessageBox, MessageBoxTimeoutW and file prompt becomes a PromptRequest
// for the installed prompter. Interactive runs use Qt dialogs; tests install a
// CScriptedPrompter that records each prompt and answers at once. Prompts
// from worker threads are shown on the UI thread while the worker waits.

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/mfc/WinUser.h"

namespace mfc {

struct PromptRequest {
    enum Kind { Message, FileOpen, FileSave, Folder, Colour };
    Kind kind = Message;
    HWND owner = nullptr;
    std::string text;     // message text, or the dialog title of file prompts
    std::string caption;  // caption of message boxes
    UINT style = MB_OK;   // MB_* buttons, icon and default button
    DWORD timeoutMs = 0;  // MessageBoxTimeoutW: closes itself after this (0 = never)
    std::string filter;   // file prompts: the filter text ("Bin (*.bin)|*.bin||")
    std::string initial;  // file prompts: the initial path
    std::string path;     // file prompts: the chosen path (answer)
    COLORREF colour = 0;  // colour prompts: the initial colour, then the chosen one (answer)
};

class MFC_API CPrompter {
public:
    virtual ~CPrompter() = default;
    // Shows the prompt (UI thread) and returns the result: IDOK, IDYES, ...,
    // MB_TIMEDOUT for a box that closed itself; file prompts IDOK with
    // request.path set, or IDCANCEL.
    virtual int Prompt(PromptRequest& request) = 0;
};

// Qt message boxes and file dialogs.
class MFC_API CQtPrompter : public CPrompter {
public:
    int Prompt(PromptRequest& request) override;
};

// Records every prompt and answers from a script without showing anything.
// Thread-safe.
class MFC_API CScriptedPrompter : public CPrompter {
public:
    int Prompt(PromptRequest& request) override;
    // Queues the next answer (a result, and a path for file prompts).
    void Answer(int result, const std::string& path = {});
    // Answers with fn when no queued answer is left (else the default rule:
    // the first button, MB_TIMEDOUT for a box with a time-out, IDCANCEL for
    // file prompts).
    void SetResponder(std::function<int(PromptRequest&)> fn);
    std::vector<PromptRequest> Prompts() const;
    std::size_t Count() const;
    void Clear();

private:
    mutable std::mutex m_lock;
    std::deque<std::pair<int, std::string>> m_answers;
    std::function<int(PromptRequest&)> m_responder;
    std::vector<PromptRequest> m_prompts;
};

// Installs the prompter (null: the Qt prompter); returns the previous one.
MFC_API std::shared_ptr<CPrompter> SetPrompter(std::shared_ptr<CPrompter> prompter);
// Shows request through the prompter on the UI thread (any thread).
MFC_API int ShowPrompt(PromptRequest& request);
// The result of the first button of a style (IDOK, IDABORT, IDYES, IDRETRY).
MFC_API int FirstButtonResult(UINT style);
// The caption of boxes without one: the application's name.
MFC_API std::string DefaultCaption();

}  // namespace mfc

// AfxMessageBox: a box with the application's name as caption.
MFC_API int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
// The box with the text of string resource id.
MFC_API int AfxMessageBox(UINT id, UINT type = MB_OK, UINT helpId = (UINT)-1);
