#include "platform/com/COleVariant.h"

namespace {

void SetText(VARIANT& v, const char* text, std::size_t bytes) {
    VariantClear(&v);
    v.bstrVal = com::BstrFromString(std::string_view(text ? text : "", text ? bytes : 0));
    if (!v.bstrVal) {
        AfxThrowOleException(E_OUTOFMEMORY);
    }
    v.vt = VT_BSTR;
}

void CopyOrThrow(VARIANT& dest, const VARIANT& src) {
    HRESULT hr = VariantCopy(&dest, &src);
    if (FAILED(hr)) {
        AfxThrowOleException(hr);
    }
}

}  // namespace

COleVariant::COleVariant(const VARIANT& src) {
    VariantInit(this);
    CopyOrThrow(*this, src);
}

COleVariant::COleVariant(const COleVariant& src) : tagVARIANT() {
    VariantInit(this);
    CopyOrThrow(*this, src);
}

COleVariant::COleVariant(COleVariant&& src) noexcept : tagVARIANT(src) {
    VariantInit(&src);
}

COleVariant::COleVariant(LPCTSTR text) {
    VariantInit(this);
    SetText(*this, text, text ? std::char_traits<char>::length(text) : 0);
}

COleVariant::COleVariant(const CString& text) {
    VariantInit(this);
    SetText(*this, text.GetString(), static_cast<std::size_t>(text.GetByteLength()));
}

COleVariant::COleVariant(const std::string& text) {
    VariantInit(this);
    SetText(*this, text.data(), text.size());
}

COleVariant::COleVariant(long value, VARTYPE vtSrc) {
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else if (vtSrc == VT_ERROR) {
        scode = static_cast<SCODE>(value);
    } else {
        vtSrc = VT_I4;
        lVal = static_cast<LONG>(value);
    }
    vt = vtSrc;
}

COleVariant::COleVariant(int value, VARTYPE vtSrc) : COleVariant(static_cast<long>(value), vtSrc) {}

COleVariant::COleVariant(short value, VARTYPE vtSrc) {
    VariantInit(this);
    if (vtSrc == VT_BOOL) {
        boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    } else {
        vtSrc = VT_I2;
        iVal = value;
    }
    vt = vtSrc;
}

COleVariant::COleVariant(float value) {
    VariantInit(this);
    vt = VT_R4;
    fltVal = value;
}

COleVariant::COleVariant(double value, VARTYPE vtSrc) {
    VariantInit(this);
    if (vtSrc == VT_DATE) {
        date = value;
    } else {
        vtSrc = VT_R8;
        dblVal = value;
    }
    vt = vtSrc;
}

COleVariant& COleVariant::operator=(const VARIANT& src) {
    CopyOrThrow(*this, src);
    return *this;
}

COleVariant& COleVariant::operator=(const COleVariant& src) {
    CopyOrThrow(*this, src);
    return *this;
}

COleVariant& COleVariant::operator=(COleVariant&& src) noexcept {
    if (this != &src) {
        VariantClear(this);
        static_cast<tagVARIANT&>(*this) = src;
        VariantInit(&src);
    }
    return *this;
}

COleVariant& COleVariant::operator=(LPCTSTR text) {
    SetText(*this, text, text ? std::char_traits<char>::length(text) : 0);
    return *this;
}

COleVariant& COleVariant::operator=(long value) {
    VariantClear(this);
    vt = VT_I4;
    lVal = static_cast<LONG>(value);
    return *this;
}

void COleVariant::ChangeType(VARTYPE vtNew, LPVARIANT src) {
    HRESULT hr = VariantChangeType(this, src ? src : this, 0, vtNew);
    if (FAILED(hr)) {
        AfxThrowOleException(hr);
    }
}

void COleVariant::Attach(VARIANT& src) {
    VariantClear(this);
    static_cast<tagVARIANT&>(*this) = src;
    VariantInit(&src);
}

VARIANT COleVariant::Detach() {
    VARIANT out = *this;
    VariantInit(this);
    return out;
}
