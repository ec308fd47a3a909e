// CWnd's family (parent, owner, top-level parent, dialog items), its timers
// and its message boxes.

#include <cstdlib>
#include <cstring>

#include "platform/mfc/CPrompter.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/ControlSupport_p.h"
#include "platform/mfc/WindowSystem_p.h"

using mfc::FindRecord;
using mfc::WindowRecord;

// ---- Family --------------------------------------------------------------------------------

CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::GetOwner() const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetOwner(); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return nullptr;
    }
    return FromHandle(rec->owner ? rec->owner : rec->parent);
}

CWnd* CWnd::GetTopLevelParent() const {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return GetTopLevelParent(); });
    }
    HWND h = m_hWnd;
    for (int i = 0; i < 256; ++i) {
        WindowRecord* rec = FindRecord(h);
        if (!rec) {
            return nullptr;
        }
        if (!rec->parent) {
            return FromHandle(h);
        }
        h = rec->parent;
    }
    return nullptr;
}

CWnd* CWnd::GetWindow(UINT relation) const {
    return FromHandle(::GetWindow(m_hWnd, relation));
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int id) {
    if (!mfc::IsUiThread()) {
        return mfc::OnUiThread([&] { return SetDlgCtrlID(id); });
    }
    WindowRecord* rec = FindRecord(m_hWnd);
    if (!rec) {
        return 0;
    }
    int old = rec->id;
    rec->id = id;
    return old;
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
void CWnd::SetDlgItemText(int id, LPCTSTR text) {
    ::SetDlgItemText(m_hWnd, id, text);
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    CWnd* item = GetDlgItem(id);
    if (!item) {
        text.Empty();
        return 0;
    }
    item->GetWindowText(text);
    return text.GetByteLength();
}

void CWnd::SetDlgItemInt(int id, UINT value, BOOL isSigned) {
    CString s;
    if (isSigned) {
        s.Format("%d", static_cast<int>(value));
    } else {
        s.Format("%u", value);
    }
    SetDlgItemText(id, s);
}

UINT CWnd::GetDlgItemInt(int id, BOOL* translated, BOOL isSigned) const {
    CString s;
    if (translated) {
        *translated = FALSE;
    }
    if (!GetDlgItem(id)) {
        return 0;
    }
    GetDlgItemText(id, s);
    s.Trim();
    const char* p = s.GetString();
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9') {
        return 0;
    }
    unsigned long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        if (v > 0xFFFFFFFFull) {
            return 0;
        }
    }
    if (*p != '\0') {
        return 0;
    }
    if (isSigned && v > (negative ? 0x80000000ull : 0x7FFFFFFFull)) {
        return 0;
    }
    if (translated) {
        *translated = TRUE;
    }
    return negative ? static_cast<UINT>(0u - static_cast<UINT>(v)) : static_cast<UINT>(v);
}

void CWnd::CheckDlgButton(int id, UINT check) {
    SendDlgItemMessage(id, BM_SETCHECK, check, 0);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
    return static_cast<UINT>(SendDlgItemMessage(id, BM_GETCHECK, 0, 0));
}

void CWnd::CheckRadioButton(int first, int last, int checked) {
    for (int id = first; id <= last; ++id) {
        SendDlgItemMessage(id, BM_SETCHECK, id == checked ? BST_CHECKED : BST_UNCHECKED, 0);
    }
}

int CWnd::GetCheckedRadioButton(int first, int last) const {
    for (int id = first; id <= last; ++id) {
        if (IsDlgButtonChecked(id) == BST_CHECKED) {
            return id;
        }
    }
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return ::SendDlgItemMessage(m_hWnd, id, message, wParam, lParam);
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs, void* unused) {
    return ::SetTimer(m_hWnd, id, elapseMs, unused);
}

BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

int CWnd::MessageBox(LPCTSTR text, LPCTSTR caption, UINT type) {
    return ::MessageBox(m_hWnd, text, caption ? caption : mfc::DefaultCaption().c_str(), type);
}
