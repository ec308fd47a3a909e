#include "prodtest/CSilentCommands.h"

namespace QCHELPER {

namespace {
// Its address is the mark: a static object's address is never a window
// handle of the layer.
const char kSilentMark = 0;
}  // namespace

LPARAM CSilentCommands::Mark() {
    return reinterpret_cast<LPARAM>(&kSilentMark);
}

bool CSilentCommands::IsMarked(LPARAM lParam) {
    return lParam == Mark();
}

BOOL CSilentCommands::PostSilent(HWND page, int command) {
    return ::PostMessage(page, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                         Mark());
}

LRESULT CSilentCommands::SendSilent(HWND page, int command) {
    return ::SendMessage(page, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(command), BN_CLICKED),
                         Mark());
}

CSilentCommands::Scope::Scope(CSilentCommands& commands, LPARAM lParam) : m_commands(commands) {
    m_commands.m_marks.push_back(IsMarked(lParam));
}

CSilentCommands::Scope::~Scope() {
    m_commands.m_marks.pop_back();
}

bool CSilentCommands::ConsumeConfirmation() {
    if (m_marks.empty() || !m_marks.back()) {
        return true;
    }
    m_marks.back() = false;
    return false;
}

}  // namespace QCHELPER
