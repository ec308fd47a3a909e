#pragma once

// com::ToVariant: the VARIANT of a C++ value, as the client driver and event
// firing pass arguments: texts become VT_BSTR, bool VT_BOOL, integers VT_I4
// (COleException DISP_E_OVERFLOW beyond 32 bits), float VT_R4, double VT_R8,
// VARIANTs (and pointers to them) are copied, IDispatch pointers referenced.
// A null VARIANT pointer stands for a left-out argument.

#include <string>
#include <type_traits>

#include "platform/com/CComPtr.h"
#include "platform/com/COleVariant.h"

namespace com {

COM_API COleVariant ToVariant(const char* text);
COM_API COleVariant ToVariant(const std::string& text);
COM_API COleVariant ToVariant(const CString& text);
COM_API COleVariant ToVariant(bool value);
COM_API COleVariant ToVariant(float value);
COM_API COleVariant ToVariant(double value);
COM_API COleVariant ToVariant(const VARIANT& value);
COM_API COleVariant ToVariant(const VARIANT* value);
COM_API COleVariant ToVariant(IDispatch* value);
COM_API COleVariant ToVariant(std::nullptr_t);
COM_API COleVariant ToIntegerVariant(long long value);

template <typename I, typename = std::enable_if_t<std::is_integral_v<I> || std::is_enum_v<I>>>
COleVariant ToVariant(I value) {
    return ToIntegerVariant(static_cast<long long>(value));
}

template <typename T>
COleVariant ToVariant(const CComPtr<T>& value) {
    return ToVariant(static_cast<IDispatch*>(value.p));
}

}  // namespace com
