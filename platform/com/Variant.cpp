#include "platform/com/Variant.h"

#include "platform/com/ComInterfaces.h"
#include "platform/com/SafeArray.h"
#include "platform/com/VariantKinds_p.h"

namespace com {

bool IsKnownKind(VARTYPE vt) {
    if (vt == (VT_ARRAY | VT_VARIANT)) {
        return true;
    }
    VARTYPE base = vt & VT_TYPEMASK;
    if ((vt & ~(VT_TYPEMASK | VT_BYREF)) != 0) {
        return false;
    }
    switch (base) {
        case VT_EMPTY:
        case VT_NULL:
            return (vt & VT_BYREF) == 0;
        case VT_VARIANT:
            return (vt & VT_BYREF) != 0;
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_DATE:
        case VT_BSTR:
        case VT_DISPATCH:
        case VT_ERROR:
        case VT_BOOL:
        case VT_UNKNOWN:
        case VT_INT:
            return true;
        default:
            return false;
    }
}

VARIANT MissingArgument() {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_ERROR;
    v.scode = DISP_E_PARAMNOTFOUND;
    return v;
}

bool IsMissing(const VARIANT& v) {
    return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND;
}

}  // namespace com

void VariantInit(VARIANTARG* v) {
    if (v) {
        v->vt = VT_EMPTY;
        v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
        v->llVal = 0;
    }
}

HRESULT VariantClear(VARIANTARG* v) {
    if (!v) {
        return E_INVALIDARG;
    }
    if (!com::IsKnownKind(v->vt)) {
        return DISP_E_BADVARTYPE;
    }
    switch (v->vt) {
        case VT_BSTR:
            SysFreeString(v->bstrVal);
            break;
        case VT_DISPATCH:
            if (v->pdispVal) {
                v->pdispVal->Release();
            }
            break;
        case VT_UNKNOWN:
            if (v->punkVal) {
                v->punkVal->Release();
            }
            break;
        case VT_ARRAY | VT_VARIANT:
            SafeArrayDestroy(v->parray);
            break;
        default:
            break;  // plain values and VT_BYREF forms own nothing
    }
    VariantInit(v);
    return S_OK;
}

namespace {

// A deep copy of src into *out (out holds nothing yet).
HRESULT CopyValue(VARIANT* out, const VARIANT* src) {
    VariantInit(out);
    switch (src->vt) {
        case VT_BSTR:
            out->bstrVal = src->bstrVal
                               ? SysAllocStringLen(src->bstrVal, SysStringByteLen(src->bstrVal))
                               : nullptr;
            if (src->bstrVal && !out->bstrVal) {
                return E_OUTOFMEMORY;
            }
            break;
        case VT_DISPATCH:
            out->pdispVal = src->pdispVal;
            if (out->pdispVal) {
                out->pdispVal->AddRef();
            }
            break;
        case VT_UNKNOWN:
            out->punkVal = src->punkVal;
            if (out->punkVal) {
                out->punkVal->AddRef();
            }
            break;
        case VT_ARRAY | VT_VARIANT: {
            out->parray = nullptr;
            if (src->parray) {
                HRESULT hr = SafeArrayCopy(src->parray, &out->parray);
                if (FAILED(hr)) {
                    return hr;
                }
            }
            break;
        }
        default:
            out->llVal = src->llVal;
            break;
    }
    out->vt = src->vt;
    return S_OK;
}

// The value a VT_BYREF variant points to, as a new variant in *out.
HRESULT Dereference(VARIANT* out, const VARIANT* src) {
    VariantInit(out);
    if (!src->byref) {
        return E_INVALIDARG;
    }
    VARIANT value;
    VariantInit(&value);
    value.vt = src->vt & ~VT_BYREF;
    switch (value.vt) {
        case VT_VARIANT:
            // One level only: a reference to a reference is refused.
            if (src->pvarVal->vt & VT_BYREF) {
                return E_INVALIDARG;
            }
            if (!com::IsKnownKind(src->pvarVal->vt)) {
                return DISP_E_BADVARTYPE;
            }
            return CopyValue(out, src->pvarVal);
        case VT_I2:
            value.iVal = *src->piVal;
            break;
        case VT_I4:
            value.lVal = *src->plVal;
            break;
        case VT_INT:
            value.intVal = *src->pintVal;
            break;
        case VT_R4:
            value.fltVal = *src->pfltVal;
            break;
        case VT_R8:
            value.dblVal = *src->pdblVal;
            break;
        case VT_DATE:
            value.date = *src->pdate;
            break;
        case VT_BOOL:
            value.boolVal = *src->pboolVal;
            break;
        case VT_ERROR:
            value.scode = *src->pscode;
            break;
        case VT_BSTR:
            value.bstrVal = *src->pbstrVal;
            break;
        case VT_DISPATCH:
            value.pdispVal = *src->ppdispVal;
            break;
        case VT_UNKNOWN:
            value.punkVal = *src->ppunkVal;
            break;
        default:
            return DISP_E_BADVARTYPE;
    }
    return CopyValue(out, &value);
}

// Puts a freshly made value into dest, clearing what dest held; on failure
// drops the value and leaves dest alone.
HRESULT Replace(VARIANT* dest, HRESULT made, VARIANT& value) {
    if (FAILED(made)) {
        VariantClear(&value);
        return made;
    }
    VariantClear(dest);
    *dest = value;
    return S_OK;
}

}  // namespace

HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src) {
    if (!dest || !src) {
        return E_INVALIDARG;
    }
    if (dest == src) {
        return S_OK;
    }
    if (!com::IsKnownKind(src->vt)) {
        return DISP_E_BADVARTYPE;
    }
    // Copy first: src may live inside what dest owns.
    VARIANT copy;
    return Replace(dest, CopyValue(&copy, src), copy);
}

HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src) {
    if (!dest || !src) {
        return E_INVALIDARG;
    }
    if (!com::IsKnownKind(src->vt)) {
        return DISP_E_BADVARTYPE;
    }
    if ((src->vt & VT_BYREF) == 0) {
        return VariantCopy(dest, src);
    }
    VARIANT value;
    return Replace(dest, Dereference(&value, src), value);
}
