// Values: the coercion table of VariantChangeType, copy and clear ownership,
// BSTR texts, dates, and two-dimensional safe arrays.

#include <cmath>
#include <limits>

#include "platform/com/tests/ComTestSupport.h"
#include "platform/com/tests/TestServer.h"

namespace comtest {
namespace {

// Equal kind and value (texts by content).
bool Same(const VARIANT& a, const VARIANT& b) {
    if (a.vt != b.vt) {
        return false;
    }
    switch (a.vt) {
        case VT_EMPTY:
        case VT_NULL:
            return true;
        case VT_I2:
            return a.iVal == b.iVal;
        case VT_I4:
        case VT_INT:
            return a.lVal == b.lVal;
        case VT_R4:
            return a.fltVal == b.fltVal;
        case VT_R8:
            return a.dblVal == b.dblVal;
        case VT_DATE:
            return std::fabs(a.date - b.date) < 1e-9;
        case VT_BOOL:
            return a.boolVal == b.boolVal;
        case VT_ERROR:
            return a.scode == b.scode;
        case VT_BSTR:
            return com::StringFromBstr(a.bstrVal) == com::StringFromBstr(b.bstrVal);
        default:
            return false;
    }
}

std::string Show(const VARIANT& v) {
    COleVariant text;
    if (FAILED(VariantChangeType(&text, &v, VARIANT_ALPHABOOL, VT_BSTR))) {
        return "vt " + std::to_string(v.vt);
    }
    return "vt " + std::to_string(v.vt) + " \"" + com::StringFromBstr(text.bstrVal) + "\"";
}

struct Coercion {
    const char* name;
    COleVariant from;
    VARTYPE to;
    HRESULT hr;
    COleVariant expected;
    USHORT flags = 0;
};

TEST(VariantChangeTypeTest, CoercionTable) {
    const double kDay = 45292.0;  // 2024-01-01
    const Coercion cases[] = {
        {"text to long", Text("5"), VT_I4, S_OK, I4(5)},
        {"text with blanks", Text("  42 "), VT_I4, S_OK, I4(42)},
        {"text with group separators", Text("1,000"), VT_I4, S_OK, I4(1000)},
        {"negative text", Text("-17"), VT_I4, S_OK, I4(-17)},
        {"hex text", Text("&H1F"), VT_I4, S_OK, I4(31)},
        {"hex text is a 16-bit word for short", Text("&HFFFF"), VT_I2, S_OK, I2(-1)},
        {"octal text", Text("&O17"), VT_I4, S_OK, I4(15)},
        {"exponent text", Text("1e3"), VT_I4, S_OK, I4(1000)},
        {"fraction text rounds", Text("1.9"), VT_I4, S_OK, I4(2)},
        {"text half rounds to even", Text("2.5"), VT_I4, S_OK, I4(2)},
        {"text half rounds up to even", Text("3.5"), VT_I4, S_OK, I4(4)},
        {"not a number", Text("abc"), VT_I4, DISP_E_TYPEMISMATCH, COleVariant()},
        {"empty text", Text(""), VT_I4, DISP_E_TYPEMISMATCH, COleVariant()},
        {"trailing junk", Text("12x"), VT_I4, DISP_E_TYPEMISMATCH, COleVariant()},
        {"text beyond long", Text("3000000000"), VT_I4, DISP_E_OVERFLOW, COleVariant()},
        {"text to double", Text("1,234.5"), VT_R8, S_OK, R8(1234.5)},
        {"double 1.9 to long", R8(1.9), VT_I4, S_OK, I4(2)},
        {"double 2.5 to long", R8(2.5), VT_I4, S_OK, I4(2)},
        {"double 0.5 to long", R8(0.5), VT_I4, S_OK, I4(0)},
        {"double 1.5 to long", R8(1.5), VT_I4, S_OK, I4(2)},
        {"double -2.5 to long", R8(-2.5), VT_I4, S_OK, I4(-2)},
        {"double -1.5 to long", R8(-1.5), VT_I4, S_OK, I4(-2)},
        {"long's top rounds over", R8(2147483647.5), VT_I4, DISP_E_OVERFLOW, COleVariant()},
        {"long's bottom rounds to even", R8(-2147483648.5), VT_I4, S_OK, I4(INT32_MIN)},
        {"short's top rounds over", R8(32767.5), VT_I2, DISP_E_OVERFLOW, COleVariant()},
        {"short rounds to even", R8(32766.5), VT_I2, S_OK, I2(32766)},
        {"long beyond short", I4(70000), VT_I2, DISP_E_OVERFLOW, COleVariant()},
        {"not a number to long", R8(std::nan("")), VT_I4, DISP_E_OVERFLOW, COleVariant()},
        {"double beyond float", R8(1e39), VT_R4, DISP_E_OVERFLOW, COleVariant()},
        {"float to long", R4(2.5f), VT_I4, S_OK, I4(2)},
        {"long to text", I4(5), VT_BSTR, S_OK, Text("5")},
        {"double to text", R8(1.5), VT_BSTR, S_OK, Text("1.5")},
        {"tenth to text", R8(0.1), VT_BSTR, S_OK, Text("0.1")},
        {"large double to text", R8(1e20), VT_BSTR, S_OK, Text("1E+20")},
        {"float to text", R4(0.1f), VT_BSTR, S_OK, Text("0.1")},
        {"true to long", Bool(true), VT_I4, S_OK, I4(-1)},
        {"true to text", Bool(true), VT_BSTR, S_OK, Text("-1")},
        {"true to alpha text", Bool(true), VT_BSTR, S_OK, Text("True"), VARIANT_ALPHABOOL},
        {"text True", Text("True"), VT_BOOL, S_OK, Bool(true)},
        {"text false", Text("false"), VT_BOOL, S_OK, Bool(false)},
        {"text 0 to bool", Text("0"), VT_BOOL, S_OK, Bool(false)},
        {"text 2 to bool", Text("2"), VT_BOOL, S_OK, Bool(true)},
        {"text yes to bool", Text("yes"), VT_BOOL, DISP_E_TYPEMISMATCH, COleVariant()},
        {"zero to bool", I4(0), VT_BOOL, S_OK, Bool(false)},
        {"fraction to bool", R8(0.1), VT_BOOL, S_OK, Bool(true)},
        {"noon to text", Date(kDay + 0.5), VT_BSTR, S_OK, Text("1/1/2024 12:00:00 PM")},
        {"midnight to text", Date(kDay), VT_BSTR, S_OK, Text("1/1/2024")},
        {"time of day 0 to text", Date(0.25), VT_BSTR, S_OK, Text("6:00:00 AM")},
        {"ISO text to date", Text("2024-01-01"), VT_DATE, S_OK, Date(kDay)},
        {"US text to date", Text("1/2/2024 10:00:00 AM"), VT_DATE, S_OK,
         Date(kDay + 1 + 10.0 / 24)},
        {"date text with PM", Text("2024-01-01 1:30 PM"), VT_DATE, S_OK, Date(kDay + 13.5 / 24)},
        {"bad date text", Text("2024-13-01"), VT_DATE, DISP_E_TYPEMISMATCH, COleVariant()},
        {"date to double", Date(kDay + 0.25), VT_R8, S_OK, R8(kDay + 0.25)},
        {"double to date", R8(kDay + 0.75), VT_DATE, S_OK, Date(kDay + 0.75)},
        {"double beyond the calendar", R8(1e7), VT_DATE, DISP_E_OVERFLOW, COleVariant()},
        {"date to long", Date(2.0), VT_I4, S_OK, I4(2)},
        {"empty to long", COleVariant(), VT_I4, S_OK, I4(0)},
        {"empty to text", COleVariant(), VT_BSTR, S_OK, Text("")},
        {"empty to null", COleVariant(), VT_NULL, S_OK, Null()},
        {"null to long", Null(), VT_I4, DISP_E_TYPEMISMATCH, COleVariant()},
        {"missing argument to long", COleVariant(com::MissingArgument()), VT_I4, S_OK,
         I4(static_cast<long>(DISP_E_PARAMNOTFOUND))},
        {"missing argument to text", COleVariant(com::MissingArgument()), VT_BSTR,
         DISP_E_TYPEMISMATCH, COleVariant()},
        {"text to dispatch", Text("x"), VT_DISPATCH, DISP_E_TYPEMISMATCH, COleVariant()},
    };
    for (const auto& c : cases) {
        COleVariant out(7L);
        HRESULT hr = VariantChangeType(&out, &c.from, c.flags, c.to);
        EXPECT_EQ(hr, c.hr) << c.name;
        if (SUCCEEDED(c.hr)) {
            EXPECT_TRUE(Same(out, c.expected)) << c.name << ": got " << Show(out);
        } else {
            EXPECT_TRUE(Same(out, I4(7))) << c.name << ": a failure changes nothing";
        }
    }
}

TEST(VariantChangeTypeTest, InPlaceReferencesAndBadKinds) {
    COleVariant v("12.5");
    ASSERT_EQ(VariantChangeType(&v, &v, 0, VT_R8), S_OK);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, 12.5);

    LONG seven = 7;
    VARIANT ref;
    VariantInit(&ref);
    ref.vt = VT_BYREF | VT_I4;
    ref.plVal = &seven;
    COleVariant text;
    ASSERT_EQ(VariantChangeType(&text, &ref, 0, VT_BSTR), S_OK);
    EXPECT_EQ(com::StringFromBstr(text.bstrVal), "7");

    VARIANT bad;
    VariantInit(&bad);
    bad.vt = 0x7F;
    EXPECT_EQ(VariantChangeType(&text, &bad, 0, VT_I4), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantClear(&bad), DISP_E_BADVARTYPE);
    EXPECT_EQ(VariantChangeType(&text, &v, 0, 0x7F), DISP_E_BADVARTYPE);
}

// An object whose DISPID_VALUE property gives 42.
class CValueObject : public com::CDispatchObject {
public:
    long Value() const { return 42; }
    const com::CDispatchTable& GetDispatchTable() const override {
        static const com::CDispatchTable table(
            "_DValue", IID_NULL,
            {com::DispGetSet("Value", DISPID_VALUE, &CValueObject::Value, nullptr)});
        return table;
    }
};

TEST(VariantChangeTypeTest, DispatchConvertsThroughItsValueProperty) {
    CComPtr<IDispatch> object = com::CreateObject<CValueObject>(com::ProcessModule());
    COleVariant v = com::ToVariant(object.p);
    COleVariant out;
    ASSERT_EQ(VariantChangeType(&out, &v, 0, VT_BSTR), S_OK);
    EXPECT_EQ(com::StringFromBstr(out.bstrVal), "42");
    EXPECT_EQ(VariantChangeType(&out, &v, VARIANT_NOVALUEPROP, VT_I4), DISP_E_TYPEMISMATCH);
}

TEST(VariantTest, CopyAndClearOwnTheirValues) {
    COleVariant text("文本 text");
    VARIANT copy;
    VariantInit(&copy);
    ASSERT_EQ(VariantCopy(&copy, &text), S_OK);
    EXPECT_NE(copy.bstrVal, text.bstrVal);  // deep: both are freed (ASan checks)
    EXPECT_EQ(com::StringFromBstr(copy.bstrVal), "文本 text");
    ASSERT_EQ(VariantClear(&copy), S_OK);
    EXPECT_EQ(copy.vt, VT_EMPTY);

    // An interface value holds one reference, and a copy one more.
    CComPtr<IDispatch> object = com::CreateObject<CValueObject>(com::ProcessModule());
    COleVariant held = com::ToVariant(object.p);
    EXPECT_EQ(object->AddRef(), 3u);
    object->Release();
    {
        COleVariant second(held);
        EXPECT_EQ(object->AddRef(), 4u);
        object->Release();
    }
    held.Clear();
    EXPECT_EQ(object->AddRef(), 2u);
    object->Release();

    // An array element holds its own copy; a variant copied onto itself stays.
    COleSafeArray array;
    DWORD n[] = {2};
    array.Create(VT_VARIANT, 1, n);
    long i0[] = {0};
    array.PutElement(i0, static_cast<VARIANT*>(&text));
    VARIANT inner;
    array.GetElement(i0, &inner);
    EXPECT_EQ(com::StringFromBstr(inner.bstrVal), "文本 text");
    VariantClear(&inner);
    ASSERT_EQ(VariantCopy(&array, &array), S_OK);

    COleVariant moved(std::move(text));
    EXPECT_EQ(text.vt, VT_EMPTY);
    EXPECT_EQ(moved.vt, VT_BSTR);
}

TEST(BstrTest, LengthsEmbeddedNulsAndWideText) {
    BSTR s = SysAllocString("中文ab");
    EXPECT_EQ(SysStringLen(s), 4u);
    EXPECT_EQ(SysStringByteLen(s), 8u);
    SysFreeString(s);
    EXPECT_EQ(SysAllocString(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);

    BSTR nul = SysAllocStringLen("a\0b", 3);
    EXPECT_EQ(com::StringFromBstr(nul), std::string("a\0b", 3));
    SysFreeString(nul);

    EXPECT_EQ(com::WideFromUtf8("中a"), L"中a");
    EXPECT_EQ(com::Utf8FromWide(L"中a"), "中a");
    EXPECT_EQ(com::WideFromUtf8("\xE4\xB8"), L"\xFFFD\xFFFD");  // cut sequence
    EXPECT_EQ(com::WideFromUtf8("\xC0\x80"), L"\xFFFD\xFFFD");  // overlong NUL
    BSTR wide = SysAllocString(L"宽");
    EXPECT_EQ(com::StringFromBstr(wide), "宽");
    SysFreeString(wide);

    CComBSTR owned("one");
    CComBSTR other = owned;
    EXPECT_NE(owned.m_str, other.m_str);
    EXPECT_EQ(other.str(), "one");
}

TEST(DateTest, PartsAndDatesRoundTrip) {
    struct Case {
        com::DateParts parts;
        DATE date;
    };
    const Case cases[] = {
        {{1899, 12, 30, 0, 0, 0}, 0.0},
        {{2024, 1, 1, 12, 0, 0}, 45292.5},
        {{1899, 12, 29, 6, 0, 0}, -1.25},  // before day 0 the fraction still counts forward
        {{100, 1, 1, 0, 0, 0}, -657434.0},
        {{9999, 12, 31, 0, 0, 0}, 2958465.0},
        {{2000, 2, 29, 23, 59, 59}, 36585.0 + 86399.0 / 86400.0},
    };
    for (const auto& c : cases) {
        DATE d = 0;
        ASSERT_TRUE(com::DateFromParts(c.parts, d)) << c.date;
        EXPECT_NEAR(d, c.date, 1e-9);
        com::DateParts back;
        ASSERT_TRUE(com::PartsFromDate(c.date, back));
        EXPECT_EQ(back.year, c.parts.year);
        EXPECT_EQ(back.month, c.parts.month);
        EXPECT_EQ(back.day, c.parts.day);
        EXPECT_EQ(back.hour * 3600 + back.minute * 60 + back.second,
                  c.parts.hour * 3600 + c.parts.minute * 60 + c.parts.second);
    }
    DATE d = 0;
    EXPECT_FALSE(com::DateFromParts({2023, 2, 29, 0, 0, 0}, d));
    EXPECT_FALSE(com::DateFromParts({99, 1, 1, 0, 0, 0}, d));
    com::DateParts p;
    EXPECT_FALSE(com::PartsFromDate(3e6, p));
    EXPECT_FALSE(com::PartsFromDate(std::numeric_limits<double>::quiet_NaN(), p));
    // 23:59:59.9 rounds to the next day's midnight.
    ASSERT_TRUE(com::PartsFromDate(45292.0 + 86399.9 / 86400.0, p));
    EXPECT_EQ(p.day, 2);
    EXPECT_EQ(p.hour, 0);
}

TEST(SafeArrayTest, TwoDimensionsWithBounds) {
    SAFEARRAYBOUND bounds[] = {{3, 1}, {2, 1}};  // rows 1..3, columns 1..2
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    ASSERT_NE(psa, nullptr);
    EXPECT_EQ(SafeArrayGetDim(psa), 2u);
    LONG lo = 0;
    LONG hi = 0;
    EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lo), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(psa, 1, &hi), S_OK);
    EXPECT_EQ(lo, 1);
    EXPECT_EQ(hi, 3);
    EXPECT_EQ(SafeArrayGetUBound(psa, 2, &hi), S_OK);
    EXPECT_EQ(hi, 2);
    EXPECT_EQ(SafeArrayGetUBound(psa, 3, &hi), DISP_E_BADINDEX);

    for (LONG r = 1; r <= 3; ++r) {
        for (LONG c = 1; c <= 2; ++c) {
            LONG idx[] = {r, c};
            COleVariant v(std::to_string(r) + "," + std::to_string(c));
            ASSERT_EQ(SafeArrayPutElement(psa, idx, &v), S_OK);
        }
    }
    LONG idx[] = {3, 1};
    VARIANT out;
    ASSERT_EQ(SafeArrayGetElement(psa, idx, &out), S_OK);
    EXPECT_EQ(com::StringFromBstr(out.bstrVal), "3,1");
    VariantClear(&out);
    LONG outside[][2] = {{0, 1}, {4, 1}, {1, 3}, {INT32_MAX, INT32_MIN}};
    for (auto& o : outside) {
        EXPECT_EQ(SafeArrayGetElement(psa, o, &out), DISP_E_BADINDEX);
    }

    // A copy is independent of the original.
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(psa, &copy), S_OK);
    COleVariant changed("x");
    ASSERT_EQ(SafeArrayPutElement(psa, idx, &changed), S_OK);
    ASSERT_EQ(SafeArrayGetElement(copy, idx, &out), S_OK);
    EXPECT_EQ(com::StringFromBstr(out.bstrVal), "3,1");
    VariantClear(&out);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);

    // COleSafeArray takes over a VARIANT holding the array (Excel's Value2).
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_ARRAY | VT_VARIANT;
    value.parray = psa;
    COleSafeArray cache;
    cache.Attach(value);
    EXPECT_EQ(value.vt, VT_EMPTY);
    EXPECT_EQ(cache.GetDim(), 2u);
    long row = 0;
    cache.GetLBound(1, &row);
    EXPECT_EQ(row, 1);
    long at[] = {2, 2};
    COleVariant element;
    cache.GetElement(at, &element);
    EXPECT_EQ(com::StringFromBstr(element.bstrVal), "2,2");
    long bad[] = {9, 9};
    EXPECT_THROW(cache.GetElement(bad, &element), COleException);
    COleVariant notArray(5L);
    EXPECT_THROW(cache.Attach(notArray), COleException);
}

TEST(SafeArrayTest, RefusedShapes) {
    SAFEARRAYBOUND one[] = {{4, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_I4, 1, one), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 0, one), nullptr);
    SAFEARRAYBOUND huge[] = {{0x10000, 0}, {0x10000, 0}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 2, huge), nullptr);
    SAFEARRAYBOUND high[] = {{10, INT32_MAX - 2}};
    EXPECT_EQ(SafeArrayCreate(VT_VARIANT, 1, high), nullptr);
    SAFEARRAYBOUND none[] = {{0, 1}};
    SAFEARRAY* empty = SafeArrayCreate(VT_VARIANT, 1, none);
    ASSERT_NE(empty, nullptr);
    LONG idx[] = {1};
    VARIANT out;
    EXPECT_EQ(SafeArrayGetElement(empty, idx, &out), DISP_E_BADINDEX);
    SafeArrayDestroy(empty);
    EXPECT_EQ(SafeArrayDestroy(nullptr), E_INVALIDARG);
}

TEST(GuidTest, TextForms) {
    const std::string text = "{5A1E0C01-7F3B-4C2D-9E10-2143658 7A901}";
    EXPECT_EQ(com::GuidToString(IID_DTestServer), "{5A1E0C01-7F3B-4C2D-9E10-21436587A901}");
    GUID g;
    ASSERT_TRUE(com::GuidFromString("{5a1e0c01-7f3b-4c2d-9e10-21436587a901}", g));
    EXPECT_EQ(g, IID_DTestServer);
    const char* bad[] = {"",
                         "{}",
                         "5A1E0C01-7F3B-4C2D-9E10-21436587A901",
                         "{5A1E0C01-7F3B-4C2D-9E10-21436587A90}",
                         "{5A1E0C01-7F3B-4C2D-9E1021436587A901}",
                         "{5A1E0C01-7F3B-4C2D-9E10-21436587A9G1}",
                         "{+A1E0C01-7F3B-4C2D-9E10-21436587A901}",
                         text.c_str()};
    for (const char* b : bad) {
        EXPECT_FALSE(com::GuidFromString(b, g)) << b;
    }
    CLSID clsid;
    EXPECT_EQ(CLSIDFromString(nullptr, &clsid), CO_E_CLASSSTRING);
    char buffer[39];
    EXPECT_EQ(StringFromGUID2(GUID_NULL, buffer, sizeof buffer), 39);
    EXPECT_EQ(StringFromGUID2(GUID_NULL, buffer, 38), 0);
}

}  // namespace
}  // namespace comtest
