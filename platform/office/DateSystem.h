#pragma once

// Dates of cells. A workbook stores a date as a serial number of days in
// one of two date systems (from 1900, with its phantom 29 February 1900, or
// from 1904); automation clients see an automation date: days since
// 30 December 1899, the time as the fraction.

#include <optional>
#include <string_view>

#include "platform/office/OfficeExport.h"

namespace office {

// The automation date of a serial number.
OFFICE_API double serialToAutomationDate(double serial, bool date1904);
// The serial number of an automation date.
OFFICE_API double automationDateToSerial(double date, bool date1904);

// The automation date of an ISO 8601 text "YYYY-MM-DD", optionally followed
// by "THH:MM[:SS[.fff]]" (cells of type "d"); nothing when malformed.
OFFICE_API std::optional<double> parseIsoDate(std::string_view text);

// Calendar date of an automation date's day (proleptic Gregorian, any year);
// false when the value is not finite or its year lies outside 1..9999.
OFFICE_API bool automationDateToCivil(double date, int& year, int& month, int& day);

}  // namespace office
