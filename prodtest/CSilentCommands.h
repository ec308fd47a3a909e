#pragma once

// Silent commands of the configuration page. A flow that runs command N so
// that N's confirmation box stays away (the verification writes the key and
// the factory data, write code and unbind write the factory data) posts or
// sends N through PostSilent / SendSilent: the mark travels in that one
// message (its lParam), never in a counter of the page. The page opens a
// Scope around every command handler; inside it ConsumeConfirmation answers
// false once when the command came marked (the first box is skipped) and
// true otherwise and afterwards (later boxes, such as the factory data's
// "search again", still show). When the handler returns, its mark ends,
// whatever path the handler took, so a mark never reaches a later command.
// Scopes nest: a handler that sends another command gets that command's
// answer back when the send returns.
//
// Threads: PostSilent from any thread; everything else on the UI thread.

#include <vector>

#include "platform/mfc/CWnd.h"

namespace QCHELPER {

class CSilentCommands {
public:
    // The lParam of a marked WM_COMMAND (no window has this handle).
    static LPARAM Mark();
    static bool IsMarked(LPARAM lParam);
    // Posts / sends WM_COMMAND command (BN_CLICKED) to page, marked.
    static BOOL PostSilent(HWND page, int command);
    static LRESULT SendSilent(HWND page, int command);

    // One running command handler; silent when its message was marked.
    class Scope {
    public:
        Scope(CSilentCommands& commands, LPARAM lParam);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        CSilentCommands& m_commands;
    };

    // True: the running handler shows its confirmation. False once per
    // marked handler (its mark is taken). Outside any handler: true.
    bool ConsumeConfirmation();

private:
    // One entry per running handler, innermost last: true while its mark is
    // not taken yet.
    std::vector<bool> m_marks;
};

}  // namespace QCHELPER
