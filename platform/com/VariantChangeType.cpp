// VariantChangeType: the coercions between the variant kinds of the layer,
// with OLE's rules (rounding half to even, the en-US text forms).

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/com/ComInterfaces.h"
#include "platform/com/SafeArray.h"
#include "platform/com/VariantDate_p.h"
#include "platform/com/VariantKinds_p.h"

namespace {

constexpr double kMinDate = -657434.0;
constexpr double kMaxDate = 2958466.0;

bool IsTarget(VARTYPE vt) {
    switch (vt) {
        case VT_EMPTY:
        case VT_NULL:
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_R4:
        case VT_R8:
        case VT_DATE:
        case VT_BSTR:
        case VT_BOOL:
        case VT_ERROR:
        case VT_DISPATCH:
        case VT_UNKNOWN:
        case VT_ARRAY | VT_VARIANT:
            return true;
        default:
            return false;
    }
}

// Round half to even, as OLE rounds floating values into integers.
double RoundHalfEven(double x) {
    double r = std::floor(x);
    double diff = x - r;
    if (diff > 0.5 || (diff == 0.5 && std::fmod(r, 2.0) != 0.0)) {
        r += 1.0;
    }
    return r;
}

// A number read from a variant: exact integers stay integers.
struct Number {
    bool integral = true;
    long long i = 0;
    double d = 0.0;
    double AsDouble() const { return integral ? static_cast<double>(i) : d; }
};

std::string Trim(std::string_view s) {
    std::size_t b = 0;
    std::size_t e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) {
        ++b;
    }
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) {
        --e;
    }
    return std::string(s.substr(b, e - b));
}

// "&H1F" and "&O17": integers of up to 32 bits in hex or octal. Returns
// false when the text is not of that form; overflow set when too long.
bool ParseRadix(const std::string& s, unsigned long long& value, bool& overflow) {
    if (s.size() < 3 || s[0] != '&') {
        return false;
    }
    char kind = static_cast<char>(s[1] | 0x20);
    int base = kind == 'h' ? 16 : kind == 'o' ? 8 : 0;
    if (base == 0) {
        return false;
    }
    const char* first = s.data() + 2;
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, value, base);
    if (ptr != last) {
        return false;
    }
    overflow = ec == std::errc::result_out_of_range || value > 0xFFFFFFFFull;
    return ec == std::errc() || ec == std::errc::result_out_of_range;
}

// A decimal number in the en-US form: blanks around, a sign, digits with ","
// between groups, a "." fraction and an exponent.
HRESULT ParseDecimal(const std::string& s, Number& out) {
    std::string clean;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        clean += s[i++];
    }
    bool digits = false;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            digits = true;
        } else if (c == ',' && digits) {
            continue;  // group separator
        } else {
            break;
        }
    }
    bool fraction = false;
    if (i < s.size() && s[i] == '.') {
        clean += s[i++];
        fraction = true;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            clean += s[i];
            digits = true;
        }
    }
    if (!digits) {
        return DISP_E_TYPEMISMATCH;
    }
    bool exponent = false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        clean += 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            clean += s[i++];
        }
        bool expDigits = false;
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
            clean += s[i];
            expDigits = true;
        }
        if (!expDigits) {
            return DISP_E_TYPEMISMATCH;
        }
        exponent = true;
    }
    if (i != s.size()) {
        return DISP_E_TYPEMISMATCH;
    }
    const char* first = clean.data();
    const char* last = clean.data() + clean.size();
    if (!fraction && !exponent) {
        const char* from = first + (clean[0] == '+' ? 1 : 0);
        auto [ptr, ec] = std::from_chars(from, last, out.i);
        if (ec == std::errc() && ptr == last) {
            out.integral = true;
            return S_OK;
        }
    }
    const char* from = first + (clean[0] == '+' ? 1 : 0);
    auto [ptr, ec] = std::from_chars(from, last, out.d);
    if (ec == std::errc::result_out_of_range) {
        return DISP_E_OVERFLOW;
    }
    if (ec != std::errc() || ptr != last) {
        return DISP_E_TYPEMISMATCH;
    }
    out.integral = false;
    return S_OK;
}

bool EqualsNoCase(const std::string& a, const char* b) {
    std::size_t n = 0;
    for (; b[n] != '\0'; ++n) {
        if (n >= a.size() || (a[n] | 0x20) != (b[n] | 0x20)) {
            return false;
        }
    }
    return n == a.size();
}

// The number a text stands for when converted to vt.
HRESULT NumberFromText(BSTR text, VARTYPE vt, Number& out) {
    std::string s = Trim(com::StringFromBstr(text));
    if (vt == VT_BOOL) {
        if (EqualsNoCase(s, "True")) {
            out = Number{true, -1, 0.0};
            return S_OK;
        }
        if (EqualsNoCase(s, "False")) {
            out = Number{true, 0, 0.0};
            return S_OK;
        }
    }
    if (vt == VT_DATE) {
        DATE date = 0;
        if (!com::ParseDateText(s, date)) {
            return DISP_E_TYPEMISMATCH;
        }
        out = Number{false, 0, date};
        return S_OK;
    }
    unsigned long long radix = 0;
    bool overflow = false;
    if (ParseRadix(s, radix, overflow)) {
        if (overflow) {
            return DISP_E_OVERFLOW;
        }
        // The digits are a two's-complement word of the target's width.
        if (vt == VT_I2 && radix <= 0xFFFF) {
            out = Number{true, static_cast<std::int16_t>(radix), 0.0};
        } else {
            out = Number{true, static_cast<std::int32_t>(radix), 0.0};
        }
        return S_OK;
    }
    return ParseDecimal(s, out);
}

// The number held by a variant of a numeric kind (or text, for vt).
HRESULT NumberFromVariant(const VARIANT& v, VARTYPE vt, Number& out) {
    switch (v.vt) {
        case VT_EMPTY:
            out = Number{};
            return S_OK;
        case VT_I2:
            out = Number{true, v.iVal, 0.0};
            return S_OK;
        case VT_I4:
            out = Number{true, v.lVal, 0.0};
            return S_OK;
        case VT_INT:
            out = Number{true, v.intVal, 0.0};
            return S_OK;
        case VT_BOOL:
            out = Number{true, v.boolVal ? -1 : 0, 0.0};
            return S_OK;
        case VT_R4:
            out = Number{false, 0, static_cast<double>(v.fltVal)};
            return S_OK;
        case VT_R8:
            out = Number{false, 0, v.dblVal};
            return S_OK;
        case VT_DATE:
            out = Number{false, 0, v.date};
            return S_OK;
        case VT_BSTR:
            return NumberFromText(v.bstrVal, vt, out);
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

HRESULT IntegerInRange(const Number& n, long long lo, long long hi, long long& out) {
    if (n.integral) {
        if (n.i < lo || n.i > hi) {
            return DISP_E_OVERFLOW;
        }
        out = n.i;
        return S_OK;
    }
    if (!std::isfinite(n.d)) {
        return DISP_E_OVERFLOW;
    }
    double r = RoundHalfEven(n.d);
    if (r < static_cast<double>(lo) || r > static_cast<double>(hi)) {
        return DISP_E_OVERFLOW;
    }
    out = static_cast<long long>(r);
    return S_OK;
}

std::string FormatDouble(double d, int precision) {
    if (std::isnan(d)) {
        return "NaN";
    }
    if (std::isinf(d)) {
        return d > 0 ? "Infinity" : "-Infinity";
    }
    char buffer[64];
    auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, d, std::chars_format::general, precision);
    std::string s(buffer, ec == std::errc() ? ptr : buffer);
    for (auto& c : s) {
        if (c == 'e') {
            c = 'E';
        }
    }
    return s;
}

// The text of a variant of a plain kind.
HRESULT TextFromVariant(const VARIANT& v, USHORT flags, std::string& out) {
    switch (v.vt) {
        case VT_EMPTY:
            out.clear();
            return S_OK;
        case VT_I2:
            out = std::to_string(v.iVal);
            return S_OK;
        case VT_I4:
            out = std::to_string(v.lVal);
            return S_OK;
        case VT_INT:
            out = std::to_string(v.intVal);
            return S_OK;
        case VT_R4:
            out = FormatDouble(static_cast<double>(v.fltVal), 7);
            return S_OK;
        case VT_R8:
            out = FormatDouble(v.dblVal, 15);
            return S_OK;
        case VT_DATE:
            out = com::FormatDateText(v.date);
            return out.empty() ? DISP_E_OVERFLOW : S_OK;
        case VT_BOOL:
            if (flags & VARIANT_ALPHABOOL) {
                out = v.boolVal ? "True" : "False";
            } else {
                out = v.boolVal ? "-1" : "0";
            }
            return S_OK;
        default:
            return DISP_E_TYPEMISMATCH;
    }
}

// Writes number n as kind vt into out.
HRESULT StoreNumber(const Number& n, VARTYPE vt, VARIANT& out) {
    long long i = 0;
    HRESULT hr = S_OK;
    switch (vt) {
        case VT_I2:
            hr = IntegerInRange(n, INT16_MIN, INT16_MAX, i);
            out.iVal = static_cast<SHORT>(i);
            break;
        case VT_I4:
            hr = IntegerInRange(n, INT32_MIN, INT32_MAX, i);
            out.lVal = static_cast<LONG>(i);
            break;
        case VT_INT:
            hr = IntegerInRange(n, INT32_MIN, INT32_MAX, i);
            out.intVal = static_cast<INT>(i);
            break;
        case VT_R4: {
            double d = n.AsDouble();
            if (std::isfinite(d) && std::fabs(d) > static_cast<double>(FLT_MAX)) {
                return DISP_E_OVERFLOW;
            }
            out.fltVal = static_cast<float>(d);
            break;
        }
        case VT_R8:
            out.dblVal = n.AsDouble();
            break;
        case VT_DATE: {
            double d = n.AsDouble();
            if (!(d >= kMinDate && d < kMaxDate)) {
                return DISP_E_OVERFLOW;
            }
            out.date = d;
            break;
        }
        case VT_BOOL:
            out.boolVal = n.AsDouble() != 0.0 ? VARIANT_TRUE : VARIANT_FALSE;
            break;
        default:
            return DISP_E_TYPEMISMATCH;
    }
    if (SUCCEEDED(hr)) {
        out.vt = vt;
    }
    return hr;
}

HRESULT Convert(const VARIANT& in, VARTYPE vt, USHORT flags, VARIANT& out, int depth);

// The DISPID_VALUE property of a dispatch value, converted to vt.
HRESULT ConvertDispatchValue(IDispatch* dispatch, VARTYPE vt, USHORT flags, VARIANT& out,
                             int depth) {
    if (!dispatch || (flags & VARIANT_NOVALUEPROP) || depth > 0) {
        return DISP_E_TYPEMISMATCH;
    }
    DISPPARAMS none;
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = dispatch->Invoke(DISPID_VALUE, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_PROPERTYGET,
                                  &none, &value, nullptr, nullptr);
    if (FAILED(hr)) {
        VariantClear(&value);
        return DISP_E_TYPEMISMATCH;
    }
    hr = Convert(value, vt, flags, out, depth + 1);
    VariantClear(&value);
    return hr;
}

HRESULT Convert(const VARIANT& in, VARTYPE vt, USHORT flags, VARIANT& out, int depth) {
    VariantInit(&out);
    if (in.vt == vt) {
        return VariantCopy(&out, &in);
    }
    if (vt == VT_EMPTY) {
        return S_OK;
    }
    if (in.vt == VT_EMPTY) {
        switch (vt) {
            case VT_NULL:
            case VT_DISPATCH:
            case VT_UNKNOWN:
                out.vt = vt;  // null pointers
                return S_OK;
            case VT_BSTR:
                out.bstrVal = SysAllocString("");
                out.vt = VT_BSTR;
                return S_OK;
            default:
                break;  // numbers: zero, below
        }
    }
    if (in.vt == VT_NULL || vt == VT_NULL || (in.vt & VT_ARRAY) || (vt & VT_ARRAY)) {
        return DISP_E_TYPEMISMATCH;
    }
    if (in.vt == VT_DISPATCH) {
        if (vt == VT_UNKNOWN) {
            out.punkVal = in.pdispVal;
            if (out.punkVal) {
                out.punkVal->AddRef();
            }
            out.vt = VT_UNKNOWN;
            return S_OK;
        }
        return ConvertDispatchValue(in.pdispVal, vt, flags, out, depth);
    }
    if (in.vt == VT_UNKNOWN) {
        if (vt != VT_DISPATCH || !in.punkVal) {
            return DISP_E_TYPEMISMATCH;
        }
        void* p = nullptr;
        if (FAILED(in.punkVal->QueryInterface(IID_IDispatch, &p))) {
            return DISP_E_TYPEMISMATCH;
        }
        out.pdispVal = static_cast<IDispatch*>(p);
        out.vt = VT_DISPATCH;
        return S_OK;
    }
    if (vt == VT_DISPATCH || vt == VT_UNKNOWN) {
        return DISP_E_TYPEMISMATCH;
    }
    // An error code converts to and from the 32-bit integers only.
    if (in.vt == VT_ERROR || vt == VT_ERROR) {
        if (in.vt == VT_ERROR && (vt == VT_I4 || vt == VT_INT)) {
            out.lVal = in.scode;
            out.vt = vt;
            return S_OK;
        }
        if (vt == VT_ERROR && (in.vt == VT_I4 || in.vt == VT_INT || in.vt == VT_I2)) {
            out.scode = in.vt == VT_I2 ? in.iVal : in.lVal;
            out.vt = VT_ERROR;
            return S_OK;
        }
        return DISP_E_TYPEMISMATCH;
    }
    if (vt == VT_BSTR) {
        std::string text;
        HRESULT hr = TextFromVariant(in, flags, text);
        if (FAILED(hr)) {
            return hr;
        }
        out.bstrVal = com::BstrFromString(text);
        if (!out.bstrVal) {
            return E_OUTOFMEMORY;
        }
        out.vt = VT_BSTR;
        return S_OK;
    }
    Number n;
    HRESULT hr = NumberFromVariant(in, vt, n);
    if (FAILED(hr)) {
        return hr;
    }
    return StoreNumber(n, vt, out);
}

}  // namespace

HRESULT VariantChangeTypeEx(VARIANTARG* dest, const VARIANTARG* src, LCID /*lcid*/, USHORT flags,
                            VARTYPE vt) {
    if (!dest || !src) {
        return E_INVALIDARG;
    }
    if (!com::IsKnownKind(src->vt) || !IsTarget(vt)) {
        return DISP_E_BADVARTYPE;
    }
    VARIANT value;
    VariantInit(&value);
    HRESULT hr = VariantCopyInd(&value, src);
    if (FAILED(hr)) {
        return hr;
    }
    VARIANT result;
    hr = Convert(value, vt, flags, result, 0);
    VariantClear(&value);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    VariantClear(dest);
    *dest = result;
    return S_OK;
}

HRESULT VariantChangeType(VARIANTARG* dest, const VARIANTARG* src, USHORT flags, VARTYPE vt) {
    return VariantChangeTypeEx(dest, src, LOCALE_USER_DEFAULT, flags, vt);
}
