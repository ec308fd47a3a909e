// The main panel that the control's WM_CREATE makes until the real panel is
// connected: a child window of the control with the panel's control ids
// (panes 601-636 with their titles and buttons, item 306 and the layout
// buttons), which binds the engine once its items exist. It draws nothing
// of its own; the engine lays its items out.

#include <memory>

#include "browserctl/control/CKQ410Ctrl.h"

namespace {

constexpr int kPaneItems[] = {601, 801, 401, 501, 1001, 701, 661, 837};
constexpr int kButtonItems[] = {306, 312, 311, 300, 301, 319, 302, 303,
                                304, 305, 307, 308, 309, 310, 781, 314};

class CPanelWindow : public CWnd {
public:
    ~CPanelWindow() override {
        for (auto& item : m_items) {
            item->DestroyWindow();
        }
    }
    BOOL Make(IMainWndHost& host, CWnd& parent) {
        CRect client;
        parent.GetClientRect(&client);
        if (!Create(nullptr, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, client, &parent, 201)) {
            return FALSE;
        }
        const RECT small = {0, 0, 8, 8};
        for (int pane = 0; pane < kPaneCount; ++pane) {
            for (int id : kPaneItems) {
                const DWORD style = id == 601 ? SS_BLACKRECT : 0;
                AddItem(id == 601 || id == 661 ? "Static" : "Button", style, small,
                        static_cast<UINT>(id + pane));
            }
        }
        for (int id : kButtonItems) {
            AddItem("Button", 0, small, static_cast<UINT>(id));
        }
        host.BindEngine(m_hWnd);
        return TRUE;
    }

private:
    void AddItem(const char* cls, DWORD style, const RECT& rect, UINT id) {
        auto item = std::make_unique<CWnd>();
        item->Create(cls, "", WS_CHILD | style, rect, this, id);
        m_items.push_back(std::move(item));
    }
    std::vector<std::unique_ptr<CWnd>> m_items;
};

std::unique_ptr<CWnd> MakePanel(IMainWndHost& host, CWnd& parent) {
    auto panel = std::make_unique<CPanelWindow>();
    if (!panel->Make(host, parent)) {
        return nullptr;
    }
    return panel;
}

// The control's default panel.
const bool g_registered = [] {
    CKQ410Ctrl::SetPanelFactory(&MakePanel);
    return true;
}();

}  // namespace
