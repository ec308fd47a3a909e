#pragma once

// Number formats of cell styles: the built-in format ids and how a format
// decides what a cell's number means (a date) or that it holds text ("@").

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/office/OfficeExport.h"

namespace office {

// Id of the built-in text format "@".
constexpr uint32_t kTextFormatId = 49;
// Id of the built-in short date format.
constexpr uint32_t kShortDateFormatId = 14;
// The first id a workbook may give its own format codes.
constexpr uint32_t kFirstCustomFormatId = 164;

// Format code of a locale-independent built-in id; empty for other ids.
OFFICE_API std::string builtinFormatCode(uint32_t id);
// The built-in id with exactly this code, or -1.
OFFICE_API int builtinFormatId(std::string_view code);

// True when a number shown in this format is a date or a time: the built-in
// date and time ids (14-22, 45-47, and 27-36 and 50-58, which are dates in the
// East Asian locales), or a code with date or time tokens outside quotes,
// escapes and brackets (elapsed-time brackets such as [h] count).
// code is the format's code; for a built-in id it may be empty.
OFFICE_API bool isDateFormat(uint32_t id, std::string_view code);

// True for the text format "@" (by id or by code).
OFFICE_API bool isTextFormat(uint32_t id, std::string_view code);

}  // namespace office
