#pragma once

// BSTR: a length-prefixed, NUL-terminated text allocated by the Sys*
// functions. The text is UTF-8 (the win32 stand-in's "wide" text); the
// conversions from and to wchar_t text serve code that holds wide strings.
// A null BSTR is the empty text. Whoever receives a BSTR that a call
// allocated frees it with SysFreeString (or holds it in a CComBSTR or a
// COleVariant). Any thread.

#include <string>
#include <string_view>

#include "platform/com/ComTypes.h"

using BSTR = OLECHAR*;

// A copy of the NUL-terminated text; null for a null text.
COM_API BSTR SysAllocString(const OLECHAR* text);
// A copy of the first `bytes` bytes of text (which may hold NULs); with a
// null text, `bytes` zero bytes. Null when bytes is above 256 MiB.
COM_API BSTR SysAllocStringLen(const OLECHAR* text, UINT bytes);
COM_API BSTR SysAllocStringByteLen(const char* text, UINT bytes);
// The wide text converted to UTF-8; null for a null text.
COM_API BSTR SysAllocString(const wchar_t* text);
// Replaces *target with a copy of text; TRUE on success.
COM_API INT SysReAllocString(BSTR* target, const OLECHAR* text);
// Frees a BSTR of the functions above; null is allowed.
COM_API void SysFreeString(BSTR text);
// Characters (code points) of the text; 0 for null.
COM_API UINT SysStringLen(BSTR text);
// Bytes of the text without the NUL; 0 for null.
COM_API UINT SysStringByteLen(BSTR text);

namespace com {

// The text of a BSTR as a string (empty for null), embedded NULs kept.
COM_API std::string StringFromBstr(BSTR text);
// A new BSTR holding text.
COM_API BSTR BstrFromString(std::string_view text);
// UTF-8 to wide text and back; invalid sequences become U+FFFD.
COM_API std::wstring WideFromUtf8(std::string_view text);
COM_API std::string Utf8FromWide(std::wstring_view text);

}  // namespace com

// Owner of one BSTR (ATL's class): frees it when destroyed or replaced.
class COM_API CComBSTR {
public:
    CComBSTR() = default;
    explicit CComBSTR(const OLECHAR* text) : m_str(SysAllocString(text)) {}
    explicit CComBSTR(std::string_view text) : m_str(com::BstrFromString(text)) {}
    CComBSTR(const CComBSTR& other);
    CComBSTR(CComBSTR&& other) noexcept : m_str(other.m_str) { other.m_str = nullptr; }
    CComBSTR& operator=(const CComBSTR& other);
    CComBSTR& operator=(CComBSTR&& other) noexcept;
    ~CComBSTR() { SysFreeString(m_str); }

    operator BSTR() const { return m_str; }  // NOLINT: implicit like ATL
    // Address for an output argument; frees the current text first.
    BSTR* operator&();
    UINT Length() const { return SysStringLen(m_str); }
    // Hands the BSTR to the caller, who frees it.
    BSTR Detach();
    // Takes ownership of text, freeing the current one.
    void Attach(BSTR text);
    std::string str() const { return com::StringFromBstr(m_str); }

    BSTR m_str = nullptr;
};
