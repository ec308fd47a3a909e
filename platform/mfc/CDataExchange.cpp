#include "platform/mfc/CDataExchange.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "platform/mfc/CButton.h"
#include "platform/mfc/CComboBox.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CPrompter.h"

namespace {

void FailWith(CDataExchange* pDX, const CString& text) {
    AfxMessageBox(text.GetString(), MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Whole text as a signed or unsigned integer within [lo, hi]; false otherwise.
bool ParseInteger(const CString& text, long long lo, long long hi, long long& out) {
    CString t = text;
    t.Trim();
    if (t.IsEmpty()) {
        return false;
    }
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(t.GetString(), &end, 10);
    if (errno != 0 || end == t.GetString() || *end != '\0' || v < lo || v > hi) {
        return false;
    }
    out = v;
    return true;
}

template <typename T>
void IntegerText(CDataExchange* pDX, int id, T& value, long long lo, long long hi, bool isSigned) {
    HWND h = pDX->PrepareEditCtrl(id);
    CWnd* ctl = CWnd::FromHandle(h);
    if (!ctl) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        CString text;
        ctl->GetWindowText(text);
        long long v = 0;
        if (!ParseInteger(text, lo, hi, v)) {
            FailWith(pDX, isSigned ? "请输入一个整数。" : "请输入一个正整数。");
        }
        value = static_cast<T>(v);
    } else {
        CString text;
        if (isSigned) {
            text.Format("%lld", static_cast<long long>(value));
        } else {
            text.Format("%llu", static_cast<unsigned long long>(value));
        }
        ctl->SetWindowText(text);
    }
}

template <typename T>
void FloatText(CDataExchange* pDX, int id, T& value) {
    HWND h = pDX->PrepareEditCtrl(id);
    CWnd* ctl = CWnd::FromHandle(h);
    if (!ctl) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        CString text;
        ctl->GetWindowText(text);
        text.Trim();
        char* end = nullptr;
        double v = std::strtod(text.GetString(), &end);
        if (text.IsEmpty() || *end != '\0' || !std::isfinite(v)) {
            FailWith(pDX, "请输入一个数字。");
        }
        value = static_cast<T>(v);
    } else {
        CString text;
        text.Format("%.*g", sizeof(T) == sizeof(float) ? 7 : 15, static_cast<double>(value));
        ctl->SetWindowText(text);
    }
}

template <typename T>
void CheckRange(CDataExchange* pDX, T value, T lo, T hi, const char* format) {
    if (!pDX->m_bSaveAndValidate || (value >= lo && value <= hi)) {
        return;
    }
    CString text;
    text.Format(format, lo, hi);
    FailWith(pDX, text);
}

// Combo and list boxes exchange their selected index the same way, with their own messages.
void CurrentSelection(CDataExchange* pDX, int id, int& index, UINT getMsg, UINT setMsg) {
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareCtrl(id));
    if (!ctl) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        index = static_cast<int>(ctl->SendMessage(getMsg));
    } else {
        ctl->SendMessage(setMsg, static_cast<WPARAM>(index));
    }
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
    m_idLastControl = id;
    m_bEditLastControl = FALSE;
    return ::GetDlgItem(m_pDlgWnd ? m_pDlgWnd->m_hWnd : nullptr, id);
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND h = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return h;
}

void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_pDlgWnd) {
        if (CWnd* ctl = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            ctl->SetFocus();
            if (m_bEditLastControl) {
                ctl->SendMessage(EM_SETSEL, 0, -1);
            }
        }
    }
    throw CUserException();
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareEditCtrl(id));
    if (!ctl) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        ctl->GetWindowText(value);
    } else {
        ctl->SetWindowText(value);
    }
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    IntegerText(pDX, id, value, INT_MIN, INT_MAX, true);
}
void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    IntegerText(pDX, id, value, 0, UINT_MAX, false);
}
void DDX_Text(CDataExchange* pDX, int id, long& value) {
    IntegerText(pDX, id, value, INT_MIN, INT_MAX, true);
}
void DDX_Text(CDataExchange* pDX, int id, BYTE& value) {
    IntegerText(pDX, id, value, 0, 255, false);
}
void DDX_Text(CDataExchange* pDX, int id, short& value) {
    IntegerText(pDX, id, value, SHRT_MIN, SHRT_MAX, true);
}
void DDX_Text(CDataExchange* pDX, int id, double& value) {
    FloatText(pDX, id, value);
}
void DDX_Text(CDataExchange* pDX, int id, float& value) {
    FloatText(pDX, id, value);
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareCtrl(id));
    if (!ctl) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = static_cast<int>(ctl->SendMessage(BM_GETCHECK));
    } else {
        ctl->SendMessage(BM_SETCHECK, static_cast<WPARAM>(value < 0 || value > 2 ? 0 : value));
    }
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    HWND first = pDX->PrepareCtrl(id);
    if (!first) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = -1;
    }
    int index = 0;
    for (HWND h = first; h; h = ::GetWindow(h, GW_HWNDNEXT)) {
        CWnd* w = CWnd::FromHandle(h);
        if (h != first && (w->GetStyle() & WS_GROUP)) {
            break;
        }
        DWORD type = w->GetStyle() & BS_TYPEMASK;
        if (w->GetClassName() != "Button" ||
            (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON)) {
            break;
        }
        if (pDX->m_bSaveAndValidate) {
            if (w->SendMessage(BM_GETCHECK) == BST_CHECKED) {
                value = index;
            }
        } else {
            w->SendMessage(BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED);
        }
        ++index;
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    CurrentSelection(pDX, id, index, CB_GETCURSEL, CB_SETCURSEL);
}

void DDX_CBString(CDataExchange* pDX, int id, CString& value) {
    CWnd* ctl = CWnd::FromHandle(pDX->PrepareCtrl(id));
    if (!ctl) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        ctl->GetWindowText(value);
    } else if (ctl->SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
        ctl->SetWindowText(value);
    }
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    CurrentSelection(pDX, id, index, LB_GETCURSEL, LB_SETCURSEL);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    if (control.m_hWnd) {
        return;
    }
    HWND h = pDX->PrepareCtrl(id);
    if (h) {
        control.SubclassWindow(h);
    }
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > maxChars) {
        CString text;
        text.Format("请输入不超过 %d 个字符。", maxChars);
        FailWith(pDX, text);
    }
    if (!pDX->m_bSaveAndValidate && pDX->m_bEditLastControl) {
        if (CWnd* ctl = pDX->m_pDlgWnd->GetDlgItem(pDX->m_idLastControl)) {
            ctl->SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(maxChars));
        }
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int lo, int hi) {
    CheckRange(pDX, value, lo, hi, "请输入一个介于 %d 和 %d 之间的整数。");
}
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT lo, UINT hi) {
    CheckRange(pDX, value, lo, hi, "请输入一个介于 %u 和 %u 之间的整数。");
}
void DDV_MinMaxLong(CDataExchange* pDX, long value, long lo, long hi) {
    CheckRange(pDX, value, lo, hi, "请输入一个介于 %ld 和 %ld 之间的整数。");
}
void DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE lo, BYTE hi) {
    CheckRange(pDX, static_cast<int>(value), static_cast<int>(lo), static_cast<int>(hi),
               "请输入一个介于 %d 和 %d 之间的整数。");
}
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double lo, double hi) {
    CheckRange(pDX, value, lo, hi, "请输入一个介于 %g 和 %g 之间的数字。");
}
