#pragma once

// The errors of automation calls as MFC reports them, thrown by value (catch
// them by reference): COleException for a failed call (its result code),
// COleDispatchException for a member that raised an error (DISP_E_EXCEPTION)
// with its text. Server members throw COleDispatchException (through
// AfxThrowOleDispatchException) to report such an error to their caller.

#include <exception>
#include <string>

#include "platform/com/ComTypes.h"
#include "platform/mfc/CString.h"

class COM_API CException : public std::exception {
public:
    // Copies the error's text into buffer (at most maxError bytes with the
    // NUL, cut on a character boundary); TRUE when there is a text.
    virtual BOOL GetErrorMessage(LPTSTR buffer, UINT maxError, UINT* helpContext = nullptr) const;
    // The text of the error.
    virtual CString ErrorText() const = 0;
    const char* what() const noexcept override;

private:
    mutable std::string m_what;
};

class COM_API COleException : public CException {
public:
    COleException() = default;
    explicit COleException(SCODE sc) : m_sc(sc) {}
    CString ErrorText() const override;

    SCODE m_sc = S_OK;
};

class COM_API COleDispatchException : public CException {
public:
    COleDispatchException(const char* description, UINT helpId, WORD wCode);
    CString ErrorText() const override;

    WORD m_wCode = 0;          // the member's own error code (0 when m_scError is set)
    SCODE m_scError = 0;       // the member's result code
    CString m_strSource;       // who raised it
    CString m_strDescription;  // what went wrong
    CString m_strHelpFile;
    DWORD m_dwHelpContext = 0;
};

// Throws COleException(sc).
[[noreturn]] COM_API void AfxThrowOleException(SCODE sc);
// Throws COleDispatchException with the code and text; a member of a server
// table that throws it makes Invoke answer DISP_E_EXCEPTION with that text.
[[noreturn]] COM_API void AfxThrowOleDispatchException(WORD wCode, LPCTSTR description,
                                                       UINT helpId = 0);
