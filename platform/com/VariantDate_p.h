#pragma once

// Internal to the com stand-in (not part of its API): the text forms of DATE
// values used by VariantChangeType.

#include <string>
#include <string_view>

#include "platform/com/Variant.h"

namespace com {

// The en-US text of a date: "M/D/YYYY", "h:mm:ss AM" or both joined by a
// blank (the date alone at midnight, the time alone on day 0). Empty when the
// date is out of range.
std::string FormatDateText(DATE date);
// Reads "M/D/YYYY", "YYYY-MM-DD" or "YYYY/MM/DD", each with an optional time
// "h:mm[:ss]" and an optional AM/PM, or a time alone (day 0). Two-digit years
// 00..29 are 2000..2029, 30..99 are 1930..1999. False for anything else.
bool ParseDateText(std::string_view text, DATE& out);

}  // namespace com
