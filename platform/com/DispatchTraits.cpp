#include "platform/com/DispatchTraits.h"

namespace com {
namespace detail {

HRESULT LoadAs(const VARIANT& v, VARTYPE vt, COleVariant& out) {
    if (vt == VT_VARIANT) {
        return VariantCopyInd(&out, &v);
    }
    // A left-out argument only fits a VARIANT parameter.
    if (IsMissing(v)) {
        return DISP_E_PARAMNOTOPTIONAL;
    }
    return VariantChangeType(&out, &v, 0, vt);
}

HRESULT StoreInteger(long long value, VARTYPE vt, VARIANT& out) {
    VariantClear(&out);
    if (vt == VT_I2) {
        if (value < INT16_MIN || value > INT16_MAX) {
            return DISP_E_OVERFLOW;
        }
        out.iVal = static_cast<SHORT>(value);
    } else {
        if (value < INT32_MIN || value > INT32_MAX) {
            return DISP_E_OVERFLOW;
        }
        out.lVal = static_cast<LONG>(value);
    }
    out.vt = vt;
    return S_OK;
}

HRESULT StoreText(const char* text, std::size_t bytes, VARIANT& out) {
    VariantClear(&out);
    out.bstrVal = BstrFromString(std::string_view(text, bytes));
    if (!out.bstrVal) {
        return E_OUTOFMEMORY;
    }
    out.vt = VT_BSTR;
    return S_OK;
}

}  // namespace detail
}  // namespace com
