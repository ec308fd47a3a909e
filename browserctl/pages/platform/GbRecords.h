#pragma once

// What the GB28181 page reads and writes by hand in its records: the
// position as two little-endian doubles (command 120), shown as "%lf" in the
// C locale whatever the desktop's. Pure and bounded by the lengths given; any thread.

#include <cstddef>
#include <cstdint>
#include <string>

#include "browserctl/core/Kq410Export.h"

namespace gb {

constexpr size_t kConfigSize = 188;  // command 119
constexpr size_t kPortText = 64;
constexpr size_t kPortTextSize = 12;
constexpr size_t kPositionSize = 16;  // command 120: longitude, latitude
constexpr size_t kLongitude = 0;
constexpr size_t kLatitude = 8;
constexpr size_t kParamSize = 164;  // command 123
constexpr size_t kParamShown = 36;  // the switch and the channel id: what the page edits

// The double at offset (little-endian), false when it does not lie inside.
KQ410_API bool LoadDouble(const uint8_t* record, size_t size, size_t offset, double* value);
KQ410_API bool StoreDouble(uint8_t* record, size_t size, size_t offset, double value);

// "%lf" of value in the C locale (six decimals).
KQ410_API std::string FormatCoordinate(double value);
// The number at the start of text (after blanks), as "%lf" reads it in the C
// locale; false when it starts with none or it lies outside a double's range.
KQ410_API bool ParseCoordinate(const std::string& text, double* value);

}  // namespace gb
