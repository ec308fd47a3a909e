#include "platform/com/ToVariant.h"

#include <cstdint>

namespace com {

COleVariant ToVariant(const char* text) {
    return COleVariant(text);
}

COleVariant ToVariant(const std::string& text) {
    return COleVariant(text);
}

COleVariant ToVariant(const CString& text) {
    return COleVariant(text);
}

COleVariant ToVariant(bool value) {
    return COleVariant(static_cast<short>(value ? 1 : 0), VT_BOOL);
}

COleVariant ToVariant(float value) {
    return COleVariant(value);
}

COleVariant ToVariant(double value) {
    return COleVariant(value);
}

COleVariant ToVariant(const VARIANT& value) {
    COleVariant out;
    HRESULT hr = VariantCopyInd(&out, &value);
    if (FAILED(hr)) {
        AfxThrowOleException(hr);
    }
    return out;
}

COleVariant ToVariant(const VARIANT* value) {
    return value ? ToVariant(*value) : COleVariant(MissingArgument());
}

COleVariant ToVariant(IDispatch* value) {
    COleVariant out;
    out.vt = VT_DISPATCH;
    out.pdispVal = value;
    if (value) {
        value->AddRef();
    }
    return out;
}

COleVariant ToVariant(std::nullptr_t) {
    return COleVariant();
}

COleVariant ToIntegerVariant(long long value) {
    if (value < INT32_MIN || value > INT32_MAX) {
        AfxThrowOleException(DISP_E_OVERFLOW);
    }
    return COleVariant(static_cast<long>(value));
}

}  // namespace com
