#include "platform/office/ExcelValues.h"

namespace office {

namespace {

// The spreadsheet error numbers behind VT_ERROR values.
struct ErrorNumber {
    long number;
    const char* text;
};
const ErrorNumber kErrors[] = {
    {2000, "#NULL!"}, {2007, "#DIV/0!"}, {2015, "#VALUE!"}, {2023, "#REF!"},
    {2029, "#NAME?"}, {2036, "#NUM!"},   {2042, "#N/A"},    {2043, "#GETTING_DATA"},
};
constexpr SCODE kErrorBase = static_cast<SCODE>(0x800A0000u);

}  // namespace

COleVariant variantOf(const CellValue& value) {
    switch (value.kind) {
        case CellValue::Empty:
            return COleVariant();
        case CellValue::Number:
            return COleVariant(value.number);
        case CellValue::Text:
            return COleVariant(value.text);
        case CellValue::Boolean:
            return COleVariant(static_cast<short>(value.number != 0.0), VT_BOOL);
        case CellValue::Date:
            return COleVariant(value.number, VT_DATE);
        case CellValue::Error:
            for (const auto& e : kErrors) {
                if (value.text == e.text) {
                    return COleVariant(static_cast<long>(kErrorBase | e.number), VT_ERROR);
                }
            }
            return COleVariant(static_cast<long>(kErrorBase | 2042), VT_ERROR);
    }
    return COleVariant();
}

bool cellValueOf(const VARIANT& value, CellValue& out, std::string& error) {
    switch (value.vt) {
        case VT_EMPTY:
        case VT_NULL:
            out = CellValue::empty();
            return true;
        case VT_BSTR:
            out = CellValue::ofText(com::StringFromBstr(value.bstrVal));
            return true;
        case VT_BOOL:
            out = CellValue::ofBoolean(value.boolVal != VARIANT_FALSE);
            return true;
        case VT_DATE:
            out = CellValue::ofDate(value.date);
            return true;
        case VT_I2:
        case VT_I4:
        case VT_INT:
        case VT_R4:
        case VT_R8: {
            COleVariant number;
            if (FAILED(VariantChangeType(&number, &value, 0, VT_R8))) {
                break;
            }
            out = CellValue::ofNumber(number.dblVal);
            return true;
        }
        case VT_ERROR:
            for (const auto& e : kErrors) {
                if (value.scode == static_cast<SCODE>(kErrorBase | e.number)) {
                    out = CellValue::ofError(e.text);
                    return true;
                }
            }
            error = com::IsMissing(value) ? "A value is needed." : "Unknown error value.";
            return false;
        default:
            break;
    }
    error = "A cell cannot hold a value of this kind (" + std::to_string(value.vt) + ").";
    return false;
}

bool integerOf(const VARIANT& value, long& out) {
    // The kinds clients pass, read directly.
    if (value.vt == VT_I4) {
        out = value.lVal;
        return true;
    }
    if (value.vt == VT_I2) {
        out = value.iVal;
        return true;
    }
    if (value.vt == VT_BSTR || com::IsMissing(value)) {
        return false;
    }
    COleVariant number;
    if (FAILED(VariantChangeType(&number, &value, 0, VT_I4))) {
        return false;
    }
    out = number.lVal;
    return true;
}

bool textOf(const VARIANT& value, std::string& out) {
    if (value.vt == VT_BSTR) {
        out = com::StringFromBstr(value.bstrVal);
        return true;
    }
    if (com::IsMissing(value)) {
        return false;
    }
    COleVariant text;
    if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) {
        return false;
    }
    out = com::StringFromBstr(text.bstrVal);
    return true;
}

}  // namespace office
