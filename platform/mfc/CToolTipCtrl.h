#pragma once

// Tooltips: texts shown when the mouse rests on a tool window. Each tool's
// text becomes the Qt tool tip of that window; RelayEvent is accepted and
// needs nothing (Qt watches the mouse itself). UI thread only.

#include <map>
#include <string>

#include "platform/mfc/CWnd.h"
#include "platform/mfc/CommCtrl.h"

class MFC_API CToolTipCtrl : public CWnd {
public:
    // Always TRUE: the tips live on their tools.
    BOOL Create(CWnd* parent, DWORD style = 0);
    using CWnd::Create;
    // The tip text of tool (a window); FALSE when it is no window.
    BOOL AddTool(CWnd* tool, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0);
    void UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR id = 0);
    void DelTool(CWnd* tool, UINT_PTR id = 0);
    // The tip text of tool ("" when none).
    CString GetToolText(CWnd* tool) const;
    void Activate(BOOL active);
    void RelayEvent(MSG*) {}
    void SetDelayTime(UINT) {}
    int SetMaxTipWidth(int width) { return width; }

private:
    void Apply(HWND tool) const;
    std::map<HWND, std::string> m_tips;
    bool m_active = true;
};
