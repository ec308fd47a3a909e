#pragma once

// COleDispatchDriver: the client side of an automation object (MFC's
// class). It holds one IDispatch and calls its members by DISPID:
//
//   COleDispatchDriver app;
//   if (!app.CreateDispatch("Excel.Application", &error)) { ... }
//   app.SetProperty(0x157, VT_BOOL, false);                 // DisplayAlerts = false
//   LPDISPATCH books = nullptr;
//   app.InvokeHelper(0x23C, DISPATCH_PROPERTYGET, VT_DISPATCH, &books, nullptr);
//   static BYTE parms[] = VTS_BSTR VTS_BOOL VTS_BSTR;
//   format.InvokeHelper(4, DISPATCH_METHOD, VT_DISPATCH, &result, parms, path, false, "");
//
// The parameter string lists one VTS_ code per argument; each argument (a
// text, number, bool, VARIANT, VARIANT pointer or IDispatch, see ToVariant.h)
// is converted to that kind, VTS_VARIANT passing any value. The result is
// converted to vtRet and stored through the typed result pointer: VT_I2
// short, VT_I4 long or int, VT_BOOL bool or BOOL, VT_R4 float, VT_R8 and
// VT_DATE double, VT_BSTR CString or std::string, VT_DISPATCH LPDISPATCH (the
// caller owns the reference), VT_VARIANT COleVariant or VARIANT (the caller
// clears it), VT_ERROR SCODE; VT_EMPTY with nullptr for no result.
//
// Errors throw: COleDispatchException when the member raised one (its text
// in m_strDescription), COleException with the result code otherwise
// (CO_E_OBJNOTCONNECTED when the driver holds no object). Not thread-safe;
// the object it drives decides where its calls run.

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/com/CComPtr.h"
#include "platform/com/COleException.h"
#include "platform/com/COleVariant.h"
#include "platform/com/ToVariant.h"

// Parameter-kind codes of InvokeHelper's parameter string.
#define VTS_NONE ""
#define VTS_I2 "\x02"
#define VTS_I4 "\x03"
#define VTS_R4 "\x04"
#define VTS_R8 "\x05"
#define VTS_DATE "\x07"
#define VTS_BSTR "\x08"
#define VTS_DISPATCH "\x09"
#define VTS_SCODE "\x0A"
#define VTS_BOOL "\x0B"
#define VTS_VARIANT "\x0C"
#define VTS_UNKNOWN "\x0D"

namespace com {

// InvokeHelper's parameter string: a BYTE array, a text literal or null (no
// parameters).
class ParamInfo {
public:
    ParamInfo(const BYTE* codes) : m_codes(reinterpret_cast<const char*>(codes)) {}  // NOLINT
    ParamInfo(const char* codes) : m_codes(codes) {}                                 // NOLINT
    ParamInfo(std::nullptr_t) {}                                                     // NOLINT
    // NULL and 0, as MFC callers write "no parameters".
    template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
    ParamInfo(I zero) {  // NOLINT
        if (zero != 0) {
            AfxThrowOleException(E_INVALIDARG);
        }
    }
    const char* codes() const { return m_codes ? m_codes : ""; }

private:
    const char* m_codes = nullptr;
};

// The "no result" pointer of InvokeHelper (nullptr, NULL).
struct NoResult {
    NoResult(std::nullptr_t) {}  // NOLINT
    template <typename I, typename = std::enable_if_t<std::is_integral_v<I>>>
    NoResult(I) {}  // NOLINT
};

// Stores a call's result (already converted to vtRet) through out; throws
// COleException(DISP_E_TYPEMISMATCH) when out's type does not fit vtRet.
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, short* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, int* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, long* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, bool* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, float* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, double* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, CString* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, std::string* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, IDispatch** out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, VARIANT* out);
COM_API void StoreResult(VARTYPE vtRet, COleVariant& result, COleVariant* out);

}  // namespace com

class COleException;

class COM_API COleDispatchDriver {
public:
    COleDispatchDriver() = default;
    // Attaches dispatch; with autoRelease the driver owns that reference.
    explicit COleDispatchDriver(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
    // Shares other's object (one reference more).
    COleDispatchDriver(const COleDispatchDriver& other);
    COleDispatchDriver& operator=(const COleDispatchDriver& other);
    // Takes over the reference dispatch carries.
    COleDispatchDriver& operator=(LPDISPATCH dispatch);
    virtual ~COleDispatchDriver();

    // Creates the object of a class id or ProgID through CoCreateInstance.
    // TRUE on success; on failure FALSE, with the result code in
    // error->m_sc when error is given (CO_E_CLASSSTRING for an unknown
    // ProgID, REGDB_E_CLASSNOTREG, CO_E_NOTINITIALIZED, ...).
    BOOL CreateDispatch(REFCLSID clsid, COleException* error = nullptr);
    BOOL CreateDispatch(LPCTSTR progId, COleException* error = nullptr);
    // Releases what the driver holds, then holds dispatch.
    void AttachDispatch(LPDISPATCH dispatch, BOOL autoRelease = TRUE);
    // Hands the pointer (and the reference the driver owned) to the caller.
    LPDISPATCH DetachDispatch();
    // Releases the object (when owned) and holds nothing; harmless when empty.
    void ReleaseDispatch();

    template <typename R, typename... A>
    void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, R* result, com::ParamInfo paramInfo,
                      A&&... args) const {
        static_assert(!std::is_void_v<R>, "pass a typed result pointer (see the header)");
        COleVariant value;
        InvokeV(dispid, flags, vtRet, &value, paramInfo.codes(),
                Arguments(std::forward<A>(args)...));
        com::StoreResult(vtRet, value, result);
    }
    template <typename... A>
    void InvokeHelper(DISPID dispid, WORD flags, VARTYPE vtRet, com::NoResult,
                      com::ParamInfo paramInfo, A&&... args) const {
        InvokeV(dispid, flags, vtRet, nullptr, paramInfo.codes(),
                Arguments(std::forward<A>(args)...));
    }
    // The property's value, converted to vtProp.
    template <typename R>
    void GetProperty(DISPID dispid, VARTYPE vtProp, R* value) const {
        InvokeHelper(dispid, DISPATCH_PROPERTYGET, vtProp, value, nullptr);
    }
    // Puts the property (DISPATCH_PROPERTYPUTREF for VT_DISPATCH).
    template <typename V>
    void SetProperty(DISPID dispid, VARTYPE vtProp, V&& value) {
        const char codes[2] = {static_cast<char>(vtProp), 0};
        WORD flags = vtProp == VT_DISPATCH ? DISPATCH_PROPERTYPUTREF : DISPATCH_PROPERTYPUT;
        InvokeV(dispid, flags, VT_EMPTY, nullptr, codes, Arguments(std::forward<V>(value)));
    }

    // The untyped core: args in call order; the result (converted to vtRet
    // unless VT_VARIANT or VT_EMPTY) into *result when given.
    void InvokeV(DISPID dispid, WORD flags, VARTYPE vtRet, COleVariant* result, const char* codes,
                 std::vector<COleVariant> args) const;

    LPDISPATCH m_lpDispatch = nullptr;
    BOOL m_bAutoRelease = TRUE;

private:
    template <typename... A>
    static std::vector<COleVariant> Arguments(A&&... args) {
        std::vector<COleVariant> out;
        out.reserve(sizeof...(A));
        (out.push_back(com::ToVariant(std::forward<A>(args))), ...);
        return out;
    }
};
