#include "browserctl/core/EditLimits.h"

#include <cctype>
#include <climits>
#include <cstdlib>

#include "bedrock/CodePage.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CWnd.h"

namespace {

void Rewrite(CWnd& edit, const CString& text) {
    edit.SetWindowText(text);
    const int end = text.GetLength();
    edit.SendMessage(EM_SETSEL, static_cast<WPARAM>(end), static_cast<LPARAM>(-1));
    edit.SendMessage(EM_SCROLLCARET);
}

CString TextOf(CWnd& edit) {
    CString text;
    edit.GetWindowText(text);
    return text;
}

void DropLastWhenLonger(CWnd& edit, int limit) {
    const CString text = TextOf(edit);
    if (text.GetLength() > limit) {
        Rewrite(edit, text.Left(text.GetLength() - 1));
    }
}

// The decimal value of text as the C library's atoi reads it, saturated to int.
int DecimalValue(const std::string& text) {
    const long long v = std::strtoll(text.c_str(), nullptr, 10);
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(v);
}

}  // namespace

void TrimEditText(CWnd& edit, int limit) {
    DropLastWhenLonger(edit, limit);
}

void LimitEditCharCount(CWnd& edit, int limit) {
    DropLastWhenLonger(edit, limit);
}

void LimitEditUtf8Length(CWnd& edit, int limit) {
    CString text = TextOf(edit);
    if (text.GetByteLength() <= limit) {
        return;
    }
    while (!text.IsEmpty() && text.GetByteLength() > limit) {
        text = text.Left(text.GetLength() - 1);
    }
    Rewrite(edit, text);
}

void LimitEditAnsiLength(CWnd& edit, int limit) {
    const CString text = TextOf(edit);
    if (!text.IsEmpty() && static_cast<long long>(ORLEX::toAnsi(text.str()).size()) + 1 > limit) {
        Rewrite(edit, text.Left(text.GetLength() - 1));
    }
}

void ClampEditValue(CWnd& edit, int minimum, int maximum) {
    const CString text = TextOf(edit);
    const int v = DecimalValue(text.str());
    CString value;
    if (v < minimum) {
        value.Format("%d", minimum);
    } else if (v > maximum) {
        value.Format("%d", maximum);
    } else if (!text.IsEmpty() && (text.GetLength() == 1 || text.str()[0] != '0')) {
        return;
    } else {
        value.Format("%d", v);
    }
    Rewrite(edit, value);
}
