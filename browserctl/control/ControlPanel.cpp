// The control's main panel: CMainWnd (dialog 201) as the child the control's
// WM_CREATE makes; it binds the engine from its initialisation.

#include <memory>

#include "browserctl/control/CKQ410Ctrl.h"
#include "browserctl/panel/CMainWnd.h"

namespace {

std::unique_ptr<CWnd> MakePanel(IMainWndHost& host, CWnd& parent) {
    auto panel = std::make_unique<CMainWnd>();
    panel->SetHost(&host);
    if (!panel->CreatePanel(&parent)) {
        return nullptr;
    }
    return panel;
}

const bool g_registered = [] {
    CKQ410Ctrl::SetPanelFactory(&MakePanel);
    return true;
}();

}  // namespace
