#include "prodtest/ControlStates.h"

#include <map>

#include "prodtest/TextConvert.h"

namespace {
std::map<int, CheckState> g_ControlStates;  // UI thread
HWND g_ControlStateOwner = nullptr;         // the owner's window; UI thread
}  // namespace

void SetControlStateOwner(CWnd* dialog) {
    g_ControlStateOwner = dialog ? dialog->GetSafeHwnd() : nullptr;
}

void ReleaseControlStateOwner(const CWnd* dialog) {
    if (dialog && dialog->GetSafeHwnd() == g_ControlStateOwner) {
        g_ControlStateOwner = nullptr;
    }
}

void SetControlState(int id, CheckState state, const char* text) {
    g_ControlStates[id] = state;
    if (!g_ControlStateOwner || !::IsWindow(g_ControlStateOwner)) {
        return;
    }
    CWnd* owner = CWnd::FromHandle(g_ControlStateOwner);
    if (text) {
        owner->SetDlgItemText(id, QCHELPER::AnsiToUtf8(text).c_str());
    }
    if (CWnd* control = owner->GetDlgItem(id)) {
        control->Invalidate();
        control->UpdateWindow();
    }
}

CheckState GetControlState(int id) {
    auto it = g_ControlStates.find(id);
    return it == g_ControlStates.end() ? IGNORE : it->second;
}
