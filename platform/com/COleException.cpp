#include "platform/com/COleException.h"

#include <algorithm>
#include <cstring>

BOOL CException::GetErrorMessage(LPTSTR buffer, UINT maxError, UINT* helpContext) const {
    if (helpContext) {
        *helpContext = 0;
    }
    if (!buffer || maxError == 0) {
        return FALSE;
    }
    CString text = ErrorText();
    std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(text.GetByteLength()), maxError - 1);
    // Never cut a UTF-8 sequence in two.
    while (n > 0 && n < static_cast<std::size_t>(text.GetByteLength()) &&
           (static_cast<unsigned char>(text.GetString()[n]) & 0xC0) == 0x80) {
        --n;
    }
    std::memcpy(buffer, text.GetString(), n);
    buffer[n] = '\0';
    return !text.IsEmpty();
}

const char* CException::what() const noexcept {
    try {
        m_what = ErrorText().str();
    } catch (...) {
        return "automation error";
    }
    return m_what.c_str();
}

CString COleException::ErrorText() const {
    return CString(com::ErrorText(m_sc));
}

COleDispatchException::COleDispatchException(const char* description, UINT helpId, WORD wCode)
    : m_wCode(wCode), m_strDescription(description), m_dwHelpContext(helpId) {}

CString COleDispatchException::ErrorText() const {
    if (!m_strDescription.IsEmpty()) {
        return m_strDescription;
    }
    return CString(com::ErrorText(m_scError ? m_scError : DISP_E_EXCEPTION));
}

void AfxThrowOleException(SCODE sc) {
    throw COleException(sc);
}

void AfxThrowOleDispatchException(WORD wCode, LPCTSTR description, UINT helpId) {
    throw COleDispatchException(description, helpId, wCode);
}
