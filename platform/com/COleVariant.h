#pragma once

// COleVariant: a VARIANT that owns its value (MFC's class). Copies are deep,
// destruction clears. It is a VARIANT, so its address goes wherever a
// VARIANT* is asked for. Not thread-safe (a value type).

#include <string>

#include "platform/com/COleException.h"
#include "platform/com/Variant.h"

class COM_API COleVariant : public tagVARIANT {
public:
    COleVariant() { VariantInit(this); }
    COleVariant(const VARIANT& src);  // NOLINT: implicit like MFC
    COleVariant(const COleVariant& src);
    COleVariant(COleVariant&& src) noexcept;
    // VT_BSTR with the text (empty text for null).
    COleVariant(LPCTSTR text);             // NOLINT
    COleVariant(const CString& text);      // NOLINT
    COleVariant(const std::string& text);  // NOLINT
    // VT_I4, VT_BOOL (non-zero is VARIANT_TRUE) or VT_ERROR.
    COleVariant(long value, VARTYPE vtSrc = VT_I4);  // NOLINT
    COleVariant(int value, VARTYPE vtSrc = VT_I4);   // NOLINT
    // VT_I2 or VT_BOOL.
    COleVariant(short value, VARTYPE vtSrc = VT_I2);  // NOLINT
    COleVariant(float value);                         // NOLINT
    // VT_R8 or VT_DATE.
    COleVariant(double value, VARTYPE vtSrc = VT_R8);  // NOLINT
    ~COleVariant() { VariantClear(this); }

    COleVariant& operator=(const VARIANT& src);
    COleVariant& operator=(const COleVariant& src);
    COleVariant& operator=(COleVariant&& src) noexcept;
    COleVariant& operator=(LPCTSTR text);
    COleVariant& operator=(long value);

    void Clear() { VariantClear(this); }
    // Converts in place (or from src into this); throws COleException when
    // the value does not convert.
    void ChangeType(VARTYPE vtNew, LPVARIANT src = nullptr);
    // Takes over src's value; src becomes VT_EMPTY.
    void Attach(VARIANT& src);
    // Hands the value to the caller (who clears it); this becomes VT_EMPTY.
    VARIANT Detach();

    operator LPVARIANT() { return this; }         // NOLINT: like MFC
    operator LPCVARIANT() const { return this; }  // NOLINT
};
