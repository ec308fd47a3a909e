#pragma once

// VARIANT: one automation value, its kind in vt and the value in the union
// member of that kind. The kinds handled here: VT_EMPTY, VT_NULL, VT_I2,
// VT_I4, VT_INT, VT_R4, VT_R8, VT_DATE, VT_BSTR, VT_DISPATCH, VT_UNKNOWN,
// VT_ERROR, VT_BOOL, VT_ARRAY | VT_VARIANT (a SAFEARRAY of VARIANTs) and
// VT_BYREF forms of them. A VARIANT owns its BSTR, its array and one
// reference of its interface pointer; VariantClear releases them.
// COleVariant is the owning C++ wrapper. Any thread.

#include "platform/com/Bstr.h"
#include "platform/com/ComTypes.h"

struct IUnknown;
struct IDispatch;
struct tagSAFEARRAY;
using SAFEARRAY = tagSAFEARRAY;
using LPSAFEARRAY = SAFEARRAY*;

struct tagVARIANT {
    VARTYPE vt;
    WORD wReserved1;
    WORD wReserved2;
    WORD wReserved3;
    union {
        LONGLONG llVal;
        LONG lVal;
        BYTE bVal;
        SHORT iVal;
        FLOAT fltVal;
        DOUBLE dblVal;
        VARIANT_BOOL boolVal;
        SCODE scode;
        DATE date;
        BSTR bstrVal;
        IUnknown* punkVal;
        IDispatch* pdispVal;
        SAFEARRAY* parray;
        INT intVal;
        // VT_BYREF forms: the value lives elsewhere and is not owned.
        SHORT* piVal;
        LONG* plVal;
        FLOAT* pfltVal;
        DOUBLE* pdblVal;
        VARIANT_BOOL* pboolVal;
        SCODE* pscode;
        DATE* pdate;
        BSTR* pbstrVal;
        IUnknown** ppunkVal;
        IDispatch** ppdispVal;
        SAFEARRAY** pparray;
        tagVARIANT* pvarVal;
        INT* pintVal;
        void* byref;
    };
};
using VARIANT = tagVARIANT;
using VARIANTARG = VARIANT;
using LPVARIANT = VARIANT*;
using LPCVARIANT = const VARIANT*;
using LPVARIANTARG = VARIANT*;

#define V_VT(v) ((v)->vt)
#define V_I2(v) ((v)->iVal)
#define V_I4(v) ((v)->lVal)
#define V_INT(v) ((v)->intVal)
#define V_R4(v) ((v)->fltVal)
#define V_R8(v) ((v)->dblVal)
#define V_DATE(v) ((v)->date)
#define V_BSTR(v) ((v)->bstrVal)
#define V_DISPATCH(v) ((v)->pdispVal)
#define V_UNKNOWN(v) ((v)->punkVal)
#define V_ERROR(v) ((v)->scode)
#define V_BOOL(v) ((v)->boolVal)
#define V_ARRAY(v) ((v)->parray)
#define V_VARIANTREF(v) ((v)->pvarVal)

// Makes v VT_EMPTY without looking at what it held.
COM_API void VariantInit(VARIANTARG* v);
// Releases what v owns and makes it VT_EMPTY. S_OK, or DISP_E_BADVARTYPE for
// a kind outside the list above (v is then left as it was).
COM_API HRESULT VariantClear(VARIANTARG* v);
// Clears dest and makes it a deep copy of src (BSTR and array copied,
// interface referenced). dest == src is allowed.
COM_API HRESULT VariantCopy(VARIANTARG* dest, const VARIANTARG* src);
// As VariantCopy, but a VT_BYREF source is copied as the value it points to.
COM_API HRESULT VariantCopyInd(VARIANT* dest, const VARIANTARG* src);
// Converts src to kind vt into dest (dest == src allowed), as OLE does:
// numbers round half to even ("1.5" and 2.5 become 2), text is read and
// written in the en-US form ("1,000.5", "True"), dates convert to and from
// doubles (days since 1899-12-30), a dispatch value gives its DISPID_VALUE
// property. Returns S_OK, DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW or
// DISP_E_BADVARTYPE; on failure dest is unchanged.
COM_API HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags,
                                  VARTYPE vt);
COM_API HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID lcid,
                                    USHORT flags, VARTYPE vt);

namespace com {

// A calendar date and time of day (no time zone).
struct DateParts {
    int year = 1899;
    int month = 12;
    int day = 30;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The DATE of parts; false for a date outside years 100..9999 or fields out
// of range.
COM_API bool DateFromParts(const DateParts& parts, DATE& out);
// The parts of a DATE, rounded to the second; false for a value outside
// years 100..9999 (or not a number).
COM_API bool PartsFromDate(DATE date, DateParts& out);

// A VT_ERROR VARIANT with DISP_E_PARAMNOTFOUND: the value of an optional
// argument that is left out.
COM_API VARIANT MissingArgument();
// True for that value.
COM_API bool IsMissing(const VARIANT& v);

}  // namespace com
