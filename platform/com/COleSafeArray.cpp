#include "platform/com/COleSafeArray.h"

#include <vector>

namespace {

void Check(HRESULT hr) {
    if (FAILED(hr)) {
        AfxThrowOleException(hr);
    }
}

void CopyArray(VARIANT& dest, const VARIANT& src) {
    if (src.vt != (VT_ARRAY | VT_VARIANT)) {
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    }
    Check(VariantCopy(&dest, &src));
}

// The SAFEARRAY index vector of MFC's long indices.
std::vector<LONG> Indices(const SAFEARRAY* psa, const long* indices) {
    if (!psa || !indices) {
        AfxThrowOleException(E_INVALIDARG);
    }
    UINT dims = SafeArrayGetDim(const_cast<SAFEARRAY*>(psa));
    std::vector<LONG> out(dims);
    for (UINT d = 0; d < dims; ++d) {
        if (indices[d] < INT32_MIN || indices[d] > INT32_MAX) {
            AfxThrowOleException(DISP_E_BADINDEX);
        }
        out[d] = static_cast<LONG>(indices[d]);
    }
    return out;
}

}  // namespace

COleSafeArray::COleSafeArray(const VARIANT& src) {
    VariantInit(this);
    CopyArray(*this, src);
}

COleSafeArray::COleSafeArray(const COleSafeArray& src) : tagVARIANT() {
    VariantInit(this);
    Check(VariantCopy(this, &src));
}

COleSafeArray::COleSafeArray(COleSafeArray&& src) noexcept : tagVARIANT(src) {
    VariantInit(&src);
}

COleSafeArray& COleSafeArray::operator=(const VARIANT& src) {
    CopyArray(*this, src);
    return *this;
}

COleSafeArray& COleSafeArray::operator=(const COleSafeArray& src) {
    Check(VariantCopy(this, &src));
    return *this;
}

COleSafeArray& COleSafeArray::operator=(COleSafeArray&& src) noexcept {
    if (this != &src) {
        VariantClear(this);
        static_cast<tagVARIANT&>(*this) = src;
        VariantInit(&src);
    }
    return *this;
}

void COleSafeArray::Create(VARTYPE vtElement, DWORD dims, const DWORD* elements) {
    if (!elements || dims == 0) {
        AfxThrowOleException(E_INVALIDARG);
    }
    std::vector<SAFEARRAYBOUND> bounds(dims);
    for (DWORD d = 0; d < dims; ++d) {
        bounds[d] = SAFEARRAYBOUND{elements[d], 0};
    }
    Create(vtElement, dims, bounds.data());
}

void COleSafeArray::Create(VARTYPE vtElement, DWORD dims, const SAFEARRAYBOUND* bounds) {
    SAFEARRAY* psa = SafeArrayCreate(vtElement, dims, bounds);
    if (!psa) {
        AfxThrowOleException(E_INVALIDARG);
    }
    VariantClear(this);
    vt = VT_ARRAY | VT_VARIANT;
    parray = psa;
}

void COleSafeArray::Attach(VARIANT& src) {
    if (src.vt != (VT_ARRAY | VT_VARIANT)) {
        AfxThrowOleException(DISP_E_TYPEMISMATCH);
    }
    VariantClear(this);
    static_cast<tagVARIANT&>(*this) = src;
    VariantInit(&src);
}

VARIANT COleSafeArray::Detach() {
    VARIANT out = *this;
    VariantInit(this);
    return out;
}

DWORD COleSafeArray::GetDim() const {
    return IsArray() ? SafeArrayGetDim(parray) : 0;
}

void COleSafeArray::GetLBound(DWORD dim, long* bound) const {
    if (!bound) {
        AfxThrowOleException(E_POINTER);
    }
    LONG b = 0;
    Check(IsArray() ? SafeArrayGetLBound(parray, dim, &b) : E_INVALIDARG);
    *bound = b;
}

void COleSafeArray::GetUBound(DWORD dim, long* bound) const {
    if (!bound) {
        AfxThrowOleException(E_POINTER);
    }
    LONG b = 0;
    Check(IsArray() ? SafeArrayGetUBound(parray, dim, &b) : E_INVALIDARG);
    *bound = b;
}

void COleSafeArray::GetElement(const long* indices, void* pv) const {
    std::vector<LONG> idx = Indices(IsArray() ? parray : nullptr, indices);
    Check(SafeArrayGetElement(parray, idx.data(), pv));
}

void COleSafeArray::PutElement(const long* indices, void* pv) {
    std::vector<LONG> idx = Indices(IsArray() ? parray : nullptr, indices);
    Check(SafeArrayPutElement(parray, idx.data(), pv));
}
