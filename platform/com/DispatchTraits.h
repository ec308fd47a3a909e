#pragma once

// Internal to the com stand-in (used by the templates of DispatchTable.h):
// how a C++ parameter, result or property type of a server member maps to a
// variant kind and back. Not for direct use.
//
//   long, int      VT_I4       short     VT_I2      bool    VT_BOOL
//   float          VT_R4       double    VT_R8
//   std::string, CString, const char*  VT_BSTR (copies; const char* valid during the call)
//   BSTR (char*)   VT_BSTR: as a parameter borrowed for the call; as a result
//                  allocated by SysAllocString and handed to the caller
//   IDispatch*     VT_DISPATCH: borrowed as a parameter; a result carries one
//                  reference for the caller (CComPtr<IDispatch> too)
//   VARIANT, COleVariant  VT_VARIANT: any value, passed as it came

#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/com/CComPtr.h"
#include "platform/com/COleVariant.h"

namespace com {
namespace detail {

template <typename T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

// Converts v to vt into out; DISP_E_PARAMNOTOPTIONAL for a left-out argument.
COM_API HRESULT LoadAs(const VARIANT& v, VARTYPE vt, COleVariant& out);

template <typename T, typename = void>
struct ArgTraits;

template <typename T, VARTYPE Vt>
struct ScalarArg {
    static constexpr VARTYPE vt = Vt;
    using Holder = T;
    static HRESULT Load(const VARIANT& v, Holder& out) {
        COleVariant c;
        HRESULT hr = LoadAs(v, Vt, c);
        if (FAILED(hr)) {
            return hr;
        }
        if constexpr (Vt == VT_I2) {
            out = static_cast<T>(c.iVal);
        } else if constexpr (Vt == VT_I4) {
            out = static_cast<T>(c.lVal);
        } else if constexpr (Vt == VT_BOOL) {
            out = c.boolVal != 0;
        } else if constexpr (Vt == VT_R4) {
            out = c.fltVal;
        } else {
            out = c.dblVal;
        }
        return S_OK;
    }
    static Holder& Pass(Holder& h) { return h; }
};

template <>
struct ArgTraits<int> : ScalarArg<int, VT_I4> {};
template <>
struct ArgTraits<long> : ScalarArg<long, VT_I4> {};
template <>
struct ArgTraits<short> : ScalarArg<short, VT_I2> {};
template <>
struct ArgTraits<bool> : ScalarArg<bool, VT_BOOL> {};
template <>
struct ArgTraits<float> : ScalarArg<float, VT_R4> {};
template <>
struct ArgTraits<double> : ScalarArg<double, VT_R8> {};

template <typename S>
struct TextArg {
    static constexpr VARTYPE vt = VT_BSTR;
    using Holder = S;
    static HRESULT Load(const VARIANT& v, Holder& out) {
        COleVariant c;
        HRESULT hr = LoadAs(v, VT_BSTR, c);
        if (SUCCEEDED(hr)) {
            out = S(StringFromBstr(c.bstrVal));
        }
        return hr;
    }
    static Holder& Pass(Holder& h) { return h; }
};

template <>
struct ArgTraits<std::string> : TextArg<std::string> {};
template <>
struct ArgTraits<CString> : TextArg<CString> {};

template <>
struct ArgTraits<const char*> : TextArg<std::string> {
    static const char* Pass(std::string& h) { return h.c_str(); }
};

// A BSTR parameter: the converted text, borrowed for the call.
template <>
struct ArgTraits<char*> {
    static constexpr VARTYPE vt = VT_BSTR;
    using Holder = COleVariant;
    static HRESULT Load(const VARIANT& v, Holder& out) { return LoadAs(v, VT_BSTR, out); }
    static BSTR Pass(Holder& h) { return h.bstrVal; }
};

template <>
struct ArgTraits<IDispatch*> {
    static constexpr VARTYPE vt = VT_DISPATCH;
    using Holder = COleVariant;
    static HRESULT Load(const VARIANT& v, Holder& out) { return LoadAs(v, VT_DISPATCH, out); }
    static IDispatch* Pass(Holder& h) { return h.pdispVal; }
};

template <typename V>
struct ArgTraits<V,
                 std::enable_if_t<std::is_same_v<V, VARIANT> || std::is_same_v<V, COleVariant>>> {
    static constexpr VARTYPE vt = VT_VARIANT;
    using Holder = COleVariant;
    static HRESULT Load(const VARIANT& v, Holder& out) { return LoadAs(v, VT_VARIANT, out); }
    static Holder& Pass(Holder& h) { return h; }
};

// Stores a member's result (or a property's value) into *out.
COM_API HRESULT StoreInteger(long long value, VARTYPE vt, VARIANT& out);
COM_API HRESULT StoreText(const char* text, std::size_t bytes, VARIANT& out);

template <typename T, typename = void>
struct ResultTraits;

template <>
struct ResultTraits<void> {
    static constexpr VARTYPE vt = VT_EMPTY;
};

template <typename T, VARTYPE Vt>
struct ScalarResult {
    static constexpr VARTYPE vt = Vt;
    static HRESULT Store(const T& value, VARIANT& out) {
        VariantClear(&out);
        if constexpr (Vt == VT_I2 || Vt == VT_I4) {
            return StoreInteger(static_cast<long long>(value), Vt, out);
        } else if constexpr (Vt == VT_BOOL) {
            out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
        } else if constexpr (Vt == VT_R4) {
            out.fltVal = value;
        } else {
            out.dblVal = value;
        }
        out.vt = Vt;
        return S_OK;
    }
};

template <>
struct ResultTraits<int> : ScalarResult<int, VT_I4> {};
template <>
struct ResultTraits<long> : ScalarResult<long, VT_I4> {};
template <>
struct ResultTraits<short> : ScalarResult<short, VT_I2> {};
template <>
struct ResultTraits<bool> : ScalarResult<bool, VT_BOOL> {};
template <>
struct ResultTraits<float> : ScalarResult<float, VT_R4> {};
template <>
struct ResultTraits<double> : ScalarResult<double, VT_R8> {};

template <>
struct ResultTraits<std::string> {
    static constexpr VARTYPE vt = VT_BSTR;
    static HRESULT Store(const std::string& value, VARIANT& out) {
        return StoreText(value.data(), value.size(), out);
    }
};
template <>
struct ResultTraits<CString> {
    static constexpr VARTYPE vt = VT_BSTR;
    static HRESULT Store(const CString& value, VARIANT& out) {
        return StoreText(value.GetString(), static_cast<std::size_t>(value.GetByteLength()), out);
    }
};
template <>
struct ResultTraits<const char*> {
    static constexpr VARTYPE vt = VT_BSTR;
    static HRESULT Store(const char* value, VARIANT& out) {
        return StoreText(value ? value : "", value ? std::char_traits<char>::length(value) : 0,
                         out);
    }
};
// A BSTR result: the member allocated it; the caller owns it now.
template <>
struct ResultTraits<char*> {
    static constexpr VARTYPE vt = VT_BSTR;
    static HRESULT Store(BSTR value, VARIANT& out) {
        VariantClear(&out);
        out.vt = VT_BSTR;
        out.bstrVal = value;
        return S_OK;
    }
};
// A dispatch result carries one reference for the caller.
template <>
struct ResultTraits<IDispatch*> {
    static constexpr VARTYPE vt = VT_DISPATCH;
    static HRESULT Store(IDispatch* value, VARIANT& out) {
        VariantClear(&out);
        out.vt = VT_DISPATCH;
        out.pdispVal = value;
        return S_OK;
    }
};
template <>
struct ResultTraits<CComPtr<IDispatch>> {
    static constexpr VARTYPE vt = VT_DISPATCH;
    static HRESULT Store(CComPtr<IDispatch> value, VARIANT& out) {
        return ResultTraits<IDispatch*>::Store(value.Detach(), out);
    }
};
template <typename V>
struct ResultTraits<
    V, std::enable_if_t<std::is_same_v<V, VARIANT> || std::is_same_v<V, COleVariant>>> {
    static constexpr VARTYPE vt = VT_VARIANT;
    static HRESULT Store(const VARIANT& value, VARIANT& out) { return VariantCopy(&out, &value); }
};

}  // namespace detail
}  // namespace com
