#pragma once

// COleSafeArray: a VARIANT holding a SAFEARRAY of VARIANTs (MFC's class),
// owning it. Index vectors are in the order of the bounds (row, column for
// a 2-D array). Members that fail throw COleException. Not thread-safe.

#include "platform/com/COleException.h"
#include "platform/com/SafeArray.h"
#include "platform/com/Variant.h"

class COM_API COleSafeArray : public tagVARIANT {
public:
    COleSafeArray() { VariantInit(this); }
    // A copy of src, which must hold an array (COleException otherwise).
    explicit COleSafeArray(const VARIANT& src);
    COleSafeArray(const COleSafeArray& src);
    COleSafeArray(COleSafeArray&& src) noexcept;
    ~COleSafeArray() { VariantClear(this); }
    COleSafeArray& operator=(const VARIANT& src);
    COleSafeArray& operator=(const COleSafeArray& src);
    COleSafeArray& operator=(COleSafeArray&& src) noexcept;

    // A new array of VARIANTs with dims dimensions of elements[i] elements,
    // each from index 0 (or with the bounds given).
    void Create(VARTYPE vtElement, DWORD dims, const DWORD* elements);
    void Create(VARTYPE vtElement, DWORD dims, const SAFEARRAYBOUND* bounds);
    // Takes over src's array (src becomes VT_EMPTY); COleException when src
    // holds no array.
    void Attach(VARIANT& src);
    // Hands the array to the caller as a VARIANT; this becomes VT_EMPTY.
    VARIANT Detach();
    void Clear() { VariantClear(this); }
    // True when an array is held.
    bool IsArray() const { return vt == (VT_ARRAY | VT_VARIANT) && parray != nullptr; }

    DWORD GetDim() const;
    // Bounds of dimension dim (1-based).
    void GetLBound(DWORD dim, long* bound) const;
    void GetUBound(DWORD dim, long* bound) const;
    // The element at indices into *(VARIANT*)pv (overwritten, not cleared).
    void GetElement(const long* indices, void* pv) const;
    // Replaces the element at indices with a copy of *(const VARIANT*)pv.
    void PutElement(const long* indices, void* pv);

    operator LPVARIANT() { return this; }         // NOLINT: like MFC
    operator LPCVARIANT() const { return this; }  // NOLINT
};
