#pragma once

// SAFEARRAY of VARIANTs with one or more dimensions, each with its own lower
// bound (Excel's Value2 of a range is a rows x columns array from (1, 1)).
// Index vectors list one index per dimension in the order of the bounds given
// to SafeArrayCreate (rows first for Value2). The array owns its elements.
// Not thread-safe (one owner at a time).

#include "platform/com/Variant.h"

struct SAFEARRAYBOUND {
    ULONG cElements;
    LONG lLbound;
};

// A new array of element kind vt (only VT_VARIANT), dims dimensions (1..8)
// with the bounds given, every element VT_EMPTY. Null for another kind, a bad
// dimension count or more than 16 Mi elements.
COM_API SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT dims, const SAFEARRAYBOUND* bounds);
// Frees the array and its elements; S_OK, E_INVALIDARG for null.
COM_API HRESULT SafeArrayDestroy(SAFEARRAY* psa);
// The number of dimensions; 0 for null.
COM_API UINT SafeArrayGetDim(SAFEARRAY* psa);
// Lower and upper bound of dimension dim (1-based); DISP_E_BADINDEX for a
// dimension out of range.
COM_API HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT dim, LONG* bound);
COM_API HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT dim, LONG* bound);
// The element kind (VT_VARIANT).
COM_API HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* vt);
// Copies the element at indices into *(VARIANT*)pv, which must be empty or
// uninitialised (it is overwritten, not cleared). DISP_E_BADINDEX out of bounds.
COM_API HRESULT SafeArrayGetElement(SAFEARRAY* psa, const LONG* indices, void* pv);
// Replaces the element at indices with a copy of *(const VARIANT*)pv.
COM_API HRESULT SafeArrayPutElement(SAFEARRAY* psa, const LONG* indices, void* pv);
// A deep copy into *out.
COM_API HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** out);
