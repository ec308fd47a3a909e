#pragma once

// The thermal camera's temperature matrix as a false-colour picture:
// statistics, a temperature-to-palette index, the hue-to-colour conversion,
// a 24-bit BMP encoder and writer, and a bilinear resize of 24-bit pixel
// rows. Pure functions, any thread.

#include <cstdint>
#include <string>
#include <vector>

#include "browserctl/core/Kq410Export.h"

// The palette's last index (hue 168 / 240, a blue); index 0 is pure red.
constexpr int kThermalPaletteMax = 168;

// Minimum, maximum and average (sum / count in single precision) of count
// values. 0; -1 when count is 0 or less (outputs untouched).
KQ410_API int ComputeMinMaxAvg(const float* values, int count, float* min, float* max,
                               float* average);

// The palette index 0..168 of value between min and max: the hottest value
// gets the smallest index. 0 when max is below min.
KQ410_API int ScaleToPaletteIndex(int value, int min, int max);

// The colour of hue, saturation and lightness (0..1): red in bits 0-7, green
// in bits 8-15, blue in bits 16-23.
KQ410_API uint32_t HslToRgb(double hue, double saturation, double lightness);

// The colour of a palette index: HslToRgb(index / 240, 1, 0.5).
KQ410_API uint32_t ThermalPaletteColour(int index);

// The bytes of a 24-bit bottom-up BMP of rows (top row first, 3 bytes a
// pixel, blue first, width * 3 bytes a row without padding): each row is
// padded to 4 bytes with the bytes of its last pixel. Empty for a width or
// height below 1.
KQ410_API std::vector<uint8_t> EncodeBmp24(const uint8_t* rows, int width, int height);

// Writes EncodeBmp24's bytes to path. True when every write succeeded; false
// when the file cannot be created (or the size is below 1 x 1).
KQ410_API bool WriteBmp24(const uint8_t* rows, int width, int height, const std::string& path);

// The length of a row of 3-byte pixels padded to 4 bytes.
constexpr int PaddedRowBytes(int width) {
    return (width * 3 + 3) / 4 * 4;
}

// Resizes src (sourceWidth x sourceHeight) into dst (destWidth x destHeight)
// bilinearly in 11-bit fixed point; both buffers hold rows of 3-byte pixels
// padded to 4 bytes (PaddedRowBytes). A source of one column or one row
// reads that column or row for both of a pair. 0.
KQ410_API int ScaleRgb24Bilinear(uint8_t* dst, const uint8_t* src, int sourceWidth,
                                 int sourceHeight, int destWidth, int destHeight);
