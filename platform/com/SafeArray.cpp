#include "platform/com/SafeArray.h"

#include <new>
#include <vector>

struct tagSAFEARRAY {
    std::vector<SAFEARRAYBOUND> bounds;  // in the order of SafeArrayCreate
    std::vector<VARIANT> data;           // the first dimension varies fastest
};

namespace {

constexpr UINT kMaxDims = 8;
constexpr std::size_t kMaxElements = std::size_t{16} << 20;

// Offset of the element at indices, or -1 when an index is out of bounds.
long long Offset(const SAFEARRAY& sa, const LONG* indices) {
    long long offset = 0;
    long long stride = 1;
    for (std::size_t d = 0; d < sa.bounds.size(); ++d) {
        long long i = static_cast<long long>(indices[d]) - sa.bounds[d].lLbound;
        if (i < 0 || i >= static_cast<long long>(sa.bounds[d].cElements)) {
            return -1;
        }
        offset += i * stride;
        stride *= sa.bounds[d].cElements;
    }
    return offset;
}

}  // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds) {
    if (vt != VT_VARIANT || dims == 0 || dims > kMaxDims || !bounds) {
        return nullptr;
    }
    std::size_t count = 1;
    for (UINT d = 0; d < dims; ++d) {
        // The upper bound must fit a LONG as well.
        if (static_cast<long long>(bounds[d].lLbound) + bounds[d].cElements - 1 > 0x7FFFFFFFLL) {
            return nullptr;
        }
        if (bounds[d].cElements != 0 && count > kMaxElements / bounds[d].cElements) {
            return nullptr;
        }
        count *= bounds[d].cElements;
    }
    auto* sa = new (std::nothrow) SAFEARRAY;
    if (!sa) {
        return nullptr;
    }
    sa->bounds.assign(bounds, bounds + dims);
    VARIANT empty;
    VariantInit(&empty);
    sa->data.assign(count, empty);
    return sa;
}

HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (!psa) {
        return E_INVALIDARG;
    }
    for (auto& v : psa->data) {
        VariantClear(&v);
    }
    delete psa;
    return S_OK;
}

UINT SafeArrayGetDim(SAFEARRAY* psa) {
    return psa ? static_cast<UINT>(psa->bounds.size()) : 0;
}

namespace {

// The bounds of dimension dim (1-based), or null with hr set.
const SAFEARRAYBOUND* Dimension(SAFEARRAY* psa, UINT dim, const LONG* out, HRESULT& hr) {
    if (!psa || !out) {
        hr = E_INVALIDARG;
        return nullptr;
    }
    if (dim == 0 || dim > psa->bounds.size()) {
        hr = DISP_E_BADINDEX;
        return nullptr;
    }
    return &psa->bounds[dim - 1];
}

}  // namespace

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* bound) {
    HRESULT hr = S_OK;
    const SAFEARRAYBOUND* b = Dimension(psa, dim, bound, hr);
    if (b) {
        *bound = b->lLbound;
    }
    return hr;
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* bound) {
    HRESULT hr = S_OK;
    const SAFEARRAYBOUND* b = Dimension(psa, dim, bound, hr);
    if (b) {
        *bound = static_cast<LONG>(static_cast<long long>(b->lLbound) + b->cElements - 1);
    }
    return hr;
}

HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt) {
    if (!psa || !vt) {
        return E_INVALIDARG;
    }
    *vt = VT_VARIANT;
    return S_OK;
}

namespace {

// The element at indices, or null with hr set.
VARIANT* Element(SAFEARRAY* psa, const LONG* indices, const void* pv, HRESULT& hr) {
    if (!psa || !indices || !pv) {
        hr = E_INVALIDARG;
        return nullptr;
    }
    long long offset = Offset(*psa, indices);
    if (offset < 0) {
        hr = DISP_E_BADINDEX;
        return nullptr;
    }
    return &psa->data[static_cast<std::size_t>(offset)];
}

}  // namespace

HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* pv) {
    HRESULT hr = S_OK;
    VARIANT* element = Element(psa, indices, pv, hr);
    if (!element) {
        return hr;
    }
    auto* out = static_cast<VARIANT*>(pv);
    VariantInit(out);
    return VariantCopy(out, element);
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, void* pv) {
    HRESULT hr = S_OK;
    VARIANT* element = Element(psa, indices, pv, hr);
    return element ? VariantCopy(element, static_cast<VARIANT*>(pv)) : hr;
}

HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out) {
    if (!psa || !out) {
        return E_INVALIDARG;
    }
    *out = nullptr;
    SAFEARRAY* copy =
        SafeArrayCreate(VT_VARIANT, static_cast<UINT>(psa->bounds.size()), psa->bounds.data());
    if (!copy) {
        return E_OUTOFMEMORY;
    }
    for (std::size_t i = 0; i < psa->data.size(); ++i) {
        HRESULT hr = VariantCopy(&copy->data[i], &psa->data[i]);
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *out = copy;
    return S_OK;
}
