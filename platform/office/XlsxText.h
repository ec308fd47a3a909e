#pragma once

// Cell text as the workbook files store it: characters that XML cannot carry
// are written as "_xHHHH_" escapes (and a literal "_xHHHH_" as "_x005F_xHHHH_"),
// which readers decode again.

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/office/OfficeExport.h"

namespace office {

// Decodes the "_xHHHH_" escapes of stored text. Escapes of characters that
// are no valid Unicode scalar are kept as they stand.
OFFICE_API std::string decodeStoredText(std::string_view stored);
// Encodes the control characters XML 1.0 cannot carry (all below U+0020 but
// tab, line feed and carriage return, which XML readers would turn into a line
// feed) and protects literal escapes, so decodeStoredText gives the text back.
OFFICE_API std::string encodeStoredText(std::string_view text);

// Length of UTF-8 text in UTF-16 units (a character above U+FFFF counts 2);
// the text must be valid UTF-8.
OFFICE_API size_t utf16Length(std::string_view utf8);

}  // namespace office
