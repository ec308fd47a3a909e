#pragma once

// Cell values as the workbook server hands them to automation clients and
// takes them back: numbers as VT_R8, texts as VT_BSTR, booleans as VT_BOOL,
// error values as VT_ERROR (0x800A0000 + the spreadsheet error number, as
// CVErr gives them), dates (numbers of date-formatted cells) as VT_DATE,
// empty cells as VT_EMPTY.

#include <string>

#include "platform/com/COleVariant.h"
#include "platform/office/CellValue.h"

namespace office {

COleVariant variantOf(const CellValue& value);
// The cell value of a client's VARIANT; false with error for kinds a cell
// cannot hold (objects, arrays, unknown error numbers, a left-out argument).
bool cellValueOf(const VARIANT& value, CellValue& out, std::string& error);
// A client's index or offset argument as an integer; false when it is not a number.
bool integerOf(const VARIANT& value, long& out);
// A client's text argument; false when it does not convert to a text.
bool textOf(const VARIANT& value, std::string& out);

}  // namespace office
