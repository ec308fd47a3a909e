// Tooltips: the tool windows' Qt tooltips.

#include "platform/mfc/CToolTipCtrl.h"

#include "platform/mfc/ControlSupport_p.h"

BOOL CToolTipCtrl::Create(CWnd*, DWORD) {
    return TRUE;
}

void CToolTipCtrl::Apply(HWND tool) const {
    mfc::WindowRecord* rec = mfc::FindRecord(tool);
    if (!rec || !rec->widget) {
        return;
    }
    auto it = m_tips.find(tool);
    rec->widget->setToolTip(m_active && it != m_tips.end() ? QString::fromStdString(it->second)
                                                           : QString());
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text, LPCRECT, UINT_PTR) {
    if (!tool || !mfc::FindRecord(tool->m_hWnd)) {
        return FALSE;
    }
    m_tips[tool->m_hWnd] = text ? text : "";
    Apply(tool->m_hWnd);
    return TRUE;
}

void CToolTipCtrl::UpdateTipText(LPCTSTR text, CWnd* tool, UINT_PTR id) {
    AddTool(tool, text, nullptr, id);
}

void CToolTipCtrl::DelTool(CWnd* tool, UINT_PTR) {
    if (!tool) {
        return;
    }
    m_tips.erase(tool->m_hWnd);
    if (mfc::WindowRecord* rec = mfc::FindRecord(tool->m_hWnd)) {
        if (rec->widget) {
            rec->widget->setToolTip(QString());
        }
    }
}

CString CToolTipCtrl::GetToolText(CWnd* tool) const {
    auto it = tool ? m_tips.find(tool->m_hWnd) : m_tips.end();
    return it == m_tips.end() ? CString() : CString(it->second.c_str());
}

void CToolTipCtrl::Activate(BOOL active) {
    m_active = active != FALSE;
    for (const auto& [h, text] : m_tips) {
        Apply(h);
    }
}
